/*
 * Builds a bird from its skeleton files and drives it as a small state machine. setNiaoSpineType
 * records a state and starts its animation; when that completes, the listener asks nextState for
 * the successor and calls setNiaoSpineType again. playing_ links the two, so that only the entry
 * started last can move the state on. The skeleton must exist before a state is set, which init
 * sees to.
 */
#include "game/shops/NiaoSpineNode.h"

#include "engine/platform/Log.h"
#include "game/play/LauncherBird.h"

using namespace quill;

namespace {

// By MIAO_SPINE_TYPE. Outside play the held poses (the aim held, the rage
// and the rage ball, dying, standing, the win) loop so the bird never
// freezes on a screen the player looks at for a while.
constexpr bool kLoops[] = {false, false, true,  false, false, true, true,
                           false, true,  false, true,  false, true};

// What follows a state when its animation completes; a state that maps to
// itself stays.
MIAO_SPINE_TYPE nextState(MIAO_SPINE_TYPE state) {
    // The jump, for example, is state 9: kLoops[9] is false, so it plays once, completes and gives
    // way to MIAO_SPINE_STAND.
    switch (state) {
        case MIAO_SPINE_FANTASY:
        case MIAO_SPINE_AIM3:
        case MIAO_SPINE_BAOQI3:
        case MIAO_SPINE_JUMP:
            return MIAO_SPINE_STAND;
        case MIAO_SPINE_AIM:
            return MIAO_SPINE_AIM2;
        case MIAO_SPINE_BAOQI:
            return MIAO_SPINE_BAOQI2;
        case MIAO_SPINE_DIE:
            return MIAO_SPINE_DIE2;
        default:
            return state;
    }
}

}  // namespace

Ref<NiaoSpineNode> NiaoSpineNode::create(Node* owner, PET_TYPE pet, const std::string& jsonPath,
                                         const std::string& atlasPath, float scale) {
    Ref<NiaoSpineNode> node = makeRef<NiaoSpineNode>();
    return node->init(owner, pet, jsonPath, atlasPath, scale) ? node : nullptr;
}

const char* NiaoSpineNode::getAnimationName(int state) {
    return isMiaoSpineType(state) ? LauncherBird::animationName(static_cast<MIAO_SPINE_TYPE>(state))
                                  : nullptr;
}

bool NiaoSpineNode::isLoopingState(int state) {
    // The range check has to come first, since state is a plain int and indexes the table
    // directly.
    return isMiaoSpineType(state) && kLoops[state];
}

bool NiaoSpineNode::isLockedState(int state) {
    return isMiaoSpineType(state) && LauncherBird::isLocked(static_cast<MIAO_SPINE_TYPE>(state));
}

bool NiaoSpineNode::init(Node* owner, PET_TYPE pet, const std::string& jsonPath, const std::string& atlasPath,
                         float scale) {
    Ref<SkeletonAnimation> skeleton = SkeletonAnimation::createWithFiles(jsonPath, atlasPath, scale);
    if (!skeleton) {
        log("NiaoSpineNode: no bird skeleton %s", jsonPath.c_str());
        return false;
    }
    owner_ = owner;
    pet_ = pet;
    skeleton->setPosition(0.f, 0.f);
    skeleton->setTimeScale(1.f);
    skeleton->setCompleteListener([this](int, TrackEntry* entry) { onAnimationComplete(entry); });
    addChild(skeleton);
    skeleton_ = skeleton.get();

    // The tick is optional: without its picture gou_ stays null, setGouVisible does nothing and
    // isGouVisible answers false.
    if (Ref<Sprite> gou = Sprite::createWithSpriteFrameName("img/ui/gou.png")) {
        gou->setPosition(50.f, -5.f);
        gou->setVisible(false);
        addChild(gou, 1);
        gou_ = gou.get();
    }
    setNiaoSpineType(MIAO_SPINE_JUMP);
    return true;
}

void NiaoSpineNode::setNiaoSpineType(MIAO_SPINE_TYPE state) {
    if (!isMiaoSpineType(state)) return;
    state_ = state;
    // There is no comparison with the current state, so setting the same state again calls
    // setAnimation again and replaces playing_.
    playing_ = skeleton_->setAnimation(kTrack, LauncherBird::animationName(state), kLoops[state]);
}

void NiaoSpineNode::onAnimationComplete(TrackEntry* entry) {
    if (!entry || entry != playing_.get()) return;
    const MIAO_SPINE_TYPE next = nextState(state_);
    // A state that follows itself is left alone; setting it again would start its animation anew.
    if (next != state_) setNiaoSpineType(next);
}

void NiaoSpineNode::setGouVisible(bool visible) {
    if (gou_) gou_->setVisible(visible);
}

bool NiaoSpineNode::isGouVisible() const {
    return gou_ && gou_->isVisible();
}

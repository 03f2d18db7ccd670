// The map's scrolling, level selection and marker.
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "game/data/GameData.h"
#include "game/map/CheckPoint.h"
#include "game/map/SceneMap.h"

using namespace quill;

namespace {
constexpr float kPressedScale = 1.2f;
// The first scroll of a run waits this long before it moves.
constexpr float kFirstScrollDelay = 0.2f;
}  // namespace

// Both edges count as inside, so a box at x 100 with w 50 takes 100 to 150. litNodeAt uses it for
// nodes and setTouchLevelIndex for the band round the screen's middle.
bool SceneMap::isCollsion(int px, int py, int x, int y, int w, int h) {
    return x <= px && px <= x + w && y <= py && py <= y + h;
}

bool SceneMap::isInputEnabled() const {
    return touches_ && touches_->isEnabled();
}

// Touch listener, menu flag and top bar change together. The jump and the scroll to a level switch
// them off; onMarkerComplete switches them back on when the landing ends.
void SceneMap::setInputEnabled(bool enabled) {
    if (touches_) touches_->setEnabled(enabled);
    menuEnabled_ = enabled;
    if (topBar_) topBar_->setMenuEnabled(enabled);
}

// With a bottom image 1000 high, a map 4320 high and a screen 960 high, y stays between 500 and
// -2860, which are the offsets 0 and -3360.
float SceneMap::clampMapY(float y) const {
    const float top = bottomHeight_ / 2;
    const float lowest = top - (mapHeight_ - Director::getInstance()->getVisibleSize().height);
    if (y > top) return top;
    if (y < lowest) return lowest;
    return y;
}

// At offset 0 the piece's centre is at half its own height; at offset -600 it stands 300 lower.
float SceneMap::sidePieceY(const Sprite* side, float offset) const {
    return side->getContentSize().height / 2 + offset / 2;
}

// Does not clamp, so callers pass a y that has been through clampMapY. mapOffset_ is derived here
// from the same y, which keeps hit tests in step with the picture.
void SceneMap::setMapY(float y) {
    mapNode_->setPositionY(y);
    mapOffset_ = y - bottomHeight_ / 2;
    // The side pieces are nearer the eye and move at half the map's speed.
    for (Sprite* side : {leftSide_, rightSide_})
        if (side) side->setPositionY(sidePieceY(side, mapOffset_));
}

int SceneMap::litNodeAt(Vec2 p) const {
    int hit = -1;
    const int half = kNodeHitSize / 2;
    for (int i = 0; i < kLevelCount; ++i) {
        const CheckPoint* node = levelNodes_[static_cast<std::size_t>(i)];
        if (!node || !node->isLight()) continue;
        Vec2 at = node->getPosition();
        // Node positions belong to the map, so mapOffset_ turns them into screen positions: a node
        // at y 1000 with offset -600 is hit from 375 to 425.
        if (isCollsion(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(at.x - half),
                       static_cast<int>(at.y + mapOffset_ - half), kNodeHitSize, kNodeHitSize))
            hit = i;
    }
    return hit;
}

void SceneMap::onTouchDown(Vec2 p) {
    mapPosAtTouchDown_ = mapNode_->getPosition();
    lastTouch_ = p;
    gliding_ = false;
    int hit = litNodeAt(p);
    if (hit >= 0) {
        nodePressed_ = true;
        pressedLevel_ = hit;
        levelNodes_[static_cast<std::size_t>(hit)]->setScale(kPressedScale);
    }
}

void SceneMap::onTouchMove(Vec2 p) {
    float dy = p.y - lastTouch_.y;
    lastTouch_ = p;
    // Only the last move's step is kept as speed, and update wears it down each frame, so a finger
    // that rests before lifting leaves less glide.
    scrollVelocity_ = dy;
    setMapY(clampMapY(mapNode_->getPositionY() + dy));
}

void SceneMap::onTouchUp(Vec2 p) {
    const bool pressedThisTouch = nodePressed_;
    if (nodePressed_) {
        nodePressed_ = false;
        levelNodes_[static_cast<std::size_t>(pressedLevel_)]->setScale(1.f);
    }
    // The drag is measured on the clamped map, not on the finger. At the end of the road the map
    // may not move at all, so the node under the lifted finger is checked as well.
    const bool dragged = std::fabs(mapNode_->getPositionY() - mapPosAtTouchDown_.y) >= kDragThreshold;
    if (pressedThisTouch && !dragged && litNodeAt(p) == pressedLevel_) {
        if (pressedLevel_ == selectedLevel_) {
            GameData::shared()->curLevelIndex = selectedLevel_;
            addUIChapterInfoLayer();
        } else {
            selectedLevel_ = pressedLevel_;
            startMarkerJump();
        }
    }
    gliding_ = true;
}

void SceneMap::onTouchCancel() {
    if (nodePressed_) {
        nodePressed_ = false;
        levelNodes_[static_cast<std::size_t>(pressedLevel_)]->setScale(1.f);
    }
    gliding_ = true;
}

void SceneMap::update(float) {
    if (topBar_) {
        topBar_->restoreLives();
        topBar_->updateLabels();
    }
    // The glide after a drag slows by one point per frame.
    if (scrollVelocity_ > 0.f)
        scrollVelocity_ = std::max(0.f, scrollVelocity_ - 1.f);
    else if (scrollVelocity_ < 0.f)
        scrollVelocity_ = std::min(0.f, scrollVelocity_ + 1.f);
    // A speed of 12 glides 11 + 10 + ... + 1 = 66 points before it stops here, unless the map's
    // end cuts it short.
    if (scrollVelocity_ == 0.f)
        gliding_ = false;
    else if (gliding_)
        setMapY(clampMapY(mapNode_->getPositionY() + scrollVelocity_));
    if (topBar_) topBar_->serveRequests();
}

// First half of a level change: "stand2" plays once, and its completion reaches onMarkerComplete
// while markerJumping_ is still 1.
void SceneMap::startMarkerJump() {
    markerJumping_ = 1;
    marker_->setTimeScale(kMarkerSpeed);
    marker_->setAnimation(0, "stand2", false);
    openOnLanding_ = true;
    setInputEnabled(false);
}

void SceneMap::placeMarkerOnSelected() {
    Vec2 at = levelPositions_[static_cast<std::size_t>(selectedLevel_)];
    marker_->setPosition(at);
    glow_->setPosition(at);
    glow_->setAnimation(0, "stand", true);
    marker_->setTimeScale(kMarkerSpeed);
    // The landing plays on track 1, so onMarkerComplete can tell its end from the completions of
    // track 0.
    marker_->setAnimation(1, "stand3", false);
}

void SceneMap::onMarkerComplete(int trackIndex) {
    if (markerJumping_ == 1) {
        // The jump is over: the marker comes down on its new level.
        markerJumping_ = 0;
        placeMarkerOnSelected();
        return;
    }
    marker_->setTimeScale(1.f);
    marker_->setAnimation(0, "stand", true);
    // The standing loop on track 0 completes on every pass too; those calls must not enable input
    // or open a dialog.
    if (trackIndex != 1) return;
    // The landing is over; the held last pose of the landing would hide the
    // standing loop.
    marker_->clearTrack(1);
    setInputEnabled(true);
    if (openOnLanding_) {
        openOnLanding_ = false;
        GameData::shared()->curLevelIndex = selectedLevel_;
        addUIChapterInfoLayer();
    }
}

void SceneMap::setTouchLevelIndex(int index, bool openDialog) {
    // An index out of range leaves selection, scroll and input as they were.
    if (index < 0 || index >= kLevelCount) return;
    selectedLevel_ = index;
    openOnLanding_ = openDialog;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 node = levelPositions_[static_cast<std::size_t>(index)];
    if (isCollsion(static_cast<int>(node.x), static_cast<int>(node.y + mapOffset_), 0,
                   static_cast<int>(visible.height / 2 - kCentreBand), static_cast<int>(visible.width),
                   2 * kCentreBand)) {
        actionSetTouchLevelIndexCallBack(this, nullptr);
        return;
    }
    // Solves node.y + offset = half the screen's height. For node.y 2000 and a height of 960 the
    // offset is -1520; a node near either end of the map stays off centre because of the clamp.
    const float target = clampMapY(bottomHeight_ / 2 + visible.height / 2 - node.y);
    // The final offset is set before anything moves, since the side pieces' targets below are
    // worked out from it.
    mapOffset_ = target - bottomHeight_ / 2;
    setInputEnabled(false);
    if (fristEnterMap) {
        // Only the first map of a run shows the road scrolling by.
        fristEnterMap = false;
        // The scroll takes longer for higher levels: index 50 gives half a second.
        const float seconds = static_cast<float>(index) / 100.f;
        mapNode_->runAction(Sequence::create(
            DelayTime::create(kFirstScrollDelay), MoveTo::create(seconds, {mapNode_->getPositionX(), target}),
            CallBack::create([this] { actionSetTouchLevelIndexCallBack(this, nullptr); })));
        for (Sprite* side : {leftSide_, rightSide_}) {
            if (!side) continue;
            side->runAction(Sequence::create(
                DelayTime::create(kFirstScrollDelay),
                MoveTo::create(seconds, {side->getPositionX(), sidePieceY(side, mapOffset_)})));
        }
        return;
    }
    setMapY(target);
    actionSetTouchLevelIndexCallBack(this, nullptr);
}

// Also the end of the first scroll, whose actions move the map without setMapY, so the offset is
// read back from where the map really stands. markerJumping_ is cleared first, or the landing's
// end would be taken for a jump's end.
void SceneMap::actionSetTouchLevelIndexCallBack(Node*, void*) {
    markerJumping_ = 0;
    placeMarkerOnSelected();
    mapOffset_ = mapNode_->getPositionY() - bottomHeight_ / 2;
}

void SceneMap::actionNewUnLockLevelIndexCallBack(Node*, void*) {
    selectedLevel_ = GameData::shared()->curLevelIndex;
    startMarkerJump();
}

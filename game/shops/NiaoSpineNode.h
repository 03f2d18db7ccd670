#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "game/data/GameData.h"
#include "game/play/MiaoSpineType.h"

// A launcher bird shown outside play: the level info dialog's bird and the
// pet shop's carousel. It plays the same animation states as the play bird,
// chained the same way when an animation completes, and carries a tick that
// marks the pet chosen for play.
//
// The states the play bird may not leave by aiming or tapping (the rage,
// dying, the win) read as locked here too, so a screen that lets the player
// tap the bird can leave them alone the same way.
class NiaoSpineNode : public quill::Node {
public:
    // The skeleton's track that every state plays on, replacing what was there.
    static constexpr int kTrack = 1;

    // The bird for pet from these skeleton files, in state 9 ("jump"). owner
    // is the screen that shows it (and outlives it). Null (logged) when the
    // skeleton cannot be loaded.
    [[nodiscard]] static quill::Ref<NiaoSpineNode> create(quill::Node* owner, PET_TYPE pet,
                                                          const std::string& jsonPath,
                                                          const std::string& atlasPath, float scale);
    // The animation that plays a state, or null for a value past the last.
    static const char* getAnimationName(int state);
    // Whether the state loops when shown here (play loops fewer of them).
    static bool isLoopingState(int state);
    static bool isLockedState(int state);

    bool init(quill::Node* owner, PET_TYPE pet, const std::string& jsonPath, const std::string& atlasPath,
              float scale);

    // Plays the state's animation; a value past the last changes nothing.
    void setNiaoSpineType(MIAO_SPINE_TYPE state);
    MIAO_SPINE_TYPE getNiaoSpineType() const { return state_; }
    bool getNiaoSpineTypeIsLock() const { return isLockedState(state_); }

    void setGouVisible(bool visible);
    bool isGouVisible() const;

    PET_TYPE getPetType() const { return pet_; }
    quill::Node* getOwner() const { return owner_; }
    quill::SkeletonAnimation* getSkeleton() const { return skeleton_; }
    quill::Sprite* getGou() const { return gou_; }

private:
    void onAnimationComplete(quill::TrackEntry* entry);

    quill::Node* owner_ = nullptr;
    PET_TYPE pet_ = PET_1;
    MIAO_SPINE_TYPE state_ = MIAO_SPINE_JUMP;
    quill::SkeletonAnimation* skeleton_ = nullptr;  // children of this node
    quill::Sprite* gou_ = nullptr;
    // The entry the current state plays: a completion of any other (one
    // replaced in the same frame) must not move the bird on.
    quill::Ref<quill::TrackEntry> playing_;
};

#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/sprites/Sprite.h"
#include "game/play/BallType.h"

namespace quill {
class ParticleSystem;
class PhysicsWorld;
}  // namespace quill

// One ball: on the board, in flight, falling or waiting in the launcher.
//
// Every ball is made with a body (radius 18, bouncy, no friction) in the ball
// contact category; the board, the launcher and the falling code replace or
// switch it as they need. The flags are plain fields because the board's
// searches flip them in bulk every turn.
class Ball : public quill::Sprite {
public:
    // Contact-test values of the play world (signed, as the handler compares them).
    static constexpr std::int32_t kContactBall = -86;     // board and flying balls
    static constexpr std::int32_t kContactFalling = -85;  // falling copies and bonus balls
    static constexpr float kBoardRadius = 18.f;
    // The name of a flying ball's trail particles, which the board takes off
    // a ball that settles without a burst.
    static constexpr const char* kTrailName = "tuowei";

    // world may be null (no body), which only tools and tests use.
    [[nodiscard]] static quill::Ref<Ball> create(quill::PhysicsWorld* world, BALL_TYPE type, int addType,
                                                 quill::Vec2 position, int line, int list, bool free,
                                                 bool gravity);
    // The colour's picture for 1..6, the pearl for anything else: what a
    // rainbow ball turns into when it takes its colour.
    static std::string getBallImg(BALL_TYPE type);
    // A dynamic circle of density 1 and friction 0 in the given category.
    [[nodiscard]] static quill::Ref<quill::PhysicsBody> createCircleBody(quill::PhysicsWorld* world,
                                                                         float radius, float restitution,
                                                                         bool gravity,
                                                                         std::int32_t contactValue);

    Ball();
    ~Ball() override;

    BALL_TYPE getType() const { return type_; }
    int getAddType() const { return addType_; }
    // Shows the cover of the new value (1 ice, 2 fog) and hides the other;
    // clearing a fog cover also takes its drifting particles away for good.
    void setAddType(int addType);
    // A rainbow ball takes its colour as it lands: the colour's picture, no
    // more rainbow, and it leaves any batch (it is drawn by the layer).
    void takeColour(BALL_TYPE colour);
    // Made with a cover: such a ball is drawn by the ball layer itself, since
    // its children differ from the plain balls of its colour's batch.
    bool isCreatedWithCover() const { return createdWithCover_; }

    // Children, each null when its art is missing.
    quill::Sprite* getIceSprite() const { return ice_.get(); }
    quill::Sprite* getFogSprite() const { return fog_.get(); }
    // Only for balls made with fog; null once the fog has been blown away.
    quill::ParticleSystem* getFogParticles() const { return fogParticles_.get(); }
    quill::Node* getSkillAnimation() const { return skill_.get(); }
    quill::Sprite* getCoinSprite() const { return coin_.get(); }
    quill::Node* getBirdAnimation() const { return bird_.get(); }

    int line = -1;  // -1, -1 for balls that are not on the board
    int list = -1;
    quill::Vec2 cellPos;    // centre of its cell, board coordinates
    int serial = 0;         // process-wide, never reused: the identity the searches compare
    bool free = false;      // flying or falling
    bool snapped = false;   // a flying ball already given its cell
    bool removing = false;  // about to burst or fall: absent for counts and links
    bool linked = false;    // reached from the top line by the last link search
    bool falling = false;   // a falling copy
    bool bumped = false;    // already nudged by this turn's shot
    bool active = false;    // its body takes part in contacts
    bool visited = false;   // visit mark of the link and bomb searches
    bool matchable = true;  // may join a group this turn (false once its ice broke)
    bool batched = true;    // false: drawn by the ball layer even when plain
    bool detached = false;  // its sprite left its batch (a rainbow ball that took a colour)
    float fallDelay = 0.f;  // seconds a falling copy hangs before it drops
    quill::Vec2 fallVelocity;
    float burstDelay = 0.f;
    quill::Vec2 step;  // points per frame, for the piercing ball only

private:
    void addChildren(int addType);

    BALL_TYPE type_ = BALL_NONE;
    int addType_ = ADD_NONE;
    bool createdWithCover_ = false;
    quill::Ref<quill::Sprite> ice_;
    quill::Ref<quill::Sprite> fog_;
    quill::Ref<quill::Node> skill_;
    quill::Ref<quill::Sprite> coin_;
    quill::Ref<quill::Node> bird_;
    // Lives in the ball layer's fog batch, not under the ball, so it is held here.
    quill::Ref<quill::ParticleSystem> fogParticles_;
};

#pragma once

#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/play/BallType.h"

class PhysicsScene;
namespace quill {
class EventDispatcher;
}

// The game playing itself, as a player would: it waits for the loaded ball
// to rest in the slingshot, chooses a shot, swaps when the ready ball serves
// better, and fires by touching above the slingshot and letting go, through
// the same touches a finger makes. It uses no prop unless asked; asked, it
// reaches for the ones a player reaches for when a limit is about to end the
// play: five more balls as the last ball is loaded, ten more seconds with
// ten or fewer left, pressed on the HUD like any button.
//
// A shot is chosen by trying every candidate aim for the loaded ball (and
// for the ready one) on a trial copy of the play (PhysicsScene::createTrial):
// the trial's own flight, snapping, matching, falling and end-of-turn check
// decide what the aim would do, and the best outcome wins.
class AutoPlayer : public quill::Node {
public:
    // What a trial shot did.
    struct Outcome {
        bool landed = false;  // it took a cell (a shot can also be dropped)
        int line = -1, list = -1;
        int burst = 0;   // balls of the group that burst
        int fallen = 0;  // balls cut loose
        int spritesFreed = 0;
        int birdsRescued = 0;
        int coins = 0;
        int sameAround = 0;   // balls of its colour beside the cell it took
        bool lowers = false;  // it hangs below the lowest row there was
        bool won = false;
        bool lost = false;
    };
    struct Shot {
        bool swap = false;  // swap the ready ball in first
        quill::Vec2 touch;  // touched and released there
        float value = 0.f;
        Outcome outcome;
    };

    // holdFrames: how long the aim is held, guide showing, before the
    // release; a demo holds it so a watcher sees where it goes.
    [[nodiscard]] static quill::Ref<AutoPlayer> create(int holdFrames, bool useProps = false);
    bool init(int holdFrames, bool useProps);

    // Every aim the autoplayer considers: points above the slingshot, far
    // enough from it and steep enough for the shot to be allowed.
    static const std::vector<quill::Vec2>& candidateTouches();
    // The best shot for the play as it stands; none when no aim lands.
    [[nodiscard]] static std::optional<Shot> chooseShot(const PhysicsScene& play);
    // One aim of one ball type tried on a copy of the play.
    [[nodiscard]] static Outcome tryShot(const PhysicsScene& play, BALL_TYPE type, quill::Vec2 touch);
    // How much a trial outcome is worth in that stage kind, before or after
    // the play has scored its first star.
    static float valueOf(const Outcome& o, int stageKind, bool starScored);
    // The prop a player would press now (0 for none), whether they own it or not.
    static int propWanted(const PhysicsScene& play);

    void update(float dt) override;

    int getShotsFired() const { return shotsFired_; }
    // Where each fired shot's touch was released, in order.
    const std::vector<quill::Vec2>& getReleases() const { return releases_; }

private:
    enum Phase { WAITING, HOLDING };
    // The loaded ball rests in the slingshot and a touch would be taken.
    static bool mayShoot(const PhysicsScene& play);
    // The finger lifts where it aimed: the shot goes.
    void letGo(quill::EventDispatcher* touches);
    // Presses the HUD's button for the prop wanted now, when one is owned.
    bool pressPropWanted(PhysicsScene& play, quill::EventDispatcher* touches);

    int holdFrames_ = 0;
    bool useProps_ = false;
    Phase phase_ = WAITING;
    int frames_ = 0;
    Shot planned_;
    int shotsFired_ = 0;
    std::vector<quill::Vec2> releases_;
};

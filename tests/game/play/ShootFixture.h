#pragma once

#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "tests/game/play/PlayFixture.h"

namespace playtest {

// A level with a launcher list.
inline std::string levelWithLauncher(int kind, const std::vector<Cell>& cells,
                                     const std::vector<int>& launcher, int balls = 30) {
    std::string s = levelJson(kind, cells, balls);
    std::string list = ",\"shootball\":[";
    for (std::size_t i = 0; i < launcher.size(); ++i) list += (i ? "," : "") + std::to_string(launcher[i]);
    list += "]";
    // Into the stage object, just before its closing brace.
    s.insert(s.size() - 3, list);
    return s;
}

// Play driven the way the player drives it: touches through the event
// dispatcher and whole frames.
struct ShootFixture : PlayFixture {
    static constexpr quill::Vec2 kC{PhysicsScene::kSlingX, PhysicsScene::kSlingY};

    PhysicsScene* startLevel(const std::string& text) {
        PhysicsScene* p = play(text);
        start(p);
        waitArrived(p);
        h->runFrames(30);  // the slingshot's wobble after the arrival
        return p;
    }
    void waitArrived(PhysicsScene* p) {
        for (int i = 0; i < 120 && p->getLoadedBall() && !p->isArrived(); ++i) h->runFrames(1);
    }
    // Until the shot has landed (or gone) and the next ball rests in the slingshot.
    void settle(PhysicsScene* p) {
        for (int i = 0; i < 600; ++i) {
            if (!p->isShotInFlight() && !p->getFlyingBall() && (!p->getLoadedBall() || p->isArrived())) break;
            h->runFrames(1);
        }
        h->runFrames(20);
    }
    // A pointing shot towards `at`, released where it was touched.
    void pointAt(quill::Vec2 at) {
        h->touchDown(at);
        h->runFrames(1);
        h->touchUp(at);
        h->runFrames(1);
    }
    void pullTo(quill::Vec2 at) {
        h->touchDown(kC);
        h->runFrames(1);
        h->touchMove(at);
        h->runFrames(1);
        h->touchUp(at);
        h->runFrames(1);
    }
};

}  // namespace playtest

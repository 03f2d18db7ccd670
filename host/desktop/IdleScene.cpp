/*
 * Shows a ball circling a centre point over a plain backdrop, where a tap moves the centre and
 * releasing Back ends the director. The constructor builds the nodes and listeners; after that
 * update() advances the time and placeBall() turns it into a position. writeState() reports the
 * result for checking.
 */
#include "host/desktop/IdleScene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace featherpop {

namespace {
constexpr float kBall = 48.f;
constexpr float kOrbit = 90.f;
constexpr double kTurnsPerSecond = 0.5;
}  // namespace

quill::Ref<IdleScene> IdleScene::create() {
    return quill::makeRef<IdleScene>();
}

IdleScene::IdleScene() {
    quill::Size visible = quill::Director::getInstance()->getVisibleSize();
    centre_ = {visible.width * 0.5f, visible.height * 0.5f};

    backdrop_ = quill::LayerColor::create({34, 52, 96, 255});
    addChild(backdrop_.get(), -1);
    ball_ = quill::LayerColor::create({255, 196, 60, 255}, kBall, kBall);
    // LayerColor places its corner; keep the anchor in the middle so the ball
    // circles around its own centre.
    ball_->setIgnoreAnchorPointForPosition(false);
    ball_->setAnchorPoint({0.5f, 0.5f});
    addChild(ball_.get());
    placeBall();

    auto touch = quill::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so that its release reaches onTouchEnded.
    touch->onTouchBegan = [](quill::Touch*, quill::Event*) { return true; };
    touch->onTouchEnded = [this](quill::Touch* t, quill::Event*) {
        // The ball jumps to the new orbit at the next update, keeping its angle because time_ is
        // not reset.
        centre_ = t->getLocation();
        ++taps_;
    };
    auto keys = quill::EventListenerKeyboard::create();
    keys->onKeyReleased = [](quill::KeyCode k, quill::Event*) {
        if (k == quill::KeyCode::Back) quill::Director::getInstance()->end();
    };
    quill::EventDispatcher* events = quill::Director::getInstance()->getEventDispatcher();
    // The touch callback holds a raw this, so the listener is tied to this node.
    events->addEventListenerWithSceneGraphPriority(touch.get(), this);
    events->addEventListenerWithSceneGraphPriority(keys.get(), this);

    scheduleUpdate();
}

void IdleScene::placeBall() {
    // At time_ 0.5 the angle is a quarter turn, putting the ball at centre_.y + 90.
    double angle = time_ * kTurnsPerSecond * 2.0 * 3.14159265358979323846;
    ball_->setPosition(centre_.x + kOrbit * static_cast<float>(std::cos(angle)),
                       centre_.y + kOrbit * static_cast<float>(std::sin(angle)));
}

void IdleScene::update(float dt) {
    time_ += dt;
    // A resized window shows more or less height: keep the backdrop filling it.
    backdrop_->setContentSize(quill::Director::getInstance()->getVisibleSize());
    // A resize leaves centre_ alone; only a tap moves it.
    placeBall();
}

void IdleScene::writeState(nlohmann::json& out) const {
    out["scene"] = "idle";
    out["taps"] = taps_;
    out["centre"] = {centre_.x, centre_.y};
    out["ball"] = {ball_->getPositionX(), ball_->getPositionY()};
}

}  // namespace featherpop

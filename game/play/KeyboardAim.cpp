#include "game/play/KeyboardAim.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/DialogState.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/playui/UIGameDialogLayer.h"
#include "game/playui/UIGuideLayer.h"
#include "game/playui/UiGameLayer.h"

using namespace quill;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// A toast only shows a message over play; anything else that describes
// itself as a dialog takes the touches play would get.
bool isCovering(Node* node) {
    if (dynamic_cast<UIGuideLayer*>(node)) return true;
    const auto* dialog = dynamic_cast<const DialogState*>(node);
    if (!dialog) return false;
    nlohmann::json state = nlohmann::json::object();
    dialog->writeDialogState(state);
    return state.value("kind", 0) != PopupToolsLayer::kToast;
}

}  // namespace

Ref<KeyboardAim> KeyboardAim::create(PhysicsScene* play) {
    return makeRef<KeyboardAim>(play);
}

Vec2 KeyboardAim::aimPoint(float angleDegrees) {
    const float a = angleDegrees * kPi / 180.f;
    return {PhysicsScene::kSlingX + kReach * std::cos(a), PhysicsScene::kSlingY + kReach * std::sin(a)};
}

void KeyboardAim::onEnter() {
    Node::onEnter();
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](KeyCode key, Event* event) {
        if (onKeyPressed(key) && event) event->stopPropagation();
    };
    keys_->onKeyReleased = [this](KeyCode key, Event* event) {
        if (onKeyReleased(key) && event) event->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys_, this);
    scheduleUpdate();
}

void KeyboardAim::onExit() {
    if (keys_) Director::getInstance()->getEventDispatcher()->removeEventListener(keys_);
    keys_ = nullptr;
    unscheduleUpdate();
    Node::onExit();
}

bool KeyboardAim::isPlayReachable() const {
    if (!play_ || play_->isPaused() || play_->isGameOver()) return false;
    Node* root = getScene() ? static_cast<Node*>(getScene()) : play_;
    for (Node* node : nodesInDrawOrder(root))
        if (isCovering(node)) return false;
    return true;
}

bool KeyboardAim::onKeyPressed(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right: {
            (key == KeyCode::Left ? leftHeld_ : rightHeld_) = true;
            turning_ = key == KeyCode::Left ? 1 : -1;
            heldSeconds_ = 0.f;
            if (!isPlayReachable()) return false;
            if (!aiming_) beginAim();
            return true;
        }
        case KeyCode::Up:
        case KeyCode::Space:
            if (!isPlayReachable()) return false;
            fire();
            return true;
        case KeyCode::Down:
        case KeyCode::Tab:
            if (!isPlayReachable()) return false;
            // The swapped-in ball jumps into the slingshot: the aim starts
            // again once it rests there, as a finger's would.
            aiming_ = false;
            play_->replaceReadyBallAndShootBall();
            return true;
        case KeyCode::Enter:
            // Nothing in play, and kept from the buttons' focus: the HUD's
            // buttons would take it behind the aim, where the arrows cannot
            // move it.
            return isPlayReachable();
        default:
            return false;
    }
}

bool KeyboardAim::onKeyReleased(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
            (key == KeyCode::Left ? leftHeld_ : rightHeld_) = false;
            turning_ = leftHeld_ ? 1 : rightHeld_ ? -1 : 0;
            heldSeconds_ = 0.f;
            return isPlayReachable();
        case KeyCode::Pause:
            // P is the HUD's pause key, allowed exactly when Back would pause.
            if (UiGameLayer* hud = play_ ? play_->getUiGameLayer() : nullptr;
                hud && hud->isBackKeyAllowed()) {
                UIGameDialogLayer::setBackPressed(true);
                hud->menuPauseCallback(nullptr);
                return true;
            }
            return false;
        default:
            return false;
    }
}

void KeyboardAim::update(float dt) {
    if (!aiming_ && turning_ == 0) return;
    if (!isPlayReachable()) {
        // Paused under a dialog: the release takes no shot and puts the
        // ball back, as a lifted finger's would.
        if (aiming_) play_->onTouchUp(aimPoint(angle_));
        aiming_ = false;
        return;
    }
    if (turning_ != 0) {
        heldSeconds_ += dt;
        const float ramp = std::min(1.f, heldSeconds_ / kRampSeconds);
        const float rate = kSlowTurn + (kFastTurn - kSlowTurn) * ramp;
        angle_ = std::clamp(angle_ + static_cast<float>(turning_) * rate * dt, kMinAngle, kMaxAngle);
    }
    if (!aiming_) {
        beginAim();
    } else {
        play_->onTouchMove(aimPoint(angle_));
    }
}

void KeyboardAim::beginAim() {
    // Nothing aims before the loaded ball rests in the slingshot; the next
    // frame tries again while a turning key is held.
    play_->onTouchDown(aimPoint(angle_));
    aiming_ = play_->isDirectMode();
}

void KeyboardAim::fire() {
    if (!aiming_) beginAim();
    if (!aiming_) return;
    aiming_ = false;
    play_->onTouchUp(aimPoint(angle_));
}

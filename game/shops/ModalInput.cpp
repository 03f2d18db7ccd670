/*
 * Gives a window a touch listener and a Back key listener of its own; other keys pass through
 * untouched.
 */
#include "game/shops/ModalInput.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/playui/DialogAnimation.h"

using namespace quill;

void ModalInput::takeTouchesAndBack(Node* window, std::function<void()> onBack) {
    DialogAnimation::takeAllTouches(window);

    // Press and release are separate events, so each is stopped on its own; the release does the
    // work.
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode code, Event* event) {
        if (code == KeyCode::Back) event->stopPropagation();
    };
    keys->onKeyReleased = [onBack = std::move(onBack)](KeyCode code, Event* event) {
        if (code != KeyCode::Back) return;
        event->stopPropagation();
        // An empty onBack is allowed: Back is still kept from the screens beneath.
        if (onBack) onBack();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, window);
}

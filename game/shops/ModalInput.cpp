#include "game/shops/ModalInput.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace quill;

void ModalInput::takeTouchesAndBack(Node* window, std::function<void()> onBack) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    events->addEventListenerWithSceneGraphPriority(touches, window);

    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode code, Event* event) {
        if (code == KeyCode::Back) event->stopPropagation();
    };
    keys->onKeyReleased = [onBack = std::move(onBack)](KeyCode code, Event* event) {
        if (code != KeyCode::Back) return;
        event->stopPropagation();
        if (onBack) onBack();
    };
    events->addEventListenerWithSceneGraphPriority(keys, window);
}

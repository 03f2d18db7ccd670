/*
 * Passes each input event to one optional observer and then, within the same call, to the director
 * or its event dispatcher. The observer lives in a single process-wide slot, so setting another
 * replaces it and an empty function turns observing off.
 */
#include "engine/script/InputPath.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace quill {

namespace {
// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialisation.
InputPath::Observer& observer() {
    static InputPath::Observer o;
    return o;
}
}  // namespace

void InputPath::setObserver(Observer o) {
    observer() = std::move(o);
}

void InputPath::deliver(const InputEvent& event) {
    Director* d = Director::getInstance();
    // Must stay ahead of the switch: the frame count is read before a handler can react to the
    // event.
    if (observer()) observer()(d->getTotalFrames(), event);
    EventDispatcher* events = d->getEventDispatcher();
    switch (event.kind) {
        case InputEvent::Kind::TouchDown:
            events->touchBegan(event.point);
            break;
        case InputEvent::Kind::TouchMove:
            events->touchMoved(event.point);
            break;
        case InputEvent::Kind::TouchUp:
            events->touchEnded(event.point);
            break;
        case InputEvent::Kind::TouchCancel:
            events->touchCancelled();
            break;
        case InputEvent::Kind::KeyDown:
            events->keyPressed(event.key);
            break;
        case InputEvent::Kind::KeyUp:
            events->keyReleased(event.key);
            break;
        case InputEvent::Kind::Background:
            d->applicationDidEnterBackground();
            break;
        case InputEvent::Kind::Foreground:
            d->applicationWillEnterForeground();
            break;
    }
}

}  // namespace quill

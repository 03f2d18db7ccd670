#include "host/desktop/DesktopHostVideo.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/app/HostEvent.h"

namespace featherpop {

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";
// Above every dialog the game opens (they use 10 or less).
constexpr int kOverlayZ = 1 << 20;

bool playing = false;

// One run's state, shared by the queued callbacks. Each step hands it to the next, so it is
// released once the last step has not queued another.
struct Playback {
    int event = 0;
    bool watched = false;
    double elapsed = 0.0;
    quill::Ref<DesktopHostVideo> card;  // null when there was no scene to show it on
};

void onNextFrame(std::function<void()> fn) {
    quill::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

// Runs at the start of every frame until the video is over. The main-thread
// queue rather than a timer: the queue runs while the director is paused too.
void step(std::shared_ptr<Playback> p) {
    p->elapsed += quill::Director::getInstance()->getDeltaTime();
    // The small tolerance absorbs rounding: 120 frames of 1/60 s can sum to just under 2.0, which
    // would otherwise cost one more frame.
    if (p->elapsed + 1e-6 < DesktopHostVideo::kSeconds) {
        if (p->card) p->card->showRemaining(DesktopHostVideo::kSeconds - p->elapsed);
        onNextFrame([p] { step(p); });
        return;
    }
    if (p->card) p->card->removeFromParent();
    // Cleared before the result goes out, so a handler that asks for another video at once is not
    // refused.
    playing = false;
    HostEvent::onResult(p->event, p->watched);
}

// Returns null when the label cannot be made, for example without its font; the card then shows
// without that line.
quill::Ref<quill::Label> text(quill::Node* parent, const std::string& s, float size, float y) {
    quill::Ref<quill::Label> label = quill::Label::createWithTTF(s, kFont, size);
    if (!label) return nullptr;
    label->setPosition(parent->getContentSize().width * 0.5f, y);
    parent->addChild(label.get());
    return label;
}

}  // namespace

bool DesktopHostVideo::isPlaying() {
    return playing;
}

void DesktopHostVideo::play(int event, bool watched) {
    if (playing) {
        quill::log("desktop host: a video is already playing; refusing event %d", event);
        // Answers only the refused event; the running playback and the flag stay as they are.
        onNextFrame([event] { HostEvent::onResult(event, false); });
        return;
    }
    playing = true;
    auto p = std::make_shared<Playback>();
    p->event = event;
    p->watched = watched;
    if (quill::Scene* scene = quill::Director::getInstance()->getRunningScene()) {
        p->card = quill::makeRef<DesktopHostVideo>(watched);
        p->card->setName(kNodeName);
        scene->addChild(p->card.get(), kOverlayZ);
    }
    onNextFrame([p] { step(p); });
}

DesktopHostVideo::DesktopHostVideo(bool watched) : LayerColor(quill::Color4B{12, 14, 28, 235}) {
    float h = getContentSize().height;
    text(this, watched ? "Video\u2026" : "No video available", 44.f, h * 0.56f);
    countdown_ = text(this, "", 64.f, h * 0.44f);
    text(this, "(the desktop stands in for the phone's video)", 18.f, h * 0.30f);
    showRemaining(kSeconds);

    auto touches = quill::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch, which swallowing needs to keep it from the nodes below.
    touches->onTouchBegan = [](quill::Touch*, quill::Event*) { return true; };
    auto keys = quill::EventListenerKeyboard::create();
    // Used for both press and release, so neither half of a Back key stroke gets through; other
    // keys pass on.
    auto holdBack = [](quill::KeyCode k, quill::Event* e) {
        if (k == quill::KeyCode::Back) e->stopPropagation();
    };
    keys->onKeyPressed = holdBack;
    keys->onKeyReleased = holdBack;
    quill::EventDispatcher* events = quill::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touches.get(), this);
    events->addEventListenerWithSceneGraphPriority(keys.get(), this);
}

void DesktopHostVideo::showRemaining(double seconds) {
    // Rounds up, so 1.5 s left shows 2; the tolerance keeps 1.0000001 from showing 2 as well.
    if (countdown_) countdown_->setString(std::to_string(static_cast<int>(std::ceil(seconds - 1e-6))));
}

}  // namespace featherpop

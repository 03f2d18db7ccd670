#pragma once

#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace featherpop {

// The desktop's rewarded video: a dark full-screen card over the running
// scene with a countdown, for kSeconds of game time, after which the request
// is answered (HostEvent::onResult) as watched or refused. While it shows,
// it takes every touch and the Back key, as a phone's video player does.
//
// The answer does not depend on the card: it comes even when there is no
// scene to show it on, when the scene is replaced meanwhile, or while the
// director is paused (a video plays on regardless of the game). Like the
// phone's answers it arrives at the start of a frame, never inside the call
// that asked.
class DesktopHostVideo : public quill::LayerColor {
public:
    static constexpr double kSeconds = 2.0;
    static constexpr const char* kNodeName = "HostVideoOverlay";

    // Starts a video for event. A request while one is already playing is
    // refused at the next frame without a card of its own.
    static void play(int event, bool watched);
    static bool isPlaying();

    explicit DesktopHostVideo(bool watched);
    void showRemaining(double seconds);

private:
    quill::Ref<quill::Label> countdown_;
};

}  // namespace featherpop

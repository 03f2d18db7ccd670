#pragma once

#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

// Numbered requests to the host (rewarded videos, plain advertisements) and
// the host's answers to them.
//
// A screen that wants to hear the answer names itself as the requester with
// one of its member functions. The answer grants the reward first and saves
// the player record, then calls that function with the requester as the node
// and a data pointer that is non-null for a watched video and null for a
// refused one. The screen keeps the outcome and acts on its next frame.
//
// Only one request at a time, answered once: the first answer for the event
// sent last grants and reaches the requester; any other answer (for another
// event, or a second one) is ignored with one log line. The requester is
// kept alive until the next send, so a screen closed while the video plays
// is still a valid object when the answer comes.
//
// Main thread only: the host's answers are handed to the main thread before
// they reach onResult.
class HostEvent {
public:
    // The answer callback: a member function of the requester.
    using AnswerCallback = void (quill::Node::*)(quill::Node* node, void* data);

    // The events the game sends.
    static constexpr int kMapFreeCoins = 500;      // the map's free-coins button
    static constexpr int kShopFreeCoins = 504;     // the props shop's free-coins button
    static constexpr int kPauseVideo = 509;        // the pause dialog's video button
    static constexpr int kPauseAdvert = 511;       // a plain advertisement over the pause dialog
    static constexpr int kLifeShopFreeLife = 512;  // the life shop's free-life button

    // What a watched video is worth.
    static constexpr int kVideoCoins = 20;
    static constexpr int kVideoLives = 1;

    static HostEvent* getInstance();

    // Sends event with no one to answer; forgets any earlier requester.
    static void send(int event);
    // Sends event; its answers go to callback on requester. A null requester
    // or callback means no one is told.
    static void send(int event, quill::Node* requester, AnswerCallback callback);
    // The same with a member function of the requester's own class:
    // HostEvent::send(500, this, &SceneMap::adPayCallback).
    template <class T>
    static void send(int event, T* requester, void (T::*callback)(quill::Node*, void*)) {
        static_assert(std::is_base_of_v<quill::Node, T>, "the requester must be a node");
        send(event, static_cast<quill::Node*>(requester), static_cast<AnswerCallback>(callback));
    }

    // The event sent last.
    static int getEvent();

    // The host's answer to event: for the request waiting for it, ok grants
    // what the event is worth and saves, then (ok or not) the requester's
    // callback runs.
    static void onResult(int event, bool ok);

    // Events whose success is a watched video with a reward.
    static bool isRewardedVideo(int event);

private:
    HostEvent() = default;
    static void grant(int event);

    int event_ = 0;
    quill::Ref<quill::Node> requester_;
    AnswerCallback callback_ = nullptr;
    bool awaiting_ = false;  // event_ was sent and has not been answered
};

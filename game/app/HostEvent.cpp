#include "game/app/HostEvent.h"

#include "engine/platform/Log.h"
#include "game/app/CppCallJava.h"
#include "game/data/GameData.h"

namespace {
// What a requester receives as the data pointer of a watched video.
int watched = 1;
}  // namespace

HostEvent* HostEvent::getInstance() {
    static HostEvent* instance = new HostEvent();
    return instance;
}

void HostEvent::send(int event) {
    send(event, nullptr, nullptr);
}

void HostEvent::send(int event, quill::Node* requester, AnswerCallback callback) {
    HostEvent* self = getInstance();
    self->event_ = event;
    self->requester_ = requester;
    self->callback_ = callback;
    self->awaiting_ = true;
    CppCallJava::sendEvent(event, 0);
}

int HostEvent::getEvent() {
    return getInstance()->event_;
}

bool HostEvent::isRewardedVideo(int event) {
    return event == kMapFreeCoins || event == kShopFreeCoins || event == kPauseVideo ||
           event == kLifeShopFreeLife;
}

void HostEvent::grant(int event) {
    GameData* data = GameData::shared();
    switch (event) {
        case kMapFreeCoins:
        case kShopFreeCoins:
        case kPauseVideo:
            data->appendJinbi(kVideoCoins, false);
            data->saveData();
            break;
        case kLifeShopFreeLife:
            data->appendLife(kVideoLives);
            data->saveData();
            break;
        default:
            break;
    }
}

void HostEvent::onResult(int event, bool ok) {
    HostEvent* self = getInstance();
    // The host is outside our control: an answer nobody asked for, or a
    // second one to the same request, must not be worth a reward.
    if (!self->awaiting_ || event != self->event_) {
        quill::log("host event %d answered with no request waiting for it; ignored", event);
        return;
    }
    self->awaiting_ = false;
    quill::logDebug("host event %d answered: %s", event, ok ? "watched" : "refused");
    if (ok) grant(event);

    // A callback that sends a new request replaces the requester; holding it
    // here keeps the node alive until its own callback has returned.
    quill::Ref<quill::Node> requester = self->requester_;
    AnswerCallback callback = self->callback_;
    if (requester && callback) (requester.get()->*callback)(requester.get(), ok ? &watched : nullptr);
}

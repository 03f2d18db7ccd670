/*
 * Shows a column of buttons that exercise the host calls, with two lines of text above them for
 * the player's record and the last answer. A lifted touch is matched to a button and goes to
 * press, which sends the event with this scene as requester where an answer is expected. The
 * answer arrives in adPayCallback, which only stores it; the next update counts it, and refresh
 * rewrites both lines on every frame.
 */
#include "host/desktop/DesktopHostDemo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "game/app/CppCallJava.h"
#include "game/app/HostEvent.h"
#include "game/app/LotuseedCallJava.h"
#include "game/data/GameData.h"
#include "host/desktop/DesktopHostVideo.h"

namespace featherpop {

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr float kButtonWidth = 360.f;
constexpr float kButtonHeight = 80.f;
// Button i is centred at 560 - 110 * i, so the five sit at 560, 450, 340, 230 and 120, with 30
// units free between neighbours.
constexpr float kButtonTop = 560.f;  // centre of the first button
constexpr float kButtonStep = 110.f;
const char* const kButtons[] = {"Free coins (video 500)", "Free life (video 512)", "Advert (511)",
                                "Analytics", "Exit"};
// Must equal the number of entries in kButtons, as the constructor indexes that array up to this
// count.
constexpr int kButtonCount = 5;

// Gives null when the label cannot be created, so refresh checks each label before setting its
// text.
quill::Ref<quill::Label> line(quill::Node* parent, float y, float size) {
    quill::Ref<quill::Label> label = quill::Label::createWithTTF("", kFont, size);
    if (!label) return nullptr;
    label->setPosition(240.f, y);
    parent->addChild(label.get());
    return label;
}

}  // namespace

quill::Ref<DesktopHostDemo> DesktopHostDemo::create() {
    return quill::makeRef<DesktopHostDemo>();
}

DesktopHostDemo::DesktopHostDemo() {
    addChild(quill::LayerColor::create({40, 70, 110, 255}).get(), -1);
    record_ = line(this, 720.f, 32.f);
    answerLine_ = line(this, 675.f, 24.f);
    for (int i = 0; i < kButtonCount; ++i)
        addButton(kButtons[i], kButtonTop - kButtonStep * static_cast<float>(i));

    auto touch = quill::EventListenerTouchOneByOne::create();
    // Accepts a touch wherever it starts; the button is chosen only by where the finger lifts.
    touch->onTouchBegan = [](quill::Touch*, quill::Event*) { return true; };
    touch->onTouchEnded = [this](quill::Touch* t, quill::Event*) {
        quill::Vec2 p = t->getLocation();
        for (int i = 0; i < kButtonCount; ++i) {
            // Repeats the layout the constructor gives addButton, so drawing and hit test must
            // change together. The first button covers x 60 to 420 and y 520 to 600, edges
            // included; the gaps keep one touch from matching two buttons.
            float cy = kButtonTop - kButtonStep * static_cast<float>(i);
            if (p.x >= 240.f - kButtonWidth / 2 && p.x <= 240.f + kButtonWidth / 2 &&
                p.y >= cy - kButtonHeight / 2 && p.y <= cy + kButtonHeight / 2)
                press(i);
        }
    };
    quill::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch.get(),
                                                                                                 this);
    // Fills the lines at once, so they are not blank until the first update.
    refresh();
    scheduleUpdate();
}

void DesktopHostDemo::addButton(const std::string& title, float y) {
    auto button = quill::LayerColor::create({250, 190, 70, 255}, kButtonWidth, kButtonHeight);
    // Turns the centre into the lower left corner: the first button goes to (60, 520). The title's
    // position below is relative to the button, so half its size, (180, 40), is the middle.
    button->setPosition(240.f - kButtonWidth / 2, y - kButtonHeight / 2);
    addChild(button.get());
    if (auto label = quill::Label::createWithTTF(title, kFont, 28.f)) {
        label->setTextColor({50, 30, 10, 255});
        label->setPosition(kButtonWidth / 2, kButtonHeight / 2);
        button->addChild(label.get());
    }
}

void DesktopHostDemo::press(int button) {
    switch (button) {
        case 0:
            HostEvent::send(HostEvent::kMapFreeCoins, this, &DesktopHostDemo::adPayCallback);
            break;
        case 1:
            HostEvent::send(HostEvent::kLifeShopFreeLife, this, &DesktopHostDemo::adPayCallback);
            break;
        case 2:
            // Sent without a requester, since the desktop host gives this event no answer.
            HostEvent::send(HostEvent::kPauseAdvert);
            break;
        case 3: {
            GameData* data = GameData::shared();
            LotuseedCallJava::onMissionBegin(1);
            LotuseedCallJava::onMissionEnd(1);
            // Makes the second onMissionEnd run with this field at 1; it is 0 again before the
            // calls that follow.
            data->jinBiMoShi = 1;
            LotuseedCallJava::onMissionEnd(1);
            data->jinBiMoShi = 0;
            LotuseedCallJava::onMissionFailed(1, "Exit");
            LotuseedCallJava::onUseItem("3", 1);
            LotuseedCallJava::onPurchaseItem("6", 2, 150.0);
            LotuseedCallJava::onEventInfo("UsePet", "Pet1");
            break;
        }
        case 4:
            CppCallJava::exitGame();
            break;
        default:
            break;
    }
}

void DesktopHostDemo::adPayCallback(quill::Node*, void* data) {
    // As the game's screens do: keep the outcome, act on the next frame.
    lastOk_ = data != nullptr;
    answeredEvent_ = HostEvent::getEvent();
    answerPending_ = true;
}

void DesktopHostDemo::update(float) {
    if (answerPending_) {
        // Cleared as the answer is counted, so one callback raises answers_ once and not on each
        // later frame.
        answerPending_ = false;
        ++answers_;
    }
    refresh();
}

void DesktopHostDemo::refresh() {
    // Read afresh on every call, so a change made to the record elsewhere shows on the next frame.
    GameData* data = GameData::shared();
    if (record_)
        record_->setString("Coins " + std::to_string(data->pJinbiNumber) + "   Lives " +
                           std::to_string(data->pLifeNumber));
    if (answerLine_) {
        // The count decides whether there is anything to show, as lastOk_ starts out false and
        // would otherwise read as a refusal. After event 512 is refused the line is "Event 512: no
        // video".
        std::string text = answers_ == 0 ? "No answer yet"
                                         : "Event " + std::to_string(answeredEvent_) +
                                               (lastOk_ ? ": video watched" : ": no video");
        answerLine_->setString(text);
    }
}

void DesktopHostDemo::writeState(nlohmann::json& out) const {
    GameData* data = GameData::shared();
    out["scene"] = "host-bridge";
    nlohmann::json& demo = out["demo"];
    demo["coins"] = data->pJinbiNumber;
    demo["lives"] = data->pLifeNumber;
    // This grows one update after the callback, while answeredEvent changes in the callback
    // itself, so a script waiting for an answer should watch this count.
    demo["answers"] = answers_;
    demo["answer"] = answers_ == 0 ? "none" : lastOk_ ? "ok" : "null";
    demo["answeredEvent"] = answeredEvent_;
    demo["video"] = DesktopHostVideo::isPlaying();
}

}  // namespace featherpop

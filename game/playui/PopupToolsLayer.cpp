#include "game/playui/PopupToolsLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "engine/sprites/Sprite.h"
#include "game/playui/DialogAnimation.h"

using namespace quill;

namespace {

const std::string kUiFrames = "img/ui/";
const char* const kDefaultFont = "fonts/Marker Felt.ttf";
constexpr float kFontSize = 24.f;

}  // namespace

PopupToolsLayer* PopupToolsLayer::s_currentPopup = nullptr;
std::string PopupToolsLayer::s_text;
std::string PopupToolsLayer::s_fontPath;
float PopupToolsLayer::s_toastTime = 1.5f;

// --- the operations screens call ----------------------------------------------------

PopupToolsLayer* PopupToolsLayer::showDialog(Node* parent, const std::string& text,
                                             const std::string& fontPath, TouchCallback okCallback,
                                             TouchCallback cancelCallback) {
    if (!parent) {
        log("PopupToolsLayer: showDialog without a parent (\"%s\")", text.c_str());
        return nullptr;
    }
    setText(text);
    setFontPath(fontPath);
    Ref<PopupToolsLayer> box =
        createInner(parent, std::move(okCallback), std::move(cancelCallback), kQuestionBox);
    if (!box) return nullptr;
    parent->addChild(box, 0);
    return box.get();
}

PopupToolsLayer* PopupToolsLayer::showDialogND(Node* parent, const std::string& text,
                                               const std::string& fontPath, NodeDataCallback callback) {
    if (!parent) {
        log("PopupToolsLayer: showDialogND without a parent (\"%s\")", text.c_str());
        return nullptr;
    }
    setText(text);
    setFontPath(fontPath);
    Ref<PopupToolsLayer> box = createInnerND(parent, std::move(callback), kQuestionBox);
    if (!box) return nullptr;
    parent->addChild(box, 0);
    return box.get();
}

PopupToolsLayer* PopupToolsLayer::showToast(Node* parent, const std::string& text,
                                            const std::string& fontPath, ToastCallback removeCallback) {
    if (!parent) {
        log("PopupToolsLayer: showToast without a parent (\"%s\")", text.c_str());
        return nullptr;
    }
    setText(text);
    setFontPath(fontPath);
    Ref<PopupToolsLayer> toast = createInner(parent, {}, {}, kToast);
    if (!toast) return nullptr;
    toast->toastCallback_ = std::move(removeCallback);
    parent->addChild(toast, 100);
    return toast.get();
}

Ref<PopupToolsLayer> PopupToolsLayer::createInner(Node* parent, TouchCallback okCallback,
                                                  TouchCallback cancelCallback, int kind) {
    Ref<PopupToolsLayer> popup = makeRef<PopupToolsLayer>();
    popup->parent_ = parent;
    popup->okCallback_ = std::move(okCallback);
    popup->cancelCallback_ = std::move(cancelCallback);
    return popup->init(kind) ? popup : nullptr;
}

Ref<PopupToolsLayer> PopupToolsLayer::createInnerND(Node* parent, NodeDataCallback callback, int kind) {
    Ref<PopupToolsLayer> popup = makeRef<PopupToolsLayer>();
    popup->parent_ = parent;
    popup->okCallbackND_ = std::move(callback);
    return popup->init(kind) ? popup : nullptr;
}

// --- building -----------------------------------------------------------------------

PopupToolsLayer::PopupToolsLayer() {
    s_currentPopup = this;
}

PopupToolsLayer::~PopupToolsLayer() {
    if (s_currentPopup == this) s_currentPopup = nullptr;
}

bool PopupToolsLayer::init(int kind) {
    kind_ = kind;
    switch (kind) {
        case kQuestionBox:
            return initQuestionBox();
        case kToast:
            return initToast();
        default:
            log("PopupToolsLayer: unknown popup kind %d", kind);
            return false;
    }
}

Ref<ui::Text> PopupToolsLayer::makeMessage() const {
    if (Ref<ui::Text> t = ui::Text::create(s_text, s_fontPath, kFontSize)) return t;
    log("PopupToolsLayer: font \"%s\" unusable, the message uses %s", s_fontPath.c_str(), kDefaultFont);
    if (Ref<ui::Text> t = ui::Text::create(s_text, kDefaultFont, kFontSize)) return t;
    // Without any font the popup still works; its message waits for one.
    Ref<ui::Text> t = ui::Text::create();
    t->setString(s_text);
    return t;
}

Ref<ui::Button> PopupToolsLayer::makeButton(const std::string& frame, int tag) {
    Ref<ui::Button> b = ui::Button::create(kUiFrames + frame, "", "", ui::TextureResType::PLIST);
    if (!b) return nullptr;
    b->setTag(tag);
    b->addTouchEventListener(
        [this](Node* sender, ui::TouchEventType type) { buttonTouchEvent(sender, type); });
    return b;
}

void PopupToolsLayer::takeAllTouches() {
    DialogAnimation::takeAllTouches(this);
}

bool PopupToolsLayer::initQuestionBox() {
    Size visible = Director::getInstance()->getVisibleSize();
    Ref<Sprite> board = Sprite::createWithSpriteFrameName(kUiFrames + "djheidi.png");
    if (!board) {
        log("PopupToolsLayer: the question box has no background picture");
        return false;
    }
    board->setScale(kBoxScale);
    board->setPosition(visible.width / 2, visible.height / 2 - 40);
    addChild(board);
    background_ = board.get();
    Size bs = board->getContentSize();

    // Wrapped to the board's inside: a message of more than about twenty
    // characters would otherwise run out of the box on one line.
    Ref<ui::Text> message = makeMessage();
    message->setTextAreaSize(Size{kMessageWrapWidth, 0.f});
    message->setTextHorizontalAlignment(TextHAlignment::Center);
    message->setPosition(bs.width / 2, bs.height / 2 + 20);
    board->addChild(message);
    message_ = message.get();

    struct Place {
        const char* frame;
        int tag;
        Vec2 at;
    };
    const Place buttons[] = {{"menu2.png", kTagOk, {bs.width - 150, 50}},
                             {"menu16.png", kTagCancel, {150, 50}},
                             {"menu12.png", kTagClose, {bs.width - 30, bs.height - 30}}};
    for (const Place& p : buttons) {
        Ref<ui::Button> b = makeButton(p.frame, p.tag);
        if (!b) {
            log("PopupToolsLayer: the question box has no button picture %s", p.frame);
            return false;
        }
        b->setPosition(p.at);
        board->addChild(b);
    }

    // Nothing beneath an open question box can be touched; its own buttons
    // are drawn over this layer and so hear first.
    takeAllTouches();
    return true;
}

bool PopupToolsLayer::initToast() {
    Size visible = Director::getInstance()->getVisibleSize();
    const float t = s_toastTime;

    Ref<Sprite> holder = Sprite::create();
    holder->setScale(kToastHolderScale);
    holder->setPosition(visible.width / 2, visible.height / 2 - 40);
    // The backing fades with the holder rather than popping in and out.
    holder->setCascadeOpacityEnabled(true);
    addChild(holder);
    background_ = holder.get();

    Ref<ui::Text> message = makeMessage();
    message->setScale(kToastTextScale);
    message->setPosition(0.f, 0.f);
    holder->addChild(message);
    message_ = message.get();

    // Sized from the number of characters, which is generous for short
    // toasts; a long one would be wider than the screen, so the width stops
    // at the visible width less a margin and the words wrap inside it.
    const float chars = static_cast<float>(message->getStringLength());
    float width = static_cast<float>(static_cast<int>(chars * 32 * 1.8f + 50));
    const float widest = (visible.width - kToastScreenMargin) / kToastHolderScale;
    width = std::min(width, widest);
    message->setTextAreaSize(Size{std::max(0.f, (width - 50) / kToastTextScale), 0.f});
    message->setTextHorizontalAlignment(TextHAlignment::Center);
    // Wrapped lines need more than the one line's height.
    float height = std::max(kToastBackingHeight, message->getContentSize().height * kToastTextScale + 50);

    Ref<ui::ImageView> backing = ui::ImageView::create(kUiFrames + "blank.png", ui::TextureResType::PLIST);
    if (backing) {
        backing->setScale9Enabled(true);
        backing->setContentSize(Size{width, height});
        backing->setPosition(0.f, 0.f);
        holder->addChild(backing, -1);
        backing_ = backing.get();
    } else {
        log("PopupToolsLayer: the toast has no backing picture");  // the words still show
    }

    holder->setOpacity(0);
    message->setOpacity(0);
    auto fades = [t]() {
        return std::vector<Ref<FiniteTimeAction>>{FadeIn::create(t / 5), DelayTime::create(t / 5 * 1.5),
                                                  FadeOut::create(t / 5 * 2.5)};
    };
    // Only this toast goes: another one shown meanwhile lives its own time.
    std::vector<Ref<FiniteTimeAction>> holderSteps = fades();
    holderSteps.push_back(CallBack::create([this] { removeFromParent(); }));
    holder->runAction(Sequence::create(holderSteps));
    holder->runAction(EaseSineIn::create(MoveBy::create(t / 5, Vec2{0.f, 50.f})));
    message->runAction(Sequence::create(fades()));

    takeAllTouches();
    return true;
}

// --- the question box's buttons -------------------------------------------------------

void PopupToolsLayer::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender) return;
    // A callback may remove the box or its opener; both must live until the
    // handler is done with them.
    Ref<PopupToolsLayer> self(this);
    Ref<Node> button(sender);
    switch (sender->getTag()) {
        case kTagOk:
            if (okCallbackND_) {
                okCallbackND_(sender, this);  // it closes the box itself
                return;
            }
            if (okCallback_) okCallback_(sender, ui::TouchEventType::ENDED);
            break;
        case kTagCancel:
            if (cancelCallback_) cancelCallback_(sender, ui::TouchEventType::ENDED);
            break;
        case kTagClose:
            break;
        default:
            return;
    }
    // This box, not the popup made last: a toast shown from a callback must
    // not be the one that goes.
    removeFromParent();
}

void PopupToolsLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "PopupToolsLayer";
    out["kind"] = kind_;
    out["text"] = message_ ? message_->getString() : std::string();
}

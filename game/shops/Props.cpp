/*
 * Builds a prop's card as a sprite whose own picture is the bubble, with the icon, badge and price
 * line as its children. init places them all from the bubble's size, and the bubble is the one
 * picture whose absence makes creation fail. Any other part that cannot be made leaves a null
 * pointer, which the price visibility methods check for.
 */
#include "game/shops/Props.h"

#include "engine/platform/Log.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/playui/UiGameLayer.h"

using namespace quill;

namespace {

const std::string kUiFrames = "img/ui/";
const char* const kDigits = "img/num/shuzi11.png";
constexpr int kDigitWidth = 18;
constexpr int kDigitHeight = 16;

// The price line sits under the bubble.
constexpr float kPriceLineY = -20.f;

// The returned pointer does not own the sprite; the parent holds it once it is added.
Sprite* addFrame(Node* parent, const std::string& name, Vec2 at, int z = 0) {
    Ref<Sprite> s = Sprite::createWithSpriteFrameName(kUiFrames + name);
    if (!s) return nullptr;  // logged by the cache; the card goes on without it
    s->setPosition(at);
    parent->addChild(s, z);
    return s.get();
}

}  // namespace

Ref<Props> Props::create(PROPS_TYPE type, int currency, int price, bool badge) {
    Ref<Props> card = makeRef<Props>();
    return card->init(type, currency, price, badge) ? card : nullptr;
}

std::string Props::getIconFrame(PROPS_TYPE type) {
    // The empty prop shows the pierce ball's picture, like the HUD's first
    // slot; every real prop has the picture the HUD gives it.
    if (type == 0) return kUiFrames + "skill1.png";
    return UiGameLayer::getPropsImage(type);
}

bool Props::init(PROPS_TYPE type, int currency, int price, bool badge) {
    type_ = type;
    currency_ = currency;
    price_ = price;
    badge_ = badge;
    SpriteFrame* bubble = SpriteFrameCache::getInstance()->getSpriteFrameByName(kUiFrames + "paopao.png");
    if (!bubble) {
        log("Props: no bubble picture %spaopao.png", kUiFrames.c_str());
        return false;
    }
    // The frame gives the sprite its size, so this must come before the size is read.
    setSpriteFrame(bubble);
    const Size size = getContentSize();
    const float w = size.width, h = size.height;

    if (Ref<Sprite> icon = Sprite::createWithSpriteFrameName(getIconFrame(type))) {
        icon->setPosition(w / 2, h / 2);
        addChild(icon);
        icon_ = icon.get();
    }
    // The badge sits 15 units in from the top right corner, above the icon. badge_ keeps what was
    // asked for even when the picture is missing.
    if (badge) badgeSprite_ = addFrame(this, "dazhe.png", {w - 15, h - 15}, 1);

    priceFrame_ = addFrame(this, "kuang007.png", {w / 2, kPriceLineY});
    // The icon and the digits have z-order 1 to lie over the frame. On a bubble 100 wide, the icon
    // is centred at 30 and the digits begin at 40.
    currencyIcon_ = addFrame(this, currency == kCurrencyDiamond ? "icon3.png" : "icon1.png",
                             {w / 2 - 20, kPriceLineY}, 1);
    if (currencyIcon_) currencyIcon_->setScale(0.5f);
    if (Ref<Label> label = Label::createWithCharMap(kDigits, kDigitWidth, kDigitHeight, '.')) {
        label->setString(std::to_string(price));
        // Anchored at the left edge, so a longer price grows to the right and never into the
        // currency icon.
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition(w / 2 - 10, kPriceLineY);
        label->setScale(0.8f);
        addChild(label, 1);
        priceLabel_ = label.get();
    }
    return true;
}

void Props::setPriceVisible(bool visible) {
    for (Node* n : {static_cast<Node*>(currencyIcon_), static_cast<Node*>(priceLabel_),
                    static_cast<Node*>(priceFrame_)})
        if (n) n->setVisible(visible);
}

bool Props::isPriceVisible() const {
    // Only the label is asked, as setPriceVisible switches the three parts together; without a
    // label the answer is false.
    return priceLabel_ && priceLabel_->isVisible();
}

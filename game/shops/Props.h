#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "game/data/GameData.h"

// The card of one prop, as the props shop and the purchase popup show it: a
// bubble with the prop's icon, a discount badge when the offer is a bargain,
// and a price line under the bubble (the currency icon, the unit price in
// digits and a frame round them). The popup hides the price line, since it
// shows the total of the quantity chosen instead.
class Props : public quill::Sprite {
public:
    // currency 2 prices the prop in diamonds; any other value in coins.
    static constexpr int kCurrencyDiamond = 2;

    // Null (logged) when the bubble's picture cannot be found.
    [[nodiscard]] static quill::Ref<Props> create(PROPS_TYPE type, int currency, int price, bool badge);
    // The icon of a prop under "img/ui/".
    static std::string getIconFrame(PROPS_TYPE type);

    bool init(PROPS_TYPE type, int currency, int price, bool badge);

    // The currency icon, the price and its frame come and go together.
    void setPriceVisible(bool visible);
    bool isPriceVisible() const;

    PROPS_TYPE getType() const { return type_; }
    int getCurrency() const { return currency_; }
    int getPrice() const { return price_; }
    bool hasBadge() const { return badge_; }

    quill::Sprite* getIcon() const { return icon_; }
    quill::Sprite* getBadge() const { return badgeSprite_; }
    quill::Sprite* getCurrencyIcon() const { return currencyIcon_; }
    quill::Label* getPriceLabel() const { return priceLabel_; }
    quill::Sprite* getPriceFrame() const { return priceFrame_; }

private:
    PROPS_TYPE type_ = PROPS_QICAI;
    int currency_ = 0;
    int price_ = 0;
    bool badge_ = false;
    // Children of the card.
    quill::Sprite* icon_ = nullptr;
    quill::Sprite* badgeSprite_ = nullptr;
    quill::Sprite* currencyIcon_ = nullptr;
    quill::Label* priceLabel_ = nullptr;
    quill::Sprite* priceFrame_ = nullptr;
};

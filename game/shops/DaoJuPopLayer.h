#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/GameData.h"
#include "game/playui/DialogState.h"
#include "game/shops/Props.h"

// The small window in which the player buys one prop kind for coins: the
// prop's card, title and description, a quantity with minus and plus, the
// total, and a red warning while the coins do not cover it.
//
// Where it was opened from (its origin, set by the opener right after
// creating it) decides what happens round the purchase:
//   0, the level info dialog, and 2, the props shop: a purchase posts
//     "PropsItemUpdate" so the opener shows the new counts; lacking coins
//     asks whether to visit the props shop, which then replaces the opener.
//   1, the play HUD, for a prop the player has none of: play stands still
//     while the popup is open and goes on when it closes; lacking coins only
//     says so in a toast and closes.
//
// The popup is modal: it takes every touch, and Back closes it (as its close
// button does) without reaching the screen beneath.
class DaoJuPopLayer : public quill::Layer, public DialogState {
public:
    enum Origin { kOriginChapterInfo = 0, kOriginGame = 1, kOriginPropsShop = 2 };
    static constexpr const char* kUpdateNotification = "PropsItemUpdate";
    static constexpr const char* kFont = "fonts/plantc.ttf";
    static constexpr const char* kMessageFont = "fonts/Marker Felt.ttf";
    // The props shop goes over the opener's parent at this z-order.
    static constexpr int kShopZOrder = 10;

    // Makes the card with these arguments and builds the popup round it;
    // null (logged) when the card or the popup's board cannot be made.
    [[nodiscard]] static quill::Ref<DaoJuPopLayer> create(PROPS_TYPE type, int currency, int price,
                                                          bool badge);

    // The props shop that a player short of coins is sent to. The shop
    // registers it when its module starts; without one the popup stays
    // open and says so in the log.
    using ShopFactory = std::function<quill::Ref<quill::Node>()>;
    static void setPropsShopFactory(ShopFactory factory);

    bool init(PROPS_TYPE type, int currency, int price, bool badge);
    void onEnter() override;

    void setOrigin(int origin) { origin_ = origin; }
    int getOrigin() const { return origin_; }

    // The buttons.
    void menuJianCallback(quill::Node* sender);
    void menuJiaCallback(quill::Node* sender);
    void menuQueDingCallback(quill::Node* sender);
    void menuExitCallback(quill::Node* sender);
    // OK of the not-enough question box; data is the box.
    void buyCoinCallback(quill::Node* sender, void* data);

    // Its prop, the quantity, the total and whether the warning shows.
    void writeDialogState(nlohmann::json& out) const override;

    Props* getCard() const { return card_; }
    int getQuantity() const { return quantity_; }
    std::int64_t getTotal() const;
    bool isNotEnough() const { return notEnough_; }
    quill::Sprite* getBackground() const { return background_; }
    quill::Label* getQuantityLabel() const { return quantityLabel_; }
    quill::Label* getTotalLabel() const { return totalLabel_; }
    quill::Label* getWarning() const { return warning_; }
    quill::Label* getTitle() const { return title_; }
    quill::Label* getDescription() const { return description_; }
    quill::MenuItemSprite* getMinusButton() const { return minus_; }
    quill::MenuItemSprite* getPlusButton() const { return plus_; }
    quill::MenuItemSprite* getConfirmButton() const { return confirm_; }
    quill::MenuItemSprite* getCloseButton() const { return close_; }

private:
    void buildTexts(PROPS_TYPE type, float bw, float bh);
    void buildButtons(quill::Sprite* quantityPanel, float bw, float bh);
    // Shows the quantity and its total and sets the warning by the coins.
    void refresh();
    void buy();
    // Origin 1 hands play back; the others have no play to resume.
    void resumePlay() const;
    void showToastOnParent(int textIndex) const;

    static ShopFactory s_shopFactory;

    int quantity_ = 1;
    int origin_ = kOriginChapterInfo;
    bool notEnough_ = false;
    // Children of the popup (the board) and of the board.
    Props* card_ = nullptr;
    quill::Sprite* background_ = nullptr;
    quill::Label* quantityLabel_ = nullptr;
    quill::Label* totalLabel_ = nullptr;
    quill::Label* warning_ = nullptr;
    quill::Label* title_ = nullptr;
    quill::Label* description_ = nullptr;
    quill::MenuItemSprite* minus_ = nullptr;
    quill::MenuItemSprite* plus_ = nullptr;
    quill::MenuItemSprite* confirm_ = nullptr;
    quill::MenuItemSprite* close_ = nullptr;
};

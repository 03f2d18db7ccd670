#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/WidgetTypes.h"
#include "game/data/GameData.h"
#include "game/playui/DialogState.h"

class DaoJuPopLayer;

// The props shop opened from the map: six props, each on its card with its
// price in coins. Touching one opens the purchase popup for it (as opened
// from the shop), where the quantity is chosen and the coins are paid. The
// free-coins button asks the host for a rewarded video; the answer is acted
// on in the next frame with the video notice over the shop.
//
// The shop is its own dimmed backdrop: a black layer over the whole screen
// that takes every touch, and Back closes it without reaching the screen
// beneath. It pops in and, on closing, leaves upwards while it fades out,
// then removes itself. The popup and the notice it opens are its children
// and go with it.
class UIPropsLayer : public quill::LayerColor, public DialogState {
public:
    static constexpr const char* kLayoutFile = "res/UIPropsShopDialog.csb";
    static constexpr int kItemCount = 6;
    static constexpr int kTagFree = 0;  // items have tags 1..6
    static constexpr int kShopZOrder = 10;
    static constexpr int kPopupZOrder = 2;
    static constexpr int kGiftZOrder = 10;
    static constexpr std::uint8_t kOpacity = 168;
    static constexpr float kDuration = 0.5f;
    // The root panel leaves this far upwards.
    static constexpr float kLeaveRise = 1000.f;

    struct Item {
        PROPS_TYPE type;
        int price;  // in coins
        bool badge;
    };
    // What item n (1..6) sells, in the order of the page.
    static const std::array<Item, kItemCount>& items();

    // Null (logged) when the layout or its root panel cannot be loaded.
    [[nodiscard]] static quill::Ref<UIPropsLayer> create();
    // Creates a shop and adds it to parent at z-order 10; null when either
    // is missing. The map's props-shop button and the purchase popup of a
    // player short of coins open it this way.
    static UIPropsLayer* showOn(quill::Node* parent);
    // Makes this the shop the purchase popup sends a player short of coins to.
    static void registerAsPropsShop();

    UIPropsLayer();
    bool init();
    void onEnter() override;
    void update(float dt) override;

    void propItemsTouchCallback(quill::Node* sender, quill::ui::TouchEventType type);
    void freeButtonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);
    // The host's answer to the free-coins video: data is non-null when watched.
    void adPayCallback(quill::Node* node, void* data);
    void menuExitCallback(quill::Node* sender);

    // The root panel rises out of sight while the shop fades, then the shop
    // removes itself. Only the first call counts.
    void layerDisappear(float duration);
    void runGetUpAction(quill::Node* node, float duration, quill::Vec2 target);
    void removeCallBack(quill::Node* node);
    bool isClosing() const { return closing_; }

    // The items with their props, prices and badges, and whether it is closing.
    void writeDialogState(nlohmann::json& out) const override;

    quill::ui::Layout* getRootPanel() const { return root_; }
    quill::ui::Widget* getItemWidget(int n) const;
    quill::Node* getTitle() const { return title_; }

private:
    [[nodiscard]] bool loadLayout();
    void wireItems();
    void runTitleAction();
    void showVideoNotice();

    // Children of the layout, which is a child of the shop.
    quill::ui::Layout* root_ = nullptr;
    quill::ui::Layout* page_ = nullptr;
    quill::ui::Widget* freeButton_ = nullptr;
    quill::Node* title_ = nullptr;
    std::array<quill::ui::Widget*, kItemCount> itemWidgets_{};
    quill::Vec2 rootPosition_;
    bool closing_ = false;
    // The free-coins answer, kept until the next frame acts on it.
    bool adReceived_ = false;
    bool adSucceeded_ = false;
    int adEvent_ = 0;
};

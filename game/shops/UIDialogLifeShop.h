#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/WidgetTypes.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/DialogState.h"

// Where the player trades coins for lives, or watches a video for one free
// life. Opened from the map's add-life button and from the end-of-play
// dialogs when the player wants to play again with fewer than 5 lives; both
// add it to themselves at z-order 10.
//
// The four packs come from the lives exchange table. A pack the player cannot
// afford shows "NoCoin"; one bought shows "BuySuccess"; the shop stays open
// either way, and bought lives are not capped. The free life is asked of the
// host; its answer arrives through adPayCallback and is acted on in the next
// frame: the video notice (reward or no video) opens on the map, or on the
// shop's parent during play, and the shop leaves at once.
//
// The shop is modal: it takes every touch, and the Back key closes it without
// reaching the screen beneath.
class UIDialogLifeShop : public quill::Layer, public DialogAnimation, public DialogState {
public:
    static constexpr const char* kLayoutFile = "res/UILifeShopDialog.csb";
    static constexpr const char* kToastFont = "fonts/Marker Felt.ttf";
    enum ButtonTag {
        kTagClose = 1,
        kTagFirstPack = 2,  // pack i of the list has tag 2 + i
        kTagFree = 6,
    };
    static constexpr int kPackCount = 4;
    // The video notice opens above everything the opener shows.
    static constexpr int kGiftZOrder = 10;

    // Null (logged) when the layout or its root panel cannot be loaded.
    [[nodiscard]] static quill::Ref<UIDialogLifeShop> create();
    // The shop currently alive, else null.
    static UIDialogLifeShop* getCurrent() { return dialogLifeShop; }

    UIDialogLifeShop();
    ~UIDialogLifeShop() override;
    bool init();
    // Loads the layout and tags its buttons; false without the root panel.
    [[nodiscard]] bool createLifeShopLayout();

    void onEnter() override;
    void update(float dt) override;

    // Every button of the shop, acting on release by its tag.
    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);
    // The host's answer to the free-life video: data is non-null when watched.
    void adPayCallback(quill::Node* node, void* data);

    void writeDialogState(nlohmann::json& out) const override;

    quill::ui::Layout* getRootPanel() const { return root_; }

private:
    void buyPack(int pack);
    void showToast(int textIndex);
    void showVideoNotice();

    static UIDialogLifeShop* dialogLifeShop;

    quill::ui::Layout* root_ = nullptr;  // "Panel_5", a child of this layer
    // The free-life answer, kept until the next frame acts on it.
    bool adReceived_ = false;
    bool adSucceeded_ = false;
};

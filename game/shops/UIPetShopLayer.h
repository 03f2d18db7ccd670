#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetTypes.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/DialogState.h"
#include "game/shops/PerShopNiaoNode.h"

// The window in which the player looks at the three pets and chooses the
// one to take into play. The pets stand on a three-place carousel: the one
// in front full size with its name, its description and a strength bar, the
// two behind it smaller. The arrows, or a touch on a pet behind, turn the
// carousel; the choose button puts the tick on the pet in front and makes it
// the record's chosen pet (in memory; the next save stores it).
//
// The map makes one shop with itself and adds that same instance each time
// its pet-shop button is pressed; closing takes it off without cleaning it
// up, so the carousel keeps its places between showings. While shown it
// takes every touch, and Back closes it without reaching the map.
class UIPetShopLayer : public quill::Layer, public DialogAnimation, public DialogState {
public:
    static constexpr const char* kLayoutFile = "res/UIPetShopLayer.csb";
    static constexpr int kZOrder = 10;
    enum ButtonTag {
        kTagClose = 1,
        kTagLeft = 2,
        kTagRight = 3,
        kTagChoose = 4,
        kTagFirstCard = 6,  // the card of PET_1; PET_2 7, PET_3 8
    };
    static constexpr int kCardCount = 3;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr float kInfoFadeSeconds = 0.2f;

    // Null (logged) when the layout or one of its panels cannot be loaded.
    [[nodiscard]] static quill::Ref<UIPetShopLayer> create();
    // The shop alive now (the map's), else null.
    static UIPetShopLayer* getCurrent() { return pUIPetShopLayer; }
    // Shows the live shop (making one when there is none) on parent at
    // z-order 10; a shop already shown stays where it is. Null when no shop
    // can be made. The map's pet-shop button opens it this way.
    static UIPetShopLayer* showOn(quill::Node* parent);

    static quill::Vec2 getPositionByPosType(POS_TYPE place);
    // The strength bar's reading for a pet.
    static int strengthOf(PET_TYPE pet);

    UIPetShopLayer();
    ~UIPetShopLayer() override;
    bool init();
    void onEnter() override;
    void update(float dt) override;

    void moveLeft();
    void moveRight();
    PerShopNiaoNode* getFrontNiaoNode() const;
    // The tick on the record's chosen pet only.
    void updateNiaoInfo();
    // The choose button, the strength bar and the description of the pet in front.
    void setFrontNiaoInfo();
    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);

    // The upper panel drops from the top while the main panel pops in.
    void layerAppear(float duration) override;
    // Both panels rise 1000 points out of sight while the backdrop fades;
    // then the shop is taken off its parent, kept for the next showing.
    void layerDisappear(float duration) override;
    void removeCallBack(quill::Node* node) override;
    bool isLeaving() const { return leaving_; }

    // The pet in front and the chosen one (as record indices), the strength
    // bar, and every card with its pet, place and tick.
    void writeDialogState(nlohmann::json& out) const override;

    PerShopNiaoNode* getCard(int i) const { return cards_[static_cast<std::size_t>(i)]; }
    quill::ui::Layout* getUpperPanel() const { return upper_; }
    quill::ui::Layout* getMainPanel() const { return main_; }
    quill::ui::Button* getChooseButton() const { return choose_; }
    quill::ui::Slider* getStrengthBar() const { return strength_; }

private:
    [[nodiscard]] bool loadLayout();
    void wireButton(const char* name, int tag, int zOrder);
    void buildCards();
    // Turns every card by the table of new places (by old place, 1..3).
    struct Turn {
        POS_TYPE place;
        int zOrder;
        float scale;
    };
    void turn(const std::array<Turn, 3>& byOldPlace);
    void chooseFront();

    static UIPetShopLayer* pUIPetShopLayer;

    // Children of the layout, which is a child of the shop.
    quill::ui::Layout* upper_ = nullptr;  // "Panel_3"
    quill::ui::Layout* main_ = nullptr;   // "Panel_2"
    quill::Vec2 upperPosition_;
    quill::Vec2 mainPosition_;
    std::array<PerShopNiaoNode*, kCardCount> cards_{};  // PET_1, PET_2, PET_3
    quill::ui::Button* choose_ = nullptr;
    quill::ui::Slider* strength_ = nullptr;
    bool leaving_ = false;
};

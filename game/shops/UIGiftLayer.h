#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/WidgetTypes.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/DialogState.h"
#include "game/shops/PopIn.h"

// The kind of video notice, chosen with UIGiftLayer::setShowType just before
// the factory is called.
enum GIFT_TYPE {
    GIFT_TYPE_NO_VIDEO = 9,    // no video could be shown
    GIFT_TYPE_AD_REWARD = 10,  // what a watched video earned
};

// The notice that follows a rewarded video. The screen that asked for the
// video hears the host's answer, sets the kind (and for a reward the amount)
// class-wide, creates the notice and adds it at z-order 10. The reward itself
// was granted when the answer came in: the notice only shows it.
//
// It pops in (the panel swells past its size and settles), takes every touch
// while shown and leaves upwards like every dialog when OK is released.
class UIGiftLayer : public quill::Layer, public DialogAnimation, public DialogState {
public:
    static constexpr const char* kLayoutFile = "res/UIAdDialog.csb";
    static constexpr int kRootTag = 7;
    static constexpr int kTagOk = 12;

    // The kind and reward of the next notice. They stay set after it is
    // gone; every caller sets them again before it creates one.
    static void setShowType(GIFT_TYPE type) { s_showType = type; }
    static GIFT_TYPE getShowType() { return s_showType; }
    // amount is coins, or lives when isLife.
    static void setAdRewards(int amount, bool isLife);
    static int getAdRewardCoins() { return adRewardCoins; }
    static bool getIsRewardLife() { return isRewardLife; }

    // A notice of the class-wide kind; null (logged) when its layout, panel
    // or OK button is missing, for a notice nobody can close would hold
    // every touch of the screen beneath.
    [[nodiscard]] static quill::Ref<UIGiftLayer> create();
    // The notice made last while it lives, else null.
    static UIGiftLayer* getCurrent() { return pUIGiftLayer; }

    UIGiftLayer();
    ~UIGiftLayer() override;
    bool init();

    // Acts on released buttons by their tag.
    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);

    // The pop: the panel starts at half size and, after a moment, swells to
    // 1.2, shrinks to 0.9 and settles at 1, while the backdrop fades to 128.
    void layerAppear(float duration) override;

    // Scheduled because every dialog is; the notice has nothing to do per frame.
    void update(float dt) override;

    void writeDialogState(nlohmann::json& out) const override;

    GIFT_TYPE getGiftType() const { return type_; }

    static constexpr float kPopStartScale = PopIn::kStartScale;

private:
    void showNoVideo(quill::Node* root);
    void showReward(quill::Node* root);

    static GIFT_TYPE s_showType;
    static int adRewardCoins;
    static bool isRewardLife;
    static UIGiftLayer* pUIGiftLayer;

    // What this notice was made for; the class-wide values may change under it.
    GIFT_TYPE type_ = GIFT_TYPE_NO_VIDEO;
    int amount_ = 0;
    bool isLife_ = false;
};

#pragma once

#include <array>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/WidgetTypes.h"
#include "game/data/StageInfo.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/DialogState.h"
#include "game/shops/GetPropsStruct.h"

class SceneMap;

// The star-collection dialog the map's star button opens, in one of two
// kinds chosen class-wide just before it is made:
//
// - progress (205): how many stars the next reward still needs, and up to
//   eight played levels with fewer than three stars; touching one closes
//   the dialog and takes the player to that level's info dialog, where the
//   missing stars can be won.
// - reward (206): a chest opens and shows the reward's items one by one
//   (coins, diamonds, props); each press of the get button sends the shown
//   item flying into the player's stock. After the last item the whole
//   reward is credited at once, the reward index moves on and the dialog
//   fades away. There is no close button: a reward is only left by taking
//   all of it, so a reward is never half claimed.
class UIAllStarLayer : public quill::Layer, public DialogAnimation, public DialogState {
public:
    static constexpr int kKindProgress = 205;
    static constexpr int kKindReward = 206;
    static constexpr const char* kProgressLayout = "res/UIStarCollectProp.csb";
    static constexpr const char* kRewardLayout = "res/UIStarCollectGift.csb";
    static constexpr const char* kChestJson = "spine/JXreward.json";
    static constexpr const char* kChestAtlas = "spine/JXreward.atlas";
    static constexpr const char* kJinbiFrame = "img/ui/jbjinbi004.png";
    static constexpr const char* kZuanshiFrame = "img/ui/zhuanshi005.png";
    static constexpr const char* kUpdateNotification = "StarCollectUpdate";
    static constexpr int kLevelIconCount = 8;
    static constexpr int kZOrder = 10;
    // The chest is shut until its opening animation has played through.
    static constexpr int kChestShut = 30;
    enum ButtonTag { kTagClose = 1, kTagClose2 = 2, kTagGift = 3, kTagGet4 = 4, kTagGet = 5 };

    // The kind of the next dialog; 0 and below are ignored.
    static void setShowType(int kind);
    static int getShowType() { return showType; }
    // Null (logged) when the kind's layout cannot be loaded.
    [[nodiscard]] static quill::Ref<UIAllStarLayer> create();
    // What the star button does: a dialog of kind over the map, told the
    // star total and the next reward's threshold, at z-order 10. Null (and
    // nothing added) when it cannot be built.
    static UIAllStarLayer* showOnMap(SceneMap* map, int kind, int stars, int threshold);
    static UIAllStarLayer* getCurrent() { return allStarLayer; }

    UIAllStarLayer();
    ~UIAllStarLayer() override;
    bool init();
    void onEnter() override;
    void update(float dt) override;

    // Kind 205: the score label shows threshold - stars.
    void setCurrentStars(int stars, int threshold);
    void setGameMapLayer(SceneMap* map) { map_ = map; }

    void initGiftData();
    // 1 when the next item is on show, 0 when the reward has none left.
    int changeNextGift();
    // Credits the whole reward "pCollectStarLevel" and saves the record.
    void saveGiftData();
    void invalidAllStage();
    void runCollectGiftAnimation(const std::string& frameName, float scale, quill::Vec2 start,
                                 PACKAGE_POS_TYPE targetKind);

    // Like leaving, but the panel fades where it is.
    void layerDisappearWithFade(float duration);

    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);
    void stageIconTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);

    // kind, entry (the reward index), missing (kind 205), levels (numbers of
    // the icons shown), items (what the get button will still send, the one
    // on show first) and the icons queued to fly.
    void writeDialogState(nlohmann::json& out) const override;

    int getKind() const { return kind_; }
    int getChestMarker() const { return chestMarker_; }
    const std::vector<StageInfo>& getLowStarLevels() const { return lowStarLevels_; }
    const std::string& getCurrentIcon() const { return currentIcon_; }
    quill::ui::Button* getGiftButton() const { return giftButton_; }
    quill::ui::Button* getGetButton() const { return getButton_; }
    quill::ui::Button* getCloseButton() const { return closeButton_; }
    quill::ui::TextAtlas* getScoreLabel() const { return scoreLabel_; }
    quill::ui::TextAtlas* getNumLabel() const { return numLabel_; }
    quill::ui::ImageView* getPlusImage() const { return plusImage_; }
    quill::ui::ImageView* getLevelIcon(int i) const { return levelIcons_[static_cast<std::size_t>(i)]; }
    quill::SkeletonAnimation* getChest() const { return chest_; }
    bool isFading() const { return fading_; }

private:
    // Loads a layout and makes its "BasePanel" the panel that moves; null
    // (logged) without one.
    [[nodiscard]] quill::ui::Widget* loadPanel(const char* file);
    bool buildProgress();
    // The item on show: its picture, the plus and its amount.
    void showItemWidgets(bool shown);
    bool buildReward();
    void showItem(const std::string& icon, int amount);
    // The items of the reward not yet sent, in the order they come.
    std::vector<std::string> itemsToShow() const;

    static int showType;
    static UIAllStarLayer* allStarLayer;

    int kind_ = 0;
    quill::ui::Button* giftButton_ = nullptr;
    quill::ui::Button* getButton_ = nullptr;
    quill::ui::Button* closeButton_ = nullptr;
    quill::ui::TextAtlas* scoreLabel_ = nullptr;
    quill::ui::TextAtlas* numLabel_ = nullptr;
    quill::ui::ImageView* plusImage_ = nullptr;
    quill::SkeletonAnimation* chest_ = nullptr;
    int chestMarker_ = 0;
    std::vector<StageInfo> lowStarLevels_;
    std::map<std::string, int> giftData_;
    std::string currentIcon_;
    float currentScale_ = 1.f;
    quill::Vec2 currentStart_;
    PACKAGE_POS_TYPE currentTargetKind_ = PACKAGE_POS_PACKAGE;
    std::array<quill::ui::ImageView*, kLevelIconCount> levelIcons_{};
    SceneMap* map_ = nullptr;
    int itemIndex_ = 0;
    int missing_ = 0;
    bool entered_ = false;
    bool itemOnShow_ = false;
    bool fading_ = false;
};

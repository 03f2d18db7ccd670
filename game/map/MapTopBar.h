#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/WidgetTypes.h"

class SceneMap;

// What stands over the map beside the road: the lives with their restore
// timer and the coins along the top, the star-collection button with its bar
// and the daily gold-coin mode on the left, free coins and the two shops on
// the right, and the folding cluster of sound switches and Back at the bottom
// left. It also restores lives while the map is shown (one every five minutes
// up to 30) and hands out the gold-coin mode's three daily entries.
//
// Everything it makes is a child of the map layer at z-order 5 (the glow
// behind the gold-mode button at 4); the map builds it, forwards its frames,
// entry and exit, and switches its menu with the map's own touch.
//
// The shops and the star-collection dialog are made by factories set at
// start-up; a button whose factory is not set does nothing.
class MapTopBar {
public:
    using DialogFactory = std::function<quill::Ref<quill::Node>()>;
    // kind 205 or 206, the stars and the next threshold, the map.
    using StarDialogFactory =
        std::function<quill::Ref<quill::Node>(int kind, int stars, int threshold, SceneMap* map)>;
    static void setPropsShopFactory(DialogFactory factory);
    // Called once when the map is built: the map keeps the pet shop for its life.
    static void setPetShopFactory(DialogFactory factory);
    static void setStarDialogFactory(StarDialogFactory factory);

    // What the star button opens.
    static constexpr int kStarKindProgress = 205;
    static constexpr int kStarKindReady = 206;
    static constexpr int kStarKindNone = 500;  // every reward claimed: the button does nothing
    static constexpr int kStarRewardCount = 18;
    static constexpr int kStarsPerReward = 15;  // reward i needs 15 * (i + 1)

    static constexpr int kRestoreSeconds = 300;
    static constexpr int kRestoreCap = 30;
    static constexpr int kDailyGoldChances = 3;
    static constexpr const char* kGoldLevelFile = "chapterjson/levelGold1.json";
    static constexpr const char* kToastFont = "fonts/Tips/font.fnt";
    static constexpr int kFreeCoinsEvent = 500;

    static constexpr int kZOrder = 5;
    static constexpr int kGlowZOrder = 4;
    static constexpr int kDialogZOrder = 10;
    static constexpr int kStarPulseTag = 100;
    static constexpr int kRightColumnStep = 100;
    static constexpr float kEntranceShift = 50.f;
    static constexpr float kFoldSeconds = 0.2f;
    // The cluster's buttons fold out this far above each other.
    static constexpr float kFoldStep = 60.f;

    enum ClusterTag { kTagSettings = 1, kTagMusic = 2, kTagVoice = 3, kTagBack = 4 };

    explicit MapTopBar(SceneMap* map);
    MapTopBar(const MapTopBar&) = delete;
    MapTopBar& operator=(const MapTopBar&) = delete;

    // Builds every piece and starts the entrance; false when a picture the
    // bar cannot work without is missing.
    bool build();
    // The scene's entry: labels, the star button (badge and pulse when a
    // reward is ready), the sound marks, the day's gold-coin entries.
    void onEnter();
    // The scene's exit: the star pulse stops.
    void onExit();
    // First step of every frame.
    void restoreLives();
    // The rest of the frame's work before and after the map's glide.
    void updateLabels();
    void serveRequests();
    void setMenuEnabled(bool enabled);

    void setLifeNum(int n);
    void setJinbiNum(int n);
    void setAllStarsNum(int n);
    void setAllStarsTargetNum(int n);
    void setTimeFen(int minutes);
    void setTimeMiao(int seconds);
    void calcAllStarPercentage();
    void runStarCollectAction();
    // After a star reward was claimed.
    void updateStarCollect();
    [[nodiscard]] static quill::Ref<quill::Action> getTitleAction(quill::Vec2 p);
    [[nodiscard]] static quill::Ref<quill::Action> getLeftAction(quill::Vec2 p);
    [[nodiscard]] static quill::Ref<quill::Action> getRightAction(quill::Vec2 p);

    void menuAllStarsCallback();
    void menuJinBiMoShiCallback();
    void menuFreeCoinsCallback();
    void menuDaojushangdianCallback();
    void menuChongwuShangdianCallback();
    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);
    // The host's answer to the free-coins video, through the map.
    void adPayCallback(void* data);

    // lives, timer ("04:50", or "full"), goldChances, starKind, starsTotal.
    void writeState(nlohmann::json& out) const;

    int getStarKind() const { return starKind_; }
    int getNextStarThreshold() const { return nextThreshold_; }
    std::string getTimerText() const;
    bool isSettingsOpen() const { return settingsOpen_; }
    quill::ProgressTimer* getStarBar() const { return starBar_; }
    quill::MenuItemSprite* getStarButton() const { return starButton_; }
    quill::MenuItemSprite* getGoldButton() const { return goldButton_; }
    quill::Sprite* getGoldGlow() const { return goldGlow_; }
    quill::Sprite* getGoldBadge() const { return goldBadge_; }
    quill::Sprite* getStarBadge() const { return starBadge_; }
    quill::Sprite* getMaxMark() const { return maxMark_; }
    quill::Sprite* getFullMark() const { return fullMark_; }
    quill::Node* getStarCounters() const { return starCounters_; }
    quill::Label* getStarsLabel() const { return starsLabel_; }
    quill::Label* getTargetLabel() const { return targetLabel_; }
    quill::Label* getGoldChancesLabel() const { return goldChancesLabel_; }
    quill::Label* getLivesLabel() const { return livesLabel_; }
    quill::Label* getCoinsLabel() const { return coinsLabel_; }
    quill::ui::Button* getClusterButton(ClusterTag tag) const;
    quill::Sprite* getMusicOffMark() const { return musicOffMark_; }
    quill::Sprite* getVoiceOffMark() const { return voiceOffMark_; }
    quill::Menu* getMenu() const { return menu_; }
    quill::Node* getPetShop() const { return petShop_.get(); }

private:
    bool buildTitle();
    bool buildStarButton();
    bool buildSideButtons();
    void buildCluster();
    void runEntrance();
    void refreshGoldMode();
    void foldCluster();
    void switchMusic();
    void switchVoice();
    void addDialog(const quill::Ref<quill::Node>& dialog);
    [[nodiscard]] quill::Ref<quill::MenuItemSprite> menuButton(const char* frame, const char* name,
                                                               float scale, bool scalePressed,
                                                               quill::MenuItem::Callback callback);

    SceneMap* map_;  // owns every node below

    int starKind_ = kStarKindProgress;
    int nextThreshold_ = kStarsPerReward;
    quill::Label* livesLabel_ = nullptr;
    quill::Label* coinsLabel_ = nullptr;
    quill::Label* starsLabel_ = nullptr;
    quill::Label* targetLabel_ = nullptr;
    quill::Sprite* starBadge_ = nullptr;
    quill::Sprite* goldBadge_ = nullptr;
    quill::Sprite* maxMark_ = nullptr;
    quill::Node* starCounters_ = nullptr;
    quill::Label* goldChancesLabel_ = nullptr;
    quill::Sprite* fullMark_ = nullptr;
    quill::Label* minutesLabel_ = nullptr;
    quill::Label* secondsLabel_ = nullptr;
    quill::Sprite* timerColon_ = nullptr;
    quill::Sprite* titleBar_ = nullptr;
    quill::Sprite* resourceFrame_ = nullptr;
    quill::Menu* menu_ = nullptr;
    quill::MenuItemSprite* lifeButton_ = nullptr;
    quill::MenuItemSprite* starButton_ = nullptr;
    quill::MenuItemSprite* goldButton_ = nullptr;
    quill::MenuItemSprite* freeCoinsButton_ = nullptr;
    quill::MenuItemSprite* propsShopButton_ = nullptr;
    quill::MenuItemSprite* petShopButton_ = nullptr;
    quill::ui::Button* backButton_ = nullptr;
    quill::ui::Button* musicButton_ = nullptr;
    quill::ui::Button* voiceButton_ = nullptr;
    quill::ui::Button* settingsButton_ = nullptr;
    quill::ProgressTimer* starBar_ = nullptr;
    quill::Sprite* voiceOffMark_ = nullptr;
    quill::Sprite* musicOffMark_ = nullptr;
    bool settingsOpen_ = false;
    int rightColumnStep_ = kRightColumnStep;
    bool stopStarPulse_ = false;
    quill::Sprite* goldGlow_ = nullptr;
    bool adAnswered_ = false;
    bool adSuccess_ = false;
    int adRequestCode_ = 0;
    // Made once with the map when the pet shop's factory is set.
    quill::Ref<quill::Node> petShop_;
};

#pragma once

#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LabelWidget.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTypes.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/DialogState.h"

// The one dialog over the board: pause, win, lose and the two continue
// offers. Which one a new dialog builds is the class-wide show type, set just
// before the factory is called:
//
//     UIGameDialogLayer::setShowType(UIGameDialogLayer::kShowLose);
//     auto d = UIGameDialogLayer::create();
//     playLayer->addChild(d, 100);
//
// Each kind loads its layout file and finds its widgets by name; every
// button gets a tag and all of them go to buttonTouchEvent, which acts when
// the touch ends. The dialog takes every touch while shown, so nothing
// beneath it can be touched, and Back does what its close control does.
//
// Play is reached through SceneManage's play layer; without one (a dialog
// shown on its own) the buttons that would change play change nothing.
class UIGameDialogLayer : public quill::Layer, public DialogAnimation, public DialogState {
public:
    enum ShowType {
        kShowPause = 200,
        kShowWin = 201,
        kShowLose = 202,
        kShowContinueBalls = 207,  // five more balls
        kShowContinueTime = 208,   // ten more seconds
    };
    enum ButtonTag {
        kTagExit = 1,        // pause: leave for the map
        kTagResume = 2,      // pause: "ContinueBtn"
        kTagPauseClose = 3,  // pause: the corner close
        kTagVideo = 4,       // pause: a video for 20 coins
        kTagMusic = 5,       // pause: the music switch
        kTagVoice = 6,       // pause: the sound-effects switch
        kTagNext = 7,        // win
        kTagWinClose = 8,    // win
        kTagAgain = 9,       // lose: play again for 5 lives
        kTagLoseClose = 11,  // lose: to the map
        kTagContinue = 12,   // continue offer: pay 200 coins
        kTagGiveUp = 13,     // continue offer: "CloseButton"
    };

    static constexpr int kCountdownActionTag = -21844;
    static constexpr int kCountdownStart = 5;
    static constexpr int kContinuePrice = 200;
    static constexpr int kContinueBalls = 5;
    static constexpr int kContinueSeconds = 10;
    static constexpr int kAgainLives = 5;
    // At or above this many lives the refill clock is idle; spending from
    // there starts it.
    static constexpr int kLifeRefillCap = 30;
    static constexpr int kVideoCoins = 20;
    static constexpr int kFirstWinBonus = 200;
    // The first-win count-up moves the bonus over this many frames.
    static constexpr int kCountUpFrames = 40;
    static constexpr float kStarStepSeconds = 0.4f;
    static constexpr int kDialogZOrder = 100;  // on the play layer
    static constexpr int kChildDialogZOrder = 10;
    static constexpr const char* kPauseLayoutFile = "res/UIPauseDialog.csb";
    static constexpr const char* kWinLayoutFile = "res/UIWinDialog.csb";
    static constexpr const char* kLoseLayoutFile = "res/UILoseDialog.csb";
    static constexpr const char* kContinueLayoutFile = "res/UIContinueDialog.csb";

    // Null (one log line) when the show type names no dialog or its layout
    // or one of the widgets it cannot do without is missing.
    [[nodiscard]] static quill::Ref<UIGameDialogLayer> create();

    // Kept only when greater than 0; stays set after the dialog is gone.
    static void setShowType(int type);
    static int getShowType() { return s_showType; }
    // The pause dialog was opened by the Back key; leaving any dialog clears it.
    static void setBackPressed(bool pressed) { s_backPressed = pressed; }
    static bool isBackPressed() { return s_backPressed; }
    // Star steps of the win dialog so far; every set-up starts it at 0.
    static int getWinStarIndex() { return s_winStarIndex; }

    UIGameDialogLayer();
    ~UIGameDialogLayer() override;
    bool init();

    void onEnter() override;
    void onExit() override;
    // Acts on a video answer and runs the first-win count-up.
    void update(float dt) override;
    // The win dialog only fades its backdrop in; the others fall in.
    void layerAppear(float duration) override;

    void buttonTouchEvent(quill::Node* sender, quill::ui::TouchEventType type);
    // One second of the continue offer.
    void actionContinueTimeCallBack(quill::Node* node);
    // The host's answer to the pause dialog's video; acted on next frame.
    void adPayCallback(quill::Node* node, void* ok);

    [[nodiscard]] bool createPauseLayout();
    [[nodiscard]] bool createLoseLayout();
    [[nodiscard]] bool createContinueLayout();
    [[nodiscard]] bool createWinLayout();

    // --- the win dialog -----------------------------------------------------
    void setWinScore(int score);
    // Works out the coins of the win and credits them at once, the daily
    // first-win bonus included; the label shows them without the bonus,
    // which the first-win count-up adds on screen.
    void calcWinCoin(int stars, int score, int ballCoin, int maxContinueCleanTimes, int goldBalls);
    void updateWinStars(float dt);
    void starParticleCallback(quill::Node* holder, int step);
    void createFirstWinLayer();
    void showFirstWinLayer();
    // One coin flying from the first-win sign to the coin label after
    // delay; then (may be empty) runs when it arrives.
    void runFirstWinCoinAnim(float delay, std::function<void()> then);
    // 1: the coins fly; 2: the sign leaves; 3: the count-up starts.
    void handleFirstWinTipLayer(quill::Node* node, int step);

    void writeDialogState(nlohmann::json& out) const override;

    // --- what the dialog shows, for tests and scripted runs ------------------
    int getDialogType() const { return type_; }
    quill::Node* getRoot() const { return root_.get(); }
    int getCountdown() const { return countdown_; }
    quill::ui::LabelWidget* getCountLabel() const { return countLabel_; }
    quill::ui::Widget* getMusicCloseImg() const { return musicCross_; }
    quill::ui::Widget* getVoiceCloseImg() const { return voiceCross_; }
    quill::Node* getHeartNode() const { return heartNode_; }
    quill::Node* getBirdNode() const { return birdNode_; }
    quill::Node* getStarNode(int index) const;  // 0..2: "StarNode1".."StarNode3"
    quill::ui::LabelWidget* getScoreLabel() const { return scoreLabel_; }
    quill::ui::LabelWidget* getCoinLabel() const { return coinLabel_; }
    float getWinCoin() const { return winCoin_; }
    int getShownCoins() const { return shownCoins_; }
    int getShownScore() const { return shownScore_; }
    quill::Node* getFirstWinNode() const { return firstWin_.get(); }
    quill::Label* getFirstWinAmountLabel() const { return firstWinAmount_.get(); }
    bool isCountingUp() const { return countingUp_; }

private:
    // Loads the layout, puts its root at (0, 0) and takes its base panel.
    [[nodiscard]] bool loadLayout(const char* file, const char* panelName);
    // "spine/NAME" playing first once, then second, at the holder's origin.
    [[nodiscard]] static quill::Ref<quill::SkeletonAnimation> makeSkeleton(const std::string& name,
                                                                           const char* first,
                                                                           const char* second,
                                                                           bool loopSecond);
    quill::ui::Button* bindButton(const char* name, int tag);
    quill::ui::Widget* bindWidget(const char* name, int tag);
    void setButtonsEnabled(std::initializer_list<quill::ui::Widget*> buttons, bool enabled);
    void onBackKey();
    // Pause.
    void closePause();
    void toggleMusic();
    void toggleVoice();
    void openGiftDialog(bool watched);
    // Lose.
    void fillLoseHolders();
    void playAgain();
    // Continue.
    void startCountdownStep();
    void continueForCoins();
    // Gives the offer up: this dialog goes at once and the lose dialog opens.
    void turnIntoLoseDialog();
    // Win.
    void leaveWin(bool next);
    void stepCountUp();
    void showCoins(int coins);

    static int s_showType;
    static bool s_backPressed;
    static int s_winStarIndex;

    int type_ = 0;
    quill::Ref<quill::Node> root_;
    quill::Ref<quill::EventListenerKeyboard> keys_;

    // Pause.
    quill::ui::Button* exitButton_ = nullptr;
    quill::ui::Button* resumeButton_ = nullptr;
    quill::ui::Button* closeButton_ = nullptr;  // pause, lose, continue and win
    quill::ui::Widget* musicCross_ = nullptr;
    quill::ui::Widget* voiceCross_ = nullptr;
    bool adAnswered_ = false;
    bool adWatched_ = false;

    // Lose.
    quill::ui::Button* againButton_ = nullptr;
    quill::Node* heartNode_ = nullptr;
    quill::Node* birdNode_ = nullptr;

    // Continue.
    quill::ui::Button* continueButton_ = nullptr;
    quill::ui::LabelWidget* countLabel_ = nullptr;
    int countdown_ = kCountdownStart;

    // Win.
    quill::ui::Button* nextButton_ = nullptr;
    quill::Node* starNodes_[3] = {nullptr, nullptr, nullptr};
    quill::ui::LabelWidget* scoreLabel_ = nullptr;
    quill::ui::LabelWidget* coinLabel_ = nullptr;
    float winCoin_ = 0.f;
    int shownCoins_ = 0;
    int shownScore_ = 0;
    quill::Ref<quill::Node> firstWin_;
    quill::Ref<quill::Label> firstWinAmount_;
    int countUpStep_ = 0;
    bool countingUp_ = false;
};

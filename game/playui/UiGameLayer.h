#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/GameData.h"

class PhysicsScene;

// The heads-up layer over the board while a level is played: score and the
// three-star bar, the level's own counter (freed sprites or rescued birds),
// the remaining balls or the time board, the pause button and the prop
// buttons in their bubbles.
//
// It owns none of the rules: play pushes values in through the setters, and
// the buttons call back out. Every node is built in code from sprite frames
// the loading scene has already added; positions follow the visible size, so
// a screen taller than 800 points keeps the top bar at its top edge.
class UiGameLayer : public quill::Layer {
public:
    static constexpr int kSlotCount = 5;
    // The aim line is always on in play, so its slot only shows "max".
    static constexpr int kAimSlot = 1;
    static constexpr int kExtraSlot = 4;  // five more balls or ten more seconds
    static constexpr int kMenuZOrder = 2;
    static constexpr int kBubbleZOrder = 3;
    static constexpr int kPauseDialogZOrder = 3;
    static constexpr int kPurchasePopupZOrder = 10;
    // The time board slides in from the right edge over this time.
    static constexpr float kTimeBoardSlideSeconds = 0.2f;
    static constexpr int kTimeBoardMoveTag = 31001;

    // Built for the stage kind play copied into the player record
    // (GameData::gameType): slot 4 holds five more balls on kinds 0 and 3,
    // ten more seconds on kind 1 and nothing on the others. Null (one log
    // line) when a picture of the HUD is missing.
    [[nodiscard]] static quill::Ref<UiGameLayer> create();
    bool init();

    void onEnter() override;
    // Keeps the prop badges current, so counts bought or won in a popup show
    // at once.
    void update(float dt) override;

    // Thresholds in points; the third is the full target and the bar's end.
    // Moves the star markers along the bar. A third threshold of 0 or less
    // would put every marker at infinity: it is logged and the call ignored.
    void setStarScore(int first, int second, int third);
    // Score text, bar percentage, and the stars earned so far (never taken
    // back); also writes the stars to GameData::winStars.
    void setFenshu(int score);
    // Shows the counter and the figure of the kind in GameData::gameType:
    // the sprite on kind 0, the bird on kind 3, neither otherwise. The
    // argument is not read; the record is the one source of the kind.
    void setGameType(int type);
    // The sprite or bird counter's number ticks: one just landed on it.
    void tickCounter();
    // The coins collected in this play; the number ticks as one is added.
    void setCoins(int coins);
    void setButterfly(int collected);
    void setButterfly(int collected, int total);
    void setAllButterflyl(int total);
    void setShengYuQiuShuValue(int balls);
    void setShengYuQiuShuVisible(bool visible);
    void setShengYuTimesValue(int seconds);
    // Shows or hides the time board; either way it slides in from the right.
    void setShengYuTimesVisible(bool visible);
    // The pause button and every prop button at once.
    void setMenuEnabled(bool enabled);
    // Plus sign for a prop with none left, else its count; the aim slot
    // shows "max" with its button disabled.
    void updatePropsNum();

    // Owned count of a prop, from the player record; 0 for anything that is
    // not one of the seven props.
    int getPropsNum(PROPS_TYPE type) const;
    // Sprite-frame name of a prop's button picture (a fallback for others).
    static std::string getPropsImage(PROPS_TYPE type);

    // The pause button, and the application when it goes to the background.
    virtual void menuPauseCallback(quill::Node* sender);
    // A prop button; the slot is the item's tag.
    virtual void menuSkillCallback(quill::Node* sender);

    // Whether Back may open the pause dialog now.
    bool isBackKeyAllowed() const;

    // --- what the HUD shows, for play's fly-to animations and for tests ---
    float getStarThreshold(int star) const;  // 1..3; 0 otherwise
    quill::Label* getScoreLabel() const { return scoreLabel_.get(); }
    quill::ProgressTimer* getProgressBar() const { return bar_.get(); }
    quill::Sprite* getBarFrame() const { return barFrame_.get(); }
    quill::Sprite* getStarMarker(int index) const;  // 0..2
    quill::Sprite* getEarnedStar(int index) const;  // 0..2
    quill::Sprite* getSeparator() const { return separator_.get(); }
    quill::Label* getCollectedLabel() const { return collectedLabel_.get(); }
    quill::Label* getTotalLabel() const { return totalLabel_.get(); }
    quill::SkeletonAnimation* getElfFigure() const { return elf_.get(); }
    quill::SkeletonAnimation* getBirdFigure() const { return bird_.get(); }
    quill::Menu* getMenu() const { return menu_.get(); }
    quill::MenuItemSprite* getPauseButton() const { return pauseButton_.get(); }
    int getSlotProp(int slot) const;  // PROPS_TYPE value, 0 for an empty slot
    quill::MenuItemSprite* getPropButton(int slot) const;
    quill::Sprite* getPropBubble(int slot) const;
    quill::Sprite* getPlusSign(int slot) const;
    quill::Label* getCountLabel(int slot) const;
    quill::Sprite* getMaxMark() const { return maxMark_.get(); }
    quill::Label* getShengYuQiuShuLabel() const { return ballsLabel_.get(); }
    quill::Sprite* getTimeBoard() const { return timeBoard_.get(); }
    quill::Label* getTimeLabel() const { return timeLabel_.get(); }

private:
    // A prop with at least one owned: what it does to play, then the record
    // saved and the use reported. A press play cannot take costs nothing.
    void useProp(PhysicsScene* play, PROPS_TYPE prop);
    // None owned: the purchase popup for it, opened from play.
    void openPurchasePopup(PROPS_TYPE prop);

    struct Slot {
        int prop = 0;  // PROPS_TYPE, 0 when nothing is built
        quill::Ref<quill::Sprite> bubble;
        quill::Ref<quill::MenuItemSprite> button;
        quill::Ref<quill::Label> count;
        quill::Ref<quill::Sprite> plus;
    };

    bool buildTopBar(quill::Size visible);
    bool buildCounters();
    bool buildBottom(quill::Size visible);
    bool buildSlot(int index, int prop);

    std::array<float, 3> thresholds_{1000.f, 2000.f, 3000.f};
    std::array<Slot, kSlotCount> slots_{};

    // A digit plate added before the digits it goes under, so it is drawn
    // beneath them at the same z-order; hidden until fitted.
    quill::Ref<quill::ui::ImageView> addPlate(int z);
    // Sized round the sprite or bird counter as its numbers change.
    void fitCounterPlate();

    quill::Ref<quill::Sprite> caption_;
    quill::Ref<quill::Label> scoreLabel_;
    quill::Ref<quill::Sprite> barFrame_;
    quill::Ref<quill::ProgressTimer> bar_;
    std::array<quill::Ref<quill::Sprite>, 3> markers_{};
    std::array<quill::Ref<quill::Sprite>, 3> earned_{};
    quill::Ref<quill::Sprite> separator_;
    quill::Ref<quill::Label> collectedLabel_;
    quill::Ref<quill::Sprite> coinIcon_;
    quill::Ref<quill::Label> coinsLabel_;
    // Dark plates under the white digits that stand on light art.
    quill::Ref<quill::ui::ImageView> counterPlate_;
    quill::Ref<quill::ui::ImageView> coinsPlate_;
    quill::Ref<quill::ui::ImageView> ballsPlate_;
    int shownCoins_ = 0;
    static constexpr int kPulseActionTag = -21901;
    void pulse(quill::Node* node);
    quill::Ref<quill::Label> totalLabel_;
    quill::Ref<quill::SkeletonAnimation> elf_;
    quill::Ref<quill::SkeletonAnimation> bird_;
    quill::Ref<quill::Menu> menu_;
    quill::Ref<quill::MenuItemSprite> pauseButton_;
    quill::Ref<quill::Sprite> maxMark_;
    quill::Ref<quill::Label> ballsLabel_;
    quill::Ref<quill::Sprite> timeBoard_;
    quill::Ref<quill::Label> timeLabel_;
    quill::Ref<quill::EventListenerKeyboard> keyListener_;
};

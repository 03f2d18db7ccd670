#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/WidgetTypes.h"
#include "game/playui/DialogState.h"

class NiaoSpineNode;

// The level info dialog over the map: the level's number and goal, the
// boosters the player takes along (the aim line always, three props by
// count, each with a way to buy more) and the bird that will play, which the
// player can switch. Its play button spends 5 lives and starts the level;
// with fewer it closes and the life shop opens instead.
//
// The map makes it once and adds it each time a level is opened; closing
// takes it off the map without destroying it, so every entry starts afresh
// in onEnter. It is its own dim backdrop and takes every touch while shown.
class UIChapterInfor : public quill::LayerColor, public DialogState {
public:
    static constexpr const char* kLayoutFile = "res/UIChapterInfo.csb";
    static constexpr const char* kHeartFrame = "img/ui/icon2.png";
    static constexpr const char* kMaxFrame = "img/ui/max.png";
    static constexpr const char* kHeartBurst = "particles/core001.plist";
    static constexpr const char* kConsumeLifeSound = "sound/ConsumeLife.mp3";
    static constexpr const char* kToastFont = "fonts/Marker Felt.ttf";
    static constexpr float kDuration = 0.5f;
    static constexpr int kLivesPerPlay = 5;
    // Lives at which the timed restore is full; playing from there restarts it.
    static constexpr int kFullLives = 30;
    enum ButtonTag { kTagClose = 101, kTagPlay = 102 };
    static constexpr int kSlotCount = 4;
    // The slot whose prop, the aim line, is always there.
    static constexpr int kAimSlot = 2;

    // Null (logged) when the layout cannot be loaded.
    [[nodiscard]] static quill::Ref<UIChapterInfor> create();
    // The stage kind of a level file under the writable directory; 0 when
    // it cannot be read.
    [[nodiscard]] static int readStageKind(const std::string& relativePath);
    // The prop a slot (1..4) stands for.
    static int propOfSlot(int slot);

    UIChapterInfor() : LayerColor({0, 0, 0, 168}) {}
    ~UIChapterInfor() override;
    bool init();
    void onEnter() override;
    void update(float dt) override;

    void setChapterType(int stageKind);
    void setChapterInfo(int levelNumber);
    void setBirdChange();
    void updatePropsItemNum();
    void setButtonsEnable(bool enabled);
    void menuEnterGameCallback(quill::Node* sender);
    void actionXinMoveEndCallBack(quill::Node* node, quill::Sprite* heart);
    void actionEnterGameCallBack(quill::Node* node);
    void layerDisappear(float duration);
    void menuExitCallback(quill::Node* sender);
    void runGetUpAction(quill::Node* node, float duration, quill::Vec2 target);
    void removeCallBack(quill::Node* node);

    // The change-bird button: the next of the three birds.
    void changeBird();
    // A prop slot's button (1..4): the purchase popup for its prop.
    void buyProp(int slot);

    // level, pet and the three prop counts.
    void writeDialogState(nlohmann::json& out) const override;

    int getLevelNumber() const { return levelNumber_; }
    int getChosenBird() const { return chosenBird_; }
    NiaoSpineNode* getBird(int index) const { return birds_[static_cast<std::size_t>(index)]; }
    quill::Node* getPanel() const { return panel_.get(); }
    quill::ui::Text* getGoalText() const { return goalText_; }
    quill::ui::ImageView* getKindImage() const { return kindImage_; }
    quill::ui::TextAtlas* getLevelLabel() const { return levelLabel_; }
    quill::ui::Button* getPlayButton() const { return playButton_; }
    quill::ui::Button* getCloseButton() const { return closeButton_; }
    quill::ui::Button* getChangeBirdButton() const { return changeBirdButton_; }
    quill::ui::Button* getSlotButton(int slot) const { return slots_[slot - 1].button; }
    quill::ui::TextAtlas* getSlotNumber(int slot) const { return slots_[slot - 1].number; }
    quill::ui::ImageView* getSlotAddIcon(int slot) const { return slots_[slot - 1].addIcon; }
    quill::Sprite* getMaxMark() const { return maxMark_; }
    quill::Vec2 getPlayTarget() const { return playTarget_; }
    bool isOpeningLifeShopOnClose() const { return openLifeShopOnClose_; }
    bool isClosing() const { return closing_; }

private:
    struct Slot {
        quill::ui::Button* button = nullptr;
        quill::ui::TextAtlas* number = nullptr;
        quill::ui::ImageView* addIcon = nullptr;
    };

    [[nodiscard]] bool loadLayout();
    void buildBirds(quill::Node* holder);
    void wireButtons();
    void onButton(quill::Node* sender, quill::ui::TouchEventType type);
    void fallIn();
    void refuseForLives();

    int levelNumber_ = 0;
    quill::ui::TextAtlas* levelLabel_ = nullptr;
    quill::ui::Text* goalText_ = nullptr;
    quill::ui::ImageView* kindImage_ = nullptr;
    std::array<NiaoSpineNode*, 3> birds_{};
    int chosenBird_ = 0;
    quill::Vec2 playTarget_;
    quill::Ref<quill::Node> panel_;  // the layout's root, a child of this layer
    quill::ui::TextBMFont* propsCaption_ = nullptr;
    quill::ui::Button* closeButton_ = nullptr;
    quill::ui::Button* changeBirdButton_ = nullptr;
    quill::ui::Button* playButton_ = nullptr;
    std::array<Slot, kSlotCount> slots_{};
    quill::Sprite* maxMark_ = nullptr;
    bool openLifeShopOnClose_ = false;
    bool propsChanged_ = false;
    bool closing_ = false;
};

/*
 * Builds and runs the dialog shown before a level starts, from its layout file to the scene change
 * that begins play. One instance is shown many times: init finds the widgets and wires them once,
 * and onEnter resets whatever the last showing left behind. Touches reach onButton, which sorts
 * them by tag into closing, playing or buying. Playing spends lives and then runs a chain of
 * animation callbacks ending in actionEnterGameCallBack; closing runs layerDisappear and then
 * removeCallBack. Bird choice, lives and prop counts live in the shared GameData, so the widgets
 * only mirror them.
 */
#include "game/map/UIChapterInfor.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/LotuseedCallJava.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/data/UserExchangeData.h"
#include "game/data/XmlDataMgr.h"
#include "game/map/SceneMap.h"
#include "game/play/ChapterManager.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/NiaoSpineNode.h"

using namespace quill;

namespace {

// Closing fades the layer to 0, so onEnter has to bring it back to this value at each showing.
constexpr std::uint8_t kBackdropOpacity = 168;
constexpr float kBackdropFade = 0.1f;
// The panel's fall: a short wait, then three steps that overshoot and settle.
constexpr float kFallDelay = 0.01f;
// With the wait, the whole fall takes 0.01 + 3 * 0.2 = 0.61 seconds.
constexpr float kFallStep = 0.2f;
// The spent heart: it grows, flies to the play button, bursts, and play
// starts a second later.
constexpr float kHeartGrow = 0.2f;
// Growing, flight and the wait after the burst add up to 0.2 + 1 + 1 = 2.2 seconds from the press
// to the scene change.
constexpr float kHeartScale = 0.7f;
constexpr float kHeartFlight = 1.f;
constexpr float kBurstToPlay = 1.f;
constexpr float kPlayTargetDx = 24.f;
// The height a panel resting at y 0 rises to when the dialog leaves.
constexpr float kLeaveY = 1000.f;

// Texts of the stage-info table (fonts/StageInfo.xml), in its order.
constexpr int kTextChooseProps = 4;
// Of the buy-info table.
constexpr int kTextNoLife = 6;

}  // namespace

// When init fails, the only reference is dropped on return, so a half-built dialog never reaches
// the caller.
Ref<UIChapterInfor> UIChapterInfor::create() {
    Ref<UIChapterInfor> dialog = makeRef<UIChapterInfor>();
    return dialog->init() ? dialog : nullptr;
}

// A local ChapterManager parses the file and is gone on return; only its leixingtype is kept. The
// two path parts are joined as they are, with no separator added between them.
int UIChapterInfor::readStageKind(const std::string& relativePath) {
    ChapterManager level;
    const std::string path = FileUtils::getInstance()->getWritablePath() + relativePath;
    level.getJsonFromFile(path.c_str());
    return level.leixingtype;
}

// Both the counts on show and the purchase popup go through this mapping, so a slot sells the prop
// it counts. A slot outside 1..4 gives 0.
int UIChapterInfor::propOfSlot(int slot) {
    switch (slot) {
        case 1:
            return PROPS_ZHADAN;
        case 2:
            return PROPS_ZHUNXIN;
        case 3:
            return PROPS_QICAI;
        case 4:
            return PROPS_CHUANCHI;
        default:
            return 0;
    }
}

// The observer's lambda holds this, and closing the dialog leaves it registered, so it must be
// removed here or a later notification would call into a destroyed object.
UIChapterInfor::~UIChapterInfor() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// loadLayout must come first: wireButtons and updatePropsItemNum work on the widget pointers it
// fills in.
bool UIChapterInfor::init() {
    Size visible = Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    setOpacity(kBackdropOpacity);
    if (!loadLayout()) return false;
    wireButtons();
    updatePropsItemNum();
    DialogAnimation::takeAllTouches(this);
    // The observer only raises a flag and update does the recount on a later frame, so several
    // notifications in one frame cost a single recount.
    NotificationCenter::getInstance()->addObserver(this, DaoJuPopLayer::kUpdateNotification,
                                                   [this](RefCounted*) { propsChanged_ = true; });
    return true;
}

// Only a layout file that fails to load makes this return false. A widget that is absent or of
// another type leaves its pointer null, which is why the other methods test each widget before
// using it.
bool UIChapterInfor::loadLayout() {
    panel_ = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!panel_) {
        log("UIChapterInfor: cannot load %s", kLayoutFile);
        return false;
    }
    panel_->setPosition(0.f, 0.f);
    addChild(panel_, 0);
    // A layout without "Panel_1" is searched from its top node instead.
    Node* root = ui::Helper::seekWidgetByName(panel_, "Panel_1");
    if (!root) root = panel_.get();
    auto inPanel = [root](const char* panel) -> Node* {
        Node* p = ui::Helper::seekWidgetByName(root, panel);
        if (!p) log("UIChapterInfor: %s has no %s", kLayoutFile, panel);
        return p;
    };
    // Accepts a null parent, so a missing panel simply passes its null on to the widgets looked up
    // inside it.
    auto find = [](Node* in, const char* name) -> Node* {
        Node* n = in ? ui::Helper::seekNodeByName(in, name) : nullptr;
        if (!n) log("UIChapterInfor: %s has no %s", kLayoutFile, name);
        return n;
    };
    Node* title = inPanel("PanelTitle");
    Node* task = inPanel("PanelTaskInfo");
    Node* pet = inPanel("PanelPet");
    Node* items = inPanel("PanelItems");
    levelLabel_ = dynamic_cast<ui::TextAtlas*>(find(title, "LabelLevel"));
    goalText_ = dynamic_cast<ui::Text*>(find(task, "LabelTaskInfo"));
    kindImage_ = dynamic_cast<ui::ImageView*>(find(task, "ImgSprite"));
    propsCaption_ = dynamic_cast<ui::TextBMFont*>(find(root, "ChooseFontLabel"));
    closeButton_ = dynamic_cast<ui::Button*>(find(root, "BtnClose"));
    changeBirdButton_ = dynamic_cast<ui::Button*>(find(pet, "BtnChangePet"));
    playButton_ = dynamic_cast<ui::Button*>(find(root, "BtnPlay"));
    char name[16];
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        std::snprintf(name, sizeof name, "PanelItem%d", slot);
        Node* item = find(items, name);
        Slot& s = slots_[static_cast<std::size_t>(slot - 1)];
        s.button = dynamic_cast<ui::Button*>(find(item, "BtnItem"));
        s.number = dynamic_cast<ui::TextAtlas*>(find(item, "BtnItemNum"));
        s.addIcon = dynamic_cast<ui::ImageView*>(find(item, "IconAdd"));
        // The aim line has no count to show, so its slot gets a "max" picture on the background of
        // the add icon.
        if (slot == kAimSlot) {
            if (Node* bg = find(item, "BgAdd")) {
                if (Ref<Sprite> mark = Sprite::createWithSpriteFrameName(kMaxFrame)) {
                    mark->setPosition(18.f, 20.f);
                    bg->addChild(mark, 1);
                    maxMark_ = mark.get();
                }
            }
        }
    }
    if (Node* holder = find(pet, "NodePet")) buildBirds(holder);
    // Measured while the panel still rests at 0,0. fallIn later moves the panel off screen, but it
    // settles at the same place, so this one measurement holds for each showing.
    if (playButton_)
        playTarget_ = playButton_->getParent()->convertToWorldSpace(playButton_->getPosition()) +
                      Vec2{kPlayTargetDx, 0.f};
    return true;
}

// File numbers run from 1 and indexes from 0: niao002 becomes birds_[1]. All start hidden until
// setBirdChange shows the chosen one. A bird that cannot be made leaves a null entry, which
// setBirdChange skips.
void UIChapterInfor::buildBirds(Node* holder) {
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    char json[64], atlas[64];
    for (int n = 1; n <= 3; ++n) {
        std::snprintf(json, sizeof json, "spine/niao00%d.json", n);
        std::snprintf(atlas, sizeof atlas, "spine/niao00%d.atlas", n);
        Ref<NiaoSpineNode> bird =
            NiaoSpineNode::create(this, petTypeForIndex(n - 1), dir + json, dir + atlas, 1.f);
        if (!bird) continue;
        bird->setNiaoSpineType(MIAO_SPINE_STAND);
        bird->setPosition(0.f, 0.f);
        bird->setVisible(false);
        holder->addChild(bird);
        birds_[static_cast<std::size_t>(n - 1)] = bird.get();
    }
}

// Slot buttons carry their slot number 1..4 as tag, clear of 101 and 102 for close and play, so
// onButton can tell them apart by tag alone. A new slot must keep the ranges apart.
void UIChapterInfor::wireButtons() {
    auto listen = [this](ui::Button* button, int tag) {
        if (!button) return;
        button->setTag(tag);
        button->addTouchEventListener([this](Node* sender, ui::TouchEventType t) { onButton(sender, t); });
    };
    listen(closeButton_, kTagClose);
    listen(playButton_, kTagPlay);
    for (int slot = 1; slot <= kSlotCount; ++slot)
        listen(slots_[static_cast<std::size_t>(slot - 1)].button, slot);
    // This button has a listener of its own and so needs no tag.
    if (changeBirdButton_)
        changeBirdButton_->addTouchEventListener([this](Node*, ui::TouchEventType t) {
            if (t == ui::TouchEventType::ENDED) changeBird();
        });
}

// Acts only on the end of a touch; the other phases are ignored, so one tap triggers one action.
void UIChapterInfor::onButton(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender) return;
    const int tag = sender->getTag();
    if (tag == kTagClose)
        menuExitCallback(sender);
    else if (tag == kTagPlay)
        menuEnterGameCallback(sender);
    else if (tag >= 1 && tag <= kSlotCount)
        buyProp(tag);
}

// Undoes what the last closing left: a raised panel, a faded backdrop, disabled buttons and a set
// closing_ flag.
void UIChapterInfor::onEnter() {
    LayerColor::onEnter();
    propsChanged_ = false;
    // Left true, this would make layerDisappear return at once and the dialog could not be closed
    // again.
    closing_ = false;
    panel_->stopAllActions();
    panel_->setPosition(0.f, 0.f);
    // Removal without cleanup keeps old actions attached, so they are stopped before the new fade
    // starts.
    stopAllActions();
    runAction(FadeTo::create(kBackdropFade, kBackdropOpacity));
    fallIn();
    if (birds_[0]) birds_[0]->setVisible(true);
    // Read again at each showing, because the shared choice may have changed since; setBirdChange
    // then corrects an index outside 0..2.
    chosenBird_ = GameData::shared()->pChoosePet;
    setBirdChange();
    setButtonsEnable(true);
    openLifeShopOnClose_ = false;
    updatePropsItemNum();
    if (propsCaption_) {
        const char* caption =
            XmlDataMgr::getInstance()->getPropValue(kTextChooseProps, XmlDataMgr::kStageInfo);
        propsCaption_->setString(caption ? caption : "");
    }
    if (closeButton_) closeButton_->setTag(kTagClose);
    if (playButton_) playButton_->setVisible(true);
    // Paired with unscheduleUpdate in removeCallBack; without it, prop notifications would set the
    // flag but the counts would stay old.
    scheduleUpdate();
}

// Starts the panel above the screen: with a visible height of 960 and a panel 960 high, y is 960 +
// 480 = 1440. It then drops to -10, rises to 10 and settles at 0.
void UIChapterInfor::fallIn() {
    const float h = Director::getInstance()->getVisibleSize().height;
    panel_->setPosition(0.f, h + panel_->getContentSize().height / 2);
    panel_->runAction(Sequence::create(DelayTime::create(kFallDelay), MoveTo::create(kFallStep, {0.f, -10.f}),
                                       MoveTo::create(kFallStep, {0.f, 10.f}),
                                       MoveTo::create(kFallStep, {0.f, 0.f})));
}

void UIChapterInfor::update(float) {
    if (!propsChanged_) return;
    propsChanged_ = false;
    updatePropsItemNum();
}

// The stage kind is itself the row in the stage-info table, so rows 0..3 must stay the four goals;
// row 4 is the props caption. kGoals only names the row in the log. The kind picture belongs to
// kind 0 alone.
void UIChapterInfor::setChapterType(int stageKind) {
    static const char* const kGoals[] = {"StageTypeSprite", "StageTypeTime", "StageTypeSpeed",
                                         "StageTypeZhengJiuChongWu"};
    if (stageKind < 0 || stageKind > 3) {
        if (goalText_) goalText_->setString("");
        return;
    }
    const char* goal = XmlDataMgr::getInstance()->getPropValue(stageKind, XmlDataMgr::kStageInfo);
    if (!goal) log("UIChapterInfor: no text %s", kGoals[stageKind]);
    if (goalText_) goalText_->setString(goal ? goal : "");
    if (kindImage_) kindImage_->setVisible(stageKind == 0);
}

void UIChapterInfor::setChapterInfo(int levelNumber) {
    levelNumber_ = levelNumber;
    if (levelLabel_) levelLabel_->setString(std::to_string(levelNumber));
}

// Corrects the index, shows that bird alone and writes the index back to GameData, so the bird on
// show and the bird that plays agree. Nothing is saved to disk here.
void UIChapterInfor::setBirdChange() {
    if (chosenBird_ < 0 || chosenBird_ > 2) chosenBird_ = 0;
    for (int i = 0; i < 3; ++i)
        if (birds_[static_cast<std::size_t>(i)])
            birds_[static_cast<std::size_t>(i)]->setVisible(i == chosenBird_);
    GameData::shared()->pChoosePet = chosenBird_;
}

// Wraps round: after index 2 comes (2 + 1) % 3 = 0.
void UIChapterInfor::changeBird() {
    chosenBird_ = (chosenBird_ + 1) % 3;
    setBirdChange();
}

// Number and add icon exclude each other: a count of 3 shows "3" without the icon, a count of 0
// shows the icon alone. The aim slot is handled first and its count is never asked for.
void UIChapterInfor::updatePropsItemNum() {
    GameData* data = GameData::shared();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        Slot& s = slots_[static_cast<std::size_t>(slot - 1)];
        if (slot == kAimSlot) {
            if (s.number) s.number->setVisible(false);
            if (s.addIcon) s.addIcon->setVisible(false);
            if (maxMark_) maxMark_->setVisible(true);
            continue;
        }
        const int count = data->getSkillItemCount(propOfSlot(slot));
        if (s.number) {
            s.number->setVisible(count >= 1);
            if (count >= 1) s.number->setString(std::to_string(count));
        }
        if (s.addIcon) s.addIcon->setVisible(count < 1);
    }
}

void UIChapterInfor::setButtonsEnable(bool enabled) {
    for (ui::Button* b : {closeButton_, changeBirdButton_, playButton_})
        if (b) b->setEnabled(enabled);
    for (Slot& s : slots_)
        if (s.button) s.button->setEnabled(enabled);
}

// The aim line cannot be bought, so its slot does nothing. The counts are not touched here; they
// are redone when the popup's update notification arrives.
void UIChapterInfor::buyProp(int slot) {
    if (slot == kAimSlot) return;
    const auto prop = static_cast<PROPS_TYPE>(propOfSlot(slot));
    const ExchangeInfo* price =
        UserExchangeData::getInstance()->getExchangeData(prop, UserExchangeData::kProps);
    if (Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(prop, 1, price ? price->coins : 0, true)) {
        popup->setOrigin(DaoJuPopLayer::kOriginChapterInfo);
        addChild(popup, 0);
    }
}

// Buttons go off before anything else, so a second tap during the 2.2 seconds of animation cannot
// spend lives twice. Exactly 5 lives are enough and leave 0; with 4 the player is refused.
void UIChapterInfor::menuEnterGameCallback(Node*) {
    setButtonsEnable(false);
    GameData* data = GameData::shared();
    if (data->pLifeNumber < kLivesPerPlay) {
        refuseForLives();
        return;
    }
    // Must be tested before the subtraction. From 30 lives the restore clock starts now and 25
    // remain; from 29 it is already running and keeps its start time.
    if (data->pLifeNumber >= kFullLives) data->pRestoreLifeStartTime = Tools::getNowTimeSec();
    data->pLifeNumber -= kLivesPerPlay;
    // Saved before the animation, so the spent lives are recorded even if the app ends while the
    // heart is flying.
    data->saveData();
    MusicHelper::shared()->playEffect(kConsumeLifeSound, false);

    const float h = Director::getInstance()->getVisibleSize().height;
    Ref<Sprite> heart = Sprite::createWithSpriteFrameName(kHeartFrame);
    // The level start hangs on the heart's callbacks, so without a heart it is called directly.
    if (!heart) {
        actionEnterGameCallBack(this);
        return;
    }
    heart->setPosition(30.f, h - 40.f);
    heart->setScale(0.f);
    heart->setName("SpentHeart");
    addChild(heart, 5);
    Sprite* flying = heart.get();
    heart->runAction(
        Sequence::create(ScaleTo::create(kHeartGrow, kHeartScale), MoveTo::create(kHeartFlight, playTarget_),
                         CallBack::create([this, flying] { actionXinMoveEndCallBack(this, flying); })));
}

// The flag has to be set before leaving, as removeCallBack reads it once the fade is over. The
// toast goes on the map, because this dialog is about to be taken away.
void UIChapterInfor::refuseForLives() {
    openLifeShopOnClose_ = true;
    const char* text = XmlDataMgr::getInstance()->getPropValue(kTextNoLife, XmlDataMgr::kBuyInfo);
    if (Node* map = getParent()) PopupToolsLayer::showToast(map, text ? text : "", kToastFont);
    layerDisappear(kDuration);
}

// The wait runs on the layer rather than on the heart, and goes ahead even when the burst cannot
// be loaded.
void UIChapterInfor::actionXinMoveEndCallBack(Node*, Sprite* heart) {
    if (!heart) return;
    if (Ref<ParticleSystem> burst = ParticleSystem::create(kHeartBurst)) {
        burst->setPosition(heart->getPosition());
        addChild(burst, 5);
    }
    heart->setVisible(false);
    runAction(Sequence::create(DelayTime::create(kBurstToPlay),
                               CallBack::create([this] { actionEnterGameCallBack(this); })));
}

// Last step of the play chain. The bird index is reported counting from one, so index 0 is sent as
// "Pet1".
void UIChapterInfor::actionEnterGameCallBack(Node*) {
    GameData* data = GameData::shared();
    data->saveData();
    data->jinBiMoShi = 0;
    LotuseedCallJava::onMissionBegin(levelNumber_);
    char pet[16];
    std::snprintf(pet, sizeof pet, "Pet%d", data->pChoosePet + 1);
    LotuseedCallJava::onEventInfo("UsePet", pet);
    SceneManage::shared()->replaceToSceneLoadIng(SCENE_TYPE_GAME);
}

void UIChapterInfor::menuExitCallback(Node*) {
    layerDisappear(kDuration);
}

void UIChapterInfor::layerDisappear(float duration) {
    // A second tap or Back while it leaves must not close it twice.
    if (closing_) return;
    closing_ = true;
    setButtonsEnable(false);
    const float w = Director::getInstance()->getVisibleSize().width;
    runGetUpAction(panel_.get(), duration, {w / 2, kLeaveY});
    // Stops this layer's own actions, such as an entry fade still running, before the fade out.
    // The panel's rise belongs to the panel and is not affected. The fade and the delayed removal
    // then run side by side for the same duration.
    stopAllActions();
    runAction(FadeTo::create(duration, 0));
    runAction(
        Sequence::create(DelayTime::create(duration), CallBack::create([this] { removeCallBack(this); })));
}

// Only the target's y is used; x stays where it is. A panel resting at y 0 with target 1000 moves
// to 1000 - 0 = 1000, and the easing pulls it back slightly before it rises.
void UIChapterInfor::runGetUpAction(Node* node, float duration, Vec2 target) {
    if (!node) return;
    node->stopAllActions();
    Vec2 p = node->getPosition();
    node->runAction(EaseBackIn::create(MoveTo::create(duration, {p.x, target.y - p.y})));
}

void UIChapterInfor::removeCallBack(Node*) {
    Ref<UIChapterInfor> keep(this);  // the map holds it; nothing else may drop it mid-call
    SceneMap* map = dynamic_cast<SceneMap*>(getParent());
    // The map is reached through the parent, so the life shop must be opened before the dialog is
    // removed.
    if (openLifeShopOnClose_ && map) map->menuAddLifeCallback(nullptr);
    openLifeShopOnClose_ = false;
    // Removal without cleanup would leave the per-frame update scheduled, so it is ended by hand.
    unscheduleUpdate();
    // Kept by the map for the next level: no cleanup, so its listeners and
    // notifications survive until it is shown again.
    removeFromParentAndCleanup(false);
}

// Prop counts come straight from GameData, not from the labels, so they are current even before
// update has refreshed the widgets. The aim line has no count and is left out.
void UIChapterInfor::writeDialogState(nlohmann::json& out) const {
    GameData* data = GameData::shared();
    out["class"] = "UIChapterInfor";
    out["level"] = levelNumber_;
    out["pet"] = chosenBird_;
    out["props"] = {{"bomb", data->pPropsNum_ZhaDan},
                    {"rainbow", data->pPropsNum_QiCai},
                    {"pierce", data->pPropsNum_ChuanChi}};
}

/*
 * Builds the pause, lose and continue dialogs and carries out their buttons; the win layout and
 * its animations are defined elsewhere in the class. init() copies the class-wide show type,
 * builds the matching layout and only then adds the backdrop, the touch block and the Back
 * listener. Taps and Back meet in buttonTouchEvent, which switches on the sender's tag. Work that
 * must not run inside a callback from the host is left as flags for update(). A continue offer
 * ends either paid, with play going on, or replaced by a fresh lose dialog. Controls are disabled
 * before a scene change or a closing animation, so one choice is carried out once.
 */
#include "game/playui/UIGameDialogLayer.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/HostEvent.h"
#include "game/app/LotuseedCallJava.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/data/XmlDataMgr.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIDialogLifeShop.h"
#include "game/shops/UIGiftLayer.h"

using namespace quill;

namespace {

const std::string kUiFrames = "img/ui/";
const char* const kToastFont = "fonts/Marker Felt.ttf";
constexpr int kNoCoinText = 4;  // "NoCoin" in the buy-info table

// The plain advertisement over a pause opened by a tap comes with one
// chance in three: a draw from 1..9 that is 3, 6 or 9.
bool drawsPauseAdvert() {
    return Tools::getRandomNumber(1, 10) % 3 == 0;
}

// The player's level number, as the analytics counts levels.
int levelNumber() {
    // curLevelIndex counts from 0, so index 0 is reported as level 1.
    return GameData::shared()->curLevelIndex + 1;
}

}  // namespace

int UIGameDialogLayer::s_showType = 0;
bool UIGameDialogLayer::s_backPressed = false;
int UIGameDialogLayer::s_winStarIndex = 0;

// A positive number that names no dialog is kept here all the same; init() is where it is turned
// down.
void UIGameDialogLayer::setShowType(int type) {
    if (type > 0) s_showType = type;
}

Ref<UIGameDialogLayer> UIGameDialogLayer::create() {
    Ref<UIGameDialogLayer> dialog = makeRef<UIGameDialogLayer>();
    // When init() fails the only reference ends here, so a half-built dialog is released and the
    // caller gets null.
    return dialog->init() ? dialog : nullptr;
}

UIGameDialogLayer::UIGameDialogLayer() : DialogAnimation(this) {}

UIGameDialogLayer::~UIGameDialogLayer() = default;

bool UIGameDialogLayer::init() {
    s_winStarIndex = 0;
    countUpStep_ = 0;
    winCoin_ = 0.f;
    // The dialog keeps its own copy, because the class-wide type can change while it lives:
    // turnIntoLoseDialog sets kShowLose while the continue dialog still exists.
    type_ = s_showType;

    bool built = false;
    switch (type_) {
        case kShowPause:
            built = createPauseLayout();
            break;
        case kShowWin:
            built = createWinLayout();
            break;
        case kShowLose:
            built = createLoseLayout();
            break;
        case kShowContinueBalls:
        case kShowContinueTime:
            built = createContinueLayout();
            break;
        default:
            // A dialog with nothing to press would hold the screen for ever.
            log("UIGameDialogLayer: show type %d names no dialog", type_);
            return false;
    }
    if (!built) return false;

    // This comes only after a successful build, so a failed one neither darkens the screen nor
    // takes touches. layerAppear also needs the panel that loadLayout handed over.
    createGrayLayer();
    scheduleUpdate();
    takeAllTouches(this);
    layerAppear(kDuration);

    keys_ = EventListenerKeyboard::create();
    keys_->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::Back) return;
        // Nothing beneath hears it: the HUD would open a second pause.
        event->stopPropagation();
        onBackKey();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys_, this);
    return true;
}

bool UIGameDialogLayer::loadLayout(const char* file, const char* panelName) {
    root_ = ui::LayoutReader::createNodeWithFile(file);
    if (!root_) {
        log("UIGameDialogLayer: cannot load %s", file);
        return false;
    }
    // The panel is looked up before the root is attached; without it the root is dropped again and
    // the dialog has gained no child.
    Node* panel = ui::Helper::seekNodeByName(root_, panelName);
    if (!panel) {
        log("UIGameDialogLayer: %s has no %s", file, panelName);
        root_ = nullptr;
        return false;
    }
    root_->setPosition(0.f, 0.f);
    addChild(root_, 0);
    setPanel(panel);
    return true;
}

// Returns null, after a log line, when the name is missing. Callers that ignore the result treat
// the widget as optional. The tag is all that buttonTouchEvent knows a widget by, so two widgets
// given the same tag act alike.
ui::Widget* UIGameDialogLayer::bindWidget(const char* name, int tag) {
    ui::Widget* w = ui::Helper::seekWidgetByName(root_, name);
    if (!w) {
        log("UIGameDialogLayer: the layout has no %s", name);
        return nullptr;
    }
    w->setTag(tag);
    w->setTouchEnabled(true);
    w->addTouchEventListener(
        [this](Node* sender, ui::TouchEventType type) { buttonTouchEvent(sender, type); });
    return w;
}

ui::Button* UIGameDialogLayer::bindButton(const char* name, int tag) {
    // The cast yields null both for a missing widget and for one of another class, so callers need
    // a single null check.
    auto* button = dynamic_cast<ui::Button*>(bindWidget(name, tag));
    if (!button) log("UIGameDialogLayer: %s is not a button", name);
    return button;
}

// Null entries are skipped, so a caller can list buttons without checking them first.
void UIGameDialogLayer::setButtonsEnabled(std::initializer_list<ui::Widget*> buttons, bool enabled) {
    for (ui::Widget* b : buttons)
        if (b) b->setEnabled(enabled);
}

void UIGameDialogLayer::onEnter() {
    Layer::onEnter();
    // An answer or a count-up left from an earlier time on screen is not carried into this one.
    adAnswered_ = false;
    adWatched_ = false;
    countingUp_ = false;
    // A pause the player asked for with Back is not met with an advert.
    if (type_ == kShowPause && !s_backPressed && drawsPauseAdvert()) HostEvent::send(HostEvent::kPauseAdvert);
}

void UIGameDialogLayer::onExit() {
    // Cleared by each kind of dialog, so a Back press that opened one pause does not hold back the
    // advert of a later one.
    s_backPressed = false;
    // The day's first win is marked only as the win dialog leaves. Until then createWinLayout and
    // calcWinCoin both still find the bonus due and agree on it. A win in the gold-coin mode
    // (jinBiMoShi is 1) does not use the bonus up.
    if (type_ == kShowWin && !GameData::hasFirstWin() && GameData::shared()->jinBiMoShi != 1)
        GameData::setFirstWin();
    Layer::onExit();
}

void UIGameDialogLayer::update(float) {
    if (adAnswered_ && type_ == kShowPause) {
        // The answer is copied and both flags are cleared before the notice opens, so one answer
        // opens one notice and not one per frame.
        const bool watched = adWatched_;
        adAnswered_ = false;
        adWatched_ = false;
        openGiftDialog(watched);
    }
    if (countingUp_) stepCountUp();
}

void UIGameDialogLayer::layerAppear(float duration) {
    if (type_ != kShowWin) {
        DialogAnimation::layerAppear(duration);
        return;
    }
    // The win panel stands still while the stars land on it.
    Node* panel = getPanel();
    // With no panel set, the base class has only the backdrop to animate. The panel is put back
    // right after, so later calls to getPanel() find it.
    setPanel(nullptr);
    DialogAnimation::layerAppear(duration);
    setPanel(panel);
}

void UIGameDialogLayer::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    // Press, move and cancel events are ignored. Of the sender only its tag is used, which lets
    // onBackKey pass in a bare node.
    if (!sender || type != ui::TouchEventType::ENDED) return;
    // This may be null when the dialog is shown without a play layer, so each use checks it.
    PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
    switch (sender->getTag()) {
        case kTagExit:
            // Disabled first, so a second tap cannot report the failure again while the scene
            // changes; onBackKey also stops when it finds closeButton_ disabled.
            setButtonsEnabled({closeButton_, resumeButton_, exitButton_}, false);
            LotuseedCallJava::onMissionFailed(levelNumber(), "Exit");
            SceneManage::shared()->replaceToChapter();
            break;
        case kTagResume:
        case kTagPauseClose:
            closePause();
            break;
        case kTagVideo:
            // The answer arrives later in adPayCallback, and the pause dialog stays open
            // meanwhile.
            HostEvent::send(HostEvent::kPauseVideo, this, &UIGameDialogLayer::adPayCallback);
            break;
        case kTagMusic:
            toggleMusic();
            break;
        case kTagVoice:
            toggleVoice();
            break;
        case kTagNext:
            leaveWin(true);
            break;
        case kTagWinClose:
            leaveWin(false);
            break;
        case kTagAgain:
            playAgain();
            break;
        case kTagLoseClose:
            setButtonsEnabled({closeButton_, againButton_}, false);
            SceneManage::shared()->replaceToChapter();
            break;
        case kTagContinue:
            continueForCoins();
            break;
        case kTagGiveUp:
            // Done before the switch, since turnIntoLoseDialog takes this dialog off the screen.
            if (play) play->setNiaoSpineType(MIAO_SPINE_DIE);
            turnIntoLoseDialog();
            break;
        default:
            break;
    }
}

void UIGameDialogLayer::onBackKey() {
    // While the closing animation runs the dialog is still there and still hears keys; a second
    // Back must not repeat the action.
    if (isClosing()) return;
    int tag = 0;
    switch (type_) {
        case kShowPause:
            tag = kTagPauseClose;
            break;
        case kShowWin:
            tag = kTagWinClose;
            break;
        case kShowLose:
            tag = kTagLoseClose;
            break;
        // Both continue offers end up here, where Back gives the offer up just as their
        // CloseButton does.
        default:
            tag = kTagGiveUp;
            break;
    }
    // A close control already used (leaving for the map) has done its work.
    if (closeButton_ && !closeButton_->isEnabled()) return;
    // A throwaway node carries the tag, so Back runs the very same case as a tap on the control.
    Ref<Node> key = Node::create();
    key->setTag(tag);
    buttonTouchEvent(key, ui::TouchEventType::ENDED);
}

void UIGameDialogLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "UIGameDialogLayer";
    out["showType"] = type_;
    if (type_ == kShowWin) {
        out["score"] = shownScore_;
        out["coins"] = shownCoins_;
        out["stars"] = s_winStarIndex;
    }
    if (type_ == kShowContinueBalls || type_ == kShowContinueTime) out["countdown"] = countdown_;
}

// --- pause ------------------------------------------------------------------

bool UIGameDialogLayer::createPauseLayout() {
    if (!loadLayout(kPauseLayoutFile, "Panel_1")) return false;
    exitButton_ = bindButton("ExitButton", kTagExit);
    resumeButton_ = bindButton("ContinueBtn", kTagResume);
    closeButton_ = bindButton("Close", kTagPauseClose);
    // Only these three are required, as without them the player could not leave the pause. The
    // video button and the switches may be missing, at the cost of a log line each.
    if (!exitButton_ || !resumeButton_ || !closeButton_) return false;
    bindWidget("Button_9", kTagVideo);
    // Panel and button share one tag, so a tap on either flips the switch.
    bindWidget("MusicPanel", kTagMusic);
    bindWidget("MusicButton", kTagMusic);
    bindWidget("VoicePanel", kTagVoice);
    bindWidget("VoiceButton", kTagVoice);
    musicCross_ = ui::Helper::seekWidgetByName(root_, "MusicCloseImg");
    voiceCross_ = ui::Helper::seekWidgetByName(root_, "VoiceCloseImg");
    if (!musicCross_ || !voiceCross_) log("UIGameDialogLayer: %s lacks a switch cross", kPauseLayoutFile);
    GameData* data = GameData::shared();
    // The cross marks a switch that is off, hence the negation.
    if (musicCross_) musicCross_->setVisible(!data->musicSwitch);
    if (voiceCross_) voiceCross_->setVisible(!data->voiceSwitch);
    return true;
}

void UIGameDialogLayer::closePause() {
    // The buttons go dead before the panel starts to leave, so gameResume is not called again by a
    // second tap during the animation.
    setButtonsEnabled({closeButton_, resumeButton_, exitButton_}, false);
    layerDisappear(kDuration);
    if (PhysicsScene* play = SceneManage::shared()->getPhysicsScene()) play->gameResume();
}

void UIGameDialogLayer::toggleMusic() {
    // switchMusic flips the setting itself and returns the new state. The voice switch below has
    // no such helper, so toggleVoice flips and saves it on its own.
    const bool on = MusicHelper::shared()->switchMusic();
    if (musicCross_) musicCross_->setVisible(!on);
}

void UIGameDialogLayer::toggleVoice() {
    GameData* data = GameData::shared();
    data->voiceSwitch = !data->voiceSwitch;
    data->saveData();
    if (voiceCross_) voiceCross_->setVisible(!data->voiceSwitch);
}

// The pointer serves only as a yes or no and is not dereferenced: null means the video was not
// watched.
void UIGameDialogLayer::adPayCallback(Node*, void* ok) {
    // The coins were granted before this answer came; the notice waits for
    // the next frame, so it is never built inside the host's call.
    adWatched_ = ok != nullptr;
    adAnswered_ = true;
}

void UIGameDialogLayer::openGiftDialog(bool watched) {
    if (watched) {
        // The static settings go in before create(), the same pattern this dialog uses for its own
        // show type. The call only describes the reward for the notice; no coins are added here.
        UIGiftLayer::setAdRewards(kVideoCoins, false);
        UIGiftLayer::setShowType(GIFT_TYPE_AD_REWARD);
    } else {
        UIGiftLayer::setShowType(GIFT_TYPE_NO_VIDEO);
    }
    if (Ref<UIGiftLayer> notice = UIGiftLayer::create()) addChild(notice, kChildDialogZOrder);
}

// --- lose -------------------------------------------------------------------

bool UIGameDialogLayer::createLoseLayout() {
    if (!loadLayout(kLoseLayoutFile, "BasePanel")) return false;
    closeButton_ = bindButton("CloseButton", kTagLoseClose);
    againButton_ = bindButton("AgainButton", kTagAgain);
    if (!closeButton_ || !againButton_) return false;
    heartNode_ = ui::Helper::seekNodeByName(root_, "HeartNode");
    birdNode_ = ui::Helper::seekNodeByName(root_, "BirdNode");
    if (!heartNode_ || !birdNode_) log("UIGameDialogLayer: %s lacks a holder node", kLoseLayoutFile);

    // The sound and the failure report wait until the required buttons are found, so a layout that
    // cannot be used reports nothing. A continue offer that was given up is reported from here
    // too, through the lose dialog that replaces it.
    MusicHelper::shared()->playMusic("sound/fail.mp3", false);
    LotuseedCallJava::onMissionFailed(levelNumber(), "Failed");
    // The broken heart and the sad bird come once the panel has started to fall.
    scheduleOnce([this](float) { fillLoseHolders(); }, 0.05f, "fillLoseHolders");
    return true;
}

Ref<SkeletonAnimation> UIGameDialogLayer::makeSkeleton(const std::string& name, const char* first,
                                                       const char* second, bool loopSecond) {
    const std::string base = "spine/" + name;
    Ref<SkeletonAnimation> s = SkeletonAnimation::createWithFiles(base + ".json", base + ".atlas");
    if (!s) return nullptr;  // logged by the loader; the dialog works without it
    s->setPosition(0.f, 0.f);
    // Both animations use track 0: the first starts at once and the second is queued behind it.
    // When loopSecond is false the second plays once.
    s->setAnimation(0, first, false);
    s->addAnimation(0, second, loopSecond);
    return s;
}

void UIGameDialogLayer::fillLoseHolders() {
    // The chosen pet picks the bird's skeleton by its ordinal: ordinal 3 loads spine/niao003.json
    // and its atlas.
    const int ordinal = petOrdinal(petTypeForIndex(GameData::shared()->pChoosePet));
    if (heartNode_)
        if (Ref<SkeletonAnimation> heart = makeSkeleton("poxin", "stand", "stand2", true))
            heartNode_->addChild(heart);
    if (birdNode_)
        if (Ref<SkeletonAnimation> bird =
                makeSkeleton("niao00" + std::to_string(ordinal), "die", "die2", true))
            birdNode_->addChild(bird);
}

// Spends five lives on a new play. With 4 lives the shop opens and nothing is taken. With 12 the
// count drops to 7 and the running refill clock keeps its start time. With 32 it drops to 27 and
// the clock starts now.
void UIGameDialogLayer::playAgain() {
    GameData* data = GameData::shared();
    if (data->pLifeNumber < kAgainLives) {
        if (Ref<UIDialogLifeShop> shop = UIDialogLifeShop::create()) addChild(shop, kChildDialogZOrder);
        return;
    }
    // This must be tested before the lives are taken: 32 would already read 27 afterwards, and the
    // clock would not be started.
    if (data->pLifeNumber >= kLifeRefillCap) data->pRestoreLifeStartTime = Tools::getNowTimeSec();
    data->pLifeNumber -= kAgainLives;
    data->saveData();
    // The new play comes after a fade; a second tap meanwhile must not pay twice.
    setButtonsEnabled({closeButton_, againButton_}, false);
    SceneManage::shared()->replaceToPhysicsScene();
    LotuseedCallJava::onMissionBegin(levelNumber());
}

// --- continue ---------------------------------------------------------------

bool UIGameDialogLayer::createContinueLayout() {
    if (!loadLayout(kContinueLayoutFile, "BasePanel")) return false;
    // The close control carries the give-up tag, so closing the offer means losing.
    closeButton_ = bindButton("CloseButton", kTagGiveUp);
    continueButton_ = bindButton("ContinueButton", kTagContinue);
    countLabel_ = ui::Helper::seekByName<ui::LabelWidget>(root_, "CountNum");
    if (!closeButton_ || !continueButton_) return false;
    // The layout comes with the pictures for the balls offer; the time offer swaps two of them and
    // shares the rest. Either picture may be missing without harm to the offer.
    if (type_ == kShowContinueTime) {
        if (auto* ball = ui::Helper::seekByName<ui::ImageView>(root_, "Ball"))
            ball->loadTexture(kUiFrames + "skill8.png", ui::TextureResType::PLIST);
        if (auto* caption = ui::Helper::seekByName<ui::ImageView>(root_, "Label"))
            caption->loadTexture(kUiFrames + "UIContinueTxt02.png", ui::TextureResType::PLIST);
    }
    // The number runs from 5 to 0 and the 0 stays up for a second as well, so the offer lasts
    // about six seconds. A missing label hides the number but does not stop the countdown.
    countdown_ = kCountdownStart;
    if (countLabel_)
        countLabel_->setString(std::to_string(countdown_));
    else
        log("UIGameDialogLayer: %s has no CountNum", kContinueLayoutFile);
    startCountdownStep();
    return true;
}

// Each step is a single one-second wait that is started anew by its own callback. The tag lets
// continueForCoins and turnIntoLoseDialog stop the chain at any point.
void UIGameDialogLayer::startCountdownStep() {
    Ref<Sequence> step = Sequence::create(
        DelayTime::create(1.0), CallBack::withNode([this](Node* n) { actionContinueTimeCallBack(n); }));
    step->setTag(kCountdownActionTag);
    runAction(step);
}

void UIGameDialogLayer::actionContinueTimeCallBack(Node*) {
    // The step that finds 0 ends the offer: after 4, 3, 2, 1 and 0 have been shown, the sixth call
    // opens the lose dialog.
    if (countdown_ > 0) {
        --countdown_;
        if (countLabel_) countLabel_->setString(std::to_string(countdown_));
        startCountdownStep();
        return;
    }
    turnIntoLoseDialog();
}

void UIGameDialogLayer::turnIntoLoseDialog() {
    // Taking the dialog from its parent may drop the last other reference, and members are still
    // used below.
    Ref<UIGameDialogLayer> self(this);  // kept until this call returns
    stopActionByTag(kCountdownActionTag);
    // The host is found before the removal, because afterwards getParent() would no longer lead to
    // it.
    Node* host = SceneManage::shared()->getPhysicsScene();
    if (!host) host = getParent();
    removeFromParent();
    // The type must be set before create(), which reads it. This dialog's own type_ is not
    // touched.
    setShowType(kShowLose);
    Ref<UIGameDialogLayer> lose = create();
    if (lose && host) host->addChild(lose, kDialogZOrder);
}

void UIGameDialogLayer::continueForCoins() {
    // A tap during the closing animation must not pay the price a second time.
    if (isClosing()) return;
    GameData* data = GameData::shared();
    // Exactly 200 coins are enough. With fewer nothing is taken, and a missing text gives an empty
    // toast.
    if (data->pJinbiNumber < kContinuePrice) {
        const char* text = XmlDataMgr::getInstance()->getPropValue(kNoCoinText, XmlDataMgr::kBuyInfo);
        PopupToolsLayer::showToast(getPanel()->getParent(), text ? text : "", kToastFont);
        return;  // the offer stays and the countdown runs on
    }
    data->appendJinbi(-kContinuePrice, false);
    data->saveData();
    // Without this the countdown would run on under the closing panel and could still turn a paid
    // offer into a lose dialog.
    stopActionByTag(kCountdownActionTag);
    setButtonsEnabled({closeButton_, continueButton_}, false);
    layerDisappear(kDuration);

    PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
    if (!play) return;
    if (type_ == kShowContinueBalls) {
        // The new balls join whatever count is left, and the display is given the sum: 0 becomes
        // 5.
        data->shengYuQiuShu += kContinueBalls;
        play->uiSetShengYuQiuShuValue(data->shengYuQiuShu);
        // Both launcher places were empty: the first deal is loaded into the
        // slingshot and the second waits beside it.
        play->creatReadyBall();
        play->readyToShootBall();
        play->creatReadyBall();
    } else {
        // Play is set going again before the ten seconds are added.
        play->gameResume();
        play->addExtraSeconds(kContinueSeconds);
    }
    // Both offers share this step: the game-over state that led to the offer is lifted once the
    // balls or seconds are in place.
    play->setGameOver(false);
}

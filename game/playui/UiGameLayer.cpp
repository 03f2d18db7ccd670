#include "game/playui/UiGameLayer.h"

#include <algorithm>
#include <functional>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/ui/ImageView.h"
#include "game/app/LotuseedCallJava.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/play/Decorations.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/TransparentLayer.h"
#include "game/playui/UIGameDialogLayer.h"
#include "game/shops/DaoJuPopLayer.h"

using namespace quill;

namespace {

const char* const kDigits = "img/num/shuzi11.png";
constexpr int kDigitWidth = 18, kDigitHeight = 16;
const char* const kDigitPlate = "img/game/shuzidi.png";
constexpr float kPlatePadding = 7.f;  // each side of the digits

Ref<Sprite> gameSprite(const char* name) {
    return Sprite::createWithSpriteFrameName(std::string("img/game/") + name);
}

Ref<Label> digits(const std::string& text) {
    Ref<Label> l = Label::createWithCharMap(kDigits, kDigitWidth, kDigitHeight, '.');
    if (l) l->setString(text);
    return l;
}

// Stretches the plate round the shown nodes (siblings of it), keeping the
// height of its picture.
void fitPlate(ui::ImageView* plate, std::initializer_list<const Node*> around) {
    if (!plate || !plate->getFrame()) return;
    Rect box;
    bool any = false;
    for (const Node* n : around) {
        if (!n || !n->isVisible()) continue;
        box = any ? box.unionWithRect(n->getBoundingBox()) : n->getBoundingBox();
        any = true;
    }
    plate->setVisible(any);
    if (!any) return;
    plate->setContentSize({box.size.width + 2 * kPlatePadding, plate->getFrame()->getOriginalSize().height});
    plate->setPosition(box.getMidX(), box.getMidY());
}

// A button whose pressed look is the same picture 10 % larger. The item
// scales its images from their bottom-left corner, so the larger copy is
// shifted back by half the growth to swell around the centre.
Ref<MenuItemSprite> pictureButton(const std::string& frame, MenuItem::Callback callback) {
    Ref<Sprite> normal = Sprite::createWithSpriteFrameName(frame);
    Ref<Sprite> pressed = Sprite::createWithSpriteFrameName(frame);
    if (!normal || !pressed) return nullptr;
    Size s = pressed->getContentSize();
    pressed->setScale(1.1f);
    pressed->setPosition(-0.05f * s.width, -0.05f * s.height);
    return MenuItemSprite::create(normal, pressed, std::move(callback));
}

Ref<SkeletonAnimation> figure(const char* name, float scale, const char* animation, float timeScale) {
    std::string base = std::string("spine/") + name;
    Ref<SkeletonAnimation> s = SkeletonAnimation::createWithFiles(base + ".json", base + ".atlas", scale);
    if (!s) return nullptr;  // logged; the HUD works without its decorations
    s->setAnimation(0, animation, true);
    s->setTimeScale(timeScale);
    s->setPoseEvery(kDecorationPoseEvery);
    return s;
}

// Slot 4 follows the stage kind: balls run out on kinds 0 and 3, time on 1.
int extraSlotProp(int gameType) {
    switch (gameType) {
        case 0:
        case 3:
            return PROPS_BUSHU5;
        case 1:
            return PROPS_SHIJIAN10;
        default:
            return 0;
    }
}

// Depth-first, so a spotlight anywhere in play (it sits beside the HUD in
// the play layer) is found.
bool showsSpotlight(const Node* node) {
    for (const Ref<Node>& child : node->getChildren()) {
        if (!child->isVisible()) continue;
        // A tip already fading out no longer holds the screen.
        if (dynamic_cast<const TransparentLayer*>(child.get()))
            return child->getTag() != PhysicsScene::kTagFadingTip;
        if (showsSpotlight(child.get())) return true;
    }
    return false;
}

}  // namespace

Ref<UiGameLayer> UiGameLayer::create() {
    Ref<UiGameLayer> layer = makeRef<UiGameLayer>();
    return layer->init() ? layer : nullptr;
}

bool UiGameLayer::init() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (!buildTopBar(visible) || !buildCounters() || !buildBottom(visible)) {
        log("UiGameLayer: a HUD picture or the digit atlas is missing; no HUD");
        return false;
    }
    const int kind = GameData::shared()->gameType;
    const int props[kSlotCount] = {PROPS_ZHADAN, PROPS_ZHUNXIN, PROPS_QICAI, PROPS_CHUANCHI,
                                   extraSlotProp(kind)};
    for (int i = 0; i < kSlotCount; ++i)
        if (props[i] != 0 && !buildSlot(i, props[i])) {
            log("UiGameLayer: prop slot %d could not be built; no HUD", i);
            return false;
        }

    // Defaults until play gives the level's thresholds, so the markers are
    // never stacked at the origin.
    setStarScore(1000, 2000, 3000);
    setFenshu(0);
    // A HUD made on its own already matches the kind it was built for.
    setGameType(kind);

    scheduleUpdate();
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode key, Event*) {
        if (key != KeyCode::Back || !isBackKeyAllowed()) return;
        // A pause asked for with Back is not met with an advert.
        UIGameDialogLayer::setBackPressed(true);
        menuPauseCallback(nullptr);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
    return true;
}

bool UiGameLayer::buildTopBar(Size visible) {
    const float W = visible.width, H = visible.height;

    Ref<Sprite> top = gameSprite("bg1.png");
    caption_ = gameSprite("fenshu.png");
    scoreLabel_ = digits("0");
    barFrame_ = gameSprite("progress_bar_bg.png");
    Ref<Sprite> fill = gameSprite("progress_bar.png");
    if (!top || !caption_ || !scoreLabel_ || !barFrame_ || !fill) return false;

    Size ts = top->getContentSize();
    top->setPosition(ts.width / 2, H - ts.height / 2);
    addChild(top);

    Size cs = caption_->getContentSize();
    const float captionY = H - cs.height / 2 - 10.f;
    caption_->setScale(0.8f);
    caption_->setPosition(cs.width / 2 + 5.f, captionY);
    addChild(caption_);

    scoreLabel_->setAnchorPoint({0.f, 0.5f});
    scoreLabel_->setPosition(caption_->getBoundingBox().getMaxX() + 3.f, captionY);
    addChild(scoreLabel_);

    barFrame_->setPosition(260.f, captionY);
    addChild(barFrame_);
    bar_ = ProgressTimer::create(fill);
    if (!bar_) return false;
    bar_->setType(ProgressTimer::Type::Bar);
    bar_->setMidpoint({0.f, 0.f});
    bar_->setBarChangeRate({1.f, 0.f});
    bar_->setPosition(barFrame_->getPosition());
    addChild(bar_);

    const float barHeight = fill->getContentSize().height;
    for (int k = 0; k < 3; ++k) {
        markers_[k] = gameSprite("xing001.png");
        earned_[k] = gameSprite("xing002.png");
        Ref<Sprite> pointer = gameSprite("xingjiao.png");
        if (!markers_[k] || !earned_[k] || !pointer) return false;
        const float mid = markers_[k]->getContentSize().width / 2;
        earned_[k]->setPosition(mid, barHeight);
        earned_[k]->setVisible(false);
        markers_[k]->addChild(earned_[k]);
        pointer->setPosition(mid, barHeight + 15.f);
        markers_[k]->addChild(pointer);
        addChild(markers_[k]);
    }

    pauseButton_ =
        pictureButton("img/game/zhanting.png", [this](Node* sender) { menuPauseCallback(sender); });
    if (!pauseButton_) return false;
    pauseButton_->setName("Pause");  // scripted runs press it by name
    Size ps = pauseButton_->getContentSize();
    pauseButton_->setPosition(W - 5.f - ps.width / 2, H - 5.f - ps.height / 2);
    return true;
}

bool UiGameLayer::buildCounters() {
    separator_ = gameSprite("fengang.png");
    collectedLabel_ = digits("0");
    totalLabel_ = digits("6");
    if (!separator_ || !collectedLabel_ || !totalLabel_) return false;
    const Vec2 at{390.f, caption_->getPositionY() - 20.f};
    counterPlate_ = addPlate(0);
    separator_->setPosition(at);
    addChild(separator_);
    collectedLabel_->setAnchorPoint({1.f, 0.5f});
    collectedLabel_->setPosition(at.x - 5.f, at.y);
    addChild(collectedLabel_);
    totalLabel_->setAnchorPoint({0.f, 0.5f});
    totalLabel_->setPosition(at.x + 5.f, at.y);
    addChild(totalLabel_);

    elf_ = figure("jingling", 0.5f, "animation", 0.3f);
    if (elf_) {
        elf_->setPosition(at.x, at.y + 25.f);
        addChild(elf_);
    }
    // The coins collected in this play, under the score: hidden until the first.
    coinIcon_ = Sprite::createWithSpriteFrameName("gold001.png");
    coinsLabel_ = digits("0");
    if (coinsLabel_) {
        coinsPlate_ = addPlate(0);
        const Vec2 coinsAt{28.f, caption_->getPositionY() - 34.f};
        if (coinIcon_) {
            coinIcon_->setPosition(coinsAt);
            coinIcon_->setScale(16.f / std::max(1.f, coinIcon_->getContentSize().height));
            coinIcon_->setVisible(false);
            addChild(coinIcon_);
        }
        coinsLabel_->setAnchorPoint({0.f, 0.5f});
        coinsLabel_->setPosition(coinsAt.x + 12.f, coinsAt.y);
        coinsLabel_->setVisible(false);
        addChild(coinsLabel_);
    }
    bird_ = figure("littlebird", 1.f, "stand", 0.3f);
    if (bird_) {
        bird_->setPosition(at.x, at.y + 25.f);
        addChild(bird_);
    }
    return true;
}

bool UiGameLayer::buildBottom(Size visible) {
    Ref<Sprite> panel = gameSprite("bg2.png");
    ballsLabel_ = digits("0");
    timeBoard_ = gameSprite("scoreboard.png");
    timeLabel_ = digits("0");
    if (!panel || !ballsLabel_ || !timeBoard_ || !timeLabel_) return false;

    panel->setAnchorPoint({0.f, 0.f});
    panel->setPosition(0.f, 0.f);
    addChild(panel, 1);

    if (Ref<SkeletonAnimation> f = figure("hua001", 1.f, "lvse", 0.8f)) {
        f->setPosition(50.f, 100.f);
        addChild(f);
    }
    if (Ref<SkeletonAnimation> f = figure("hua002", 1.f, "stand", 0.8f)) {
        f->setPosition(300.f, 80.f);
        addChild(f);
    }

    menu_ = Menu::create();
    menu_->setPosition(0.f, 0.f);
    menu_->addChild(pauseButton_);
    addChild(menu_, kMenuZOrder);

    // Under the ready ball, clear of the swap arrows that circle it.
    ballsLabel_->setPosition(150.f, 108.f);
    ballsLabel_->setScale(1.2f);
    ballsLabel_->setVisible(false);
    ballsPlate_ = addPlate(1);
    addChild(ballsLabel_, 1);

    const float half = timeBoard_->getContentSize().width / 2;
    timeBoard_->setPosition(visible.width - half, 180.f);
    timeBoard_->setVisible(false);
    addChild(timeBoard_, 1);
    timeLabel_->setPosition(37.f, 53.f);
    timeLabel_->setVisible(false);
    timeBoard_->addChild(timeLabel_);
    return true;
}

bool UiGameLayer::buildSlot(int index, int prop) {
    Slot& slot = slots_[index];
    slot.bubble = gameSprite("paopao.png");
    Ref<Sprite> badge = gameSprite("paopaojia001.png");
    slot.plus = gameSprite("paopaojia002.png");
    slot.count = digits("0");
    slot.button = pictureButton(getPropsImage(static_cast<PROPS_TYPE>(prop)),
                                [this](Node* sender) { menuSkillCallback(sender); });
    if (!slot.bubble || !badge || !slot.plus || !slot.count || !slot.button) return false;
    slot.button->setName("Prop" + std::to_string(index));  // by slot, for scripted runs

    const Vec2 at{96.f * static_cast<float>(index) + 48.f, slot.bubble->getContentSize().height / 2 + 5.f};
    slot.bubble->setPosition(at);
    addChild(slot.bubble, kBubbleZOrder);
    // The layout puts the badge's centre 10 points up the bubble, but our
    // badge art is 40 points tall and would hang 5 points below the screen
    // there; it is raised just enough to keep its bottom on the bubble's.
    badge->setPosition(70.f, std::max(10.f, badge->getContentSize().height / 2));
    slot.bubble->addChild(badge);
    slot.plus->setPosition(17.f, 20.f);
    badge->addChild(slot.plus);
    slot.count->setPosition(17.f, 20.f);
    badge->addChild(slot.count);
    if (index == kAimSlot) {
        maxMark_ = gameSprite("max.png");
        if (!maxMark_) return false;
        maxMark_->setPosition(17.f, 20.f);
        badge->addChild(maxMark_);
    }

    slot.button->setTag(index);
    slot.button->setPosition(at);
    menu_->addChild(slot.button);
    slot.prop = prop;
    return true;
}

void UiGameLayer::onEnter() {
    Layer::onEnter();
    updatePropsNum();
}

void UiGameLayer::update(float) {
    updatePropsNum();
}

void UiGameLayer::setStarScore(int first, int second, int third) {
    if (third <= 0) {
        log("UiGameLayer: three-star score %d is not positive; thresholds kept", third);
        return;
    }
    thresholds_ = {static_cast<float>(first), static_cast<float>(second), static_cast<float>(third)};
    const Vec2 centre = bar_->getPosition();
    const Size bar = bar_->getContentSize();
    for (int k = 0; k < 3; ++k)
        markers_[k]->setPosition(centre.x - bar.width / 2 + thresholds_[k] / thresholds_[2] * bar.width,
                                 centre.y - bar.height / 2 - 5.f);
}

void UiGameLayer::setFenshu(int score) {
    scoreLabel_->setString(std::to_string(score));
    // Five digits fit before the bar; a longer score is narrowed rather than
    // run under the bar's frame.
    const float room = barFrame_->getBoundingBox().getMinX() - 2.f - scoreLabel_->getPositionX();
    const float width = scoreLabel_->getContentSize().width;
    scoreLabel_->setScale(width > room && width > 0.f ? room / width : 1.f);
    const float s = static_cast<float>(score);
    bar_->setPercentage(s / thresholds_[2] * 100.f);
    // Lowest first, so the record ends with the highest star reached.
    for (int k = 0; k < 3; ++k)
        if (s >= thresholds_[k]) {
            // Reached just now: the star pops in with a chime.
            if (!earned_[k]->isVisible()) {
                earned_[k]->setScale(2.2f);
                earned_[k]->runAction(EaseBackOut::create(ScaleTo::create(0.35, 1.f)));
                MusicHelper::shared()->playEffect("sound/great.mp3", false);
            }
            earned_[k]->setVisible(true);
            GameData::shared()->winStars = k + 1;
        }
}

void UiGameLayer::tickCounter() {
    pulse(collectedLabel_.get());
}

void UiGameLayer::setCoins(int coins) {
    if (!coinsLabel_ || coins == shownCoins_) return;
    const bool more = coins > shownCoins_;
    shownCoins_ = coins;
    coinsLabel_->setString(std::to_string(coins));
    coinsLabel_->setVisible(coins > 0);
    if (coinIcon_) coinIcon_->setVisible(coins > 0);
    fitPlate(coinsPlate_.get(), {coinIcon_.get(), coinsLabel_.get()});
    if (more) pulse(coinsLabel_.get());
}

void UiGameLayer::pulse(Node* node) {
    if (!node) return;
    node->stopActionByTag(kPulseActionTag);
    const float base = node == ballsLabel_.get() ? 1.2f : 1.f;
    node->setScale(base);
    Ref<Action> tick = Sequence::create(ScaleTo::create(0.08, base * 1.5f), ScaleTo::create(0.15, base));
    tick->setTag(kPulseActionTag);
    node->runAction(tick);
}

void UiGameLayer::setGameType(int) {
    for (Node* n : {static_cast<Node*>(separator_.get()), static_cast<Node*>(collectedLabel_.get()),
                    static_cast<Node*>(totalLabel_.get())})
        n->setVisible(false);
    if (elf_) elf_->setVisible(false);
    if (bird_) bird_->setVisible(false);

    const int kind = GameData::shared()->gameType;
    if (kind != 0 && kind != 3) {
        fitCounterPlate();  // hidden with its counter
        return;
    }
    separator_->setVisible(true);
    collectedLabel_->setVisible(true);
    totalLabel_->setVisible(true);
    if (SkeletonAnimation* f = kind == 0 ? elf_.get() : bird_.get()) f->setVisible(true);
    fitCounterPlate();
}

// The digits are white: where they stand on light art (the cream bar, the
// meadow) a dark plate under them lets them read. Without the picture the
// digits still show.
Ref<ui::ImageView> UiGameLayer::addPlate(int z) {
    Ref<ui::ImageView> plate = ui::ImageView::create(kDigitPlate, ui::TextureResType::PLIST);
    if (!plate) return nullptr;  // logged
    plate->setScale9Enabled(true);
    plate->setVisible(false);  // until its digits show
    addChild(plate, z);
    return plate;
}

void UiGameLayer::fitCounterPlate() {
    fitPlate(counterPlate_.get(), {collectedLabel_.get(), separator_.get(), totalLabel_.get()});
}

void UiGameLayer::setButterfly(int collected) {
    collectedLabel_->setString(std::to_string(collected));
    fitCounterPlate();
}

void UiGameLayer::setButterfly(int collected, int total) {
    setButterfly(collected);
    setAllButterflyl(total);
}

void UiGameLayer::setAllButterflyl(int total) {
    totalLabel_->setString(std::to_string(total));
    fitCounterPlate();
}

void UiGameLayer::setShengYuQiuShuValue(int balls) {
    ballsLabel_->setString(std::to_string(balls));
    fitPlate(ballsPlate_.get(), {ballsLabel_.get()});
}

void UiGameLayer::setShengYuQiuShuVisible(bool visible) {
    ballsLabel_->setVisible(visible);
    fitPlate(ballsPlate_.get(), {ballsLabel_.get()});
}

void UiGameLayer::setShengYuTimesValue(int seconds) {
    timeLabel_->setString(std::to_string(seconds));
}

void UiGameLayer::setShengYuTimesVisible(bool visible) {
    timeBoard_->setVisible(visible);
    timeLabel_->setVisible(visible);
    const float W = Director::getInstance()->getVisibleSize().width;
    const float half = timeBoard_->getContentSize().width / 2;
    const float y = timeBoard_->getPositionY();
    // A second call restarts the slide instead of racing the first one.
    timeBoard_->stopActionByTag(kTimeBoardMoveTag);
    timeBoard_->setPosition(W + half, y);
    Ref<MoveTo> slide = MoveTo::create(kTimeBoardSlideSeconds, {W - half, y});
    slide->setTag(kTimeBoardMoveTag);
    timeBoard_->runAction(slide);
}

void UiGameLayer::setMenuEnabled(bool enabled) {
    menu_->setEnabled(enabled);
}

void UiGameLayer::updatePropsNum() {
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots_[i];
        if (slot.prop == 0) continue;
        const int n = getPropsNum(static_cast<PROPS_TYPE>(slot.prop));
        slot.plus->setVisible(false);
        slot.count->setVisible(false);
        if (i == kAimSlot) {
            // Always on and not for sale here: no plus sign under "max",
            // which would only peek out around it.
            maxMark_->setVisible(true);
            slot.button->setEnabled(false);
            continue;
        }
        if (n < 1) {
            slot.plus->setVisible(true);
        } else {
            slot.count->setString(std::to_string(n));
            slot.count->setVisible(true);
        }
    }
}

int UiGameLayer::getPropsNum(PROPS_TYPE type) const {
    const GameData* g = GameData::shared();
    switch (type) {
        case PROPS_QICAI:
            return g->pPropsNum_QiCai;
        case PROPS_ZHUNXIN:
            return g->pPropsNum_ZhunXin;
        case PROPS_ZHADAN:
            return g->pPropsNum_ZhaDan;
        case PROPS_CHUANCHI:
            return g->pPropsNum_ChuanChi;
        case PROPS_TONGSE:
            return g->pPropsNum_TongSe;
        case PROPS_BUSHU5:
            return g->pPropsNum_BuShu5;
        case PROPS_SHIJIAN10:
            return g->pPropsNum_ShiJian10;
        default:
            return 0;
    }
}

std::string UiGameLayer::getPropsImage(PROPS_TYPE type) {
    const char* name = "skill5.png";
    switch (type) {
        case PROPS_QICAI:
            name = "skill4.png";
            break;
        case PROPS_ZHUNXIN:
            name = "skill2.png";
            break;
        case PROPS_ZHADAN:
            name = "skill3.png";
            break;
        case PROPS_CHUANCHI:
            name = "skill1.png";
            break;
        case PROPS_TONGSE:
            name = "skill6.png";
            break;
        case PROPS_BUSHU5:
            name = "skill7.png";
            break;
        case PROPS_SHIJIAN10:
            name = "skill8.png";
            break;
        default:
            break;
    }
    return std::string("img/ui/") + name;
}

void UiGameLayer::menuPauseCallback(Node*) {
    UIGameDialogLayer::setShowType(UIGameDialogLayer::kShowPause);
    if (Ref<UIGameDialogLayer> dialog = UIGameDialogLayer::create())
        addChild(dialog, kPauseDialogZOrder);
    else
        UIGameDialogLayer::setBackPressed(false);  // no dialog came to clear it
    // The dialog resumes play when it closes.
    if (PhysicsScene* play = SceneManage::shared()->getPhysicsScene()) play->gamePause();
}

void UiGameLayer::menuSkillCallback(Node* sender) {
    const int slot = sender ? sender->getTag() : -1;
    if (slot < 0 || slot >= kSlotCount || slots_[slot].prop == 0) {
        log("UiGameLayer: prop button with unknown slot %d ignored", slot);
        return;
    }
    // A HUD shown without play (a layout check) has nothing to act on.
    PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
    if (!play) return;
    // A shot in flight has taken the loaded ball with it: no prop now, and
    // none is spent.
    if (play->isShotInFlight() || play->isGameOver()) return;
    const auto prop = static_cast<PROPS_TYPE>(slots_[slot].prop);
    if (getPropsNum(prop) < 1) {
        openPurchasePopup(prop);
        return;
    }
    useProp(play, prop);
}

void UiGameLayer::useProp(PhysicsScene* play, PROPS_TYPE prop) {
    GameData* g = GameData::shared();
    // Props that replace the loaded ball need a plain ball resting there.
    const int loaded = play->getReadBallType();
    const bool ordinary = loaded >= 1 && loaded <= 9;
    switch (prop) {
        case PROPS_QICAI:
        case PROPS_CHUANCHI:
            if (!ordinary || !play->replaceShootBall(prop == PROPS_QICAI ? BALL_RAINBOW : BALL_PIERCE))
                return;
            g->appendSkillItem(prop, -1);
            break;
        case PROPS_ZHADAN:
            if (!ordinary) return;
            if (play->replaceShootBall(BALL_BOMB)) g->appendSkillItem(prop, -1);
            // Pressing the bomb is what the bomb tip asked for, whether the
            // ball could be swapped this very moment or not.
            if (play->getGuideTip() && play->getGuideTipKind() == GUIDE_TIP_BOMB) {
                play->removeGuideTip();
                g->pGuideZhaDan = false;
            }
            break;
        case PROPS_BUSHU5:
            g->appendSkillItem(prop, -1);
            g->shengYuQiuShu += 5;
            play->creatReadyBall();
            play->uiSetShengYuQiuShuValue(g->shengYuQiuShu + 1);
            break;
        case PROPS_SHIJIAN10:
            g->appendSkillItem(prop, -1);
            play->addExtraSeconds(10);
            break;
        default:
            return;
    }
    g->saveData();
    LotuseedCallJava::onUseItem(std::to_string(prop).c_str(), 1);
}

void UiGameLayer::openPurchasePopup(PROPS_TYPE prop) {
    // Coins buy every prop but the pierce ball, which costs diamonds.
    const int currency = prop == PROPS_CHUANCHI ? 2 : 1;
    int price = 280;
    if (prop == PROPS_ZHADAN) price = 320;
    if (prop == PROPS_CHUANCHI) price = 380;
    // The popup pauses play while it is open and resumes it when it closes.
    Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(prop, currency, price, true);
    if (!popup) {
        log("UiGameLayer: the purchase popup for prop %d could not be made", static_cast<int>(prop));
        return;
    }
    popup->setOrigin(DaoJuPopLayer::kOriginGame);
    addChild(popup, kPurchasePopupZOrder);
}

bool UiGameLayer::isBackKeyAllowed() const {
    if (!menu_->isEnabled()) return false;  // play has ended
    // A tutorial spotlight wants its own control used, not a pause.
    if (const Node* root = getScene()) {
        if (showsSpotlight(root)) return false;
    } else if (const Node* p = getParent(); p && showsSpotlight(p)) {
        return false;
    }
    // A dialog already open has paused play and answers Back itself.
    if (const PhysicsScene* play = SceneManage::shared()->getPhysicsScene(); play && play->isPaused())
        return false;
    return true;
}

float UiGameLayer::getStarThreshold(int star) const {
    return star >= 1 && star <= 3 ? thresholds_[star - 1] : 0.f;
}

Sprite* UiGameLayer::getStarMarker(int index) const {
    return index >= 0 && index < 3 ? markers_[index].get() : nullptr;
}

Sprite* UiGameLayer::getEarnedStar(int index) const {
    return index >= 0 && index < 3 ? earned_[index].get() : nullptr;
}

int UiGameLayer::getSlotProp(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].prop : 0;
}

MenuItemSprite* UiGameLayer::getPropButton(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].button.get() : nullptr;
}

Sprite* UiGameLayer::getPropBubble(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].bubble.get() : nullptr;
}

Sprite* UiGameLayer::getPlusSign(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].plus.get() : nullptr;
}

Label* UiGameLayer::getCountLabel(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].count.get() : nullptr;
}

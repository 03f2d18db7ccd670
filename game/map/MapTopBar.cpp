/*
 * Draws the map's resource display and buttons as children of the SceneMap and keeps them in step
 * with the shared GameData. build has to succeed first; onEnter then fills in the stored values,
 * while restoreLives, updateLabels and serveRequests bring the view up to date whenever they are
 * called. calcAllStarPercentage sets nextThreshold_ and starKind_, which decide whether the star
 * button beats and which dialog it opens. An ad's answer and the end of the beat are only noted as
 * flags, and a later call acts on them.
 */
#include "game/map/MapTopBar.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/app/HostEvent.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/data/XmlDataMgr.h"
#include "game/map/SceneMap.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIGiftLayer.h"

using namespace quill;

namespace {

// The bar's own sheet, loaded with the first map.
const char* const kSheet = "img/plistMapBar.plist";
const std::string kUiFrames = "img/ui/";
const char* const kDigits = "img/num/shuzi2.png";
constexpr int kDigitWidth = 19, kDigitHeight = 17;

// The tips table's entry for "no gold-coin mode left today".
constexpr int kGoldModeUsedUp = 2;

constexpr float kEntranceWait = 0.2f;
constexpr float kEntranceStep = 0.2f;
constexpr float kGlowHalfTurn = 0.8f;
constexpr float kClusterScale = 0.8f;

// Kept outside the class objects, so one registration serves every bar built afterwards. A button
// whose factory is empty does nothing. The pet shop's factory is read in build, the other two at
// each tap.
MapTopBar::DialogFactory s_propsShopFactory;
MapTopBar::DialogFactory s_petShopFactory;
MapTopBar::StarDialogFactory s_starDialogFactory;

Ref<Sprite> uiSprite(const char* name) {
    return Sprite::createWithSpriteFrameName(kUiFrames + name);
}

// The digit strip starts at '.', so '0', two characters later, is its third cell.
Ref<Label> digits(const char* text) {
    Ref<Label> l = Label::createWithCharMap(kDigits, kDigitWidth, kDigitHeight, '.');
    if (l) l->setString(text);
    return l;
}

void setNumber(Label* label, int n) {
    if (label) label->setString(std::to_string(n));
}

// Two digits: "%d" above 9, else "0%d".
void setTwoDigits(Label* label, int n) {
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, n > 9 ? "%d" : "0%d", n);
    label->setString(text);
}

// A null node is ignored, which covers optional parts whose picture was missing.
void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Wait, arrive, overshoot to the middle point, settle.
Ref<Action> entrance(Vec2 p, Vec2 middle) {
    // The wait and three moves take 0.2 s each, 0.8 s in all. The last move ends on p, so the node
    // rests exactly where the layout put it.
    return Sequence::create(DelayTime::create(kEntranceWait), MoveTo::create(kEntranceStep, p),
                            MoveTo::create(kEntranceStep, middle), MoveTo::create(kEntranceStep, p));
}

void enter(Node* node, Vec2 from, Ref<Action> (*action)(Vec2)) {
    if (!node) return;
    // The current position is taken as the destination, so the node must already be laid out.
    // Running this again in mid-move would make a passing point the new resting place.
    Vec2 p = node->getPosition();
    node->setPosition(p + from);
    node->runAction(action(p));
}

}  // namespace

void MapTopBar::setPropsShopFactory(DialogFactory factory) {
    s_propsShopFactory = std::move(factory);
}

void MapTopBar::setPetShopFactory(DialogFactory factory) {
    s_petShopFactory = std::move(factory);
}

void MapTopBar::setStarDialogFactory(StarDialogFactory factory) {
    s_starDialogFactory = std::move(factory);
}

MapTopBar::MapTopBar(SceneMap* map) : map_(map) {}

// Creates a button and puts it into menu_, which must exist by then. Null means a picture is
// missing. The menu keeps the item alive, so callers can store a bare pointer to it.
Ref<MenuItemSprite> MapTopBar::menuButton(const char* frame, const char* name, float scale, bool scalePressed,
                                          MenuItem::Callback callback) {
    // The two states need a sprite each, because both become parts of the same item.
    Ref<Sprite> normal = uiSprite(frame);
    Ref<Sprite> pressed = uiSprite(frame);
    if (!normal || !pressed) return nullptr;
    if (scalePressed) {
        pressed->setScale(1.05f);
        pressed->setPosition(-3.f, -2.f);
    }
    Ref<MenuItemSprite> item = MenuItemSprite::create(normal, pressed, std::move(callback));
    if (!item) return nullptr;
    item->setName(name);
    item->setScale(scale);
    menu_->addChild(item);
    return item;
}

bool MapTopBar::build() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // One known frame stands for the whole sheet: if it is cached, the file is not loaded again. A
    // failed load is only logged here; the build steps then fail on the missing pictures.
    if (!frames->getSpriteFrameByName(kUiFrames + "title_bg.png") && !frames->addSpriteFramesWithFile(kSheet))
        log("MapTopBar: cannot load %s", kSheet);

    Ref<Menu> menu = Menu::create();
    if (!menu) return false;
    // With the menu at the origin, its items use the map's coordinates and can be lined up with
    // the title bar and frame directly.
    menu->setPosition(0.f, 0.f);
    menu_ = menu.get();
    // The order matters: the other two steps measure from titleBar_, which buildTitle sets, and &&
    // stops before they could use it unset.
    const bool built = buildTitle() && buildStarButton() && buildSideButtons();
    // Over the title bar and the resource frame, which the lives button stands on.
    map_->addChild(menu, kZOrder);
    // The menu has joined the map even when a step failed, so menu_ and the buttons in it do not
    // dangle once the local reference ends.
    if (!built) {
        log("MapTopBar: the top bar's pictures are missing");
        return false;
    }
    buildCluster();
    if (s_petShopFactory) petShop_ = s_petShopFactory();
    // This comes last because it reads the final position of every node it moves.
    runEntrance();
    return true;
}

bool MapTopBar::buildTitle() {
    Size visible = Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    Ref<Sprite> title = uiSprite("title_bg.png");
    Ref<Sprite> frame = uiSprite("kuang004.png");
    if (!title || !frame) return false;
    const float th = title->getContentSize().height;
    // The bar's upper edge lies 50 above the screen. With H = 960 and a height of 150 the centre
    // is at 935 and the lower edge at 860.
    title->setPosition(W / 2, H - th / 2 + 50.f);
    map_->addChild(title, kZOrder);
    titleBar_ = title.get();

    const float kh = frame->getContentSize().height;
    frame->setPosition(W / 2, H - kh / 2);
    map_->addChild(frame, kZOrder);
    resourceFrame_ = frame.get();
    const Vec2 k = frame->getPosition();

    Ref<Sprite> heart = uiSprite("icon2.png");
    Ref<Sprite> heartPressed = uiSprite("icon2.png");
    if (!heart || !heartPressed) return false;
    heart->setScale(0.76f);
    heart->setPosition(15.f, 8.f);
    heartPressed->setScale(1.05f);
    heartPressed->setPosition(5.f, 0.f);
    // The callback holds a bare this, as do the bar's other buttons, so the bar must live as long
    // as they can be tapped.
    Ref<MenuItemSprite> life = MenuItemSprite::create(
        heart, heartPressed, [this](Node* sender) { map_->menuAddLifeCallback(sender); });
    if (!life) return false;
    life->setName("AddLife");
    life->setPosition(k.x - 146.f, k.y - 10.f);
    menu_->addChild(life);
    lifeButton_ = life.get();
    // The plus sign is decoration: without its picture the bar still works, so this does not fail
    // the build.
    if (Ref<Sprite> plus = uiSprite("paopaojia003.png")) {
        plus->setScale(0.8f);
        plus->setPosition(54.f, 17.f);
        life->addChild(plus);
    }
    Ref<Label> lives = digits("0");
    Ref<Label> coins = digits("0");
    Ref<Label> minutes = digits("00");
    Ref<Label> seconds = digits("00");
    Ref<Sprite> colon = uiSprite("tfenge.png");
    Ref<Sprite> full = uiSprite("quanman.png");
    if (!lives || !coins || !minutes || !seconds || !colon || !full) return false;
    lives->setScale(0.9f);
    lives->setPosition(38.f, 33.f);
    life->addChild(lives);
    livesLabel_ = lives.get();

    // Anchored at its left edge, the number grows to the right and stays clear of whatever stands
    // before it.
    coins->setAnchorPoint({0.f, 0.5f});
    coins->setScale(0.8f);
    coins->setPosition(320.f, 28.f);
    frame->addChild(coins);
    coinsLabel_ = coins.get();
    minutes->setScale(0.7f);
    minutes->setPosition(143.f, 28.f);
    frame->addChild(minutes);
    minutesLabel_ = minutes.get();
    seconds->setScale(0.7f);
    seconds->setPosition(183.f, 28.f);
    frame->addChild(seconds);
    secondsLabel_ = seconds.get();
    colon->setPosition(163.f, 28.f);
    frame->addChild(colon);
    timerColon_ = colon.get();
    // The mark shares its place with the colon; restoreLives shows one and hides the other.
    full->setScale(0.8f);
    full->setPosition(163.f, 28.f);
    frame->addChild(full);
    fullMark_ = full.get();
    return true;
}

bool MapTopBar::buildStarButton() {
    // The title bar's lower edge, from which the star button and the side buttons hang.
    const float T = titleBar_->getPositionY() - titleBar_->getContentSize().height / 2;
    Ref<MenuItemSprite> button =
        menuButton("kuang005.png", "StarButton", 0.9f, true, [this](Node*) { menuAllStarsCallback(); });
    if (!button) return false;
    button->setPosition(50.f, T - 40.f);
    starButton_ = button.get();
    const Size s = button->getContentSize();
    const Vec2 barAt{s.width / 2, 18.f};

    Ref<Sprite> trough = uiSprite("StarCollectProgressBg.png");
    Ref<ProgressTimer> bar = ProgressTimer::create(uiSprite("StarCollectProgress.png"));
    if (!trough || !bar) return false;
    trough->setScale(1.2f);
    trough->setPosition(barAt);
    button->addChild(trough);
    bar->setType(ProgressTimer::Type::Bar);
    // Midpoint 0 and a change rate of 1 in x only make the bar grow from left to right at full
    // height.
    bar->setMidpoint({0.f, 0.f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setScale(1.2f);
    bar->setPosition(barAt);
    button->addChild(bar);
    starBar_ = bar.get();

    // "stars/target" over the bar, the slash in the middle.
    Ref<Node> counters = Node::create();
    Ref<Label> stars = digits("0");
    Ref<Label> target = digits("0");
    Ref<Sprite> slash = Sprite::createWithSpriteFrameName("img/game/fengang.png");
    if (!counters || !stars || !target || !slash) return false;
    counters->setPosition(barAt);
    // Stars are anchored right and the target left, so both numbers grow away from the slash
    // however many digits they have.
    stars->setAnchorPoint({1.f, 0.5f});
    stars->setScale(0.65f);
    stars->setPosition(-4.f, 0.f);
    slash->setScale(0.7f);
    target->setAnchorPoint({0.f, 0.5f});
    target->setScale(0.5f);
    target->setPosition(4.f, -1.f);
    counters->addChild(stars);
    counters->addChild(slash);
    counters->addChild(target);
    button->addChild(counters);
    starCounters_ = counters.get();
    starsLabel_ = stars.get();
    targetLabel_ = target.get();

    Ref<Sprite> max = uiSprite("max.png");
    Ref<Sprite> badge = uiSprite("prompt.png");
    // The badge's digit is fixed: it says that a reward is ready, not how many are.
    Ref<Label> one = digits("1");
    if (!max || !badge || !one) return false;
    max->setPosition(barAt);
    max->setVisible(false);
    button->addChild(max);
    maxMark_ = max.get();
    badge->setScale(0.9f);
    badge->setPosition(s.width - 8.f, s.height - 8.f);
    badge->setVisible(false);
    one->setAnchorPoint({0.f, 0.f});
    one->setScale(0.6f);
    one->setPosition(9.f, 12.f);
    badge->addChild(one);
    button->addChild(badge);
    starBadge_ = badge.get();
    return true;
}

bool MapTopBar::buildSideButtons() {
    const float W = Director::getInstance()->getVisibleSize().width;
    const float T = titleBar_->getPositionY() - titleBar_->getContentSize().height / 2;
    Ref<MenuItemSprite> gold =
        menuButton("jinbimoshi.png", "GoldMode", 0.85f, true, [this](Node*) { menuJinBiMoShiCallback(); });
    Ref<MenuItemSprite> free =
        menuButton("freecoins2.png", "FreeCoins", 0.9f, true, [this](Node*) { menuFreeCoinsCallback(); });
    Ref<MenuItemSprite> props =
        menuButton("menu5.png", "PropsShop", 0.9f, true, [this](Node*) { menuDaojushangdianCallback(); });
    Ref<MenuItemSprite> pets =
        menuButton("menu4.png", "PetShop", 0.85f, false, [this](Node*) { menuChongwuShangdianCallback(); });
    if (!gold || !free || !props || !pets) return false;
    gold->setPosition(50.f, T - 140.f);
    free->setPosition(W - 50.f, T - static_cast<float>(rightColumnStep_ + 30));
    props->setPosition(W - 50.f, 55.f);
    pets->setPosition(W - 140.f, 60.f);
    goldButton_ = gold.get();
    freeCoinsButton_ = free.get();
    propsShopButton_ = props.get();
    petShopButton_ = pets.get();

    Ref<Sprite> badge = uiSprite("prompt.png");
    Ref<Label> chances = digits("0");
    Ref<Sprite> glow = uiSprite("brilliant.png");
    if (!badge || !chances || !glow) return false;
    badge->setPosition(75.f, 75.f);
    chances->setAnchorPoint({0.f, 0.f});
    chances->setScale(0.6f);
    chances->setPosition(9.f, 12.f);
    badge->addChild(chances);
    // As a child of the gold button, the badge moves along with it during the entrance.
    gold->addChild(badge);
    goldBadge_ = badge.get();
    goldChancesLabel_ = chances.get();

    glow->setPosition(50.f, T - 140.f);
    // The glow belongs to the map and not to the button, so it can turn alone. In return, hiding
    // or moving the button means doing the same to the glow.
    map_->addChild(glow, kGlowZOrder);
    // Two half turns of 0.8 s make a full turn every 1.6 s.
    glow->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(kGlowHalfTurn, -180.f), RotateTo::create(kGlowHalfTurn, -360.f))));
    goldGlow_ = glow.get();
    return true;
}

void MapTopBar::buildCluster() {
    // Back at the bottom, settings last so that it lies on top while folded.
    const std::pair<const char*, ClusterTag> buttons[] = {{"iconfanhui.png", kTagBack},
                                                          {"music1.png", kTagMusic},
                                                          {"voice1.png", kTagVoice},
                                                          {"menu6.png", kTagSettings}};
    // Indexed by the tag's value, so a change to the ClusterTag numbers has to be matched here.
    const char* const names[] = {"", "Settings", "Music", "Voice", "Back"};
    for (const auto& [frame, tag] : buttons) {
        Ref<ui::Button> b = ui::Button::create(kUiFrames + frame, "", "", ui::TextureResType::PLIST);
        // A missing picture drops only this button and build still succeeds, which is why the
        // cluster's pointers are checked before use.
        if (!b) continue;
        b->setTag(tag);
        b->setName(names[tag]);
        // All four start on the same spot, which is the folded state; foldCluster spreads them.
        b->setPosition(40.f, 40.f);
        b->setScale(kClusterScale);
        b->addTouchEventListener(
            [this](Node* sender, ui::TouchEventType type) { buttonTouchEvent(sender, type); });
        map_->addChild(b, kZOrder);
        switch (tag) {
            case kTagBack:
                backButton_ = b.get();
                break;
            case kTagMusic:
                musicButton_ = b.get();
                break;
            case kTagVoice:
                voiceButton_ = b.get();
                break;
            case kTagSettings:
                settingsButton_ = b.get();
                break;
        }
        // Only the two switches carry an "off" mark. onEnter sets it from the stored settings and
        // each tap updates it.
        if (tag == kTagMusic || tag == kTagVoice) {
            if (Ref<Sprite> off = uiSprite("closed.png")) {
                off->setPosition(20.f, 20.f);
                b->addChild(off);
                (tag == kTagMusic ? musicOffMark_ : voiceOffMark_) = off.get();
            }
        }
    }
}

void MapTopBar::runEntrance() {
    // Offsets from the resting place to the start, so a node given right comes in from the right.
    const Vec2 up{0.f, kEntranceShift}, left{-kEntranceShift, 0.f}, right{kEntranceShift, 0.f};
    enter(resourceFrame_, up, &getTitleAction);
    // The heart is a menu item and not part of the frame, so it needs the same move to arrive
    // together with it.
    enter(lifeButton_, up, &getTitleAction);
    enter(starButton_, left, &getLeftAction);
    enter(goldButton_, right, &getLeftAction);
    for (Node* n : {static_cast<Node*>(freeCoinsButton_), static_cast<Node*>(propsShopButton_),
                    static_cast<Node*>(petShopButton_), static_cast<Node*>(goldGlow_)})
        enter(n, right, &getRightAction);
}

// The three variants differ only in the overshoot of 10 units: for a rest at (100, 900) this one
// passes through (100, 910).
Ref<Action> MapTopBar::getTitleAction(Vec2 p) {
    return entrance(p, p + Vec2{0.f, 10.f});
}

Ref<Action> MapTopBar::getLeftAction(Vec2 p) {
    return entrance(p, p - Vec2{10.f, 0.f});
}

Ref<Action> MapTopBar::getRightAction(Vec2 p) {
    return entrance(p, p + Vec2{10.f, 0.f});
}

// Brings the bar in line with the stored record. The star total is recounted before
// calcAllStarPercentage, which reads it, and the test after that needs the nextThreshold_ it has
// just set.
void MapTopBar::onEnter() {
    GameData* data = GameData::shared();
    setLifeNum(data->pLifeNumber);
    setJinbiNum(data->pJinbiNumber);
    data->pAllStarsNumber = GameData::getAllStarNum();
    calcAllStarPercentage();
    if (nextThreshold_ != -1 && data->pAllStarsNumber >= nextThreshold_) {
        show(starBadge_, true);
        runStarCollectAction();
    }
    show(musicOffMark_, !data->musicSwitch);
    show(voiceOffMark_, !data->voiceSwitch);

    // A new day brings three gold-coin entries, once the first level is won.
    const int today = Tools::getNowTimeTm()->tm_yday;
    // Days are compared for being different, not later, and the refill sets the count, so unused
    // entries do not add up.
    if (today != data->pMeiRiJinBiMoShiDay && data->pUnlockLevel > 0) {
        data->pMeiRiJinBiMoShiDay = today;
        data->pMeiRiJinBiMoShiChances = kDailyGoldChances;
    }
    refreshGoldMode();
}

// Before the first win the button and its glow are hidden. With no entries left only the badge
// goes: the button stays, so that a tap can explain why nothing starts.
void MapTopBar::refreshGoldMode() {
    GameData* data = GameData::shared();
    if (data->pUnlockLevel == 0) {
        show(goldButton_, false);
        show(goldGlow_, false);
    } else if (data->pMeiRiJinBiMoShiChances < 1) {
        show(goldBadge_, false);
    } else {
        show(goldBadge_, true);
        setNumber(goldChancesLabel_, data->pMeiRiJinBiMoShiChances);
    }
}

// onEnter starts a new beat whenever a reward is ready, so the old one ends here; otherwise two
// would run on the button at once.
void MapTopBar::onExit() {
    if (starButton_) starButton_->stopActionByTag(kStarPulseTag);
}

// Gives the lives earned since pRestoreLifeStartTime and shows the time to the next one. At or
// above the cap the clock gives way to the "full" mark, and lives beyond the cap are left as they
// are.
void MapTopBar::restoreLives() {
    GameData* data = GameData::shared();
    const long now = Tools::getNowTimeSec();
    if (data->pLifeNumber > kRestoreCap - 1) {
        show(minutesLabel_, false);
        show(secondsLabel_, false);
        show(timerColon_, false);
        show(fullMark_, true);
        return;
    }
    long c = now - data->pRestoreLifeStartTime;
    // Several lives can be due after a long absence. If 2.5 periods have passed and the cap allows
    // it, two lives are given and half a period stays on the clock.
    while (c > kRestoreSeconds && data->pLifeNumber <= kRestoreCap - 1) {
        data->pLifeNumber = std::min(kRestoreCap, data->pLifeNumber + 1);
        // The start moves by one whole period and is not set to now, which would throw away the
        // time already waited.
        data->pRestoreLifeStartTime += kRestoreSeconds;
        data->saveData();
        c = now - data->pRestoreLifeStartTime;
    }
    // With 125 seconds left the labels read 02 and 05.
    const long left = kRestoreSeconds - c;
    setTimeFen(static_cast<int>(left / 60));
    setTimeMiao(static_cast<int>(left % 60));
    show(minutesLabel_, true);
    show(secondsLabel_, true);
    show(timerColon_, true);
    show(fullMark_, false);
}

// Copies the record into the labels and ends the beat if updateStarCollect has asked for it. The
// stars are not recounted here; the total is the one in pAllStarsNumber.
void MapTopBar::updateLabels() {
    GameData* data = GameData::shared();
    setLifeNum(data->pLifeNumber);
    setJinbiNum(data->pJinbiNumber);
    calcAllStarPercentage();
    if (stopStarPulse_) {
        show(starBadge_, false);
        if (starButton_) {
            starButton_->stopAllActions();
            starButton_->setScale(1.f);
        }
        stopStarPulse_ = false;
    }
}

// Turns an ad's answer noted by adPayCallback into a gift dialog on the map. Without an answer it
// returns at once, so it can be called often.
void MapTopBar::serveRequests() {
    if (!adAnswered_) return;
    // The no-video type is the default and a success replaces it. Both are set on the class, so
    // they have to come before create.
    UIGiftLayer::setShowType(GIFT_TYPE_NO_VIDEO);
    if (adSuccess_) {
        UIGiftLayer::setShowType(GIFT_TYPE_AD_REWARD);
        if (adRequestCode_ == kFreeCoinsEvent) UIGiftLayer::setAdRewards(HostEvent::kVideoCoins, false);
    }
    if (Ref<UIGiftLayer> gift = UIGiftLayer::create()) map_->addChild(gift, kDialogZOrder);
    // Cleared even if the dialog could not be made, so one answer is served only once.
    adAnswered_ = false;
    adSuccess_ = false;
}

// Reaches the heart, star, gold, free-coins and shop buttons. The settings cluster is not in this
// menu and keeps reacting.
void MapTopBar::setMenuEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
}

void MapTopBar::setLifeNum(int n) {
    setNumber(livesLabel_, n);
}

void MapTopBar::setJinbiNum(int n) {
    setNumber(coinsLabel_, n);
}

void MapTopBar::setAllStarsNum(int n) {
    setNumber(starsLabel_, n);
}

void MapTopBar::setAllStarsTargetNum(int n) {
    setNumber(targetLabel_, n);
}

void MapTopBar::setTimeFen(int minutes) {
    setTwoDigits(minutesLabel_, minutes);
}

void MapTopBar::setTimeMiao(int seconds) {
    setTwoDigits(secondsLabel_, seconds);
}

namespace {
// Stars the next reward needs, -1 when all are claimed.
int thresholdOf(int reward) {
    // The target comes from a formula and not from collectStarData, so the two have to be changed
    // together.
    return reward < MapTopBar::kStarRewardCount ? MapTopBar::kStarsPerReward * (reward + 1) : -1;
}
}  // namespace

// Works out the star button's bar, numbers and kind from the star total and the next reward.
// Callers rely on nextThreshold_ and starKind_ being fresh afterwards.
void MapTopBar::calcAllStarPercentage() {
    GameData* data = GameData::shared();
    const int stars = data->pAllStarsNumber;
    nextThreshold_ = thresholdOf(data->pCollectStarLevel);
    // With all rewards claimed there is no target to divide by: the bar is full, the "max" mark
    // replaces the numbers, and the kind makes taps do nothing.
    if (nextThreshold_ == -1) {
        starKind_ = kStarKindNone;
        if (starBar_) starBar_->setPercentage(100.f);
        show(maxMark_, true);
        show(starCounters_, false);
        show(starBadge_, false);
        return;
    }
    show(maxMark_, false);
    show(starCounters_, true);
    setAllStarsTargetNum(nextThreshold_);
    // The fraction is cut off, so 10 stars of 15 give 66. Anything short of the target stays below
    // 100, so 100 can stand for "ready" below.
    const int percent =
        stars >= nextThreshold_ ? 100 : static_cast<int>(static_cast<float>(stars) / nextThreshold_ * 100.f);
    if (starBar_) starBar_->setPercentage(static_cast<float>(percent));
    starKind_ = percent == 100 ? kStarKindReady : kStarKindProgress;
    setAllStarsNum(stars);
}

void MapTopBar::runStarCollectAction() {
    if (!starButton_) return;
    // One beat swells and shrinks twice and then rests, 1.5 s in all.
    Ref<Action> beat = RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3, 1.15f), ScaleTo::create(0.15, 0.9f),
                         ScaleTo::create(0.3, 1.15f), ScaleTo::create(0.15, 0.9f), DelayTime::create(0.6)));
    Ref<Action> pulse = Speed::create(beat, 1.0);
    // The tag goes on the outer action, since that is the one the button runs and onExit looks up.
    pulse->setTag(kStarPulseTag);
    starButton_->runAction(pulse);
}

// Checks whether the beat still has a reason after pCollectStarLevel has changed. If the stars
// already cover the next reward too, it goes on; if not, the flag leaves the stopping to
// updateLabels.
void MapTopBar::updateStarCollect() {
    GameData* data = GameData::shared();
    nextThreshold_ = thresholdOf(data->pCollectStarLevel);
    if (nextThreshold_ != -1 && data->pAllStarsNumber >= nextThreshold_) return;
    stopStarPulse_ = true;
}

void MapTopBar::addDialog(const Ref<Node>& dialog) {
    if (dialog) map_->addChild(dialog, kDialogZOrder);
}

// The kind and target passed on are those of the last calcAllStarPercentage, so the dialog agrees
// with what the button shows.
void MapTopBar::menuAllStarsCallback() {
    if (starKind_ == kStarKindNone) return;
    if (!s_starDialogFactory) return;
    addDialog(s_starDialogFactory(starKind_, GameData::shared()->pAllStarsNumber, nextThreshold_, map_));
}

// Starts the gold-coin level or, with no entries left, shows the tip and stays on the map.
void MapTopBar::menuJinBiMoShiCallback() {
    GameData* data = GameData::shared();
    if (data->pMeiRiJinBiMoShiChances < 1) {
        const char* text = XmlDataMgr::getInstance()->getPropValue(kGoldModeUsedUp, XmlDataMgr::kTipsInfo);
        PopupToolsLayer::showToast(map_, text ? text : "", kToastFont);
        return;
    }
    // The gold level spends no life.
    data->jinBiMoShi = 1;
    // The level file is in place before the scene change is requested; snprintf cuts a name that
    // is too long and still ends it with a zero.
    std::snprintf(data->jinBiMoShiLevelFile, sizeof data->jinBiMoShiLevelFile, "%s", kGoldLevelFile);
    SceneManage::shared()->replaceToSceneLoadIng(SCENE_TYPE_GAME);
    // The entry is spent on starting the level, whatever its result, and saved at once so that a
    // restart does not bring it back.
    data->pMeiRiJinBiMoShiChances -= 1;
    data->saveData();
}

// The answer goes to the map's adPayCallback, so nothing is granted at the tap itself.
void MapTopBar::menuFreeCoinsCallback() {
    HostEvent::send(kFreeCoinsEvent, map_, &SceneMap::adPayCallback);
}

void MapTopBar::menuDaojushangdianCallback() {
    if (s_propsShopFactory) addDialog(s_propsShopFactory());
}

// The pet shop is one object that is used again, so it is added only while it has no parent; a
// second tap with the shop open does nothing.
void MapTopBar::menuChongwuShangdianCallback() {
    if (petShop_ && !petShop_->getParent()) addDialog(petShop_);
}

// Only notes the answer and leaves the dialog to serveRequests. data is tested for null, which
// means failure, and is not kept. The event code is read now, to be compared later.
void MapTopBar::adPayCallback(void* data) {
    adAnswered_ = true;
    adSuccess_ = data != nullptr;
    adRequestCode_ = HostEvent::getEvent();
}

void MapTopBar::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    // Press and move events are dropped, so one tap acts once, on release.
    if (type != ui::TouchEventType::ENDED || !sender) return;
    switch (sender->getTag()) {
        case kTagSettings:
            foldCluster();
            break;
        case kTagMusic:
            switchMusic();
            break;
        case kTagVoice:
            switchVoice();
            break;
        case kTagBack:
            SceneManage::shared()->replaceToSceneLoadIng(SCENE_TYPE_COVER);
            break;
        default:
            break;
    }
}

// Opens or closes the cluster around the settings button, which itself stays put.
void MapTopBar::foldCluster() {
    if (!settingsButton_) return;
    const Vec2 s = settingsButton_->getPosition();
    // Back goes highest, then music, then voice just above settings.
    ui::Button* const folding[] = {voiceButton_, musicButton_, backButton_};
    // Stopping the running moves first lets a quick second tap turn the buttons back from wherever
    // they are.
    for (ui::Button* b : folding)
        if (b) b->stopAllActions();
    settingsOpen_ = !settingsOpen_;
    float step = 0.f;
    for (ui::Button* b : folding) {
        // The step grows even for a missing button, so the others keep their places: voice at one
        // step, music at two, back at three.
        step += kFoldStep;
        if (b) b->runAction(MoveTo::create(kFoldSeconds, settingsOpen_ ? s + Vec2{0.f, step} : s));
    }
}

void MapTopBar::switchMusic() {
    // The helper flips the setting and returns whether music is now on; the mark shows the
    // opposite.
    show(musicOffMark_, !MusicHelper::shared()->switchMusic());
}

// Unlike music, the voice setting is flipped and saved right here.
void MapTopBar::switchVoice() {
    GameData* data = GameData::shared();
    data->voiceSwitch = !data->voiceSwitch;
    data->saveData();
    show(voiceOffMark_, !data->voiceSwitch);
}

// Null if that button's picture was missing or the tag is not one of the four.
ui::Button* MapTopBar::getClusterButton(ClusterTag tag) const {
    switch (tag) {
        case kTagSettings:
            return settingsButton_;
        case kTagMusic:
            return musicButton_;
        case kTagVoice:
            return voiceButton_;
        case kTagBack:
            return backButton_;
    }
    return nullptr;
}

// Reads what is on screen and not the record: "full", or minutes and seconds such as "02:05".
std::string MapTopBar::getTimerText() const {
    if (fullMark_ && fullMark_->isVisible()) return "full";
    if (!minutesLabel_ || !secondsLabel_) return "";
    return minutesLabel_->getString() + ":" + secondsLabel_->getString();
}

// Adds its keys to the caller's object and leaves the others alone. starKind is as fresh as the
// last calcAllStarPercentage.
void MapTopBar::writeState(nlohmann::json& out) const {
    GameData* data = GameData::shared();
    out["lives"] = data->pLifeNumber;
    out["timer"] = getTimerText();
    out["goldChances"] = data->pMeiRiJinBiMoShiChances;
    out["starKind"] = starKind_;
    out["starsTotal"] = data->pAllStarsNumber;
}

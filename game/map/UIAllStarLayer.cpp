/*
 * Runs the star dialog over the map in one of two kinds: a progress panel with the stars still
 * missing and levels worth replaying, or a reward panel that hands out its items one press at a
 * time. The static showType picks the kind, so it must be set before create, whose init builds the
 * matching panel; the first onEnter then fills it. In the reward kind each press sends the shown
 * item flying and brings up the next. Only the press that finds none left credits the whole
 * reward, saves it and moves pCollectStarLevel on. The reward is looked up through that index each
 * time, so the index must not change before the crediting.
 */
#include "game/map/UIAllStarLayer.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/data/GameData.h"
#include "game/map/CollectStarData.h"
#include "game/map/SceneMap.h"
#include "game/playui/UiGameLayer.h"
#include "game/shops/UIPackageLayer.h"

using namespace quill;

namespace {

const char* const kCoinKey = "coinNum";
const char* const kDiamondKey = "diamondNum";
// Played levels with at most this many stars are worth another go.
constexpr int kLowStars = 2;

struct GiftItem {
    std::string icon;
    int amount = 0;
};

// The next item of a reward, consuming it from the gift data or the prop
// pairs; none when the reward is used up. Diamonds come only once the coins
// entry is gone, and an amount of 0 is passed over without being consumed,
// so a reward without coins goes straight to its props.
std::optional<GiftItem> takeNextGift(std::map<std::string, int>& gift, int& itemIndex,
                                     const CollectInfo* info) {
    // A reward of 100 coins, 5 diamonds and one prop gives the coins, the diamonds, the prop and
    // then none over four calls.
    if (!gift.empty()) {
        auto coins = gift.find(kCoinKey);
        if (coins == gift.end()) {
            auto diamonds = gift.find(kDiamondKey);
            if (diamonds != gift.end() && diamonds->second > 0) {
                GiftItem item{UIAllStarLayer::kZuanshiFrame, diamonds->second};
                gift.erase(diamonds);
                return item;
            }
        } else if (coins->second > 0) {
            // The amount is copied out before the erase, which ends the iterator's life.
            GiftItem item{UIAllStarLayer::kJinbiFrame, coins->second};
            gift.erase(coins);
            return item;
        }
    }
    if (!info || itemIndex >= CollectStar::kPropPairs) return std::nullopt;
    const int type = CollectStar::propType(*info, itemIndex);
    // A type below 1 ends the list. The index stays put, so further calls end here as well.
    if (type < 1) return std::nullopt;
    ++itemIndex;
    return GiftItem{UiGameLayer::getPropsImage(static_cast<PROPS_TYPE>(type)),
                    CollectStar::propCount(*info, itemIndex - 1)};
}

// Null stands for no reward at the current index, and the callers check for it.
const CollectInfo* currentReward() {
    return CollectStar::reward(GameData::shared()->pCollectStarLevel);
}

// A widget of a loaded layout; a missing one is logged.
template <class T>
T* findIn(Node* root, const char* file, const char* name) {
    // A null root is accepted, so the builders can pass on the result of a failed loadPanel and
    // stop at their one required button.
    T* found = root ? ui::Helper::seekByName<T>(root, name) : nullptr;
    if (!found) log("UIAllStarLayer: %s has no %s", file, name);
    return found;
}

void setShown(Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

}  // namespace

int UIAllStarLayer::showType = UIAllStarLayer::kKindProgress;
UIAllStarLayer* UIAllStarLayer::allStarLayer = nullptr;

// A kind of 0 or less keeps the kind set before.
void UIAllStarLayer::setShowType(int kind) {
    if (kind > 0) showType = kind;
}

Ref<UIAllStarLayer> UIAllStarLayer::create() {
    Ref<UIAllStarLayer> dialog = makeRef<UIAllStarLayer>();
    return dialog->init() ? dialog : nullptr;
}

// The kind goes in before create because init reads it, and the star numbers go in after, because
// they need the label that init finds. The map holds the dialog as its child, so the returned
// pointer is good only while the dialog stays there.
UIAllStarLayer* UIAllStarLayer::showOnMap(SceneMap* map, int kind, int stars, int threshold) {
    if (!map) return nullptr;
    setShowType(kind);
    Ref<UIAllStarLayer> dialog = create();
    if (!dialog) return nullptr;
    dialog->setCurrentStars(stars, threshold);
    dialog->setGameMapLayer(map);
    map->addChild(dialog, kZOrder);
    return dialog.get();
}

UIAllStarLayer::UIAllStarLayer() : DialogAnimation(this) {
    allStarLayer = this;
}

UIAllStarLayer::~UIAllStarLayer() {
    // A newer dialog may have taken the pointer over already; it must not be cleared by the older
    // one's end.
    if (allStarLayer == this) allStarLayer = nullptr;
}

bool UIAllStarLayer::init() {
    // The dialog keeps its own copy, so a later setShowType does not change one that is already
    // built.
    kind_ = showType;
    UIPackageLayer::loadRewardSheet();
    bool built = false;
    if (kind_ == kKindProgress)
        built = buildProgress();
    else if (kind_ == kKindReward)
        built = buildReward();
    else
        // A dialog with no panel would hold every touch with nothing to close it.
        log("UIAllStarLayer: no dialog of kind %d", kind_);
    // Leaving here comes before the gray layer and the touch listener, so a failed dialog has not
    // begun to hold touches.
    if (!built) return false;
    createGrayLayer();
    scheduleUpdate();
    takeAllTouches(this);
    layerAppear(kDuration);
    itemIndex_ = 0;
    return true;
}

ui::Widget* UIAllStarLayer::loadPanel(const char* file) {
    Ref<Node> root = ui::LayoutReader::createNodeWithFile(file);
    if (!root) {
        log("UIAllStarLayer: cannot load %s", file);
        return nullptr;
    }
    // The panel is looked for before the root is added, so a layout without one leaves nothing
    // attached to the dialog.
    auto* panel = findIn<ui::Widget>(root, file, "BasePanel");
    if (!panel) return nullptr;
    root->setPosition(0.f, 0.f);
    addChild(root);
    // Touches on the panel's empty parts reach the dialog's own listener,
    // which keeps them from the map.
    panel->setTouchEnabled(false);
    setPanel(panel);
    return panel;
}

void UIAllStarLayer::showItemWidgets(bool shown) {
    for (Node* n :
         {static_cast<Node*>(giftButton_), static_cast<Node*>(plusImage_), static_cast<Node*>(numLabel_)})
        setShown(n, shown);
}

bool UIAllStarLayer::buildProgress() {
    ui::Widget* panel = loadPanel(kProgressLayout);
    closeButton_ = findIn<ui::Button>(panel, kProgressLayout, "CloseButton");
    // The close button is the one required widget of this panel. A missing label or icon is stored
    // as null and passed over later.
    if (!closeButton_) return false;
    closeButton_->setTag(kTagClose);
    closeButton_->addTouchEventListener([this](Node* s, ui::TouchEventType t) { buttonTouchEvent(s, t); });
    scoreLabel_ = findIn<ui::TextAtlas>(panel, kProgressLayout, "ScoreLabel");
    for (int i = 0; i < kLevelIconCount; ++i) {
        const std::string name = "StarPanel" + std::to_string(i);
        ui::ImageView* icon = findIn<ui::ImageView>(panel, kProgressLayout, name.c_str());
        // Icons start hidden; invalidAllStage shows as many as there are levels to list.
        setShown(icon, false);
        levelIcons_[static_cast<std::size_t>(i)] = icon;
    }
    return true;
}

bool UIAllStarLayer::buildReward() {
    ui::Widget* panel = loadPanel(kRewardLayout);
    getButton_ = findIn<ui::Button>(panel, kRewardLayout, "GetButton");
    if (!getButton_) return false;
    giftButton_ = findIn<ui::Button>(panel, kRewardLayout, "GiftButton");
    plusImage_ = findIn<ui::ImageView>(panel, kRewardLayout, "Plus");
    numLabel_ = findIn<ui::TextAtlas>(panel, kRewardLayout, "NumLabel");
    auto onButton = [this](Node* s, ui::TouchEventType t) { buttonTouchEvent(s, t); };
    if (giftButton_) {
        giftButton_->setTag(kTagGift);
        giftButton_->setTouchEnabled(true);
        giftButton_->addTouchEventListener(onButton);
    }
    getButton_->setTag(kTagGet);
    getButton_->setTouchEnabled(true);
    getButton_->addTouchEventListener(onButton);
    // The item stays hidden while the chest opens, and the chest's listener shows it.
    showItemWidgets(false);

    auto* holder = findIn<Node>(panel, kRewardLayout, "AnimNode");
    Ref<SkeletonAnimation> chest = SkeletonAnimation::createWithFiles(kChestJson, kChestAtlas, 1.f);
    if (!holder || !chest) {
        // Without the chest the first item stands there at once, so the
        // reward can still be taken.
        showItemWidgets(true);
        return true;
    }
    chest->setPosition(0.f, 0.f);
    chest->setAnimation(0, "animation", false);
    chest->addAnimation(0, "animation2", true);
    chest->setCompleteListener([this](int, TrackEntry*) {
        // The looping "animation2" completes again and again; the marker lets only the first
        // completion, the end of "animation", reveal the item.
        if (chestMarker_ != kChestShut) return;
        chestMarker_ = 0;
        showItemWidgets(true);
    });
    chest_ = chest.get();
    holder->addChild(chest);
    chestMarker_ = kChestShut;
    return true;
}

void UIAllStarLayer::onEnter() {
    Layer::onEnter();
    // A dialog re-entered (its screen came back) keeps the item it shows.
    if (entered_) return;
    entered_ = true;
    lowStarLevels_ = GameData::shared()->searchStageInfo(kLowStars, true, kLevelIconCount);
    if (kind_ == kKindProgress && !lowStarLevels_.empty()) invalidAllStage();
    if (kind_ == kKindReward) {
        // The gift data must be filled first, since changeNextGift takes the first item out of it.
        initGiftData();
        changeNextGift();
    }
}

void UIAllStarLayer::update(float) {}

void UIAllStarLayer::setCurrentStars(int stars, int threshold) {
    if (kind_ != kKindProgress) return;
    // With a threshold of 30 and 22 stars the label reads 8.
    missing_ = threshold - stars;
    if (scoreLabel_) scoreLabel_->setString(std::to_string(missing_));
}

// Without a reward the map stays empty, and changeNextGift then finds nothing to show.
void UIAllStarLayer::initGiftData() {
    giftData_.clear();
    if (const CollectInfo* r = currentReward()) {
        giftData_[kCoinKey] = (*r)[CollectStar::kCoins];
        giftData_[kDiamondKey] = (*r)[CollectStar::kDiamonds];
    }
}

// Returns 1 when another item is on show and 0 when the reward is used up. In the second case the
// button keeps its last icon, and itemOnShow_ alone tells that it no longer counts.
int UIAllStarLayer::changeNextGift() {
    std::optional<GiftItem> item = takeNextGift(giftData_, itemIndex_, currentReward());
    itemOnShow_ = item.has_value();
    if (!item) return 0;
    showItem(item->icon, item->amount);
    return 1;
}

void UIAllStarLayer::showItem(const std::string& icon, int amount) {
    if (giftButton_) {
        giftButton_->loadTextureNormal(icon, ui::TextureResType::PLIST);
        // This position is in the button's parent; buttonTouchEvent replaces it with one in the
        // dialog's own space before the icon flies.
        currentStart_ = giftButton_->getPosition();
    }
    if (numLabel_) numLabel_->setString(std::to_string(amount));
    currentIcon_ = icon;
    currentScale_ = 1.f;
    currentTargetKind_ = PACKAGE_POS_PACKAGE;
}

// Credits from the reward table rather than giftData_, which the presses have emptied by then. It
// must run once per reward and before pCollectStarLevel moves on.
void UIAllStarLayer::saveGiftData() {
    const CollectInfo* r = currentReward();
    if (!r) return;
    GameData* gd = GameData::shared();
    gd->appendJinbi((*r)[CollectStar::kCoins], false);
    gd->appendZuanshi((*r)[CollectStar::kDiamonds]);
    for (int k = 0; k < CollectStar::kPropPairs; ++k) {
        // Unused pairs have no type or no count and are skipped.
        const int type = CollectStar::propType(*r, k), count = CollectStar::propCount(*r, k);
        if (type > 0 && count > 0) gd->appendSkillItem(type, count);
    }
    gd->saveData();
}

void UIAllStarLayer::invalidAllStage() {
    // Guards both arrays: there may be fewer levels than icons, or more.
    const std::size_t shown = std::min<std::size_t>(kLevelIconCount, lowStarLevels_.size());
    for (std::size_t i = 0; i < shown; ++i) {
        ui::ImageView* icon = levelIcons_[i];
        if (!icon) continue;
        const StageInfo& record = lowStarLevels_[i];
        Node* stars[] = {ui::Helper::seekNodeByName(icon, "Star0"), ui::Helper::seekNodeByName(icon, "Star1"),
                         ui::Helper::seekNodeByName(icon, "Star2")};
        for (Node* star : stars) setShown(star, false);
        // Stage numbers count from 0 inside and from 1 on the screen, so stageNum 11 reads 12.
        if (auto* number = ui::Helper::seekByName<ui::TextAtlas>(icon, "StageNum"))
            number->setString(std::to_string(record.stageNum + 1));
        // A record with one star shows Star0 only. Star2 stays hidden, since a listed level is not
        // shown with three stars.
        for (int s = 0; s < record.stars && s < 2; ++s) setShown(stars[s], true);
        icon->setVisible(true);
        icon->setTouchEnabled(true);
        // The tag carries the index from 0, which stageIconTouchEvent hands to the map unchanged.
        icon->setTag(record.stageNum);
        icon->addTouchEventListener([this](Node* s, ui::TouchEventType t) { stageIconTouchEvent(s, t); });
    }
}

void UIAllStarLayer::runCollectGiftAnimation(const std::string& frameName, float scale, Vec2 start,
                                             PACKAGE_POS_TYPE targetKind) {
    // Asked before shared is called, so only a display that was not there yet is added; one
    // already current keeps its parent.
    const bool fresh = UIPackageLayer::getCurrent() == nullptr;
    Ref<UIPackageLayer> package = UIPackageLayer::shared();
    if (fresh) addChild(package, UIPackageLayer::kZOrder);
    package->addGetProps(GetPropsStruct{frameName, scale, start, targetKind});
}

void UIAllStarLayer::layerDisappearWithFade(float duration) {
    // One exit at a time: a second fade or a closing already under way would remove the dialog
    // twice.
    if (fading_ || isClosing()) return;
    fading_ = true;
    if (Node* panel = getPanel()) {
        // An appearing animation still running would work against the fade.
        panel->stopAllActions();
        panel->runAction(FadeOut::create(duration));
    }
    if (LayerColor* gray = getGrayLayer()) {
        gray->stopAllActions();
        gray->runAction(FadeTo::create(duration, 0));
    }
    // The removal is timed on the dialog itself, so it comes after panel and gray layer have faded
    // for the same duration.
    runAction(
        Sequence::create(DelayTime::create(duration), CallBack::create([this] { removeCallBack(this); })));
}

void UIAllStarLayer::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender) return;
    // Once leaving, a press must not send or credit the reward a second time.
    if (fading_ || isClosing()) return;
    switch (sender->getTag()) {
        case kTagClose:
        case kTagClose2:
            layerDisappear(kDuration);
            return;
        // The gift button and the get button do the same thing: take the item on show.
        case kTagGift:
        case kTagGet4:
        case kTagGet:
            break;
        default:
            return;
    }
    // The icon starts where the gift button is drawn now, the panel
    // having settled; the package display is this dialog's child.
    if (giftButton_ && giftButton_->getParent())
        currentStart_ =
            convertToNodeSpace(giftButton_->getParent()->convertToWorldSpace(giftButton_->getPosition()));
    // The flight must start before changeNextGift, which overwrites the current icon and position.
    if (itemOnShow_) runCollectGiftAnimation(currentIcon_, currentScale_, currentStart_, currentTargetKind_);
    // With three items the first two presses end here; the third sends the last item off and goes
    // on to the crediting.
    if (changeNextGift() == 1) return;
    // With no reward at this index there is nothing to credit, and the index must not move.
    if (!currentReward()) {
        layerDisappear(kDuration);
        return;
    }
    saveGiftData();
    GameData* gd = GameData::shared();
    // The index moves only after the crediting, which reads the reward through it. The
    // notification follows the save, so its receivers find the new values.
    gd->pCollectStarLevel += 1;
    gd->saveStarCollectLevel(gd->pCollectStarLevel);
    NotificationCenter::getInstance()->postNotification(kUpdateNotification);
    layerDisappearWithFade(kDuration);
}

void UIAllStarLayer::stageIconTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender || fading_ || isClosing()) return;
    layerDisappear(kDuration);
    // The map selects the level and, because of the true, opens its info dialog once the marker
    // has landed.
    if (map_) map_->setTouchLevelIndex(sender->getTag(), true);
}

std::vector<std::string> UIAllStarLayer::itemsToShow() const {
    std::vector<std::string> items;
    if (kind_ != kKindReward) return items;
    if (itemOnShow_) items.push_back(currentIcon_);
    // Works on copies of the gift data and the index, so listing the items takes none from the
    // player. The loop ends because every item either erases an entry or moves the index on.
    std::map<std::string, int> gift = giftData_;
    int index = itemIndex_;
    while (std::optional<GiftItem> next = takeNextGift(gift, index, currentReward()))
        items.push_back(next->icon);
    return items;
}

// Levels are written as the player sees them, counted from 1, and no more of them than there are
// icons.
void UIAllStarLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "UIAllStarLayer";
    out["kind"] = kind_;
    out["entry"] = GameData::shared()->pCollectStarLevel;
    out["missing"] = missing_;
    nlohmann::json levels = nlohmann::json::array();
    if (kind_ == kKindProgress)
        for (std::size_t i = 0; i < lowStarLevels_.size() && i < kLevelIconCount; ++i)
            levels.push_back(lowStarLevels_[i].stageNum + 1);
    out["levels"] = levels;
    out["items"] = itemsToShow();
    nlohmann::json flying = nlohmann::json::array();
    if (UIPackageLayer* package = UIPackageLayer::getCurrent()) package->writeQueue(flying);
    out["flying"] = flying;
}

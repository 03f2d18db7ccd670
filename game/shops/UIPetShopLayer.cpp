/*
 * Runs a dialog with a three-card carousel that outlives its showings. init() builds the panels
 * and cards once; onEnter() resets what the last closing moved and plays the entrance. Released
 * buttons arrive in buttonTouchEvent(), which turns the carousel, chooses the front pet or starts
 * the exit. The place stored in each card is the carousel's state, and setFrontNiaoInfo() must
 * follow a change of places to bring the bar and descriptions into line. The choice itself lives
 * in GameData, not in the dialog.
 */
#include "game/shops/UIPetShopLayer.h"

#include <nlohmann/json.hpp>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "game/shops/ModalInput.h"
#include "game/shops/NiaoSpineNode.h"
#include "game/shops/PopIn.h"

using namespace quill;

namespace {

const char* const kUpperPanel = "Panel_3";
const char* const kMainPanel = "Panel_2";
const char* const kStrengthBar = "Slider_1";

constexpr float kBackScale = 0.7f;
constexpr float kFrontScale = 1.f;
// The upper panel drops in from exactly this height.
constexpr float kUpperStartY = 1000.f;
// Both panels leave this far upwards.
constexpr float kLeaveRise = 1000.f;

// The cards in their fixed order, with their first places.
constexpr std::array<PET_TYPE, 3> kPets = {PET_1, PET_2, PET_3};
constexpr std::array<POS_TYPE, 3> kFirstPlaces = {POS_LEFT, POS_FRONT, POS_RIGHT};

}  // namespace

UIPetShopLayer* UIPetShopLayer::pUIPetShopLayer = nullptr;

Ref<UIPetShopLayer> UIPetShopLayer::create() {
    Ref<UIPetShopLayer> shop = makeRef<UIPetShopLayer>();
    return shop->init() ? shop : nullptr;
}

// The class pointer does not own the shop. One made here belongs to parent alone, so unless
// somebody else holds a reference it is destroyed when taken off, and the next call builds
// another.
UIPetShopLayer* UIPetShopLayer::showOn(Node* parent) {
    if (!parent) return nullptr;
    Ref<UIPetShopLayer> shop(pUIPetShopLayer);
    if (!shop) shop = create();
    if (!shop) return nullptr;
    if (!shop->getParent()) parent->addChild(shop, kZOrder);
    return shop.get();
}

Vec2 UIPetShopLayer::getPositionByPosType(POS_TYPE place) {
    switch (place) {
        case POS_LEFT:
            return {-40.f, 130.f};
        case POS_RIGHT:
            return {240.f, 130.f};
        default:
            return {100.f, 130.f};
    }
}

int UIPetShopLayer::strengthOf(PET_TYPE pet) {
    switch (pet) {
        case PET_1:
            return 10;
        case PET_2:
            return 50;
        default:
            return 90;
    }
}

// The newest shop takes the class pointer; the destructor clears it only while it still points to
// the shop being destroyed.
UIPetShopLayer::UIPetShopLayer() : DialogAnimation(this) {
    pUIPetShopLayer = this;
}

UIPetShopLayer::~UIPetShopLayer() {
    if (pUIPetShopLayer == this) pUIPetShopLayer = nullptr;
}

bool UIPetShopLayer::init() {
    createGrayLayer();
    if (!loadLayout()) return false;
    buildCards();
    updateNiaoInfo();
    setFrontNiaoInfo();
    ModalInput::takeTouchesAndBack(this, [this] { layerDisappear(kDuration); });
    return true;
}

bool UIPetShopLayer::loadLayout() {
    Ref<Node> layout = ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!layout) {
        log("UIPetShopLayer: cannot load %s", kLayoutFile);
        return false;
    }
    // Both panels are looked up before the layout is attached, so a failure leaves no half-built
    // layout on the shop. Later methods use the panels without a null check.
    upper_ = ui::Helper::seekByName<ui::Layout>(layout, kUpperPanel);
    main_ = ui::Helper::seekByName<ui::Layout>(layout, kMainPanel);
    if (!upper_ || !main_) {
        log("UIPetShopLayer: %s lacks the panel %s or %s", kLayoutFile, kUpperPanel, kMainPanel);
        return false;
    }
    layout->setPosition(0.f, 0.f);
    addChild(layout, 0);
    // The panels and the bar take no touches: a touch beside the buttons
    // reaches the shop's own listener, which keeps it from the map.
    upper_->setTouchEnabled(false);
    main_->setTouchEnabled(false);
    // Anchored before the places are recorded: mainPosition_ must go with the new anchor, because
    // onEnter() and layerDisappear() both reckon from it.
    PopIn::anchorAtCentre(main_);
    upperPosition_ = upper_->getPosition();
    mainPosition_ = main_->getPosition();
    strength_ = ui::Helper::seekByName<ui::Slider>(main_, kStrengthBar);
    if (strength_)
        strength_->setTouchEnabled(false);
    else
        log("UIPetShopLayer: %s has no strength bar %s", kLayoutFile, kStrengthBar);

    wireButton("Button_1", kTagClose, 0);
    wireButton("Button_3", kTagLeft, 1);
    wireButton("Button_2", kTagRight, 1);
    wireButton("Button_4", kTagChoose, 0);
    choose_ = ui::Helper::seekByName<ui::Button>(main_, "Button_4");
    return true;
}

// A missing button is logged and the shop opens without it. buttonTouchEvent() goes by the tag set
// here, and a zOrder of 0 leaves the button's order as the layout set it.
void UIPetShopLayer::wireButton(const char* name, int tag, int zOrder) {
    auto* button = ui::Helper::seekByName<ui::Button>(main_, name);
    if (!button) {
        log("UIPetShopLayer: %s has no button %s (tag %d)", kLayoutFile, name, tag);
        return;
    }
    button->setTag(tag);
    if (zOrder) button->setLocalZOrder(zOrder);
    button->addTouchEventListener(
        [this](Node* sender, ui::TouchEventType t) { buttonTouchEvent(sender, t); });
}

void UIPetShopLayer::buildCards() {
    for (std::size_t i = 0; i < kPets.size(); ++i) {
        Ref<PerShopNiaoNode> card = PerShopNiaoNode::create(kPets[i], kFirstPlaces[i]);
        // The slot stays null, which is why the loops over cards_ test for it.
        if (!card) continue;
        card->setPosition(getPositionByPosType(kFirstPlaces[i]));
        card->setScale(kFirstPlaces[i] == POS_FRONT ? kFrontScale : kBackScale);
        main_->addChild(card, 0);
        if (ui::Button* touch = card->getTouchButton()) {
            touch->setTag(kTagFirstCard + static_cast<int>(i));
            touch->addTouchEventListener(
                [this](Node* sender, ui::TouchEventType t) { buttonTouchEvent(sender, t); });
        }
        cards_[i] = card.get();
    }
}

// Runs for each showing of the same instance. The last closing left the panels 1000 points up, the
// backdrop faded out and leaving_ set, so these are put back before the entrance plays. The tick
// is refreshed because the record may have changed in between.
void UIPetShopLayer::onEnter() {
    Layer::onEnter();
    leaving_ = false;
    if (LayerColor* gray = getGrayLayer()) {
        gray->stopAllActions();
        gray->setOpacity(kGrayStartOpacity);
    }
    upper_->stopAllActions();
    main_->stopAllActions();
    upper_->setPosition(upperPosition_);
    main_->setPosition(mainPosition_);
    updateNiaoInfo();
    setFrontNiaoInfo();
    layerAppear(kDuration);
    scheduleUpdate();
}

void UIPetShopLayer::update(float) {}

void UIPetShopLayer::layerAppear(float duration) {
    upper_->setPosition(upperPosition_.x, kUpperStartY);
    upper_->runAction(EaseBackOut::create(MoveTo::create(duration, upperPosition_)));
    if (LayerColor* gray = getGrayLayer()) gray->runAction(FadeTo::create(duration, kGrayShownOpacity));
    PopIn::run(main_);
}

// The guard keeps a second press from restarting the rise and queueing another removal. Targets
// are reckoned from the laid-out places, so closing in the middle of the entrance still ends 1000
// points above them. The shop's own delay lasts as long as the panels' moves.
void UIPetShopLayer::layerDisappear(float duration) {
    if (leaving_) return;
    leaving_ = true;
    for (auto [panel, laidOut] : {std::pair{upper_, upperPosition_}, std::pair{main_, mainPosition_}}) {
        panel->stopAllActions();
        panel->runAction(
            EaseBackIn::create(MoveTo::create(duration, Vec2{laidOut.x, laidOut.y + kLeaveRise})));
    }
    if (LayerColor* gray = getGrayLayer()) {
        gray->stopAllActions();
        gray->runAction(FadeTo::create(duration, 0));
    }
    runAction(Sequence::create(DelayTime::create(duration),
                               CallBack::withNode([this](Node* node) { removeCallBack(node); })));
}

void UIPetShopLayer::removeCallBack(Node* node) {
    // Not cleaned up: the map adds this same shop again, listeners and all.
    if (node) node->removeFromParentAndCleanup(false);
}

PerShopNiaoNode* UIPetShopLayer::getFrontNiaoNode() const {
    for (PerShopNiaoNode* card : cards_)
        if (card && card->getPlace() == POS_FRONT) return card;
    return nullptr;
}

void UIPetShopLayer::updateNiaoInfo() {
    const int chosen = GameData::shared()->pChoosePet;
    for (PerShopNiaoNode* card : cards_)
        if (card && card->getBird()) card->getBird()->setGouVisible(card->getPetIndex() == chosen);
}

// Hides the descriptions, then brings in the front one: a 0.2 s wait, as long as a turn takes,
// then 0.2 s of fading. Stopping the old actions matters on quick turns, when an earlier fade may
// still be pending. Without a front card the bar keeps its reading.
void UIPetShopLayer::setFrontNiaoInfo() {
    if (choose_) choose_->setVisible(true);
    PerShopNiaoNode* front = getFrontNiaoNode();
    if (strength_ && front) strength_->setPercent(strengthOf(front->getPet()));
    for (PerShopNiaoNode* card : cards_) {
        ui::Layout* info = card ? card->getInfoPanel() : nullptr;
        if (!info) continue;
        info->stopAllActions();
        info->setOpacity(0);
        info->setVisible(false);
    }
    if (ui::Layout* info = front ? front->getInfoPanel() : nullptr) {
        info->setVisible(true);
        info->runAction(
            Sequence::create(DelayTime::create(kInfoFadeSeconds), FadeTo::create(kInfoFadeSeconds, 255)));
    }
}

// Brings the right-hand pet to the front. At first PET_1, PET_2 and PET_3 stand left, front and
// right; afterwards they stand right, left and front, and the bar goes from 50 to 90. The card
// crossing from left to right gets z-order 1, so it passes behind the other two.
void UIPetShopLayer::moveLeft() {
    turn({Turn{POS_RIGHT, 1, kBackScale}, Turn{POS_LEFT, 2, kBackScale}, Turn{POS_FRONT, 3, kFrontScale}});
}

void UIPetShopLayer::moveRight() {
    turn({Turn{POS_FRONT, 3, kFrontScale}, Turn{POS_RIGHT, 2, kBackScale}, Turn{POS_LEFT, 1, kBackScale}});
}

void UIPetShopLayer::turn(const std::array<Turn, 3>& byOldPlace) {
    for (PerShopNiaoNode* card : cards_) {
        if (!card) continue;
        // Places run from 1 to 3, the table from 0 to 2. A card looks up its own old place, so
        // changing places inside the loop does not disturb the other cards.
        const Turn& t = byOldPlace[static_cast<std::size_t>(card->getPlace() - 1)];
        card->setPlace(t.place);
        card->setLocalZOrder(t.zOrder);
        // The stored place has changed at once; the picture follows. A press during a turn
        // therefore counts from the new places, and the cards move on from wherever they are.
        card->stopAllActions();
        card->runAction(Spawn::create(MoveTo::create(kTurnSeconds, getPositionByPosType(t.place)),
                                      ScaleTo::create(kTurnSeconds, t.scale)));
    }
    setFrontNiaoInfo();
}

void UIPetShopLayer::chooseFront() {
    PerShopNiaoNode* front = getFrontNiaoNode();
    if (!front) return;
    GameData* data = GameData::shared();
    // The old tick goes first, while pChoosePet still holds the old choice. If the front pet is
    // already the chosen one, its tick is cleared here and set again just below.
    for (PerShopNiaoNode* card : cards_)
        if (card && card->getPetIndex() == data->pChoosePet && card->getBird())
            card->getBird()->setGouVisible(false);
    if (front->getBird()) front->getBird()->setGouVisible(true);
    // Not saved here: the next save of the record stores the choice.
    data->pChoosePet = front->getPetIndex();
    setFrontNiaoInfo();
}

void UIPetShopLayer::buttonTouchEvent(Node* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !sender || leaving_) return;
    const int tag = sender->getTag();
    switch (tag) {
        case kTagClose:
            layerDisappear(kDuration);
            return;
        case kTagLeft:
            moveLeft();
            return;
        case kTagRight:
            moveRight();
            return;
        case kTagChoose:
            chooseFront();
            return;
        default:
            break;
    }
    // Tag 7 gives i = 1, the card of PET_2. Its present place decides the direction of the turn,
    // and a touch on the pet in front does nothing.
    const int i = tag - kTagFirstCard;
    if (i < 0 || i >= kCardCount || !cards_[static_cast<std::size_t>(i)]) return;
    const POS_TYPE place = cards_[static_cast<std::size_t>(i)]->getPlace();
    if (place == POS_LEFT)
        moveRight();
    else if (place == POS_RIGHT)
        moveLeft();
}

void UIPetShopLayer::writeDialogState(nlohmann::json& out) const {
    out["class"] = "UIPetShopLayer";
    const PerShopNiaoNode* front = getFrontNiaoNode();
    // -1 means no card is in front. Cards that could not be made are left out of the list below,
    // so it can hold fewer than three.
    out["front"] = front ? front->getPetIndex() : -1;
    out["chosen"] = GameData::shared()->pChoosePet;
    out["strength"] = strength_ ? strength_->getPercent() : 0;
    nlohmann::json cards = nlohmann::json::array();
    for (const PerShopNiaoNode* card : cards_) {
        if (!card) continue;
        cards.push_back({{"pet", card->getPetIndex()},
                         {"place", static_cast<int>(card->getPlace())},
                         {"tick", card->getBird() && card->getBird()->isGouVisible()}});
    }
    out["cards"] = std::move(cards);
    out["leaving"] = leaving_;
}

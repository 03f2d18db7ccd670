/*
 * Builds the scrolling level map and connects it to its dialogs, its input and the bar above it.
 * The bottom picture doubles as the node that carries the other pictures, the level nodes and the
 * marker, so moving it scrolls them together, while the side pieces, the bar and the dialogs hang
 * on the layer and stay put. init() therefore makes the background first, and onEnter() then picks
 * the level to show from GameData. Level indexes count from 0 throughout, and 1 is added only for
 * a number that is shown, reported or used in a file name.
 */
#include "game/map/SceneMap.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Log.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/map/CheckPoint.h"
#include "game/map/MapPathLayout.h"
#include "game/map/UIChapterInfor.h"
#include "game/playui/DialogAnimation.h"
#include "game/shops/UIDialogLifeShop.h"
#include "game/shops/UIPetShopLayer.h"

using namespace quill;

namespace {

// Listed from the bottom up. The first is required, while a missing upper one is logged and left
// out.
const char* const kMapImages[] = {"img/map/ditu007.jpg", "img/map/ditu008.jpg", "img/map/ditu009.jpg",
                                  "img/map/ditu010.jpg"};
const char* const kLeftSide = "img/map/ditu002.png";
const char* const kRightSide = "img/map/ditu003.png";
const char* const kMarkerJson = "spine/xuanguan001.json";
const char* const kMarkerAtlas = "spine/xuanguan001.atlas";
const char* const kGlowJson = "spine/xuanguanTX.json";
const char* const kGlowAtlas = "spine/xuanguanTX.atlas";

// On the map node.
constexpr int kGlowZOrder = 1;
constexpr int kNodeZOrder = 2;
constexpr int kMarkerZOrder = 3;

// The wait before a won level's marker jumps on to the next one.
constexpr float kNextLevelDelay = 1.f;

}  // namespace

bool SceneMap::fristEnterMap = true;

// The scene is returned even when the layer could not be built, so a caller gets a MapScene
// without a map rather than null. SceneManage is given a bare pointer, which the destructor takes
// back.
Ref<Scene> SceneMap::createScene() {
    Ref<MapScene> scene = MapScene::create();
    if (Ref<SceneMap> layer = create()) {
        SceneManage::shared()->setSceneMap(layer.get());
        scene->addChild(layer);
        scene->setMapLayer(layer.get());
    }
    return scene;
}

void SceneMap::registerSceneBuilder() {
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_CHAPTER, &SceneMap::createScene);
}

Ref<SceneMap> SceneMap::create() {
    Ref<SceneMap> layer = makeRef<SceneMap>();
    return layer->init() ? layer : nullptr;
}

// The observer and the delayed actions capture this, so they must go before the object does. The
// shared pointer is cleared only if it still names this map, since another map may have registered
// itself in the meantime.
SceneMap::~SceneMap() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    stopAllActions();
    if (SceneManage::shared()->getSceneMap() == this) SceneManage::shared()->setSceneMap(nullptr);
}

bool SceneMap::init() {
    mapOffset_ = 0.f;
    nodePressed_ = false;
    selectedLevel_ = 0;
    pressedLevel_ = 0;
    scrollVelocity_ = 0.f;
    gliding_ = false;
    openOnLanding_ = false;
    mapHeight_ = kMapHeight;

    // Read before the nodes and the marker are built, because both take their places from it by
    // level index.
    levelPositions_ = MapPathLayout::read();
    if (!buildBackground()) return false;
    buildNodes();
    if (!buildMarker()) return false;
    topBar_ = std::make_unique<MapTopBar>(this);
    // A failed bar is only logged: topBar_ stays set and keeps receiving its calls. A missing
    // bottom picture or marker, by contrast, makes init() fail and create() return null.
    if (!topBar_->build()) log("SceneMap: the top bar is incomplete");

    chapterInfor_ = UIChapterInfor::create();
    if (!chapterInfor_) log("SceneMap: no level info dialog; levels cannot be started from the map");

    NotificationCenter::getInstance()->addObserver(this, "StarCollectUpdate", [this](RefCounted*) {
        if (topBar_) topBar_->updateStarCollect();
    });
    listenToInput();
    scheduleUpdate();
    return true;
}

bool SceneMap::buildBackground() {
    Ref<Sprite> bottom = Sprite::create(kMapImages[0]);
    if (!bottom) {
        log("SceneMap: cannot load %s", kMapImages[0]);
        return false;
    }
    Size s = bottom->getContentSize();
    bottomHeight_ = s.height;
    bottom->setPosition(s.width / 2, s.height / 2);
    addChild(bottom, 0);
    mapNode_ = bottom.get();

    // The upper three stand on it, each centred on the one below's top edge.
    float top = s.height;
    // With a bottom picture 1000 high and the next 800 high, that one is centred at 1000 + 400 =
    // 1400 and top becomes 1800. A picture that fails to load leaves top unchanged, so the next
    // one moves down and no gap appears.
    for (int i = 1; i < 4; ++i) {
        Ref<Sprite> image = Sprite::create(kMapImages[i]);
        if (!image) {
            log("SceneMap: cannot load %s", kMapImages[i]);
            continue;
        }
        float h = image->getContentSize().height;
        image->setPosition(s.width / 2, top + h / 2);
        mapNode_->addChild(image, 0);
        top += h;
    }

    Size visible = Director::getInstance()->getVisibleSize();
    Ref<Sprite> left = Sprite::create(kLeftSide);
    Ref<Sprite> right = Sprite::create(kRightSide);
    if (left) {
        Size ls = left->getContentSize();
        left->setPosition(ls.width / 2, ls.height / 2);
        addChild(left, kSidePieceZOrder);
        leftSide_ = left.get();
    }
    if (right) {
        Size rs = right->getContentSize();
        right->setPosition(visible.width - rs.width / 2, rs.height / 2);
        addChild(right, kSidePieceZOrder);
        rightSide_ = right.get();
    }
    return true;
}

void SceneMap::buildNodes() {
    GameData* data = GameData::shared();
    // One query for every record: a lookup per node costs frames.
    std::unordered_map<int, int> stars;
    // The records are keyed by the index counted from 0, the same i the loop below looks up.
    // Should a stage occur twice, the later record wins.
    for (const StageInfo& info : data->searchStageInfo(-1, false, -1)) stars[info.stageNum] = info.stars;

    levelNodes_.reserve(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i) {
        Ref<CheckPoint> node = CheckPoint::create();
        if (!node) {
            // The empty entry keeps levelNodes_[i] in step with level i, so readers of the list
            // have to check for null.
            levelNodes_.push_back(nullptr);
            continue;
        }
        node->setPosition(levelPositions_[i]);
        node->setLevelNum(i + 1);
        auto found = stars.find(i);
        node->setStarsNum(found == stars.end() ? 0 : found->second);
        // pUnlockLevel is itself an index: at 3, the nodes of levels 1 to 4 are lit.
        if (i <= data->pUnlockLevel) node->setLight(true);
        mapNode_->addChild(node, kNodeZOrder);
        levelNodes_.push_back(node.get());
    }
}

// Both skeletons are loaded before either is attached, so a failure leaves neither on the map. The
// glow lies under the level nodes and the marker above them.
bool SceneMap::buildMarker() {
    Ref<SkeletonAnimation> marker = SkeletonAnimation::createWithFiles(kMarkerJson, kMarkerAtlas, 1.f);
    Ref<SkeletonAnimation> glow = SkeletonAnimation::createWithFiles(kGlowJson, kGlowAtlas, 1.f);
    if (!marker || !glow) {
        log("SceneMap: the level marker cannot be loaded");
        return false;
    }
    marker->setPosition(levelPositions_[selectedLevel_]);
    mapNode_->addChild(marker, kMarkerZOrder);
    marker->setCompleteListener([this](int track, TrackEntry*) { onMarkerComplete(track); });
    marker->setAnimation(0, "stand4", true);
    marker_ = marker.get();

    glow->setPosition(levelPositions_[selectedLevel_]);
    mapNode_->addChild(glow, kGlowZOrder);
    glow->setAnimation(0, "stand", true);
    glow_ = glow.get();
    return true;
}

void SceneMap::listenToInput() {
    touches_ = EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    // Returning true claims the touch. Without it the moved, ended and cancelled handlers would
    // not be called, and the touch would pass on to listeners underneath.
    touches_->onTouchBegan = [this](Touch* t, Event*) {
        onTouchDown(t->getLocation());
        return true;
    };
    touches_->onTouchMoved = [this](Touch* t, Event*) { onTouchMove(t->getLocation()); };
    touches_->onTouchEnded = [this](Touch* t, Event*) { onTouchUp(t->getLocation()); };
    touches_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancel(); };
    auto* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touches_, this);

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event*) {
        if (code == KeyCode::Back) onBackReleased();
    };
    events->addEventListenerWithSceneGraphPriority(keys, this);
}

// Null when there is no bar, no pet shop, or when the factory made a node of another type.
UIPetShopLayer* SceneMap::getPetShop() const {
    return topBar_ ? dynamic_cast<UIPetShopLayer*>(topBar_->getPetShop()) : nullptr;
}

void SceneMap::onEnter() {
    Layer::onEnter();
    setInputEnabled(true);
    GameData* data = GameData::shared();
    if (data->goNextLevel) {
        // The marker shows on the level just won, then jumps to the new one.
        data->goNextLevel = false;
        // With curLevelIndex at 5 the marker starts on index 4, which is level 5. At 0 there is no
        // earlier level, so it starts on the first.
        setTouchLevelIndex(data->curLevelIndex > 0 ? data->curLevelIndex - 1 : 0, false);
        // Input stays off during the wait, so that a touch cannot select another level before the
        // marker jumps.
        setInputEnabled(false);
        runAction(Sequence::create(DelayTime::create(kNextLevelDelay), CallBack::create([this] {
                                       actionNewUnLockLevelIndexCallBack(this, nullptr);
                                   })));
    } else {
        setTouchLevelIndex(data->curLevelIndex, false);
    }
    if (topBar_) topBar_->onEnter();
    MusicHelper::shared()->playMusic("sound/mainBG.mp3", true);
}

void SceneMap::onExit() {
    if (topBar_) topBar_->onExit();
    Layer::onExit();
}

// Does nothing while the dialog is already open, as a node can have only one parent. The file is
// chosen by curLevelIndex and the displayed number by selectedLevel_, so both must name the same
// level by now: index 4 reads level5.json and shows 5.
void SceneMap::addUIChapterInfoLayer() {
    if (!chapterInfor_ || chapterInfor_->getParent()) return;
    GameData* data = GameData::shared();
    char path[64];
    std::snprintf(path, sizeof path, "chapterjson/level%d.json", data->curLevelIndex + 1);
    // The same file play will load; one that cannot be read gives kind 0.
    chapterInfor_->setChapterType(UIChapterInfor::readStageKind(path));
    chapterInfor_->setChapterInfo(selectedLevel_ + 1);
    addChild(chapterInfor_, kDialogZOrder);
}

void SceneMap::menuAddLifeCallback(Node*) {
    if (Ref<UIDialogLifeShop> shop = UIDialogLifeShop::create()) addChild(shop, kDialogZOrder);
}

void SceneMap::adPayCallback(Node*, void* data) {
    if (topBar_) topBar_->adPayCallback(data);
}

// Back closes one thing at a time: the level info if it is open, else the pet shop, and only with
// neither open does it leave for the cover. The pet shop outlives its closing, so its parent, not
// its existence, tells whether it is open.
void SceneMap::onBackReleased() {
    if (chapterInfor_ && chapterInfor_->getParent() == this && chapterInfor_->isRunning()) {
        chapterInfor_->layerDisappear(UIChapterInfor::kDuration);
        return;
    }
    Node* petShop = topBar_ ? topBar_->getPetShop() : nullptr;
    auto* closing = dynamic_cast<DialogAnimation*>(petShop);
    if (closing && petShop->getParent() == this && petShop->isRunning()) {
        closing->layerDisappear(UIChapterInfor::kDuration);
        return;
    }
    SceneManage::shared()->replaceToSceneLoadIng(SCENE_TYPE_COVER);
}

// Level positions are measured from the bottom picture's lower left corner, but that picture is
// placed by its centre, hence the half height. With a height of 1000 and the picture at y 300, a
// level at 700 appears at 700 + 300 - 500 = 500. The index must be below kLevelCount, as it is not
// checked.
Vec2 SceneMap::screenPositionOf(int index) const {
    Vec2 p = levelPositions_[static_cast<std::size_t>(index)];
    return {p.x, p.y + mapNode_->getPositionY() - bottomHeight_ / 2};
}

void SceneMap::writeState(nlohmann::json& out) const {
    out["offset"] = mapOffset_;
    out["selectedLevel"] = selectedLevel_;
    out["markerJumping"] = markerJumping_;
    nlohmann::json nodes = nlohmann::json::array();
    // A level whose node could not be made is still listed, unlit and with 0 stars, so entry i is
    // always level i + 1.
    for (int i = 0; i < kLevelCount; ++i) {
        const CheckPoint* node = levelNodes_[static_cast<std::size_t>(i)];
        Vec2 p = screenPositionOf(i);
        nodes.push_back({{"level", i + 1},
                         {"lit", node && node->isLight()},
                         {"stars", node ? node->getShownStars() : 0},
                         {"x", p.x},
                         {"y", p.y}});
    }
    out["nodes"] = std::move(nodes);
    if (topBar_) topBar_->writeState(out);
}

void MapScene::writeState(nlohmann::json& out) const {
    out["scene"] = "map";
    // The "map" key is created only when there is a layer, so its absence tells a reader that the
    // map was not built.
    if (layer_) layer_->writeState(out["map"]);
}

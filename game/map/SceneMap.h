#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "game/map/MapTopBar.h"

class CheckPoint;
class UIChapterInfor;
class UIPetShopLayer;

// The map of the 102 levels: one tall picture of four stacked images that
// the player scrolls with a finger, side pieces in front of its edges that
// move at half its speed, a level node on every place of the road, and a
// marker (with a glow under it) on the selected level. Touching another lit
// level makes the marker jump there and opens that level's info dialog when
// it lands; touching the level under the marker opens it at once.
//
// The top bar and the menus (lives, coins, stars, the gold-coin mode, the
// shops, the sound switches) stand over it at z-order 5: see MapTopBar.
class SceneMap : public quill::Layer {
public:
    static constexpr float kMapHeight = 4320.f;
    static constexpr int kLevelCount = 102;
    // A touch lifted this far (or more) from where the map was at touch
    // down is a drag, not a selection.
    static constexpr float kDragThreshold = 20.f;
    // The box round a node that a finger hits.
    static constexpr int kNodeHitSize = 50;
    // A node in the band this far above or below the screen's middle is
    // already in view and does not scroll the map.
    static constexpr int kCentreBand = 100;
    static constexpr int kDialogZOrder = 10;
    static constexpr int kSidePieceZOrder = 4;
    static constexpr int kMenuZOrder = 5;
    static constexpr float kMarkerSpeed = 1.5f;

    // A map scene with the layer as its only child; the layer is kept in
    // SceneManage while it lives.
    [[nodiscard]] static quill::Ref<quill::Scene> createScene();
    // Every switch to the map is built by createScene from now on.
    static void registerSceneBuilder();
    [[nodiscard]] static quill::Ref<SceneMap> create();

    SceneMap() = default;
    ~SceneMap() override;
    bool init();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void setTouchLevelIndex(int index, bool openDialog);
    void actionSetTouchLevelIndexCallBack(quill::Node* node, void* unused);
    void actionNewUnLockLevelIndexCallBack(quill::Node* node, void* unused);
    void addUIChapterInfoLayer();
    static bool isCollsion(int px, int py, int x, int y, int w, int h);
    // The lives' "+": the life shop over the map.
    void menuAddLifeCallback(quill::Node* sender);
    // The host's answer to the free-coins video: data is non-null when watched.
    void adPayCallback(quill::Node* node, void* data);

    // The touch and Back handling, as the listeners call them.
    void onTouchDown(quill::Vec2 p);
    void onTouchMove(quill::Vec2 p);
    void onTouchUp(quill::Vec2 p);
    // A touch taken away (the window lost it): the node lets go, nothing is selected.
    void onTouchCancel();
    void onBackReleased();

    // offset, selectedLevel, markerJumping, every node with its place on the
    // screen, and the top bar's lives, timer, goldChances, starKind, starsTotal.
    void writeState(nlohmann::json& out) const;

    float getMapOffset() const { return mapOffset_; }
    int getSelectedLevel() const { return selectedLevel_; }
    int getMarkerJumping() const { return markerJumping_; }
    bool isGliding() const { return gliding_; }
    float getScrollVelocity() const { return scrollVelocity_; }
    bool isInputEnabled() const;
    bool isMenuEnabled() const { return menuEnabled_; }
    quill::Sprite* getMapNode() const { return mapNode_; }
    quill::Sprite* getLeftSide() const { return leftSide_; }
    quill::Sprite* getRightSide() const { return rightSide_; }
    const std::vector<CheckPoint*>& getLevelNodes() const { return levelNodes_; }
    const std::vector<quill::Vec2>& getLevelPositions() const { return levelPositions_; }
    quill::SkeletonAnimation* getMarker() const { return marker_; }
    quill::SkeletonAnimation* getGlow() const { return glow_; }
    UIChapterInfor* getChapterInfor() const { return chapterInfor_.get(); }
    // Made with the map and kept for its life; its button adds it again and again.
    UIPetShopLayer* getPetShop() const;
    MapTopBar* getTopBar() const { return topBar_.get(); }
    // Where a node stands on the screen now.
    quill::Vec2 screenPositionOf(int index) const;

    // True until the first scroll to a level in this run has played.
    static bool fristEnterMap;

private:
    bool buildBackground();
    void buildNodes();
    bool buildMarker();
    void listenToInput();
    // The bottom image's centre y for the map offset range [-(4320 - H), 0].
    float clampMapY(float y) const;
    // Moves the map and the side pieces with it.
    void setMapY(float y);
    float sidePieceY(const quill::Sprite* side, float offset) const;
    void setInputEnabled(bool enabled);
    void startMarkerJump();
    void placeMarkerOnSelected();
    void onMarkerComplete(int trackIndex);
    // The lit node under the point, the last in level order; -1 for none.
    int litNodeAt(quill::Vec2 p) const;

    // Children of the layer (the map node owns the upper images, the nodes
    // and the marker).
    quill::Sprite* mapNode_ = nullptr;
    quill::Sprite* leftSide_ = nullptr;
    quill::Sprite* rightSide_ = nullptr;
    quill::Vec2 mapPosAtTouchDown_;
    quill::Vec2 lastTouch_;
    bool nodePressed_ = false;
    int selectedLevel_ = 0;
    int pressedLevel_ = 0;
    float mapOffset_ = 0.f;
    std::vector<quill::Vec2> levelPositions_;
    std::vector<CheckPoint*> levelNodes_;
    quill::SkeletonAnimation* marker_ = nullptr;
    quill::SkeletonAnimation* glow_ = nullptr;
    int markerJumping_ = 0;
    bool openOnLanding_ = false;
    quill::Ref<UIChapterInfor> chapterInfor_;
    float scrollVelocity_ = 0.f;
    bool gliding_ = false;
    float mapHeight_ = kMapHeight;
    // Height of the bottom image: the map node's y is half of it at offset 0.
    float bottomHeight_ = 0.f;
    bool menuEnabled_ = true;
    quill::Ref<quill::EventListenerTouchOneByOne> touches_;
    std::unique_ptr<MapTopBar> topBar_;
};

// The scene the map lives in; it describes the map in scripted state dumps.
class MapScene : public quill::Scene {
public:
    [[nodiscard]] static quill::Ref<MapScene> create() { return quill::makeRef<MapScene>(); }
    void setMapLayer(SceneMap* layer) { layer_ = layer; }
    SceneMap* getMapLayer() const { return layer_; }
    // name "map"; "map": the map layer's state.
    void writeState(nlohmann::json& out) const override;

private:
    SceneMap* layer_ = nullptr;  // the scene's child
};

#pragma once

#include <deque>
#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "game/shops/GetPropsStruct.h"

// Received rewards flying to their places: coins to the coin counter,
// diamonds to the diamond counter, props into a pulsing package in the lower
// right corner. Callers queue one icon each; the layer lets one go every
// 80 ms, so a big reward reads as a stream rather than a heap, and takes
// itself away one second after the queue ran dry. It takes no touches: the
// screen beneath stays usable while icons fly.
class UIPackageLayer : public quill::Layer {
public:
    static constexpr const char* kPackageFrame = "img/ui/menu18.png";
    static constexpr long long kReleaseMs = 80;
    static constexpr float kFlightSeconds = 0.4f;
    static constexpr float kLingerSeconds = 1.f;
    // The delayed removal, so an icon queued while it waits can cancel it.
    static constexpr int kRemoveActionTag = -21841;
    static constexpr int kZOrder = 10;
    static constexpr float kPackageInset = 50.f;
    // The counters' centres on the top bar, below the screen's top.
    static constexpr float kJinbiX = 320.f;
    static constexpr float kZuanshiX = 170.f;
    static constexpr float kCounterDrop = 45.f;

    // The pictures of the star rewards and of this display: a sheet of its
    // own, loaded the first time a reward screen needs it after a scene
    // switch (which empties the frame cache).
    static constexpr const char* kRewardSheet = "img/plistReward.plist";
    static void loadRewardSheet();

    // The live layer, made on first use. A new one has no parent yet: a
    // caller that found getCurrent() empty adds it to its own layer at
    // z-order 10.
    [[nodiscard]] static quill::Ref<UIPackageLayer> shared();
    // The live layer, or null; never creates one.
    static UIPackageLayer* getCurrent() { return pUIPackageLayer; }

    UIPackageLayer();
    ~UIPackageLayer() override;
    bool init();
    void update(float dt) override;

    void addGetProps(const GetPropsStruct& entry);
    // Removes the layer from its parent after duration.
    void layerDisappear(float duration);

    // Where an icon of this kind lands.
    quill::Vec2 targetOf(int kind) const;
    const std::deque<GetPropsStruct>& getQueue() const { return queue_; }
    quill::Sprite* getPackageIcon() const { return packageIcon_; }
    // The frames of the icons still waiting, first to fly first.
    void writeQueue(nlohmann::json& out) const;

private:
    void flyIcon(const GetPropsStruct& entry);

    static UIPackageLayer* pUIPackageLayer;

    std::deque<GetPropsStruct> queue_;
    quill::Sprite* packageIcon_ = nullptr;  // child
    long long lastReleaseMs_ = 0;
};

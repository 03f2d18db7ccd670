#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace quill {

// Fades the outgoing scene to a colour over the first half, then the incoming
// scene in from it over the second half. Input is off while it runs.
class TransitionFade : public Scene {
public:
    [[nodiscard]] static Ref<TransitionFade> create(float duration, Scene* incoming, Color3B colour);
    TransitionFade(float duration, Scene* incoming, Color3B colour);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Scene* getIncoming() const { return in_.get(); }
    // Called by the director when it takes this transition over the old scene.
    void setOutgoing(Scene* out) { out_ = out; }

private:
    void finish();

    float duration_;
    double elapsed_ = 0.0;
    bool finished_ = false;
    Ref<Scene> in_;
    Ref<Scene> out_;
    Ref<LayerColor> curtain_;
};

}  // namespace quill

#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Scene.h"
#include "host/desktop/ContactSheetArt.h"

namespace quill {
class Label;
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
}  // namespace quill

namespace featherpop {

// One screen with a sample of every kind of node the engine draws — sprites
// with tints, turns, scales and fades; TrueType, bitmap-font and digit-strip
// labels; additive and plain particles; a skeleton playing a loop — for
// judging the renderer by eye (--demo contact-sheet). Its art is painted by
// code into the writable folder when it starts.
class ContactSheetScene : public quill::Scene {
public:
    [[nodiscard]] static quill::Ref<ContactSheetScene> create();
    ContactSheetScene();

    void update(float dt) override;
    void writeState(nlohmann::json& out) const override;

private:
    void addHeading(const char* text, float y);
    void addSprites(float y);
    void addLabels(float y);
    void addParticlesAndSkeleton(float y);

    ContactSheetArt art_;
    quill::Ref<quill::Sprite> spinner_, pulser_;
    quill::Ref<quill::Label> counter_;
    quill::Ref<quill::ParticleSystem> fountain_, puff_;
    quill::Ref<quill::SkeletonAnimation> bird_;
    double time_ = 0.0;
    int score_ = 0;
};

// Runs the contact sheet as the first scene.
void startContactSheet();

}  // namespace featherpop

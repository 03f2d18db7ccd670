/*
 * Builds one demo screen that shows sprites, labels, particles and a skeleton side by side, using
 * art it paints for itself. The constructor seeds the random numbers, paints the art and then lays
 * out the sections from the top down. Each section checks the art paths it needs, so a piece that
 * could not be painted leaves a gap and the rest still appears. After that, update animates the
 * members the sections stored, and writeState reports the progress as JSON.
 */
#include "host/desktop/ContactSheetScene.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Director.h"
#include "engine/draw/DrawNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"

namespace featherpop {

namespace {
constexpr float kWidth = 480.f;
}  // namespace

quill::Ref<ContactSheetScene> ContactSheetScene::create() {
    return quill::makeRef<ContactSheetScene>();
}

ContactSheetScene::ContactSheetScene() {
    // Particles draw their randomness from drand48: a fixed seed makes every
    // run of the sheet the same picture.
    srand48(20260101);
    // Must come before the layout below, as the sections decide what to add from the paths in
    // art_.
    art_ = ContactSheetArt::paint(quill::FileUtils::getInstance()->getWritablePath() + "contact-sheet/");

    float top = getContentSize().height;
    // The order of -10 keeps the background behind the children added without one.
    addChild(quill::LayerColor::create({28, 30, 44, 255}), -10);
    if (!art_.font.empty()) {
        auto title = quill::Label::createWithTTF("Contact sheet", art_.font, 26.f);
        if (title) {
            title->enableShadow({0, 0, 0, 160}, {2.f, -2.f});
            title->setPosition(kWidth / 2.f, top - 36.f);
            addChild(title);
        }
    }
    addHeading("SPRITES", top - 80.f);
    addSprites(top - 150.f);
    addHeading("LABELS", top - 215.f);
    addLabels(top - 260.f);
    addHeading("PARTICLES AND SKELETON", top - 420.f);
    // Takes the heading's own y, unlike the two sections above, and subtracts larger offsets
    // itself.
    addParticlesAndSkeleton(top - 420.f);
    scheduleUpdate();
}

void ContactSheetScene::addHeading(const char* text, float y) {
    auto rule = quill::DrawNode::create();
    rule->drawLine({20.f, y - 14.f}, {kWidth - 20.f, y - 14.f}, {90, 96, 130, 255}, 1.f);
    addChild(rule);
    // The rule is already added at this point, so the sections stay separated even without a font.
    if (art_.font.empty()) return;
    if (auto label = quill::Label::createWithTTF(text, art_.font, 13.f)) {
        label->setTextColor({150, 158, 200, 255});
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition(20.f, y);
        addChild(label);
    }
}

void ContactSheetScene::addSprites(float y) {
    if (art_.ball.empty()) return;
    struct Look {
        quill::Color3B tint;
        float scale;
        std::uint8_t opacity;
        bool flip;
    };
    // The row order matters: the loop below picks rows 3 and 4 by index for update to animate, and
    // its bound of 6 is the number of rows.
    const Look looks[] = {
        {{255, 255, 255}, 1.f, 255, false},   // as painted
        {{235, 80, 80}, 1.f, 255, false},     // tinted
        {{90, 210, 110}, 1.f, 255, true},     // tinted and mirrored: the highlight moves right
        {{90, 140, 255}, 1.f, 255, false},    // turning (update)
        {{250, 210, 70}, 1.f, 255, false},    // pulsing (update)
        {{200, 110, 230}, 0.8f, 110, false},  // faded and small
    };
    for (int i = 0; i < 6; ++i) {
        auto sprite = quill::Sprite::create(art_.ball);
        if (!sprite) return;
        sprite->setColor(looks[i].tint);
        sprite->setScale(looks[i].scale);
        sprite->setOpacity(looks[i].opacity);
        sprite->setFlippedX(looks[i].flip);
        // The six centres run from x 50 to 430, inside the 480 wide layout.
        sprite->setPosition(50.f + 76.f * static_cast<float>(i), y);
        addChild(sprite);
        if (i == 3) spinner_ = sprite;
        if (i == 4) pulser_ = sprite;
    }
}

void ContactSheetScene::addLabels(float y) {
    if (art_.font.empty()) return;
    if (auto ttf = quill::Label::createWithTTF("TrueType, outlined: Featherpop!", art_.font, 22.f)) {
        ttf->enableOutline({180, 40, 90, 255}, 2);
        ttf->setPosition(kWidth / 2.f, y);
        addChild(ttf);
    }
    if (!art_.fnt.empty()) {
        if (auto bm = quill::Label::createWithBMFont(art_.fnt, "Bitmap font: Hello, 42?")) {
            bm->setPosition(kWidth / 2.f, y - 48.f);
            addChild(bm);
        }
    }
    if (!art_.digits.empty()) {
        // '0' is the character in the strip's first cell; the others follow in character order, as
        // paintDigits draws them.
        if (auto digits = quill::Label::createWithCharMap(art_.digits, ContactSheetArt::kDigitWidth,
                                                          ContactSheetArt::kDigitHeight, '0')) {
            digits->setString("0123456789");
            digits->setPosition(kWidth / 2.f - 70.f, y - 100.f);
            addChild(digits);
        }
        counter_ = quill::Label::createWithCharMap(art_.digits, ContactSheetArt::kDigitWidth,
                                                   ContactSheetArt::kDigitHeight, '0');
        if (counter_) {
            counter_->setString("0");
            counter_->setScale(0.8f);
            counter_->setColor({255, 230, 150});
            // Anchored at its right edge, so the number grows to the left as it gains digits and
            // its end stays at x 456.
            counter_->setAnchorPoint({1.f, 0.5f});
            counter_->setPosition(kWidth - 24.f, y - 100.f);
            addChild(counter_);
        }
    }
}

void ContactSheetScene::addParticlesAndSkeleton(float y) {
    // Without a painted spark this is null, and both particle systems are still created and handed
    // the null texture.
    quill::Texture* spark =
        art_.spark.empty() ? nullptr : quill::TextureCache::getInstance()->addImage(art_.spark);

    quill::ParticleConfig fire;
    // 70 particles a second living at most 1.5 seconds gives about 105 alive, under the limit of
    // 120. A higher rate or a longer life needs a higher limit, or the flow is cut short.
    fire.emissionRate = 70.f;
    fire.maxParticles = 120;
    fire.life = 1.2f;
    fire.lifeVariance = 0.3f;
    fire.speed = 150.f;
    fire.speedVariance = 40.f;
    fire.angle = 90.f;
    fire.angleVariance = 18.f;
    // A particle shot straight up at 150 slows to a stop after about 0.94 seconds, some 70 points
    // up, and starts to fall before its average life of 1.2 seconds is over.
    fire.gravity = {0.f, -160.f};
    fire.startSize = 22.f;
    fire.startSizeVariance = 6.f;
    fire.endSize = 6.f;
    fire.startColor = {1.f, 0.75f, 0.25f, 1.f};
    fire.endColor = {1.f, 0.2f, 0.1f, 0.f};
    fire.additive = true;
    fountain_ = quill::ParticleSystem::create(fire);
    fountain_->setTexture(spark);
    fountain_->setPosition(90.f, y - 250.f);
    addChild(fountain_);

    quill::ParticleConfig feathers;
    // 12 a second for 2.5 seconds is about 30 alive, within the limit of 40. They grow from 14 to
    // 26 while their alpha fades to zero.
    feathers.emissionRate = 12.f;
    feathers.maxParticles = 40;
    feathers.life = 2.5f;
    feathers.speed = 30.f;
    feathers.angle = 90.f;
    feathers.angleVariance = 60.f;
    feathers.positionVariance = {40.f, 6.f};
    feathers.startSize = 14.f;
    feathers.endSize = 26.f;
    feathers.startSpinVariance = 90.f;
    feathers.endSpin = 180.f;
    feathers.startColor = {0.85f, 0.9f, 1.f, 0.9f};
    feathers.endColor = {0.5f, 0.6f, 1.f, 0.f};
    puff_ = quill::ParticleSystem::create(feathers);
    puff_->setTexture(spark);
    puff_->setPosition(210.f, y - 235.f);
    addChild(puff_);

    // Testing the skeleton path is enough, because paint sets it and the atlas path together.
    if (!art_.birdSkeleton.empty()) {
        bird_ = quill::SkeletonAnimation::createWithFiles(art_.birdSkeleton, art_.birdAtlas, 1.4f);
        if (bird_) {
            // Track 0 is also the one writeState reads, so the two must stay the same.
            bird_->setAnimation(0, "flap", true);
            bird_->setPosition(360.f, y - 150.f);
            addChild(bird_);
        }
    }
}

void ContactSheetScene::update(float dt) {
    time_ += dt;
    // Computed from the total time instead of added up per frame. At 90 degrees a second a turn
    // takes 4 seconds; after 5 seconds, 450 wraps to 90.
    if (spinner_) spinner_->setRotation(static_cast<float>(std::fmod(time_ * 90.0, 360.0)));
    // Swings between 0.82 and 1.18, about once every 1.26 seconds.
    if (pulser_) pulser_->setScale(1.f + 0.18f * static_cast<float>(std::sin(time_ * 5.0)));
    // Counts updates, not seconds: ten calls give 70 whatever dt was. It runs even without a
    // counter label, so the reported score does not depend on the art.
    score_ += 7;
    if (counter_) counter_->setString(std::to_string(score_));
}

void ContactSheetScene::writeState(nlohmann::json& out) const {
    out["demo"] = "contact-sheet";
    out["artComplete"] = art_.complete;
    out["score"] = score_;
    // Two plain numbers in braces become a JSON array, fountain first and then puff, with 0 for a
    // system that does not exist.
    out["particles"] = {fountain_ ? fountain_->getParticleCount() : 0, puff_ ? puff_->getParticleCount() : 0};
    // The "bird" key is left out when there is no bird. With a bird but nothing on the track, the
    // name is "" and the time 0.
    if (bird_) {
        const quill::TrackEntry* flap = bird_->getCurrent(0);
        out["bird"] = {{"animation", flap ? flap->getAnimationName() : ""},
                       {"time", flap ? flap->getAnimationTime() : 0.f}};
    }
}

void startContactSheet() {
    // The temporary Ref keeps the scene alive until this statement ends; after that it lives only
    // through what runWithScene holds on to.
    quill::Director::getInstance()->runWithScene(ContactSheetScene::create().get());
}

}  // namespace featherpop

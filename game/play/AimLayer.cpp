#include "game/play/AimLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Director.h"
#include "game/data/Tools.h"

using namespace quill;

namespace {
// Counts every dot ever made, so the drawn ones stay every fifth dot even as
// guides come and go.
unsigned gDotsMade = 0;
}  // namespace

Ref<AimSprite> AimSprite::create(const std::string& frameName) {
    Ref<AimSprite> s = makeRef<AimSprite>();
    s->setSpriteFrame(frameName);
    s->shown = gDotsMade++ % 5 == 0;
    return s;
}

Ref<AimLayer> AimLayer::create(Vec2 origin) {
    Ref<AimLayer> layer = makeRef<AimLayer>();
    return layer->init(origin) ? layer : nullptr;
}

bool AimLayer::init(Vec2 origin) {
    origin_ = origin;
    imageName_ = "img/game/qiu001.png";
    srand48(Tools::getNowTimeSec());
    dots_.resize(kDots);
    for (int i = kDots - 1; i >= 0; --i) {
        Ref<AimSprite> dot = AimSprite::create(imageName_);
        rollDot(dot);
        dot->pathPoint = origin_ + Vec2{0.f, kSpacing * static_cast<float>(i)};
        dot->setPosition(dot->pathPoint);
        addChild(dot);
        dots_[i] = dot;
    }
    setVisible(false);
    layoutDots();
    scheduleUpdate();
    return true;
}

void AimLayer::rollDot(AimSprite* dot) {
    // Big enough that the ball's dark outline rings each dot, so the guide
    // reads on the sky, the meadow and the balls alike; small enough to stay light.
    dot->setScale(0.22f + static_cast<float>(lrand48() % 6) / 100.f);
}

void AimLayer::setAngle(float dx, float dy) {
    direction_ = {dx, dy};
}

void AimLayer::setAimSprite(const std::string& frameName) {
    imageName_ = frameName;
    for (Ref<AimSprite>& d : dots_) d->setSpriteFrame(frameName);
}

void AimLayer::update(float) {
    for (Ref<AimSprite>& d : dots_) {
        float along = (d->pathPoint - origin_).length() + kSpeed;
        d->pathPoint = origin_ + direction_ * along;
    }
    phase_ += kSpeed;
    if (phase_ >= kSpacing) {
        phase_ = 0.f;
        // The farthest dot is reborn at the slingshot as a new dot.
        Ref<AimSprite> reborn = AimSprite::create(imageName_);
        rollDot(reborn);
        reborn->pathPoint = origin_;
        removeChild(dots_.back());
        dots_.pop_back();
        addChild(reborn);
        dots_.insert(dots_.begin(), reborn);
    }
    layoutDots();
}

void AimLayer::layoutDots() {
    const float width = Director::getInstance()->getVisibleSize().width;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        AimSprite* d = dots_[i].get();
        float along = (d->pathPoint - origin_).length();
        Vec2 p = origin_ + direction_ * along;
        d->pathPoint = p;
        if (reflect_) {
            // One bounce only: the guide never promises a second wall.
            if (p.x < kWallMargin)
                p.x = 2.f * kWallMargin - p.x;
            else if (p.x > width - kWallMargin)
                p.x = 2.f * (width - kWallMargin) - p.x;
        }
        d->setPosition(p);
        d->setVisible(static_cast<int>(i) < visibleLength_ - 1 && d->shown);
    }
}

int AimLayer::countShownDots() const {
    if (!isVisible()) return 0;
    int n = 0;
    for (const Ref<AimSprite>& d : dots_)
        if (d->isVisible()) ++n;
    return n;
}

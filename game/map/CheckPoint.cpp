/*
 * Builds a level badge from child sprites and a digit label, then switches their visibility as the
 * level's state is set. init creates every part once and hides all but the base, so the setters
 * need no null checks but may only run on a badge that create returned.
 */
#include "game/map/CheckPoint.h"

#include <string>

#include "engine/platform/Log.h"

using namespace quill;

Ref<CheckPoint> CheckPoint::create() {
    Ref<CheckPoint> node = makeRef<CheckPoint>();
    return node->init() ? node : nullptr;
}

bool CheckPoint::init() {
    lit_ = false;
    auto picture = [this](const char* frame, float x, float y) -> Sprite* {
        Ref<Sprite> s = Sprite::createWithSpriteFrameName(frame);
        if (!s) return nullptr;
        s->setPosition(x, y);
        addChild(s, 0);
        return s.get();
    };
    // Added in this order so that later ones draw over earlier ones.
    base_ = picture(kLockedFrame, 0.f, 0.f);
    // Places are relative to the badge's own position: the crown sits 30 above it, the stars about
    // 20 below.
    crown_ = picture(kCrownFrame, 0.f, 30.f);
    starHolder_ = picture(kStarHolderFrame, 0.f, -20.f);
    leftStar_ = picture(kStarFrame, -15.f, -19.f);
    rightStar_ = picture(kStarFrame, 16.f, -19.f);
    middleStar_ = picture(kStarFrame, 1.f, -24.f);
    if (!base_ || !crown_ || !starHolder_ || !leftStar_ || !rightStar_ || !middleStar_) {
        log("CheckPoint: the level badge's pictures are not loaded");
        return false;
    }
    middleStar_->setScale(1.2f);

    Ref<Label> number = Label::createWithCharMap(kDigits, 18, 16, '.');
    if (!number) return false;
    number->setAnchorPoint({0.5f, 0.5f});
    number->setPosition(0.f, 4.f);
    number->setString("0");
    addChild(number, 0);
    number_ = number.get();

    // A new badge shows only the locked base; the setters reveal the rest.
    for (Node* n :
         {static_cast<Node*>(number_), static_cast<Node*>(crown_), static_cast<Node*>(starHolder_),
          static_cast<Node*>(leftStar_), static_cast<Node*>(middleStar_), static_cast<Node*>(rightStar_)})
        n->setVisible(false);
    return true;
}

void CheckPoint::setLevelNum(int n) {
    number_->setString(std::to_string(n));
}

// Two stars light left and middle; the right one waits for three and comes with the crown.
void CheckPoint::setStarsNum(int n) {
    starHolder_->setVisible(false);
    if (n < 1 || n > 3) return;
    starHolder_->setVisible(true);
    leftStar_->setVisible(true);
    if (n >= 2) middleStar_->setVisible(true);
    if (n == 3) {
        rightStar_->setVisible(true);
        crown_->setVisible(true);
    }
}

void CheckPoint::setLight(bool lit) {
    lit_ = lit;
    base_->setSpriteFrame(lit ? kLitFrame : kLockedFrame);
    number_->setVisible(lit);
}

// The holder is asked first, because setStarsNum(0) hides it without touching the stars
// themselves.
int CheckPoint::getShownStars() const {
    if (!starHolder_->isVisible()) return 0;
    return int(leftStar_->isVisible()) + int(middleStar_->isVisible()) + int(rightStar_->isVisible());
}

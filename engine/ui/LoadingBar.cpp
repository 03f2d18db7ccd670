/*
 * Keeps one child picture in step with the bar's size, percentage and direction. Each setter here
 * stores its value or hands it to the picture, then calls relayout(), which fits the picture to
 * the whole box before setting the filled share. Loading by name finds a frame first and ends in
 * setFrame(); a failed lookup leaves the current picture in place.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace quill::ui {

Ref<LoadingBar> LoadingBar::create() {
    return makeRef<LoadingBar>();
}

Ref<LoadingBar> LoadingBar::create(const std::string& image, TextureResType type, float percent) {
    Ref<SpriteFrame> frame = WidgetImage::findFrame(image, type, "loading bar");
    if (!frame) return nullptr;
    Ref<LoadingBar> bar = makeRef<LoadingBar>();
    bar->setFrame(frame);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::LoadingBar() {
    bar_ = WidgetImage::create();
    addChild(bar_, -1);
    relayout();
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "loading bar")) setFrame(f);
}

void LoadingBar::setFrame(SpriteFrame* frame) {
    bar_->setFrame(frame);
    // Calls the base setter because the override would set customSize_ and stop later frames from
    // sizing the bar.
    if (!customSize_) Node::setContentSize(bar_->getFrameSize());
    relayout();
}

void LoadingBar::setPercent(float percent) {
    // NaN would pass through clamp, so non-finite values, infinity included, become 0.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
    relayout();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    relayout();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    bar_->setSliced(enabled);
    relayout();
}

void LoadingBar::setContentSize(Size size) {
    customSize_ = true;
    Node::setContentSize(size);
    relayout();
}

void LoadingBar::relayout() {
    bar_->fitTo(getContentSize());
    bar_->setFill(percent_ / 100.f, direction_ == Direction::RIGHT);
}

}  // namespace quill::ui

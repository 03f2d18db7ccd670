/*
 * Stacks three pictures and derives their layout from the content size and an integer percentage.
 * Setters store or forward their value and then call relayout(), which settles the box, stretches
 * the track and progress to it, cuts the progress to its share and moves the knob. Until
 * setContentSize() is called, the box follows the track's frame, or the progress frame when there
 * is no track.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace quill::ui {

Ref<Slider> Slider::create() {
    return makeRef<Slider>();
}

Slider::Slider() {
    bar_ = WidgetImage::create();
    progress_ = WidgetImage::create();
    ball_ = WidgetImage::create();
    // Negative orders keep the pictures beneath children added at order 0, with the knob above the
    // progress and the progress above the track.
    addChild(bar_, -3);
    addChild(progress_, -2);
    addChild(ball_, -1);
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "slider")) setBarFrame(f);
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "slider")) setProgressBarFrame(f);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "slider")) setSlidBallFrame(f);
}

void Slider::setBarFrame(SpriteFrame* frame) {
    bar_->setFrame(frame);
    // The override would mark the size as custom, and later frames would no longer set it.
    if (!customSize_) Node::setContentSize(bar_->getFrameSize());
    relayout();
}

void Slider::setProgressBarFrame(SpriteFrame* frame) {
    progress_->setFrame(frame);
    relayout();
}

void Slider::setSlidBallFrame(SpriteFrame* frame) {
    ball_->setFrame(frame);
    relayout();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    relayout();
}

void Slider::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    bar_->setSliced(enabled);
    progress_->setSliced(enabled);
    relayout();
}

void Slider::setContentSize(Size size) {
    customSize_ = true;
    Node::setContentSize(size);
    relayout();
}

void Slider::relayout() {
    Size box = getContentSize();
    // Without a track of its own the progress picture sets the size.
    if (!customSize_ && !bar_->hasFrame() && progress_->hasFrame()) {
        box = progress_->getFrameSize();
        Node::setContentSize(box);
    }
    bar_->fitTo(box);
    progress_->fitTo(box);
    progress_->setFill(static_cast<float>(percent_) / 100.f, false);
    // In a 200 x 20 box, 25 percent puts the knob at (50, 10).
    ball_->setPosition(box.width * static_cast<float>(percent_) / 100.f, box.height * 0.5f);
}

}  // namespace quill::ui

/*
 * Shows one picture through a WidgetImage child at z -1, and fits that child to the content size
 * again after a new frame, a slicing switch or a new size.
 */
#include "engine/ui/ImageView.h"

namespace quill::ui {

Ref<ImageView> ImageView::create() {
    return makeRef<ImageView>();
}

Ref<ImageView> ImageView::create(const std::string& image, TextureResType type) {
    Ref<SpriteFrame> frame = WidgetImage::findFrame(image, type, "image view");
    if (!frame) return nullptr;
    Ref<ImageView> v = makeRef<ImageView>();
    v->setFrame(frame);
    return v;
}

ImageView::ImageView() {
    image_ = WidgetImage::create();
    addChild(image_, -1);
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "image view")) setFrame(f);
}

void ImageView::setFrame(SpriteFrame* frame) {
    image_->setFrame(frame);
    // Calls Node's version on purpose: the override below would set customSize_, and later frames
    // could then no longer change the size.
    if (!customSize_) Node::setContentSize(image_->getFrameSize());
    image_->fitTo(getContentSize());
}

void ImageView::setScale9Enabled(bool enabled) {
    image_->setSliced(enabled);
    image_->fitTo(getContentSize());
}

void ImageView::setContentSize(Size size) {
    customSize_ = true;
    Node::setContentSize(size);
    image_->fitTo(size);
}

}  // namespace quill::ui

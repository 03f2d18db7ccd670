#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace quill::ui {

// A picture. Its content size is the picture's size until setContentSize
// gives one of its own: the picture is then stretched to it, or nine-sliced
// with setScale9Enabled(true) (toasts size their backdrop to the text this way).
class ImageView : public Widget {
public:
    [[nodiscard]] static Ref<ImageView> create();
    // Null (with one log line) when the picture cannot be found.
    [[nodiscard]] static Ref<ImageView> create(const std::string& image,
                                               TextureResType type = TextureResType::LOCAL);
    ImageView();

    // A name that cannot be found logs one line and keeps the current picture.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setFrame(SpriteFrame* frame);
    SpriteFrame* getFrame() const { return image_->getFrame(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return image_->isSliced(); }
    void setCapInsets(CapInsets insets) { image_->setCapInsets(insets); }
    void setContentSize(Size size) override;

    WidgetImage* getRenderer() const { return image_.get(); }

private:
    Ref<WidgetImage> image_;
    bool customSize_ = false;
};

}  // namespace quill::ui

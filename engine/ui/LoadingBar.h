#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace quill::ui {

// A picture shown for a percentage of its width, growing from the left edge
// (LEFT) or from the right edge (RIGHT).
//
// Its content size is the picture's size unless setContentSize gives one. A
// nine-sliced bar shrinks instead of being cut, keeping its rounded ends.
class LoadingBar : public Widget {
public:
    enum class Direction : std::uint8_t { LEFT, RIGHT };

    [[nodiscard]] static Ref<LoadingBar> create();
    // Null (with one log line) when the picture cannot be found.
    [[nodiscard]] static Ref<LoadingBar> create(const std::string& image,
                                                TextureResType type = TextureResType::LOCAL,
                                                float percent = 0.f);
    LoadingBar();

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setFrame(SpriteFrame* frame);

    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return bar_->isSliced(); }
    void setCapInsets(CapInsets insets) { bar_->setCapInsets(insets); }
    void setContentSize(Size size) override;

    WidgetImage* getRenderer() const { return bar_.get(); }

private:
    void relayout();

    Ref<WidgetImage> bar_;
    float percent_ = 0.f;
    Direction direction_ = Direction::LEFT;
    bool customSize_ = false;
};

}  // namespace quill::ui

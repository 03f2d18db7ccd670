#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace quill::ui {

// A bar that shows a percentage: a track picture, a progress picture over
// it filled from the left, and an optional knob at the end of the progress.
// It only displays: touching it does not change the value.
//
// Its content size is the track's size unless setContentSize gives one (the
// pictures stretch to it, or nine-slice with setScale9Enabled).
class Slider : public Widget {
public:
    [[nodiscard]] static Ref<Slider> create();
    Slider();

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setBarFrame(SpriteFrame* frame);
    void setProgressBarFrame(SpriteFrame* frame);
    void setSlidBallFrame(SpriteFrame* frame);

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setContentSize(Size size) override;

    WidgetImage* getBarRenderer() const { return bar_.get(); }
    WidgetImage* getProgressBarRenderer() const { return progress_.get(); }
    WidgetImage* getSlidBallRenderer() const { return ball_.get(); }

private:
    void relayout();

    Ref<WidgetImage> bar_, progress_, ball_;
    int percent_ = 0;
    bool scale9_ = false;
    bool customSize_ = false;
};

}  // namespace quill::ui

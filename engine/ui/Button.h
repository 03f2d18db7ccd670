#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace quill::ui {

// A touchable picture with three looks: normal, pressed (while the finger is
// down inside) and disabled (while not bright). A look without its own
// picture borrows the normal one: pressed then grows by the zoom scale, so a
// tap is always seen, and disabled is drawn greyed.
//
// The content size, and so the hit area, is the normal picture's size unless
// setContentSize gave another; the pictures are then stretched to it, or
// nine-sliced with setScale9Enabled(true). An optional title (a TrueType
// label) sits in the middle.
//
// Touch is enabled from the start.
class Button : public Widget {
public:
    [[nodiscard]] static Ref<Button> create();
    // Null (with one log line) when the normal picture cannot be found.
    [[nodiscard]] static Ref<Button> create(const std::string& normal, const std::string& pressed = "",
                                            const std::string& disabled = "",
                                            TextureResType type = TextureResType::LOCAL);
    Button();

    // Names that are empty leave that look without its own picture. A name
    // that cannot be found logs one line and leaves that look as it was.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // The same with frames at hand; null clears that look's picture.
    void setNormalFrame(SpriteFrame* frame);
    void setPressedFrame(SpriteFrame* frame);
    void setDisabledFrame(SpriteFrame* frame);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(CapInsets insets);
    // A size of our own: the pictures follow it and the normal picture no
    // longer sets it.
    void setContentSize(Size size) override;

    // Zoom even when there is a pressed picture; zoomScale is the growth
    // (0.1 = 10 % larger while pressed).
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }

    // The title needs a font: text set before the font waits for it.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(Color3B colour);
    Color3B getTitleColor() const { return titleColour_; }
    Label* getTitleRenderer() const { return title_.get(); }

    WidgetImage* getNormalRenderer() const { return normal_.get(); }
    WidgetImage* getPressedRenderer() const { return pressed_.get(); }
    WidgetImage* getDisabledRenderer() const { return disabled_.get(); }

protected:
    void onPressStateChanged() override;

private:
    void refreshLook();
    void rebuildTitle();

    Ref<WidgetImage> normal_, pressed_, disabled_;
    Ref<Label> title_;
    std::string titleText_, titleFont_;
    float titleSize_ = 24.f;
    Color3B titleColour_ = Color3B::WHITE;
    bool titleFontFailed_ = false;
    bool scale9_ = false;
    bool customSize_ = false;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace quill::ui

#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace quill::ui {

// A panel: a box that holds widgets, with an optional solid colour and/or
// picture behind them. Its anchor starts at the bottom left.
//
// With touch off (the default) it takes no touches, so a touch on an empty
// part of it reaches whatever lies beneath. With touch on it claims and
// swallows every touch that begins inside it: a dialog's base panel keeps
// touches from the screen under the dialog that way.
class Layout : public Widget {
public:
    enum class BackGroundColorType : std::uint8_t { NONE, SOLID };

    [[nodiscard]] static Ref<Layout> create();
    Layout();

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colourType_; }
    // Setting a colour also turns the solid fill on.
    void setBackGroundColor(Color3B colour);
    Color3B getBackGroundColor() const { return bgColour_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { bgOpacity_ = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    // Stretched (or nine-sliced) to the panel's size, behind its children.
    // A name that cannot be found logs one line and keeps the current one.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageFrame(SpriteFrame* frame);
    void removeBackGroundImage() { setBackGroundImageFrame(nullptr); }
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(CapInsets insets) { bgImage_->setCapInsets(insets); }
    WidgetImage* getBackGroundImageRenderer() const { return bgImage_.get(); }

    void setContentSize(Size size) override;
    // The fill, then the picture; children at negative z lie beneath both,
    // as beneath any node.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    BackGroundColorType colourType_ = BackGroundColorType::NONE;
    Color3B bgColour_ = Color3B::WHITE;
    std::uint8_t bgOpacity_ = 255;
    // Drawn by draw(), not a child: game code that empties a panel with
    // removeAllChildren keeps its background.
    Ref<WidgetImage> bgImage_;
};

}  // namespace quill::ui

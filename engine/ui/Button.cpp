/*
 * Shows one of three picture children, with an optional title label above them. Changes to the
 * pictures, size, zoom or press state end in refreshLook, which works out the whole look afresh
 * from the current state. The title takes its own path: rebuildTitle makes the label once both a
 * font and a text are set, and later changes of text, size or colour go straight to that label.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace quill::ui {

namespace {
// How a look without its own disabled picture is dimmed.
constexpr Color3B kGreyed{128, 128, 128};
}  // namespace

Ref<Button> Button::create() {
    return makeRef<Button>();
}

Ref<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           TextureResType type) {
    // The normal picture is looked up before anything is built, so a failure leaves no half-made
    // button. A missing pressed or disabled picture does not fail the call.
    Ref<SpriteFrame> frame = WidgetImage::findFrame(normal, type, "button");
    if (!frame) {
        if (normal.empty()) log("button: created without a normal picture");
        return nullptr;
    }
    Ref<Button> b = makeRef<Button>();
    b->setNormalFrame(frame);
    b->loadTexturePressed(pressed, type);
    b->loadTextureDisabled(disabled, type);
    return b;
}

Button::Button() {
    normal_ = WidgetImage::create();
    pressed_ = WidgetImage::create();
    disabled_ = WidgetImage::create();
    // Order -1 keeps the pictures beneath the title, which rebuildTitle adds at 1.
    addChild(normal_, -1);
    addChild(pressed_, -1);
    addChild(disabled_, -1);
    setTouchEnabled(true);
    refreshLook();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "button")) setNormalFrame(f);
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "button")) setPressedFrame(f);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "button")) setDisabledFrame(f);
}

void Button::setNormalFrame(SpriteFrame* frame) {
    normal_->setFrame(frame);
    // Calls the base version on purpose: this class's override would set customSize_, and later
    // normal pictures would no longer set the size.
    if (!customSize_) Node::setContentSize(normal_->getFrameSize());
    refreshLook();
}

void Button::setPressedFrame(SpriteFrame* frame) {
    pressed_->setFrame(frame);
    refreshLook();
}

void Button::setDisabledFrame(SpriteFrame* frame) {
    disabled_->setFrame(frame);
    refreshLook();
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (WidgetImage* img : {normal_.get(), pressed_.get(), disabled_.get()}) img->setSliced(enabled);
    refreshLook();
}

void Button::setCapInsets(CapInsets insets) {
    for (WidgetImage* img : {normal_.get(), pressed_.get(), disabled_.get()}) img->setCapInsets(insets);
}

void Button::setContentSize(Size size) {
    // Nothing in the class sets this back, so one call fixes the size for good.
    customSize_ = true;
    Node::setContentSize(size);
    refreshLook();
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedAction_ = enabled;
    refreshLook();
}

void Button::setZoomScale(float scale) {
    // The lower limit keeps the pressed scale, 1 + zoomScale_, at about 0.1 or more, so the
    // picture can neither vanish nor flip.
    zoomScale_ = std::clamp(scale, -0.9f, 10.f);
    refreshLook();
}

void Button::onPressStateChanged() {
    refreshLook();
}

// Not being bright is tested first, so a disabled button shows no press. Every value is computed
// anew, which makes repeated calls harmless.
void Button::refreshLook() {
    Size box = getContentSize();
    WidgetImage* shown = normal_.get();
    float zoom = 1.f;
    Color3B tint = Color3B::WHITE;
    if (!isBright()) {
        if (disabled_->hasFrame())
            shown = disabled_.get();
        else
            tint = kGreyed;
    } else if (isHighlighted()) {
        if (pressed_->hasFrame()) shown = pressed_.get();
        // With the default 0.1 the scale is 1.1. A pressed picture of its own suppresses the zoom
        // unless pressedAction_ asks for it.
        if (pressedAction_ || !pressed_->hasFrame()) zoom = 1.f + zoomScale_;
    }
    for (WidgetImage* img : {normal_.get(), pressed_.get(), disabled_.get()}) {
        img->setVisible(img == shown);
        img->fitTo(box, img == shown ? zoom : 1.f);
    }
    // Also takes the grey off again once the button is bright or has a disabled picture. A colour
    // set on this child from outside lasts only until the next refresh.
    normal_->setColor(shown == normal_.get() ? tint : Color3B::WHITE);
    if (title_) {
        title_->setPosition(box.width * 0.5f, box.height * 0.5f);
        title_->setScale(zoom);
    }
}

void Button::setTitleText(const std::string& text) {
    // An unchanged text still goes on when there is no label, giving rebuildTitle another chance
    // to make one.
    if (text == titleText_ && (title_ || text.empty())) return;
    titleText_ = text;
    if (title_) {
        title_->setString(text);
    } else {
        rebuildTitle();  // shows nothing until there is a font
    }
}

void Button::setTitleFontName(const std::string& fontFile) {
    if (fontFile == titleFont_) return;
    titleFont_ = fontFile;
    // Must come before rebuildTitle, which gives up while the flag is set.
    titleFontFailed_ = false;
    rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = std::clamp(size, 1.f, 512.f);
    if (title_) title_->setFontSize(titleSize_);
}

void Button::setTitleColor(Color3B colour) {
    titleColour_ = colour;
    if (title_) title_->setTextColor(Color4B{colour, 255});
}

void Button::rebuildTitle() {
    if (title_) title_->removeFromParent();
    // From here title_ is null, so an early return leaves the button without a title.
    title_.reset();
    // A font that failed once is not tried (and reported) again for every
    // new title text.
    if (titleFont_.empty() || titleText_.empty() || titleFontFailed_) return;
    title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_);  // logs when the font fails
    if (!title_) {
        titleFontFailed_ = true;
        return;
    }
    title_->setTextColor(Color4B{titleColour_, 255});
    addChild(title_, 1);
    // Centres the new label and gives it the current zoom, in case it was made during a press.
    refreshLook();
}

}  // namespace quill::ui

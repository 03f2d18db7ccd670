/*
 * Keeps a text widget's string, label child and content size in step: setString and setLabel both
 * end in syncSize, which adopts the label's size and centres it.
 */
#include "engine/ui/LabelWidget.h"

#include "engine/text/Utf8.h"

namespace quill::ui {

void LabelWidget::setString(const std::string& text) {
    text_ = text;
    if (label_) {
        label_->setString(text);
        syncSize();
    }
}

std::size_t LabelWidget::getStringLength() const {
    std::size_t n = 0;
    // utf8::next moves i past one character, so a two-byte é adds 1.
    for (std::size_t i = 0; i < text_.size(); ++n) utf8::next(text_, i);
    return n;
}

void LabelWidget::setLabel(Ref<Label> label) {
    if (label_) label_->removeFromParent();
    label_ = std::move(label);
    if (label_) {
        label_->setString(text_);
        label_->setAnchorPoint({0.5f, 0.5f});
        addChild(label_, -1);
    }
    syncSize();
}

void LabelWidget::syncSize() {
    Size s = label_ ? label_->getContentSize() : Size{};
    Node::setContentSize(s);
    if (label_) label_->setPosition(s.width * 0.5f, s.height * 0.5f);
}

}  // namespace quill::ui

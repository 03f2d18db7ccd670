#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace quill::ui {

// What the three text widgets share: a label child whose size is the
// widget's content size, and the string, kept even while the font is
// missing so a later font shows it.
class LabelWidget : public Widget {
public:
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // In characters, not bytes.
    std::size_t getStringLength() const;
    // Null while the font (or atlas) could not be loaded.
    Label* getLabel() const { return label_.get(); }

protected:
    // Replaces the label (null removes it) and shows the kept string on it.
    void setLabel(Ref<Label> label);
    // The label changed size: follow it.
    void syncSize();

private:
    std::string text_;
    Ref<Label> label_;
};

}  // namespace quill::ui

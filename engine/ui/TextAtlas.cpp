/*
 * Builds a label whose glyphs are equal cells of one image. Both the creating call with arguments
 * and later changes go through setProperty(), which stores the text, checks the cell size and the
 * file, and installs the label only when all of it succeeds.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/text/Utf8.h"

namespace quill::ui {

Ref<TextAtlas> TextAtlas::create() {
    return makeRef<TextAtlas>();
}

Ref<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                 int itemHeight, const std::string& startCharMap) {
    Ref<TextAtlas> t = makeRef<TextAtlas>();
    if (!t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap)) return nullptr;
    return t;
}

TextAtlas::TextAtlas() = default;

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    file_ = charMapFile;
    // The old label goes before the checks, so a failed call leaves the new text stored and
    // nothing shown.
    setLabel(nullptr);
    setString(text);
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > 4096 || itemHeight > 4096) {
        log("text atlas: cells of %dx%d in %s are not a usable size", itemWidth, itemHeight,
            charMapFile.c_str());
        return false;
    }
    if (FileUtils::getInstance()->fullPathForFilename(charMapFile).empty()) {
        log("text atlas: image %s not found", charMapFile.c_str());
        return false;
    }
    std::size_t i = 0;
    // One character is read and the rest ignored: "A" numbers the first cell 65, and with no start
    // given it is '0', 48.
    int first = startCharMap.empty() ? '0' : static_cast<int>(utf8::next(startCharMap, i));
    Ref<Label> label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, first);
    if (!label) return false;  // the label said why
    setLabel(label);
    return true;
}

}  // namespace quill::ui

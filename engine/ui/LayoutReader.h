#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace quill::ui {

// Builds a node tree from a layout file: our JSON format (docs/layout.md),
// stored under the names the game loads ("res/UIPauseDialog.csb"). Widgets
// are then found by name with Helper.
//
// Bad input never throws and never crashes. A file that cannot be used at
// all (missing, empty, not JSON, no root element, a root of unknown type)
// gives null; a bad element (unknown type, a cycle of includes, too deep) is
// skipped with its subtree; a bad field keeps its default; a missing picture
// leaves the widget without it. Each problem logs one line naming the file.
class LayoutReader {
public:
    // Elements nested deeper than this are skipped (one line per load).
    static constexpr int kMaxDepth = 64;
    // A load, includes and all, builds at most this many elements.
    static constexpr int kMaxElements = 10000;
    // JSON nested deeper than this is refused before it is parsed.
    static constexpr int kMaxJsonNesting = 512;
    static constexpr int kFormatVersion = 1;

    // The file is found through the search paths (an absolute path works too).
    [[nodiscard]] static Ref<Node> createNodeWithFile(const std::string& file);
    // The same from text in memory; source names it in log lines and
    // includes in it are found through the search paths.
    [[nodiscard]] static Ref<Node> createNodeWithString(const std::string& text,
                                                        const std::string& source = "(text)");
};

}  // namespace quill::ui

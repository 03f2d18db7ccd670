// libFuzzer target for the layout reader: any bytes, as a layout file, must
// give a tree or null, never a crash, a hang or an exception. Built only
// with -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so the test
// program's glob of tests/ compiles this file to nothing.
//
//   build/fuzz/layout_fuzzer -max_total_time=30 build/fuzz/corpus docs/samples

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"

namespace {

void setUpOnce() {
    // Log lines are the expected answer to bad input; printing them would
    // only slow the fuzzer down.
    quill::setLogSink([](const std::string&) {});
    // Includes may name only absolute paths then (the docs/samples corpus
    // names files relative to its folder, which is fine to miss).
    quill::FileUtils::getInstance()->setSearchPaths({});
    quill::FileUtils::getInstance()->setWritablePath("");
    // One frame that exists, so picture fields reach the widgets' code.
    quill::Ref<quill::Texture> t =
        quill::Texture::createSolid(8, 8, quill::Color4B{255, 255, 255, 255}, "fuzz");
    quill::SpriteFrameCache::getInstance()->addSpriteFrame(quill::SpriteFrame::create(t), "a");
}

// Touches what a screen would touch after loading: lookups and list layout.
void exercise(quill::Node* n, int depth) {
    if (depth > 200) return;
    if (auto* list = dynamic_cast<quill::ui::ListView*>(n)) {
        list->refreshView();
        list->jumpToBottom();
    }
    for (const auto& c : n->getChildren()) exercise(c.get(), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (setUpOnce(), true);
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    quill::Ref<quill::Node> root = quill::ui::LayoutReader::createNodeWithString(text, "fuzz");
    if (root) {
        quill::ui::Helper::seekWidgetByName(root, "a");
        quill::ui::Helper::seekWidgetByTag(root, 1);
        exercise(root, 0);
    }
    return 0;
}

#endif  // FEATHERPOP_FUZZER

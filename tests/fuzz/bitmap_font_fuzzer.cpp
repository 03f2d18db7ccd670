// libFuzzer target for the bitmap font reader: any bytes as a .fnt (its page image there) must give a font
// whose glyphs measure, or null. Built only with -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so
// the test program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>

#include "engine/platform/FileUtils.h"
#include "engine/text/BitmapFont.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fnt = [] {
        fuzz::quietLog();
        quill::FileUtils::getInstance()->setSearchPaths({});
        fuzz::writePageImage(fuzz::scratchDir() + "font.png");
        return fuzz::scratchDir() + "font.fnt";
    }();
    quill::Ref<quill::BitmapFont> font = quill::BitmapFont::parse(fuzz::asText(data, size), fnt);
    if (!font) return 0;
    for (int i = 0; i < font->getPageCount(); ++i) (void)font->getPage(i);
    return 0;
}

#endif  // FEATHERPOP_FUZZER

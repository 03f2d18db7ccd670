// libFuzzer target for the skeleton atlas reader: any bytes as an atlas must give regions that lie on their
// page, or null. Built only with -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so the test
// program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        fuzz::quietLog();
        quill::FileUtils::getInstance()->setSearchPaths({});
        fuzz::writePageImage(fuzz::scratchDir() + "page.png");
        return true;
    }();
    (void)ready;
    quill::Ref<quill::SkeletonAtlas> atlas =
        quill::SkeletonAtlas::parse(fuzz::asText(data, size), "fuzz.atlas", fuzz::scratchDir());
    if (!atlas) return 0;
    for (const quill::SkeletonAtlas::Region& r : atlas->getRegions()) {
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > 64 || r.y + r.height > 64)
            std::abort();
    }
    return 0;
}

#endif  // FEATHERPOP_FUZZER

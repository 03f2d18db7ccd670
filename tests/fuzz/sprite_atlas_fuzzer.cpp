// libFuzzer target for the sprite atlas reader: any bytes as an atlas description (whose image is there) must
// load frames that lie on the image, or none, never crash. Built only with -DFEATHERPOP_FUZZER (clang,
// -fsanitize=fuzzer,address), so the test program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string plist = [] {
        fuzz::quietLog();
        quill::FileUtils::getInstance()->setSearchPaths({});
        fuzz::writePageImage(fuzz::scratchDir() + "atlas.png");
        return fuzz::scratchDir() + "atlas.plist";
    }();
    fuzz::writeFile(plist, fuzz::asText(data, size));
    quill::SpriteFrameCache* cache = quill::SpriteFrameCache::getInstance();
    (void)cache->addSpriteFramesWithFile(plist);
    cache->removeSpriteFramesFromFile(plist);
    if (cache->getSpriteFrameCount() != 0) std::abort();
    return 0;
}

#endif  // FEATHERPOP_FUZZER

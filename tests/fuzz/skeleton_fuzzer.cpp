// libFuzzer target for the skeleton reader: any bytes as a skeleton, over a fixed atlas, must give data that
// poses and plays, or null. Built only with -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so the
// test program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quill::Ref<quill::SkeletonAtlas> atlas = [] {
        fuzz::quietLog();
        quill::FileUtils::getInstance()->setSearchPaths({});
        fuzz::writePageImage(fuzz::scratchDir() + "page.png");
        return quill::SkeletonAtlas::parse("page: page.png\nregion a 0 0 16 16\nregion b 16 0 32 32\n",
                                           "fuzz", fuzz::scratchDir());
    }();
    if (!atlas) std::abort();
    quill::Ref<quill::SkeletonData> skeleton =
        quill::SkeletonData::parse(fuzz::asText(data, size), "fuzz", atlas.get());
    if (!skeleton) return 0;
    // Posing at a few times walks every timeline the reader accepted.
    quill::Ref<quill::SkeletonAnimation> node = quill::SkeletonAnimation::createWithData(skeleton);
    if (!node) return 0;
    for (const quill::SkeletonClip& clip : skeleton->getClips()) {
        node->setAnimation(0, clip.name, true);
        for (float dt : {0.f, 0.25f, 1.f, 10.f}) node->update(dt);
    }
    return 0;
}

#endif  // FEATHERPOP_FUZZER

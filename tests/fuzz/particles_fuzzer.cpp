// libFuzzer target for the particle reader: any bytes as a particle system's property list must give a
// configuration that runs, or be refused. Built only with -DFEATHERPOP_FUZZER (clang,
// -fsanitize=fuzzer,address), so the test program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (fuzz::quietLog(), true);
    (void)ready;
    quill::PlistValue root = quill::PropertyList::parse(fuzz::asText(data, size), "fuzz");
    quill::ParticleConfig config;
    if (!quill::ParticleConfig::fromPlist(root, "fuzz", config)) return 0;
    config.texture.clear();  // no file lookups: the numbers are what is fuzzed
    quill::Ref<quill::ParticleSystem> system = quill::ParticleSystem::create(config);
    if (!system) return 0;
    for (float dt : {0.f, 1.f / 60.f, 0.5f, 3.f}) system->update(dt);
    return 0;
}

#endif  // FEATHERPOP_FUZZER

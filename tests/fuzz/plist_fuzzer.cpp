// libFuzzer target for the property-list reader: any bytes must give a value (or an empty one), never a
// crash, a hang or an undefined conversion, and every lenient reader of it must answer. Built only with
// -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so the test program's glob of tests/ compiles this
// file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>

#include "engine/resources/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void readAll(const quill::PlistValue& v, int depth) {
    if (depth > 64) return;
    (void)v.asString();
    (void)v.asInt();
    (void)v.asDouble();
    (void)v.asBool();
    for (const auto& [key, member] : v.asDict()) readAll(member, depth + 1);
    for (const quill::PlistValue& item : v.asArray()) readAll(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (fuzz::quietLog(), true);
    (void)ready;
    bool ok = false;
    readAll(quill::PropertyList::parse(fuzz::asText(data, size), "fuzz", &ok), 0);
    return 0;
}

#endif  // FEATHERPOP_FUZZER

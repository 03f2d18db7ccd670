// libFuzzer target for the script reader: any bytes as a --script file must parse into commands and expand
// into steps without building anything huge. Built only with -DFEATHERPOP_FUZZER (clang,
// -fsanitize=fuzzer,address), so the test program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>

#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (fuzz::quietLog(), true);
    (void)ready;
    quill::Script script = quill::Script::parse(fuzz::asText(data, size), "fuzz");
    // No output folder: shot and state lines are checked but write nothing.
    quill::ScriptRunner runner(script, "");
    (void)runner.isFinished();
    return 0;
}

#endif  // FEATHERPOP_FUZZER

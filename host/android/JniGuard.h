#pragma once

#include <exception>

#include "engine/platform/Log.h"

namespace featherpop::jni {

// A C++ exception must never unwind into the Java VM (it would take the app
// down without a trace): entry points run their body through here, which
// logs and swallows whatever escaped.
template <class F>
void guarded(const char* entry, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        quill::log("%s: %s", entry, e.what());
    } catch (...) {
        quill::log("%s: unknown failure", entry);
    }
}

}  // namespace featherpop::jni

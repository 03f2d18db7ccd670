/*
 * Formats printf-style messages into one line and passes it to an observer, a sink or the
 * platform's output. Both logging functions differ only in the kind they give to emit, and one
 * mutex guards the two callbacks as well as their use.
 */
#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace quill {

namespace {
std::mutex gMutex;
std::function<void(const std::string&)> gSink;
std::function<void(LogKind, const std::string&)> gObserver;

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures. It uses up the va_list it reads, so it works on a copy and
    // leaves args for the second pass.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    // A negative count means a formatting error; like an empty message it yields an empty line,
    // which is still emitted.
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

void emit(LogKind kind, const std::string& line) {
    // Held while the callbacks run, and not recursive: a sink or observer that logs, or replaces
    // either callback, would deadlock.
    std::lock_guard<std::mutex> lock(gMutex);
    if (gObserver) gObserver(kind, line);
    if (gSink) {
        gSink(line);
    } else if (!gObserver) {
#ifdef __ANDROID__
        // A phone's stderr goes nowhere; logcat is where its developers look.
        __android_log_print(kind == LogKind::Warning ? ANDROID_LOG_WARN : ANDROID_LOG_DEBUG, "featherpop",
                            "%s", line.c_str());
#else
        std::fprintf(stderr, "%s\n", line.c_str());
#endif
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    emit(LogKind::Warning, line);
}

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    emit(LogKind::Debug, line);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSink = std::move(sink);
}

void setLogObserver(std::function<void(LogKind, const std::string&)> observer) {
    std::lock_guard<std::mutex> lock(gMutex);
    gObserver = std::move(observer);
}

}  // namespace quill

#pragma once

#include <functional>
#include <string>

namespace quill {

// The one logging function: printf-style, one line per call, to stderr on the
// desktop (the Android host routes the sink to the platform log).
// A line from `log` reports something that went wrong or was refused: bad
// input, a failed call, a default taken.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A trace line for developers (what a level file resolved to, where a shot
// landed): the same output as `log`, but never a sign that anything failed.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go; an empty function restores stderr. Tests capture
// lines with it to check that bad input is reported once.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace quill

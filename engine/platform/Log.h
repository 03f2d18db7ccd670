#pragma once

#include <functional>
#include <string>

namespace quill {

// The one logging function: printf-style, one line per call, to stderr on the
// desktop and to logcat (tag "featherpop") on Android.
// A line from `log` reports something that went wrong or was refused: bad
// input, a failed call, a default taken.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A trace line for developers (what a level file resolved to, where a shot
// landed): the same output as `log`, but never a sign that anything failed.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go; an empty function restores stderr. Tests capture
// lines with it to check that bad input is reported once.
void setLogSink(std::function<void(const std::string&)> sink);

enum class LogKind { Warning, Debug };

// Sees every line with its kind before it goes on, whatever sink is set: the
// test support fails a test on a warning it did not expect even while the test
// captures lines itself. While an observer is set, lines no sink takes go to
// it alone instead of stderr, so a green suite prints only what fails. It runs
// under the log's lock: it must not log. An empty function removes it.
void setLogObserver(std::function<void(LogKind, const std::string&)> observer);

}  // namespace quill

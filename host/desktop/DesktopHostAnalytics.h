#pragma once

#include <string>
#include <vector>

#include "engine/platform/HostCalls.h"

namespace featherpop {

// The desktop's analytics service: every call the game makes to the
// analytics host class becomes one JSON line appended to a log file,
//
//   {"time":1767225600016,"event":"onMissionEnd","args":["999"]}
//
// with the game clock's milliseconds, the method name and the arguments in
// order. Text that is not UTF-8 is written with U+FFFD in its place, so every
// line stays valid JSON. A log that cannot be written costs one log line
// (the first failure only) and nothing else.
class DesktopHostAnalytics {
public:
    explicit DesktopHostAnalytics(std::string logPath);

    void record(const std::string& event, const std::vector<quill::HostValue>& args);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool failed_ = false;
};

}  // namespace featherpop

/*
 * Turns each event into one line of JSON text and appends it to the log, opening and closing the
 * file every time. record builds the line, with toJson converting the arguments, and hands it to
 * appendLine, which leaves the cause of a failure in errno. A failure silences later messages, not
 * later attempts: the next event tries the file again.
 */
#include "host/desktop/DesktopHostAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace featherpop {

namespace {

nlohmann::ordered_json toJson(const quill::HostValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    // A value holding none of the four types above becomes JSON null, so the later arguments keep
    // their places.
    return nullptr;
}

// One write(2) of the whole line on an O_APPEND descriptor: lines from two
// runs sharing a folder never interleave.
bool appendLine(const std::string& path, const std::string& line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    // write may take only part of the data: if 60 of 100 bytes go out, the next pass sends the
    // other 40.
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // close may change errno, which record reads for its message.
    int saved = errno;
    bool closed = ::close(fd) == 0;
    errno = saved;
    return done == line.size() && closed;
}

}  // namespace

DesktopHostAnalytics::DesktopHostAnalytics(std::string logPath) : path_(std::move(logPath)) {}

void DesktopHostAnalytics::record(const std::string& event, const std::vector<quill::HostValue>& args) {
    nlohmann::ordered_json line;  // keys in the order a reader expects them
    line["time"] = quill::Director::getInstance()->getClock()->nowMillis();
    line["event"] = event;
    line["args"] = nlohmann::ordered_json::array();
    for (const quill::HostValue& v : args) line["args"].push_back(toJson(v));
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    if (path_.empty() || !appendLine(path_, text)) {
        if (!failed_) {
            failed_ = true;
            quill::log("desktop host: cannot append to the analytics log '%s' (%s); analytics are dropped",
                       path_.c_str(), path_.empty() ? "no writable directory" : std::strerror(errno));
        }
    }
}

}  // namespace featherpop

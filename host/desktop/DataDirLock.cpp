/*
 * Keeps a second copy of the game off a save folder with a non-blocking flock on a file there. The
 * caller acts on the result of acquire; reportTaken only words the message and leaves exiting to
 * its caller.
 */
#include "host/desktop/DataDirLock.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/Log.h"

namespace featherpop {

DataDirLock::Result DataDirLock::acquire(const std::string& dataDir) {
    // The slash is added only where needed: "save" and "save/" both give "save/featherpop.lock",
    // and an empty folder gives the bare name in the working directory.
    std::string path = dataDir + (dataDir.empty() || dataDir.back() == '/' ? "" : "/") + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        quill::log("featherpop: cannot open %s (%s); not guarding against a second copy", path.c_str(),
                   std::strerror(errno));
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Result::Held;  // fd stays open for the run
    // Kept before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::TakenByAnother;
    quill::log("featherpop: cannot lock %s (%s); not guarding against a second copy", path.c_str(),
               std::strerror(err));
    return Result::Unavailable;
}

void DataDirLock::reportTaken(const std::string& dataDir, bool inWindow) {
    std::string text = "Featherpop is already running with the save folder " + dataDir +
                       "; close it first. This copy exits without saving.";
    quill::log("featherpop: another copy of the game is using %s; exiting without saving", dataDir.c_str());
    if (inWindow) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Featherpop", text.c_str(), nullptr);
}

}  // namespace featherpop

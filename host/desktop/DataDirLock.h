#pragma once

#include <string>

namespace featherpop {

// One running game per data folder: two copies saving the same record would
// overwrite each other's progress. The lock is an advisory lock on
// "featherpop.lock" in the folder, held until the process ends (the system
// drops it when the process dies, however it dies).
struct DataDirLock {
    enum class Result { Held, TakenByAnother, Unavailable };

    // Unavailable (with one log line) when the lock file cannot be opened or
    // locked for another reason; the caller then runs without one.
    [[nodiscard]] static Result acquire(const std::string& dataDir);

    // The line for the log and, with a window, a message box saying that
    // another copy holds dataDir.
    static void reportTaken(const std::string& dataDir, bool inWindow);

    static constexpr const char* kFileName = "featherpop.lock";
};

}  // namespace featherpop

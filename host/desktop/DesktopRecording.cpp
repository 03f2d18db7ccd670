/*
 * Captures a run's starting state and input, and restores that state for a replay. For a replay,
 * loadReplay comes first because it sets the level and clock in the options, and prepareReplay
 * follows once the writable folder is in place, since it reads the level and replaces the player
 * record there. For a recording, startRecording takes its snapshot and hooks the input observer,
 * and finish unhooks it and writes the file. The object owns both the hook and any temporary
 * folder, so it must live as long as the run.
 */
#include "host/desktop/DesktopRecording.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/script/InputPath.h"

namespace featherpop {

using quill::FileUtils;
using quill::InputRecording;
using quill::log;

// Level 0 or below means no level and gives an empty path. Recording and replay then both use 0 as
// the fingerprint, so such runs still match.
std::string DesktopRecording::levelFile(int level) {
    if (level <= 0) return {};
    return FileUtils::getInstance()->getWritablePath() + "chapterjson/level" + std::to_string(level) +
           ".json";
}

std::optional<InputRecording> DesktopRecording::loadReplay(DesktopOptions& options) {
    const std::string& path = options.replay;
    // A path from the command line, never one of the content folders.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("featherpop: cannot replay '%s': it cannot be read", path.c_str());
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<InputRecording> r = InputRecording::parse(text, error);
    if (!r) {
        log("featherpop: cannot replay '%s': %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    // Level 0 in the options means none was asked for, so any recorded level is accepted.
    if (options.level != 0 && options.level != r->level) {
        log("featherpop: cannot replay '%s': it is a play of level %d, not of level %d", path.c_str(),
            r->level, options.level);
        return std::nullopt;
    }
    options.level = r->level;
    // Replaces any --fixed-clock given, because the recorded seed has to win for the run to
    // repeat.
    options.fixedClock = r->seed;
    return r;
}

std::unique_ptr<DesktopRecording> DesktopRecording::temporaryDataDir(DesktopOptions& options) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "featherpop-replay-XXXXXX").string();
    // mkdtemp overwrites the X's in pattern with the name it chose, so pattern is the real folder
    // from here on. On failure the options are left unchanged.
    if (ec || !mkdtemp(pattern.data())) return nullptr;
    auto made = std::unique_ptr<DesktopRecording>(new DesktopRecording());
    made->tempDir_ = pattern;
    options.dataDir = pattern;
    return made;
}

bool DesktopRecording::prepareReplay(const InputRecording& recording) {
    FileUtils* files = FileUtils::getInstance();
    std::string level = levelFile(recording.level);
    std::uint64_t fingerprint =
        level.empty() ? 0 : InputRecording::fingerprint(files->getStringFromFile(level));
    // Compared before any file is removed, so a refused replay leaves the folder's player record
    // alone.
    if (fingerprint != recording.levelFingerprint) {
        log("featherpop: cannot replay: level %d has changed since it was recorded", recording.level);
        return false;
    }
    quill::SettingsStore* store = quill::SettingsStore::getInstance();
    std::string record = store->filePath();
    if (!record.empty()) {
        std::error_code ec;
        std::filesystem::remove(record, ec);
        // The previous copy goes too, so nothing of an earlier state stays beside the restored
        // record.
        std::filesystem::remove(record + quill::SettingsStore::kPreviousSuffix, ec);
        // An empty recorded record is not written: the run then starts without a file.
        if (!recording.playerRecord.empty()) files->writeStringToFile(recording.playerRecord, record);
    }
    // Makes the store drop what it read before the file was swapped.
    store->reload();
    return true;
}

std::unique_ptr<DesktopRecording> DesktopRecording::startRecording(const DesktopOptions& options) {
    auto made = std::unique_ptr<DesktopRecording>(new DesktopRecording());
    FileUtils* files = FileUtils::getInstance();
    made->path_ = options.record;
    made->recording_on_ = true;
    InputRecording& r = made->recording_;
    r.level = options.level;
    r.seed = options.fixedClock.value_or(0);
    std::string level = levelFile(options.level);
    r.levelFingerprint = level.empty() ? 0 : InputRecording::fingerprint(files->getStringFromFile(level));
    std::string record = quill::SettingsStore::getInstance()->filePath();
    if (!record.empty() && files->isFileExist(record)) r.playerRecord = files->getStringFromFile(record);
    quill::InputPath::setObserver(
        [rec = &made->recording_](std::uint64_t frame, const quill::InputEvent& event) {
            rec->entries.push_back({frame, event});
        });
    return made;
}

DesktopRecording::~DesktopRecording() {
    // Covers a recording that was never finished: its entries are dropped, but no observer is left
    // pointing here.
    if (recording_on_) quill::InputPath::setObserver({});
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

bool DesktopRecording::finish() {
    // A temporary-folder object, or one already finished, has nothing to write and reports
    // success.
    if (!recording_on_) return true;
    quill::InputPath::setObserver({});
    recording_on_ = false;
    // Stored apart from the entries, because a run can go on for many frames after its last input.
    recording_.endFrame = quill::Director::getInstance()->getTotalFrames();
    if (!FileUtils::getInstance()->writeStringToFile(recording_.serialize(), path_)) {
        log("featherpop: cannot write the recorded play to '%s'", path_.c_str());
        return false;
    }
    log("featherpop: recorded %zu input events over %llu frames to '%s'", recording_.entries.size(),
        static_cast<unsigned long long>(recording_.endFrame), path_.c_str());
    return true;
}

}  // namespace featherpop

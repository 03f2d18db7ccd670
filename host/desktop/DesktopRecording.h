#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/script/InputRecording.h"
#include "host/desktop/DesktopOptions.h"

namespace featherpop {

// --record FILE and --replay FILE for the desktop shell.
//
// A recording notes every input event (InputPath's observer) from the first
// frame to the last, with the level, the seed (the fixed clock's start
// second: a recorded run always runs on the fixed clock and fixed frames),
// the level file's fingerprint and the player record it started from, and is
// written when the game ends.
//
// A replay starts from the same point: the same level, seed and player
// record, in a fresh temporary data folder unless --data-dir names one (a
// replay must not spend the player's own lives), and ends the program once
// its last frame has run.
class DesktopRecording {
public:
    // Reads and checks the replay file before anything starts, and points the
    // options at what it recorded. nullopt with one line logged when the file
    // cannot be read, is damaged, or is for another level than --level asks.
    [[nodiscard]] static std::optional<quill::InputRecording> loadReplay(DesktopOptions& options);
    // The data folder a replay without --data-dir runs in; removed by the destructor.
    [[nodiscard]] static std::unique_ptr<DesktopRecording> temporaryDataDir(DesktopOptions& options);

    // Once the data folder is set up: false with one line logged when the
    // level file is not the one recorded on; else the recorded player record
    // replaces the folder's.
    [[nodiscard]] static bool prepareReplay(const quill::InputRecording& recording);

    // Starts noting input for options.record; the seed is options.fixedClock.
    [[nodiscard]] static std::unique_ptr<DesktopRecording> startRecording(const DesktopOptions& options);
    ~DesktopRecording();
    DesktopRecording(const DesktopRecording&) = delete;
    DesktopRecording& operator=(const DesktopRecording&) = delete;

    // Writes the recording up to the frames run so far; false with a log line
    // when the file cannot be written.
    bool finish();

private:
    DesktopRecording() = default;
    static std::string levelFile(int level);

    std::string path_;
    std::string tempDir_;
    quill::InputRecording recording_;
    bool recording_on_ = false;
};

}  // namespace featherpop

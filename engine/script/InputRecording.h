#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/InputEvent.h"

namespace quill {

// A recorded play: what the game started from (the level, the clock's start
// second that seeds every random draw, a fingerprint of the level's file,
// the player record as it was) and every input event with the frame it
// landed before, up to the frame the play ended on.
//
// On disk it is text, one item a line, closed by "end FRAMES CHECKSUM"; the
// checksum covers every byte before it, so a cut or altered file is told
// apart from a whole one.
struct InputRecording {
    static constexpr int kFormat = 1;

    struct Entry {
        std::uint64_t frame = 0;
        InputEvent event;
    };

    int level = 0;
    std::int64_t seed = 0;
    std::uint64_t levelFingerprint = 0;
    std::string playerRecord;  // the settings file's text at the start, "" when there was none
    std::vector<Entry> entries;
    std::uint64_t endFrame = 0;

    std::string serialize() const;
    // The recording, or nullopt with the reason in one line in `error`.
    [[nodiscard]] static std::optional<InputRecording> parse(const std::string& text, std::string& error);

    // A stable 64-bit fingerprint of bytes (FNV-1a).
    static std::uint64_t fingerprint(const std::string& bytes);
};

// Feeds a recording's events back through InputPath, each before the frame
// it was recorded before.
class InputReplay {
public:
    explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}
    // Delivers what is due before the next frame; false once the recorded
    // play's last frame has run.
    bool beforeFrame();
    const InputRecording& getRecording() const { return recording_; }

private:
    InputRecording recording_;
    std::size_t next_ = 0;
};

}  // namespace quill

#pragma once

#include <string>

namespace featherpop {

// The little pictures the contact sheet shows, painted by code with the
// engine's own nodes into an off-screen surface and saved as PNG (plus the
// text files that describe them), so the demo needs no art from the game.
struct ContactSheetArt {
    std::string folder;        // with a trailing '/'
    std::string ball;          // 64x64 shaded ball, white so tints show
    std::string spark;         // 32x32 soft dot for particles
    std::string fnt;           // bitmap font (.fnt) and its page
    std::string digits;        // digit strip '0'..'9', kDigitWidth x kDigitHeight cells
    std::string birdAtlas;     // skeleton atlas and its page
    std::string birdSkeleton;  // skeleton .json with a "flap" animation
    std::string font;          // the TrueType font used throughout; "" when none found
    bool complete = false;     // every file above was written

    static constexpr int kDigitWidth = 26;
    static constexpr int kDigitHeight = 40;

    // Paints everything into folder (created if missing). Logs one line per
    // piece that failed and leaves its path empty.
    static ContactSheetArt paint(const std::string& folder);
};

}  // namespace featherpop

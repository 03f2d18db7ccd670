#pragma once

// The ball table: the six ball colours, the symbol each carries so players
// who cannot tell the hues apart still read a ball, and the pearl special
// ball. Everything that draws a ball, a ball's symbol or something in ball
// colours (the board, the cover, skeletons, HUD icons, tutorial cards) takes
// its colours from here, so a hue tuned once is tuned everywhere.

#include <array>
#include <cstdio>
#include <string>

#include "Canvas.h"

namespace content {

enum class BallSymbol { None, Heart, Star, Leaf, Drop, Moon, Flower };

struct BallLook {
    Rgba colour;
    BallSymbol symbol;
};

// By ball type: 0 is the pearl special ball (its skill animation sits on top,
// so it has no symbol), 1 to 6 the colours a player matches.
inline constexpr int kBallColours = 6;
inline const std::array<BallLook, kBallColours + 1> kBallLooks = {{
    {hex(0xF4F1FF), BallSymbol::None},    // pearl white
    {hex(0xE8453C), BallSymbol::Heart},   // cherry red
    {hex(0xF7C325), BallSymbol::Star},    // sunflower yellow
    {hex(0x4CBB47), BallSymbol::Leaf},    // leaf green
    {hex(0x3D8FE0), BallSymbol::Drop},    // sky blue
    {hex(0x9B59D0), BallSymbol::Moon},    // grape purple
    {hex(0xF27BB5), BallSymbol::Flower},  // bubblegum pink
}};

// Ball type 0..6 (out-of-range types clamp to the ends).
inline const BallLook& ballLook(int type) {
    return kBallLooks[type < 0 ? 0 : type > kBallColours ? kBallColours : type];
}
inline Rgba ballColour(int type) {
    return ballLook(type).colour;
}

// The pearl's body darkens to lilac at its rim instead of a darker white.
inline const Rgba kPearlRim = hex(0xD9D3F0);
inline const Rgba kPearlEdge = hex(0xB5ADD6);
// The pale rainbow sheen of the pearl, diagonally across it (first and last
// meet, so it wraps).
inline const std::array<unsigned, 7> kPearlSheen = {0xFFB3D9, 0xFFD6A5, 0xFDFFB6, 0xB9FBC0,
                                                    0xA0E7FF, 0xC7B8FF, 0xFFB3D9};

// Our rainbow, red to purple: the ball colours with the secondary orange
// between red and yellow (the cover's rainbow, rainbow words).
inline const std::array<unsigned, 6> kRainbow = {0xE8453C, 0xFF9A3C, 0xF7C325, 0x4CBB47, 0x3D8FE0, 0x9B59D0};

// The frame of ball type 0..6 in the play atlas, as play asks for it.
inline std::string ballFrame(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "img/game/qiu%03d.png", type);
    return name;
}

}  // namespace content

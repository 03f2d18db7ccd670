#pragma once

// The play screen's decorations (the slingshot's leaves and grass, the
// flowers, the birds standing about) are posed on every other frame, all on
// the same frames: at 30 poses a second a slow sway of a few degrees looks
// the same, and the frames between change nothing, so nothing is drawn then.
inline constexpr int kDecorationPoseEvery = 2;

#pragma once

// Which tutorial tip (a spotlight with a hand) waits on the board to be
// followed. The rage tip is kept apart: it comes with the rage, not with the
// tutorial check.
enum GUIDE_TIP_KIND {
    GUIDE_TIP_NONE = 0,
    GUIDE_TIP_AIM = 1,   // how to aim; gone once an aim is valid
    GUIDE_TIP_SWAP = 2,  // how to swap the two balls; gone with a swap
    GUIDE_TIP_BOMB = 3,  // how to use the bomb prop; gone when it is used
};

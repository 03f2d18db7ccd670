#pragma once

// One cell of a level file as it was read: the level's ball type (1..8 are
// balls; anything else turns into an empty-looking ball at set-up), the cover
// (0 plain, 1 ice, 2 fog) and the cell address.
struct MapType {
    int type = 0;
    int addtype = 0;
    int line = 0;
    int list = 0;
};

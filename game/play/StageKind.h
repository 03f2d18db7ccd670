#pragma once

// The kind of a level, its "leixingtype". Level files are content, so the
// value read may be any number; kinds outside these five play with no limit
// and no scrolling.
enum STAGE_KIND {
    STAGE_TYPE_SPRITE = 0,            // free the sprites held behind the top row; limited balls
    STAGE_TYPE_TIME = 1,              // clear the board before the time runs out
    STAGE_TYPE_SPEED = 2,             // clear the board while it keeps sinking
    STAGE_TYPE_ZHENGJIU_CHONGWU = 3,  // rescue every bird bubble; limited balls
    STAGE_TYPE_TIME_FREE = 4,         // a timed run with no goal: it always ends in the win sequence
};

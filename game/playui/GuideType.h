#pragma once

// The picture cards of the tutorial, by the inner panel of
// "res/UIGuideLayer.csb" each one shows. Play picks the card of a stage kind
// the first time the player meets it: kind 0 -> GUIDE_TYPE_BALL_COUNT,
// 1 -> GUIDE_TYPE_TIME_LIMIT, 2 -> GUIDE_TYPE_SINKING, 3 -> GUIDE_TYPE_RESCUE;
// kind 4 has no card. Any other value shows the bare card; the type is an
// int underneath so such a value is still a GuideType.
enum GuideType : int {
    GUIDE_TYPE_TIME_LIMIT = 0,  // "Panel_2"
    GUIDE_TYPE_BALL_COUNT = 1,  // "Panel_3": limited balls, sprites to free
    GUIDE_TYPE_MATCH = 2,       // "Panel_4": match three to pop
    GUIDE_TYPE_RESCUE = 3,      // "Panel_5": birds to rescue
    GUIDE_TYPE_SINKING = 4,     // "Panel_6": the board keeps sinking
    GUIDE_TYPE_PROPS = 5,       // "Panel_7": the boosters, on the sky-coloured card
};

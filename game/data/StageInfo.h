#pragma once

// One stage record: the best result the player has reached on one level.
// A level that has never been won reads as all zeros.
struct StageInfo {
    int stageNum = 0;  // 0-based level index (the number shown minus 1)
    int stars = 0;     // best stars, 1..3 once won
    int maxScore = 0;  // best score
    int opened = 0;    // 1 for every stored row
};

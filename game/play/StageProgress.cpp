/*
 * Works out what is freed or rescued by subtracting what the given board still holds from the
 * starting count, so no event has to report a lost ball.
 */
#include "game/play/StageProgress.h"

bool StageProgress::placeSprite(int list) {
    if (list < 0 || list >= kLists || spriteFlags_[list] != 0) return false;
    spriteFlags_[list] = 1;
    ++spriteCount_;
    return true;
}

int StageProgress::spritesFreed(const BoardModel& board) const {
    int held = 0;
    for (int c = 0; c < kLists; ++c)
        if (spriteFlags_[c] == 1 && board.isOccupied(0, c) && !board.at(0, c).removing) ++held;
    // With 6 sprites placed and 2 still held, 4 are free.
    return spriteCount_ - held;
}

int StageProgress::petsRescued(const BoardModel& board) const {
    return birdBallsAtStart_ - board.liveCount(BALL_BIRD);
}

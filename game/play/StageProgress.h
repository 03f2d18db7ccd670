#pragma once

#include <array>

#include "game/play/BoardModel.h"

// How far play has come towards the goals of the sprite and rescue stages:
// the sprites hidden behind line 0 when the board was laid out, the bird
// bubbles it started with and the birds that flew to the HUD. What is
// freed or rescued is read against the board as it is now.
class StageProgress {
public:
    static constexpr int kLists = BoardModel::kLists;

    // --- sprites (the sprite stage) ---
    // One sprite per column of line 0: true when this column had none yet,
    // so a cell given twice does not count a second one.
    bool placeSprite(int list);
    // 1 when a sprite sits behind that column's line-0 cell, else 0.
    int getJingLingFlag(int list) const { return holdsSprite(list) ? 1 : 0; }
    bool holdsSprite(int list) const { return list >= 0 && list < kLists && spriteFlags_[list] == 1; }
    int getJingLingCount() const { return spriteCount_; }
    // Sprites whose line-0 ball is gone or on its way out.
    int spritesFreed(const BoardModel& board) const;

    // --- birds (the rescue stage) ---
    void setBirdBallsAtStart(int count) { birdBallsAtStart_ = count; }
    int getBirdBallCount() const { return birdBallsAtStart_; }
    // Bird bubbles no longer on the board, however they left it.
    int petsRescued(const BoardModel& board) const;
    // A bird cut loose flies to the HUD.
    void rescuePet() { ++rescuedPets_; }
    int getRescuedPetCount() const { return rescuedPets_; }

private:
    std::array<int, kLists> spriteFlags_ = {};
    int spriteCount_ = 0;
    int birdBallsAtStart_ = 0;
    int rescuedPets_ = 0;
};

#pragma once

// What the bird the player takes into play adds to a won level: its share of
// the final score and of the win's coins (getCoinPer), and the score share
// its record carries besides (getScorePer), which no rule reads yet.
class BasePet {
public:
    virtual ~BasePet() = default;
    virtual float getCoinPer() const = 0;
    virtual float getScorePer() const = 0;

    // The pet of the player record's chosen bird ("pChoosePet": 0 Pet1,
    // 1 Pet2, 2 Pet3); null for any other value, which brings no bonus.
    static const BasePet* getChoosePet(int chosenBird);
    // Its coin share, 0 when no pet goes with the value.
    static float getChoosePetCoinPer(int chosenBird);
};

#pragma once

#include "game/pets/BasePet.h"

// The bonus of the third bird, the strongest.
class Pet3 : public BasePet {
public:
    float getCoinPer() const override { return 0.25f; }
    float getScorePer() const override { return 0.30f; }
};

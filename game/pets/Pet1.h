#pragma once

#include "game/pets/BasePet.h"

// The bonus of the first bird, the one every new player starts with.
class Pet1 : public BasePet {
public:
    float getCoinPer() const override { return 0.08f; }
    float getScorePer() const override { return 0.10f; }
};

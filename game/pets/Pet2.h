#pragma once

#include "game/pets/BasePet.h"

// The bonus of the second bird.
class Pet2 : public BasePet {
public:
    float getCoinPer() const override { return 0.15f; }
    float getScorePer() const override { return 0.20f; }
};

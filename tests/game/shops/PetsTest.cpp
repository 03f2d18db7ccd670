#include <gtest/gtest.h>

#include "game/pets/BasePet.h"

// Each chosen bird brings its pet's shares; a value no pet goes with brings
// none, so a damaged record pays no bonus rather than a wrong one.
TEST(Pets, eachChosenBirdBringsItsPetsCoinAndScoreShares) {
    struct Case {
        int chosen;
        float coin, score;
    };
    for (const Case& c : {Case{0, 0.08f, 0.10f}, Case{1, 0.15f, 0.20f}, Case{2, 0.25f, 0.30f}}) {
        SCOPED_TRACE(c.chosen);
        const BasePet* pet = BasePet::getChoosePet(c.chosen);
        ASSERT_NE(pet, nullptr);
        EXPECT_FLOAT_EQ(pet->getCoinPer(), c.coin);
        EXPECT_FLOAT_EQ(pet->getScorePer(), c.score);
        EXPECT_FLOAT_EQ(BasePet::getChoosePetCoinPer(c.chosen), c.coin);
    }
    for (int other : {-1, 3, 4}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(BasePet::getChoosePet(other), nullptr);
        EXPECT_FLOAT_EQ(BasePet::getChoosePetCoinPer(other), 0.f);
    }
}

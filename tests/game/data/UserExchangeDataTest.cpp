/*
 * Checks the price tables of the shop, where an index and a table number lead to a row with an
 * amount and its price in coins. Props are looked up by type and life packs by position, and
 * anything outside the two tables gives a null pointer.
 */
#include <gtest/gtest.h>

#include "game/data/GameData.h"
#include "game/data/UserExchangeData.h"
#include "tests/support/ExpectLog.h"

TEST(UserExchangeData, propPricesByPropType) {
    UserExchangeData* prices = UserExchangeData::getInstance();
    prices->initData();
    struct Case {
        int prop, count, coins;
    };
    const Case cases[] = {
        {0, 0, 0},
        {PROPS_QICAI, 1, 280},
        {PROPS_ZHUNXIN, 1, 220},
        {PROPS_ZHADAN, 1, 320},
        {PROPS_CHUANCHI, 1, 380},
        {PROPS_TONGSE, 1, 0},  // sold nowhere
        {PROPS_BUSHU5, 1, 280},
        {PROPS_SHIJIAN10, 1, 280},
    };
    for (const Case& c : cases) {
        const ExchangeInfo* row = prices->getExchangeData(c.prop, UserExchangeData::kProps);
        // Stops here on a missing row, since the next lines read through the pointer.
        ASSERT_NE(row, nullptr) << c.prop;
        EXPECT_EQ(row->count, c.count) << c.prop;
        EXPECT_EQ(row->coins, c.coins) << c.prop;
    }
}

TEST(UserExchangeData, lifePacks) {
    UserExchangeData* prices = UserExchangeData::getInstance();
    // The two lists belong together by position: pack 1 is 11 lives for 200 coins.
    const int lives[] = {5, 11, 23, 50}, coins[] = {100, 200, 400, 800};
    for (int i = 0; i < 4; ++i) {
        const ExchangeInfo* row = prices->getExchangeData(i, UserExchangeData::kLives);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->count, lives[i]);
        EXPECT_EQ(row->coins, coins[i]);
    }
}

TEST(UserExchangeData, noRowOutsideTheTables) {
    quill::test::ExpectLog expect("exchange: no price for index");
    UserExchangeData* prices = UserExchangeData::getInstance();
    // Props fill rows 0 to 7 and life packs 0 to 3, so 8 and 4 are the first indices past the end.
    EXPECT_EQ(prices->getExchangeData(8, 0), nullptr);  // PROPS_JINBI is not for sale
    EXPECT_EQ(prices->getExchangeData(4, 1), nullptr);
    EXPECT_EQ(prices->getExchangeData(-1, 0), nullptr);
    EXPECT_EQ(prices->getExchangeData(0, 2), nullptr);
}

/*
 * Checks the small helpers in Tools: time taken from the harness clock, which moves only when a
 * test advances it, random numbers scaled into a range, and a point-in-rectangle test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/platform/Clock.h"
#include "game/data/Tools.h"
#include "tests/support/HeadlessHarness.h"

TEST(Tools, timeComesFromTheGameClock) {
    quill::HeadlessHarness h;  // 2026-01-01 00:00:00 UTC
    EXPECT_EQ(Tools::getNowTimeSec(), 1767225600);
    EXPECT_EQ(Tools::getNowTimeMill(), 1767225600000LL);
    h.clock().advance(1.25);
    EXPECT_EQ(Tools::getNowTimeMill(), 1767225601250LL);
    // The quarter second is dropped, not rounded.
    EXPECT_EQ(Tools::getNowTimeSec(), 1767225601);
    std::tm expected = h.clock().localTime();
    std::tm* now = Tools::getNowTimeTm();
    EXPECT_EQ(now->tm_yday, expected.tm_yday);
    EXPECT_EQ(now->tm_year, expected.tm_year);
    EXPECT_EQ(now->tm_mday, expected.tm_mday);
}

TEST(Tools, randomNumbersStayInTheHalfOpenRange) {
    // The top draws of the generator must not reach max.
    EXPECT_EQ(Tools::scaleRandom(2147483647L, 1, 6), 5);
    // This draw is 2^31 - 64. In float arithmetic it would round up to 2^31 and give 100, which is
    // outside the range.
    EXPECT_EQ(Tools::scaleRandom(2147483647L - 63, 0, 100), 99);
    EXPECT_EQ(Tools::scaleRandom(0, 1, 6), 1);
    EXPECT_EQ(Tools::scaleRandom(1073741824L, -5, 5), 0);  // the middle of [-5, 5)
    // The range is wider than an int can hold, so max - min needs a larger type.
    EXPECT_EQ(Tools::scaleRandom(2147483647L, -2147483647 - 1, 2147483647), 2147483645);  // no overflow

    srand48(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Tools::getRandomNumber(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    // All five values from 1 to 5 turned up, so the lower end is reachable too.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Tools, pointInRectangleCountsTheEdges) {
    struct Case {
        int px, py;
        bool inside;
    };
    const Case cases[] = {{10, 10, true},  {0, 0, true},   {5, 5, true},  {11, 10, false},
                          {10, 11, false}, {-1, 5, false}, {5, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Tools::isCollsion(c.px, c.py, 0, 0, 10, 10), c.inside) << c.px << "," << c.py;
    EXPECT_TRUE(Tools::isCollsion(2147483647, 0, 2147483640, 0, 100, 1));  // no wrap-around
}

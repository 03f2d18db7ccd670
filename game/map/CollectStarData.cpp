/*
 * Holds the star rewards as constant records and reads single fields out of them. The pointer
 * table fixes the order in which they are claimed, and reward is the bounds-checked way into it
 * that threshold builds on. propType and propCount then take a record apart, one pair at a time.
 */
#include "game/map/CollectStarData.h"

#include "game/data/GameData.h"

namespace {

// clang-format off
constexpr CollectInfo collectInfo1  = {15,   98,   0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo2  = {30,   188,  0, 0, 0, 0, 0, 0, 0, 0, 0};
// Read as: at 45 stars, no coins, no diamonds, one PROPS_QICAI; the zero type that follows ends
// the list.
constexpr CollectInfo collectInfo3  = {45,   0,    0, PROPS_QICAI, 1, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo4  = {60,   0,    0, PROPS_BUSHU5, 1, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo5  = {75,   0,    0, PROPS_SHIJIAN10, 1, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo6  = {90,   0,    0, PROPS_ZHADAN, 2, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo7  = {105,  0,    0, PROPS_CHUANCHI, 2, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo8  = {120,  388,  0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo9  = {135,  588,  0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo10 = {150,  888,  0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo11 = {165,  988,  0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo12 = {180,  88,   0, PROPS_ZHADAN, 3, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo13 = {195,  188,  0, PROPS_CHUANCHI, 3, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo14 = {210,  1188, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo15 = {225,  1588, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo16 = {240,  1988, 0, PROPS_ZHADAN, 3, 0, 0, 0, 0, 0, 0};
constexpr CollectInfo collectInfo17 = {255,  2388, 0, PROPS_CHUANCHI, 3, 0, 0, 0, 0, 0, 0};
// The one record with two props: pair 0 is three PROPS_CHUANCHI, pair 1 is two PROPS_BUSHU5.
constexpr CollectInfo collectInfo18 = {270,  2888, 0, PROPS_CHUANCHI, 3, PROPS_BUSHU5, 2, 0, 0, 0, 0};
// clang-format on

}  // namespace

// Position in this list is the reward index, so index 0 needs 15 stars and index 17 needs 270.
const std::array<const CollectInfo*, CollectStar::kRewardCount> collectStarData = {
    &collectInfo1,  &collectInfo2,  &collectInfo3,  &collectInfo4,  &collectInfo5,  &collectInfo6,
    &collectInfo7,  &collectInfo8,  &collectInfo9,  &collectInfo10, &collectInfo11, &collectInfo12,
    &collectInfo13, &collectInfo14, &collectInfo15, &collectInfo16, &collectInfo17, &collectInfo18,
};

namespace CollectStar {

const CollectInfo* reward(int index) {
    if (index < 0 || index >= kRewardCount) return nullptr;
    return collectStarData[static_cast<std::size_t>(index)];
}

int threshold(int index) {
    const CollectInfo* info = reward(index);
    return info ? (*info)[kThreshold] : -1;
}

// Pairs start at element 3 and take two each, so pair 1 has its type at 5 and its count at 6. k is
// not checked and must stay within 0..3.
int propType(const CollectInfo& info, int k) {
    return info[static_cast<std::size_t>(kFirstProp + 2 * k)];
}

int propCount(const CollectInfo& info, int k) {
    return info[static_cast<std::size_t>(kFirstProp + 2 * k + 1)];
}

}  // namespace CollectStar

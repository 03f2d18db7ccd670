#pragma once

#include <array>

// The star-collection rewards: every 15 stars the player has earned unlock
// the next of 18 rewards, claimed in order ("pCollectStarLevel" is the next
// one; 18 means all are claimed).
//
// A record is 11 ints: the star threshold, gold coins, diamonds, then four
// (PROPS_TYPE, count) pairs; type 0 ends the props of a reward.
using CollectInfo = std::array<int, 11>;

namespace CollectStar {

constexpr int kRewardCount = 18;
constexpr int kThreshold = 0;
constexpr int kCoins = 1;
constexpr int kDiamonds = 2;
constexpr int kFirstProp = 3;
constexpr int kPropPairs = 4;

// The record of reward index, or null outside 0..17.
const CollectInfo* reward(int index);
// The stars reward index needs; -1 outside 0..17 (all claimed).
int threshold(int index);
// Prop pair k (0..3) of a record: its type and count.
int propType(const CollectInfo& info, int k);
int propCount(const CollectInfo& info, int k);

}  // namespace CollectStar

// The table, entries in the order they are claimed.
extern const std::array<const CollectInfo*, CollectStar::kRewardCount> collectStarData;

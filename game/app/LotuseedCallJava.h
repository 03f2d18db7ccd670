#pragma once

// Play and shop events for the analytics service, sent through the host
// class "com/lantern/moth/talkingdata/TalkingDataEventRC". Nothing comes
// back, and a host without the class or method receives nothing.
//
// Levels are 1-based level numbers, sent as decimal text. A null text is
// sent as "" (and logged).
class LotuseedCallJava {
public:
    static constexpr const char* kClassPath = "com/lantern/moth/talkingdata/TalkingDataEventRC";
    // What the daily gold-coin mode reports instead of a level number.
    static constexpr int kGoldModeMission = 999;

    static void onMissionBegin(int level);
    // In the daily gold-coin mode (GameData::jinBiMoShi set) the number sent
    // is kGoldModeMission whatever level is passed: its level file is not one
    // of the map's levels, and the statistics must not count it as one.
    static void onMissionEnd(int level);
    // cause: "Failed" (the lose dialog opened) or "Exit" (left from pause).
    static void onMissionFailed(int level, const char* cause);
    // item: the PROPS_TYPE value as decimal text.
    static void onUseItem(const char* item, int count);
    // price: the unit price in coins.
    static void onPurchaseItem(const char* item, int count, double price);
    static void onEventInfo(const char* name, const char* value);
};

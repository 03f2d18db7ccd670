package com.lantern.moth.talkingdata;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** Stand-in for the analytics host class: each call is kept as one line of its method and arguments. */
public final class TalkingDataEventRC {
    private TalkingDataEventRC() {}

    public static final List<String> calls = new CopyOnWriteArrayList<>();

    public static void onMissionBegin(String level) {
        calls.add("onMissionBegin " + level);
    }

    public static void onMissionEnd(String level) {
        calls.add("onMissionEnd " + level);
    }

    public static void onMissionFailed(String level, String cause) {
        calls.add("onMissionFailed " + level + " " + cause);
    }

    public static void onUseItem(String item, int count) {
        calls.add("onUseItem " + item + " " + count);
    }

    public static void onPurchaseItem(String item, int count, double price) {
        calls.add("onPurchaseItem " + item + " " + count + " " + price);
    }

    public static void onEventInfo(String name, String value) {
        calls.add("onEventInfo " + name + " " + value);
    }
}

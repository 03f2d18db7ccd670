package com.lantern.moth.talkingdata;

import android.util.Log;

/**
 * The analytics calls the game makes, by this class path. Until the analytics
 * service is wired they go to logcat (tag "featherpop-analytics").
 */
public final class TalkingDataEventRC {
    private TalkingDataEventRC() {}

    private static final String TAG = "featherpop-analytics";

    public static void onMissionBegin(String level) {
        Log.i(TAG, "onMissionBegin " + level);
    }

    public static void onMissionEnd(String level) {
        Log.i(TAG, "onMissionEnd " + level);
    }

    public static void onMissionFailed(String level, String cause) {
        Log.i(TAG, "onMissionFailed " + level + " " + cause);
    }

    public static void onUseItem(String item, int count) {
        Log.i(TAG, "onUseItem " + item + " " + count);
    }

    public static void onPurchaseItem(String item, int count, double price) {
        Log.i(TAG, "onPurchaseItem " + item + " " + count + " " + price);
    }

    public static void onEventInfo(String name, String value) {
        Log.i(TAG, "onEventInfo " + name + " " + value);
    }
}

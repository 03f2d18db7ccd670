package com.vexol.featherpop;

/** What the game's host calls do inside the app. */
public final class HostRequests {
    private HostRequests() {}

    public static void sendEvent(int event) {
        VideoService.request(event);
    }

    public static void exitGame() {
        GameActivity activity = GameActivity.current();
        if (activity != null) activity.exitFromGame();
    }
}

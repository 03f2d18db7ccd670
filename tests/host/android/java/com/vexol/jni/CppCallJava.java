package com.vexol.jni;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * Stand-in for the app's host class that the game calls: records what it was
 * asked. It never answers by itself unless a check tells it to.
 */
public final class CppCallJava {
    private CppCallJava() {}

    public static final List<Integer> events = new CopyOnWriteArrayList<>();
    public static volatile int exitRequests = 0;

    /** When set, sendEvent answers "no video" at once, from inside the call, as a host without a video loaded does. */
    public static volatile boolean refuseInline = false;
    /** sendEvent throws for this number, as a host with a bug would. */
    public static volatile int throwFor = Integer.MIN_VALUE;

    public static void sendEvent(int event) {
        events.add(event);
        if (event == throwFor) throw new IllegalStateException("host failed on " + event);
        if (refuseInline) JavaCallCpp.onVideoFailure(event, 0);
    }

    public static void exitGame() {
        exitRequests++;
    }
}

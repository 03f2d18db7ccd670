package com.vexol.jni;

/**
 * Stand-in for the app's class whose natives the library exports. The first
 * four are the app's own; the ones ending in ForTest exist only here, for the
 * harness, and only the harness's build of the library (libfeatherpop_jnitest.so,
 * the shipped bridge plus these) has them.
 */
public final class JavaCallCpp {
    private JavaCallCpp() {}

    static {
        System.loadLibrary(System.getProperty("featherpop.library", "featherpop_jnitest"));
    }

    public static native void ExitGame();

    public static native String getWritablePath();

    public static native void onVideoSuccess(int event, int unused);

    public static native void onVideoFailure(int event, int unused);

    // --- test only ---

    /** A fresh headless engine and player record over dir. */
    static native void setUpForTest(String dir);

    /** Runs frames on the calling thread, which becomes the game's main thread. */
    static native void runFramesForTest(int frames);

    /** HostEvent.send, with the library's probe node as requester or with none. */
    static native void sendEventForTest(int event, boolean withRequester);

    /** Every analytics call once for level, in the daily gold-coin mode or not. */
    static native void reportForTest(int level, boolean goldMode);

    /** One host call through the game's facility; null when it gave nothing. */
    static native String hostCallForTest(String classPath, String method, String signature, String[] args);

    /** The fixed clock and fixed 1/60 s frames, for an activity session that plays the same every run. */
    static native void useFixedTimeForTest();

    /** JSON: the frame, the running scene's state ("scene", "play"), the player record ("record"). */
    static native String sessionStateForTest();

    /** key=value lines: the player record, the probe's last answer, the frame count. */
    static native String stateForTest();
}

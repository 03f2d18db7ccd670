package com.vexol.jni;

/**
 * The natives the host calls into the game. Any thread may call them: each is
 * handed to the game's thread and runs at the start of its next frame.
 */
public final class JavaCallCpp {
    private JavaCallCpp() {}

    static {
        System.loadLibrary("featherpop");
    }

    /** Ends the game's main loop; the next frame reports the end and the activity finishes. */
    public static native void ExitGame();

    public static native String getWritablePath();

    public static native void onVideoSuccess(int event, int unused);

    public static native void onVideoFailure(int event, int unused);
}

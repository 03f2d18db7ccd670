package com.vexol.featherpop;

/**
 * The game library's side of the activity: one native per thing the activity
 * tells the game. The game runs on the thread that calls {@link #onFrame};
 * calls from other threads wait for its next frame, so the activity calls all
 * of them from its game thread.
 *
 * <p>Plain Java with no Android types in its signatures, so the same class is
 * driven by the app and by a session in a desktop Java VM.
 */
public final class NativeGame {
    private NativeGame() {}

    static {
        // A desktop session loads the test build of the library instead.
        System.loadLibrary(System.getProperty("featherpop.library", "featherpop"));
    }

    /**
     * Once per activity. writablePath: where saves go (the level files and
     * birds must be installed there before play). assetManager: the APK's
     * android.content.res.AssetManager, or null to read the content from
     * assetFolder.
     */
    public static native void onCreate(String writablePath, Object assetManager, String assetFolder);

    /** The activity is gone: the game is torn down; a later onCreate starts it afresh. */
    public static native void onDestroy();

    /** surface: the android.view.Surface to draw on, or null to draw off-screen. */
    public static native void onSurfaceCreated(Object surface);

    /** The surface's size in pixels; the game starts once it is known. */
    public static native void onSurfaceChanged(int width, int height);

    public static native void onSurfaceDestroyed();

    /** One display frame. False once the game has ended: finish the activity. */
    public static native boolean onFrame();

    /** Positions in surface pixels, origin at the top left. */
    public static native void onTouchDown(int pointerId, float x, float y);

    public static native void onTouchMove(int pointerId, float x, float y);

    public static native void onTouchUp(int pointerId, float x, float y);

    public static native void onTouchCancel();

    public static native void onBackPressed();

    /** The app went to the background. */
    public static native void onPause();

    /** The app came back to the foreground. */
    public static native void onResume();

    public static native void onLowMemory();
}

package com.vexol.featherpop;

import android.os.Handler;
import android.os.Looper;
import android.util.Log;
import com.vexol.jni.JavaCallCpp;

/**
 * Stands in for the video and advertisement service until a real one is
 * wired: a rewarded video (500, 504, 509, 512) "plays" for two seconds and is
 * answered as watched; a plain advertisement (511) shows nothing and is never
 * answered. The answer comes from the main thread; the library hands it to
 * the game's thread itself.
 */
final class VideoService {
    private VideoService() {}

    private static final long VIDEO_MILLIS = 2000;
    private static final Handler main = new Handler(Looper.getMainLooper());

    static void request(int event) {
        switch (event) {
            case 500:
            case 504:
            case 509:
            case 512:
                Log.i("featherpop", "video " + event + " requested");
                main.postDelayed(() -> JavaCallCpp.onVideoSuccess(event, 0), VIDEO_MILLIS);
                break;
            case 511:
                break;
            default:
                Log.w("featherpop", "unknown host event " + event);
                break;
        }
    }
}

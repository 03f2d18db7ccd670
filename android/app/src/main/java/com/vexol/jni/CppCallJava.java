package com.vexol.jni;

import com.vexol.featherpop.HostRequests;

/** The host methods the game calls, by this class path, name and signature. */
public final class CppCallJava {
    private CppCallJava() {}

    /** "(I)V": a numbered request (a rewarded video, an advertisement). */
    public static void sendEvent(int event) {
        HostRequests.sendEvent(event);
    }

    /** "()V": the player left from the cover. */
    public static void exitGame() {
        HostRequests.exitGame();
    }
}

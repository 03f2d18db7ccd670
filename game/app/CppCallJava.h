#pragma once

// Calls from the game into the Java host activity: static methods of the
// host class "com/vexol/jni/CppCallJava". A host without that class or
// method makes every call here do nothing.
class CppCallJava {
public:
    static constexpr const char* kClassPath = "com/vexol/jni/CppCallJava";

    // Asks the host for what the number means (a rewarded video, a plain
    // advertisement: see HostEvent); the host answers later through the
    // JavaCallCpp entry points. The second argument is not sent.
    static void sendEvent(int event, int unused);
    // Asks the host to close the app (the cover's Back key).
    static void exitGame();

    // The number passed to the last sendEvent.
    static int eventValue;
};

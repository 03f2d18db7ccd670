/*
 * Forwards requests to static Java methods by name and JNI signature; "(I)V" takes one int and
 * returns nothing.
 */
#include "game/app/CppCallJava.h"

#include "engine/platform/HostCalls.h"

int CppCallJava::eventValue = 0;

void CppCallJava::sendEvent(int event, int /*unused*/) {
    eventValue = event;
    quill::HostCalls::callVoid(kClassPath, "sendEvent", "(I)V", {event});
}

void CppCallJava::exitGame() {
    quill::HostCalls::callVoid(kClassPath, "exitGame", "()V");
}

// The native side of the host class com.vexol.jni.JavaCallCpp, and the
// library's load hook that routes the game's host calls through JNI.
//
// The host calls these from its own threads (the UI thread, a video SDK's
// callback thread); everything that touches the game is handed to the game's
// main thread, which runs it at the start of its next frame, paused or not.
#include <jni.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "game/app/AppDelegate.h"
#include "game/app/HostEvent.h"
#include "host/android/JniGuard.h"
#include "host/android/JniHostCalls.h"
#include "host/android/JniStrings.h"

namespace {

using featherpop::jni::guarded;

void onMainThread(std::function<void()> fn) {
    quill::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

void answer(const char* entry, jint event, bool ok) {
    guarded(entry, [event, ok] { onMainThread([event, ok] { HostEvent::onResult(event, ok); }); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    guarded("JNI_OnLoad", [&] {
        quill::HostCalls::setCurrent(std::make_unique<featherpop::jni::JniHostCalls>(vm, env));
        // The library's native entry: the application object exists from the
        // moment the host loads us; the engine runs its start-up later.
        if (!AppDelegate::get()) AppDelegate::create({});
    });
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    guarded("JNI_OnUnload", [] { quill::HostCalls::setCurrent(nullptr); });
}

JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_ExitGame(JNIEnv* /*env*/, jclass /*cls*/) {
    guarded("ExitGame", [] { onMainThread([] { quill::Director::getInstance()->end(); }); });
}

JNIEXPORT jstring JNICALL Java_com_vexol_jni_JavaCallCpp_getWritablePath(JNIEnv* env, jclass /*cls*/) {
    jstring path = nullptr;
    guarded("getWritablePath", [&] {
        path = featherpop::jni::newJavaString(env, quill::FileUtils::getInstance()->getWritablePath());
    });
    return path;
}

JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_onVideoSuccess(JNIEnv* /*env*/, jclass /*cls*/,
                                                                     jint event, jint /*unused*/) {
    answer("onVideoSuccess", event, true);
}

JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_onVideoFailure(JNIEnv* /*env*/, jclass /*cls*/,
                                                                     jint event, jint /*unused*/) {
    answer("onVideoFailure", event, false);
}

}  // extern "C"

// The native side of the host activity: the natives of our class
// com.vexol.featherpop.NativeGame, which the activity calls for its life
// cycle, its surface, each display frame and the player's input. Each hands
// its call to the ActivityHost, which runs the game on the frame thread.
#include <jni.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "host/android/ActivityHost.h"
#include "host/android/JniGuard.h"
#include "host/android/JniStrings.h"

#ifdef __ANDROID__
#include <android/native_window_jni.h>

#include "host/android/ApkAssetSource.h"
#endif

namespace {

using featherpop::jni::ActivityHost;
using featherpop::jni::fromJavaString;
using featherpop::jni::guarded;

// The natives below keep no state between calls: each asks for the host here, so whatever one call
// leaves for the next has to live behind ActivityHost::get().
ActivityHost& host() {
    return ActivityHost::get();
}

}  // namespace

extern "C" {

// assetManager: the APK's android.content.res.AssetManager, or null to read
// the content from assetFolder (a session outside a phone).
JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onCreate(JNIEnv* env, jclass,
                                                                     jstring writablePath,
                                                                     jobject assetManager,
                                                                     jstring assetFolder) {
    guarded("onCreate", [&] {
        // Converted now because env and the jstring are valid only on this thread and during this
        // call. The closure below owns a plain copy and can outlive both.
        std::string folder = fromJavaString(env, assetFolder);
        std::function<void()> setUpAssets = [folder] {
            quill::FileUtils::getInstance()->setSearchPaths({folder});
        };
#ifdef __ANDROID__
        if (assetManager) {
            // Opened here, while env and assetManager are still valid. It is a shared_ptr because
            // std::function needs a copyable closure, which a captured unique_ptr would not give.
            std::shared_ptr<quill::AssetSource> apk =
                featherpop::jni::ApkAssetSource::open(env, assetManager);
            // Replaces the folder version, so with an asset manager the assetFolder argument has
            // no effect.
            setUpAssets = [apk] {
                quill::FileUtils* files = quill::FileUtils::getInstance();
                files->setSearchPaths({});
                files->setAssetSource(apk);
            };
        }
#else
        (void)assetManager;
#endif
        // The closure is handed over without being run here; when the asset setup happens is up to
        // create.
        host().create(fromJavaString(env, writablePath), std::move(setUpAssets));
    });
}

// The exported name follows JNI's scheme of package, class and method, so renaming any of these in
// Java means renaming the function too. The jclass parameter goes with a static Java method.
JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onDestroy(JNIEnv*, jclass) {
    guarded("onDestroy", [] { host().destroy(); });
}

// surface: the android.view.Surface to draw on, or null to draw off-screen.
JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onSurfaceCreated(JNIEnv* env, jclass,
                                                                             jobject surface) {
    guarded("onSurfaceCreated", [&] {
#ifdef __ANDROID__
        if (surface) {
            // ANativeWindow_fromSurface returns the window with a reference already taken. It
            // passes to the surface made on the next line, whose destructor releases it, so it
            // must not be released here.
            if (ANativeWindow* window = ANativeWindow_fromSurface(env, surface)) {
                host().surfaceCreated(featherpop::jni::makeWindowSurface(window));
                return;
            }
            quill::log("onSurfaceCreated: the surface has no native window; drawing off-screen");
        }
#else
        (void)env;
        (void)surface;
#endif
        // Reached with a null surface, with a surface that has no window, and in builds for other
        // platforms; the return above leaves only the lambda.
        host().surfaceCreated(featherpop::jni::makeOffscreenSurface());
    });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                             jint height) {
    guarded("onSurfaceChanged", [=] { host().surfaceChanged(width, height); });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onSurfaceDestroyed(JNIEnv*, jclass) {
    guarded("onSurfaceDestroyed", [] { host().surfaceDestroyed(); });
}

JNIEXPORT jboolean JNICALL Java_com_vexol_featherpop_NativeGame_onFrame(JNIEnv*, jclass) {
    // Starts as true so that a call which never reaches the assignment still tells Java to go on;
    // only a false from frame() stops it. The captured reference needs guarded to run the lambda
    // before returning.
    bool alive = true;
    guarded("onFrame", [&] { alive = host().frame(); });
    return alive ? JNI_TRUE : JNI_FALSE;
}

// pointerId is what links a finger's down, move and up calls. The coordinates go on as Java sent
// them, with no scaling or y flip at this level.
JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onTouchDown(JNIEnv*, jclass, jint pointerId,
                                                                        jfloat x, jfloat y) {
    guarded("onTouchDown", [=] { host().touchDown(pointerId, x, y); });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onTouchMove(JNIEnv*, jclass, jint pointerId,
                                                                        jfloat x, jfloat y) {
    guarded("onTouchMove", [=] { host().touchMove(pointerId, x, y); });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onTouchUp(JNIEnv*, jclass, jint pointerId,
                                                                      jfloat x, jfloat y) {
    guarded("onTouchUp", [=] { host().touchUp(pointerId, x, y); });
}

// Carries no pointer id or position, so unlike onTouchUp it cannot single out one finger.
JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onTouchCancel(JNIEnv*, jclass) {
    guarded("onTouchCancel", [] { host().touchCancel(); });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onBackPressed(JNIEnv*, jclass) {
    guarded("onBackPressed", [] { host().backKey(); });
}

// Pausing and losing the surface are separate calls. Nothing here ties them together or checks
// their order, so the host gets them as the activity makes them.
JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onPause(JNIEnv*, jclass) {
    guarded("onPause", [] { host().pause(); });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onResume(JNIEnv*, jclass) {
    guarded("onResume", [] { host().resume(); });
}

JNIEXPORT void JNICALL Java_com_vexol_featherpop_NativeGame_onLowMemory(JNIEnv*, jclass) {
    guarded("onLowMemory", [] { host().lowMemory(); });
}

}  // extern "C"

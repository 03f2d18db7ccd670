/*
 * Serves the engine's file lookups and reads from the APK through the NDK asset manager. open()
 * pins the Java manager with a global reference, which the destructor drops; in between, each
 * query opens its own asset or directory handle and closes it before returning. Failed reads
 * report their cause in errno.
 */
#ifdef __ANDROID__

#include "host/android/ApkAssetSource.h"

#include <android/asset_manager_jni.h>

#include <cerrno>

#include "engine/platform/Log.h"

namespace featherpop::jni {

std::shared_ptr<ApkAssetSource> ApkAssetSource::open(JNIEnv* env, jobject assetManager) {
    JavaVM* vm = nullptr;
    // The VM is kept rather than env, which is valid only on its own thread, while the destructor
    // may run on another.
    if (!assetManager || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
    AAssetManager* manager = AAssetManager_fromJava(env, assetManager);
    if (!manager) {
        quill::log("apk assets: the asset manager has no native side");
        return nullptr;
    }
    jobject ref = env->NewGlobalRef(assetManager);
    if (!ref) return nullptr;
    return std::shared_ptr<ApkAssetSource>(new ApkAssetSource(vm, ref, manager));
}

ApkAssetSource::~ApkAssetSource() {
    JNIEnv* env = nullptr;
    // A thread the VM does not know cannot drop the reference; the manager
    // then lives on with the process, which it does anyway.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(javaManager_);
}

bool ApkAssetSource::isFile(const std::string& name) const {
    AAsset* asset = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) return false;
    AAsset_close(asset);
    return true;
}

bool ApkAssetSource::isDirectory(const std::string& name) const {
    // Trailing slashes are cut before the lookup: "res/fonts//" becomes "res/fonts", and "/"
    // becomes the empty name, the asset root.
    std::string folder = name;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    AAssetDir* dir = AAssetManager_openDir(manager_, folder.c_str());
    if (!dir) return false;
    bool any = AAssetDir_getNextFileName(dir) != nullptr;
    AAssetDir_close(dir);
    return any;
}

bool ApkAssetSource::read(const std::string& name, std::string& out) const {
    AAsset* asset = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_BUFFER);
    if (!asset) {
        errno = ENOENT;
        return false;
    }
    // A missing asset leaves out untouched; a read that breaks off midway leaves the bytes
    // gathered so far.
    out.clear();
    off64_t length = AAsset_getLength64(asset);
    if (length > 0) out.reserve(static_cast<std::size_t>(length));
    char buf[64 * 1024];
    bool ok = true;
    for (;;) {
        int n = AAsset_read(asset, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else {
            ok = n == 0;
            break;
        }
    }
    AAsset_close(asset);
    // Set after the close, so that closing cannot overwrite it.
    if (!ok) errno = EIO;
    return ok;
}

}  // namespace featherpop::jni

#endif  // __ANDROID__

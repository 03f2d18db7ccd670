#pragma once

#ifdef __ANDROID__

#include <android/asset_manager.h>
#include <jni.h>

#include <memory>
#include <string>

#include "engine/platform/AssetSource.h"

namespace featherpop::jni {

// The content packed in the APK, read through the NDK's asset manager.
class ApkAssetSource : public quill::AssetSource {
public:
    // assetManager: the app's android.content.res.AssetManager. Null (logged)
    // when the VM gives no native manager for it.
    [[nodiscard]] static std::shared_ptr<ApkAssetSource> open(JNIEnv* env, jobject assetManager);
    ~ApkAssetSource() override;

    bool isFile(const std::string& name) const override;
    // True when the folder holds at least one file: the asset manager lists
    // files only, so a folder of folders reads as absent.
    bool isDirectory(const std::string& name) const override;
    [[nodiscard]] bool read(const std::string& name, std::string& out) const override;

private:
    ApkAssetSource(JavaVM* vm, jobject globalRef, AAssetManager* manager)
        : vm_(vm), javaManager_(globalRef), manager_(manager) {}

    JavaVM* vm_;
    jobject javaManager_;  // global reference: keeps the native manager alive
    AAssetManager* manager_;
};

}  // namespace featherpop::jni

#endif  // __ANDROID__

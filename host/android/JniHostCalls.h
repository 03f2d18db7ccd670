#pragma once

#include <jni.h>

#include "engine/platform/HostCalls.h"

namespace featherpop::jni {

// Host calls through JNI into the Java virtual machine that loaded the
// library. Each call attaches the calling thread if it is not yet attached,
// looks up the class and static method, converts the arguments, calls, and
// clears any Java exception it threw. A class or method that is not there, or
// a method that throws, logs one line and gives the default.
class JniHostCalls : public quill::HostCalls {
public:
    // env belongs to the thread running JNI_OnLoad, whose class loader knows
    // the app's classes: it is kept for lookups from threads the VM did not
    // start, where FindClass only sees the system classes.
    JniHostCalls(JavaVM* vm, JNIEnv* env);
    ~JniHostCalls() override;

    // The calling thread's environment, attaching it on first use (and
    // detaching it when the thread ends); null when the VM refuses.
    JNIEnv* attach();

protected:
    quill::HostValue invoke(const quill::HostCall& call, const quill::HostSignature& signature) override;

private:
    jclass findClass(JNIEnv* env, const std::string& classPath);
    quill::HostValue callIn(JNIEnv* env, const quill::HostCall& call, const quill::HostSignature& signature);

    JavaVM* vm_;
    jobject appClassLoader_ = nullptr;  // global reference, or null
    jmethodID loadClass_ = nullptr;
};

}  // namespace featherpop::jni

#include "host/android/JniHostCalls.h"

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "host/android/JniStrings.h"

namespace featherpop::jni {

namespace {

using quill::HostSignature;
using quill::HostValue;
using quill::log;

// Threads this library attached are detached when they end; a thread the VM
// started (Java's own) is never detached by us.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// Clears a pending Java exception; true when there was one. The VM prints
// its stack trace to the host's error log first.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string dotted(std::string classPath) {
    for (char& c : classPath)
        if (c == '/') c = '.';
    return classPath;
}

}  // namespace

JniHostCalls::JniHostCalls(JavaVM* vm, JNIEnv* env) : vm_(vm) {
    if (!env) return;
    // A failed lookup leaves an exception pending, and JNI allows no other
    // call until it is cleared: hence the clear after every step.
    auto found = [env](auto ref) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return ref;
    };
    // The loader that loaded the app's classes: the one of the class whose
    // natives we export, or else the thread's context loader.
    jobject loader = nullptr;
    jclass classClass = found(env->FindClass("java/lang/Class"));
    jclass own = found(env->FindClass("com/vexol/jni/JavaCallCpp"));
    jmethodID getLoader =
        classClass ? found(env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"))
                   : nullptr;
    if (own && getLoader) loader = found(env->CallObjectMethod(own, getLoader));
    if (!loader) {
        jclass threadClass = found(env->FindClass("java/lang/Thread"));
        jmethodID currentThread =
            threadClass ? found(env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;"))
                        : nullptr;
        jobject thread =
            currentThread ? found(env->CallStaticObjectMethod(threadClass, currentThread)) : nullptr;
        jmethodID getContext =
            thread
                ? found(env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;"))
                : nullptr;
        if (getContext) loader = found(env->CallObjectMethod(thread, getContext));
    }
    jclass loaderClass = found(env->FindClass("java/lang/ClassLoader"));
    if (loader && loaderClass) {
        loadClass_ =
            found(env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"));
        if (loadClass_) appClassLoader_ = env->NewGlobalRef(loader);
    }
}

JniHostCalls::~JniHostCalls() {
    if (!appClassLoader_) return;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(appClassLoader_);
}

JNIEnv* JniHostCalls::attach() {
    JNIEnv* env = nullptr;
    jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED || vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("host calls: this thread cannot be attached to the Java VM");
        return nullptr;
    }
    attachedThread.vm = vm_;
    return env;
}

jclass JniHostCalls::findClass(JNIEnv* env, const std::string& classPath) {
    jclass cls = env->FindClass(classPath.c_str());
    if (cls) return cls;
    // From a thread the VM did not start, FindClass only knows the system
    // classes: ask the app's own loader before giving up.
    env->ExceptionClear();
    if (!appClassLoader_) return nullptr;
    jstring name = newJavaString(env, dotted(classPath));
    if (!name) return nullptr;
    jobject found = env->CallObjectMethod(appClassLoader_, loadClass_, name);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return static_cast<jclass>(found);
}

HostValue JniHostCalls::invoke(const quill::HostCall& call, const HostSignature& signature) {
    JNIEnv* env = attach();
    if (!env) return {};
    // Every local reference made for this call goes when it returns, however
    // many strings it took: the main thread never returns to Java on its own.
    if (env->PushLocalFrame(static_cast<jint>(8 + call.args.size())) != 0) {
        env->ExceptionClear();
        log("host calls: no room for %s.%s in the Java VM", call.classPath.c_str(), call.method.c_str());
        return {};
    }
    HostValue result = callIn(env, call, signature);
    env->PopLocalFrame(nullptr);
    return result;
}

HostValue JniHostCalls::callIn(JNIEnv* env, const quill::HostCall& call, const HostSignature& signature) {
    using Type = HostSignature::Type;
    const char* cls = call.classPath.c_str();
    const char* name = call.method.c_str();

    jclass target = findClass(env, call.classPath);
    if (!target) {
        log("host calls: the host has no class %s; %s gives its default", cls, name);
        return {};
    }
    jmethodID method = env->GetStaticMethodID(target, name, call.signature.c_str());
    if (!method) {
        env->ExceptionClear();
        log("host calls: %s has no static %s%s; it gives its default", cls, name, call.signature.c_str());
        return {};
    }

    std::vector<jvalue> args(call.args.size());
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const HostValue& v = call.args[i];
        switch (signature.params[i]) {
            case Type::Int:
                args[i].i = std::get<int>(v);
                break;
            case Type::Bool:
                args[i].z = std::get<bool>(v) ? JNI_TRUE : JNI_FALSE;
                break;
            case Type::Double:
                args[i].d = std::get<double>(v);
                break;
            case Type::String:
                args[i].l = newJavaString(env, std::get<std::string>(v));
                if (!args[i].l) {
                    log("host calls: no memory for the text of %s.%s; not called", cls, name);
                    return {};
                }
                break;
            case Type::Void:
                return {};  // parse() never puts Void among the parameters
        }
    }

    HostValue result;
    switch (signature.result) {
        case Type::Void:
            env->CallStaticVoidMethodA(target, method, args.data());
            break;
        case Type::Int:
            result = static_cast<int>(env->CallStaticIntMethodA(target, method, args.data()));
            break;
        case Type::Bool:
            result = env->CallStaticBooleanMethodA(target, method, args.data()) != JNI_FALSE;
            break;
        case Type::Double:
            result = static_cast<double>(env->CallStaticDoubleMethodA(target, method, args.data()));
            break;
        case Type::String: {
            jobject s = env->CallStaticObjectMethodA(target, method, args.data());
            if (!env->ExceptionCheck()) result = fromJavaString(env, static_cast<jstring>(s));
            break;
        }
    }
    if (clearException(env)) {
        log("host calls: %s.%s%s threw; it gives its default", cls, name, call.signature.c_str());
        return {};
    }
    // A void method answers with nothing; the caller's default covers it.
    return result;
}

}  // namespace featherpop::jni

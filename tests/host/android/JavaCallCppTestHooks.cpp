// Entry points for the JVM harness, which loads the bridge into a real Java
// VM with stand-ins for the host classes. They go only into the harness's
// build of the library (libfeatherpop_jnitest.so); the shipped one never
// holds them.
//
// They let the harness do what the app's frame loop and screens would: set
// up a headless engine, run frames, send requests with a requester, trigger
// the analytics calls, make an arbitrary host call, and read the outcome.
#include <jni.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/CppCallJava.h"
#include "game/app/HostEvent.h"
#include "game/app/LotuseedCallJava.h"
#include "game/data/GameData.h"
#include "host/android/JniGuard.h"
#include "host/android/JniStrings.h"

namespace {

using featherpop::jni::fromJavaString;
using featherpop::jni::guarded;
using featherpop::jni::newJavaString;

// Stands in for the screen that asked: notes what it was told and what the
// player record held at that moment.
class AnswerProbe : public quill::Node {
public:
    void answered(quill::Node* node, void* data) {
        GameData* d = GameData::shared();
        quill::SettingsStore* store = quill::SettingsStore::getInstance();
        ++answers;
        lastOk = data != nullptr;
        nodeWasSelf = node == this;
        frame = static_cast<long long>(quill::Director::getInstance()->getTotalFrames());
        event = HostEvent::getEvent();
        coins = d->pJinbiNumber;
        lives = d->pLifeNumber;
        storedCoins = store->getIntegerForKey("pJinbiNumber", -1);
        storedLives = store->getIntegerForKey("pLifeNumber", -1);
    }

    int answers = 0;
    bool lastOk = false;
    bool nodeWasSelf = false;
    long long frame = -1;
    int event = 0, coins = 0, lives = 0, storedCoins = 0, storedLives = 0;
};

quill::Ref<AnswerProbe>& probe() {
    static auto* p = new quill::Ref<AnswerProbe>(quill::makeRef<AnswerProbe>());
    return *p;
}

std::string render(const quill::HostValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const double* d = std::get_if<double>(&v)) {
        std::ostringstream out;
        out << *d;
        return out.str();
    }
    return std::get<std::string>(v);
}

}  // namespace

extern "C" {

// A fresh headless engine over dir: fixed clock at 2026-01-01, fixed 1/60 s
// frames, no pixels, and the player record loaded anew from dir.
JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_setUpForTest(JNIEnv* env, jclass, jstring dir) {
    guarded("setUpForTest", [&] {
        quill::Director* d = quill::Director::getInstance();
        d->reset();
        d->setClock(std::make_unique<quill::FixedClock>(1767225600));
        d->setRenderer(nullptr);
        d->setFixedStep(true);
        quill::FileUtils::getInstance()->setWritablePath(fromJavaString(env, dir));
        quill::SettingsStore::getInstance()->reload();
        GameData::destroyInstance();
        GameData::shared();
        probe() = quill::makeRef<AnswerProbe>();
    });
}

JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_runFramesForTest(JNIEnv*, jclass, jint frames) {
    guarded("runFramesForTest", [frames] {
        quill::Director* d = quill::Director::getInstance();
        for (jint i = 0; i < frames; ++i) d->mainLoop(d->getAnimationInterval());
    });
}

JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_sendEventForTest(JNIEnv*, jclass, jint event,
                                                                       jboolean withRequester) {
    guarded("sendEventForTest", [&] {
        if (withRequester)
            HostEvent::send(event, probe().get(), &AnswerProbe::answered);
        else
            HostEvent::send(event);
    });
}

// Every analytics call once, as play and the shops make them.
JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_reportForTest(JNIEnv*, jclass, jint level,
                                                                    jboolean goldMode) {
    guarded("reportForTest", [&] {
        GameData::shared()->jinBiMoShi = goldMode ? 1 : 0;
        LotuseedCallJava::onMissionBegin(level);
        LotuseedCallJava::onMissionEnd(level);
        LotuseedCallJava::onMissionFailed(level, "Failed");
        LotuseedCallJava::onUseItem("3", 1);
        LotuseedCallJava::onPurchaseItem("6", 5, 12.5);
        LotuseedCallJava::onEventInfo("UsePet", "Pet2");
        GameData::shared()->jinBiMoShi = 0;
    });
}

// One host call through the game's facility. Arguments come as text and are
// read as the signature's parameter types; the result comes back as text, or
// null when the call gave nothing (a void method, or the default of a failed
// call).
JNIEXPORT jstring JNICALL Java_com_vexol_jni_JavaCallCpp_hostCallForTest(JNIEnv* env, jclass,
                                                                         jstring classPath, jstring method,
                                                                         jstring signature,
                                                                         jobjectArray args) {
    jstring out = nullptr;
    guarded("hostCallForTest", [&] {
        quill::HostCall call{
            fromJavaString(env, classPath), fromJavaString(env, method), fromJavaString(env, signature), {}};
        std::optional<quill::HostSignature> sig = quill::HostSignature::parse(call.signature);
        jsize count = args ? env->GetArrayLength(args) : 0;
        for (jsize i = 0; i < count; ++i) {
            jobject element = env->GetObjectArrayElement(args, i);
            std::string text = fromJavaString(env, static_cast<jstring>(element));
            env->DeleteLocalRef(element);
            using Type = quill::HostSignature::Type;
            Type type =
                sig && static_cast<std::size_t>(i) < sig->params.size() ? sig->params[i] : Type::String;
            if (type == Type::Int) {
                int v = 0;
                std::from_chars(text.data(), text.data() + text.size(), v);
                call.args.emplace_back(v);
            } else if (type == Type::Bool) {
                call.args.emplace_back(text == "true");
            } else if (type == Type::Double) {
                call.args.emplace_back(std::strtod(text.c_str(), nullptr));
            } else {
                call.args.emplace_back(text);
            }
        }
        quill::HostValue result = quill::HostCalls::call(call);
        if (!std::holds_alternative<std::monostate>(result)) out = newJavaString(env, render(result));
    });
    return out;
}

// Game time for an activity session: the fixed clock at 2026-01-01 and fixed
// 1/60 s frames, so the session plays the same way on every run.
JNIEXPORT void JNICALL Java_com_vexol_jni_JavaCallCpp_useFixedTimeForTest(JNIEnv*, jclass) {
    guarded("useFixedTimeForTest", [] {
        quill::Director* d = quill::Director::getInstance();
        d->setClock(std::make_unique<quill::FixedClock>(1767225600));
        d->setFixedStep(true);
    });
}

// What a scripted run's state line holds, as JSON: the frame, the running
// scene's own state ("scene", and "play" during play), the player record.
JNIEXPORT jstring JNICALL Java_com_vexol_jni_JavaCallCpp_sessionStateForTest(JNIEnv* env, jclass) {
    jstring out = nullptr;
    guarded("sessionStateForTest", [&] {
        quill::Director* d = quill::Director::getInstance();
        nlohmann::json state = nlohmann::json::object();
        state["frame"] = d->getTotalFrames();
        state["animating"] = d->isAnimating();
        state["scene"] = nullptr;
        if (quill::Scene* scene = d->getRunningScene()) scene->writeState(state);
        GameData::shared()->writeState(state["record"]);
        out = newJavaString(env, state.dump());
    });
    return out;
}

// "key=value" pairs, one per line.
JNIEXPORT jstring JNICALL Java_com_vexol_jni_JavaCallCpp_stateForTest(JNIEnv* env, jclass) {
    jstring out = nullptr;
    guarded("stateForTest", [&] {
        GameData* d = GameData::shared();
        quill::SettingsStore* store = quill::SettingsStore::getInstance();
        quill::Director* director = quill::Director::getInstance();
        const AnswerProbe& p = *probe();
        std::ostringstream s;
        s << "coins=" << d->pJinbiNumber << "\n"
          << "lives=" << d->pLifeNumber << "\n"
          << "storedCoins=" << store->getIntegerForKey("pJinbiNumber", -1) << "\n"
          << "storedLives=" << store->getIntegerForKey("pLifeNumber", -1) << "\n"
          << "frame=" << director->getTotalFrames() << "\n"
          << "ended=" << (director->isEnded() ? 1 : 0) << "\n"
          << "eventValue=" << CppCallJava::eventValue << "\n"
          << "lastEvent=" << HostEvent::getEvent() << "\n"
          << "writableExists="
          << (quill::FileUtils::getInstance()->isDirectoryExist(
                  quill::FileUtils::getInstance()->getWritablePath())
                  ? 1
                  : 0)
          << "\n"
          << "answers=" << p.answers << "\n"
          << "answer="
          << (p.answers == 0 ? "none"
              : p.lastOk     ? "ok"
                             : "null")
          << "\n"
          << "answerNodeWasRequester=" << (p.nodeWasSelf ? 1 : 0) << "\n"
          << "answerFrame=" << p.frame << "\n"
          << "answerEvent=" << p.event << "\n"
          << "coinsAtAnswer=" << p.coins << "\n"
          << "storedCoinsAtAnswer=" << p.storedCoins << "\n"
          << "livesAtAnswer=" << p.lives << "\n"
          << "storedLivesAtAnswer=" << p.storedLives << "\n";
        out = newJavaString(env, s.str());
    });
    return out;
}

}  // extern "C"

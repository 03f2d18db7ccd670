/*
 * Each event method packs its arguments into a list of host values and passes it, with a method
 * name and a JNI signature, to report, which makes the host call on kClassPath. Texts that may be
 * null go through text first.
 */
#include "game/app/LotuseedCallJava.h"

#include <string>

#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"

namespace {

// Building a std::string from a null pointer is undefined behaviour, so null is caught here;
// method only names the caller in the log.
std::string text(const char* s, const char* method) {
    if (s) return s;
    quill::log("analytics: %s got a null text; sending \"\"", method);
    return {};
}

// The signature must match args in number, order and type: "(Ljava/lang/String;ID)V" means a
// String, an int and a double, with no result.
void report(const char* method, const char* signature, std::vector<quill::HostValue> args) {
    quill::HostCalls::callVoid(LotuseedCallJava::kClassPath, method, signature, std::move(args));
}

}  // namespace

void LotuseedCallJava::onMissionBegin(int level) {
    report("onMissionBegin", "(Ljava/lang/String;)V", {std::to_string(level)});
}

void LotuseedCallJava::onMissionEnd(int level) {
    // The flag is read at the moment of reporting, so it must still be 1 when the level's end is
    // sent.
    if (GameData::shared()->jinBiMoShi == 1) level = kGoldModeMission;
    report("onMissionEnd", "(Ljava/lang/String;)V", {std::to_string(level)});
}

void LotuseedCallJava::onMissionFailed(int level, const char* cause) {
    report("onMissionFailed", "(Ljava/lang/String;Ljava/lang/String;)V",
           {std::to_string(level), text(cause, "onMissionFailed")});
}

void LotuseedCallJava::onUseItem(const char* item, int count) {
    report("onUseItem", "(Ljava/lang/String;I)V", {text(item, "onUseItem"), count});
}

void LotuseedCallJava::onPurchaseItem(const char* item, int count, double price) {
    report("onPurchaseItem", "(Ljava/lang/String;ID)V", {text(item, "onPurchaseItem"), count, price});
}

void LotuseedCallJava::onEventInfo(const char* name, const char* value) {
    report("onEventInfo", "(Ljava/lang/String;Ljava/lang/String;)V",
           {text(name, "onEventInfo"), text(value, "onEventInfo")});
}

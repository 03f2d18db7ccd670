/*
 * Answers the game's host calls by class path, method name and signature. invoke sends analytics
 * calls to the log, and passes events on to sendEvent, which starts a video or does nothing more
 * than log an unknown number. Every path of invoke returns an empty HostValue, so no outcome
 * reaches the game through the return value.
 */
#include "host/desktop/DesktopHostCalls.h"

#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "game/app/CppCallJava.h"
#include "game/app/HostEvent.h"
#include "game/app/LotuseedCallJava.h"
#include "host/desktop/DesktopHostVideo.h"

namespace featherpop {

namespace {

// The analytics host class's methods, as the phone's class has them: a call
// the phone could not make is not logged as if it had worked.
bool isAnalyticsMethod(const std::string& method, const std::string& signature) {
    // Name and signature must both match: onUseItem with "(Ljava/lang/String;)V" is not found here
    // and ends at the log line in invoke.
    static const std::pair<const char*, const char*> kMethods[] = {
        {"onMissionBegin", "(Ljava/lang/String;)V"},
        {"onMissionEnd", "(Ljava/lang/String;)V"},
        {"onMissionFailed", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"onUseItem", "(Ljava/lang/String;I)V"},
        {"onPurchaseItem", "(Ljava/lang/String;ID)V"},
        {"onEventInfo", "(Ljava/lang/String;Ljava/lang/String;)V"},
    };
    for (const auto& [name, sig] : kMethods)
        if (method == name && signature == sig) return true;
    return false;
}

}  // namespace

DesktopHostCalls::DesktopHostCalls(bool adsFail, std::string analyticsLogPath)
    : adsFail_(adsFail), analytics_(std::move(analyticsLogPath)) {}

std::string DesktopHostCalls::defaultAnalyticsLog(const std::string& writableDir) {
    // The folder is joined as it stands, so it must end in a slash: "save/" gives
    // "save/analytics.log". An empty folder gives an empty path, which the analytics recorder
    // takes as having nowhere to write.
    return writableDir.empty() ? std::string() : writableDir + "analytics.log";
}

quill::HostValue DesktopHostCalls::invoke(const quill::HostCall& call, const quill::HostSignature&) {
    if (call.classPath == LotuseedCallJava::kClassPath && isAnalyticsMethod(call.method, call.signature)) {
        analytics_.record(call.method, call.args);
        return {};
    }
    if (call.classPath == CppCallJava::kClassPath) {
        if (call.method == "sendEvent" && call.signature == "(I)V") {
            // The signature check above comes first because this needs one argument holding an
            // int; std::get throws on another type.
            sendEvent(std::get<int>(call.args[0]));
            return {};
        }
        if (call.method == "exitGame" && call.signature == "()V") {
            quill::Director::getInstance()->end();
            return {};
        }
    }
    quill::log("desktop host: no host method %s.%s%s; it gives its default", call.classPath.c_str(),
               call.method.c_str(), call.signature.c_str());
    return {};
}

void DesktopHostCalls::sendEvent(int event) {
    if (HostEvent::isRewardedVideo(event)) {
        // The second argument is true for success, hence the negated flag.
        DesktopHostVideo::play(event, !adsFail_);
    } else if (event == HostEvent::kPauseAdvert) {
        // The phone shows an advertisement and reports nothing back; the
        // desktop has no advertisements to show.
    } else {
        quill::log("desktop host: event %d means nothing to the host; not answered", event);
    }
}

}  // namespace featherpop

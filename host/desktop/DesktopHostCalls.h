#pragma once

#include <string>

#include "engine/platform/HostCalls.h"
#include "host/desktop/DesktopHostAnalytics.h"

namespace featherpop {

// The desktop program's answers to the game's host calls, standing in for
// the phone's Java host:
// - CppCallJava.sendEvent: a rewarded-video event plays DesktopHostVideo and
//   is answered as watched, or as refused when the program runs with
//   --ads fail; the plain advertisement (511) shows and answers nothing;
//   any other number is logged and left unanswered, as the phone's host does.
// - CppCallJava.exitGame: ends the game loop.
// - The analytics class: every call goes to the analytics log.
// Anything else is not a method the host has: one log line, the default.
class DesktopHostCalls : public quill::HostCalls {
public:
    DesktopHostCalls(bool adsFail, std::string analyticsLogPath);

    // "analytics.log" in the writable directory.
    static std::string defaultAnalyticsLog(const std::string& writableDir);

protected:
    quill::HostValue invoke(const quill::HostCall& call, const quill::HostSignature& signature) override;

private:
    void sendEvent(int event);

    bool adsFail_;
    DesktopHostAnalytics analytics_;
};

}  // namespace featherpop

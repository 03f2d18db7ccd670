#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"
#include "tests/support/HeadlessHarness.h"

namespace app_test {

// The host at the edge of the game: keeps every call that reached it and
// answers with a value a test chooses (none by default).
class RecordingHostCalls : public quill::HostCalls {
public:
    struct Shared {
        std::vector<quill::HostCall> calls;
        std::function<quill::HostValue(const quill::HostCall&)> answer;
    };
    explicit RecordingHostCalls(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

protected:
    quill::HostValue invoke(const quill::HostCall& call, const quill::HostSignature&) override {
        shared_->calls.push_back(call);
        return shared_->answer ? shared_->answer(call) : quill::HostValue{};
    }

private:
    std::shared_ptr<Shared> shared_;
};

// A headless engine with a fresh writable directory and player record, the
// recording host installed, and the log captured.
struct HostFixture : ::testing::Test {
    std::unique_ptr<quill::HeadlessHarness> harness;
    std::shared_ptr<RecordingHostCalls::Shared> host = std::make_shared<RecordingHostCalls::Shared>();
    std::vector<std::string> logLines;

    void SetUp() override {
        GameData::destroyInstance();
        harness = std::make_unique<quill::HeadlessHarness>();
        quill::HostCalls::setCurrent(std::make_unique<RecordingHostCalls>(host));
        quill::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        quill::HostCalls::setCurrent(nullptr);
        quill::setLogSink({});
        GameData::destroyInstance();
        harness.reset();
    }

    int logged(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : logLines) n += l.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace app_test

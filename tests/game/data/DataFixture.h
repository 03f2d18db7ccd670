#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"
#include "tests/support/HeadlessHarness.h"

namespace data_test {

// Local noon of a calendar date as epoch seconds, so day-of-year checks hold
// in any time zone the tests run in.
inline std::int64_t localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

// A fresh writable directory (empty settings store, no game.db) and a fixed
// clock per test, with the log captured. The player record and the database
// wrapper are dropped on both ends so nothing leaks between tests.
struct DataFixture : ::testing::Test {
    std::unique_ptr<quill::HeadlessHarness> harness;
    std::vector<std::string> logLines;

    void SetUp() override { startHarness(localNoon(2026, 3, 10)); }

    void TearDown() override {
        GameData::destroyInstance();
        quill::setLogSink({});
        harness.reset();
    }

    void startHarness(std::int64_t epochSeconds) {
        GameData::destroyInstance();
        harness.reset();
        quill::HeadlessHarness::Options options;
        options.epochSeconds = epochSeconds;
        harness = std::make_unique<quill::HeadlessHarness>(std::move(options));
        logLines.clear();
        quill::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    const std::string& dir() const { return harness->writableDir(); }

    // Simulates the next launch of the app over the same files.
    GameData* relaunch() {
        GameData::destroyInstance();
        return GameData::shared();
    }

    bool logged(const std::string& fragment) const {
        for (const std::string& l : logLines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

}  // namespace data_test

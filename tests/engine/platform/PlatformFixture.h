/*
 * Gives each test a private temporary directory and a record of the log lines written while it
 * runs, then restores the process-wide FileUtils singleton. SetUp saves the singleton's paths
 * before a test can change them, and TearDown writes them back before it deletes the directory. A
 * derived fixture that overrides either method must call the base version, or the saved paths and
 * the log sink are not handled. The static helpers read and write files directly, bypassing
 * FileUtils, so a test can check its results independently.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace platform_test {

// A fresh temporary directory and captured log lines; puts the FileUtils
// search paths and writable path back as they were, without leaving behind a
// directory that setWritablePath had to recreate.
struct PlatformFixture : ::testing::Test {
    std::string dir;  // with a trailing '/'
    std::vector<std::string> logLines;

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this string must be writable and
        // afterwards holds the real directory name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "featherpop-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        quill::FileUtils* f = quill::FileUtils::getInstance();
        savedSearchPaths_ = f->getSearchPaths();
        savedWritablePath_ = f->getWritablePath();
        // The sink captures this, so TearDown has to replace it before the fixture is destroyed.
        quill::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        quill::setLogSink({});
        quill::FileUtils* f = quill::FileUtils::getInstance();
        f->setSearchPaths(savedSearchPaths_);
        struct stat st;
        // Existence is tested before setWritablePath, which may create the directory; afterwards
        // the answer would be yes either way.
        bool existed = !savedWritablePath_.empty() && ::stat(savedWritablePath_.c_str(), &st) == 0;
        f->setWritablePath(savedWritablePath_);
        if (!existed && !savedWritablePath_.empty()) ::rmdir(savedWritablePath_.c_str());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    int linesWith(const std::string& part) const {
        int n = 0;
        // Adds a bool per line, so a line containing the text twice still counts once.
        for (const std::string& l : logLines) n += l.find(part) != std::string::npos;
        return n;
    }

    static void writeRaw(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << path;
    }

    static std::string readRaw(const std::string& path) {
        // A file that can't be opened reads as an empty string, just like an empty file.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool exists(const std::string& path) {
        struct stat st;
        // lstat does not follow links, so a dangling symlink counts as existing.
        return ::lstat(path.c_str(), &st) == 0;
    }

    // Names in a directory, sorted, to catch stray temp or damaged files.
    static std::vector<std::string> listDir(const std::string& path) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritablePath_;
};

}  // namespace platform_test

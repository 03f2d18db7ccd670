/*
 * Runs install() several times over one data folder, changing the bundle or the installed copies
 * in between, and checks the returned count, the files on disk and the log. A file's fate depends
 * on what an earlier run installed, so every scenario begins with a first install. An edit by the
 * player is kept, while a damaged file is put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/desktop/DesktopHostFiles.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/ExpectLog.h"

using featherpop::DesktopHostFiles;

namespace {

// A bundle as the build lays it out and a player's data folder beside it.
struct DesktopHostFilesTest : platform_test::PlatformFixture {
    std::string bundle, data;

    // The base SetUp comes first because both paths are built from its dir. They end in a slash,
    // as file names are appended directly.
    void SetUp() override {
        PlatformFixture::SetUp();
        bundle = dir + "bundle/";
        data = dir + "data/";
        std::filesystem::create_directories(bundle + "chapterjson");
        std::filesystem::create_directories(bundle + "spine");
        std::filesystem::create_directories(data);
        writeRaw(bundle + "chapterjson/1.json", R"({"level": 1})");
        writeRaw(bundle + "chapterjson/2.json", R"({"level": 2})");
        writeRaw(bundle + "spine/niao001.atlas", "page: niao001.png\nregion a 0 0 1 1\n");
        // Only the eight signature bytes are real PNG; the rest is filler, yet install() accepts
        // the file as undamaged.
        writeRaw(bundle + "spine/niao001.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
    }

    DesktopHostFiles::Report install() { return DesktopHostFiles::install({bundle}, data); }
};

}  // namespace

TEST_F(DesktopHostFilesTest, aNewBundleReplacesOurFilesButNotThePlayers) {
    quill::test::ExpectLog summary("desktop host: installed");
    quill::test::ExpectLog kept("differs from what was installed; keeping it");
    DesktopHostFiles::Report first = install();
    EXPECT_EQ(first.installed, 4);
    EXPECT_EQ(readRaw(data + "chapterjson/1.json"), R"({"level": 1})");
    EXPECT_TRUE(exists(data + "installed-files.json"));

    // The player edits level 2; the next release changes both levels.
    writeRaw(data + "chapterjson/2.json", R"({"level": "mine"})");
    writeRaw(bundle + "chapterjson/1.json", R"({"level": 1, "v": 2})");
    writeRaw(bundle + "chapterjson/2.json", R"({"level": 2, "v": 2})");
    logLines.clear();
    DesktopHostFiles::Report second = install();
    // Only level 1 counts: its installed copy was untouched and the bundle's differs. Level 2 was
    // edited, and the two spine files did not change.
    EXPECT_EQ(second.installed, 1);
    EXPECT_EQ(readRaw(data + "chapterjson/1.json"), R"({"level": 1, "v": 2})");
    EXPECT_EQ(readRaw(data + "chapterjson/2.json"), R"({"level": "mine"})");
    EXPECT_EQ(linesWith("keeping it"), 1);
    EXPECT_EQ(listDir(data + "chapterjson"), (std::vector<std::string>{"1.json", "2.json"}));

    // Nothing changed since: nothing to say.
    writeRaw(data + "chapterjson/2.json", R"({"level": 2, "v": 2})");
    logLines.clear();
    // The player's level 2 now equals the bundled one, so there is no difference left to report.
    EXPECT_EQ(install().installed, 0);
    EXPECT_TRUE(logLines.empty()) << testing::PrintToString(logLines);
}

TEST_F(DesktopHostFilesTest, damagedFilesAreReplacedAndAKilledInstallsTempsRemoved) {
    quill::test::ExpectLog summary("desktop host: installed");
    quill::test::ExpectLog damaged("is damaged; putting the bundled one back");
    ASSERT_EQ(install().installed, 4);
    struct Case {
        const char* file;
        std::string damage;
    };
    // A cut-off JSON text, an empty atlas and a PNG without its signature. The player's edit in
    // the test above was still valid JSON, which is why it was kept and these are not.
    for (const Case& c : {Case{"chapterjson/1.json", R"({"lev)"}, Case{"spine/niao001.atlas", ""},
                          Case{"spine/niao001.png", "not an image"}}) {
        SCOPED_TRACE(c.file);
        const std::string good = readRaw(data + c.file);
        writeRaw(data + c.file, c.damage);
        logLines.clear();
        EXPECT_EQ(install().installed, 1);
        EXPECT_EQ(readRaw(data + c.file), good);
        EXPECT_EQ(linesWith("is damaged"), 1);
    }

    // Two forms of leftover name. The bundle has no 3.json, so the clean-up cannot rely on a
    // matching bundled file.
    writeRaw(data + "chapterjson/.installing-3.json", "half a fi");
    writeRaw(data + "spine/.niao001.atlas.tmp", "half a fi");
    install();
    EXPECT_EQ(listDir(data + "chapterjson"), (std::vector<std::string>{"1.json", "2.json"}));
    EXPECT_EQ(listDir(data + "spine"), (std::vector<std::string>{"niao001.atlas", "niao001.png"}));
}

/*
 * Feeds the game's readers files that should be refused: special files, files over a size limit
 * and an image with huge declared dimensions. Each test places its file in the fixture's
 * directory, calls the reader and checks both the result and the log. FileUtils and SettingsStore
 * are shared objects, so the tests that point the writable path here clear it and reload the store
 * at the end, or later tests would inherit the bad settings file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Texture.h"
#include "engine/resources/PropertyList.h"
#include "engine/script/Script.h"
#include "game/play/ChapterManager.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;

namespace {

// Files a hostile install or a careless host could put where the game reads:
// a FIFO (an open would wait for a writer for ever) and a symlink to a device
// that never ends.
struct OutsideFilesTest : platform_test::PlatformFixture {
    std::string fifo, zero;

    void SetUp() override {
        PlatformFixture::SetUp();
        fifo = dir + "fifo";
        zero = dir + "zero";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    }
};

}  // namespace

// Runs six readers against both special files. One that opened the FIFO and waited would hang the
// test instead of failing it.
TEST_F(OutsideFilesTest, everyReaderRefusesWhatIsNotARegularFileWithOneLine) {
    quill::test::ExpectLog expect("not a regular file");
    quill::test::ExpectLog level("chapter: cannot read level file");
    quill::test::ExpectLog notFound("plist: ");  // the asset loaders only see regular files
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({dir});
    struct Reader {
        const char* what;
        std::function<void(const std::string& path)> read;
    };
    // The readers signal failure in different ways, so each entry checks its own; the single log
    // line is checked in the loop. The "by name" entry strips dir, which makes the lookup go
    // through the search path set above.
    const std::vector<Reader> readers = {
        {"a file by full path", [&](const std::string& p) { EXPECT_EQ(files->getStringFromFile(p), ""); }},
        {"a file by name",
         [&](const std::string& p) { EXPECT_EQ(files->getStringFromFile(p.substr(dir.size())), ""); }},
        {"a property list",
         [&](const std::string& p) {
             // Starts as true, so a false afterwards must have been set by the load.
             bool ok = true;
             (void)PropertyList::load(p, &ok);
             EXPECT_FALSE(ok);
         }},
        {"a script", [&](const std::string& p) { EXPECT_FALSE(Script::load(p).isLoaded()); }},
        {"a level file", [&](const std::string& p) { ChapterManager().getJsonFromFile(p.c_str()); }},
        {"an image", [&](const std::string& p) { EXPECT_EQ(Texture::createWithFile(p), nullptr); }},
    };
    for (const std::string& path : {fifo, zero}) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.what) + " at " + path);
            logLines.clear();
            r.read(path);
            EXPECT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
        }
        std::string out = "stale";
        // Reset so that ENODEV is known to come from this call. The buffer must also end up empty,
        // with its old content gone.
        errno = 0;
        EXPECT_FALSE(files->readFileAt(path, out));
        EXPECT_EQ(errno, ENODEV);
        EXPECT_EQ(out, "");
    }
}

TEST_F(OutsideFilesTest, theSettingsStoreNeitherWaitsOnAFifoNorSavesOverIt) {
    quill::test::ExpectLog cannotRead("settings: cannot read");
    quill::test::ExpectLog notSaving("settings: not saving over");
    // Puts the FIFO exactly where the store looks for its settings file.
    ASSERT_EQ(::rename(fifo.c_str(), (dir + SettingsStore::kFileName).c_str()), 0);
    FileUtils::getInstance()->setWritablePath(dir);
    SettingsStore* store = SettingsStore::getInstance();
    store->reload();
    EXPECT_EQ(linesWith("not a regular file"), 1);
    // Gives the store a change worth saving, so that flush has something to refuse.
    store->setIntegerForKey("coins", 1);
    EXPECT_FALSE(store->flush());
    struct stat st;
    // lstat looks at the name itself. A save that wrote a new file and renamed it into place would
    // have left a regular file here.
    ASSERT_EQ(::lstat((dir + SettingsStore::kFileName).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    FileUtils::getInstance()->setWritablePath("");
    store->reload();
}

TEST_F(OutsideFilesTest, readsStopAtTheLimitForTheirKind) {
    quill::test::ExpectLog tooLarge("larger than a file of its kind may be");
    FileUtils* files = FileUtils::getInstance();
    writeRaw(dir + "big", std::string(4096, 'x'));
    std::string out;
    errno = 0;
    // The limit is inclusive: 4096 bytes fail against 4095 and pass against 4096.
    EXPECT_FALSE(files->readFileAt(dir + "big", out, 4095));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(files->readFileAt(dir + "big", out, 4096));
    EXPECT_EQ(out.size(), 4096u);

    // A settings file the size of a small disk image is not the player's.
    writeRaw(dir + SettingsStore::kFileName, "{\"version\": 1, \"values\": {}}" + std::string(2 << 20, ' '));
    // The file is valid JSON followed by 2 << 20, or 2097152, spaces. Trailing whitespace is legal
    // JSON, so size is the one reason to refuse it.
    files->setWritablePath(dir);
    SettingsStore::getInstance()->reload();
    EXPECT_EQ(linesWith("larger than a file of its kind may be"), 1);
    files->setWritablePath("");
    SettingsStore::getInstance()->reload();
}

TEST_F(OutsideFilesTest, imagesDeclaringMorePixelsThanTheGameUsesAreNotDecoded) {
    quill::test::ExpectLog expect("more pixels than any image of the game");
    // A PNG signature and header chunk declaring 16000x16000; the rest does
    // not matter, since nothing may be allocated for it.
    std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) +
                      std::string("\0\0\x3e\x80\0\0\x3e\x80", 8) + std::string("\x08\x06\0\0\0", 5) +
                      std::string(1024, '\0');
    // The pieces above are built with explicit lengths because they contain NUL bytes, at which a
    // plain literal would end. Each dimension is 0x3e80, or 62 * 256 + 128 = 16000, making 256
    // million pixels, about 1 GB at four bytes each.
    writeRaw(dir + "huge.png", png);
    EXPECT_EQ(Texture::createWithFile(dir + "huge.png"), nullptr);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
    // The same bytes go in from memory, since a check made only on the file route would miss them.
    EXPECT_EQ(Texture::createWithImageData(bytes, png.size(), "huge.png"), nullptr);
    // One line from each route, both naming the declared size.
    EXPECT_EQ(linesWith("16000x16000"), 2);
}

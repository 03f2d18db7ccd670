/*
 * Runs file lookup, reading, writing, renaming and removal against real files under the fixture's
 * directory. Tests lay out files with writeRaw, act through one FileUtils pointer, then look at
 * the disk with readRaw, exists and listDir, so a wrong result cannot be hidden by the object that
 * produced it. Search paths and the writable path live in that shared object, so a test that
 * resolves relative names sets its roots first. The captured logLines count as a result too: a
 * plain miss must stay quiet, while an operation that truly fails leaves one line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;

namespace {

struct FileUtilsTest : platform_test::PlatformFixture {
    FileUtils* files = FileUtils::getInstance();
};

}  // namespace

// The same name gets different content under a, b and w, so the text read back tells which root
// won.
TEST_F(FileUtilsTest, namesResolveThroughTheSearchPathsInOrderThenTheWritablePath) {
    const std::string a = dir + "a/", b = dir + "b/", w = dir + "w/";
    ASSERT_TRUE(files->createDirectory(a + "sub"));
    ASSERT_TRUE(files->createDirectory(b));
    ASSERT_TRUE(files->createDirectory(w));
    writeRaw(a + "shared.txt", "from a");
    writeRaw(b + "shared.txt", "from b");
    writeRaw(w + "shared.txt", "from w");
    writeRaw(b + "only-b.txt", "b");
    writeRaw(w + "saved.txt", "w");
    writeRaw(a + "sub/deep.txt", "deep");
    // A directory in an earlier root must not hide a file of that name later on.
    ASSERT_TRUE(files->createDirectory(a + "thing"));
    writeRaw(b + "thing", "file in b");

    // Four entries go in and two come out: "a" gains its slash, the empty entry is dropped, and
    // the last one equals the first once both end in a slash.
    files->setSearchPaths({dir + "a", "", b, dir + "a/"});
    files->setWritablePath(w);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{a, b}));

    EXPECT_EQ(files->fullPathForFilename("shared.txt"), a + "shared.txt");
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from a");
    EXPECT_EQ(files->fullPathForFilename("only-b.txt"), b + "only-b.txt");
    // saved.txt lies in w alone, and w is not among the search paths, so this hit can come only
    // through the writable path.
    EXPECT_EQ(files->fullPathForFilename("saved.txt"), w + "saved.txt");
    EXPECT_EQ(files->fullPathForFilename("sub/deep.txt"), a + "sub/deep.txt");
    // a is asked first, but a/thing is a directory, so the lookup has to go on to b instead of
    // stopping there.
    EXPECT_EQ(files->fullPathForFilename("thing"), b + "thing");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    EXPECT_FALSE(files->isFileExist(""));

    // Absolute names bypass the roots; directories are never "files".
    EXPECT_EQ(files->fullPathForFilename(w + "shared.txt"), w + "shared.txt");
    // An absolute name that does not exist resolves to an empty string, like a relative miss.
    EXPECT_EQ(files->fullPathForFilename(w + "nope.txt"), "");
    EXPECT_EQ(files->fullPathForFilename(a + "sub"), "");
    EXPECT_FALSE(files->isFileExist("sub"));
    EXPECT_TRUE(files->isDirectoryExist("sub"));
    EXPECT_TRUE(files->isDirectoryExist(a + "sub"));
    EXPECT_FALSE(files->isDirectoryExist(a + "shared.txt"));
    EXPECT_FALSE(files->isDirectoryExist("only-b.txt"));

    // Promoting a root moves it rather than listing it twice.
    files->addSearchPath(b, /*front=*/true);
    // The list was {a, b}. Adding b at the front must give {b, a}, not {b, a, b}.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{b, a}));
    // This name resolved to a's file earlier in the test, so a remembered result that outlived the
    // change of order would show up here as "from a".
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from b");
    // Given without its slash, b must still be recognised as the entry already listed; without the
    // front flag it moves to the end.
    files->addSearchPath(dir + "b");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(logLines.empty());
}

// None of x, y and z exists beforehand, so setting the path has to create all three levels.
TEST_F(FileUtilsTest, theWritablePathGetsATrailingSlashAndIsCreatedWithItsParents) {
    files->setWritablePath(dir + "x/y/z");
    EXPECT_EQ(files->getWritablePath(), dir + "x/y/z/");
    EXPECT_TRUE(files->isDirectoryExist(dir + "x/y/z"));
    // A path that already ends in a slash must not get a second one.
    files->setWritablePath(dir + "x/");
    EXPECT_EQ(files->getWritablePath(), dir + "x/");
    // Empty stays empty. Adding the slash here would turn "no writable path" into the root of the
    // file system.
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), "");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FileUtilsTest, filesReadBackByteForByte) {
    // Larger than one read chunk, with NULs and high bytes.
    std::string bytes;
    // The i / 7 term stretches the pattern's period from 256 bytes to 896, which is not a power of
    // two, so blocks of a power-of-two size that were swapped or read twice would not compare
    // equal. The first byte is 0, and i = 5 gives 155, a high byte.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 31 + i / 7) & 0xff));
    writeRaw(dir + "blob.bin", bytes);
    writeRaw(dir + "empty.txt", "");
    files->setSearchPaths({dir});

    EXPECT_EQ(files->getStringFromFile("blob.bin"), bytes);
    std::vector<std::uint8_t> data = files->getDataFromFile(dir + "blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    // An empty file and a missing one both read as an empty string; isFileExist is what tells them
    // apart.
    EXPECT_TRUE(files->isFileExist("empty.txt"));
    EXPECT_EQ(files->getStringFromFile("empty.txt"), "");
    EXPECT_EQ(files->getStringFromFile("missing.bin"), "");
    EXPECT_TRUE(files->getDataFromFile("missing.bin").empty());
    EXPECT_TRUE(logLines.empty()) << "a missing file is not an error";

    // Starting from old content shows, after the successful read below, that the buffer is
    // replaced and not appended to.
    std::string out = "stale";
    EXPECT_FALSE(files->readFileAt(dir + "missing.bin", out));
    // errno carries the reason for the failure, so it is checked before another call can change
    // it.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(files->readFileAt(dir + "blob.bin", out));
    EXPECT_EQ(out, bytes);
}

TEST_F(FileUtilsTest, writingReplacesTheFileWholeAndLeavesNoTempBehind) {
    const std::string path = dir + "save.dat";
    ASSERT_TRUE(files->writeStringToFile(std::string(100000, 'o'), path));
    // A reader that opened the old file keeps seeing all of it: the new
    // content arrives as a new file, never by rewriting the old one in place.
    int reader = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    // A writer killed earlier left junk in the temp file, read-only at that.
    const std::string tmp = FileUtils::tempPathFor(path);
    // The temp file sits beside its target, which keeps both on one file system, as an atomic
    // rename requires.
    EXPECT_EQ(tmp, dir + ".save.dat.tmp");
    writeRaw(tmp, "junk from a killed writer");
    // With mode 0400 an ordinary user cannot open the leftover for writing, so the next write has
    // to get it out of the way, not reuse it.
    ASSERT_EQ(::chmod(tmp.c_str(), 0400), 0);

    ASSERT_TRUE(files->writeStringToFile("new", path));
    EXPECT_EQ(readRaw(path), "new");
    std::string old(100000, '\0');
    // The descriptor still refers to the old file. Had the write truncated it in place, this would
    // return 3, the length of "new", instead of 100000.
    EXPECT_EQ(::pread(reader, old.data(), old.size(), 0), 100000);
    EXPECT_EQ(old, std::string(100000, 'o'));
    ::close(reader);

    ASSERT_TRUE(files->writeStringToFile("", path));
    EXPECT_EQ(readRaw(path), "");
    // listDir reports dot files as well, so a leftover .save.dat.tmp would appear here.
    EXPECT_EQ(listDir(dir), (std::vector<std::string>{"save.dat"}));
    EXPECT_TRUE(logLines.empty());
}

// Four different obstacles must look the same to the caller: a false return and a single log line.
TEST_F(FileUtilsTest, aWriteThatCannotHappenReportsOnceAndLeavesNothing) {
    quill::test::ExpectLog expect("files: cannot write");
    struct Case {
        const char* what;
        std::string path;
    };
    writeRaw(dir + "keep.txt", "kept");
    // A directory where the temp file must go: it can be neither removed nor
    // replaced, so the write fails before touching the target.
    ASSERT_TRUE(files->createDirectory(FileUtils::tempPathFor(dir + "keep.txt") + "/inner"));
    ASSERT_TRUE(files->createDirectory(dir + "adir"));
    const Case cases[] = {
        {"parent directory missing", dir + "no-such-dir/file.txt"},
        {"a name ending in a slash", dir + "file/"},
        {"temp path blocked", dir + "keep.txt"},
        {"target is a directory", dir + "adir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that one line per case is counted and not a running total.
        logLines.clear();
        EXPECT_FALSE(files->writeStringToFile("data", c.path));
        EXPECT_EQ(logLines.size(), 1u);
    }
    EXPECT_EQ(readRaw(dir + "keep.txt"), "kept");
    // The blocking directory is still in place, and neither no-such-dir nor a file named "file"
    // has come into being.
    EXPECT_EQ(listDir(dir), (std::vector<std::string>{".keep.txt.tmp", "adir", "keep.txt"}));
}

TEST_F(FileUtilsTest, directoriesAreMadeLikeMkdirPAndFilesRemovedAndRenamed) {
    auto expect = quill::test::ExpectLog::regex("^files: cannot (create directory|remove|rename) ");
    EXPECT_TRUE(files->createDirectory(dir + "p/q/r"));
    // Creating a directory that already exists succeeds, as with mkdir -p.
    EXPECT_TRUE(files->createDirectory(dir + "p/q/r"));
    EXPECT_TRUE(files->isDirectoryExist(dir + "p/q/r"));
    writeRaw(dir + "plain", "x");
    logLines.clear();
    // plain is a regular file and cannot become a parent directory, so this is a real failure and
    // is logged.
    EXPECT_FALSE(files->createDirectory(dir + "plain/sub"));
    EXPECT_EQ(logLines.size(), 1u);

    logLines.clear();
    EXPECT_TRUE(files->removeFile(dir + "plain"));
    EXPECT_FALSE(exists(dir + "plain"));
    // False here means that nothing was removed. Callers cannot read it as an error, since the
    // same value comes back for the directory below, which is logged.
    EXPECT_FALSE(files->removeFile(dir + "plain"));
    EXPECT_TRUE(logLines.empty()) << "removing what is already gone is quiet";
    EXPECT_FALSE(files->removeFile(dir + "p"));
    EXPECT_EQ(logLines.size(), 1u) << "a directory is not removed as a file";
    EXPECT_TRUE(files->isDirectoryExist(dir + "p"));

    writeRaw(dir + "from", "from");
    writeRaw(dir + "to", "to");
    logLines.clear();
    // A plain rename replaces an existing target; renameFileNoReplace further down is the variant
    // that refuses to.
    EXPECT_TRUE(files->renameFile(dir + "from", dir + "to"));
    EXPECT_EQ(readRaw(dir + "to"), "from");
    EXPECT_FALSE(exists(dir + "from"));
    // The source went away with the rename above, so this one fails for want of a file to move.
    EXPECT_FALSE(files->renameFile(dir + "from", dir + "elsewhere"));
    EXPECT_EQ(logLines.size(), 1u);

    writeRaw(dir + "from", "again");
    int err = 0;
    EXPECT_FALSE(files->renameFileNoReplace(dir + "from", dir + "to", &err));
    // EEXIST lets the caller tell a taken name from other failures, and both files must keep their
    // content. The error pointer may be left out, as in the next call.
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(readRaw(dir + "from"), "again");
    EXPECT_EQ(readRaw(dir + "to"), "from");
    EXPECT_TRUE(files->renameFileNoReplace(dir + "from", dir + "free"));
    EXPECT_EQ(readRaw(dir + "free"), "again");
    EXPECT_FALSE(exists(dir + "from"));
}

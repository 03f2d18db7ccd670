/*
 * Checks that settings survive a save and reload with their types, and that damaged files, failed
 * writes and killed processes never cost more than the unflushed changes. The tests share one
 * pattern: set values on the singleton store, flush them to disk, then call reload so that later
 * reads come from the file and not from memory. Many tests also plant files by hand and compare
 * raw bytes, directory listings and the number of log lines. The store outlives each test, so the
 * fixture points it at a new directory and reloads it on the way in and again on the way out.
 * Tests that need a process to die fork a child, which inherits the store, and inspect the file
 * from the parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;

namespace {

// Ties the singleton store to the test's temporary directory. The file member holds the path that
// the store itself reports, so the tests follow the store if its file name changes.
struct SettingsStoreTest : platform_test::PlatformFixture {
    SettingsStore* store = SettingsStore::getInstance();
    std::string file;

    void SetUp() override {
        PlatformFixture::SetUp();
        // The order matters: the base SetUp creates dir, the writable path must point there before
        // reload looks for a file, and filePath depends on that path too.
        FileUtils::getInstance()->setWritablePath(dir);
        store->reload();
        file = store->filePath();
    }
    void TearDown() override {
        // The base goes first because it restores the writable path; reloading earlier would read
        // the test's own directory again.
        PlatformFixture::TearDown();
        store->reload();  // forget our values; reads the restored directory
    }

    // Runs body in a child process and returns its wait status. The child
    // never returns into the test runner.
    static int inChild(const std::function<void()>& body) {
        std::fflush(nullptr);  // or the child's exit() would print our buffers again
        pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(99);  // body forgot to end the process
        }
        int status = 0;
        // Waits for the child to end, so the caller can inspect its files without racing it, and
        // reaps it so no zombie stays behind.
        waitpid(pid, &status, 0);
        return status;
    }
};

}  // namespace

TEST_F(SettingsStoreTest, valuesComeBackWithTheirTypesAfterFlushAndReload) {
    // The explicit length keeps the embedded NUL; built from the literal alone, the string would
    // end after the first character.
    const std::string nul("a\0b", 3);
    store->setIntegerForKey("pLife", 5);
    store->setIntegerForKey("max", INT_MAX);
    store->setIntegerForKey("min", INT_MIN);
    store->setBoolForKey("musicSwitch", true);
    store->setBoolForKey("soundSwitch", false);
    store->setStringForKey("name", "Pip \"the\" \\ bird\n\tñ ✓");
    store->setStringForKey("empty", "");
    store->setStringForKey("nul", nul);
    store->setIntegerForKey("odd key/with.dots and spaces", 1);
    store->setStringForKey("", "empty key");
    EXPECT_FALSE(exists(file)) << "nothing is written before flush";

    ASSERT_TRUE(store->flush());
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("pLife"), 5);
    EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("min"), INT_MIN);
    EXPECT_TRUE(store->getBoolForKey("musicSwitch"));
    // The default is the opposite of the stored value, so a lost entry would read as true and fail
    // here. The empty string below is checked the same way.
    EXPECT_FALSE(store->getBoolForKey("soundSwitch", true));
    EXPECT_EQ(store->getStringForKey("name"), "Pip \"the\" \\ bird\n\tñ ✓");
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store->getStringForKey("nul"), nul);
    EXPECT_EQ(store->getIntegerForKey("odd key/with.dots and spaces"), 1);
    EXPECT_EQ(store->getStringForKey(""), "empty key");
    // The capture began before the fixture's first reload, so this also shows that starting
    // without a settings file is not reported.
    EXPECT_TRUE(logLines.empty());

    // The documented format, so older and newer builds agree on it.
    nlohmann::json doc = nlohmann::json::parse(readRaw(file));
    EXPECT_EQ(doc["version"], 1);
    // The double braces build an object with one member, {"i": 5}. The member name is the type
    // tag: i for integers, b for booleans and s for strings.
    EXPECT_EQ(doc["values"]["pLife"], nlohmann::json({{"i", 5}}));
    EXPECT_EQ(doc["values"]["soundSwitch"], nlohmann::json({{"b", false}}));
    EXPECT_EQ(doc["values"]["empty"], nlohmann::json({{"s", ""}}));
    // Ten distinct keys were set above, and the key that is an empty string counts as one of them.
    EXPECT_EQ(doc["values"].size(), 10u);
}

TEST_F(SettingsStoreTest, onlyFlushedChangesAndDeletionsSurviveAReload) {
    store->setIntegerForKey("coins", 10);
    store->setBoolForKey("tutorialDone", true);
    ASSERT_TRUE(store->flush());

    store->setIntegerForKey("coins", 99);
    // Setting a key again with another type replaces the value in memory. After the reload the
    // integer 10 is back, so neither the 99 nor the string reached the file.
    store->setStringForKey("coins", "overwritten with another type");
    store->deleteValueForKey("tutorialDone");
    store->setIntegerForKey("unsaved", 1);
    EXPECT_FALSE(store->hasKey("tutorialDone"));
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("coins"), 10);
    EXPECT_TRUE(store->hasKey("tutorialDone"));
    EXPECT_FALSE(store->hasKey("unsaved"));

    store->deleteValueForKey("tutorialDone");
    // Deleting a key that was never set must be harmless and must not make the flush fail.
    store->deleteValueForKey("neverThere");
    ASSERT_TRUE(store->flush());
    store->reload();
    EXPECT_FALSE(store->hasKey("tutorialDone"));
    EXPECT_TRUE(store->getBoolForKey("tutorialDone", true)) << "a deleted key reads as the default";
    EXPECT_EQ(store->getIntegerForKey("coins"), 10);
}

TEST_F(SettingsStoreTest, readingAnotherTypeConvertsWhenUnambiguousAndOtherwiseGivesTheDefault) {
    using Setter = std::function<void(const std::string&)>;
    // These three helpers turn a typed value into a setter that takes just the key, so one table
    // can mix types. The value is captured by copy because the parameter is gone by the time the
    // setter runs.
    auto i = [&](int v) -> Setter {
        return [=, this](const std::string& k) { store->setIntegerForKey(k, v); };
    };
    auto b = [&](bool v) -> Setter {
        return [=, this](const std::string& k) { store->setBoolForKey(k, v); };
    };
    auto s = [&](std::string v) -> Setter {
        return [=, this](const std::string& k) { store->setStringForKey(k, v); };
    };
    struct Case {
        const char* what;
        Setter set;
        // The three expected fields describe reads of the same stored value. For the string "42"
        // they are 42, nullopt and "42": it parses as an integer, but as a boolean it is neither
        // 0, 1, true nor false, so the caller's default comes back. The integer 7, by contrast,
        // reads as true because any nonzero integer in the table does.
        std::optional<int> asInt;  // nullopt: the default comes back
        std::optional<bool> asBool;
        std::string asString;
    };
    const Case cases[] = {
        {"int 7", i(7), 7, true, "7"},
        {"int 0", i(0), 0, false, "0"},
        {"int -3", i(-3), -3, true, "-3"},
        {"bool true", b(true), 1, true, "true"},
        {"bool false", b(false), 0, false, "false"},
        {"string 42", s("42"), 42, std::nullopt, "42"},
        {"string -7", s("-7"), -7, std::nullopt, "-7"},
        {"string 1", s("1"), 1, true, "1"},
        {"string 0", s("0"), 0, false, "0"},
        {"string true", s("true"), std::nullopt, true, "true"},
        {"string false", s("false"), std::nullopt, false, "false"},
        {"string with trailing junk", s("12abc"), std::nullopt, std::nullopt, "12abc"},
        {"string with a leading space", s(" 5"), std::nullopt, std::nullopt, " 5"},
        {"string too big for an int", s("99999999999"), std::nullopt, std::nullopt, "99999999999"},
        {"empty string", s(""), std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same key is reused throughout, so each setter also has to replace a value that may
        // be of another type.
        c.set("k");
        // No case stores -99, so getting it back means the default was used. For "99999999999",
        // which exceeds INT_MAX, a wrapped or clamped number would fail here.
        EXPECT_EQ(store->getIntegerForKey("k", -99), c.asInt.value_or(-99));
        // Both defaults, so a default can't pass for a converted value.
        EXPECT_EQ(store->getBoolForKey("k", true), c.asBool.value_or(true));
        // Together with the read above, this separates three outcomes: true then true is a stored
        // true, false then false is a stored false, and true then false means that no conversion
        // took place.
        EXPECT_EQ(store->getBoolForKey("k", false), c.asBool.value_or(false));
        EXPECT_EQ(store->getStringForKey("k", "default"), c.asString);
    }
    EXPECT_EQ(store->getIntegerForKey("missing", 4), 4);
    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");
}

TEST_F(SettingsStoreTest, aDamagedFileIsMovedAsideWithOneLogLineAndNeverOverwritten) {
    quill::test::ExpectLog expect("is damaged");
    // Ends in three closing braces, so cutting off three characters for the truncated case leaves
    // all three objects open. Adding one brace gives the opposite fault, a complete document
    // followed by junk.
    const std::string valid = R"({"version":1,"values":{"a":{"i":1}}})";
    struct Case {
        const char* what;
        // A std::string, since the garbage case starts with a NUL byte and needs its explicit
        // length of 7. The nesting case opens 100000 arrays, enough to exhaust the stack of a
        // reader that recurses once per level.
        std::string bytes;
    };
    const Case cases[] = {
        {"not JSON", "pLife=5\nmusic=on\n"},
        {"truncated", valid.substr(0, valid.size() - 3)},
        {"empty", ""},
        {"binary garbage", std::string("\x00\xff\xfe{\x01\"\x80", 7)},
        {"valid JSON then junk", valid + "}"},
        {"top level is an array", "[1,2,3]"},
        {"top level is a string", "\"settings\""},
        {"version missing", R"({"values":{"a":{"i":1}}})"},
        {"version from a newer build", R"({"version":2,"values":{"a":{"i":1}}})"},
        {"version as a string", R"({"version":"1","values":{"a":{"i":1}}})"},
        {"values is an array", R"({"version":1,"values":[{"i":1}]})"},
        {"values missing", R"({"version":1})"},
        {"invalid UTF-8 in a string", "{\"version\":1,\"values\":{\"a\":{\"s\":\"\xc3\x28\"}}}"},
        {"absurdly deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts something in memory that the failed load has to clear; a store that kept its old
        // contents on failure would still have this key.
        store->setIntegerForKey("unflushed", 1);
        writeRaw(file, c.bytes);
        // Cleared just before the reload, so the single line expected below can come from nothing
        // else.
        logLines.clear();
        store->reload();
        // Several of the inputs contain a well-formed entry for "a", so this shows that nothing is
        // salvaged from a file that is rejected as a whole.
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("unflushed")) << "the store starts empty";
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("damaged"), std::string::npos) << logLines[0];
        EXPECT_FALSE(exists(file));
        EXPECT_EQ(readRaw(file + ".damaged"), c.bytes);

        store->setIntegerForKey("after", 2);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(readRaw(file + ".damaged"), c.bytes) << "the next flush leaves the old file alone";
        store->reload();
        EXPECT_EQ(store->getIntegerForKey("after"), 2);
        // Still the one line from the first reload: neither the flush nor reading the new file
        // back adds another.
        EXPECT_EQ(logLines.size(), 1u);

        // Frees the name for the next case. With the old copy still there, the next damaged file
        // would get a numbered name and the comparison above would read the wrong bytes.
        std::remove((file + ".damaged").c_str());
        std::remove(file.c_str());
    }
}

TEST_F(SettingsStoreTest, eachDamagedFileGetsTheNextFreeNameAndEarlierOnesAreKept) {
    quill::test::ExpectLog expect("is damaged");
    // Occupies the first two names, so the search for a free one has to pass both. The third file
    // then goes to .damaged.2, and the fourth to .damaged.3.
    writeRaw(file + ".damaged", "first");
    writeRaw(file + ".damaged.1", "second");
    writeRaw(file, "third");
    store->reload();
    // The reload before this moved the damaged file away, so this write creates a new one and does
    // not alter the copy.
    writeRaw(file, "fourth");
    store->reload();
    EXPECT_EQ(readRaw(file + ".damaged"), "first");
    EXPECT_EQ(readRaw(file + ".damaged.1"), "second");
    EXPECT_EQ(readRaw(file + ".damaged.2"), "third");
    EXPECT_EQ(readRaw(file + ".damaged.3"), "fourth");
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_FALSE(exists(file));
}

TEST_F(SettingsStoreTest, badValuesInAGoodFileAreSkippedOneByOneAndTheRestLoad) {
    quill::test::ExpectLog expect("settings: skipping");
    quill::test::ExpectLog kept("settings: kept the values as found in");
    // The accepted integers include both ends of the int range, and the rejected ones lie just
    // past them. Narrowed without a range check, 2147483648 would typically wrap to INT_MIN and
    // 18446744073709551615 to -1, both of which look like ordinary values. The unknown top-level
    // member must not add a log line.
    const std::string text = R"({
        "version": 1,
        "note": "members we do not know are ignored",
        "values": {
            "lives":      {"i": 5},
            "top":        {"i": 2147483647},
            "bottom":     {"i": -2147483648},
            "music":      {"b": true},
            "name":       {"s": "Pip"},
            "textInt":    {"i": "5"},
            "realInt":    {"i": 1.5},
            "intPast":    {"i": 2147483648},
            "intBelow":   {"i": -2147483649},
            "huge":       {"i": 18446744073709551615},
            "numberBool": {"b": 1},
            "numberStr":  {"s": 5},
            "noTag":      {},
            "twoTags":    {"i": 1, "b": true},
            "unknownTag": {"f": 1.0},
            "bare":       5,
            "nothing":    null
        }
    })";
    writeRaw(file, text);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("lives"), 5);
    EXPECT_EQ(store->getIntegerForKey("top"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("bottom"), INT_MIN);
    EXPECT_TRUE(store->getBoolForKey("music"));
    EXPECT_EQ(store->getStringForKey("name"), "Pip");

    const std::vector<std::string> bad = {"textInt", "realInt",    "intPast",   "intBelow",
                                          "huge",    "numberBool", "numberStr", "noTag",
                                          "twoTags", "unknownTag", "bare",      "nothing"};
    // Twelve bad entries give one line each, and one more line says that a copy was kept, so 13 in
    // all.
    EXPECT_EQ(logLines.size(), bad.size() + 1);
    for (const std::string& key : bad) {
        EXPECT_FALSE(store->hasKey(key)) << key;
        int mentions = 0;
        // The quotes are part of the search, so a key is counted only as a whole quoted name and
        // not as a piece of other text.
        for (const std::string& line : logLines) mentions += line.find('"' + key + '"') != std::string::npos;
        EXPECT_EQ(mentions, 1) << key;
    }
    // Not damaged, but the next save drops the bad values: a copy keeps them.
    EXPECT_EQ(readRaw(file), text);
    // Unlike a damaged file, this one stays in place and the copy is made beside it, hence the
    // same text under both names.
    EXPECT_EQ(readRaw(file + ".damaged"), text);
}

TEST_F(SettingsStoreTest, aFailedFlushReportsOnceAndKeepsTheValuesAndTheOldFile) {
    quill::test::ExpectLog cannotWrite("files: cannot write");
    quill::test::ExpectLog noDirectory("settings: no writable directory is set");
    store->setIntegerForKey("coins", 10);
    ASSERT_TRUE(store->flush());
    // A snapshot of the good file, to show later that the failed flush did not change a byte of
    // it.
    const std::string saved = readRaw(file);

    // A directory where the temp file goes makes the write fail at its start.
    const std::string tmp = FileUtils::tempPathFor(file);
    // The extra level leaves the blocking directory non-empty, so it can't be cleared away by a
    // plain rmdir.
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(tmp + "/x"));
    store->setIntegerForKey("coins", 20);
    logLines.clear();
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(store->getIntegerForKey("coins"), 20);
    EXPECT_EQ(readRaw(file), saved);

    std::filesystem::remove_all(tmp);
    // The value is not set again, so the failed flush must not have marked it as saved; the reload
    // then proves that 20 reached the disk.
    EXPECT_TRUE(store->flush());
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("coins"), 20);

    // No writable directory at all.
    FileUtils::getInstance()->setWritablePath("");
    logLines.clear();
    EXPECT_EQ(store->filePath(), "");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SettingsStoreTest, aFileThatCannotBeReadIsNeitherMovedNorSavedOver) {
    quill::test::ExpectLog cannotRead("settings: cannot read");
    quill::test::ExpectLog notSaving("settings: not saving over");
    // A directory in its place stands for any file we cannot read.
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(file));
    writeRaw(file + "/inside", "keep me");
    // One line is logged for the failed read. The flush further down adds a second when it refuses
    // to save over contents that the store never managed to load.
    store->reload();
    EXPECT_EQ(logLines.size(), 1u);
    store->setIntegerForKey("x", 1);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_EQ(readRaw(file + "/inside"), "keep me");
    EXPECT_FALSE(exists(file + ".damaged"));

    std::filesystem::remove_all(file);
    // This reload finds no file at all, which counts as a normal first start and makes saving
    // possible again. It also empties the store, so x has to be set once more.
    store->reload();
    store->setIntegerForKey("x", 1);
    EXPECT_TRUE(store->flush());
}

TEST_F(SettingsStoreTest, aProcessThatDiesBetweenFlushesLeavesExactlyTheLastFlush) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*die)();
        bool killed;
    };
    const Case cases[] = {
        {"SIGKILL", [] { raise(SIGKILL); }, true},
        {"_exit", [] { _exit(0); }, false},
        {"exit with static destructors", [] { std::exit(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(file.c_str());
        // Empties the parent's store before the fork, since the child starts with a copy of
        // whatever is in memory here.
        store->reload();
        int status = inChild([&] {
            SettingsStore* s = SettingsStore::getInstance();
            s->setIntegerForKey("gen", 1);
            s->setStringForKey("name", "first");
            s->setBoolForKey("music", true);
            // The exit codes 10 and 11 tell which flush failed, and both fail the status check
            // below. _exit ends the child without running static destructors or the rest of the
            // test runner.
            if (!s->flush()) _exit(10);
            s->setIntegerForKey("gen", 2);
            s->deleteValueForKey("music");
            s->setIntegerForKey("coins", 50);
            if (!s->flush()) _exit(11);
            // From here on nothing is flushed. The file must stay at the second flush: gen 2, name
            // still "first", music deleted and coins 50. In the std::exit case static destructors
            // do run, and they must not save these last changes either.
            s->setIntegerForKey("gen", 3);
            s->setStringForKey("name", "third");
            s->setBoolForKey("music", false);
            s->setIntegerForKey("lost", 1);
            c.die();
        });
        if (c.killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        logLines.clear();
        // The child changed its own copy of the store, so the parent sees the result only by
        // reading the file.
        store->reload();
        EXPECT_EQ(store->getIntegerForKey("gen"), 2);
        EXPECT_EQ(store->getStringForKey("name"), "first");
        EXPECT_FALSE(store->hasKey("music"));
        EXPECT_EQ(store->getIntegerForKey("coins"), 50);
        EXPECT_FALSE(store->hasKey("lost"));
        EXPECT_TRUE(logLines.empty());
        // After two flushes there is the current file and a .prev beside it; a leftover temp file
        // would show up as an extra name.
        EXPECT_EQ(listDir(dir), (std::vector<std::string>{"settings.json", "settings.json.prev"}));
    }
}

TEST_F(SettingsStoreTest, aWriterKilledAtAnyMomentOfAFlushLeavesOneWholeGeneration) {
    // Each flush writes generation n into every key; a file mixing two
    // generations or cut short would mean a torn write. The kill lands at a
    // different point of the flush loop each round.
    constexpr int kKeys = 300;
    // Makes each generation large: 300 values of at least 201 bytes are over 60000 bytes, so that
    // writing takes long enough for a kill to land in the middle.
    const std::string padding(200, 'p');
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The child sends one byte through this pipe after its first flush. Without it, the early
        // rounds could kill the child before any file exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            ::close(ready[0]);
            SettingsStore* s = SettingsStore::getInstance();
            // The limit is far more than the parent waits for, yet it lets the child end by itself
            // if the parent fails before killing it.
            for (int gen = 1; gen <= 100000; ++gen) {
                for (int k = 0; k < kKeys; ++k) {
                    s->setStringForKey("k" + std::to_string(k), std::to_string(gen) + padding);
                }
                if (!s->flush()) _exit(10);
                if (gen == 1 && write(ready[1], "r", 1) != 1) _exit(11);
            }
            _exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the first flush is done. The parent has closed its own write end, so a
        // child that dies early causes end of file, and read returns 0 instead of hanging.
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // The delay grows from 0 in the first round to 4750 microseconds in the last.
        usleep(static_cast<useconds_t>(round * 250));
        kill(pid, SIGKILL);
        int status = 0;
        // Once this returns the writer is gone, so the file can't change while it is being
        // checked.
        waitpid(pid, &status, 0);

        logLines.clear();
        store->reload();
        ASSERT_TRUE(logLines.empty()) << logLines[0];
        const std::string first = store->getStringForKey("k0");
        // Without this check a store that lost everything would pass, because all the missing keys
        // would equal each other.
        ASSERT_FALSE(first.empty());
        for (int k = 1; k < kKeys; ++k) {
            // Each value begins with its generation number, so a single key left from another
            // flush differs from k0.
            ASSERT_EQ(store->getStringForKey("k" + std::to_string(k)), first) << "key " << k;
        }
    }
}

TEST_F(SettingsStoreTest, aStaleTempFileFromAKilledWriterIsIgnoredAndThenReplaced) {
    const std::string tmp = FileUtils::tempPathFor(file);
    struct Case {
        const char* what;
        bool withSavedFile;
        std::string tempBytes;
    };
    const Case cases[] = {
        {"half-written temp next to a good file", true, R"({"version":1,"values":{"gho)"},
        {"complete temp on a first run", false, R"({"version":1,"values":{"ghost":{"i":1}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(file.c_str());
        // The first case has a good file to fall back on and the second has none, so coins reads
        // as 7 in one and as the default -1 in the other.
        if (c.withSavedFile) writeRaw(file, R"({"version":1,"values":{"coins":{"i":7}}})");
        writeRaw(tmp, c.tempBytes);
        // Makes the stale file read-only, so a flush that merely reopened it for writing would
        // normally be refused; it has to get rid of the old file first.
        ASSERT_EQ(::chmod(tmp.c_str(), 0400), 0);
        logLines.clear();

        store->reload();
        EXPECT_EQ(store->getIntegerForKey("coins", -1), c.withSavedFile ? 7 : -1);
        EXPECT_FALSE(store->hasKey("ghost")) << "a temp file is never taken for the settings";
        store->setBoolForKey("music", true);
        ASSERT_TRUE(store->flush());
        store->reload();
        EXPECT_TRUE(store->getBoolForKey("music"));
        EXPECT_EQ(store->getIntegerForKey("coins", -1), c.withSavedFile ? 7 : -1);
        EXPECT_TRUE(logLines.empty());
        // The temp name is absent, so the flush consumed or removed the stale file. In the second
        // case the .prev may simply be left from the first, as the loop deletes only the main
        // file.
        EXPECT_EQ(listDir(dir), (std::vector<std::string>{"settings.json", "settings.json.prev"}));
    }
}

TEST_F(SettingsStoreTest, aStringThatIsNotUtf8IsReportedAndStillSaved) {
    quill::test::ExpectLog expect("is not valid UTF-8");
    store->setStringForKey("name", "Pi\xffp");
    // The line comes from the setter, before any flush. The same count at the end shows that
    // saving and reloading do not report it again.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(store->getStringForKey("name"), "Pi\xffp") << "kept as it is until saved";
    ASSERT_TRUE(store->flush());
    store->reload();
    // The invalid byte FF comes back as EF BF BD, the UTF-8 form of the replacement character
    // U+FFFD, while the letters around it are unchanged.
    EXPECT_EQ(store->getStringForKey("name"), "Pi\xef\xbf\xbdp");
    EXPECT_EQ(logLines.size(), 1u);
}

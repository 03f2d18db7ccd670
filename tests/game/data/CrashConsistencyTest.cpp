#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/SettingsStore.h"
#include "game/data/GameData.h"
#include "tests/game/data/DataFixture.h"

using data_test::DataFixture;

namespace {

struct CrashConsistencyTest : DataFixture {
    // Saves generation after generation (the coins in the record, the score
    // of level 0 in the database) and reports each one once both are
    // committed, until it is killed.
    pid_t startSaver(int firstGeneration, int reportFd) {
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid != 0) return pid;
        quill::SettingsStore::getInstance()->reload();
        GameData* d = relaunch();
        for (int gen = firstGeneration;; ++gen) {
            d->pJinbiNumber = gen;
            d->saveData();
            if (!d->saveStageInfo(0, 1, gen)) _exit(3);
            if (write(reportFd, &gen, sizeof gen) != sizeof gen) _exit(4);
        }
    }
};

}  // namespace

TEST_F(CrashConsistencyTest, aSaverKilledAtAnyMomentLeavesTheLastCommittedRecordAndResults) {
    GameData::shared();  // the first-run record, before any child
    std::mt19937 random(20260310);
    int next = 201;  // above the first-run coins, so every saved generation is new
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = startSaver(next, fds[1]);
        close(fds[1]);
        // Killed after its first commit, however slow the machine, at a
        // random point of the saves that follow.
        int reported = -1, gen = 0;
        if (read(fds[0], &gen, sizeof gen) == sizeof gen) reported = gen;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;
        ASSERT_GE(reported, next) << "the saver never committed";
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) reported = gen;
        close(fds[0]);

        // The next launch: both stores open, whole, at the last generation
        // reported or the one being saved when the kill came.
        logLines.clear();
        quill::SettingsStore::getInstance()->reload();
        GameData* d = relaunch();
        StageInfo level0 = d->searchStageInfoByNum(0);
        EXPECT_TRUE(logLines.empty()) << testing::PrintToString(logLines);
        EXPECT_GE(d->pJinbiNumber, reported);
        EXPECT_LE(d->pJinbiNumber, reported + 1);
        EXPECT_GE(level0.maxScore, reported);
        EXPECT_LE(level0.maxScore, reported + 1);
        EXPECT_EQ(GameData::searchMaxStageNum(), 1) << "one row for the level, however often it was saved";
        next = std::max(d->pJinbiNumber, level0.maxScore) + 1;
        GameData::destroyInstance();
    }
}

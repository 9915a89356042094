// Power cut in the middle of saving, hundreds of times over: a child process writes settings
// and acknowledges each write the store reported as stored; the test kills it at random
// moments. After every kill the store must be intact and hold every acknowledged write.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

constexpr int kKills = 200;
constexpr int kKeys = 16;

struct Ack {
    std::int32_t key;
    std::int32_t value;
};

std::string Key(int k) {
    return "Kill" + std::to_string(k);
}

// Writes values counting up from `next` to keys in turn, acknowledging each stored one.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int ackFd, int next) {
    Settings settings(dir);
    for (int value = next;; ++value) {
        const int key = value % kKeys;
        if (!settings.SetIntValue(Key(key), value).stored) _exit(3);
        const Ack ack{key, value};
        if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(4);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(SettingsKillTest, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    test::TempDir dir;
    std::mt19937 random(20261224);
    std::array<int, kKeys> acked;
    acked.fill(-1);
    int next = 0;
    int acknowledged = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), fds[1], next);
        }
        close(fds[1]);
        // Every other round the kill may come while the store opens; the rest it comes during
        // the writes, a random time after the first one is acknowledged.
        Ack ack{};
        if (round % 2 == 1) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 5000) == 1 && read(fds[0], &ack, sizeof ack) == sizeof ack) {
                acked[static_cast<std::size_t>(ack.key)] = ack.value;
                next = ack.value + 1;
                ++acknowledged;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself ("
                                         << WEXITSTATUS(status) << ")";
        while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
            acked[static_cast<std::size_t>(ack.key)] = ack.value;
            next = ack.value + 1;
            ++acknowledged;
        }
        close(fds[0]);
        // A write stored but killed before its acknowledgement may be there too: skip past it.
        next += kKeys;

        const auto file = dir.Path() / Settings::kFileName;
        if (!std::filesystem::exists(file)) continue;  // killed before the first open
        ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
        Settings check(dir.Path());
        ASSERT_TRUE(check.MovedAside().empty()) << "round " << round;
        ASSERT_EQ(check.UnsavedReason(), "") << "round " << round;
        for (int k = 0; k < kKeys; ++k) {
            const int stored = check.GetIntValue(Key(k), -1);
            // Values only grow: anything older than the last acknowledged one is a lost write.
            ASSERT_GE(stored, acked[static_cast<std::size_t>(k)])
                << "round " << round << ", key " << Key(k);
        }
    }
    RecordProperty("acknowledged_writes", acknowledged);
    // Every other round waited for a first acknowledgement, so half the kills came mid-writing.
    EXPECT_GE(acknowledged, kKills / 2);
}

}  // namespace
}  // namespace patrol

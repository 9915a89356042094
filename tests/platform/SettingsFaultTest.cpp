// Stores that cannot be written: each is left exactly as it was, play goes on in memory, and
// the player is told once. Cases that need a restricted process run in a forked child.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/Console.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Settings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SqliteFaults.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

// A folder gives a fixed marker, and a file that cannot be opened gives an empty string, so the
// before and after comparison works for the folder case too.
std::string ReadAll(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return "(a folder)";
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Clears process-wide state first, so a second Start in one test stands for a new run of the game
// on the same folder. Callers let the earlier engine go out of scope before they call this again.
std::unique_ptr<Engine> Start(const fs::path& dir) {
    ResetProcess();
    EngineOptions o;
    o.dataDir = dir;
    return std::make_unique<Engine>(o);
}

// A store on disk holding Coins = 42, closed cleanly.
void WriteSeed(const fs::path& dir) {
    auto e = Start(dir);
    ASSERT_TRUE(e->Settings().SetIntValue("Coins", 42).stored);
}

int LinesContaining(const Log& log, std::string_view text) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// What every unwritable store must show, checked in the restricted process.
std::string CheckUnwritable(const fs::path& dir, const std::string& reason, bool readable) {
    // Runs in a forked child, where a gtest failure would not reach the parent's results; findings
    // are therefore returned as text, and an empty string means everything held.
    const fs::path file = dir / Settings::kFileName;
    // Taken before the engine opens the store and compared after it has closed it, so a change
    // made on opening or closing shows too.
    const std::string before = ReadAll(file);
    {
        auto e = Start(dir);
        Settings& s = e->Settings();
        if (s.UnsavedReason() != reason) return "reason '" + s.UnsavedReason() + "', not " + reason;
        // A store that can be read still serves the seeded 42; otherwise the run starts from the
        // default 0.
        if (s.GetIntValue("Coins") != (readable ? 42 : 0))
            return "Coins read " + std::to_string(s.GetIntValue("Coins"));
        const WriteResult w = s.SetIntValue("Coins", 43);
        if (w.stored) return "a write was reported stored";
        if (s.GetIntValue("Coins") != 43) return "the write was not kept in memory";
        // The second failure is there for the counts below: two failed writes may yield only one
        // log line and one notice.
        if (s.SetIntValue("Mode", 2).stored) return "a second write was reported stored";
        if (LinesContaining(e->Log(), "progress cannot be saved") != 1)
            return "not exactly one log line";
        if (e->App().Notice() != "Progress cannot be saved: " + reason ||
            e->App().NoticeSerial() != 1)
            return "notice '" + e->App().Notice() + "'";
    }
    if (ReadAll(file) != before) return "the store was changed";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().find("damaged") != std::string::npos)
            return "the store was moved aside";
    return {};
}

class SettingsFaultTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProcess(); }
    test::TempDir dir;
};

// GTEST_SKIP marks the test as skipped but returns only from this function, so statements after
// Expect in a test still run.
void Expect(const test::ChildOutcome& outcome) {
    if (outcome.skipped) GTEST_SKIP() << outcome.failure;
    EXPECT_EQ(outcome.failure, "");
}

struct Restriction {
    const char* name;
    std::function<std::string(const fs::path& dir)> apply;  // "" or SKIP/failure
    const char* reason;
    bool readable;
};

std::string Chmod(const fs::path& p, mode_t mode) {
    return chmod(p.c_str(), mode) == 0 ? "" : "chmod " + p.string() + " failed";
}

// The limit holds for the whole process and its hard part cannot be raised again without
// privilege, so call this only in a child. Reads are not limited, which is why 42 is still found.
std::string FileSizeLimit(const fs::path&) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
    // Soft and hard limit of one byte: a write beyond the first byte of a file fails, while files
    // already larger keep their content.
    rlimit limit{1, 1};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
}

std::string ReadOnlyMount(const fs::path& dir) {
    if (unshare(CLONE_NEWNS) != 0) return "SKIP: no mount namespace here (needs CAP_SYS_ADMIN)";
    // The order matters. Private propagation comes first, so nothing spreads to the parent's
    // namespace; binding the folder to itself makes it a mount point; only then can it be
    // remounted read-only without touching the file system beneath it.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return "SKIP: mounts are not permitted here";
    return {};
}

TEST_F(SettingsFaultTest, AnUnwritableStoreIsKeptAsItIsAndPlayGoesOnInMemory) {
    const Restriction cases[] = {
        {"read-only file",
         [](const fs::path& d) {
             // File modes do not hold root back, so the mode rows also call DropRootOwning.
             // Whichever step fails hands its text on.
             auto e = Chmod(d / Settings::kFileName, 0444);
             return e.empty() ? test::DropRootOwning(d.string()) : e;
         },
         "read-only", true},
        {"read-only folder",
         [](const fs::path& d) {
             auto e = test::DropRootOwning(d.string());
             return e.empty() ? Chmod(d, 0555) : e;
         },
         "read-only", true},
        {"folder the game may not read",
         [](const fs::path& d) {
             auto e = test::DropRootOwning(d.string());
             return e.empty() ? Chmod(d, 0) : e;
         },
         "no access", false},
        {"store the game may not read",
         [](const fs::path& d) {
             auto e = Chmod(d / Settings::kFileName, 0200);
             return e.empty() ? test::DropRootOwning(d.string()) : e;
         },
         "no access", false},
        {"a folder in place of the store",
         [](const fs::path& d) {
             std::error_code ec;
             fs::remove(d / Settings::kFileName, ec);
             fs::create_directory(d / Settings::kFileName, ec);
             return ec ? "cannot make the folder" : "";
         },
         "settings.db is a folder", false},
        {"a settings table of another shape",
         [](const fs::path& d) {
             // A valid database with a table of the right name, but with name and value where the
             // store has key and int_value. The 42 in it must not be picked up, so this row
             // expects 0, and the table must stay untouched.
             std::error_code ec;
             fs::remove(d / Settings::kFileName, ec);
             sqlite3* db = nullptr;
             sqlite3_open((d / Settings::kFileName).c_str(), &db);
             const int rc = sqlite3_exec(db,
                                         "CREATE TABLE settings (name TEXT PRIMARY KEY, value); "
                                         "INSERT INTO settings VALUES ('Coins', 42)",
                                         nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return rc == SQLITE_OK ? "" : "cannot write the other table";
         },
         "unknown format", false},
        {"file size limit (a full disk)", FileSizeLimit, "disk full", true},
        {"read-only mount", ReadOnlyMount, "read-only", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir d;
        WriteSeed(d.Path());
        auto outcome = test::RunInChild([&] {
            std::string error = c.apply(d.Path());
            if (!error.empty()) return error;
            return CheckUnwritable(d.Path(), c.reason, c.readable);
        });
        // Only this row is passed over; GTEST_SKIP would end the remaining rows as well.
        if (outcome.skipped) {
            std::cout << "[  SKIPPED ] " << c.name << ": " << outcome.failure << '\n';
            continue;
        }
        EXPECT_EQ(outcome.failure, "");
        // Rows can leave the folder at mode 0 or 0555, under which an ordinary user could not
        // delete what is in it.
        chmod(d.Path().c_str(), 0700);
    }
}

TEST_F(SettingsFaultTest, AFullTmpfsAtStartUpNeitherCrashesNorMovesTheStore) {
    Expect(test::RunInChild([&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return "SKIP: no mount namespace here (needs CAP_SYS_ADMIN)";
        const fs::path mnt = dir.Path() / "small";
        fs::create_directories(mnt);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
            return "SKIP: tmpfs mounts are not permitted here";
        {
            auto e = Start(mnt);
            if (!e->Settings().SetIntValue("Coins", 42).stored) return "seed write failed";
        }
        {
            std::ofstream fill(mnt / "fill", std::ios::binary);
            const std::string block(4096, 'x');
            // Writes until the stream fails. At most 64 blocks of 4096 bytes fit in 256 KiB, so
            // the loop is short.
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        return CheckUnwritable(mnt, "disk full", true);
    }));
}

TEST_F(SettingsFaultTest, AFailedWriteIsAnErrorAtTheConsoleAndTheValueStaysInMemory) {
    WriteSeed(dir.Path());
    Expect(test::RunInChild([&]() -> std::string {
        auto e = Start(dir.Path());
        if (!e->Settings().UnsavedReason().empty()) return "the store did not open";
        std::ostringstream out;
        Console console(*e, out);
        // Set after the store has opened without trouble, so the fault strikes the writes and not
        // the start.
        FileSizeLimit(dir.Path());
        console.Execute("settings set Coins 5");
        console.Execute("settings set-string GameId abc");
        console.Execute("settings get Coins");
        const std::string answers = out.str();
        if (answers.rfind("error ", 0) != 0) return "set answered: " + answers;
        std::istringstream lines(answers);
        std::string first, second, third;
        std::getline(lines, first);
        std::getline(lines, second);
        std::getline(lines, third);
        if (second != "error progress cannot be saved: disk full")
            return "set-string: " + second + " after " + first;
        if (third != "Coins=5") return "get: " + third;
        if (e->App().Notice() != "Progress cannot be saved: disk full") return "no notice";
        return {};
    }));
    // The limit ended with the child, so the parent can open the store normally and see what
    // reached the file.
    auto e = Start(dir.Path());
    EXPECT_EQ(e->Settings().GetIntValue("Coins"), 42) << "the store still holds what it held";
}

// Another program holding the store's write lock.
class LockHolder {
public:
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode shuts
    // them out too, so an engine starting now cannot even read. The update writes back the same
    // value, leaving the content as it was.
    explicit LockHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                     "UPDATE settings SET int_value = int_value WHERE key = 'Coins'",
                     nullptr, nullptr, nullptr);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    // May be called more than once: the null pointer marks the lock as given up, so the destructor
    // does nothing after an early release.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // In exclusive locking mode a commit keeps the file lock; closing the connection is what
        // frees it.
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SettingsFaultTest, AStoreLockedBrieflyIsWaitedFor) {
    WriteSeed(dir.Path());
    LockHolder lock(dir.Path() / Settings::kFileName);
    // Start below blocks this thread on the lock, so the release has to come from another one.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.Release();
    });
    auto e = Start(dir.Path());
    // The thread uses lock, and destroying it unjoined would terminate the process.
    release.join();
    EXPECT_EQ(e->Settings().UnsavedReason(), "");
    EXPECT_EQ(e->Settings().GetIntValue("Coins"), 42);
    EXPECT_TRUE(e->Settings().SetIntValue("Coins", 7).stored);
}

TEST_F(SettingsFaultTest, AStoreLockedPastTheTimeoutIsNeitherMovedNorOverwritten) {
    WriteSeed(dir.Path());
    const fs::path file = dir.Path() / Settings::kFileName;
    {
        LockHolder lock(file);
        // Declared after the lock, so the engine closes while the file is still locked and gets no
        // chance to write 9 on its way out.
        auto e = Start(dir.Path());
        EXPECT_EQ(e->Settings().UnsavedReason(), "locked by another program");
        EXPECT_TRUE(e->Settings().MovedAside().empty());
        EXPECT_FALSE(e->Settings().SetIntValue("Coins", 9).stored);
        EXPECT_EQ(e->App().Notice(), "Progress cannot be saved: locked by another program");
    }
    auto e = Start(dir.Path());
    EXPECT_EQ(e->Settings().GetIntValue("Coins"), 42);
    EXPECT_EQ(e->Settings().UnsavedReason(), "");
}

// Another program in the middle of a write transaction of its own.
class WriteHolder {
public:
    explicit WriteHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // Takes the write lock alone. In WAL mode readers carry on, so an open engine can still
        // read but its writes have to wait.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteHolder() { Release(); }
    WriteHolder(const WriteHolder&) = delete;
    WriteHolder& operator=(const WriteHolder&) = delete;
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // What the file holds for `key`, as this program reads it.
    int Read(const std::string& key) {
        // Needs an open connection, so call it before Release. A missing key gives -1, which
        // differs from the values the tests store.
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT int_value FROM settings WHERE key = ?1", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A fault that clears by itself: the write it hit is kept, and the next write takes it along.
TEST_F(SettingsFaultTest, AFaultThatClearsIsWrittenBackWithTheNextWrite) {
    test::SqliteFaults faults;
    struct Case {
        const char* name;
        const char* reason;
        std::function<std::function<void()>(const fs::path& file)> start;  // returns the clear
    };
    const Case cases[] = {
        {"a disk full for a moment", "disk full",
         [&](const fs::path&) -> std::function<void()> {
             // -1 keeps writes failing until Clear is called.
             faults.FailWrites(test::SqliteFaults::Fault::DiskFull, -1);
             return [&] { faults.Clear(); };
         }},
        {"one I/O error", "disk error",
         [&](const fs::path&) -> std::function<void()> {
             faults.FailWrites(test::SqliteFaults::Fault::IoError, 1);
             return [] {};
         }},
        {"a lock held by another program", "locked by another program",
         [](const fs::path& file) -> std::function<void()> {
             // std::function needs a copyable target and WriteHolder cannot be copied; the shared
             // pointer solves that and keeps the lock held after this lambda returns.
             auto holder = std::make_shared<WriteHolder>(file);
             return [holder] { holder->Release(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir d;
        {
            auto e = Start(d.Path());
            std::ostringstream out;
            Console console(*e, out);
            console.Execute("settings set K1 1");
            // K1 is stored before the fault begins, K2 runs into it, and K3 is the first write
            // after it has cleared and has to carry K2 along.
            const std::function<void()> clear = c.start(d.Path() / Settings::kFileName);
            console.Execute("settings set K2 2");
            EXPECT_EQ(e->Settings().UnsavedReason(), c.reason);
            EXPECT_EQ(e->Settings().GetIntValue("K2"), 2);
            clear();
            console.Execute("settings set K3 3");
            console.Execute("settings set K4 4");
            const auto answers = Lines(out.str());
            ASSERT_EQ(answers.size(), 4u) << out.str();
            EXPECT_EQ(answers[0], "ok");
            EXPECT_EQ(answers[1].rfind("error ", 0), 0u) << answers[1];
            EXPECT_EQ(answers[2], "ok") << "the store takes writes again";
            EXPECT_EQ(answers[3], "ok");
            EXPECT_EQ(e->Settings().UnsavedReason(), "");
            EXPECT_EQ(LinesContaining(e->Log(), "takes writes again"), 1);
            EXPECT_EQ(e->App().Notice(), "Progress is saved again");
        }
        // Read by a new run: K2 was answered with an error, so only the file can prove that it was
        // written later.
        auto e = Start(d.Path());
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(e->Settings().GetIntValue("K" + std::to_string(k)), k) << "K" << k;
    }
}

// With no later write, the store is tried again on a timer.
TEST_F(SettingsFaultTest, WhatIsKeptInMemoryIsWrittenBackOnATimerOnceTheDiskHasRoom) {
    test::SqliteFaults faults;
    {
        auto e = Start(dir.Path());
        faults.FailWrites(test::SqliteFaults::Fault::DiskFull, -1);
        Settings::Commit(Settings::Changes().SetInt("Coins", 900).SetString("PendingPrize", ""));
        // Waits for the queued write to be tried; without it the reason might still be empty on
        // the next line.
        e->Settings().Flush();
        ASSERT_EQ(e->Settings().UnsavedReason(), "disk full");
        EXPECT_EQ(e->App().Notice(), "Progress cannot be saved: disk full");
        faults.Clear();
        // Frames go on; the retry comes within a few timer periods.
        for (int i = 0; i < 500 && !e->Settings().UnsavedReason().empty(); ++i) {
            // Up to 500 rounds with 10 ms of sleep give the retry at least 5 s of wall time before
            // the test gives up; the loop ends early once the reason is empty.
            e->Frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(e->Settings().UnsavedReason(), "");
        EXPECT_EQ(e->App().Notice(), "Progress is saved again");
    }
    auto e = Start(dir.Path());
    EXPECT_EQ(e->Settings().GetIntValue("Coins"), 900);
    EXPECT_EQ(e->Settings().KindOf("PendingPrize"), 's');
}

// The frame thread hands its writes over and reads them back at once; the console still
// answers only once its write is in the file.
TEST_F(SettingsFaultTest, AFrameThreadWriteDoesNotWaitForTheFileButTheConsoleDoes) {
    WriteSeed(dir.Path());
    auto e = Start(dir.Path());
    WriteHolder other(dir.Path() / Settings::kFileName);
    // stored together with pending means accepted but not yet in the file: the value reads back as
    // 7 from memory while the file still holds 42.
    const WriteResult queued = Settings::SetInt("Coins", 7);
    EXPECT_TRUE(queued.stored);
    EXPECT_TRUE(queued.pending);
    EXPECT_EQ(Settings::GetInt("Coins"), 7);
    EXPECT_EQ(other.Read("Coins"), 42) << "the write waits behind the other program's lock";
    EXPECT_EQ(e->Settings().PendingWrites(), 1u);
    // Must come before the console command, which waits for the file and would otherwise run into
    // the held lock.
    other.Release();
    std::ostringstream out;
    Console console(*e, out);
    console.Execute("settings set Coins 8");
    EXPECT_EQ(out.str(), "ok\n");
    // The queued 7 and the console's 8 have both gone out, in that order, as the file ends at 8.
    EXPECT_EQ(e->Settings().PendingWrites(), 0u);
    WriteHolder reader(dir.Path() / Settings::kFileName);
    EXPECT_EQ(reader.Read("Coins"), 8) << "ok comes once the write is in the file";
}

// The run played on defaults; writing that over the real progress would lose it.
TEST_F(SettingsFaultTest, AStoreThatCouldNotBeReadIsNotWrittenOverWhenItOpensUp) {
    WriteSeed(dir.Path());
    Expect(test::RunInChild([&]() -> std::string {
        if (auto e = test::DropRootOwning(dir.Path().string()); !e.empty()) return e;
        // With mode 0 on the folder even its owner cannot reach the store; root could, hence the
        // step before.
        if (auto e = Chmod(dir.Path(), 0); !e.empty()) return e;
        {
            auto e = Start(dir.Path());
            if (e->Settings().UnsavedReason() != "no access") return "not unreadable at first";
            e->Settings().SetIntValue("Coins", 43);
            // Access returns while the same engine is running, so its next write could reach the
            // file.
            if (auto c = Chmod(dir.Path(), 0700); !c.empty()) return c;
            // This run never saw the 42. Storing now would put its 43 over it, so writes stay
            // refused until a new run has read the store.
            if (e->Settings().SetIntValue("Mode", 2).stored) return "a later write was stored";
            if (e->Settings().GetIntValue("Coins") != 43) return "the run lost its own value";
        }
        auto e = Start(dir.Path());
        if (e->Settings().GetIntValue("Coins") != 42)
            return "Coins is " + std::to_string(e->Settings().GetIntValue("Coins"));
        return {};
    }));
}

// A run on a write-protected store leaves its -wal and -shm write-protected too.
TEST_F(SettingsFaultTest, AStoreThatWasReadOnlyOnceTakesWritesOnceItIsWritable) {
    WriteSeed(dir.Path());
    Expect(test::RunInChild([&]() -> std::string {
        const fs::path file = dir.Path() / Settings::kFileName;
        if (auto e = test::DropRootOwning(dir.Path().string()); !e.empty()) return e;
        if (auto e = Chmod(file, 0444); !e.empty()) return e;
        {
            auto e = Start(dir.Path());
            if (e->Settings().UnsavedReason() != "read-only") return "not read-only at first";
        }
        // Without a leftover -shm the situation under test does not arise. The engine is closed by
        // now, so what is there was left behind.
        if (!fs::exists(file.string() + "-shm")) return "SKIP: no -shm was left behind here";
        // Only the store itself becomes writable again; the side files keep the modes the first
        // run gave them.
        if (auto e = Chmod(file, 0644); !e.empty()) return e;
        {
            auto e = Start(dir.Path());
            if (!e->Settings().UnsavedReason().empty())
                return "still unsaved: " + e->Settings().UnsavedReason();
            if (!e->Settings().SetIntValue("Coins", 43).stored) return "the write was not stored";
        }
        // A third run reads 43 from the file, not from the memory of the run that wrote it.
        auto e = Start(dir.Path());
        if (e->Settings().GetIntValue("Coins") != 43) return "43 was not kept";
        return {};
    }));
}

}  // namespace
}  // namespace patrol

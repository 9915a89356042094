#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

// The outcome of a settings write. `stored` means committed to the file on disk; a write that
// could only be kept in memory (the store cannot be saved to) is not stored.
struct WriteResult {
    bool stored = true;
    std::string error;  // why the write is not stored, when it is not
    explicit operator bool() const { return stored; }
};

// The stored settings: integer and string values under string keys, in an SQLite database.
// Every write is committed before the call returns (synchronous=FULL), so it survives a crash
// right after. Absent keys read as the given default (0 / "" by convention). Keys and values
// only ever reach SQLite as bound parameters.
class Settings {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr int kBusyTimeoutMs = 2000;  // how long a store locked by another program
                                                 // is retried before giving up on it

    // Opens (or creates) dataDir/settings.db.
    // - A file SQLite reports as not a database, or that fails its quick check, is renamed to
    //   settings.db.damaged-<n> beside it, the log says so, and a fresh store is created.
    // - A store that cannot be written (full disk, read-only file, mount or folder, no access,
    //   locked by another program past the busy timeout) is left exactly as it is: what can be
    //   read of it is copied into memory, play goes on there, one log line and one on-screen
    //   notice say "Progress cannot be saved: <reason>".
    // With an empty dataDir the store lives in memory (tests that need no disk).
    explicit Settings(const std::filesystem::path& dataDir);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetIntValue(std::string_view key, int defaultValue = 0) const;
    WriteResult SetIntValue(std::string_view key, int value);
    std::string GetStringValue(std::string_view key, std::string_view defaultValue = "") const;
    WriteResult SetStringValue(std::string_view key, std::string_view value);
    // What kind the key holds, for the console: 'i', 's' or 0 when absent.
    char KindOf(std::string_view key) const;

    // Several writes that reach the store together, in one SQLite transaction: after a crash
    // the file holds all of them or none. Built on the stack and handed to Commit; the writes
    // apply in the order they were added, so a key written twice keeps the later value.
    //
    //     Settings::Changes c;
    //     c.SetInt("Coins", coins).SetString("PendingPrize", owed).Remove("OldKey");
    //     if (WriteResult r = Settings::Commit(c); !r) Log::Error(r.error);
    class Changes {
    public:
        Changes& SetInt(std::string_view key, int value);
        Changes& SetString(std::string_view key, std::string_view value);
        Changes& Remove(std::string_view key);  // the key reads as absent afterwards
        bool Empty() const { return ops_.empty(); }

        struct Op {
            enum class Kind { Int, Text, Remove };
            Kind kind;
            std::string key;
            int intValue = 0;
            std::string text;
        };
        const std::vector<Op>& Ops() const { return ops_; }

    private:
        std::vector<Op> ops_;
    };
    // Reads see every change of `changes` as soon as this returns, whether or not the store
    // could keep them. `stored` as for a single write: the whole group is committed to disk.
    // When it is not, none of it is in the file and all of it is kept in memory, as a single
    // write would be. An empty group stores nothing and counts no commit.
    WriteResult CommitChanges(const Changes& changes);

    const std::filesystem::path& Path() const { return path_; }
    // Where a damaged file was moved to, if that happened at open.
    const std::filesystem::path& MovedAside() const { return movedAside_; }
    // Empty while writes reach the file; otherwise the short reason they cannot ("disk full",
    // "read-only", "no access", "locked by another program", "disk error") and progress is
    // kept in memory only. A store opened without a data directory is never "unsaved".
    const std::string& UnsavedReason() const { return unsavedReason_; }

    // The running engine's store.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static WriteResult SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static WriteResult SetString(std::string_view key, std::string_view value);
    static WriteResult Commit(const Changes& changes);

    // Called after each commit that reached the file on disk (a single write or a group of
    // Changes is one commit), with its index: 1 for the first commit of the process, counted
    // across every Settings instance and reset by ResetProcess(), which also removes the hook.
    // Commits kept in memory only do not count. Meant for tests that stop a process right
    // after its N-th commit (`_exit()` from the hook, in a forked child): everything up to and
    // including that commit is in the file, nothing after it. The hook may run on the store's
    // writing thread, not the caller's: do only what is safe there (record, `_exit()`).
    using CommitHook = std::function<void(std::uint64_t commitIndex)>;
    static void SetCommitHook(CommitHook hook);

    // Defined where the store is implemented; opaque to everyone else.
    struct Db;
    struct Failure;

private:
    void KeepInMemory(const Failure& failure);
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::string unsavedReason_;
};

}  // namespace patrol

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
// could only be kept in memory (the store cannot be saved to) is not stored. A write from the
// frame thread (the static forms below) is `pending`: handed to the store's writing thread,
// `stored` unless the store is already known not to take writes.
struct WriteResult {
    bool stored = true;
    bool pending = false;  // on its way to the file; Settings::Flush() waits for it
    std::string error;     // why the write is not stored, when it is not
    explicit operator bool() const { return stored; }
};

// The stored settings: integer and string values under string keys, in an SQLite database.
// Reads answer from memory at once. Writes reach the file in the order they were made, each
// committed with synchronous=FULL by the store's own thread, so a slow disk or a lock held by
// another program never stalls a frame. Absent keys read as the given default (0 / "" by
// convention); a key holds one kind, the one written last. Keys and values only ever reach
// SQLite as bound parameters.
class Settings {
public:
    static constexpr const char* kFileName = "settings.db";
    // The copy made after each start that found the store sound; read when the store is
    // damaged past saving anything of it.
    static constexpr const char* kLastGoodSuffix = ".last-good";
    static constexpr int kBusyTimeoutMs = 2000;  // how long a store locked by another program
                                                 // is waited for by one write
    static constexpr int kRetryMs = 1000;        // how often a store that stopped taking writes is
                                                 // tried again when no write comes

    // Opens (or creates) dataDir/settings.db.
    // - A file SQLite reports as not a database, or that fails its quick check, is damaged:
    //   every row that can still be read is copied into a fresh store, the file (with its
    //   -wal) is renamed to settings.db.damaged-<n> beside it, and the player sees "Your saved
    //   progress was damaged; what could be read was kept". When nothing can be read, the
    //   last good copy fills the fresh store instead. The log says which.
    // - A store that cannot be written (full disk, read-only file, mount or folder, no access,
    //   locked by another program past the busy timeout, a table of another shape) is left
    //   exactly as it is: what can be read of it is copied into memory, play goes on there,
    //   one log line and one on-screen notice say "Progress cannot be saved: <reason>".
    // - -wal/-shm files left write-protected by a run on a write-protected store are made
    //   writable again when the store itself is; one that cannot be is named in the notice.
    // A write that fails later (a lock, a full disk, an I/O error) is kept in memory the same
    // way and tried again with the next write and every kRetryMs; once the file takes writes
    // again, everything kept is written back in one transaction and the log says so once.
    // With an empty dataDir the store lives in memory (tests that need no disk).
    explicit Settings(const std::filesystem::path& dataDir);
    // Waits for every queued write (and one last try to write back what is kept).
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetIntValue(std::string_view key, int defaultValue = 0) const;
    std::string GetStringValue(std::string_view key, std::string_view defaultValue = "") const;
    // What kind the key holds, for the console: 'i', 's' or 0 when absent.
    char KindOf(std::string_view key) const;
    // Moves on with every write or group of writes, so a screen can read what it shows once
    // and again only when this has changed.
    std::uint64_t RevisionValue() const;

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

    // Durable writes: return once the write is on disk (`stored`) or known not to be. Reads
    // see the change at once either way. A group of Changes that is not stored is none of it
    // in the file and all of it kept in memory. An empty group stores nothing and counts no
    // commit. These wait for the disk: the frame thread uses the static forms.
    WriteResult SetIntValue(std::string_view key, int value);
    WriteResult SetStringValue(std::string_view key, std::string_view value);
    WriteResult CommitChanges(const Changes& changes);
    // The same, handed to the writing thread without waiting: `pending`, in order behind
    // every earlier write.
    WriteResult QueueChanges(const Changes& changes);
    // Waits until every write made so far has reached the file or failed.
    void Flush();
    // Writes handed to the writing thread and not yet finished.
    std::uint64_t PendingWrites() const;

    // Hands what the writing thread reported (log lines, notices) to the log and the screen,
    // on the calling thread; the engine calls it every frame, and every write and read here
    // does too.
    void DeliverReports() const;

    const std::filesystem::path& Path() const { return path_; }
    // Where a damaged file was moved to, if that happened at open.
    const std::filesystem::path& MovedAside() const { return movedAside_; }
    // Empty while writes reach the file; otherwise the short reason they cannot ("disk full",
    // "read-only", "no access", "locked by another program", "settings.db is a folder",
    // "unknown format", "disk error") and progress is kept in memory only. A store opened
    // without a data directory is never "unsaved".
    const std::string& UnsavedReason() const;

    // The running engine's store, from the frame thread: writes are queued (`pending`).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static WriteResult SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static WriteResult SetString(std::string_view key, std::string_view value);
    static WriteResult Commit(const Changes& changes);
    static std::uint64_t Revision();

    // Called after each commit that reached the file on disk (a single write or a group of
    // Changes is one commit), with its index: 1 for the first commit of the process, counted
    // across every Settings instance and reset by ResetProcess(), which also removes the hook.
    // Commits kept in memory only do not count; the write-back of what was kept is one commit.
    // Meant for tests that stop a process right after its N-th commit (`_exit()` from the
    // hook, in a forked child): everything up to and including that commit is in the file,
    // nothing after it. The hook runs on the store's writing thread, before the write is
    // acknowledged to anyone: do only what is safe there (record, `_exit()`).
    using CommitHook = std::function<void(std::uint64_t commitIndex)>;
    static void SetCommitHook(CommitHook hook);

    // Defined where the store is implemented; opaque to everyone else.
    struct Store;

private:
    [[gnu::noinline]] void TakeReports() const;
    WriteResult Enqueue(const Changes& changes, bool wait);
    void Open();
    void Recover();
    void KeepInMemory(const std::string& reason, const std::string& message,
                      const std::string& blocker);
    std::unique_ptr<Store> store_;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    mutable std::string unsavedReason_;
};

}  // namespace patrol

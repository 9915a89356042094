#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

    // Defined where the store is implemented; opaque to everyone else.
    struct Db;
    struct Failure;

private:
    WriteResult AfterWrite(int rc, std::string_view key);
    void KeepInMemory(const Failure& failure);
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::string unsavedReason_;
};

}  // namespace patrol

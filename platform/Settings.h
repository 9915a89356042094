#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace patrol {

// The stored settings: integer and string values under string keys, in an SQLite database.
// Every write is committed before the call returns (synchronous=FULL), so it survives a crash
// right after. Absent keys read as the given default (0 / "" by convention). Keys and values
// only ever reach SQLite as bound parameters.
class Settings {
public:
    static constexpr const char* kFileName = "settings.db";

    // Opens (or creates) dataDir/settings.db. A file that is not a valid database is renamed
    // to settings.db.damaged-<n> beside it, the log says so, and a fresh store is created.
    // With an empty dataDir the store lives in memory (tests that need no disk).
    explicit Settings(const std::filesystem::path& dataDir);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetIntValue(std::string_view key, int defaultValue = 0) const;
    void SetIntValue(std::string_view key, int value);
    std::string GetStringValue(std::string_view key, std::string_view defaultValue = "") const;
    void SetStringValue(std::string_view key, std::string_view value);
    // What kind the key holds, for the console: 'i', 's' or 0 when absent.
    char KindOf(std::string_view key) const;

    const std::filesystem::path& Path() const { return path_; }
    // Where a damaged file was moved to, if that happened at open.
    const std::filesystem::path& MovedAside() const { return movedAside_; }

    // The running engine's store.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

private:
    struct Db;
    bool Open(const std::filesystem::path& file);
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
};

}  // namespace patrol

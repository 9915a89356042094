#pragma once

// The settings store's SQLite file, for platform/Settings.cpp only: the game reaches the store
// through Settings. No SQLite type shows here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Settings.h"

namespace patrol::settings_file {

// One key's row as the game reads it.
struct Value {
    std::optional<int> asInt;  // the int column when it holds an integer in the int range
    bool intColumn = false;    // the int column is not NULL (whatever it holds)
    std::optional<std::string> text;
};
using Values = std::map<std::string, Value, std::less<>>;
using Op = Settings::Changes::Op;

void ApplyToValues(Values& values, const Op& op);

// Why the file could not be opened or written, as SQLite and the system told it.
struct Failure {
    int code = 0;         // SQLite's (extended) result code
    int systemErrno = 0;  // the errno behind an I/O failure, 0 when none
    std::string message;
    bool schema = false;  // a database, but its settings table has another shape

    bool Damaged() const;  // not a database, or damaged inside
    bool Refused() const;  // the file took no part of this write, but takes others
};

// The short reason a player reads ("disk full", "read-only", "no access", "locked by another
// program", "settings.db is a folder", "unknown format", "disk error"); the folder and the
// file are asked as well, since SQLite names only the step that failed.
std::string ReasonFor(const Failure& failure, const std::filesystem::path& file);

// A read-write connection to the file (WAL journal, synchronous=FULL), used by one thread at
// a time.
class File {
public:
    // Opens or creates `file` and checks it; on failure says why and returns no file.
    static std::unique_ptr<File> Open(const std::filesystem::path& file,
                                      std::optional<Failure>& failure);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Every row the game can read.
    Values ReadAll();
    // Runs every op in one transaction; on failure the file is as it was.
    std::optional<Failure> Apply(const std::vector<Op>& ops);
    // A consistent copy of the whole store into `target` (written beside it and renamed over
    // it, so a crash leaves the old copy or the new one). Returns "" or why it failed.
    std::string BackUpTo(const std::filesystem::path& target);

    struct Impl;

private:
    explicit File(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// What can be read of a file that may be damaged or write-protected, without writing to it:
// every row up to the first one SQLite cannot read. None when its settings table cannot be
// read at all.
std::optional<Values> ReadWhatCan(const std::filesystem::path& file);

// -wal and -shm files a write-protected run left behind keep a writable store read-only:
// give them the store's own mode when we may. Returns the name of one that still blocks, or "".
std::string RepairLeftovers(const std::filesystem::path& file);

}  // namespace patrol::settings_file

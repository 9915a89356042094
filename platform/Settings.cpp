#include "platform/Settings.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"

namespace patrol {

struct Settings::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* getInt = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* getText = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* kind = nullptr;
    sqlite3_stmt* remove = nullptr;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        for (sqlite3_stmt* s : {getInt, setInt, getText, setText, kind, remove})
            sqlite3_finalize(s);
        sqlite3_close(handle);
    }
    bool Ready() const { return getInt && setInt && getText && setText && kind && remove; }
};

// Why a store could not be opened or written, as SQLite and the system told it.
struct Settings::Failure {
    int code = SQLITE_OK;  // SQLite's result code
    int systemErrno = 0;   // the errno behind an I/O failure, 0 when none
    std::string message;

    bool Damaged() const {
        const int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }
    // The short reason a player reads.
    std::string Reason() const {
        switch (systemErrno) {
            case ENOSPC:
            case EFBIG:
            case EDQUOT:
                return "disk full";
            case EROFS:
                return "read-only";
            case EACCES:
            case EPERM:
                return "no access";
            default:
                break;
        }
        switch (code & 0xff) {
            case SQLITE_FULL:
                return "disk full";
            case SQLITE_READONLY:
                return "read-only";
            case SQLITE_PERM:
            case SQLITE_AUTH:
            case SQLITE_CANTOPEN:
                return "no access";
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return "locked by another program";
            default:
                return "disk error";
        }
    }
};

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";

// Resets a statement when the scope ends, whichever way it is left.
struct StmtScope {
    sqlite3_stmt* stmt;
    explicit StmtScope(sqlite3_stmt* s) : stmt(s) {}
    StmtScope(const StmtScope&) = delete;
    StmtScope& operator=(const StmtScope&) = delete;
    ~StmtScope() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // Static: the text outlives the step, and the scope guard clears the binding after it.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

using Failure = Settings::Failure;

Failure FailureOf(sqlite3* handle, int code) {
    const int callErrno = errno;  // SQLite does not keep every system error (a write's EFBIG)
    Failure f;
    f.code = handle ? sqlite3_extended_errcode(handle) : code;
    if ((f.code & 0xff) != (code & 0xff)) f.code = code;
    f.systemErrno = handle ? sqlite3_system_errno(handle) : 0;
    const int primary = f.code & 0xff;
    if (f.systemErrno == 0 &&
        (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL))
        f.systemErrno = callErrno;
    f.message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    return f;
}

// Percent-escapes a path for an SQLite file: URI.
std::string UriPath(const std::filesystem::path& file) {
    std::string out = "file:";
    for (char c : file.string()) {
        const auto ch = static_cast<unsigned char>(c);
        if (ch == '?' || ch == '#' || ch == '%' || ch < 0x20) {
            const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 0xf];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

bool Prepare(Settings::Db& db) {
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db.handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
               SQLITE_OK;
    };
    return prepare("SELECT int_value FROM settings WHERE key = ?1", &db.getInt) &&
           prepare(
               "INSERT INTO settings(key, int_value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value",
               &db.setInt) &&
           prepare("SELECT text_value FROM settings WHERE key = ?1", &db.getText) &&
           prepare(
               "INSERT INTO settings(key, text_value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value",
               &db.setText) &&
           prepare(
               "SELECT int_value IS NOT NULL, text_value IS NOT NULL FROM settings WHERE key = ?1",
               &db.kind) &&
           prepare("DELETE FROM settings WHERE key = ?1", &db.remove);
}

// Opens the store read-write; on failure says why and leaves `db` without statements.
std::optional<Failure> OpenWritable(Settings::Db& db, const std::filesystem::path& file) {
    int rc = sqlite3_open_v2(file.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return FailureOf(db.handle, rc);
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, Settings::kBusyTimeoutMs);
    // sqlite opens any file lazily: damage, locks and missing rights show on the first read.
    for (const char* sql :
         {"PRAGMA schema_version", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        rc = sqlite3_exec(db.handle, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return FailureOf(db.handle, rc);
    }
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db.handle, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return FailureOf(db.handle, rc);
    rc = sqlite3_step(check);
    std::optional<Failure> failure;
    if (rc != SQLITE_ROW) {
        failure = FailureOf(db.handle, rc);
    } else if (std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) !=
               "ok") {
        failure = Failure{SQLITE_CORRUPT, 0, "quick_check found damage"};
    }
    sqlite3_finalize(check);
    if (failure) return failure;
    // SQLite quietly opens a write-protected file for reading only; that is no store to play on.
    if (sqlite3_db_readonly(db.handle, "main") == 1)
        return Failure{SQLITE_READONLY, 0, "the file is write-protected"};
    if (!Prepare(db)) return FailureOf(db.handle, sqlite3_errcode(db.handle));
    return std::nullopt;
}

// A store in memory with the schema, holding a copy of what can be read of `source` (a live
// handle or a file opened read-only); an empty one when nothing can be read.
std::unique_ptr<Settings::Db> MemoryCopy(sqlite3* source, const std::filesystem::path& file) {
    auto mem = std::make_unique<Settings::Db>();
    if (sqlite3_open_v2(":memory:", &mem->handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return mem;
    auto copyFrom = [&](sqlite3* from) {
        sqlite3_backup* b = sqlite3_backup_init(mem->handle, "main", from, "main");
        if (!b) return false;
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        return rc == SQLITE_DONE;
    };
    bool copied = source && copyFrom(source);
    if (!copied && !file.empty()) {
        // Read-only, then immutable (a WAL store in a folder where its index cannot be made).
        for (int attempt = 0; attempt < 2 && !copied; ++attempt) {
            sqlite3* ro = nullptr;
            const std::string uri = UriPath(file) + (attempt == 0 ? "" : "?immutable=1");
            if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                nullptr) == SQLITE_OK) {
                copied = copyFrom(ro);
            }
            sqlite3_close(ro);
        }
    }
    if (!copied || sqlite3_exec(mem->handle, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(mem->handle, "DROP TABLE IF EXISTS settings", nullptr, nullptr, nullptr);
        sqlite3_exec(mem->handle, kSchema, nullptr, nullptr, nullptr);
    }
    Prepare(*mem);
    return mem;
}
}  // namespace

Settings::Settings(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) {
        path_ = ":memory:";
        db_ = MemoryCopy(nullptr, {});
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    path_ = dataDir / kFileName;
    db_ = std::make_unique<Db>();
    std::optional<Failure> failure = OpenWritable(*db_, path_);
    if (!failure) return;
    if (!failure->Damaged()) {
        KeepInMemory(*failure);
        return;
    }

    // Not a database: keep it for the player, start over with defaults.
    db_.reset();
    for (int n = 1; n < 10000; ++n) {
        auto aside = path_;
        aside += ".damaged-" + std::to_string(n);
        std::error_code existsError;
        if (std::filesystem::exists(aside, existsError) || existsError) continue;
        std::filesystem::rename(path_, aside, ec);
        if (!ec) movedAside_ = aside;
        break;
    }
    if (movedAside_.empty()) {
        Log::Error("settings: " + path_.string() +
                   " is damaged and could not be moved aside; using defaults in memory");
        KeepInMemory(Failure{SQLITE_CORRUPT, ec.value(), "damaged"});
        return;
    }
    Log::Error("settings: " + path_.string() + " is not a valid settings database; moved it to " +
               movedAside_.string() + " and started with defaults");
    db_ = std::make_unique<Db>();
    if (auto fresh = OpenWritable(*db_, path_)) KeepInMemory(*fresh);
}

Settings::~Settings() = default;

namespace {
// SQLite names the step that failed; the folder tells the player's reason better.
std::string ReasonFor(const Failure& failure, const std::filesystem::path& file) {
    std::string reason = failure.Reason();
    if (reason == "disk full" || reason == "locked by another program") return reason;
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    struct statvfs fsInfo {};
    if (statvfs(dir.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY)) return "read-only";
    if (access(dir.c_str(), R_OK | X_OK) != 0) return "no access";
    if (access(dir.c_str(), W_OK) != 0) return "read-only";
    if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0) return "read-only";
    return reason;
}
}  // namespace

void Settings::KeepInMemory(const Failure& failure) {
    const bool wasOpen = db_ && db_->Ready();
    if (!wasOpen) db_.reset();  // let go of any lock before reading the file again
    std::unique_ptr<Db> mem =
        MemoryCopy(wasOpen ? db_->handle : nullptr, wasOpen ? std::filesystem::path{} : path_);
    db_ = std::move(mem);
    unsavedReason_ = ReasonFor(failure, path_);
    Log::Error("settings: progress cannot be saved: " + unsavedReason_ + " (" + failure.message +
               "); " + path_.string() + " is left as it is and progress is kept in memory");
    if (Engine* e = Engine::TryGet())
        e->App().ShowNotice("Progress cannot be saved: " + unsavedReason_);
}

namespace {
// Every commit that reached the file, across the process: tests stop a child at one of them.
struct CommitCount {
    std::mutex mutex;
    Settings::CommitHook hook;
    std::uint64_t count = 0;
};
CommitCount& Commits() {
    static CommitCount commits;
    static const bool registered = [] {
        RegisterProcessReset([] {
            const std::lock_guard lock(commits.mutex);
            commits.hook = nullptr;
            commits.count = 0;
        });
        return true;
    }();
    (void)registered;
    return commits;
}

void CountCommit() {
    CommitCount& commits = Commits();
    Settings::CommitHook hook;
    std::uint64_t index = 0;
    {
        const std::lock_guard lock(commits.mutex);
        index = ++commits.count;
        hook = commits.hook;
    }
    if (hook) hook(index);
}

int StepOp(Settings::Db& db, const Settings::Changes::Op& op) {
    using Kind = Settings::Changes::Op::Kind;
    sqlite3_stmt* stmt = op.kind == Kind::Int    ? db.setInt
                         : op.kind == Kind::Text ? db.setText
                                                 : db.remove;
    StmtScope scope{stmt};
    BindText(stmt, 1, op.key);
    if (op.kind == Kind::Int) sqlite3_bind_int(stmt, 2, op.intValue);
    if (op.kind == Kind::Text) BindText(stmt, 2, op.text);
    return sqlite3_step(stmt);
}

// Runs every op in one transaction; on failure says why and leaves the store as it was.
std::optional<Failure> ApplyOps(Settings::Db& db, const std::vector<Settings::Changes::Op>& ops) {
    if (!db.Ready()) return Failure{SQLITE_MISUSE, 0, "the store is not open"};
    int rc = sqlite3_exec(db.handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FailureOf(db.handle, rc);
    for (const auto& op : ops) {
        rc = StepOp(db, op);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db.handle, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    Failure failure = FailureOf(db.handle, rc);
    if (sqlite3_get_autocommit(db.handle) == 0)
        sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

std::string NamesOf(const std::vector<Settings::Changes::Op>& ops) {
    std::string names;
    for (const auto& op : ops) names += (names.empty() ? "" : ", ") + op.key;
    return names;
}
}  // namespace

Settings::Changes& Settings::Changes::SetInt(std::string_view key, int value) {
    ops_.push_back({Op::Kind::Int, std::string(key), value, {}});
    return *this;
}
Settings::Changes& Settings::Changes::SetString(std::string_view key, std::string_view value) {
    ops_.push_back({Op::Kind::Text, std::string(key), 0, std::string(value)});
    return *this;
}
Settings::Changes& Settings::Changes::Remove(std::string_view key) {
    ops_.push_back({Op::Kind::Remove, std::string(key), 0, {}});
    return *this;
}

WriteResult Settings::CommitChanges(const Changes& changes) {
    const auto unsaved = [this] {
        return WriteResult{false, "progress cannot be saved: " + unsavedReason_};
    };
    if (changes.Empty()) return unsavedReason_.empty() ? WriteResult{} : unsaved();
    const bool wasSaving = unsavedReason_.empty();
    std::optional<Failure> failure = ApplyOps(*db_, changes.Ops());
    if (!failure) {
        if (!wasSaving) return unsaved();
        if (path_ != ":memory:") CountCommit();
        return {};
    }
    if (!wasSaving || failure->Damaged()) {
        Log::Error("settings: write of " + NamesOf(changes.Ops()) + " failed: " + failure->message);
        return {false, failure->message};
    }
    KeepInMemory(*failure);
    // Kept in memory at least; one by one, so a row the file refused does not take the rest.
    if (db_->Ready())
        for (const auto& op : changes.Ops()) StepOp(*db_, op);
    return {false, failure->message};
}

int Settings::GetIntValue(std::string_view key, int defaultValue) const {
    if (!db_ || !db_->Ready()) return defaultValue;
    StmtScope scope{db_->getInt};
    BindText(db_->getInt, 1, key);
    if (sqlite3_step(db_->getInt) != SQLITE_ROW) return defaultValue;
    // A key written as text, or a number out of the int range, reads as the default.
    if (sqlite3_column_type(db_->getInt, 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 v = sqlite3_column_int64(db_->getInt, 0);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(v);
}

WriteResult Settings::SetIntValue(std::string_view key, int value) {
    return CommitChanges(Changes().SetInt(key, value));
}

std::string Settings::GetStringValue(std::string_view key, std::string_view defaultValue) const {
    if (!db_ || !db_->Ready()) return std::string(defaultValue);
    StmtScope scope{db_->getText};
    BindText(db_->getText, 1, key);
    if (sqlite3_step(db_->getText) == SQLITE_ROW &&
        sqlite3_column_type(db_->getText, 0) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(db_->getText, 0));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(db_->getText, 0)));
    }
    return std::string(defaultValue);
}

WriteResult Settings::SetStringValue(std::string_view key, std::string_view value) {
    return CommitChanges(Changes().SetString(key, value));
}

char Settings::KindOf(std::string_view key) const {
    if (!db_ || !db_->Ready()) return 0;
    StmtScope scope{db_->kind};
    BindText(db_->kind, 1, key);
    if (sqlite3_step(db_->kind) != SQLITE_ROW) return 0;
    if (sqlite3_column_int(db_->kind, 1)) return 's';
    if (sqlite3_column_int(db_->kind, 0)) return 'i';
    return 0;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    return Engine::Get().Settings().GetIntValue(key, defaultValue);
}
WriteResult Settings::SetInt(std::string_view key, int value) {
    return Engine::Get().Settings().SetIntValue(key, value);
}
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::Get().Settings().GetStringValue(key, defaultValue);
}
WriteResult Settings::SetString(std::string_view key, std::string_view value) {
    return Engine::Get().Settings().SetStringValue(key, value);
}
WriteResult Settings::Commit(const Changes& changes) {
    return Engine::Get().Settings().CommitChanges(changes);
}

void Settings::SetCommitHook(CommitHook hook) {
    CommitCount& commits = Commits();
    const std::lock_guard lock(commits.mutex);
    commits.hook = std::move(hook);
}

}  // namespace patrol

/*
 * Keeps key-value settings in one SQLite table and turns whatever goes wrong into a Failure and a
 * short reason. File::Open checks the database step by step and prepares three statements; Apply
 * then runs a batch of ops through them in one transaction, and ApplyToValues makes the same
 * change to a map in memory. ReadAll and ReadWhatCan share one row reader, the latter working
 * without an open File, for a store that Open may have turned down. FailureOf has to run right
 * after the failing call, because later calls on the connection replace the error it collects.
 */
#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

namespace patrol::settings_file {

namespace fs = std::filesystem;

// Mirrors the SQL that Impl::Prepare sets up: each write fills one column and empties the other. A
// change to one side needs the same change in the other, or the map drifts from the rows ReadAll
// would return.
void ApplyToValues(Values& values, const Op& op) {
    switch (op.kind) {
        case Op::Kind::Int:
            // A key holds one kind: an int write drops text it held before, and the reverse.
            values[op.key] = Value{op.intValue, true, std::nullopt};
            break;
        case Op::Kind::Text:
            values[op.key] = Value{std::nullopt, false, op.text};
            break;
        case Op::Kind::Remove:
            if (auto it = values.find(op.key); it != values.end()) values.erase(it);
            break;
    }
}

bool Failure::Damaged() const {
    // An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// These codes concern the values or statement of one write, not the state of the file, so another
// write may still succeed.
bool Failure::Refused() const {
    switch (code & 0xff) {
        case SQLITE_CONSTRAINT:
        case SQLITE_TOOBIG:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return true;
        default:
            return false;
    }
}

namespace {
std::string ReasonOfCode(const Failure& f) {
    // The system's errno is asked first because it is more exact than SQLite's code: an I/O error
    // with EDQUOT reads as "disk full", not "disk error".
    switch (f.systemErrno) {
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
    // Has to come before the switch: a schema failure carries plain SQLITE_ERROR, which would end
    // up as "disk error".
    if (f.schema) return "unknown format";
    switch (f.code & 0xff) {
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
}  // namespace

std::string ReasonFor(const Failure& failure, const fs::path& file) {
    std::string reason = ReasonOfCode(failure);
    // Looking at the file or folder could not sharpen these three, so they skip the checks below.
    if (reason == "disk full" || reason == "locked by another program" ||
        reason == "unknown format")
        return reason;
    std::error_code ec;
    if (fs::is_directory(file, ec)) return file.filename().string() + " is a folder";
    // A bare name such as "settings.db" has an empty parent path, which stands for the current
    // folder.
    const fs::path dir = file.parent_path().empty() ? "." : file.parent_path();
    struct statvfs fsInfo {};
    if (statvfs(dir.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY)) return "read-only";
    if (access(dir.c_str(), R_OK | X_OK) != 0) return "no access";
    // An existing file is judged by its own rights; for one not there yet, the folder must be
    // writable so that it can be created.
    if (access(file.c_str(), F_OK) == 0) {
        if (access(file.c_str(), R_OK) != 0) return "no access";
        if (access(file.c_str(), W_OK) != 0) return "read-only";
    } else if (access(dir.c_str(), W_OK) != 0) {
        return "read-only";
    }
    // A writable file in a folder where its journal cannot be made.
    if (reason != "disk error" && access(dir.c_str(), W_OK) != 0) return "read-only";
    return reason;
}

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";

Failure FailureOf(sqlite3* handle, int code) {
    // Read before anything else, since the SQLite calls below may change errno.
    const int callErrno = errno;  // SQLite does not keep every system error (a write's EFBIG)
    Failure f;
    f.code = handle ? sqlite3_extended_errcode(handle) : code;
    // The handle's code is kept only if it belongs to the same error. With code 10 and a handle
    // reporting 778, 778 & 0xff is 10, so the finer 778 stays; a handle that reports another
    // primary code is overruled by the caller's.
    if ((f.code & 0xff) != (code & 0xff)) f.code = code;
    f.systemErrno = handle ? sqlite3_system_errno(handle) : 0;
    const int primary = f.code & 0xff;
    // errno may be left over from some earlier call, so it is used only for codes that come from
    // file access, and only when SQLite recorded none itself.
    if (f.systemErrno == 0 &&
        (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL))
        f.systemErrno = callErrno;
    // Copied into a string here, because SQLite owns the text and the Failure outlives the
    // connection when Open fails.
    f.message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    return f;
}

// Resets a statement when the scope ends, whichever way it is left.
struct StmtScope {
    sqlite3_stmt* stmt;
    explicit StmtScope(sqlite3_stmt* s) : stmt(s) {}
    StmtScope(const StmtScope&) = delete;
    StmtScope& operator=(const StmtScope&) = delete;
    ~StmtScope() {
        // A reset leaves bindings in place, so they are cleared separately; otherwise the
        // statement would keep pointers to text the caller may since have freed.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The length is passed explicitly, so the text needs no terminator and may contain zero bytes. An
// empty std::string is bound as empty text, not as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // Static: the text outlives the step, and the scope guard clears the binding after it.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Percent-escapes a path for an SQLite file: URI.
std::string UriPath(const fs::path& file) {
    std::string out = "file:";
    for (char c : file.string()) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
        // '#' is 0x23 and becomes "%23"; unescaped, '?' or '#' would end the path part of the URI.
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

// Reads the settings rows into `out` until one cannot be read; false when the table cannot.
bool ReadRows(sqlite3* db, Values& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM settings", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    // The loop stops at the end of the table and at a read error alike, and the rows gathered so
    // far are kept in both cases.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        Value v;
        // The stored type is asked before any value is fetched, as a fetch may convert the column.
        // Text in the int column therefore sets intColumn but leaves asInt empty.
        const int intType = sqlite3_column_type(stmt, 1);
        v.intColumn = intType != SQLITE_NULL;
        if (intType == SQLITE_INTEGER) {
            // A number out of the int range reads as the default, as text in the int column does.
            const sqlite3_int64 n = sqlite3_column_int64(stmt, 1);
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                v.asInt = static_cast<int>(n);
        }
        if (sqlite3_column_type(stmt, 2) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // The byte count is taken after sqlite3_column_text, so it measures the UTF-8 form
            // just returned. The copy is needed because the pointer lasts only until the next
            // step.
            v.text = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        }
        out[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))] =
            std::move(v);
    }
    sqlite3_finalize(stmt);
    return true;
}

bool SyncFile(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// A rename is recorded in the folder, not in the file, so the folder needs its own fsync for the
// new name to survive a power cut.
bool SyncFolder(const fs::path& dir) {
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}
}  // namespace

// Owns the connection and its statements. Finalizing comes before closing because sqlite3_close
// refuses while statements remain; both calls accept null, so an Impl abandoned halfway through
// Open is cleaned up the same way.
struct File::Impl {
    sqlite3* handle = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* remove = nullptr;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        for (sqlite3_stmt* s : {setInt, setText, remove}) sqlite3_finalize(s);
        sqlite3_close(handle);
    }

    bool Prepare() {
        auto prepare = [&](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
                   SQLITE_OK;
        };
        // Compiling needs the settings table to exist, so this runs after kSchema. The && chain
        // stops at the first failure, leaving that error on the handle for Open to report.
        return prepare(
                   "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL) "
                   "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, "
                   "text_value = NULL",
                   &setInt) &&
               prepare(
                   "INSERT INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET int_value = NULL, "
                   "text_value = excluded.text_value",
                   &setText) &&
               prepare("DELETE FROM settings WHERE key = ?1", &remove);
    }

    // Success is SQLITE_DONE, since none of the three statements returns rows; removing a key that
    // does not exist also counts as success. The result is taken before the scope guard resets the
    // statement.
    int Step(const Op& op) {
        sqlite3_stmt* stmt = op.kind == Op::Kind::Int    ? setInt
                             : op.kind == Op::Kind::Text ? setText
                                                         : remove;
        StmtScope scope{stmt};
        BindText(stmt, 1, op.key);
        if (op.kind == Op::Kind::Int) sqlite3_bind_int(stmt, 2, op.intValue);
        if (op.kind == Op::Kind::Text) BindText(stmt, 2, op.text);
        return sqlite3_step(stmt);
    }
};

File::File(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
File::~File() = default;

std::unique_ptr<File> File::Open(const fs::path& file, std::optional<Failure>& failure) {
    failure.reset();
    auto impl = std::make_unique<Impl>();
    auto fail = [&](Failure f) -> std::unique_ptr<File> {
        failure = std::move(f);
        return nullptr;
    };
    int rc = sqlite3_open_v2(file.c_str(), &impl->handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(FailureOf(impl->handle, rc));
    sqlite3_extended_result_codes(impl->handle, 1);
    // Set before the first read, so that a lock held elsewhere is waited for instead of failing at
    // once.
    sqlite3_busy_timeout(impl->handle, Settings::kBusyTimeoutMs);
    // sqlite opens any file lazily: damage, locks and missing rights show on the first read.
    rc = sqlite3_exec(impl->handle, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(FailureOf(impl->handle, rc));
    // A settings table of another shape is some other program's: found before anything in
    // the file changes (the journal mode is written into its header).
    sqlite3_stmt* probe = nullptr;
    // Only compiled, never stepped: compiling is enough to resolve the table and its three column
    // names. A missing table is fine, as kSchema creates it below.
    rc = sqlite3_prepare_v2(impl->handle, "SELECT key, int_value, text_value FROM settings", -1,
                            &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK &&
        std::string_view(sqlite3_errmsg(impl->handle)).rfind("no such table", 0) != 0) {
        Failure f = FailureOf(impl->handle, rc);
        // Only the generic SQLITE_ERROR, such as for a missing column, means another shape; a busy
        // or corrupt file keeps its own reason.
        f.schema = (f.code & 0xff) == SQLITE_ERROR;
        return fail(std::move(f));
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        rc = sqlite3_exec(impl->handle, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(FailureOf(impl->handle, rc));
    }
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(impl->handle, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(FailureOf(impl->handle, rc));
    rc = sqlite3_step(check);
    std::optional<Failure> checked;
    // quick_check answers with a single "ok" row or with rows describing problems, so the first
    // row decides.
    if (rc != SQLITE_ROW) {
        checked = FailureOf(impl->handle, rc);
    } else if (std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) !=
               "ok") {
        checked = Failure{SQLITE_CORRUPT, 0, "quick_check found damage"};
    }
    // The failure is already stored in `checked`, so the statement can be finalized first; left
    // open, it would keep the connection from closing.
    sqlite3_finalize(check);
    if (checked) return fail(*checked);
    // SQLite quietly opens a write-protected file for reading only; that is no store to play on.
    if (sqlite3_db_readonly(impl->handle, "main") == 1)
        return fail(Failure{SQLITE_READONLY, 0, "the file is write-protected"});
    if (!impl->Prepare()) return fail(FailureOf(impl->handle, sqlite3_errcode(impl->handle)));
    return std::unique_ptr<File>(new File(std::move(impl)));
}

Values File::ReadAll() {
    Values values;
    ReadRows(impl_->handle, values);
    return values;
}

std::optional<Failure> File::Apply(const std::vector<Op>& ops) {
    sqlite3* db = impl_->handle;
    // IMMEDIATE takes the write lock up front, so a competing writer shows here, before any op has
    // run.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    // With no ops the loop leaves this value alone, and an empty transaction is committed as a
    // success.
    rc = SQLITE_DONE;
    for (const auto& op : ops) {
        rc = impl_->Step(op);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    Failure failure = FailureOf(db, rc);
    // The failure is captured first because ROLLBACK would replace it. After some errors, such as
    // a full disk, SQLite may have rolled back by itself; autocommit is then on again and there is
    // nothing to undo.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

std::string File::BackUpTo(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted backup is cleared so the copy starts from an empty file.
    fs::remove(temporary, ec);
    sqlite3* copy = nullptr;
    std::string error;
    // Unsynced while it is made: one sync of the whole file before the rename does.
    sqlite3_backup* backup = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(copy, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK)
        backup = sqlite3_backup_init(copy, "main", impl_->handle, "main");
    if (!backup) {
        error = sqlite3_errmsg(copy);
    } else {
        // -1 copies all remaining pages in one call, so no later write falls between two parts of
        // the copy.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
        // A plain journal: the copy is read on its own, with no -wal or -shm beside it.
        else if (sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) !=
                 SQLITE_OK)
            error = sqlite3_errmsg(copy);
    }
    // Closed before the sync, so that SQLite has finished with the file when it is flushed and
    // renamed.
    sqlite3_close(copy);
    if (error.empty() && !SyncFile(temporary)) error = "cannot sync " + temporary.string();
    if (error.empty()) {
        fs::rename(temporary, target, ec);
        if (ec)
            error = ec.message();
        else
            SyncFolder(target.parent_path());
    }
    // Reached with the temporary file still there after any failure, a failed rename included; the
    // earlier backup at `target` is left untouched.
    if (!error.empty()) fs::remove(temporary, ec);
    return error;
}

std::optional<Values> ReadWhatCan(const fs::path& file) {
    std::optional<Values> best;
    // Read-only first (it sees the -wal); immutable when the folder lets no index be made.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = UriPath(file) + query;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            Values got;
            // The second attempt replaces the first only if it read more rows. If the first finds
            // 0 and the second 3, the 3 are returned; if both find 0, the result is an empty map,
            // not none.
            if (ReadRows(db, got) && (!best || got.size() > best->size())) best = std::move(got);
        }
        sqlite3_close(db);
        if (best && !best->empty()) break;
    }
    return best;
}

std::string RepairLeftovers(const fs::path& file) {
    struct stat store {};
    // Leftovers matter only beside a store that is itself a regular, readable and writable file;
    // otherwise nothing is changed and "" is returned.
    if (stat(file.c_str(), &store) != 0 || !S_ISREG(store.st_mode) ||
        access(file.c_str(), R_OK | W_OK) != 0)
        return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path leftover = file;
        leftover += suffix;
        struct stat st {};
        // lstat does not follow links, so a symbolic link fails the regular-file test and its
        // target's mode is never changed.
        if (lstat(leftover.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (access(leftover.c_str(), R_OK | W_OK) == 0) continue;
        // The mask drops the file type and execute bits: a store with mode 0100644 gives 0644.
        // Access is tested again because a successful chmod does not prove that the new mode lets
        // this user in.
        if (chmod(leftover.c_str(), store.st_mode & 0666) != 0 ||
            access(leftover.c_str(), R_OK | W_OK) != 0)
            return leftover.filename().string();
    }
    return {};
}

}  // namespace patrol::settings_file

#include "platform/Settings.h"

#include <sqlite3.h>

#include <cassert>
#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace patrol {

struct Settings::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* getInt = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* getText = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* kind = nullptr;

    ~Db() {
        for (sqlite3_stmt* s : {getInt, setInt, getText, setText, kind}) sqlite3_finalize(s);
        sqlite3_close(handle);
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
    ~StmtScope() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // Static: the text outlives the step, and the scope guard clears the binding after it.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
}  // namespace

Settings::Settings(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) {
        path_ = ":memory:";
        bool ok = Open(path_);
        assert(ok && "an in-memory settings store cannot fail to open");
        (void)ok;
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    path_ = dataDir / kFileName;
    if (Open(path_)) return;

    // Not a database we can use: keep it for the player, start over with defaults.
    db_.reset();
    for (int n = 1;; ++n) {
        auto aside = path_;
        aside += ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(aside)) continue;
        std::filesystem::rename(path_, aside, ec);
        if (!ec) movedAside_ = aside;
        break;
    }
    if (!movedAside_.empty()) {
        Log::Error("settings: " + path_.string() +
                   " is not a valid settings database; moved it to " + movedAside_.string() +
                   " and started with defaults");
    } else {
        Log::Error("settings: " + path_.string() +
                   " is damaged and could not be moved aside; using defaults in memory");
        path_ = ":memory:";
    }
    bool ok = Open(path_);
    assert(ok && "a fresh settings store must open");
    (void)ok;
}

Settings::~Settings() = default;

bool Settings::Open(const std::filesystem::path& file) {
    db_ = std::make_unique<Db>();
    if (sqlite3_open_v2(file.c_str(), &db_->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_->handle, 2000);
    // A quick integrity read first: sqlite opens any file lazily, damage shows on first read.
    if (sqlite3_exec(db_->handle, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_exec(db_->handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_exec(db_->handle, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_->handle, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return false;
    bool healthy =
        sqlite3_step(check) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) return false;

    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_->handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
               SQLITE_OK;
    };
    return prepare("SELECT int_value FROM settings WHERE key = ?1", &db_->getInt) &&
           prepare(
               "INSERT INTO settings(key, int_value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value",
               &db_->setInt) &&
           prepare("SELECT text_value FROM settings WHERE key = ?1", &db_->getText) &&
           prepare(
               "INSERT INTO settings(key, text_value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value",
               &db_->setText) &&
           prepare(
               "SELECT int_value IS NOT NULL, text_value IS NOT NULL FROM settings WHERE key = ?1",
               &db_->kind);
}

int Settings::GetIntValue(std::string_view key, int defaultValue) const {
    StmtScope scope{db_->getInt};
    BindText(db_->getInt, 1, key);
    if (sqlite3_step(db_->getInt) == SQLITE_ROW &&
        sqlite3_column_type(db_->getInt, 0) != SQLITE_NULL)
        return sqlite3_column_int(db_->getInt, 0);
    return defaultValue;
}

void Settings::SetIntValue(std::string_view key, int value) {
    StmtScope scope{db_->setInt};
    BindText(db_->setInt, 1, key);
    sqlite3_bind_int(db_->setInt, 2, value);
    if (sqlite3_step(db_->setInt) != SQLITE_DONE)
        Log::Error(std::string("settings: write failed: ") + sqlite3_errmsg(db_->handle));
}

std::string Settings::GetStringValue(std::string_view key, std::string_view defaultValue) const {
    StmtScope scope{db_->getText};
    BindText(db_->getText, 1, key);
    if (sqlite3_step(db_->getText) == SQLITE_ROW &&
        sqlite3_column_type(db_->getText, 0) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(db_->getText, 0));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(db_->getText, 0)));
    }
    return std::string(defaultValue);
}

void Settings::SetStringValue(std::string_view key, std::string_view value) {
    StmtScope scope{db_->setText};
    BindText(db_->setText, 1, key);
    BindText(db_->setText, 2, value);
    if (sqlite3_step(db_->setText) != SQLITE_DONE)
        Log::Error(std::string("settings: write failed: ") + sqlite3_errmsg(db_->handle));
}

char Settings::KindOf(std::string_view key) const {
    StmtScope scope{db_->kind};
    BindText(db_->kind, 1, key);
    if (sqlite3_step(db_->kind) != SQLITE_ROW) return 0;
    if (sqlite3_column_int(db_->kind, 1)) return 's';
    if (sqlite3_column_int(db_->kind, 0)) return 'i';
    return 0;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    return Engine::Get().GetSettings().GetIntValue(key, defaultValue);
}
void Settings::SetInt(std::string_view key, int value) {
    Engine::Get().GetSettings().SetIntValue(key, value);
}
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::Get().GetSettings().GetStringValue(key, defaultValue);
}
void Settings::SetString(std::string_view key, std::string_view value) {
    Engine::Get().GetSettings().SetStringValue(key, value);
}

}  // namespace patrol

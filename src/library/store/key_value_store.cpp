#include "library/store/key_value_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Long enough to wait out the other copy's write, short enough not to freeze the interface.
constexpr int busyTimeoutMs = 2000;

bool isDamage(int code)
{
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

} // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path))
{
    if (!open()) {
        // Damaged: keep the user's bytes beside it and begin again.
        setAside();
        open();
    }
}

KeyValueStore::~KeyValueStore() { close(); }

void KeyValueStore::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Returns true when the store is ready. On damage it closes the handle and returns false, so
// the caller can set the file aside; other failures (a folder without rights, a full disk)
// leave no handle either, and the store then stays quiet for this run.
bool KeyValueStore::open()
{
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);

    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        close();
        return true;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // A file that opens but is damaged inside shows it here.
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK) {
            if (sqlite3_step(check) == SQLITE_ROW) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                if (!text || std::string(text) != "ok")
                    rc = SQLITE_CORRUPT;
            }
            sqlite3_finalize(check);
        }
    }
    if (rc == SQLITE_OK)
        return true;
    const bool damaged = isDamage(rc) || isDamage(sqlite3_extended_errcode(db_));
    close();
    if (damaged)
        return false;
    return true;
}

void KeyValueStore::setAside()
{
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::string target = path_ + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n)
        target = path_ + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec)
        return;
    setAsidePath_ = target;
    // The journal files belong to the damaged store; they must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path_ + suffix, ec))
            fs::rename(path_ + suffix, target + suffix, ec);
}

std::optional<std::string> KeyValueStore::get(const std::string& key)
{
    if (!db_)
        return std::nullopt;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<std::string> value;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (text)
            value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return value;
}

void KeyValueStore::put(const std::string& key, const std::string& value)
{
    if (!db_)
        return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

#include "library/store/key_value_store.h"

#include <sqlite3.h>
#include <unistd.h>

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

bool writable(const fs::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

// Runs a statement that returns one text, such as a pragma; nothing when it cannot.
std::optional<std::string> singleText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<std::string> text;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        auto value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        text = value ? value : "";
    }
    sqlite3_finalize(stmt);
    return text;
}

// `path` as the path of a file: URI, whose query and fragment marks it must not contain.
std::string uriPath(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == '%')
            escaped += "%25";
        else if (c == '?')
            escaped += "%3f";
        else if (c == '#')
            escaped += "%23";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path))
{
    Opened opened = openForWriting();
    if (opened == Opened::Damaged) {
        // Keep the user's bytes beside it and begin again.
        setAside();
        opened = setAsidePath_.empty() ? Opened::Unwritable : openForWriting();
    }
    if (opened != Opened::Ready) {
        readOnlyReason_ = whyUnwritable();
        openForReading();
    }
}

KeyValueStore::~KeyValueStore()
{
    close();
}

void KeyValueStore::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Ready leaves an open handle; otherwise none is left, and Damaged means the file should be
// set aside.
KeyValueStore::Opened KeyValueStore::openForWriting()
{
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);

    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        close();
        return Opened::Unwritable;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // A file without write permission opens anyway, for reading.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return Opened::Unwritable;
    }

    // Looked at before anything is changed, so that a store set aside keeps every byte.
    if (!hasExpectedShape()) {
        close();
        return Opened::Damaged;
    }
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK) {
        // A file that opens but is damaged inside shows it here.
        const auto check = singleText(db_, "PRAGMA quick_check");
        if (!check || *check != "ok")
            rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK)
        return Opened::Ready;
    const bool damaged = isDamage(rc) || isDamage(sqlite3_extended_errcode(db_));
    close();
    return damaged ? Opened::Damaged : Opened::Unwritable;
}

// A store that cannot be written is still read, so the library shows. A store in WAL mode
// whose folder is read-only cannot make its shared-memory file: it is then read as a file
// that nobody changes.
bool KeyValueStore::openForReading()
{
    const std::string file = "file:" + uriPath(path_);
    for (const std::string& uri : {file + "?mode=ro", file + "?immutable=1"}) {
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, busyTimeoutMs);
            return true;
        }
        close();
    }
    return false;
}

// One table kv whose key is its only primary key: the writes replace a key's value, which
// needs the key to be unique. A store without kv is fine (it is made); anything else named kv
// (a view, a table of other columns) is another program's store.
bool KeyValueStore::hasExpectedShape()
{
    const auto type = singleText(db_, "SELECT type FROM sqlite_master WHERE name = 'kv'");
    if (!type)
        return true;
    if (*type != "table")
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool keyIsPrimary = false;
    bool hasValue = false;
    bool otherPrimary = false;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string column = name ? name : "";
        const int primary = sqlite3_column_int(stmt, 5);
        if (column == "key")
            keyIsPrimary = primary == 1;
        else if (primary != 0)
            otherPrimary = true;
        if (column == "value")
            hasValue = true;
    }
    sqlite3_finalize(stmt);
    return keyIsPrimary && hasValue && !otherPrimary;
}

std::string KeyValueStore::whyUnwritable() const
{
    const fs::path file(path_);
    std::error_code ec;
    if (fs::exists(file, ec) && !writable(file))
        return "the file " + path_ + " is read-only";
    if (!writable(file.parent_path()))
        return "the folder " + file.parent_path().string() + " cannot be written to";
    if (!fs::exists(file, ec))
        return "the file " + path_ + " cannot be made";
    return "the file " + path_ + " cannot be written";
}

void KeyValueStore::setAside()
{
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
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

std::optional<std::string> KeyValueStore::put(const std::string& key, const std::string& value)
{
    if (!readOnlyReason_.empty())
        return readOnlyReason_;
    if (!db_)
        return "the file " + path_ + " cannot be opened";
    // One statement is one transaction: the old value stays whole until the new one is in.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_OK)
        return std::nullopt;
    return std::string(sqlite3_errmsg(db_));
}

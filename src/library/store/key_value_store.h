#pragma once
// The persistent string key-value store: one SQLite file in the per-user data folder,
// shared safely by every running copy of Taktra. Nothing here throws: a read that cannot be
// served gives nothing, a write that cannot be made says why, and the program goes on. One
// thread per object; each thread that writes opens its own.

#include <optional>
#include <string>

struct sqlite3;

class KeyValueStore {
public:
    // Opens (or creates) the store at `path`. A file there that is damaged, not a store at all
    // or a store of another shape is moved aside under a new name, keeping the user's bytes,
    // and a fresh store begins. A store that cannot be written is opened for reading only.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::optional<std::string> get(const std::string& key);
    // Replaces the value in one transaction. Nothing when written, else why not, in words for
    // the user ("database or disk is full").
    std::optional<std::string> put(const std::string& key, const std::string& value);

    const std::string& path() const { return path_; }
    // Where a damaged file was moved on opening; empty when nothing was moved.
    const std::string& setAsidePath() const { return setAsidePath_; }
    // Why nothing can be written, in words for the user ("the folder /x cannot be written
    // to"); empty when the store was opened for writing.
    const std::string& readOnlyReason() const { return readOnlyReason_; }

private:
    enum class Opened { Ready, Damaged, Unwritable };
    Opened openForWriting();
    bool openForReading();
    bool hasExpectedShape();
    std::string whyUnwritable() const;
    void close();
    void setAside();

    std::string path_;
    std::string setAsidePath_;
    std::string readOnlyReason_;
    sqlite3* db_ = nullptr;
};

#pragma once
// The persistent string key-value store: one SQLite file in the per-user data folder,
// shared safely by every running copy of Taktra. Every failure is quiet: a read that cannot
// be served gives nothing, a write that cannot be made is dropped, and the program goes on.
// Interface thread only.

#include <optional>
#include <string>

struct sqlite3;

class KeyValueStore {
public:
    // Opens (or creates) the store at `path`. A file there that is damaged or not a store at
    // all is moved aside under a new name, keeping the user's bytes, and a fresh store begins.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::optional<std::string> get(const std::string& key);
    void put(const std::string& key, const std::string& value);

    const std::string& path() const { return path_; }
    // Where a damaged file was moved on opening; empty when nothing was moved.
    const std::string& setAsidePath() const { return setAsidePath_; }

private:
    bool open();
    void close();
    void setAside();

    std::string path_;
    std::string setAsidePath_;
    sqlite3* db_ = nullptr;
};

/*
 * Tests KeyValueStore, a store of string values by string key kept in one SQLite file, together
 * with saveState and loadState in the cases where the file cannot be written. Each test gets its
 * own temporary folder, named by the run's random seed and the test name, which SetUp empties and
 * recreates and TearDown removes. The store must keep values across reopening and across two open
 * handles. A damaged file, or a database with a kv of another shape, is set aside whole at
 * setAsidePath and an empty store begins. When writing is impossible the store still reads, and
 * put returns the same reason readOnlyReason reports; those cases run in a child process under a
 * user without rights.
 */
#include "library/store/key_value_store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "library/stored_state.h"

namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seed and test name keep folders of different tests and runs apart; remove_all first
        // clears anything left by a run that never reached TearDown.
        folder = fs::temp_directory_path() /
                 ("taktra-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "taktra.sqlite").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string readAll(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
    std::string path;
};

TEST_F(KeyValueStoreTest, ValueSurvivesReopening)
{
    {
        KeyValueStore store(path);
        // get returns an empty optional for a key never put.
        EXPECT_FALSE(store.get("taktra.v1"));
        store.put("taktra.v1", R"({"settings":{"bpm":100}})");
        store.put("taktra.tala.v1", "ūḷādi ✓");
        // A second put of a key replaces its value; the non-ASCII UTF-8 value must come back byte
        // for byte.
        store.put("taktra.v1", R"({"settings":{"bpm":120}})");
    }
    KeyValueStore again(path);
    EXPECT_EQ(again.get("taktra.v1"), R"({"settings":{"bpm":120}})");
    EXPECT_EQ(again.get("taktra.tala.v1"), "ūḷādi ✓");
    EXPECT_FALSE(again.get("taktra.tuner.v1"));
}

TEST_F(KeyValueStoreTest, TwoHandlesWritingAlternatelySeeEachOther)
{
    KeyValueStore first(path);
    KeyValueStore second(path);
    // Writes alternate between the handles and each value must show through the other handle at
    // once, so neither may serve reads from a stale cache or hold writes back.
    for (int i = 0; i < 20; ++i) {
        KeyValueStore& writer = i % 2 ? second : first;
        KeyValueStore& reader = i % 2 ? first : second;
        writer.put("count", std::to_string(i));
        EXPECT_EQ(reader.get("count"), std::to_string(i));
    }
}

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideAndANewStoreBegins)
{
    // Text that is no database, over 5000 bytes long; the store must move it aside unchanged
    // rather than delete it.
    const std::string junk = "these are the user's bytes, not a database\n" + std::string(5000, 'x');
    std::ofstream(path, std::ios::binary) << junk;

    KeyValueStore store(path);
    ASSERT_FALSE(store.setAsidePath().empty());
    EXPECT_EQ(readAll(store.setAsidePath()), junk);
    EXPECT_FALSE(store.get("taktra.v1"));
    store.put("taktra.v1", "fresh");
    EXPECT_EQ(store.get("taktra.v1"), "fresh");
}

TEST_F(KeyValueStoreTest, StoreDamagedInsideIsSetAside)
{
    {
        KeyValueStore store(path);
        for (int i = 0; i < 200; ++i)
            store.put("key" + std::to_string(i), std::string(300, 'v'));
    }
    // Keep the header so the file still looks like SQLite, and scribble over its pages.
    std::string bytes = readAll(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    KeyValueStore store(path);
    EXPECT_FALSE(store.setAsidePath().empty());
    store.put("taktra.v1", "fresh");
    EXPECT_EQ(store.get("taktra.v1"), "fresh");
}

TEST_F(KeyValueStoreTest, UnusableFolderSaysWhyNothingCanBeSaved)
{
    // A path below a plain file can never be created.
    std::ofstream(folder / "plain-file") << "x";
    // The parent path is a plain file, so no store can be opened; put returns readOnlyReason,
    // which names the path, and get finds nothing.
    KeyValueStore store((folder / "plain-file" / "taktra.sqlite").string());
    EXPECT_EQ(store.put("taktra.v1", "lost"), store.readOnlyReason());
    EXPECT_NE(store.readOnlyReason().find("plain-file"), std::string::npos) << store.readOnlyReason();
    EXPECT_FALSE(store.get("taktra.v1"));
}

TEST_F(KeyValueStoreTest, StoreOfAnotherShapeIsSetAside)
{
    // Each shape gives kv a form the store cannot use: no unique key, a view, a key made of both
    // columns, or a value column named data.
    const char* shapes[] = {
        "CREATE TABLE kv(key TEXT, value TEXT)", // no unique key
        "CREATE TABLE other(a); CREATE VIEW kv AS SELECT a AS key, a AS value FROM other",
        "CREATE TABLE kv(key TEXT, value TEXT, PRIMARY KEY(key, value))",
        "CREATE TABLE kv(key TEXT PRIMARY KEY, data TEXT)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        fs::remove_all(folder);
        fs::create_directories(folder);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, shape, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = readAll(path);

        KeyValueStore store(path);
        ASSERT_FALSE(store.setAsidePath().empty());
        EXPECT_TRUE(readAll(store.setAsidePath()) == before); // a failure would print a whole database
        // Two puts of one key both succeed and the later wins, so the new store's kv replaces
        // values by key.
        EXPECT_EQ(store.put("taktra.v1", "one"), std::nullopt);
        EXPECT_EQ(store.put("taktra.v1", "two"), std::nullopt);
        EXPECT_EQ(store.get("taktra.v1"), "two");
    }
}

// Runs `check` in a child process under a user without rights to the test's files (root may
// write anywhere, so a test run as root drops to nobody). `check` returns what went wrong, or
// nothing.
std::string asUserWithoutRights(const std::function<std::string()>& check)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Only a process running as root drops to uid 65534; if the drop fails, that is reported
        // instead of running check as root.
        std::string failure = geteuid() == 0 && setuid(65534) != 0 ? "cannot drop rights" : check();
        [[maybe_unused]] auto written = write(pipeEnds[1], failure.data(), failure.size());
        // _exit ends the forked copy without running the exit handlers and test framework teardown
        // it inherited from the parent.
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string failure;
    char buffer[512];
    // Reads until the child closes its end of the pipe; an empty result means check passed.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed or was killed counts as a failure even if it wrote nothing.
    return WIFEXITED(status) ? failure : "the child did not finish";
}

TEST_F(KeyValueStoreTest, StoreThatCannotBeWrittenIsReadAndSaysWhy)
{
    const struct {
        const char* name;
        fs::path storeFolder;
        fs::perms folderRights;
        fs::perms fileRights;
        const char* reason; // "{}" stands for the folder, "[]" for the file
    } cases[] = {
        {"read-only folder", folder / "a", fs::perms(0755), fs::perms(0666), "the folder {} cannot be written to"},
        {"read-only file", folder / "b", fs::perms(0777), fs::perms(0644), "the file [] is read-only"},
        {"a folder whose name is not a plain path", folder / "take #2?", fs::perms(0755), fs::perms(0666),
         "the folder {} cannot be written to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.storeFolder);
        const std::string storePath = (c.storeFolder / "taktra.sqlite").string();
        // Placeholders are swapped for the real folder and file paths, so the expected reason
        // names them exactly.
        std::string reason = c.reason;
        if (const auto at = reason.find("{}"); at != std::string::npos)
            reason.replace(at, 2, c.storeFolder.string());
        if (const auto at = reason.find("[]"); at != std::string::npos)
            reason.replace(at, 2, storePath);
        {
            // Three songs are saved while rights are still full, giving the read-only load
            // something to show.
            StoredState state;
            for (const char* name : {"One", "Two", "Three"}) {
                state.songs.emplace_back();
                state.songs.back().id = name;
                state.songs.back().name = name;
            }
            KeyValueStore store(storePath);
            ASSERT_EQ(saveState(store, state), std::nullopt);
        }
        // Rights are lowered only after the store above has closed.
        fs::permissions(c.storeFolder, c.folderRights);
        fs::permissions(storePath, c.fileRights);
        // Under the restricted user the store must open, give the expected reason, still load all
        // three songs, add exactly one notice quoting the reason, and refuse a put with that same
        // reason.
        const std::string failure = asUserWithoutRights([&]() -> std::string {
            KeyValueStore store(storePath);
            if (store.readOnlyReason() != reason)
                return "reason: " + store.readOnlyReason();
            std::vector<std::string> notices;
            const StoredState state = loadState(store, &notices);
            if (state.songs.size() != 3 || state.songs[2].name != "Three")
                return "the stored songs do not show";
            if (notices != std::vector<std::string>{"Changes cannot be saved: " + reason + "."})
                return "notices: " + (notices.empty() ? std::string("none") : notices[0]);
            if (store.put(kStateKey, "{}") != reason)
                return "a write was not refused";
            return {};
        });
        EXPECT_EQ(failure, "");
        // The folder is made writable again so the last load and TearDown can work.
        fs::permissions(c.storeFolder, fs::perms(0755));
        // Loaded again as the test's own user, the store still holds three songs, so the
        // restricted run changed nothing.
        EXPECT_EQ(loadState(*std::make_unique<KeyValueStore>(storePath)).songs.size(), 3u); // nothing was changed
    }
}

} // namespace

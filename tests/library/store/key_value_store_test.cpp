#include "library/store/key_value_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        EXPECT_FALSE(store.get("taktra.v1"));
        store.put("taktra.v1", R"({"settings":{"bpm":100}})");
        store.put("taktra.tala.v1", "ūḷādi ✓");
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
    for (int i = 0; i < 20; ++i) {
        KeyValueStore& writer = i % 2 ? second : first;
        KeyValueStore& reader = i % 2 ? first : second;
        writer.put("count", std::to_string(i));
        EXPECT_EQ(reader.get("count"), std::to_string(i));
    }
}

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideAndANewStoreBegins)
{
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

TEST_F(KeyValueStoreTest, UnusableFolderIsQuiet)
{
    // A path below a plain file can never be created: the store stays quiet.
    std::ofstream(folder / "plain-file") << "x";
    KeyValueStore store((folder / "plain-file" / "taktra.sqlite").string());
    store.put("taktra.v1", "lost");
    EXPECT_FALSE(store.get("taktra.v1"));
}

} // namespace

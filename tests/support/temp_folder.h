/*
 * SetUp makes folder exist and be empty before each test body runs, and TearDown deletes it with
 * everything inside.
 */
#pragma once
// A fresh folder for one test, named after it and removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* unitTest = ::testing::UnitTest::GetInstance();
        folder = std::filesystem::temp_directory_path() /
                 ("taktra-" + std::to_string(unitTest->random_seed()) + "-" +
                  unitTest->current_test_info()->test_suite_name() + "-" + unitTest->current_test_info()->name());
        // Clears anything left under the same name, such as a folder from an interrupted run with
        // the same seed.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

/*
 * Each test gets its own folder and prefs.db, plus a clock, local offset and application version
 * set through the static DataEnvironment. The environment is set before the preferences open, and
 * after the test the handle is released before the environment is reset.
 */
#pragma once
// Shared pieces of the data tests: a temporary data folder with a preferences file, and a fixed
// game clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/DataEnvironment.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"

namespace Tillbrook::Game::Testing {

// 2024-03-05 13:47:00 UTC
inline constexpr std::int64_t kFixedNow = 1709646420000;

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock reads the member at each call, so a test moves time by assigning to now.
    DataEnvironment::SetClock([this] { return now; });
    DataEnvironment::SetLocalOffset([](std::int64_t) { return 0; });
    DataEnvironment::SetApplicationVersion("2.41.7");
    prefs = OpenPrefs();
  }
  void TearDown() override {
    prefs.reset();
    DataEnvironment::Reset();
  }
  std::shared_ptr<Platform::Prefs> OpenPrefs() {
    auto opened = Platform::Prefs::Open(dir / "prefs.db");
    EXPECT_TRUE(opened.ok()) << opened.error;
    return std::shared_ptr<Platform::Prefs>(std::move(*opened));
  }
  std::string BackupFolder() const { return (dir.path() / "UserDataBackup").string() + "/"; }

  // Declared before prefs and so destroyed after it: the folder outlives the fixture's own handle.
  Platform::Testing::TempDir dir;
  std::shared_ptr<Platform::Prefs> prefs;
  std::int64_t now = kFixedNow;
};

inline nlohmann::ordered_json Parse(const std::string& text) { return nlohmann::ordered_json::parse(text); }

}  // namespace Tillbrook::Game::Testing

// The local notifications against the device scheduler's stand-in: what the device holds, what the
// preferences keep across restarts, and what analytics hears.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Preferences.h"
#include "platform/services/NotificationScheduler.h"
#include "services/NotificationManager.h"

namespace {
using namespace Corvanta::Notifications;
using Platform::Notifications::NotificationScheduler;
using Platform::Notifications::NotificationStatus;

constexpr int64_t kHour = 3600;
// 2026-03-02 10:00:00 UTC, a Monday; the device runs at UTC+2, so it is 12:00 local time.
constexpr int64_t kNowMs = 1772445600000;
constexpr int64_t kOffset = 2 * kHour;

LmNotificationInfo Definition(const std::string& name, uint32_t delay, int32_t priority = 0, int32_t pushBack = 3600) {
  LmNotificationInfo info;
  info.header = {name + "_header"};
  info.text = {name + "_text"};
  info.delaySeconds = delay;
  info.priority = priority;
  info.ifMatchDelayInSeconds = pushBack;
  return info;
}

struct Device {
  std::filesystem::path folder;
  std::shared_ptr<Tillbrook::Game::MemoryPreferencesStore> prefs = std::make_shared<Tillbrook::Game::MemoryPreferencesStore>();
  int64_t now = kNowMs;
  NotificationConfig config;
  std::vector<Corvanta::Analytics::HACustomEvent> events;
  std::shared_ptr<NotificationScheduler> scheduler;
  std::unique_ptr<NotificationManager> manager;
  bool enabled = true;

  Device() {
    folder = std::filesystem::temp_directory_path() /
             ("notifications-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Tillbrook::Game::Preferences::Use(prefs);
    config.notificationMap["HarvestComplete"] = Definition("harvest", 0, 2);
    config.notificationMap["HarvestRemained"] = Definition("remained", 6 * kHour, 1);
    config.notificationMap["Low"] = Definition("low", 0, 0, 600);
    LmNotificationInfo daily = Definition("daily", 0);
    daily.schedules.push_back({1, 19.5f, {}, {"daily_tomorrow_text"}});
    daily.schedules.push_back({0, 11.0f, {}, {}});  // 11:00 today is already past at noon
    config.notificationMap["DailyBonus"] = daily;
  }
  ~Device() {
    manager.reset();
    Tillbrook::Game::Preferences::Use(nullptr);
    std::filesystem::remove_all(folder);
  }
  // A start of the game: the device's scheduler read from its file, a new manager.
  NotificationManager& Start() {
    manager.reset();
    scheduler = std::make_shared<NotificationScheduler>(folder / "scheduled.json", [this] { return now; });
    manager = std::make_unique<NotificationManager>();
    NotificationManager::Services s;
    s.nowMs = [this] { return now; };
    s.localOffsetSeconds = [] { return kOffset; };
    s.translate = [](const Tillbrook::Game::LocalizationKey& key) { return "T:" + key.id; };
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e); };
    s.makeAdapter = [this] {
      return NotificationAdapterFactory::Create(
          scheduler, [this] { return now; }, nullptr);
    };
    s.localNotificationsEnabled = enabled;
    manager->Configure(config, std::move(s));
    (void)manager->Init();
    return *manager;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name());
    return names;
  }
  int64_t Int(size_t event, const char* key) const { return std::get<int64_t>(*events.at(event).Find(key)); }
  // Seconds from now to each scheduled notification, with its title.
  std::vector<std::pair<std::string, int64_t>> OnDevice() const {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& n : scheduler->List()) out.emplace_back(n.title, (n.fireTimeMs - now) / 1000);
    return out;
  }
};

TEST(NotificationManager, CreatingAKeyAgainReplacesItsNotificationOnTheDeviceAndReportsBoth) {
  Device d;
  NotificationManager& m = d.Start();
  m.CreateBasicNotification("HarvestComplete", kHour);
  const std::string first = m.PendingNotificationsIds().at("HarvestComplete").at(0);
  m.CreateBasicNotification("HarvestComplete", kHour);

  ASSERT_EQ(m.PendingNotificationsIds().at("HarvestComplete").size(), 1u);
  const std::string second = m.PendingNotificationsIds().at("HarvestComplete").at(0);
  EXPECT_NE(first, second);
  EXPECT_EQ(d.OnDevice(), (std::vector<std::pair<std::string, int64_t>>{{"T:harvest_header", kHour}}));
  EXPECT_EQ(d.scheduler->List().at(0).text, "T:harvest_text");
  EXPECT_EQ(d.Names(), (std::vector<std::string>{"setPushNotification", "discardPushNotification", "setPushNotification"}));
  EXPECT_EQ(std::get<std::string>(*d.events[0].Find("startTrigger")), "HarvestComplete");
  EXPECT_EQ(std::get<std::string>(*d.events[0].Find("notifyType")), "T:harvest_text");
  // The platform id that was scheduled, and the local wall-clock moment it shows.
  EXPECT_EQ(d.Int(0, "id"), std::stoi(first));
  EXPECT_EQ(d.Int(1, "id"), std::stoi(first));
  EXPECT_EQ(d.Int(2, "id"), std::stoi(second));
  EXPECT_EQ(d.Int(0, "date"), kNowMs + (kOffset + kHour) * 1000);

  m.CancelNotification("HarvestComplete");
  EXPECT_TRUE(d.OnDevice().empty());
  EXPECT_FALSE(m.PendingNotificationsIds().contains("HarvestComplete"));
  EXPECT_EQ(d.prefs->GetString(NotificationManager::PREFS_KEY, "?"), "{}");
}

// Two notifications at the same moment: the one of lower priority gives way by its own push-back.
TEST(NotificationManager, TheLowerPriorityOfTwoAtOneMomentMovesBack) {
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::pair<std::string, int64_t>> onDevice;
  };
  const std::vector<Case> cases = {
      // The earlier one is of lower priority: it is moved by its 600 s, the newer keeps its time.
      {"Low", "HarvestComplete", {{"T:harvest_header", kHour}, {"T:low_header", kHour + 600}}},
      // The newer one is of lower priority: it is the one pushed back.
      {"HarvestComplete", "Low", {{"T:harvest_header", kHour}, {"T:low_header", kHour + 600}}},
      // Equal priorities: the newer one moves by its own push-back.
      {"HarvestComplete", "HarvestComplete2", {{"T:harvest_header", kHour}, {"T:harvest_header", kHour + 1800}}},
  };
  for (const Case& c : cases) {
    Device d;
    d.config.notificationMap["HarvestComplete2"] = Definition("harvest", 0, 2, 1800);
    NotificationManager& m = d.Start();
    m.CreateBasicNotification(c.first, kHour);
    m.CreateBasicNotification(c.second, kHour);
    EXPECT_EQ(d.OnDevice(), c.onDevice) << c.first << " then " << c.second;
    // The moved one is still pending under its key: cancelling the key takes it off the device.
    m.CancelNotification("Low");
    EXPECT_EQ(d.OnDevice().size(), std::string(c.second) == "HarvestComplete2" ? 2u : 1u) << c.first;
  }
}

TEST(NotificationManager, SchedulesShowAtLocalHoursAndAMomentAlreadyPastIsSkipped) {
  Device d;
  NotificationManager& m = d.Start();
  m.CreateBasicNotification("DailyBonus", 0);
  // Noon local: 19:30 tomorrow is 31.5 hours ahead, with the schedule's own text; 11:00 today has passed.
  ASSERT_EQ(d.scheduler->List().size(), 1u);
  EXPECT_EQ((d.scheduler->List()[0].fireTimeMs - d.now) / 1000, 31 * kHour + 1800);
  EXPECT_EQ(d.scheduler->List()[0].title, "T:daily_header");
  EXPECT_EQ(d.scheduler->List()[0].text, "T:daily_tomorrow_text");

  // An event wish for a moment already past is dropped; one ahead is scheduled that far ahead.
  m.CreateEventNotification({"Low", d.now - 1000});
  EXPECT_FALSE(m.PendingNotificationsIds().contains("Low"));
  m.CreateEventNotification({"Low", d.now + 90 * 1000});
  ASSERT_EQ(d.OnDevice().size(), 2u);
  EXPECT_EQ(d.OnDevice()[0], (std::pair<std::string, int64_t>{"T:low_header", 90}));

  // An unknown key changes nothing and reports nothing.
  const size_t events = d.events.size();
  m.CreateBasicNotification("NoSuchKey", 60);
  EXPECT_EQ(d.events.size(), events);
  EXPECT_EQ(d.OnDevice().size(), 2u);
}

TEST(NotificationManager, WhatIsScheduledOutlivesARestartAndTheOpenedOneIsForgotten) {
  Device d;
  d.Start().CreateBasicNotification("HarvestComplete", kHour);
  d.manager->CreateBasicNotification("HarvestRemained", 0);
  const std::string harvest = d.manager->PendingNotificationsIds().at("HarvestComplete").at(0);
  const std::string remained = d.manager->PendingNotificationsIds().at("HarvestRemained").at(0);

  // The player taps the harvest's notification two hours later and the game starts again.
  d.now += 2 * kHour * 1000;
  ASSERT_TRUE(d.Start().PendingNotificationsIds().contains("HarvestComplete"));  // read back before the tap
  ASSERT_TRUE(d.scheduler->OpenFromNotification(std::stoi(harvest)));
  NotificationManager& m = d.Start();
  EXPECT_EQ(m.PendingNotificationsIds().at("HarvestComplete"), std::vector<std::string>{});
  EXPECT_EQ(m.PendingNotificationsIds().at("HarvestRemained"), std::vector<std::string>{remained});
  EXPECT_EQ(d.scheduler->Status(std::stoi(harvest)), NotificationStatus::Unknown);
  EXPECT_EQ(d.scheduler->Status(std::stoi(remained)), NotificationStatus::Scheduled);

  // The key from before the restart is still cancelled on the device when it is created anew.
  m.CreateBasicNotification("HarvestRemained", 0);
  ASSERT_EQ(d.scheduler->List().size(), 1u);
  EXPECT_NE(std::to_string(d.scheduler->List()[0].id), remained);
  EXPECT_GT(d.scheduler->List()[0].id, std::stoi(remained)) << "ids are never given twice";
}

TEST(NotificationManager, SwitchedOffItClearsTheDeviceAndTheListAndSchedulesNothing) {
  Device d;
  d.Start().CreateBasicNotification("HarvestComplete", kHour);
  d.enabled = false;
  NotificationManager& m = d.Start();
  EXPECT_TRUE(d.scheduler->List().empty());
  EXPECT_EQ(d.prefs->GetString(NotificationManager::PREFS_KEY, "?"), "");
  d.events.clear();
  m.CreateBasicNotification("HarvestComplete", kHour);
  EXPECT_TRUE(d.scheduler->List().empty());
  EXPECT_EQ(d.Names(), std::vector<std::string>{"setPushNotification"});
  EXPECT_EQ(d.Int(0, "id"), 0);
}

TEST(NotificationScheduler, RefusesAnUnregisteredChannelAndReportsDeliveredOnceDue) {
  int64_t now = 1000;
  NotificationScheduler scheduler({}, [&] { return now; });
  EXPECT_EQ(scheduler.Schedule({0, "t", "x", "", "", "channel_id", 5000}), 0);
  scheduler.RegisterChannel({"channel_id", "Generic notification", "Generic notifications", true});
  const int32_t id = scheduler.Schedule({0, "t", "x", "", "", "channel_id", 5000});
  EXPECT_EQ(scheduler.Status(id), NotificationStatus::Scheduled);
  now = 5000;
  EXPECT_EQ(scheduler.Status(id), NotificationStatus::Delivered);
  EXPECT_EQ(scheduler.Status(id + 7), NotificationStatus::Unavailable);
}

}  // namespace

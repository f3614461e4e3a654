// The notification ask's rules: its waiting days, which occasions lead to it by the number of asks
// made, what keeps it from showing, and what an ask counts.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "platform/engine/Engine.h"
#include "ui/settings/AskNotification.h"
#include "ui/views/FXAction.h"

namespace {
using namespace Tillbrook::Game;

// The harvest's actions are of their own class.
class HarvestLikeAction : public BaseAction {
 public:
  // The action carries no payload; what counts is its class, since the presenter is given a list
  // of action classes along with the type names.
  explicit HarvestLikeAction(std::string type) : BaseAction(std::move(type), Priority::MINOR, std::any()) {}
};

constexpr const char* kHarvest = "HARVEST_ANIMATION_COMPLETED";
constexpr const char* kGift = "DAILY_GIFT_PRESENTER_COMPLETED";
constexpr int64_t kDay = AskNotificationPresenter::kDayMs;

// One presenter with everything it depends on, starting from a chosen number of asks and time of
// the last one. Harvest and Gift put the two occasions into the queue, and the counters show what
// the presenter did in response.
struct Ask {
  Ask(int32_t counter, int64_t lastAsk) {
    // A fresh store in memory keeps a denied mark set by one case from reaching the next.
    Preferences::Use(std::make_shared<MemoryPreferencesStore>());
    // The flag is static, so a case that showed the ask would otherwise silence those after it.
    AskNotificationPresenter::ShownInThisSession() = false;
    record->AskCounter = counter;
    record->LastAskTime = lastAsk;
    queue.Start(true);
    AskNotificationServices s;
    s.askDays = [] { return std::vector<int32_t>{1, 3, 7}; };
    s.record = [this] { return record; };
    s.notificationsAvailable = [this] { return available; };
    s.requestPermission = [this] { ++requests; };
    s.harvestCompleted = kHarvest;
    s.dailyGiftCompleted = kGift;
    // Both classes are needed: the harvest arrives as its own class and the gift as an FXAction.
    s.actionClasses = {typeid(HarvestLikeAction), typeid(FXAction)};
    presenter = std::make_unique<AskNotificationPresenter>(queue, std::move(s));
    presenter->RequestToShow([this] { ++asked; });
  }
  ~Ask() { Preferences::Use(nullptr); }
  void Harvest() { queue.AddAction(std::make_shared<HarvestLikeAction>(kHarvest)); }
  void Gift() { queue.AddAction(std::make_shared<FXAction>(std::any(), kGift, Priority::MINOR)); }

  Platform::Engine engine;
  ActionManager queue;
  std::shared_ptr<NotificationData> record = std::make_shared<NotificationData>();
  bool available = false;
  int requests = 0;
  int asked = 0;
  // Declared last so that it is destroyed first, while the queue and the members its callbacks
  // read still exist.
  std::unique_ptr<AskNotificationPresenter> presenter;
};

TEST(AskNotificationTest, TheWaitingDaysRunThroughTheListThenAlternateItsLastTwo) {
  const std::vector<int32_t> days{1, 3, 7};
  // Counters 0 to 2 read the list directly. From 3 on the last two entries take turns: 3 gives 3,
  // 4 gives 7, 5 gives 3 again.
  const int32_t expected[] = {1, 3, 7, 3, 7, 3, 7};
  for (int32_t counter = 0; counter < 7; ++counter)
    EXPECT_EQ(AskNotificationPresenter::WaitingDays(days, counter), expected[counter]) << "after " << counter << " asks";
  // A single entry has no pair to alternate, so it serves for any counter.
  EXPECT_EQ(AskNotificationPresenter::WaitingDays({30}, 9), 30);
}

TEST(AskNotificationTest, WhichOccasionLeadsToTheAskDependsOnTheAsksMadeAndTheDaysWaited) {
  // Taken once for the whole table. The presenter reads the clock a little later, which can only
  // lengthen a wait, and the cases near a limit keep a full day's distance from it.
  const int64_t now = TimeManager::Now();
  struct Case {
    // Counts the asks already made, so 0 stands for the first ask and an odd value for one that
    // the harvest may lead to.
    int32_t counter;
    int64_t lastAsk;
    bool harvest;
    bool wants;
    const char* why;
  };
  // The last case needs the wide type: 40 days are 3,456,000,000 milliseconds, beyond the
  // 2,147,483,647 a 32-bit integer holds.
  for (const Case c : {Case{0, 0, false, true, "the first ask follows the gift"},
                       Case{0, 0, true, false, "an even ask never follows the harvest"},
                       Case{1, now, true, true, "the second ask follows the harvest whatever the days"},
                       Case{1, now, false, false, "the gift waits the days of the second ask"},
                       Case{2, now - 8 * kDay, false, true, "seven days waited: the gift asks"},
                       Case{2, now - 8 * kDay, true, false, "the third ask never follows the harvest"},
                       Case{3, now - 2 * kDay, true, false, "three days not yet waited"},
                       Case{3, now - 4 * kDay, true, true, "the fourth ask follows the harvest after three days"},
                       Case{30, now - 40LL * kDay, false, true, "long waits count in milliseconds without overflow"}}) {
    Ask a(c.counter, c.lastAsk);
    if (c.harvest)
      a.Harvest();
    else
      a.Gift();
    EXPECT_EQ(a.presenter->wantsToShow(), c.wants) << c.why;
    EXPECT_EQ(a.asked, c.wants ? 1 : 0) << c.why << ": the presenter queue is told to look again";
    EXPECT_EQ(a.presenter->NeedsToShowView(), c.wants) << c.why;
  }
}

TEST(AskNotificationTest, AnAllowedDeviceOrTheDeniedMarkKeepsTheAskAwayAndAnAskIsCountedOncePerRun) {
  {
    // Each Ask gets a scope of its own because its destructor removes the preferences store, which
    // would pull it from under another one still in use.
    Ask a(0, 0);
    a.available = true;
    a.Gift();
    EXPECT_FALSE(a.presenter->NeedsToShowView()) << "the device already allows notifications";
  }
  {
    Ask a(0, 0);
    // Has to follow the construction of Ask, which installs the store this mark is written to.
    Preferences::SetInt(AskNotificationPresenter::kDeniedKey, 1);
    a.Gift();
    EXPECT_FALSE(a.presenter->NeedsToShowView()) << "the denied mark";
  }
  Ask a(0, 0);
  a.Gift();
  ASSERT_TRUE(a.presenter->NeedsToShowView());
  a.presenter->Show();
  ASSERT_GT(a.queue.GetActionsCount(), 0);
  // Show puts the dialog into the queue as an action. The last entry is read because the gift's
  // action was added before it.
  EXPECT_EQ(a.queue.GetActionAt(a.queue.GetActionsCount() - 1)->type, FXAction::SHOW_DIALOG);
  EXPECT_FALSE(a.presenter->NeedsToShowView()) << "shown";
  IStartViewPresenter* completed = nullptr;
  a.presenter->WaitComplete([&](IStartViewPresenter* p) { completed = p; });
  // Taken just before completion, so a last-ask time written by Complete cannot be earlier.
  const int64_t before = TimeManager::Now();
  a.presenter->Complete();
  EXPECT_EQ(completed, a.presenter.get());
  EXPECT_EQ(a.record->AskCounter, 1);
  EXPECT_GE(a.record->LastAskTime, before);
  // Another visit of the same run hears the gift again: no second ask.
  AskNotificationServices s;
  s.record = [&] { return a.record; };
  s.dailyGiftCompleted = kGift;
  s.actionClasses = {typeid(FXAction)};
  // Shares the first presenter's queue and record, as a second visit in the same run would, and
  // the session flag is deliberately left as it is.
  AskNotificationPresenter next(a.queue, std::move(s));
  a.Gift();
  EXPECT_FALSE(next.wantsToShow()) << "once per run of the application";
}

}  // namespace

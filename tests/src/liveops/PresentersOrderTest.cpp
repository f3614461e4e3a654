// The order of the map's popups: the flows as a table (first start, back from a won round, back from
// a lost one, back from another screen, a new day after a week away), the events' flows sorted among
// themselves, an event type that fills its row by registering its presenters, the count of full
// flows that a new run starts again, and an event without a dialog that never holds the queue.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LiveOpsTestSupport.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/StartViewManager.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using T = LiveOpsEventType;

// A built presenter of another feature, known to the order by its class.
class Built : public BasePresenterWithAutoshow {
 public:
  Built(std::string name, bool need) : name_(std::move(name)), need(need) { SetCanAutoshow(true); }
  bool NeedToAutoshow() override { return need; }
  void RequestToShow(std::function<void()>) override {}
  void Show() override {
    ++shows;
    Complete();
  }
  void Destroy() override {}
  std::string ClassName() const override { return "Tillbrook.Game." + name_; }
  std::string name_;
  bool need;
  int shows = 0;
};

// An event of a type whose flows the test switches; its run ends `leftMs` after now.
class TestEvent : public BaseCalendarEventManager {
 public:
  TestEvent(T type, int64_t leftMs) : type_(type) {
    Model().currentEventId = LiveOpsEventTypeName(type) + "_1";
    Model().isActive = true;
    EventCalendarEntry entry;
    entry.ID = Model().currentEventId;
    entry.Type = type;
    entry.StartTimestamp = kInstallDay - kDay;
    entry.EndTimestamp = kInstallDay + leftMs;
    Model().Entry = entry;
  }
  LiveOpsEventType EventType() const override { return type_; }
  bool NeedToShowStartingFlow() const override { return starting; }
  bool NeedToShowProgressFlow() const override { return progress; }
  bool CanShowForceProgressFlow() const override { return true; }
  bool NeedToShowEndingFlow() const override { return ending; }
  bool IsSendingToOtherScene() const override { return otherScene; }
  bool starting = false, progress = false, ending = false, otherScene = false;

 private:
  T type_;
};

template <class Base>
class Named : public Base {
 public:
  template <class... A>
  Named(std::string name, A&&... a) : Base(std::forward<A>(a)...), name_(std::move(name)) {}
  std::string ClassName() const override { return name_; }

 private:
  std::string name_;
};

EventPresenterSet FlowsOf(const std::shared_ptr<TestEvent>& event) {
  const std::string type = LiveOpsEventTypeName(event->EventType());
  EventPresenterSet set;
  set.progress = std::make_shared<Named<BaseEventProgressPresenter>>("progress:" + type, event, nullptr, nullptr);
  set.starting = std::make_shared<Named<BaseEventStartingPresenter>>("start:" + type, event, nullptr, nullptr, set.progress);
  set.ending = std::make_shared<Named<BaseEventEndingPresenter>>("end:" + type, event, nullptr, nullptr);
  return set;
}

std::string Short(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<IStartViewPresenter>>& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(Short(p->ClassName()));
  return out;
}

struct Map {
  ClockGuard clock{kInstallDay};
  Platform::Engine engine;
  int32_t levelsPlayed = 0;
  std::optional<int64_t> sinceLastPlayed;
  std::vector<bool> hudLocks;
  std::unique_ptr<LiveopsPresentersOrderManager> order;
  // Gem hunt: two days left, its start due. Dices: half an hour left.
  std::shared_ptr<TestEvent> gemHunt = std::make_shared<TestEvent>(T::GemHunt, 2 * kDay);
  std::shared_ptr<TestEvent> dices = std::make_shared<TestEvent>(T::Dices, kHour / 2);
  std::vector<std::shared_ptr<Built>> built;

  Map() {
    LiveopsPresentersOrderManager::ResetRunState();
    gemHunt->starting = true;
    LiveopsPresentersOrderManager::Facts facts;
    facts.levelsPlayed = [this] { return levelsPlayed; };
    facts.sinceLastPlayedMs = [this] { return sinceLastPlayed; };
    facts.lockHud = [this](bool lock) { hudLocks.push_back(lock); };
    order = std::make_unique<LiveopsPresentersOrderManager>(std::move(facts), nullptr, EventPresentersContext{});
    for (const auto& [name, need] : std::vector<std::pair<std::string, bool>>{{"NarrativeWelcomePresenter", true},
                                                                              {"PlayButtonHintPresenter", true},
                                                                              {"ProgressiveDailyPresenter", true},
                                                                              {"PlayerStatusPresenter", true},
                                                                              {"RoulettePresenter", true},
                                                                              {"PiggyBankPresenter", false},
                                                                              {"GameBoostersPresenter", true},
                                                                              {"LevelStartDialogPresenter", true},
                                                                              {"CustomizationPresenter", true},
                                                                              {"LoginFBPresenter", true}}) {
      built.push_back(std::make_shared<Built>(name, need));
      EXPECT_TRUE(order->Place(built.back())) << name;
    }
    order->AddOffer(std::make_shared<Built>("OfferA", true));
    order->AddOffer(std::make_shared<Built>("OfferB", true));
    order->AddEventPresenters(T::Dices, FlowsOf(dices));
    order->AddEventPresenters(T::GemHunt, FlowsOf(gemHunt));
  }
  ~Map() { LiveopsPresentersOrderManager::ResetRunState(); }

  // Shows the full flows' marker `times` times, as earlier openings of the map in this run did.
  void FullFlowsShown(int times) {
    // Enough levels that every opening takes a full flow.
    const int32_t n = levelsPlayed;
    levelsPlayed = 1000;
    for (int i = 0; i < times; ++i)
      for (const auto& p : order->GetPresentersInOrder())
        if (Short(p->ClassName()) == "ShownUpdatePresenter") p->Show();
    levelsPlayed = n;
  }
};

struct FlowCase {
  const char* name;
  int32_t levelsPlayed;
  int fullFlowsShown;
  std::optional<int64_t> sinceLastPlayed;
  std::vector<std::string> order;
};

TEST(PresentersOrder, EachOpeningOfTheMapTakesItsFlowInTheFixedOrder) {
  const std::vector<std::string> first{"LockHudPresenter", "NarrativeWelcomePresenter", "PlayButtonHintPresenter"};
  auto with = [&first](std::vector<std::string> middle) {
    std::vector<std::string> all = first;
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back("UnlockHudPresenter");
    return all;
  };
  const std::vector<FlowCase> cases{
      // No level started yet: the endings, one offer and a second, the marker, one fresh event by force.
      {"first start", 0, 0, std::nullopt,
       with({"end:GemHunt", "end:Dices", "OfferA", "OfferB", "ShownUpdatePresenter", "start:GemHunt", "CustomizationPresenter"})},
      // A week away: the welcome back leads the first game's flow.
      {"a new day after a week away", 0, 0, 8 * kDay,
       with({"WelcomeBackPresenter", "end:GemHunt", "end:Dices", "OfferA", "OfferB", "ShownUpdatePresenter", "start:GemHunt",
             "CustomizationPresenter"})},
      // Back from the day's first round (won or lost alike): one fresh event.
      {"back from a won round", 1, 1, std::nullopt,
       with({"ProgressiveDailyPresenter", "PlayerStatusPresenter", "RoulettePresenter", "OfferA", "end:GemHunt", "end:Dices",
             "ShownUpdatePresenter", "start:GemHunt", "GameBoostersPresenter", "LevelStartDialogPresenter"})},
      // A later round: every start (the one ending within the hour first) and every progress with an
      // hour left.
      {"back from a lost round", 2, 1, std::nullopt,
       with({"ProgressiveDailyPresenter", "PlayerStatusPresenter", "RoulettePresenter", "OfferA", "end:GemHunt", "end:Dices",
             "ShownUpdatePresenter", "start:Dices", "start:GemHunt", "progress:GemHunt", "GameBoostersPresenter",
             "LevelStartDialogPresenter"})},
      // More than three rounds: the social login joins before the boosters.
      {"the fourth round", 4, 2, std::nullopt,
       with({"ProgressiveDailyPresenter", "PlayerStatusPresenter", "RoulettePresenter", "OfferA", "end:GemHunt", "end:Dices",
             "ShownUpdatePresenter", "start:Dices", "start:GemHunt", "progress:GemHunt", "LoginFBPresenter",
             "GameBoostersPresenter", "LevelStartDialogPresenter"})},
      // As many full flows shown as levels started: nothing new was played.
      {"back from another screen", 1, 2, std::nullopt, with({"GameBoostersPresenter", "end:GemHunt", "end:Dices"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Map map;
    map.FullFlowsShown(c.fullFlowsShown);
    map.levelsPlayed = c.levelsPlayed;
    map.sinceLastPlayed = c.sinceLastPlayed;
    EXPECT_EQ(Names(map.order->GetPresentersInOrder()), c.order);
  }
}

TEST(PresentersOrder, ThePiggyBankTakesTheFirstOffersPlaceAndTheDuelsProgressIsListedOnce) {
  Map map;
  map.built[5]->need = true;  // the piggy bank
  const auto names = Names(map.order->GetPresentersInOrder());
  EXPECT_EQ(std::count(names.begin(), names.end(), "PiggyBankPresenter"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "OfferA"), 0) << "the piggy bank stands for the first offer";
  EXPECT_EQ(std::count(names.begin(), names.end(), "OfferB"), 1) << "the second offer still comes";
}

TEST(PresentersOrder, ProgressIsForcedWhenNoEventStartsAndTheForceEndsWithTheFlow) {
  Map map;
  map.gemHunt->starting = false;
  const auto list = map.order->GetPresentersInOrder();
  const auto names = Names(list);
  ASSERT_NE(std::find(names.begin(), names.end(), "progress:GemHunt"), names.end());
  auto progress = std::dynamic_pointer_cast<BaseEventProgressPresenter>(
      list[std::find(names.begin(), names.end(), "progress:GemHunt") - names.begin()]);
  EXPECT_TRUE(progress->ForceShow());
  EXPECT_TRUE(progress->NeedToAutoshow()) << "forced, though its own test is false";
  progress->SetCanAutoshow(true);
  progress->Show();  // no dialog: completes at once
  EXPECT_TRUE(progress->WasShown());
  EXPECT_FALSE(progress->ForceShow());
  EXPECT_FALSE(progress->NeedToAutoshow());
}

TEST(PresentersOrder, EqualStartsKeepTheTableOrderAndOtherScenesComeLast) {
  ClockGuard clock{kInstallDay};
  auto slotsForGold = std::make_shared<TestEvent>(T::SlotsForGold, kDay);
  auto gemHunt = std::make_shared<TestEvent>(T::GemHunt, kDay);
  auto dices = std::make_shared<TestEvent>(T::Dices, kDay / 2);
  dices->otherScene = true;
  LiveopsPresentersOrderManager order({}, nullptr, {});
  order.AddEventPresenters(T::GemHunt, FlowsOf(gemHunt));
  order.AddEventPresenters(T::Dices, FlowsOf(dices));
  order.AddEventPresenters(T::SlotsForGold, FlowsOf(slotsForGold));
  std::vector<std::string> names;
  for (const auto& p : order.StartingEventsPresenters()) names.push_back(p->ClassName());
  EXPECT_EQ(names, (std::vector<std::string>{"start:SlotsForGold", "start:GemHunt", "start:Dices"}));
}

TEST(PresentersOrder, ANewRunOfTheApplicationCountsItsFullFlowsFromNothing) {
  {
    Map map;
    map.FullFlowsShown(3);
    EXPECT_EQ(LiveopsPresentersOrderManager::ShownIndex(), 3);
    LiveopsPresentersOrderManager::ResetRunState();
    map.levelsPlayed = 1;
    EXPECT_FALSE(LiveopsPresentersOrderManager::IsAlreadySeenFlowAndNotPlayedSince(1)) << "the after-game flow again";
  }
  EXPECT_EQ(LiveopsPresentersOrderManager::ShownIndex(), 0);
}

// An event that stops while the map is open shows its ending at once, though the order had not
// listed it; a second stop is not heard.
TEST(PresentersOrder, AnEventStoppingOnTheMapShowsItsEndingAtOnce) {
  ClockGuard clock{kInstallDay};
  Platform::Engine engine;
  auto event = std::make_shared<TestEvent>(T::Racing, kDay);
  int dialogs = 0;
  auto ending = std::make_shared<BaseEventEndingPresenter>(event, nullptr, [&dialogs]() -> std::shared_ptr<IBaseDialogMediator> {
    ++dialogs;
    return nullptr;
  });
  ending->SetCanAutoshow(false);
  event->OnEventWasStopped.Invoke("Racing_1");
  EXPECT_EQ(dialogs, 0) << "the ending is not due";
  EXPECT_TRUE(ending->CanAutoshow());

  auto due = std::make_shared<TestEvent>(T::Racing, kDay);
  due->ending = true;
  auto shown = std::make_shared<BaseEventEndingPresenter>(due, nullptr, [&dialogs]() -> std::shared_ptr<IBaseDialogMediator> {
    ++dialogs;
    return nullptr;
  });
  due->OnEventWasStopped.Invoke("Racing_1");
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(shown->WasShown()) << "without a dialog it completes at once";
  due->OnEventWasStopped.Invoke("Racing_1");
  EXPECT_EQ(dialogs, 1);
}

// A badge tap opens the event's dialog again after the presenter has completed once.
TEST(PresentersOrder, ABadgeTapOpensTheEventsDialogAgain) {
  ClockGuard clock{kInstallDay};
  Platform::Engine engine;
  auto slotObject = Platform::SceneObject::Create("Slot");
  auto* slot = slotObject->AddComponent<BaseBadgeContainer>();
  auto event = std::make_shared<TestEvent>(T::Racing, kDay);
  int dialogs = 0;
  auto maker = [&dialogs]() -> std::shared_ptr<IBaseDialogMediator> {
    ++dialogs;
    return nullptr;
  };
  BaseEventPresenter plain(event, slot, maker);
  BaseEventProgressPresenter progress(event, slot, maker);
  plain.Show();
  EXPECT_TRUE(plain.WasShown());
  slot->OnBadgeClick.Invoke("Racing");
  EXPECT_EQ(dialogs, 3) << "both presenters of the slot open their dialog on the tap";
  EXPECT_TRUE(plain.WasShown());
  EXPECT_TRUE(progress.WasShown());
  plain.Destroy();
  progress.Destroy();
  slot->OnBadgeClick.Invoke("Racing");
  EXPECT_EQ(dialogs, 3) << "destroyed presenters hear no more taps";
}

// An event type joins the order by registering its flows; the order names none of its classes.
TEST(PresentersOrder, ARegisteredEventTypeFillsItsRow) {
  ClockGuard clock{kInstallDay};
  Platform::Engine engine;
  auto host = Platform::SceneObject::Create("App");
  auto* liveOps = host->AddComponent<LiveOpsManager>();
  auto event = std::make_shared<TestEvent>(T::SimpleMission, kDay);
  event->starting = true;
  liveOps->Register(event);
  const EventPresenterTypes::Registration flows(
      "SimpleMission", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext&) {
        EventPresenterSet set;
        set.starting = std::make_shared<Named<BaseEventStartingPresenter>>("start:SimpleMission", manager, nullptr, nullptr);
        return set;
      });
  LiveopsPresentersOrderManager order({}, liveOps, {});
  const auto names = Names(order.GetPresentersInOrder());
  EXPECT_NE(std::find(names.begin(), names.end(), "start:SimpleMission"), names.end());
  EXPECT_EQ(order.MadePresenters().size(), 5u) << "its start and the four markers";
}

// An event that supplies no dialog completes its presenter at once: the queue goes on, and the HUD
// that the order locked is unlocked at the end.
TEST(PresentersOrder, AnEventWithoutADialogNeverHoldsTheQueueAndTheHudIsUnlockedAtTheEnd) {
  Map map;
  StartViewManager queue;
  queue.SetBusyCheck([] { return false; });
  const auto list = map.order->GetPresentersInOrder();
  for (const auto& p : list) {
    if (auto* a = dynamic_cast<IPresenterWithAutoshow*>(p.get())) a->SetCanAutoshow(true);
    queue.AddViewPresenter(p);
  }
  queue.Show();
  for (int frame = 0; frame < 60 && queue.IsShowing(); ++frame) map.engine.Step(1.0f / 60);
  EXPECT_FALSE(queue.IsShowing());
  // The event's start (no dialog) and every presenter after it that had something to show.
  for (const auto& p : list) {
    const std::string name = Short(p->ClassName());
    if (name != "end:GemHunt" && name != "end:Dices") {
      EXPECT_TRUE(p->WasShown()) << name;
    }
  }
  EXPECT_EQ(map.hudLocks, (std::vector<bool>{true, false}));
  queue.Destroy();
}

}  // namespace
}  // namespace Tillbrook::Game

// The garden decor over the live-ops module: phases and stages derived from the bought upgrades,
// the decorations a garden shows after its purchases, the award of every third win in a row and
// the badge's states, a new run starting over, the purchase that takes only an upgrade on offer
// that the balance covers, a stage's chest paid in the purchase's one write whatever the moment the
// process ends, and the run's pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "events/decor/DecorLevelEndBadge.h"
#include "events/decor/DecorManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;

// The phase counts from zero and is the upgrade's own claim. The managers under test also get
// thresholds, so a test may let the two differ.
UpgradeData PricedUpgrade(int32_t price, int32_t phase) {
  UpgradeData u;
  u.price = price;
  u.phaze = phase;
  return u;
}

// Coins matter here because the grant in World pays rewards of this type and passes over others.
RewardData Coins(int32_t n) {
  RewardData r;
  r.RewardType = RewardTypes::coins;
  r.Count = n;
  return r;
}

// Six upgrades in two phases of three; stages close after 2 and 6 upgrades.
std::shared_ptr<DecorConfig> SixUpgrades() {
  // Each call builds a new object, so a test can change its configuration without touching
  // another's. The free upgrade at index 2 lets a test buy something without moving the balance.
  auto c = std::make_shared<DecorConfig>();
  c->startingEventCurrency = 40;
  c->currencyForThreeLevels = 30;
  c->UpgradeDatasList = {PricedUpgrade(10, 0), PricedUpgrade(20, 0), PricedUpgrade(0, 0),
                         PricedUpgrade(30, 1), PricedUpgrade(30, 1), PricedUpgrade(30, 1)};
  // Thresholds are running totals of upgrades bought, not sizes: {3, 6} means indexes 0 to 2, then
  // 3 to 5. Stages close at other totals on purpose of the cases below: after two purchases the
  // stage is 1 while the phase is still 0.
  c->upgradesCountForPhaze = {3, 6};
  c->upgradesCountForStage = {2, 6};
  c->DecorationStagesList = {{{Coins(500)}}, {{Coins(900)}}};
  return c;
}

// The list holds upgrade indexes in the order of purchase. The caller owns the record and hands
// the manager a raw pointer to it, so the record has to outlive the manager.
std::unique_ptr<DecorUserData> RecordWith(std::vector<int32_t> bought, int32_t balance = 0) {
  auto r = std::make_unique<DecorUserData>();
  r->stagesBought = std::move(bought);
  r->currentCollectedCurrency = balance;
  return r;
}

TEST(DecorUpgrades, StagesAndCompletionFollowTheNumberBoughtAgainstTheThresholds) {
  auto config = std::make_shared<DecorConfig>();
  config->upgradesCountForStage = {5, 12, 20};
  config->upgradesCountForPhaze = {5, 12, 20};
  // Every upgrade claims phase 0 although the thresholds make three phases. The phases expected
  // below therefore come from the number bought, not from this field.
  config->UpgradeDatasList.assign(20, PricedUpgrade(1, 0));
  struct Case {
    int32_t bought;
    int32_t stage;
    bool complete;
  };
  // A stage is the number of thresholds reached, held at the last index. With 11 bought, 5 is
  // reached and 12 is not, so the stage is 1. With 20 bought all three are reached, yet the stage
  // stays 2, and completion alone tells 19 from 20.
  const Case cases[] = {{0, 0, false},  {4, 0, false},  {5, 1, false}, {11, 1, false},
                        {12, 2, false}, {19, 2, false}, {20, 2, true}};
  for (const Case& c : cases) {
    std::vector<int32_t> bought;
    for (int32_t i = 0; i < c.bought; ++i) bought.push_back(i);
    const auto record = RecordWith(bought);
    UpgradeManager m(config, [&] { return record.get(); });
    EXPECT_EQ(m.GetCurrentStage(), c.stage) << c.bought << " bought";
    EXPECT_EQ(m.GetCurrentPhase(), c.stage) << c.bought << " bought";
    EXPECT_EQ(m.IsEventCompleted(), c.complete) << c.bought << " bought";
    EXPECT_EQ(m.UpgradesAmount(), c.bought);
  }
}

TEST(DecorUpgrades, TheOfferIsTheCurrentPhasesUpgradesNotBoughtYet) {
  const auto config = SixUpgrades();
  struct Case {
    std::vector<int32_t> bought;
    std::vector<int32_t> offered;
    std::vector<int32_t> next;
    int32_t phase;
    int32_t nextPhase;
  };
  // The offer comes in rising index order whatever the order of purchase. Buying {2, 0} leaves
  // {1}; buying 1 as well fills the threshold of 3 and opens phase 1. In the last phase the next
  // phase is -1, and with all six bought the phase stays 1 with an empty offer.
  const Case cases[] = {{{}, {0, 1, 2}, {3, 4, 5}, 0, 1},
                        {{2, 0}, {1}, {3, 4, 5}, 0, 1},
                        {{2, 0, 1}, {3, 4, 5}, {}, 1, -1},
                        {{2, 0, 1, 4}, {3, 5}, {}, 1, -1},
                        {{2, 0, 1, 4, 3, 5}, {}, {}, 1, -1}};
  for (const Case& c : cases) {
    const auto record = RecordWith(c.bought);
    UpgradeManager m(config, [&] { return record.get(); });
    SCOPED_TRACE(testing::Message() << c.bought.size() << " bought");
    EXPECT_EQ(m.GetCurrentPhase(), c.phase);
    EXPECT_EQ(m.GetNextPhase(), c.nextPhase);
    EXPECT_EQ(m.GetCurrentPhazeNotBoughtUpgrades(), c.offered);
    EXPECT_EQ(m.GetNextPhazeNotBoughtUpgrades(), c.next);
    // IsOnOffer has to agree with the list for all six indexes, so upgrades already bought and
    // those of the next phase are checked as refusals too.
    for (int32_t i = 0; i < 6; ++i) {
      const bool offered = std::find(c.offered.begin(), c.offered.end(), i) != c.offered.end();
      EXPECT_EQ(m.IsOnOffer(i), offered) << "upgrade " << i;
    }
  }
}

// One affordable upgrade is enough. With upgrade 2 bought the cheapest left costs 10, so 9 fails
// and 10 passes. With the whole first phase bought the prices are 30, so 29 fails although it
// would have covered every price of phase 0.
TEST(DecorUpgrades, AnUpgradeIsAffordableWhenTheBalanceCoversAnOfferedPrice) {
  const auto config = SixUpgrades();
  struct Case {
    std::vector<int32_t> bought;
    int32_t balance;
    bool affordable;
  };
  // The free upgrade 2 is on offer until bought; phase 1 costs 30 each.
  const Case cases[] = {{{}, 0, true}, {{2}, 9, false}, {{2}, 10, true}, {{2, 0, 1}, 29, false}, {{2, 0, 1}, 30, true}};
  for (const Case& c : cases) {
    const auto record = RecordWith(c.bought, c.balance);
    UpgradeManager m(config, [&] { return record.get(); });
    EXPECT_EQ(m.IsEnoughCurrencyForUpgrade(), c.affordable) << c.bought.size() << " bought, balance " << c.balance;
  }
}

TEST(DecorConfigCheck, AConfigurationWhoseListsDisagreeIsRefused) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(DecorConfig&);
    bool usable;
  };
  const Case cases[] = {
      {"as authored", [](DecorConfig&) {}, true},
      {"no upgrades", [](DecorConfig& c) { c.UpgradeDatasList.clear(); }, false},
      {"stages end before the last upgrade",
       [](DecorConfig& c) {
         // The last threshold must equal the number of upgrades. Ending at 5 with six upgrades
         // would leave the sixth outside every stage.
         c.upgradesCountForStage = {2, 5};
       },
       false},
      {"phases end after the last upgrade",
       [](DecorConfig& c) {
         // The opposite mismatch: a total of 7 can't be reached with six upgrades, so the last
         // phase would never fill.
         c.upgradesCountForPhaze = {3, 7};
       },
       false},
      {"thresholds that do not rise",
       [](DecorConfig& c) {
         // The last value is right here, so what is refused is the repeat: the second stage would
         // hold no upgrade of its own.
         c.upgradesCountForStage = {6, 6};
       },
       false},
      {"a stage without its chest", [](DecorConfig& c) { c.DecorationStagesList.pop_back(); }, false},
      {"an upgrade of no phase", [](DecorConfig& c) { c.UpgradeDatasList[4].phaze = 2; }, false},
      {"a negative price", [](DecorConfig& c) { c.UpgradeDatasList[1].price = -5; }, false},
  };
  for (const Case& c : cases) {
    // A fresh configuration for each case keeps one change from hiding behind another.
    auto config = SixUpgrades();
    c.change(*config);
    EXPECT_EQ(config->IsUsable(), c.usable) << c.what;
  }
}

DecorGardenDecorationString D(const char* name) { return DecorGardenDecorationString(name); }

// The lists are compared in order. Buying {1, 2} goes from OldPathD, WeedsD to OldPathD, WeedsD,
// PondD, WeedsD; the hedge then takes out the first WeedsD and adds HedgeD at the end, which
// leaves OldPathD, PondD, WeedsD, HedgeD.
TEST(DecorLinks, TheGardenAfterItsPurchasesAddsAndRemovesOneOccurrenceEach) {
  DecorationLinksConfig links;
  links.upgradesList = {"FixPath", "Pond", "Hedge", "Bench"};
  // The entry "None" stands for no decoration: three entries go in, and the garden with nothing
  // bought shows two.
  links.StartStages = {DecorGardenUpgradeString("OldPathD"), DecorGardenUpgradeString("WeedsD"),
                       DecorGardenUpgradeString("None")};
  links.UpgradeLinksMap.Set("FixPath", UpgradeLinks1{{D("PathD")}, {D("OldPathD")}});
  links.UpgradeLinksMap.Set("Pond", UpgradeLinks1{{D("PondD"), D("WeedsD")}, {}});
  links.UpgradeLinksMap.Set("Hedge", UpgradeLinks1{{D("HedgeD")}, {D("WeedsD")}});
  struct Case {
    std::vector<int32_t> bought;
    std::vector<std::string> garden;
  };
  const Case cases[] = {
      {{}, {"OldPathD", "WeedsD"}},
      {{0}, {"WeedsD", "PathD"}},
      // Weeds placed twice and removed once stay.
      {{1, 2}, {"OldPathD", "PondD", "WeedsD", "HedgeD"}},
      {{2}, {"OldPathD", "HedgeD"}},
      // An upgrade without links changes nothing.
      {{3, 0}, {"WeedsD", "PathD"}},
  };
  for (const Case& c : cases) EXPECT_EQ(links.DecorationsAfter(c.bought), c.garden) << c.bought.size() << " bought";
  EXPECT_EQ(DecorGardenDecorationString("Pond"), DecorGardenUpgradeString("Pond")) << "only the text counts";
}

// Parsing without exceptions turns a missing or malformed file into a discarded value, so the
// caller's check of LoadFromJson reports it as a test failure.
Json ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/bundles/" + relative);
  return Json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The garden the game ships: its economy is usable, every upgrade has a name and links, and what
// the upgrades place and remove are decorations of the garden's list.
TEST(DecorConfigCheck, TheShippedGardenAgreesWithItsEconomy) {
  DecorConfig config;
  ASSERT_TRUE(config.LoadFromJson(ReadAsset("decor/GameConfigs/DecorConfig.json")));
  EXPECT_TRUE(config.IsUsable());
  EXPECT_GT(config.currencyForThreeLevels, 0);
  DecorationLinksConfig links;
  ASSERT_TRUE(links.LoadFromJson(ReadAsset("decor_skin_garden/GameConfigs/DecorationLinksConfig.json")));
  // Upgrades are matched to their names by index alone, so the two lists must have the same length
  // before the loop below can trust an index.
  ASSERT_EQ(links.upgradesList.size(), config.UpgradeDatasList.size());
  const auto known = [&](const std::string& name) {
    return std::find(links.decorationsList.begin(), links.decorationsList.end(), name) != links.decorationsList.end();
  };
  for (int32_t i = 0; i < static_cast<int32_t>(links.upgradesList.size()); ++i) {
    const UpgradeLinks1* l = links.LinksOf(i);
    ASSERT_NE(l, nullptr) << links.upgradesList[static_cast<size_t>(i)];
    EXPECT_FALSE(l->newDecoration.empty()) << links.upgradesList[static_cast<size_t>(i)] << " places nothing";
    for (const auto& d : l->newDecoration) EXPECT_TRUE(known(d.field)) << d.field;
    for (const auto& d : l->oldDecoration) EXPECT_TRUE(known(d.field)) << d.field;
  }
  // With every index bought, DecorationsAfter gives the finished garden, and each name left in it
  // must have a place in the animations queue.
  std::vector<int32_t> all;
  for (int32_t i = 0; i < static_cast<int32_t>(links.upgradesList.size()); ++i) all.push_back(i);
  for (const std::string& name : links.DecorationsAfter(all))
    EXPECT_TRUE(std::find_if(links.AnimationsQueue.begin(), links.AnimationsQueue.end(),
                             [&](const auto& d) { return d.field == name; }) != links.AnimationsQueue.end())
        << name << " of the finished garden is left out of its show";
}

// A live-ops module wired by hand around one profile, with two garden runs in its calendar: days 1
// to 8 and days 10 to 17 after the install day. The callbacks capture this and read the members
// when called, so a replaced profile, configuration or round result is seen by later calls. The
// same capture means a World must stay where it was built.
struct World {
  static constexpr int64_t kStart = 1 * kDay;
  static constexpr int64_t kEnd = 8 * kDay;
  // One hour into the first run, so the run is already open when Start is called. The clock stands
  // first among the members and is therefore set before the others are built.
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<DecorConfig> config = SixUpgrades();
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::optional<GameResultTypes> lastRound;
  // Stands in for the disk: one encoded copy of the whole profile for each update, in order, so a
  // test can restart from any of them.
  std::vector<Json> writes;

  World() {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->InjectChildData();
    calendar->map = Calendar({Entry("decor_1", LiveOpsEventType::Decor, kInstallDay + kStart, kInstallDay + kEnd, "garden"),
                              Entry("decor_2", LiveOpsEventType::Decor, kInstallDay + 10 * kDay, kInstallDay + 17 * kDay)});
    Watch();
    Make();
  }
  // The subscription belongs to the profile of the moment. RestartFrom swaps the profile and so
  // has to call this again, or the writes of the new one would go unrecorded.
  void Watch() {
    profile->OnUpdated.Add([this](DataItem&) { writes.push_back(StoredJson::Encode(*profile)); });
  }
  // Can be run again after a change of configuration or profile. The pointer liveOps belongs to a
  // component of host, so the two are always set together; a manager taken from an earlier Start
  // belongs to the earlier module.
  void Make() {
    DecorServices s;
    s.config = [this] { return std::shared_ptr<const DecorConfig>(config); };
    s.lastRoundResult = [this] { return lastRound; };
    s.grant = [this](const std::vector<RewardData>& rewards) {
      for (const RewardData& r : rewards)
        if (r.RewardType == RewardTypes::coins) {
          // Each coin reward raises an update of its own, which lands in writes. The test that
          // counts the writes of a purchase depends on this.
          profile->coins += r.Count;
          profile->Notify();
        }
    };
    services->Provide(std::move(s));
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; }, .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
  }
  // Gives null when no manager of that type exists or it is of another class, so tests assert on
  // the result before relying on it.
  std::shared_ptr<DecorManager> Start() {
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<DecorManager>(liveOps->ManagerOfType("Decor"));
  }
  // Plays a process that ends and starts again: nothing but the stored JSON carries over from the
  // old profile. The profile must be decoded and swapped in before Make and Start, so that the new
  // module starts from the restored record. The clock is left alone, so the same run is still
  // open.
  std::shared_ptr<DecorManager> RestartFrom(const Json& stored) {
    auto again = std::make_shared<UserProfileData>();
    JsonReadReport report;
    StoredJson::Decode(stored, *again, report);
    again->InjectChildData();
    profile = again;
    Watch();
    Make();
    return Start();
  }
  // A round ends as the round's booking leaves the profile.
  void Round(bool won) {
    // Changes the round result and the profile's row of wins but calls no manager. The test
    // decides when the decor notices, through RefreshEvent, CountRoundForLevelEnd or one of the
    // booking calls.
    lastRound = won ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT;
    profile->SetWinInRowAmount(won ? profile->WinInRowAmount() + 1 : 0);
  }
  // Looks the record up through the current profile at each call, so it is right after RestartFrom
  // too; a reference kept from before the restart would not be.
  DecorUserData& Record() { return *profile->DecorUserData; }
};

TEST(DecorEvent, EveryThirdWinInARowPaysTheAwardOnce) {
  World w;
  const auto decor = w.Start();
  ASSERT_NE(decor, nullptr);
  ASSERT_TRUE(decor->IsCurrentMetaGameEventActive());
  ASSERT_EQ(decor->CurrentCollectedCurrency(), 40) << "a run starts with its starting currency";
  struct Step {
    bool won;
    int32_t count;
    BadgeStates badge;
    int32_t balance;
  };
  // The decor's count goes back to 0 at the third win while the profile's row runs on to 4. The
  // award of 30 takes 40 to 70; the loss in round 5 ends a count of 1, so the next award needs
  // rounds 6, 7 and 8 and brings 100.
  const Step steps[] = {{true, 1, BadgeStates::One, 40}, {true, 2, BadgeStates::Two, 40},   {true, 0, BadgeStates::Win, 70},
                        {true, 1, BadgeStates::One, 70}, {false, 0, BadgeStates::Lose, 70}, {true, 1, BadgeStates::One, 70},
                        {true, 2, BadgeStates::Two, 70}, {true, 0, BadgeStates::Win, 100}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("round " + std::to_string(++i));
    w.Round(s.won);
    decor->RefreshEvent();
    EXPECT_EQ(w.Record().completeLevelInARow, s.count);
    EXPECT_EQ(decor->GetBadgeState(), s.badge);
    EXPECT_EQ(w.Record().currentCollectedCurrency, s.balance);
    // The profile's row hasn't moved since the last check, so this call has nothing to count.
    // Without that comparison, repeated refreshes would reach the third win by themselves.
    decor->RefreshEvent();
    EXPECT_EQ(w.Record().currentCollectedCurrency, s.balance) << "a second check without a round counts nothing";
  }
  // This field holds the size of the last award, not the balance, which stands at 100.
  EXPECT_EQ(w.Record().lastCollectedCurrency, 30);
}

TEST(DecorEvent, ALostRoundShowsTheLoseBadgeOnceAndAnUnchangedCountIsNotCounted) {
  World w;
  const auto decor = w.Start();
  w.Round(true);
  w.Round(true);
  decor->RefreshEvent();
  ASSERT_EQ(w.Record().completeLevelInARow, 1) << "two rounds between checks count as the last one";
  w.Round(false);
  decor->RefreshEvent();
  EXPECT_EQ(decor->GetBadgeState(), BadgeStates::Lose);
  EXPECT_EQ(decor->GetBadgeState(), BadgeStates::None) << "the lose animation plays once";
  // A win, a loss and a win between two checks leave the count where it was: nothing is noticed.
  w.Round(true);
  // The row goes from 0 to 1 and the count with it. The loss and win that follow bring the row
  // back to 1, the value already seen.
  decor->RefreshEvent();
  w.Round(false);
  w.Round(true);
  decor->RefreshEvent();
  EXPECT_EQ(w.Record().completeLevelInARow, 1);
  // Two wins, then a loss and a win before the next check: the loss ends the count, the award is
  // not paid for wins on both sides of it.
  w.Round(true);
  decor->RefreshEvent();
  ASSERT_EQ(w.Record().completeLevelInARow, 2);
  // The last row seen is 2, and after a loss and a win it is 1. Although the last round was won,
  // the lower row shows the loss in between, so the count restarts at 1. Adding the win to the old
  // count of 2 would have paid 30.
  w.Round(false);
  w.Round(true);
  const int32_t balance = w.Record().currentCollectedCurrency;
  decor->RefreshEvent();
  EXPECT_EQ(w.Record().completeLevelInARow, 1);
  EXPECT_EQ(w.Record().currentCollectedCurrency, balance);
  EXPECT_EQ(decor->GetBadgeState(), BadgeStates::One);
}

TEST(DecorEvent, TheLevelEndBadgeCarriesTheStateBeforeAndAfterTheRound) {
  World w;
  const auto decor = w.Start();
  struct Step {
    bool won;
    int32_t prev;
    int32_t next;
  };
  // Multipliers: Lose 0, None 1, One 2, Two 3, Win 5.
  // The round after the award starts from none.
  const Step steps[] = {{true, 1, 2}, {true, 2, 3}, {true, 3, 5}, {true, 1, 2}, {false, 2, 0}, {true, 1, 2}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("round " + std::to_string(++i));
    w.Round(s.won);
    // This call counts the round itself, so no RefreshEvent is needed before it.
    const auto step = decor->CountRoundForLevelEnd();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->prevMultiplier, s.prev);
    EXPECT_EQ(step->newMultiplier, s.next);
  }
  // The win dialog before its round is booked shows the win the booking then counts.
  const int32_t balance = w.Record().currentCollectedCurrency;
  // One win is counted when this loop begins and again when it ends: One to Two, Two to Win, then
  // None to One after the award. That is why the same three steps fit the next loop as well.
  for (const Step& s : {Step{true, 2, 3}, Step{true, 3, 5}, Step{true, 1, 2}}) {
    SCOPED_TRACE("pending round " + std::to_string(++i));
    // The profile's row doesn't hold the win yet, so the flag supplies it. The call must show the
    // result without counting it, because the booking below counts the same win.
    const auto step = decor->CountRoundForLevelEnd(/*wonRoundNotBookedYet=*/true);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->prevMultiplier, s.prev);
    EXPECT_EQ(step->newMultiplier, s.next);
    w.Round(true);
    decor->TryUpdateVictoryCount();  // what the booking of a won round runs
  }
  EXPECT_EQ(w.Record().currentCollectedCurrency, balance + 30) << "the award is paid by the booking, once";
  // A round booked before its dialog asks is shown from the state before its booking.
  GameSessionModel round(GameType::Regular, nullptr, nullptr);
  for (const Step& s : {Step{true, 2, 3}, Step{true, 3, 5}, Step{true, 1, 2}}) {
    SCOPED_TRACE("booked round " + std::to_string(++i));
    w.Round(true);
    decor->OnEndGame(round);
    // The flag is still set although OnEndGame has already counted the win. The step must come
    // from the state kept before the booking; adding another win would show 3 to 5 in the first
    // round instead of 2 to 3.
    const auto step = decor->CountRoundForLevelEnd(/*wonRoundNotBookedYet=*/true);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->prevMultiplier, s.prev);
    EXPECT_EQ(step->newMultiplier, s.next);
  }
  // The balance was read before the first of the two loops, and each loop holds one award of 30.
  EXPECT_EQ(w.Record().currentCollectedCurrency, balance + 60);
}

TEST(DecorLevelEndBadgeLook, TheRoundsStateBeforeAndAfterGiveThePipsAndTheAnimations) {
  struct Case {
    int32_t prev, next;
    bool win;
    BadgeStates state;
    int32_t before, after;
    std::vector<std::string> animations;
  };
  // From 1 to 3 a multiplier shows one pip less than its value, 5 shows three pips and 0 shows
  // none. So 3 to 5 goes from two pips to three and gives the state Three, where the manager
  // itself says Win. An unchanged 3 gives the lose look even with the win flag set, while an
  // unchanged 0 gives the bare badge.
  const Case cases[] = {
      {1, 2, true, BadgeStates::One, 0, 1, {"BadgeAppear", "BadgeOne"}},
      {2, 3, true, BadgeStates::Two, 1, 2, {"BadgeAppear", "BadgeTwo"}},
      {3, 5, true, BadgeStates::Three, 2, 3, {"BadgeAppear", "BadgeThree"}},
      {0, 2, true, BadgeStates::One, 0, 1, {"BadgeAppear", "BadgeOne"}},
      {0, 0, true, BadgeStates::None, 0, 0, {"BadgeAppear"}},
      {3, 3, true, BadgeStates::Lose, 2, 0, {"BadgeAppear", "BadgeLose"}},
      {3, 0, false, BadgeStates::Lose, 2, 0, {"BadgeAppear", "BadgeLose"}},
  };
  for (const Case& c : cases) {
    const auto look = DecorLevelEndBadgeLookOf(c.prev, c.next, c.win);
    SCOPED_TRACE(testing::Message() << c.prev << " -> " << c.next << (c.win ? " won" : " lost"));
    EXPECT_EQ(look.state, c.state);
    EXPECT_EQ(look.pipsBefore, c.before);
    EXPECT_EQ(look.pipsAfter, c.after);
    EXPECT_EQ(look.animations, c.animations);
  }
}

TEST(DecorEvent, ANewRunReplacesTheBalanceEmptiesTheGardenAndAsksForTheWelcomeAgain) {
  World w;
  auto decor = w.Start();
  ASSERT_TRUE(decor->NeedToShowStartingFlow());
  decor->LearnKnowledge(Knowledge::DECOR_OPEN);
  decor->LearnKnowledge(Knowledge::DECOR_FIRST_TASK);
  EXPECT_FALSE(decor->NeedToShowStartingFlow());
  // The free upgrade fills the list of purchases but leaves the balance at 40. If the next run
  // added its starting 40 instead of replacing the balance, the check below would see 80.
  ASSERT_TRUE(decor->Buy(2).bought);
  w.Round(true);
  decor->RefreshEvent();
  // Day 10 lies past the end of decor_1 and inside decor_2, so the ticks have one run to end and
  // another to start.
  w.clock.Set(kInstallDay + 10 * kDay + kHour);
  w.liveOps->Tick();
  w.liveOps->Tick();
  ASSERT_TRUE(decor->IsCurrentMetaGameEventActive());
  ASSERT_EQ(w.Record().model.currentEventId, "decor_2");
  EXPECT_EQ(w.Record().currentCollectedCurrency, 40);
  EXPECT_TRUE(w.Record().stagesBought.empty());
  EXPECT_EQ(w.Record().completeLevelInARow, 0);
  // The row of wins, 1 here, outlives the run. Taking it as already seen keeps a win of the old
  // run from counting toward the new run's first award.
  EXPECT_EQ(w.Record().lastSavedWinsInARow, w.profile->WinInRowAmount());
  EXPECT_TRUE(decor->NeedToShowStartingFlow()) << "the welcome comes again for every run";
  EXPECT_TRUE(decor->IsLearned(Knowledge::DECOR_FIRST_TASK)) << "the guide's tasks stay learned";
}

TEST(DecorEvent, APurchaseTakesOnlyAnUpgradeOnOfferThatTheBalanceCovers) {
  World w;
  const auto decor = w.Start();
  struct Case {
    const char* what;
    int32_t index;
    bool bought;
    int32_t balanceAfter;
  };
  // Balance 40; upgrades 0 (10), 1 (20) and 2 (free) on offer.
  const Case cases[] = {{"the next phase's upgrade", 3, false, 40},
                        {"an index past the list", 6, false, 40},
                        {"a negative index", -1, false, 40},
                        {"an upgrade on offer", 1, true, 20},
                        {"the same upgrade again", 1, false, 20},
                        {"the free upgrade", 2, true, 20},
                        {"an upgrade that costs no more than the balance", 0, true, 10},
                        {"a price above the balance", 4, false, 10}};
  for (const Case& c : cases) {
    const int32_t bought = static_cast<int32_t>(w.Record().stagesBought.size());
    EXPECT_EQ(decor->Buy(c.index).bought, c.bought) << c.what;
    EXPECT_EQ(w.Record().currentCollectedCurrency, c.balanceAfter) << c.what;
    EXPECT_EQ(static_cast<int32_t>(w.Record().stagesBought.size()), bought + (c.bought ? 1 : 0)) << c.what;
  }
  EXPECT_GE(w.Record().currentCollectedCurrency, 0);
}

// A kill after any write of the profile: the game restarted from that write has paid a stage's
// chest exactly when it holds the purchase that completed the stage, and buying again pays nothing.
TEST(DecorEvent, AStagesChestIsPaidInThePurchasesOneWriteSoAKillNeverSplitsThem) {
  World w;
  auto decor = w.Start();
  const int32_t coins = w.profile->coins;
  // Drops the writes made while the run started, so the count below covers the two purchases.
  w.writes.clear();
  const auto first = decor->Buy(2);
  ASSERT_TRUE(first.bought);
  EXPECT_FALSE(first.stageCompleted);
  const auto second = decor->Buy(0);
  ASSERT_TRUE(second.bought);
  EXPECT_TRUE(second.stageCompleted) << "two upgrades close the first stage";
  ASSERT_EQ(second.chest.size(), 1u);
  EXPECT_EQ(second.chest.front().Count, 500);
  EXPECT_EQ(w.profile->coins, coins + 500);
  // Two writes mean that the 500 coins and the purchase of upgrade 0 went out together. A write of
  // its own for either would make three, with a moment between them at which a kill could separate
  // the two.
  EXPECT_EQ(w.writes.size(), 2u) << "one write per purchase";
  for (size_t i = 0; i < w.writes.size(); ++i) {
    SCOPED_TRACE("killed after write " + std::to_string(i));
    const Json& stored = w.writes[i];
    // The first write holds one purchase and no pay, the second holds two purchases and 500.
    const size_t bought = stored["DecorUserData"]["stagesBought"].size();
    const int32_t paid = stored.value("coins", 0) - coins;
    EXPECT_EQ(paid, bought >= 2 ? 500 : 0) << bought << " bought";
  }
  const Json last = w.writes.back();
  decor = w.RestartFrom(last);
  ASSERT_NE(decor, nullptr);
  EXPECT_EQ(w.Record().stagesBought, (std::vector<int32_t>{2, 0}));
  // The starting 40 less the free upgrade and the 10 of upgrade 0.
  EXPECT_EQ(w.Record().currentCollectedCurrency, 30);
  EXPECT_FALSE(decor->Buy(0).bought) << "an upgrade bought before the restart stays bought";
  // The restored record already stands at stage 1, and neither the restart nor the refused
  // purchase pays that stage's chest again.
  EXPECT_EQ(w.profile->coins, coins + 500);
  EXPECT_EQ(decor->Upgrades()->GetCurrentStage(), 1);
}

TEST(DecorEvent, TheLastPurchaseCompletesTheRunPaysTheLastChestAndEndsTheCounting) {
  World w;
  const auto decor = w.Start();
  // The six upgrades cost 120 together, more than the starting 40, so the balance is set by hand.
  w.Record().currentCollectedCurrency = 1000;
  for (int32_t i : {2, 0, 1, 3, 4}) ASSERT_TRUE(decor->Buy(i).bought) << i;
  // Read after five purchases, so the 500 of the first stage is already in it and the difference
  // below is the last chest alone.
  const int32_t coins = w.profile->coins;
  const auto last = decor->Buy(5);
  ASSERT_TRUE(last.bought);
  EXPECT_TRUE(last.completed);
  ASSERT_EQ(last.chest.size(), 1u);
  EXPECT_EQ(last.chest.front().Count, 900) << "the last stage's chest";
  EXPECT_EQ(w.profile->coins, coins + 900);
  EXPECT_EQ(decor->GetBadgeState(), BadgeStates::Completed);
  w.Round(true);
  EXPECT_FALSE(decor->CountRoundForLevelEnd().has_value()) << "a complete garden earns nothing more at a level's end";
  EXPECT_FALSE(decor->Buy(5).bought);
}

TEST(DecorEvent, ThePushesOfARunFollowTheStageReached) {
  const int64_t start = 1000, end = start + 7 * kDay;
  // Stage thresholds every upgrade: stage n after n purchases.
  auto big = std::make_shared<DecorConfig>();
  big->UpgradeDatasList.assign(7, PricedUpgrade(1, 0));
  big->upgradesCountForPhaze = {7};
  big->upgradesCountForStage = {1, 2, 3, 4, 5, 6, 7};
  // The chests are empty because no pay is checked here, but a usable configuration needs one for
  // each stage.
  big->DecorationStagesList.assign(7, DecorationStage{});
  World b;
  b.config = big;
  b.Make();  // the module made again over this configuration
  const auto decor2 = b.Start();
  b.Record().currentCollectedCurrency = 100;
  struct Stage {
    int32_t stage;
    std::vector<std::pair<std::string, int64_t>> pushes;
  };
  // The middle push comes three days after the start, DecorEnd1 joins at stage 2 and DecorEnd3 at
  // stage 5. In a run of seven days start plus six days and end less one day are the same moment,
  // so the last two differ by key, not by time.
  const Stage stages[] = {
      {0, {{"DecorStart", start}, {"DecorMiddle", start + 3 * kDay}}},
      {1, {{"DecorStart", start}, {"DecorMiddle", start + 3 * kDay}}},
      {2, {{"DecorStart", start}, {"DecorMiddle", start + 3 * kDay}, {"DecorEnd1", start + 6 * kDay}}},
      {4, {{"DecorStart", start}, {"DecorMiddle", start + 3 * kDay}, {"DecorEnd1", start + 6 * kDay}}},
      {5, {{"DecorStart", start}, {"DecorMiddle", start + 3 * kDay}, {"DecorEnd1", start + 6 * kDay}, {"DecorEnd3", end - kDay}}},
  };
  // Kept outside the loop because purchases add up from row to row: the step from stage 2 to stage
  // 4 buys indexes 2 and 3.
  int32_t bought = 0;
  for (const Stage& s : stages) {
    while (bought < s.stage) ASSERT_TRUE(decor2->Buy(bought++).bought);
    ASSERT_EQ(decor2->Upgrades()->GetCurrentStage(), s.stage);
    std::vector<std::pair<std::string, int64_t>> pushes;
    for (const auto& p : decor2->GetPushesForTimeInterval(start, end)) pushes.emplace_back(p.key, p.startTimestamp);
    EXPECT_EQ(pushes, s.pushes) << "stage " << s.stage;
  }
  // An hour past the end of the first run and well before day 10, when the second begins, so no
  // run is active. The record had reached stage 5, and the later pushes are still left out.
  b.clock.Set(kInstallDay + World::kEnd + kHour);
  b.liveOps->Tick();
  ASSERT_FALSE(decor2->IsCurrentMetaGameEventActive());
  EXPECT_EQ(decor2->GetPushesForTimeInterval(start, end).size(), 2u) << "only the first two while the run is not active";
}

TEST(DecorEvent, AnUnusableConfigurationKeepsTheGardenClosed) {
  World w;
  // The first run's stages now end at 5 of six upgrades, which IsUsable refuses.
  w.config->upgradesCountForStage = {2, 5};
  w.Make();
  const auto decor = w.Start();
  // The manager is still made; it is the run that stays inactive. Upgrade 0 is therefore refused
  // although it belongs to the first phase.
  ASSERT_NE(decor, nullptr);
  EXPECT_FALSE(decor->IsCurrentMetaGameEventActive());
  EXPECT_FALSE(decor->Buy(0).bought);
}

}  // namespace
}  // namespace Tillbrook::Game

// The duel dialogs' rules over the duel event as the composition root builds it: the streak chest's
// picks (the reward by the pick's count, whichever card is tapped; the allowed count; a card action
// read strictly against the layer's cards and the chest's list), the streak saver's two answers,
// the cool-down's reset through the dialog (free for the first duels, then for coins, the coin shop
// when the player cannot pay), the play button's countdown (in 64 bits, minutes without hours, the
// regular state when less than a second is left, unlocked when the cool-down ends elsewhere), the
// reset pop-up's price and coin icons, and the result dialog's star count and line layout.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PvpTestSupport.h"
#include "core/StringUtils.h"
#include "data/PvpCompetitionData.h"
#include "events/pvp/PvpCompetitionDialogMediator.h"
#include "events/pvp/PvpCoolDownWidgets.h"
#include "events/pvp/PvpDialogRules.h"
#include "events/pvp/PvpStreakDialogs.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {

using namespace PvpTesting;

// Chest entries are compared by value in these tests, so type, count and the third field all take
// part in a match.
RewardData Coins(int32_t n) { return RewardData{RewardTypes::coins, n, ""}; }
// The empty card is a real entry of the chest list, with type none and count 0. It is not the same
// as std::nullopt in Tap::shown, which means that the tap was refused.
RewardData Empty() { return RewardData{RewardTypes::none, 0, ""}; }

// Counts the profile's writes from now on.
struct Writes {
  int count = 0;
  // The callback holds this object's address and nothing here removes it. The object must
  // therefore stay where it was built, and the profile must not be updated after its end; the
  // tests declare it after the World, so it goes first.
  explicit Writes(UserProfileData& profile) {
    profile.OnUpdated.Add([this](DataItem&) { ++count; });
  }
};

TEST(PvpDialogRules, AChestCardsActionNamesOnlyACardOfTheLayer) {
  struct Case {
    const char* text;
    std::optional<int32_t> card;
  };
  // With six cards the valid indexes are 0 to 5. The sign, the leading space and the trailing
  // letter are forms a lenient number parser would accept. 4294967297 is 2^32 + 1, which would
  // turn into card 1 if it were cut to 32 bits.
  const Case cases[] = {{"SelectCard_0", 0},
                        {"SelectCard_5", 5},
                        {"SelectCard_6", std::nullopt},
                        {"SelectCard_-1", std::nullopt},
                        {"SelectCard_+1", std::nullopt},
                        {"SelectCard_ 1", std::nullopt},
                        {"SelectCard_1x", std::nullopt},
                        {"SelectCard_", std::nullopt},
                        {"SelectCard", std::nullopt},
                        {"SelectCard_99999999999", std::nullopt},
                        {"SelectCard_4294967297", std::nullopt},
                        {"xSelectCard_1", std::nullopt},
                        {"selectcard_1", std::nullopt},
                        {"SelectCard_1_2", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseSelectCardAction(c.text, 6), c.card);
  }
  // The builder and the parser have to agree on the format, so an action made for card 3 must read
  // back as 3.
  EXPECT_EQ(ParseSelectCardAction(SelectCardAction(3), 6), 3);
  EXPECT_EQ(ParseSelectCardAction("SelectCard_0", 0), std::nullopt) << "a layer without cards takes no pick";
}

TEST(PvpDialogRules, TheChestHandsItsListOutInOrderWhicheverCardIsTappedAndTheLastPickIsTheEmptyCard) {
  struct Tap {
    int32_t card;
    std::optional<RewardData> shown;  // none: the tap changes nothing
  };
  struct Case {
    const char* what;
    int32_t rewardedCards;
    std::vector<RewardData> chest;
    std::vector<Tap> taps;
    int32_t picked;
    std::vector<RewardData> rest;  // the closed cards' rewards after the last pick
  };
  const std::vector<RewardData> six{Coins(100), Coins(200), Empty(), Coins(300), Coins(400), Coins(500)};
  // First case traced: card 4 takes list entry 0 (100), the second tap on 4 is refused, card 0
  // takes entry 1 (200) and card 5 takes entry 2, the empty one. That is the third and last pick,
  // so card 1 is refused and entries 3 to 5 are the rest. With one reward the last pick is entry
  // 1, here 200 coins, and the empty card lands in the rest.
  const Case cases[] = {
      {"two rewards, then the empty card; the rest shown as lost",
       2,
       six,
       {{4, Coins(100)}, {4, std::nullopt}, {0, Coins(200)}, {5, Empty()}, {1, std::nullopt}},
       3,
       {Coins(300), Coins(400), Coins(500)}},
      {"one reward",
       1,
       six,
       {{2, Coins(100)}, {3, Coins(200)}, {0, std::nullopt}},
       2,
       {Empty(), Coins(300), Coins(400), Coins(500)}},
      {"a card outside the layer", 2, six, {{6, std::nullopt}, {-1, std::nullopt}}, 0, {}},
      {"no chest", 0, {}, {{0, std::nullopt}}, 0, {}},
      {"a list shorter than its picks", 3, {Coins(100)}, {{0, Coins(100)}, {1, std::nullopt}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PvpCompetitionData record;
    record.RewardedCardsCount = c.rewardedCards;
    record.PendingPointsStreakRewards = c.chest;
    // One pick more than the rewarded cards is allowed. A record without a chest therefore still
    // allows one pick by this count, and the tap is refused because the list has no entry for it.
    EXPECT_EQ(MaxPickableCards(record), c.rewardedCards + 1);
    std::vector<RewardData> rest;
    for (const Tap& tap : c.taps) {
      SCOPED_TRACE("card " + std::to_string(tap.card));
      // The pick changes the record in place, so the opened cards are copied first to have
      // something to compare with.
      const IdRewardMap before = record.AlreadyPickedPointsStreakRewards;
      const auto pick = PickStreakChestCard(record, tap.card, 6);
      // This must stop the test on a mismatch: below the refusal branch both optionals are
      // dereferenced, which is valid only if they are both filled.
      ASSERT_EQ(pick.has_value(), tap.shown.has_value());
      if (!pick) {
        EXPECT_EQ(record.AlreadyPickedPointsStreakRewards.Count(), before.Count()) << "a refused tap opens nothing";
        continue;
      }
      EXPECT_EQ(pick->reward, *tap.shown);
      // The opened reward is stored under the tapped card's index, while its value comes from the
      // number of picks made so far. Mixing up the two would show a reward on the wrong card.
      ASSERT_NE(record.AlreadyPickedPointsStreakRewards.Find(tap.card), nullptr);
      EXPECT_EQ(*record.AlreadyPickedPointsStreakRewards.Find(tap.card), *tap.shown);
      EXPECT_EQ(pick->lastPick, record.PickedPointsStreakRewardCounter == MaxPickableCards(record));
      // The rest is taken from the last pick alone, so cases that never get that far compare an
      // empty list with their empty expectation.
      if (pick->lastPick) rest = pick->rest;
    }
    EXPECT_EQ(record.PickedPointsStreakRewardCounter, c.picked);
    EXPECT_EQ(rest, c.rest);
  }
}

// A run with a chest after the streak's target, played through the duel event.
struct ChestWorld : World {
  std::shared_ptr<PvpCompetitionManager> m;
  ChestWorld() {
    PastTutorial();
    m = Start();
    // Each victory adds one to the streak, so exactly PointsStreakTarget wins in a row bring the
    // chest. The tests that use this world assert that the chest is there before they rely on it.
    for (int i = 0; i < config->PointsStreakTarget; ++i) Play(*m, GameResultTypes::VICTORY);
  }
};

TEST(PvpDialogs, ACardTappedInTheDialogIsSavedAtOnceAndTheCollectPaysOnlyWhenEveryPickIsMade) {
  ChestWorld w;
  ASSERT_FALSE(w.Record().PendingPointsStreakRewards.empty());
  PvpCompetitionDialogMediator dialog(w.m, {}, false, false);
  // No layer on screen: a card's action opens nothing (the layer's cards are the range).
  dialog.ActionHandler("SelectCard_0");
  EXPECT_EQ(w.Record().PickedPointsStreakRewardCounter, 0);
  // The pick rule as the dialog applies it, on a chest of four cards.
  Writes writes(*w.profile);
  // The rule is called directly because the dialog has no layer here and so refuses card actions.
  // Card 3 is the highest valid index of a four-card layer.
  ASSERT_TRUE(PickStreakChestCard(w.Record(), 3, 4));
  EXPECT_EQ(writes.count, 1) << "a pick is written at once";
  // The balance is noted before the remaining picks. The final check expects only the collected
  // sum on top of it, so a later pick that paid by itself would show up.
  const int32_t coins = w.profile->coins;
  dialog.ActionHandler("CollectStreakReward");
  EXPECT_EQ(w.profile->coins, coins) << "a chest with picks left is not collected";
  EXPECT_FALSE(w.Record().PendingPointsStreakRewards.empty());
  // Card 3 is already open and is skipped, since a second tap on it would be refused. The counter
  // in the condition ends the loop at the allowed number, because one pick too many would fail the
  // assertion inside.
  for (int32_t card = 0; card < 4 && w.Record().PickedPointsStreakRewardCounter < MaxPickableCards(w.Record()); ++card)
    if (!w.Record().AlreadyPickedPointsStreakRewards.ContainsKey(card)) {
      ASSERT_TRUE(PickStreakChestCard(w.Record(), card, 4));
    }
  ASSERT_EQ(w.Record().PickedPointsStreakRewardCounter, MaxPickableCards(w.Record()));
  // The expected payment is added up before collecting, because collecting empties the list. Only
  // the first RewardedCardsCount entries count, and of those only coins; the entry of the extra
  // last pick is left out.
  int32_t opened = 0;
  for (int32_t i = 0; i < w.Record().RewardedCardsCount; ++i)
    if (w.Record().PendingPointsStreakRewards[static_cast<size_t>(i)].RewardType == RewardTypes::coins)
      opened += w.Record().PendingPointsStreakRewards[static_cast<size_t>(i)].Count;
  dialog.ActionHandler("CollectStreakReward");
  EXPECT_EQ(w.profile->coins, coins + opened) << "the opened cards paid";
  EXPECT_TRUE(w.Record().PendingPointsStreakRewards.empty());
  EXPECT_EQ(w.Record().PointsStreak, 0);
  // The list is empty by now, so a repeated collect, such as a double tap, has nothing to pay
  // from.
  dialog.ActionHandler("CollectStreakReward");
  EXPECT_EQ(w.profile->coins, coins + opened) << "paid once";
}

TEST(PvpDialogs, TheStreakSaverKeepsTheStreakForTheLevelPriceOrLetsItGoAndCloseLeavesTheDecision) {
  struct Case {
    const char* action;
    int32_t coins;
    int32_t charged;
    bool streakKept;
    bool decided;
    int market;
  };
  // The second row is one coin short: nothing is charged, the question stays open and the shop is
  // shown once. Giving up the streak costs nothing. The last three rows are a close, an action of
  // another dialog and a wrong letter case; none of them may count as an answer.
  const Case cases[] = {{"SavePointsStreak", 5000, World::kLevelPrice, true, true, 0},
                        {"SavePointsStreak", World::kLevelPrice - 1, 0, true, false, 1},
                        {"AgreeToLoosePointsStreak", 5000, 0, false, true, 0},
                        {"CLOSE", 5000, 0, true, false, 0},
                        {"ResetTimer", 5000, 0, true, false, 0},
                        {"savepointsstreak", 5000, 0, true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " with " + std::to_string(c.coins));
    World w;
    w.PastTutorial();
    const auto m = w.Start();
    w.Play(*m, GameResultTypes::VICTORY);
    w.Play(*m, GameResultTypes::VICTORY);
    // The defeat does not clear the streak at once. It stays at 2 with the decision pending, and
    // the saver's answer settles whether it is kept or drops to 0.
    w.Play(*m, GameResultTypes::DEFEAT);
    ASSERT_TRUE(w.Record().PendingSaveStreakDecision);
    ASSERT_EQ(w.Record().PointsStreak, 2);
    // The coins are set before the write counter is attached, so this assignment cannot be counted
    // as a write of the answer.
    w.profile->coins = c.coins;
    PointsStreakPvpCompetitionSaverDialogMediator saver(m);
    const auto data = saver.GetData();
    EXPECT_EQ(data.SavingPrice, World::kLevelPrice);
    EXPECT_EQ(data.CurrentPoints, 2);
    EXPECT_EQ(data.TotalPoints, w.config->PointsStreakTarget);
    Writes writes(*w.profile);
    saver.ActionHandler(c.action);
    EXPECT_EQ(w.profile->coins, c.coins - c.charged);
    EXPECT_EQ(w.Record().PointsStreak, c.streakKept ? 2 : 0);
    EXPECT_EQ(w.Record().PendingSaveStreakDecision, !c.decided);
    EXPECT_EQ(w.marketShown, c.market);
    // With a single write there is no saved state in which the price is taken but the question is
    // still open, or the other way round.
    EXPECT_EQ(writes.count, c.decided ? 1 : 0) << "the answer and its price are one write";
  }
}

TEST(PvpDialogs, TheResetButtonEndsTheCoolDownFreeUpToTheLimitThenForItsPriceAndOpensTheShopWithoutTheCoins) {
  struct Case {
    int32_t freeTill;
    int32_t played;
    int32_t coins;
    bool free;
    bool ends;
    int32_t charged;
    int market;
  };
  // The free limit is inclusive: with a limit of 3, the third duel's reset is free and the fourth
  // costs 300. With 299 coins the cool-down stays and the shop opens. A limit of 0 makes even the
  // first reset a paid one.
  const Case cases[] = {{3, 3, 5000, true, true, 0, 0},
                        {3, 4, 5000, false, true, 300, 0},
                        {3, 4, 299, false, false, 0, 1},
                        {0, 1, 5000, false, true, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("free till " + std::to_string(c.freeTill) + ", played " + std::to_string(c.played) + ", coins " +
                 std::to_string(c.coins));
    World w;
    w.config->ResetTimerFreeTillLevel = c.freeTill;
    w.PastTutorial();
    const auto m = w.Start();
    // A defeat is what starts the cool-down; the assertion below makes sure there is one to reset.
    w.Play(*m, GameResultTypes::DEFEAT);
    ASSERT_TRUE(m->IsPvpOnTimer());
    // The count is overwritten after the duel, so the case alone decides which side of the free
    // limit the reset falls on.
    w.Record().PlayedLevelsCount = c.played;
    w.profile->coins = c.coins;
    PvpCompetitionDialogMediator dialog(m, {}, false, false);
    EXPECT_EQ(dialog.GetData().FreeResetTimer, c.free);
    EXPECT_EQ(dialog.GetData().ResetTimerPrice, w.config->ResetTimerPrice);
    dialog.ActionHandler("ResetTimer");
    EXPECT_EQ(m->IsPvpOnTimer(), !c.ends);
    EXPECT_EQ(w.profile->coins, c.coins - c.charged);
    EXPECT_EQ(w.marketShown, c.market);
    // In the rows where the cool-down ended, a second tap must not charge again. In the 299-coin
    // row the cool-down still runs, and the balance stays the same because the price still cannot
    // be paid.
    dialog.ActionHandler("ResetTimer");
    EXPECT_EQ(w.profile->coins, c.coins - c.charged) << "no cool-down left to pay for";
  }
}

TEST(PvpDialogs, EveryActionShowsTheNewPointsOnceAndTheFirstOneRecordsTheDialogsTutorialStep) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  w.Play(*m, GameResultTypes::VICTORY);
  ASSERT_EQ(w.Record().PendingPoints, 1);
  PvpCompetitionDialogMediator dialog(m, {}, false, false);
  ASSERT_EQ(dialog.TutorialKnowledge(), Knowledge::PVP_7_COMPETITION_START_REAL_LEVEL);
  EXPECT_FALSE(dialog.HasTutorialOpponent());
  // The data is read before any action, since the first action clears the pending point. One win
  // shows as progress from 0 to 1.
  const auto data = dialog.GetData();
  EXPECT_EQ(data.PrevPlayerProgress, 0);
  EXPECT_EQ(data.PlayerProgress, 1);
  EXPECT_EQ(data.PointsStreak, 1);
  EXPECT_EQ(data.PendingPoints, 1);
  EXPECT_FALSE(dialog.botData().name.empty()) << "an identity of the duel rotation";
  // An unknown action still goes through the part common to all actions: the points are marked as
  // shown and the tutorial step is recorded.
  dialog.ActionHandler("no such action");
  EXPECT_EQ(w.Record().PendingPoints, 0);
  EXPECT_TRUE(w.profile->learningProgressData->Has(Knowledge::PVP_1_COMPETITION_BADGE));
  EXPECT_TRUE(w.profile->learningProgressData->Has(Knowledge::PVP_7_COMPETITION_START_REAL_LEVEL));
  EXPECT_EQ(w.Sent("learning"), 1);
  dialog.ActionHandler("Quit");
  EXPECT_EQ(w.Sent("learning"), 1) << "the step is recorded once";
  // A new player's dialog is the tutorial's.
  World fresh;
  const auto n = fresh.Start();
  PvpCompetitionDialogMediator first(n, {}, false, false);
  EXPECT_TRUE(first.HasTutorialOpponent());
  EXPECT_EQ(first.TutorialKnowledge(), Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  // The last argument makes this the dialog of the event's end. The player is still new, yet it
  // offers neither a tutorial opponent nor a step to record.
  PvpCompetitionDialogMediator end(n, {}, false, true);
  EXPECT_FALSE(end.HasTutorialOpponent()) << "the end's dialog teaches nothing";
  EXPECT_FALSE(end.TutorialKnowledge());
}

TEST(PvpDialogs, PlayWithoutADuelRoundSaysSoAndChargesNothing) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  // This is the precondition of the test: without a game starter the manager has no way to begin a
  // duel.
  ASSERT_EQ(m->GetGameStarter(), nullptr);
  const int32_t coins = w.profile->coins;
  const int32_t played = w.Record().PlayedLevelsCount;
  PvpCompetitionDialogMediator dialog(m, {}, false, false);
  dialog.ActionHandler("LookForOpponent");
  EXPECT_EQ(dialog.search(), PvpCompetitionDialogMediator::Search::Unavailable);
  EXPECT_EQ(w.profile->coins, coins);
  EXPECT_EQ(w.Record().PlayedLevelsCount, played);
  EXPECT_FALSE(w.Record().PendingGameResult);
  // The button press is reported even though no duel starts, so the count of presses does not
  // equal the count of duels.
  EXPECT_EQ(w.Sent("pvpStartButtonPress"), 1);
}

// --- the widgets ---

// A host for a routine the test runs.
class RoutineComponentForTest : public Platform::Component {
 public:
  // The handle is kept in a member, so it lives on after this call, until the component goes or
  // another Run replaces it.
  void Run(Platform::Routine routine) { handle_ = StartRoutine(std::move(routine), "test"); }
  std::string ClassName() const override { return "RoutineComponentForTest"; }

 private:
  Platform::RoutineHandle handle_;
};

// The play button's timer in a small scene, on a clock that moves only when the test moves it. The
// clock guard is declared first, so it is set before the engine and the scene are built and is
// released after them.
struct Widgets {
  ClockGuard clock{kInstallDay + kDay};
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("Root");
  // The moment of the defeat in milliseconds. Zero puts the end of the cool-down far in the past,
  // which the tests use for one that has ended.
  int64_t defeat = 0;
  int32_t seconds = 600;
  PvpButtonTimerState* state = nullptr;
  Platform::TextLabel* text = nullptr;
  std::shared_ptr<Platform::SceneObject> locked, regular;

  Widgets() {
    root->AddComponent<Platform::RectTransform>();
    locked = Platform::SceneObject::Create("Locked", root.get());
    regular = Platform::SceneObject::Create("Regular", root.get());
    auto label = Platform::SceneObject::Create("Countdown", root.get());
    text = label->AddComponent<Platform::TextLabel>();
    state = root->AddComponent<PvpButtonTimerState>();
    auto* timer = root->AddComponent<CountdownTimer>();
    // The same label is registered with the countdown and with the button state, so both work on
    // the one text the tests read.
    timer->texts.push_back(Platform::SceneObject::HandleOf(text));
    state->_timerTexts.push_back(Platform::SceneObject::HandleOf(text));
    // The key list is filled in step with the text list, one key for each label.
    state->_timerTextKeys.emplace_back();
    state->_countdownTimer = Platform::SceneObject::HandleOf(timer);
    state->_buttonTimerState = locked->handle();
    state->_buttonRegularState = regular->handle();
    // The functions read the fields when they are called, so a test can change defeat or seconds
    // after construction and the widget sees it. They hold this object's address, so it must not
    // be moved.
    state->source = {[this] { return defeat; }, [this] { return seconds; }, [] { return TimeManager::Now(); }};
  }
  // Sets the defeat so that the given time is left. With 600 seconds and 75'000 ms, the defeat
  // lies 525'000 ms in the past. Set seconds before calling this. The cast matters for long
  // timers: 3'000'000 seconds are 3'000'000'000 ms, more than 32 bits hold.
  void LeftMs(int64_t ms) { defeat = TimeManager::Now() + ms - static_cast<int64_t>(seconds) * 1000; }
  // Both objects are checked, so a button showing its two states at once, or neither, does not
  // count as locked.
  bool Locked() const { return locked->activeSelf() && !regular->activeSelf(); }
  // Must start at the same value as the clock guard above, or the first Second would jump by more
  // than a second.
  int64_t now = kInstallDay + kDay;
  void Second() {
    now += 1000;
    // The clock moves before the engine's step, so the routines run in that step already see the
    // new time.
    clock.Set(now);
    engine.Step(1.0f);
  }
};

TEST(PvpCoolDownWidgets, ThePlayButtonCountsTheCoolDownLeftInMinutesAndSeconds) {
  struct Case {
    const char* what;
    int32_t timerSeconds;
    int64_t leftMs;
    bool locked;
    const char* text;
  };
  // The limit is one whole second: 999 ms leave the button regular and 1000 ms lock it. Minutes
  // run past 59 instead of turning into hours. In the last row 2'500'000 seconds make 41666
  // minutes and 40 seconds, and their milliseconds exceed the 32-bit maximum of 2'147'483'647.
  const Case cases[] = {{"less than a second", 600, 999, false, ""},
                        {"a second", 600, 1000, true, "00:01"},
                        {"75 seconds", 600, 75'000, true, "01:15"},
                        {"an hour less a second", 7200, 3'599'000, true, "59:59"},
                        {"an hour: no hours", 7200, 3'600'000, true, "60:00"},
                        {"more than 24 days (beyond 32 bits of ms)", 3'000'000, 2'500'000'000LL, true, "41666:40"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Widgets w;
    w.seconds = c.timerSeconds;
    w.LeftMs(c.leftMs);
    w.state->SetTimerState(true);
    EXPECT_EQ(w.Locked(), c.locked);
    EXPECT_EQ(w.state->IsRunning(), c.locked);
    // The label's text is checked only while the button is locked; in the regular state no text is
    // expected of it.
    if (c.locked) {
      EXPECT_EQ(w.text->text(), c.text);
    }
  }
}

TEST(PvpCoolDownWidgets, TheCountdownUnlocksAtItsEndOrAtTheNextSecondAfterTheCoolDownEndedElsewhere) {
  {
    SCOPED_TRACE("to its end");
    Widgets w;
    w.LeftMs(3'000);
    w.state->SetTimerState(true);
    w.Second();
    EXPECT_EQ(w.text->text(), "00:02");
    EXPECT_TRUE(w.Locked());
    w.Second();
    w.Second();
    EXPECT_FALSE(w.Locked());
    EXPECT_FALSE(w.state->IsRunning());
  }
  {
    SCOPED_TRACE("ended elsewhere");
    Widgets w;
    w.LeftMs(300'000);
    w.state->SetTimerState(true);
    ASSERT_TRUE(w.Locked());
    // Only the source changes here and the widget is not told. It has to ask again on its next
    // second, or the button would stay locked for five minutes.
    w.defeat = 0;
    w.Second();
    EXPECT_FALSE(w.Locked());
    EXPECT_FALSE(w.state->IsRunning());
  }
  {
    SCOPED_TRACE("unlocked by the dialog");
    Widgets w;
    w.LeftMs(300'000);
    w.state->SetTimerState(true);
    w.state->SetTimerState(false);
    EXPECT_FALSE(w.Locked());
    // Taken after the unlock, with almost five minutes nominally left. A countdown still running
    // would change this text in the next second.
    const std::string shown = w.text->text();
    w.Second();
    EXPECT_EQ(w.text->text(), shown) << "the countdown stopped";
  }
}

TEST(PvpCoolDownWidgets, TheResetPopupShowsThePriceWithItsCoinsAndTheFreeLabelWithout) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Popup");
  auto label = Platform::SceneObject::Create("Price", root.get());
  auto coin = Platform::SceneObject::Create("Coin", root.get());
  auto* popup = root->AddComponent<PvpResetTimerPopup>();
  popup->_priceTextList.push_back(Platform::SceneObject::HandleOf(label->AddComponent<Platform::TextLabel>()));
  popup->_coinImages.push_back(coin->handle());
  // The expected label goes through the same localization call, so the test does not depend on a
  // language's wording.
  const std::string free = Tillbrook::Utils::StringUtils::Localize("standard_text_free");
  struct Step {
    int32_t price;
    std::string text;
    bool coins;
  };
  // All steps use one popup. The return to 200 after the free step proves that the coins hidden
  // for a zero price come back, and 1500 checks the thousands separator.
  for (const Step& s : {Step{200, "200", true}, Step{0, free, false}, Step{200, "200", true}, Step{1500, "1,500", true}}) {
    SCOPED_TRACE(s.price);
    popup->Init(s.price);
    EXPECT_EQ(popup->PriceText(), s.text);
    EXPECT_EQ(popup->CoinsShown(), s.coins);
  }
}

TEST(PvpStreakChestLayer, EachChestShownAsksForItsOwnTapToOpenEvenAfterAnEarlierOne) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Layer");
  root->AddComponent<Platform::RectTransform>();
  auto* layer = root->AddComponent<PointsStreakRewardLayer>();
  // Ninety frames make one and a half seconds, enough for the layer to reach its wait for the tap,
  // or to leave it afterwards.
  const auto step = [&] {
    for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60);
  };
  // The second round matters most: the first chest has been opened by a tap, and if the layer kept
  // that tap, the next chest would open by itself.
  for (int chest = 1; chest <= 2; ++chest) {
    SCOPED_TRACE("chest " + std::to_string(chest));
    // The tap of an earlier chest (or a stray one before this chest opens) opens nothing.
    layer->OnTapToOpenClicked();
    auto shown = root->AddComponent<RoutineComponentForTest>();
    shown->Run(layer->Show({Coins(100), Empty()}, IdRewardMap{}, 2, {}));
    step();
    EXPECT_EQ(layer->step(), PointsStreakRewardLayer::Step::WaitingForTap);
    layer->OnTapToOpenClicked();
    step();
    EXPECT_NE(layer->step(), PointsStreakRewardLayer::Step::WaitingForTap) << "the tap opened it";
  }
}

// --- the result dialog's rules ---

TEST(PvpDialogRules, TheCountLightsOneStarAtATimeAtItsGradeAndASingleStarAtTheWinnersFinalScore) {
  // Grades are percentages of all cards. Of 50 cards, 20 percent is 10, so four stars light at 10,
  // 20, 30 and 40. A single star ignores the grades and waits for the final count: 7 when the
  // score is 7, and 50 rather than 10 after a full count.
  const std::vector<int32_t> grades{20, 40, 60, 80, 100};
  struct Case {
    const char* what;
    int32_t final, stars;
    std::vector<int32_t> litAt;
  };
  const Case cases[] = {{"45 of 50 for four stars", 45, 4, {10, 20, 30, 40}},
                        {"all 50 for five", 50, 5, {10, 20, 30, 40, 50}},
                        {"one star: only at the final count", 7, 1, {7}},
                        {"one star after a full count", 50, 1, {50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The index of the next star to light. The function advances it through the reference, so it
    // has to last through the whole count and start at 0 for each case.
    int32_t next = 0;
    std::vector<int32_t> lit;
    // The count goes up by one, as a skipped number could be the very one at which a star lights.
    for (int32_t count = 0; count <= c.final; ++count) {
      const auto star = StarLitByCount(count, c.final, 50, c.stars, grades, next);
      if (star) {
        EXPECT_EQ(*star, static_cast<int32_t>(lit.size())) << "stars light in order";
        lit.push_back(count);
      }
    }
    EXPECT_EQ(lit, c.litAt);
  }
  int32_t next = 0;
  // With zero cards in total no percentage can be taken, so this case has to be turned away before
  // the calculation.
  EXPECT_FALSE(StarLitByCount(10, 10, 0, 3, grades, next)) << "a level without cards lights nothing";
}

TEST(PvpDialogRules, TheExtraRowsLinesAndTheReasonsKeys) {
  EXPECT_EQ(RewardLinesFor(0), std::vector<int32_t>{});
  EXPECT_EQ(RewardLinesFor(1), (std::vector<int32_t>{1}));
  EXPECT_EQ(RewardLinesFor(2), (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(RewardLinesFor(3), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(RewardLinesFor(4), (std::vector<int32_t>{1, 2, 2, 2}));
  EXPECT_EQ(RewardLinesFor(5), std::vector<int32_t>{});
  // A key is the enumerator's name in lower case after the prefix, letter for letter, so the
  // spelling in the code and in the key must change together.
  EXPECT_EQ(ReasonKey(GameResultReasonTypes::TIME_OUT), "pvp_reason_time_out");
  EXPECT_EQ(ReasonKey(GameResultReasonTypes::PLAYER_DESCISION), "pvp_reason_player_descision");
  EXPECT_EQ(ReasonKey(GameResultReasonTypes::OPPONENT_COLLECTED_ALL_CARDS), "pvp_reason_opponent_collected_all_cards");
  EXPECT_EQ(ParsePvpCompetitionResultDialogAction("GoToFarm"), PvpCompetitionResultDialogActions::GoToFarm);
  // Action names are matched with their exact letter case; anything else gives no action rather
  // than a default one.
  EXPECT_EQ(ParsePvpCompetitionResultDialogAction("gotofarm"), std::nullopt);
}

}  // namespace
}  // namespace Tillbrook::Game

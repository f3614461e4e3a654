// The model-level rules of a round's end: the streak model and its multiplier, the price
// counters, the coin ledger, the drop chain, the coin cards, the consolation prize and the
// round's analytics events.
#include <gtest/gtest.h>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelJson.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/RadevoGameRewardManager.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "round/endround/RoundResultBook.h"
#include "round/endround/StreakModel.h"
#include "services/BaseAnalyticsManager.h"
#include "src/round/endround/EndRoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::Param;

// Tests the rules of a round's end mostly on bare models, with an engine where scene components or
// random draws are involved. Small builders make cards, purposes, balances and level JSON; two
// fixtures hold the coin ledger and the laid-out level. Most tests drive one object through a
// sequence of calls and check it after the steps, so the order of the statements is part of what
// is tested. Later expectations often depend on state left by earlier ones in the same test.
CardValuePtr Card(CARD_RANK rank, CARD_SUIT suit) { return std::make_shared<CardValueModel>(suit, rank); }

// Fills in the two fields these tests depend on and leaves the rest at their defaults.
std::shared_ptr<StreakPurpose> Purpose(int32_t steps, GameRewardTypes reward) {
  auto p = std::make_shared<StreakPurpose>();
  p->steps = steps;
  p->rewardType = reward;
  return p;
}

// ---- streak model ----

struct MultiplierCase {
  std::vector<CARD_SUIT> suits;
  int32_t multiplier;
};

class MultiplierTest : public ::testing::TestWithParam<MultiplierCase> {};

// Cards of one suit give 3, one colour over several suits gives 2, and a mix of colours or a
// single card gives 1. One heart after two clubs is enough to drop the multiplier to 1.
TEST_P(MultiplierTest, SuitBeatsColourAndOneCardIsOne) {
  StreakPurpose p;
  // Six steps are more than the longest case has cards, so the purpose is still unfinished when it
  // is read.
  p.steps = 6;
  for (auto s : GetParam().suits) p.Add(Card(CARD_RANK::FIVE, s));
  EXPECT_EQ(p.GetMultiplier(), GetParam().multiplier);
  // The copied state has to report the same multiplier as the live purpose.
  EXPECT_EQ(StreakPurposeState::Of(p).multiplier, GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplierTest,
    ::testing::Values(MultiplierCase{{CARD_SUIT::SPADES}, 1}, MultiplierCase{{CARD_SUIT::HEARTS, CARD_SUIT::HEARTS}, 3},
                      MultiplierCase{{CARD_SUIT::HEARTS, CARD_SUIT::DIAMONDS}, 2},
                      MultiplierCase{{CARD_SUIT::HEARTS, CARD_SUIT::SPADES}, 1},
                      MultiplierCase{{CARD_SUIT::CLUBS, CARD_SUIT::CLUBS, CARD_SUIT::CLUBS, CARD_SUIT::SPADES}, 2},
                      MultiplierCase{{CARD_SUIT::CLUBS, CARD_SUIT::CLUBS, CARD_SUIT::HEARTS}, 1}),
    [](const ::testing::TestParamInfo<MultiplierCase>& info) {
      // GoogleTest needs a unique name for each case. The suits in order plus the multiplier give
      // one, such as HeartsDiamonds_Times2.
      std::string name;
      for (CARD_SUIT s : info.param.suits) {
        switch (s) {
          case CARD_SUIT::SPADES: name += "Spades"; break;
          case CARD_SUIT::HEARTS: name += "Hearts"; break;
          case CARD_SUIT::DIAMONDS: name += "Diamonds"; break;
          case CARD_SUIT::CLUBS: name += "Clubs"; break;
          default: name += "Other"; break;
        }
      }
      return name + "_Times" + std::to_string(info.param.multiplier);
    });

TEST(StreakModelTest, WalksTheListRoundAndCountsCompletions) {
  StreakModel model({Purpose(2, GameRewardTypes::Gold), Purpose(3, GameRewardTypes::WildCard)});
  std::vector<int32_t> raised;
  model.PurposeCompleteAmountChangedEvent.Add([&](int32_t d) { raised.push_back(d); });
  // -1 means that no purpose has been started; the first start brings the count to 0, so later
  // starts can count completions.
  EXPECT_EQ(model.PurposeCompleted, -1);
  model.StartNextPurpose();  // the first start raises nothing
  EXPECT_EQ(model.PurposeCompleted, 0);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(model.GetCurrentPurpose()->steps, 2);
  model.Add(Card(CARD_RANK::TWO, CARD_SUIT::HEARTS));
  model.Add(Card(CARD_RANK::THREE, CARD_SUIT::HEARTS));
  // Two hearts fill the two steps, so this start completes the first purpose, raises a change of 1
  // and keeps the reward with the multiplier 3 of a single suit.
  model.StartNextPurpose();
  EXPECT_EQ(model.PurposeCompleted, 1);
  EXPECT_EQ(raised, std::vector<int32_t>{1});
  ASSERT_EQ(model.RewardsGotten().size(), 1u);
  EXPECT_EQ(model.RewardsGotten()[0].multiplier, 3);
  EXPECT_EQ(model.GetRewardTypesOfGotPurposes(), std::vector<std::string>{"Gold"});
  EXPECT_EQ(model.GetCurrentPurpose()->steps, 3);
  EXPECT_EQ(model.GetNextPurpose()->steps, 2);  // wraps round
  const auto status = model.GetStatusInfo();
  EXPECT_EQ(status.CurrentReward, "WildCard");
  EXPECT_EQ(status.NextReward, "Gold");
  // Going back raises -1 and makes the two-step purpose current again, but the reward already
  // gotten stays in the list, as the last check shows.
  model.BackToPreviewPurpose();
  EXPECT_EQ(model.PurposeCompleted, 0);
  EXPECT_EQ(raised, (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(model.GetCurrentPurpose()->steps, 2);
  EXPECT_EQ(model.RewardsGotten().size(), 1u);
}

TEST(StreakModelTest, OnePurposeListRestartsItselfAndEmptyListIsInvalid) {
  StreakModel one({Purpose(1, GameRewardTypes::AdditionalCard)});
  one.StartNextPurpose();
  // With a single purpose, next, previous and current are all the same object.
  EXPECT_EQ(one.GetNextPurpose(), one.GetCurrentPurpose());
  EXPECT_EQ(one.GetPreviousPurpose(), one.GetCurrentPurpose());
  one.Add(Card(CARD_RANK::ACE, CARD_SUIT::CLUBS));
  one.StartNextPurpose();
  // Because the same object is started again, its progress must be cleared, or the new lap would
  // begin already complete. The reward of the finished lap is still recorded.
  EXPECT_EQ(one.GetCurrentPurpose()->Progress(), 0);
  EXPECT_EQ(one.RewardsGotten().size(), 1u);
  EXPECT_FALSE(StreakModel({}).IsModelValid());
  const auto standard = StreakModel::Default();
  ASSERT_EQ(standard->Purposes().size(), 3u);
  EXPECT_EQ(standard->Purposes()[0]->steps, 4);
  EXPECT_EQ(standard->Purposes()[0]->rewardType, GameRewardTypes::Gold);
  EXPECT_EQ(standard->Purposes()[2]->rewardType, GameRewardTypes::WildCard);
}

TEST(StreakModelTest, StateIsACopyAndRemovingFromAnEmptyPurposeIsRefused) {
  StreakModel model({Purpose(4, GameRewardTypes::Gold)});
  model.StartNextPurpose();
  // A started purpose without cards has nothing to remove, so the call returns false.
  EXPECT_FALSE(model.RemoveLast());
  model.Add(Card(CARD_RANK::TWO, CARD_SUIT::SPADES));
  const StreakPurposeState before = StreakPurposeState::Of(*model.GetCurrentPurpose());
  model.Add(Card(CARD_RANK::THREE, CARD_SUIT::SPADES));
  // The state was taken after one card and still holds one after the second was added, so it can
  // serve as a picture of the moment before a change.
  EXPECT_EQ(before.completed.size(), 1u);
  EXPECT_TRUE(model.RemoveLast());
  EXPECT_TRUE(model.RemoveLast());
  EXPECT_FALSE(model.RemoveLast());
  EXPECT_EQ(model.GetCurrentPurpose()->Progress(), 0);
}

// ---- price counters ----

std::vector<int32_t> Advance(ProgressivePriceCounter& c, int n) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) {
    // Reads the price before stepping, so the first entry is the price of the first use and the
    // counter ends n steps further on.
    out.push_back(c.GetCurrentValue());
    c.Add();
  }
  return out;
}

TEST(PriceCounterTest, DefinedStepsThenGrowthUpToTheMaximum) {
  ProgressivePrice p;
  p.definedSteps = {10, 20};
  p.additionalPrice = 5;
  p.maxPrice = 40;
  ProgressivePriceCounter c(p);
  // The two defined steps come first, then growth goes on from the last of them: 20 + 5 = 25, up
  // to 40, where further steps change nothing.
  EXPECT_EQ(Advance(c, 8), (std::vector<int32_t>{10, 20, 25, 30, 35, 40, 40, 40}));
  c.Drop();
  EXPECT_EQ(c.GetCurrentValue(), 10);
  ProgressivePrice start;
  start.startedPrice = 15;
  start.additionalPrice = 10;
  ProgressivePriceCounter grow(start);
  // Without defined steps the started price is the first value, and each step adds 10 to it.
  EXPECT_EQ(Advance(grow, 3), (std::vector<int32_t>{15, 25, 35}));
}

TEST(PriceCounterTest, UndoStepsBackAndARestartCanBeTakenBack) {
  ProgressivePrice p;
  p.definedSteps = {10, 20};
  p.additionalPrice = 5;
  ProgressivePriceCounter c(p);
  c.Add();
  c.Add();  // now 25
  EXPECT_EQ(c.GetCurrentValue(), 25);
  // The snapshot is taken before Drop so that the restart can be reversed. After Restore the
  // counter is at 25 again and can still be undone step by step, which needs the position back and
  // not just the price.
  const auto before = c.TakeSnapshot();
  c.Drop();
  EXPECT_EQ(c.GetCurrentValue(), 10);
  c.Restore(before);
  EXPECT_EQ(c.GetCurrentValue(), 25);
  EXPECT_TRUE(c.Undo());
  EXPECT_EQ(c.GetCurrentValue(), 20);
  c.Add();
  EXPECT_EQ(c.GetCurrentValue(), 25);  // the same step again
  // Two undos lead from 25 over 20 to 10. A third has no step to take back, so it returns false
  // and leaves the price alone.
  EXPECT_TRUE(c.Undo());
  EXPECT_TRUE(c.Undo());
  EXPECT_FALSE(c.Undo());  // the first value stays
  EXPECT_EQ(c.GetCurrentValue(), 10);
}

TEST(PriceCounterTest, UnusedCardsRoundFromTheSecondCard) {
  ProgressivePrice p;
  p.startedPrice = 15;
  UnusedCardsProgressivePriceCounter c(p, 10);
  // The values fit 15 times the card's number, rounded to tens with halves going to the even ten:
  // 45 becomes 40 and 75 becomes 80. The first card keeps its plain 15, which the same rounding
  // would turn into 20.
  EXPECT_EQ(Advance(c, 5), (std::vector<int32_t>{15, 30, 40, 60, 80}));
}

TEST(PriceCounterTest, DiscountIsFlooredToItsFactor) {
  ProgressivePrice p;
  p.startedPrice = 1234;
  ProgressivePriceCounter c(p);
  c.SetDiscountValue(30, 10);
  // 30 percent off 1234 leaves 863.8, which is cut down to the multiple of 10 below it.
  EXPECT_EQ(c.GetCurrentValue(), 860);
}

TEST(PriceCounterTest, HelperPriceIsFreeWhileAFreeHelperIsHeld) {
  auto profile = std::make_shared<UserProfileData>();
  profile->InitDefaultValuesOnCreate();
  profile->FreeHelpers->freeUndo.value = 1;
  ProgressivePrice p;
  p.startedPrice = 40;
  p.additionalPrice = 10;
  HelperProgressivePriceCounter c(p, RewardTypes::freeUndo, profile, 2);
  EXPECT_EQ(c.GetCurrentValue(), 0);
  // The amount is already 1 before any Add, so it includes the use now being priced.
  EXPECT_EQ(c.GetHelpersUsedAmount(), 1);
  profile->FreeHelpers->freeUndo.value = 0;
  // The profile changes outside the counter, so the counter is refreshed before the paid price is
  // read.
  c.Refresh();
  EXPECT_EQ(c.GetCurrentValue(), 80);  // the first use's price times the target usage
  c.Add();
  // The second use costs 40 + 10 = 50, times the target usage of 2.
  EXPECT_EQ(c.GetCurrentValue(), 100);
}

// ---- coin ledger ----

class LedgerTest : public ::testing::Test {
 protected:
  // Starts with 1000 coins and connects the profile before the analytics manager, so the tests can
  // begin with a ledger that books and reports.
  void SetUp() override {
    profile = std::make_shared<UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    profile->InjectChildData();
    profile->coins = 1000;
    app = Platform::SceneObject::Create("App");
    ledger = app->AddComponent<AccountantManager>();
    ledger->SetProfile(profile);
    analytics = app->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    ledger->SetAnalyticsManager(analytics);
  }
  // Declared first, so it is constructed before the scene object and destroyed after it.
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> app;
  // Both raw pointers refer to components owned by app and are valid while app lives.
  AccountantManager* ledger = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
};

TEST_F(LedgerTest, SpendingCountsOnlyRoundSourcesAndZeroSendsNothing) {
  ledger->ChangeAmountCoins(-300, "UndoDropCard", false);
  EXPECT_EQ(profile->coins, 700);
  // Spending is summed with its sign, so 300 spent reads as -300. The later Harvest loss of 100
  // lowers the balance but is no round source and leaves this total as it is.
  EXPECT_DOUBLE_EQ(profile->spentCoinsInTotal, -300);
  ledger->ChangeAmountCoins(-100, "Harvest", false);
  EXPECT_DOUBLE_EQ(profile->spentCoinsInTotal, -300);
  const size_t sent = analytics->SentEvents().size();
  int viewRequests = 0;
  ledger->OnNeedUpdateCoinsView.Add([&](const Currency*) { ++viewRequests; });
  // A change of zero still asks the view to update, but must not add an event to those already
  // counted in sent.
  ledger->ChangeAmountCoins(0, "DropCard", true);
  EXPECT_EQ(viewRequests, 1);
  EXPECT_EQ(analytics->SentEvents().size(), sent);
  ASSERT_GE(sent, 2u);
  // The order matters here: getCoins goes out first and spendCurrency second.
  EXPECT_EQ(analytics->SentEvents()[0].name(), "getCoins");
  EXPECT_EQ(analytics->SentEvents()[1].name(), "spendCurrency");
}

TEST_F(LedgerTest, BonusCoinsAreExtraWithinTheDaysLimit) {
  LastEarnCoinsPerDay day;
  day.limit = 1000;
  day.coins = 900;
  profile->lastEarnCoinsPerDay = day;
  // The day has 100 left under its limit of 1000. Of the 300 coins, 100 are booked as extra and
  // the 200 above the limit as additional, while the day's count takes the whole amount and
  // reaches 1200.
  ledger->ChangeAmountCoins(300, "Harvest", false);
  EXPECT_DOUBLE_EQ(profile->extraCoins, 100);
  EXPECT_DOUBLE_EQ(profile->additionalCoins, 200);
  EXPECT_EQ(profile->lastEarnCoinsPerDay.coins, 1200);
  // The limit is already passed, yet these 50 coins go to the extra coins in full, so this source
  // is not held to the day's limit.
  ledger->ChangeAmountCoins(50, "Market_gold1", false);
  EXPECT_DOUBLE_EQ(profile->extraCoins, 150);
}

TEST_F(LedgerTest, PendingCoinsAreBookedOnceOrDropped) {
  ledger->KeepCoins(50, "DropCard");
  ledger->KeepCoins(50, "DropCard");
  // Kept coins add up but leave the balance untouched until they are applied.
  EXPECT_EQ(profile->coins, 1000);
  // Both amounts are booked in one go, 1000 + 50 + 50, and the pending sum returns to zero so that
  // it cannot be booked twice.
  ledger->ApplyPendingCoins("LevelBonus");
  EXPECT_EQ(profile->coins, 1100);
  EXPECT_EQ(ledger->PendingCoins(), 0);
  ledger->KeepCoins(70, "Streak");
  // Dropping forgets the 70 coins without touching the balance.
  ledger->DropPendingCoins();
  EXPECT_EQ(ledger->PendingCoins(), 0);
  EXPECT_EQ(profile->coins, 1100);
}

TEST_F(LedgerTest, OneDeficitReportUntilAPurchase) {
  ledger->TrackDeficit("UndoClick", 3);
  ledger->TrackDeficit("UndoClick", 3);
  // The repeated report is swallowed, so the counter stays at 1.
  EXPECT_EQ(profile->deficitCounter, 1);
  // A purchase opens the way for another report, and the reason changes to mark it as the first
  // after buying. The next deficit therefore raises the counter to 2.
  ledger->ChangeAmountCoins(100, "Market_pack", false);
  EXPECT_EQ(ledger->CurrentDeficitReason(), "FirstAfterPurchase");
  ledger->TrackDeficit("AddCardsClick", 3);
  EXPECT_EQ(profile->deficitCounter, 2);
}

// ---- the drop chain ----

TEST(DroppedCardsCounterTest, ChainFollowsDropsTurnsAndTheirUndos) {
  DroppedCardsCounter c;
  CardAction drop("DROP_CARD_FROM_FIELD", Priority::MINOR), draw("MOVE_CARD_FROM_DECK_TO_OPEN_DECK", Priority::MINOR);
  c.AddedAction(draw);  // a turn before any drop pushes nothing
  EXPECT_EQ(c.GetChainLength(), 0);
  c.AddedAction(drop);
  c.AddedAction(drop);
  EXPECT_EQ(c.GetChainLength(), 2);
  c.AddedAction(draw);
  EXPECT_EQ(c.GetChainLength(), 0);
  // Taking back the turn brings back the chain it had ended.
  c.UndoAction(draw);
  EXPECT_EQ(c.GetChainLength(), 2);
  c.AddedAction(drop);  // the running count restarted with the turn
  EXPECT_EQ(c.GetChainLength(), 1);
  c.UndoAction(drop);
  c.UndoAction(drop);
  // The lengths behave like a stack: after the lengths 1, 2 and 1, the two undos take off the last
  // two and the first drop's 1 remains.
  EXPECT_EQ(c.GetChainLength(), 1);
}

// ---- coin cards ----

class CoinCardsTest : public ::testing::Test {
 protected:
  // Also sets model and session, which the tests hand to the coin manager, so it has to run before
  // the manager is created.
  std::shared_ptr<CardStorage> Build(const nlohmann::json& level) {
    // Read without the level checks: the later patterns need no door to be laid out here.
    auto loaded = LevelReader::Read(level.dump(), "coins");
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    model = loaded.level;
    session = std::make_shared<GameSessionModel>(GameType::Regular, model, nullptr);
    auto storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::NEXT_PATTERNS}) storage->RegisterCardPlace(place);
    // A level without patterns has its field cards under 0; otherwise pattern 1 lies on the field
    // and the later ones wait in NEXT_PATTERNS.
    const int32_t fieldPattern = model->patterns.empty() ? 0 : 1;
    for (const auto& card : model->cards) {
      // A card without a pattern carries -1 and would match no field pattern, so it is moved to 0
      // before its place is chosen.
      if (card->patternId < 0) card->patternId = 0;
      auto object = storage->CreateCard(card, nullptr);
      storage->PopCard(object, card->patternId == fieldPattern ? TypesOfCardPlaces::FIELD : TypesOfCardPlaces::NEXT_PATTERNS);
    }
    return storage;
  }
  std::shared_ptr<CardCoinsBalance> Balance(int32_t n) {
    auto b = std::make_shared<CardCoinsBalance>();
    b->amountCardsWithCoins = n;
    // Equal ends of the range fix the multiplier at 1.5, so the coin values can be checked
    // exactly.
    b->radevoMinRangeOfMultiplier = b->radevoMaxRangeOfMultiplier = 1.5f;
    return b;
  }
  int32_t CoinCards(const CardStorage& s, TypesOfCardPlaces place, int32_t pattern) {
    int32_t n = 0;
    for (const auto& c : s.GetCards(place))
      if (c->Model()->coins > 0 && c->Model()->patternId == pattern) ++n;
    return n;
  }
  LevelModelPtr model;
  std::shared_ptr<GameSessionModel> session;
};

// Five covered cards per pattern under one open card, patterns 1..k.
nlohmann::json PatternLevel(int patterns) {
  // The row level serves as a base for the remaining fields; its cards and layers are replaced
  // below.
  nlohmann::json level = EndRoundTesting::RowLevel({{1, 1}}, {{2, 2}});
  level["cards"] = nlohmann::json::array();
  level["layers"] = nlohmann::json::array(
      {{{"id", 1}, {"cardIds", nlohmann::json::array()}}, {{"id", 2}, {"cardIds", nlohmann::json::array()}}});
  int id = 1;
  nlohmann::json list = nlohmann::json::array();
  // Zero patterns still lay out one group of six cards, marked -1 and without a pattern list.
  for (int p = 1; p <= std::max(1, patterns); ++p) {
    // The open card takes its id before the cards under it, since they name it in lockedBy. The
    // first group has top 1 over cards 2 to 6, and the second starts at 7.
    const int top = id++;
    nlohmann::json locks = nlohmann::json::array();
    for (int i = 0; i < 5; ++i) {
      const int below = id++;
      locks.push_back(below);
      level["cards"].push_back({{"id", below}, {"layerId", 1}, {"lockedBy", {top}}, {"patternId", patterns ? p : -1}});
    }
    // The lock is written from both sides: the open card lists the five below it, and each of
    // those names the open card.
    level["cards"].push_back({{"id", top}, {"layerId", 2}, {"locks", locks}, {"open", true}, {"patternId", patterns ? p : -1}});
    if (patterns) list.push_back({{"Id", p}});
  }
  if (patterns) level["patterns"] = list;
  return EndRoundTesting::WithStartAnimation(level);
}

TEST_F(CoinCardsTest, CoveredCardsOnlyAndTheValueIsFloorOfMultiplierTimesBase) {
  auto storage = Build(PatternLevel(0));
  auto coins = RadevoCardCoinsManager::Create(session, storage, model, Balance(3));
  coins->PrepareCardsWithCoins({});
  EXPECT_EQ(coins->NumberOfCardsWithCoins(), 3);
  EXPECT_EQ(CoinCards(*storage, TypesOfCardPlaces::FIELD, 0), 3);
  for (const auto& c : storage->GetCards(TypesOfCardPlaces::FIELD)) {
    // An empty lockedBy marks the open card, which must stay without coins even though five
    // covered cards compete for three places.
    if (c->Model()->lockedBy.empty()) {
      EXPECT_EQ(c->Model()->coins, 0);
    }
    if (c->Model()->coins > 0) {
      EXPECT_EQ(c->Model()->coins, 150);  // floor(1.5 x 100)
    }
  }
}

TEST_F(CoinCardsTest, AOnePatternLevelPlacesItsCoinsOnTheFieldsPattern) {
  auto storage = Build(PatternLevel(1));
  auto coins = RadevoCardCoinsManager::Create(session, storage, model, Balance(4));
  coins->PrepareCardsWithCoins({});
  EXPECT_EQ(CoinCards(*storage, TypesOfCardPlaces::FIELD, 1), 4);
}

TEST_F(CoinCardsTest, LaterPatternsShareAndTheLastTakesTheRest) {
  auto storage = Build(PatternLevel(3));
  auto coins = RadevoCardCoinsManager::Create(session, storage, model, Balance(10));
  coins->PrepareCardsWithCoins({2, 3});
  // Ten coin cards over three patterns give 3 each, rounded down, and the last pattern takes the
  // remaining 4 so that none is lost.
  EXPECT_EQ(CoinCards(*storage, TypesOfCardPlaces::FIELD, 1), 3);
  EXPECT_EQ(CoinCards(*storage, TypesOfCardPlaces::NEXT_PATTERNS, 2), 3);
  EXPECT_EQ(CoinCards(*storage, TypesOfCardPlaces::NEXT_PATTERNS, 3), 4);
}

TEST_F(CoinCardsTest, ABaseValueBelowOneFallsBackToTheLevelPrice) {
  auto storage = Build(PatternLevel(0));
  auto balance = Balance(1);
  balance->radevoMinRangeOfCoinsValue = balance->radevoMaxRangeOfCoinsValue = 500;
  auto coins = RadevoCardCoinsManager::Create(session, storage, model, balance);
  // 100 is the same base value that gives 150 coins at a multiplier of 1.5 in the test of the
  // covered cards.
  EXPECT_EQ(coins->coinValue(), 100);
}

// ---- the consolation prize ----

TEST(ConsolationTest, DrawnOnceGrantedOnceTimesTheBet) {
  Platform::Engine engine;
  EndRoundTesting::World world(0);
  ActionManager queue;
  queue.Start(true);
  RadevoPrices prices;
  prices.levelPrice = 1000;
  // Equal coefficients take the chance out of the draw: 1000 x 0.25 x 3 gives the 750 coins
  // expected below.
  prices.minCompensationCoef = prices.maxCompensationCoef = 0.25f;
  RadevoGameRewardManager rewards(world.accountant, &queue, prices, 3);
  ASSERT_EQ(rewards.GetRewards().size(), 1u);
  EXPECT_EQ(rewards.GetRewards()[0].RewardType, RewardTypes::coins);
  EXPECT_EQ(rewards.GetRewards()[0].Count, 750);
  EXPECT_TRUE(rewards.ApplyRewards("ConsolationPrize"));
  EXPECT_FALSE(rewards.ApplyRewards("ConsolationPrize"));  // a collect button after the grant
  // Still 750 after the second call, so the refused grant paid nothing.
  EXPECT_EQ(world.profile->coins, 750);
  ASSERT_TRUE(queue.GetLastAction<GameEventAction>());
  // The grant also puts an event action with the same amount into the queue.
  EXPECT_EQ(queue.GetLastAction<GameEventAction>()->type, "CollectGoldFromLevels");
  EXPECT_EQ(queue.GetLastAction<GameEventAction>()->Payload().amount, 750);
}

TEST(ConsolationTest, DrawsFromTheFlooredRange) {
  Platform::Engine engine;
  // A fixed seed makes the fifty draws the same on every run.
  Platform::Random::InitState(5);
  RadevoPrices prices;
  prices.levelPrice = 1000;
  prices.minCompensationCoef = 0.1f;
  prices.maxCompensationCoef = 0.2f;
  for (int i = 0; i < 50; ++i) {
    // A new manager is needed for each draw because one manager keeps its first result. The null
    // accountant and queue suffice, as the rewards are read and not applied.
    RadevoGameRewardManager rewards(nullptr, nullptr, prices, 1);
    const int32_t c = rewards.GetRewards()[0].Count;
    EXPECT_GE(c, 100);
    // The lower end of 100 can be drawn, while 200 itself is excluded.
    EXPECT_LT(c, 200);
    EXPECT_EQ(rewards.GetRewards()[0].Count, c);  // cached
  }
}

// ---- analytics events ----

TEST(RoundAnalyticsTest, LevelEndCarriesTheRoundAndThePredictionOutcome) {
  auto level = std::make_shared<LevelModel>();
  auto bee = std::make_shared<CardModel>(3);
  bee->cardType = CARD_TYPE::BEE_CARD;
  level->cards = {std::make_shared<CardModel>(1), bee, std::make_shared<CardModel>(2)};
  // Two cards share the bee type, so the mechanics list below also shows that a type is named
  // once, however many cards have it.
  level->cards[2]->cardType = CARD_TYPE::BEE_CARD;
  GameSessionModel s(GameType::Regular, level, nullptr);
  s.globalLevelId = 9;
  s.bet = 2;
  s.TypeOfBalancer = GameBalancers::VictoryWith10Cards;
  s.ResultType = GameResultTypes::VICTORY;
  s.usedBoosters = {"BoosterTornado"};
  StreakModel streak({Purpose(1, GameRewardTypes::Gold)});
  streak.StartNextPurpose();
  streak.Add(Card(CARD_RANK::TWO, CARD_SUIT::CLUBS));
  // Completes the one-step purpose, which gives the event a streak count of 1 and the Gold reward.
  streak.StartNextPurpose();
  LevelEndEvent e(s, &streak, true);
  EXPECT_EQ(e.name(), "levelEnd");
  EXPECT_TRUE(Param<bool>(e, "fromMenu"));
  EXPECT_EQ(Param<int64_t>(e, "level"), 9);
  EXPECT_EQ(Param<std::string>(e, "win"), "VICTORY");
  EXPECT_EQ(Param<int64_t>(e, "streakCount"), 1);
  const auto* rewards = e.Find("streaksRewards");
  ASSERT_TRUE(rewards && std::holds_alternative<Corvanta::Analytics::AnalyticsJson>(*rewards)) << "a list";
  EXPECT_EQ(std::get<Corvanta::Analytics::AnalyticsJson>(*rewards).value->dump(), "[\"Gold\"]");
  EXPECT_EQ(Param<int64_t>(e, "totalCardsOnField"), 3);
  // The prediction came true because the balancer aimed at a victory and the round was won.
  // Further down, a defeat makes it false under the same balancer and true under one that aims at
  // defeat.
  EXPECT_TRUE(Param<bool>(e, "predictionCameTrue"));
  const auto* mechanics = e.Find("mechanics");
  ASSERT_TRUE(mechanics && std::holds_alternative<Corvanta::Analytics::AnalyticsJson>(*mechanics)) << "a list";
  EXPECT_EQ(std::get<Corvanta::Analytics::AnalyticsJson>(*mechanics).value->dump(), "[\"BEE_CARD\"]");
  EXPECT_EQ(Param<std::string>(e, "Booster_1"), "BoosterTornado");
  // A booster slot without a used booster is sent as None, whereas the parameters checked next are
  // left out entirely.
  EXPECT_EQ(Param<std::string>(e, "Booster_3"), "None");
  EXPECT_EQ(e.Find("changePredictionCounter"), nullptr);
  EXPECT_EQ(e.Find("opponent"), nullptr);
  s.ResultType = GameResultTypes::DEFEAT;
  EXPECT_FALSE(Param<bool>(LevelEndEvent(s, &streak, false), "predictionCameTrue"));
  s.TypeOfBalancer = GameBalancers::DefeatWith1Card;
  EXPECT_TRUE(Param<bool>(LevelEndEvent(s, &streak, false), "predictionCameTrue"));
}

TEST(RoundAnalyticsTest, TapUndoPriceIsZeroWithAFreeUndo) {
  ProgressivePrice p;
  p.startedPrice = 40;
  ProgressivePriceCounter counter(p);
  FreeHelper free{1, RewardTypes::freeUndo};
  TapUndoEvent withFree(counter, &free, true, nullptr);
  // The held free undo overrides the counter's price of 40. Once its value is 0, the next event
  // carries the 40.
  EXPECT_EQ(Param<int64_t>(withFree, "price"), 0);
  EXPECT_EQ(Param<int64_t>(withFree, "index"), 1);
  free.value = 0;
  TapUndoEvent paid(counter, &free, false, nullptr);
  EXPECT_EQ(Param<int64_t>(paid, "price"), 40);
  EXPECT_FALSE(Param<bool>(paid, "success"));
  // Compared as exact text, so the order of the keys and the zero defaults are part of the
  // expectation.
  EXPECT_EQ(Param<std::string>(paid, "context"), "{\"cardsInHand\":0,\"cardsOnField\":0,\"isReplay\":false,\"usedHelpers\":{}}");
}

// The round's booking: a win secures the round's coins in the profile (a loss does not), the end and
// the level's progress are each taken once, whoever asks again.
TEST(RoundBookingTest, AWinSecuresItsCoinsAndTheEndAndTheProgressAreTakenOnce) {
  Platform::Engine engine;
  for (const bool won : {true, false}) {
    // Built anew for each outcome, so the coins kept in the won pass cannot reach the lost one.
    EndRoundTesting::World world;
    auto session = std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), nullptr);
    int progressBooked = 0;
    RoundResultBook book(session, world.profile, Platform::SceneObject::HandleOf(world.accountant), {}, nullptr, nullptr,
                         [&](const GameSessionModel&) { ++progressBooked; });
    world.accountant->KeepCoins(40, "DropCard");
    EXPECT_TRUE(book.TakeEnd(won));
    EXPECT_EQ(world.profile->unbookedRoundCoins, won ? 40 : 0) << (won ? "won" : "lost");
    // The second call brings the opposite outcome, so Won below also shows that the first answer
    // stands.
    EXPECT_FALSE(book.TakeEnd(!won)) << "the end is taken once";
    EXPECT_EQ(book.Won(), won);
    book.BookProgress(3);
    book.BookProgress(3);
    // The callback ran once for two calls, so asking again cannot count the level's progress
    // twice.
    EXPECT_EQ(progressBooked, 1);
    EXPECT_EQ(session->PendingStars, 3);
  }
}

}  // namespace
}  // namespace Tillbrook::Game

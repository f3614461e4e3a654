// Whole rounds on the headless table: level start, taps by id and through the touch input, the
// log of a drop, shakes, the empty deck, and a round played twice with one seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/GameEventAction.h"
#include "round/animation/BaseCardAnimation.h"
#include "round/table/CardView.h"
#include "round/table/DeckManager.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "ui/framework/PickController.h"

#include "platform/engine/Engine.h"
#include "src/round/table/RoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

using Testing::FreeingOrder;
using Testing::LevelPath;
using Testing::PresetClassic;
using Testing::ReadLevel;

class RoundTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
};

TEST_F(RoundTest, LevelStartLaysTheTableOutAndFreesTouches) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  const TableState t = driver.Table();
  EXPECT_EQ(t.field.size(), 28u);
  EXPECT_EQ(t.deck.size(), 23u);  // one of 24 went to the open deck
  ASSERT_TRUE(t.openCard.has_value());
  EXPECT_TRUE(t.openCard->faceUp);
  EXPECT_NE(t.openCard->value, "??");
  EXPECT_FALSE(t.touchLocked);
  // Only the deck's top card takes taps.
  for (size_t i = 0; i < t.deck.size(); ++i) EXPECT_EQ(t.deck[i].touchable, i + 1 == t.deck.size()) << i;
  // The ten bottom-row cards lie free, face up and dealt; the others face down.
  int free = 0;
  for (const auto& c : t.field) {
    EXPECT_EQ(c.faceUp, c.free) << c.id;
    if (c.free) {
      ++free;
      EXPECT_NE(c.value, "??") << c.id;
    }
  }
  EXPECT_EQ(free, 10);
  // The start's steps are in the log, its marker last among the card actions.
  const auto lines = driver.LogLines();
  auto at = [&](const std::string& prefix) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           lines.begin();
  };
  EXPECT_LT(at("PREPARE_LOCATION_CARDS"), at("PREPARE_OPENED_CARDS"));
  EXPECT_LT(at("PREPARE_OPENED_CARDS"), at("FIRST_TAKE_CARD_FROM_DECK"));
  EXPECT_LT(at("FIRST_TAKE_CARD_FROM_DECK"), at("PREPARING_IS_COMPLETED"));
  EXPECT_LT(at("PREPARING_IS_COMPLETED"), at("StartLevel"));
}

TEST_F(RoundTest, ClassicLayoutIsClearedByAScriptOfTaps) {
  const auto order = FreeingOrder(ReadLevel(1));
  ASSERT_EQ(order.size(), 28u);
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelText(PresetClassic(order, 14), "classic"));
  ASSERT_TRUE(driver.Start());
  int drops = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 14) {
      // The chain breaks here: the card does not fit and shakes; a draw brings the next start.
      TapResult refused = driver.TapCard(order[i]);
      ASSERT_TRUE(refused.delivered());
      EXPECT_TRUE(refused.Logged(CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD));
      TapResult draw = driver.TapDeck();
      ASSERT_TRUE(draw.delivered());
      EXPECT_TRUE(draw.Logged(CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK));
    }
    TapResult r = driver.TapCard(order[i]);
    ASSERT_TRUE(r.delivered()) << "card " << order[i];
    ASSERT_TRUE(r.Logged(CardActionTypes::DROP_CARD_FROM_FIELD)) << "card " << order[i] << "\n" << driver.DescribeTable();
    ++drops;
    const TableState t = driver.Table();
    EXPECT_EQ(t.field.size(), order.size() - i - 1);
    EXPECT_EQ(t.openCard->id, order[i]);
  }
  EXPECT_EQ(drops, 28);
  EXPECT_TRUE(driver.Table().Cleared());
}

// What the round set up outside itself (touch routing, the hit mode, the frame event of card
// animations) is undone with the screen, so touches after the round reach nothing.
TEST_F(RoundTest, TeardownUndoesWhatTheRoundSetUpOutsideItself) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  auto* pick = driver.pickController();
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->CurrentMode(), RaycastMode::Multiple);
  EXPECT_EQ(BaseCardAnimation::FrameEvent(), &driver.frameEvent());
  // A touch on a card's object reaches the round through the pick controller.
  auto target = Platform::SceneObject::Create("touched");
  target->AddComponent<CardObject>()->SetCard(driver.screen()->cardStorage()->GetCardByCardID(1));
  int64_t before = driver.actionManager().GetActionsCount();
  pick->onTouch.Invoke(target.get(), Platform::Vector3());
  EXPECT_GT(driver.actionManager().GetActionsCount(), before);

  driver.screen()->Destroy();
  EXPECT_EQ(pick->CurrentMode(), RaycastMode::Single);
  EXPECT_EQ(BaseCardAnimation::FrameEvent(), nullptr);
  before = driver.actionManager().GetActionsCount();
  pick->onTouch.Invoke(target.get(), Platform::Vector3());
  EXPECT_EQ(driver.actionManager().GetActionsCount(), before);
  Platform::SceneObject::Destroy(target.get());
}

TEST_F(RoundTest, DropIsLoggedBeforeItsGameEventsWithTheCardsNames) {
  const auto order = FreeingOrder(ReadLevel(1));
  RoundDriver driver;
  // Start at six of hearts... by preset: the deck's top card has rank 6; the first field card 7.
  ASSERT_TRUE(driver.LoadLevelText(PresetClassic(order, 100, 6), "classic"));
  ASSERT_TRUE(driver.Start());
  const int64_t before = driver.actionManager().GetActionsCount();
  TapResult r = driver.TapCard(order[0]);
  ASSERT_TRUE(r.Logged(CardActionTypes::DROP_CARD_FROM_FIELD));
  auto& log = driver.actionManager();
  ASSERT_GE(log.GetActionsCount(), before + 5);
  EXPECT_EQ(log.GetActionAt(before)->type, CardActionTypes::DROP_CARD_FROM_FIELD);
  const std::vector<std::string> events = {"CollectCardOfColor", "CollectCardOfRank", "CollectCardOfSuit", "CollectCard"};
  auto card = std::static_pointer_cast<CardAction>(log.GetActionAt(before))->GetFirstCard();
  const auto& value = *card->Model()->cardValue;
  const std::vector<std::string> filters = {std::string(ColorName(value.color)), std::string(RankName(value.rank)),
                                            std::string(SuitName(value.suit)), ""};
  for (size_t i = 0; i < events.size(); ++i) {
    auto a = log.GetActionAt(before + 1 + int64_t(i));
    ASSERT_NE(dynamic_cast<GameEventAction*>(a.get()), nullptr) << i;
    EXPECT_EQ(a->type, events[i]);
    EXPECT_EQ(static_cast<GameEventAction*>(a.get())->Payload().filter, filters[i]);
  }
  EXPECT_EQ(RankName(value.rank), "SEVEN");
}

TEST_F(RoundTest, CoveredCardShakesAndStays) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  // Card 1 is covered by 4 and 5: face down, but it takes the tap and shakes.
  TapResult r = driver.TapCard(1);
  ASSERT_TRUE(r.delivered());
  EXPECT_EQ(r.actions, (std::vector<std::string>{CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD}));
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  ASSERT_TRUE(driver.screen()->cardStorage()->TryGetPlaceOfCard(1, place));
  EXPECT_EQ(place, TypesOfCardPlaces::FIELD);
}

TEST_F(RoundTest, EmptyDeckRefusesTheDraw) {
  auto level = ReadLevel(1);
  level["deck"] = nlohmann::json::array({nlohmann::json::object()});  // only the first open card
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelText(level.dump(), "one_card_deck"));
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.Table().deck.empty());
  EXPECT_EQ(driver.TapDeck().outcome, TapOutcome::UnknownCard);
  // The deck itself ignores a tap on the open card it no longer holds.
  const int64_t before = driver.actionManager().GetActionsCount();
  const CardPtr open = driver.screen()->cardStorage()->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
  EXPECT_FALSE(driver.screen()->deckManager()->DetectCardActions(open));
  EXPECT_EQ(driver.actionManager().GetActionsCount(), before);
}

TEST_F(RoundTest, CardsThatTakeNoTouchAreRefused) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  const TableState t = driver.Table();
  EXPECT_EQ(driver.TapCard(t.deck.front().id).outcome, TapOutcome::NotTouchable);  // under the top
  EXPECT_EQ(driver.TapCard(t.openCard->id).outcome, TapOutcome::NotTouchable);
  EXPECT_EQ(driver.TapCard(9999).outcome, TapOutcome::UnknownCard);
}

TEST_F(RoundTest, TouchInputPicksTheCardUnderTheFinger) {
  const auto order = FreeingOrder(ReadLevel(1));
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelText(PresetClassic(order, 100), "classic"));
  ASSERT_TRUE(driver.Start());
  TapResult r = driver.TouchAt(order[0]);
  ASSERT_TRUE(r.delivered());
  EXPECT_TRUE(r.Logged(CardActionTypes::DROP_CARD_FROM_FIELD));
  EXPECT_EQ(driver.Table().openCard->id, order[0]);
  // The deck's top card through the touch input draws.
  const int32_t top = driver.Table().deck.back().id;
  TapResult draw = driver.TouchAt(top);
  EXPECT_TRUE(draw.Logged(CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK));
  EXPECT_EQ(driver.Table().openCard->id, top);
}

TEST_F(RoundTest, TouchesAreLockedWhileTheLockIsHeld) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  driver.sceneLock()->LockTouch(this);
  EXPECT_EQ(driver.TapDeck().outcome, TapOutcome::TouchLocked);
  driver.sceneLock()->UnlockTouch(this);
  EXPECT_TRUE(driver.TapDeck().delivered());
}

TEST_F(RoundTest, SameSeedPlaysTheSameRoundTwice) {
  auto play = [](uint32_t seed) {
    RoundDriverOptions options;
    options.seed = seed;
    RoundDriver driver(options);
    EXPECT_TRUE(driver.LoadLevelFile(LevelPath(1)));
    EXPECT_TRUE(driver.Start());
    int moves = 0;
    while (auto r = driver.PlayGreedyStep()) {
      EXPECT_TRUE(r->delivered());
      if (++moves > 200) break;
    }
    return driver.LogLines();
  };
  const auto first = play(42);
  const auto second = play(42);
  EXPECT_GT(first.size(), 60u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, play(43));
}

TEST_F(RoundTest, GreedyPlayEndsWithAnEmptyDeckOrAClearedField) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(3)));
  ASSERT_TRUE(driver.Start());
  while (driver.PlayGreedyStep()) {}
  const TableState t = driver.Table();
  EXPECT_TRUE(t.Cleared() || t.deck.empty());
  if (!t.Cleared()) {
    EXPECT_TRUE(driver.screen()->unlockedCardManager()->IsNoAvailableCards());
  }
}

TEST_F(RoundTest, BonusCardIsPlayedInTheTapThatFreesIt) {
  // Level 4: bonus card 1 lies under cards 2, 3 and 4, and adds two cards to the deck.
  auto level = ReadLevel(4);
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelText(level.dump(), "bonus"));
  ASSERT_TRUE(driver.Start());
  auto storage = driver.screen()->cardStorage();
  auto field = driver.screen()->fieldManager();
  // Free the bonus card's covers by hand, the way a drop frees them.
  for (int cover : {2, 3}) {
    field->DropCardFromField(cover);
    storage->PopCard(storage->GetCardByCardID(cover), TypesOfCardPlaces::CLOUD);
  }
  const size_t deckBefore = driver.Table().deck.size();
  const int64_t before = driver.actionManager().GetActionsCount();
  CardList freed = field->PullDropAction(storage->GetCardByCardID(4), TypesOfCardPlaces::OPEN_DECK);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0]->Model()->id, 1);
  // The drop, its four game events, then the bonus card's own drop with its sub-actions.
  auto& log = driver.actionManager();
  EXPECT_EQ(log.GetActionAt(before)->type, CardActionTypes::DROP_CARD_FROM_FIELD);
  auto bonusDrop = log.GetActionAt(before + 5);
  ASSERT_NE(bonusDrop, nullptr);
  EXPECT_EQ(bonusDrop->type, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD);
  auto added = std::dynamic_pointer_cast<CardAction>(bonusDrop->GetSubActionByType(CardActionTypes::ADD_CARDS_TO_DECK));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->cards()->size(), 2u);
  ASSERT_TRUE(driver.Settle());
  EXPECT_EQ(driver.Table().deck.size(), deckBefore + 2);
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  ASSERT_TRUE(storage->TryGetPlaceOfCard(1, place));
  EXPECT_EQ(place, TypesOfCardPlaces::CLOUD);
  // The added cards lie on top; the top one takes taps.
  const auto t = driver.Table();
  EXPECT_EQ(t.deck.back().id, added->cards()->back()->Model()->id);
  EXPECT_TRUE(t.deck.back().touchable);
  EXPECT_EQ(field->GetAddedCardIds(1).size(), 2u);
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

TEST_F(RoundTest, RandomBalancerReplacesTheLevelWeightsAndDefaultKeepsThem) {
  {
    RoundDriverOptions options;
    options.balancer = GameBalancers::Random;
    RoundDriver driver(options);
    ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
    ASSERT_TRUE(driver.Start());
    const auto& b = *driver.session()->LevelModel->balance;
    EXPECT_EQ(b.FIELD_PROB_RANDOM, 50);
    EXPECT_EQ(b.FIELD_PROB_HAND, 5);
    EXPECT_EQ(b.FIELD_PROB_FIELD, 45);
    EXPECT_EQ(b.HAND_PROB_RANDOM, 33);
    EXPECT_EQ(b.HAND_PROB_FIELD, 66);
    EXPECT_TRUE(b.LockTriggers);
  }
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  const auto& b = *driver.session()->LevelModel->balance;
  // The level file's own weights, which differ from the random balancer's.
  const auto own = ReadLevel(1)["balance"];
  EXPECT_EQ(b.FIELD_PROB_RANDOM, own["FIELD_PROB_RANDOM"].get<int>());
  EXPECT_NE(b.FIELD_PROB_RANDOM, 50);
  EXPECT_EQ(b.FIELD_PROB_FIELD, own["FIELD_PROB_FIELD"].get<int>());
  EXPECT_EQ(b.HAND_PROB_FIELD, own["HAND_PROB_FIELD"].get<int>());
  EXPECT_NE(b.HAND_PROB_FIELD, 66);
  EXPECT_FALSE(b.LockTriggers);
}

TEST_F(RoundTest, TeardownLeavesNoListenerOnTheMainQueueAndStopsIt) {
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.TapDeck().delivered());
  driver.screen()->Destroy();
  EXPECT_FALSE(driver.actionManager().IsRunning());
  // A late action reaches no destroyed manager (the sanitizers would tell).
  driver.actionManager().AddAction(std::make_shared<CardAction>(CardActionTypes::SHAKE_CARD_ON_FIELD, Priority::MINOR), true);
  driver.StepFrames(3);
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(ScriptedRoundTest, PrintsTheTableAfterEachStep) {
  std::ostringstream out;
  ASSERT_TRUE(RunScriptedRound(LevelPath(1), {"deck", "1", "deck"}, out, 7));
  const std::string text = out.str();
  EXPECT_NE(text.find("start: open "), std::string::npos);
  // The first draw's line (a hint at a fitting field card may come before the move).
  const size_t draw = text.find("\ndeck: ");
  ASSERT_NE(draw, std::string::npos);
  EXPECT_NE(text.substr(draw, text.find('\n', draw + 1) - draw).find(" MOVE_CARD_FROM_DECK_TO_OPEN_DECK"), std::string::npos);
  EXPECT_NE(text.find("card 1: SHAKE_UNSUITABLE_LOCKED_CARD"), std::string::npos);
  EXPECT_NE(text.find("field not cleared"), std::string::npos);

  std::ostringstream bad;
  EXPECT_FALSE(RunScriptedRound(LevelPath(1), {"x1"}, bad));
  EXPECT_NE(bad.str().find("not a tap"), std::string::npos);
  std::ostringstream missing;
  EXPECT_FALSE(RunScriptedRound("/nonexistent/level.json", {}, missing));
  EXPECT_NE(missing.str().find("cannot play"), std::string::npos);
}

TEST(ScriptedRoundTest, GreedyPlaysTheRestOfTheRound) {
  std::ostringstream out;
  ASSERT_TRUE(RunScriptedRound(LevelPath(1), {"greedy"}, out, 3));
  if (std::getenv("TB_PRINT_SCRIPTED_ROUND")) std::cout << out.str();
  EXPECT_NE(out.str().find("greedy 1: "), std::string::npos);
  EXPECT_NE(out.str().find("field "), std::string::npos);
}
#endif

TEST_F(RoundTest, APredictedOutcomeIsPlayedByThePlannedDealAndThePlainOutcomesAreNot) {
  const struct {
    GameBalancers balancer;
    bool planned;
  } cases[] = {
      {GameBalancers::Default, false},
      {GameBalancers::Random, false},
      {GameBalancers::VictoryWith0Cards, true},
      {GameBalancers::DefeatWith3OrMoreCards, true},
  };
  for (const auto& c : cases) {
    RoundDriverOptions options;
    options.balancer = c.balancer;
    RoundDriver driver(options);
    ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
    ASSERT_TRUE(driver.Start());
    ASSERT_NE(driver.screen(), nullptr);
    const bool planned =
        std::dynamic_pointer_cast<PredictedResultGameBalanceManager>(driver.screen()->gameBalanceManager()) != nullptr;
    EXPECT_EQ(planned, c.planned) << static_cast<int>(c.balancer);
  }
}

}  // namespace
}  // namespace Tillbrook::Game

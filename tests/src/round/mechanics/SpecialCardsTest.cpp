// Bonus cards, locks, bombs and multirank cards in headless rounds of the regular round's screen:
// the starter levels played to a win with an undo of every step, and each rule's worked cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/BombCardMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/LockMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/LevelLoader.h"
#include "game/table/OpenDeckManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "round/mechanics/BombCardMechanicRules.h"
#include "round/mechanics/BombDealSupport.h"
#include "round/mechanics/LockMechanicRules.h"
#include "round/mechanics/LockMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/mechanics/MultirankCardMechanicRules.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "src/round/mechanics/SpecialCardsTestSupport.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::EventLog;
using EndRoundTesting::Round;
using EndRoundTesting::RoundOptions;
using EndRoundTesting::RowLevel;
using EndRoundTesting::V;
using EndRoundTesting::World;

using SpecialCardsTesting::ReadMechanicLevel;

const std::vector<std::string> kLevels = {"bonus_1",        "bonus_lock",  "lock_1",      "lock_2",     "bomb_1",
                                          "bomb_multirank", "multirank_1", "multirank_2", "special_mix"};

template <class T>
std::shared_ptr<T> Model(Round& round, Mechanics kind) {
  return std::dynamic_pointer_cast<T>(round.screen()->mechanicsManager()->GetMechanicsModel(kind));
}

CardPtr SpecialCardsCard(Round& round, int32_t id) { return round.storage().GetCardByCardID(id); }

std::vector<std::string> Types(Round& round) {
  std::vector<std::string> out;
  for (const auto& a : round.driver->actionManager().GetAllActions<CardAction>()) out.push_back(a->type);
  return out;
}

int SpecialCardsCount(const std::vector<std::string>& types, const std::string& type) {
  return int(std::count(types.begin(), types.end(), type));
}

// What a player sees of the table and of its mechanics: face-up values, what can be played,
// the piles, the bombs' counters, the locks' states. An undo must give back exactly this.
std::string SpecialCardsSnapshot(Round& round) {
  std::ostringstream out;
  TableState t = round.driver->Table();
  std::sort(t.field.begin(), t.field.end(), [](const TableCard& a, const TableCard& b) { return a.id < b.id; });
  for (const auto& c : t.field)
    out << c.id << (c.faceUp ? ":" + c.value : ":down") << (c.playable ? "+" : "") << (c.faceUp && c.touchable ? "t" : "") << ' ';
  out << "| deck " << t.deck.size() << " open " << (t.openCard ? t.openCard->value : "-") << " x" << t.openDeckCount;
  if (auto bomb = Model<BombCardMechanicRules>(round, Mechanics::BOMB_CARD))
    for (int32_t id : bomb->originCards) out << " bomb" << id << "=" << bomb->CounterOf(id);
  if (auto lock = Model<LockMechanicRules>(round, Mechanics::LOCK))
    for (const auto& area : lock->lockedAreas) {
      out << " area" << area->Id << (area->Unlocked ? "open" : "shut");
      for (const auto& l : area->locks) out << (l->Unlocked ? "o" : "x");
    }
  return out.str();
}

// One move of a bot that knows the values: the playable field card with the lowest id (the starter
// levels lay their runs out so), else a draw.
std::optional<TapResult> KnowingStep(Round& round) {
  const TableState t = round.driver->Table();
  int32_t best = -1;
  for (const auto& c : t.field)
    if (c.playable && (best < 0 || c.id < best)) best = c.id;
  if (best >= 0) return round.Tap(best);
  if (!t.deck.empty()) return round.Draw();
  return std::nullopt;
}

// The starter levels: each loads and passes the level check; the bot wins it, and every one of its
// steps is undone once and played again, the table after each undo being the table before the step.
TEST(SpecialCardLevels, EachStarterLevelIsWonWithAnUndoOfEveryStep) {
  Platform::Engine engine;
  for (const std::string& name : kLevels) {
    SCOPED_TRACE(name);
    World world(100000);
    Round round(world, ReadMechanicLevel(name));
    ASSERT_TRUE(round.started);
    SpecialCardsTesting::WinWithAnUndoOfEveryStep(name, SpecialCardsSnapshot, KnowingStep);
    // The mechanics' own steps, from a second run of the same bot without undo.
    while (!round.driver->Table().Cleared())
      if (auto step = KnowingStep(round); !step || !step->delivered()) break;
    round.Finish();
    EXPECT_TRUE(round.driver->Table().Cleared()) << round.driver->DescribeTable();
    const auto types = Types(round);
    EXPECT_EQ(SpecialCardsCount(types, MechanicActionTypes::BOMB_HAS_DETONATED), 0);
    if (name.find("bonus") == 0) {
      EXPECT_GT(SpecialCardsCount(types, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD), 0);
    }
    if (name.find("lock") != std::string::npos) {
      EXPECT_GT(SpecialCardsCount(types, MechanicActionTypes::LOCK_REMOVED), 0);
    }
  }
}

// ---- Bonus cards -------------------------------------------------------------------------------

class BonusCards : public SpecialCardsTesting::LevelRound {};

TEST_F(BonusCards, ABonusCardShowsItsCardsAndAddsTheSameCardsAgainAfterAnUndo) {
  const nlohmann::json level = ReadMechanicLevel("bonus_1");
  Round& round = Start(level);
  ASSERT_TRUE(round.started);
  // Card 3 is the bonus card of the second column with two cards; card 4 covers it.
  auto bonus = std::dynamic_pointer_cast<BonusCard>(SpecialCardsCard(round, 3));
  ASSERT_TRUE(bonus);
  EXPECT_EQ(bonus->ShownCount(), 2);
  const size_t deck = round.driver->Table().deck.size();
  ASSERT_TRUE(round.Tap(2).delivered());
  ASSERT_TRUE(round.Tap(1).delivered());
  ASSERT_TRUE(round.Tap(4).delivered());
  std::vector<int32_t> added;
  for (const auto& c : round.storage().GetCards(TypesOfCardPlaces::DECK))
    if (c->Model()->id > 1000 || c->Model()->id >= 200) added.push_back(c->Model()->id);
  EXPECT_EQ(round.driver->Table().deck.size(), deck + 2) << "the bonus card put its two cards into the deck";
  EXPECT_FALSE(round.storage().HasCardID(3, TypesOfCardPlaces::FIELD));
  const auto deckAfter = round.driver->Table().deck;

  round.Undo();
  EXPECT_TRUE(round.storage().HasCardID(3, TypesOfCardPlaces::FIELD)) << "the bonus card is back";
  EXPECT_EQ(round.driver->Table().deck.size(), deck);
  ASSERT_TRUE(round.Tap(4).delivered());
  const auto deckAgain = round.driver->Table().deck;
  ASSERT_EQ(deckAgain.size(), deckAfter.size());
  for (size_t i = 0; i < deckAgain.size(); ++i) EXPECT_EQ(deckAgain[i].id, deckAfter[i].id) << "the same cards again";
}

// ---- Locks ---------------------------------------------------------------------------------------

class Locks : public SpecialCardsTesting::LevelRound {};

TEST_F(Locks, AnAreaOpensOnItsLastLockReleasesOnlyItsOwnCardsAndAnUndoHoldsThemAgain) {
  Round& round = Start(ReadMechanicLevel("lock_1"));
  ASSERT_TRUE(round.started);
  auto lock = Model<LockMechanicRules>(round, Mechanics::LOCK);
  ASSERT_TRUE(lock);
  const int32_t h1 = 9, h2 = 10;  // held by area 1 (hearts) and area 2 (king)
  auto held = [&](int32_t id) { return SpecialCardsCard(round, id)->Model()->features.IsLockedBy(Mechanics::LOCK); };
  EXPECT_TRUE(held(h1));
  EXPECT_TRUE(held(h2));
  // The ten of spades, the jack of clubs, then the queen of hearts opens area 1.
  ASSERT_TRUE(round.Tap(2).delivered());
  ASSERT_TRUE(round.Tap(1).delivered());
  const size_t logBefore = round.driver->actionManager().GetAllActions<CardAction>().size();
  ASSERT_TRUE(round.Tap(4).delivered());
  EXPECT_FALSE(held(h1)) << "area 1 released its card";
  EXPECT_TRUE(held(h2)) << "area 2 still holds its card: one area opening releases no other";
  const auto actions = round.driver->actionManager().GetAllActions<CardAction>();
  ASSERT_GT(actions.size(), logBefore + 1);
  EXPECT_EQ(actions[logBefore]->type, CardActionTypes::DROP_CARD_FROM_FIELD);
  EXPECT_EQ(actions[logBefore + 1]->type, MechanicActionTypes::LOCK_REMOVED) << "right after the drop";
  ASSERT_TRUE(actions[logBefore]->featureActionInfo);
  EXPECT_EQ(actions[logBefore]->featureActionInfo->MechanicsType, Mechanics::LOCK);
  EXPECT_EQ(actions[logBefore]->featureActionInfo->MechanicsItemId, 1);

  EventLog events;
  round.Undo();
  EXPECT_TRUE(held(h1)) << "the undo closed the lock and its area again";
  EXPECT_FALSE(lock->lockedAreas[0]->Unlocked);
  EXPECT_FALSE(actions[logBefore]->featureActionInfo) << "the drop is now a plain drop";
  const auto again = events.Named("mechanicActivated");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_TRUE(EndRoundTesting::Param<bool>(*again[0], "repeated"));
}

TEST_F(Locks, ACardOpensOnlyTheNearestOfTwoMatchingLocks) {
  Round& round = Start(ReadMechanicLevel("lock_2"));
  ASSERT_TRUE(round.started);
  auto lock = Model<LockMechanicRules>(round, Mechanics::LOCK);
  ASSERT_TRUE(lock);
  auto& area = *lock->lockedAreas[0];
  // Both locks of the area are suit locks; give the second the first one's suit: one diamond card
  // then opens the lock nearer to it and leaves the other.
  for (auto& l : area.locks) l->UnlockCondition = "DIAMONDS";
  CardPtr diamonds = SpecialCardsCard(round, 2);
  ASSERT_EQ(diamonds->Model()->cardValue->suit, CARD_SUIT::DIAMONDS);
  ASSERT_TRUE(round.Tap(2).delivered());
  int open = 0;
  std::shared_ptr<LockModel> opened;
  for (const auto& l : area.locks)
    if (l->Unlocked) {
      ++open;
      opened = l;
    }
  ASSERT_EQ(open, 1);
  const auto p = diamonds->Model()->GetDefaultPosition();
  for (const auto& l : area.locks)
    if (l != opened) {
      EXPECT_LE(std::hypot(opened->x - p.x, opened->y - p.y), std::hypot(l->x - p.x, l->y - p.y));
    }
  EXPECT_EQ(opened->UnlockedByCardId, 2);
  EXPECT_FALSE(area.Unlocked);
}

// A bonus card's drop opens a lock like a field card's; its undo must close it again.
TEST_F(Locks, TheUndoOfABonusCardsDropClosesTheLockItOpened) {
  Round& round = Start(ReadMechanicLevel("lock_2"));
  ASSERT_TRUE(round.started);
  auto lock = Model<LockMechanicRules>(round, Mechanics::LOCK);
  CardPtr diamonds = SpecialCardsCard(round, 2);
  auto drop = std::make_shared<CardAction>(diamonds, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, Priority::MINOR);
  lock->ProcessAction(drop);
  EXPECT_EQ(lock->ClosedLocks(), 1);
  lock->CheckUndoTrigger(drop);
  EXPECT_EQ(lock->ClosedLocks(), 2);
}

TEST_F(Locks, RandomAreasAndLocksAreResolvedToValuesOfTheirKind) {
  Platform::Engine engine;
  Platform::Random::InitState(5);
  for (int i = 0; i < 30; ++i) {
    LockedAreaModel area;
    area.unlockCondition = "random";
    area.locks = {std::make_shared<LockModel>(), std::make_shared<LockModel>()};
    area.locks[0]->x = 1.5f;
    area.locks[0]->y = -2;
    LockMechanicRules::SetUpArea(area);
    ASSERT_TRUE(area.unlockCondition == "color" || area.unlockCondition == "suit" || area.unlockCondition == "rank");
    for (const auto& l : area.locks) {
      EXPECT_NE(l->UnlockCondition, "NONE");
      CARD_RANK r;
      CARD_SUIT s;
      CARD_COLOR c;
      const bool parsed = area.unlockCondition == "rank"   ? TryParseRank(l->UnlockCondition, r)
                          : area.unlockCondition == "suit" ? TryParseSuit(l->UnlockCondition, s)
                                                           : TryParseColor(l->UnlockCondition, c);
      EXPECT_TRUE(parsed) << l->UnlockCondition;
    }
    EXPECT_FLOAT_EQ(area.locks[0]->position.x, 1.5f);
    EXPECT_FLOAT_EQ(area.locks[0]->position.y, -2.0f);
  }
  // A card without a rank never opens a rank lock.
  LockedAreaModel ranks;
  ranks.unlockCondition = "rank";
  ranks.locks = {std::make_shared<LockModel>()};
  ranks.locks[0]->UnlockCondition = "ACE";
  CardModel blank;
  EXPECT_EQ(LockMechanicRules::GetLockForCard(ranks, blank), nullptr);
  blank.SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::ACE));
  EXPECT_EQ(LockMechanicRules::GetLockForCard(ranks, blank), ranks.locks[0]);
}

// Near the end, freshly opened cards are rewritten so that the locks still closed stay openable.
TEST_F(Locks, SteeringGivesAnOpenedCardTheValueOfALockStillNeeded) {
  nlohmann::json level = ReadMechanicLevel("lock_2");
  // Nothing of the chain carries hearts any more: the hearts lock could never open.
  for (auto& c : level["cards"])
    if (c.contains("cardValue") && c["cardValue"]["suit"] == 2) c["cardValue"]["suit"] = 1;
  Round& round = Start(level);
  ASSERT_TRUE(round.started);
  auto lock = Model<LockMechanicRules>(round, Mechanics::LOCK);
  // Play the chain: the last covered card the drops open is steered to hearts.
  bool hearts = false;
  for (int i = 0; i < 8 && !hearts; ++i) {
    auto step = round.driver->PlayGreedyStep();
    if (!step) break;
    for (const auto& c : round.storage().GetCards(TypesOfCardPlaces::FIELD))
      if (c->Model()->cardValue && c->Model()->cardValue->suit == CARD_SUIT::HEARTS &&
          !c->Model()->features.IsLockedBy(Mechanics::LOCK))
        hearts = true;
  }
  EXPECT_TRUE(hearts) << "an opened card was given the hearts the closed lock needs";
  EXPECT_GE(lock->ClosedLocks(), 1);
}

// ---- Bombs ---------------------------------------------------------------------------------------

// A bomb (card 1, a seven: it fits no card of the deck) and a deck whose cards fit nothing on the
// field; `bombRank` 11 makes the bomb fit the first open card (a ten), so that it is marked as
// having had its chance from the start and is never helped.
nlohmann::json BombRow(int counter, int bombRank = 7) {
  nlohmann::json level = RowLevel({{bombRank, 1}, {12, 3}}, {{2, 1}, {3, 4}, {5, 2}, {2, 3}, {9, 4}, {10, 1}});
  level["cards"][0]["cardType"] = 8;
  level["mechanics"] =
      nlohmann::json::array({{{"MechanicsType", 7}, {"Id", 1}, {"originCards", {1}}, {"originCounters", {counter}}}});
  return level;
}

class Bombs : public SpecialCardsTesting::LevelRound {};

TEST_F(Bombs, ABombCountsDownByDrawsWarnsAtOneAndExplodesAtZeroOnce) {
  Round& round = Start(BombRow(3, 11));
  ASSERT_TRUE(round.started);
  auto bomb = Model<BombCardMechanicRules>(round, Mechanics::BOMB_CARD);
  EXPECT_EQ(bomb->SuitableCount(1), 1) << "it fitted the first open card";
  auto card = std::dynamic_pointer_cast<BombCard>(SpecialCardsCard(round, 1));
  ASSERT_TRUE(bomb && card);
  EXPECT_EQ(card->ShownCounter(), 3);
  struct Step {
    int counter;
    int lastChance;
    int detonated;
  };
  const Step table[] = {{2, 0, 0}, {1, 1, 0}, {0, 1, 1}};
  bool lockedDuringWait = false;
  auto* locks = round.driver->sceneLock();
  const ListenerId seen = round.driver->actionManager().AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type != MechanicActionTypes::BOMB_HAS_DETONATED || !locks) return;
    // A release by an owner that is not the bomb leaves the player locked out.
    locks->UnlockTouch(nullptr);
    lockedDuringWait = locks->IsLockedTouch();
  });
  for (const Step& s : table) {
    round.Draw();
    EXPECT_EQ(bomb->CounterOf(1), s.counter);
    EXPECT_EQ(card->ShownCounter(), s.counter);
    const auto types = Types(round);
    EXPECT_EQ(SpecialCardsCount(types, MechanicActionTypes::BOMB_CARD_DEFUSE_LAST_CHANCE), s.lastChance);
    EXPECT_EQ(SpecialCardsCount(types, MechanicActionTypes::BOMB_HAS_DETONATED), s.detonated);
  }
  round.Finish(120);
  round.driver->actionManager().RemoveListenerOfAdding(typeid(CardAction), seen);
  EXPECT_TRUE(bomb->IsExploded());
  EXPECT_EQ(SpecialCardsCount(Types(round), MechanicActionTypes::BOMB_HAS_DETONATED), 1);
  EXPECT_TRUE(lockedDuringWait) << "the bomb holds the touch lock under its own name";
  EXPECT_TRUE(round.driver->Table().field.empty()) << "the round was lost: its cards are gone";
}

TEST_F(Bombs, UndoCountsBackUpToTheStartAndBringsAPlayedBombBack) {
  Platform::Engine engine;
  World world(100000);
  nlohmann::json level = BombRow(4);
  level["cards"][0]["cardValue"] = {{"suit", 1}, {"rank", 3}};  // fits the second deck card
  Round round(world, level);
  auto bomb = Model<BombCardMechanicRules>(round, Mechanics::BOMB_CARD);
  round.Draw();
  EXPECT_EQ(bomb->CounterOf(1), 3);
  round.Undo();
  EXPECT_EQ(bomb->CounterOf(1), 4);
  round.Draw();
  round.Draw();
  EXPECT_EQ(bomb->CounterOf(1), 2);
  // Playing the bomb takes it out of play: the next draw ticks nothing.
  ASSERT_TRUE(round.Tap(1).delivered()) << round.driver->DescribeTable();
  EXPECT_TRUE(bomb->OperableCards().empty());
  round.Draw();
  EXPECT_EQ(bomb->CounterOf(1), 2);
  round.Undo();
  EventLog events;
  round.Undo();
  ASSERT_EQ(bomb->OperableCards().size(), 1u) << "back in play";
  EXPECT_EQ(bomb->CounterOf(1), 2) << "with the counter it had";
  const auto again = events.Named("mechanicActivated");
  ASSERT_FALSE(again.empty());
  EXPECT_TRUE(EndRoundTesting::Param<bool>(*again.back(), "repeated"));
  round.Undo();
  round.Undo();
  EXPECT_EQ(bomb->CounterOf(1), 4);
  round.Undo();
  EXPECT_EQ(bomb->CounterOf(1), 4) << "never above the start";
}

TEST_F(Bombs, ABombAtTwoThatDoesNotFitGetsTheDrawnCardChangedToFitItOnce) {
  Platform::Engine engine;
  World world(100000);
  Round round(world, BombRow(2));
  auto bomb = Model<BombCardMechanicRules>(round, Mechanics::BOMB_CARD);
  CardPtr card = SpecialCardsCard(round, 1);
  round.Draw();
  const CardModelPtr top = round.screen()->openDeckManager()->GetLastOpenCardModel();
  EXPECT_TRUE(GameRules::AreNeighbors(*top, *card->Model())) << "the drawn card was dealt to fit the bomb";
  EXPECT_EQ(bomb->SuitableCount(1), 1);
  EXPECT_EQ(bomb->CounterOf(1), 1);
  EXPECT_EQ(SpecialCardsCount(Types(round), MechanicActionTypes::BOMB_CARD_DEFUSE_LAST_CHANCE), 0) << "it fits: no last chance";
}

// A drop in a bomb level that no help uses leaves the cards it opened as the deal gave them.
TEST_F(Bombs, ADropThatGetsNoHelpKeepsTheValuesOfTheCardsItOpened) {
  nlohmann::json level = EndRoundTesting::CoveredLevel({3, 1}, {9, 2}, {{5, 1}, {2, 2}});
  level["cards"].push_back({{"id", 3},
                            {"x", 3.0},
                            {"y", 0.0},
                            {"layerId", 2},
                            {"open", true},
                            {"cardType", 8},
                            {"cardValue", {{"suit", 4}, {"rank", 12}}}});
  level["layers"][1]["cardIds"].push_back(3);
  level["mechanics"] = nlohmann::json::array({{{"MechanicsType", 7}, {"Id", 1}, {"originCards", {3}}, {"originCounters", {9}}}});
  EndRoundTesting::WithStartAnimation(level);
  Round& round = Start(level);
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.Tap(1).delivered()) << round.driver->DescribeTable();
  const CardModelPtr below = SpecialCardsCard(round, 2)->Model();
  ASSERT_TRUE(below->HasValue()) << "the opened card has its value";
  EXPECT_EQ(below->cardValue->rank, CARD_RANK::NINE);
  EXPECT_EQ(below->cardValue->suit, CARD_SUIT::HEARTS);
}

// The run search against the search without its bound, over random fields with valueless and
// wild cards (small enough for the unbounded search): the bound never changes the answer.
namespace Reference {
CardList Find(const CardPtr& card, CardList& slots, const CardPtr& end, int32_t max, int32_t depth) {
  CardList result;
  if (depth >= max || slots.empty()) return result;
  auto has = [&end](const CardList& l) { return std::find(l.begin(), l.end(), end) != l.end(); };
  for (size_t i = 0; i < slots.size(); ++i) {
    CardPtr c2 = slots[i];
    if (!c2) continue;
    CardModel& m2 = *c2->Model();
    if (!(GameRules::AreNeighbors(m2, *card->Model()) || !m2.HasValue())) continue;
    CardList chain;
    if (slots.size() > 1) {
      slots[i] = nullptr;
      if (m2.HasValue()) {
        chain = Find(c2, slots, end, max, depth + 1);
      } else {
        const CardValuePtr saved = m2.cardValue;
        for (CARD_RANK r : GameRules::GetNeighbors(card->Model()->cardValue ? card->Model()->cardValue->rank : CARD_RANK::NONE)) {
          m2.cardValue = std::make_shared<CardValueModel>(CARD_SUIT::SPADES, r);
          CardList chain2 = Find(c2, slots, end, max, depth + 1);
          if (has(chain2) && (chain.empty() || chain.size() > chain2.size())) chain = chain2;
        }
        m2.cardValue = saved;
      }
      slots[i] = c2;
    }
    chain.insert(chain.begin(), c2);
    if (has(chain) && (result.empty() || result.size() > chain.size())) result = chain;
  }
  return result;
}
}  // namespace Reference

CardPtr MakeCard(int32_t id, int rank, int suit, CARD_TYPE type = CARD_TYPE::REGULAR_CARD) {
  auto model = std::make_shared<CardModel>(id);
  model->cardType = type;
  model->SetCardValue(std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(suit), static_cast<CARD_RANK>(rank)));
  CardPtr card = type == CARD_TYPE::WILD_CARD ? CardPtr(std::make_shared<WildCard>()) : CardPtr(std::make_shared<RegularCard>());
  card->SetModel(model);
  return card;
}

TEST(BombDealSupport, TheRunToABombIsTheShortestFirstFoundAndTheBoundNeverChangesIt) {
  Platform::Engine engine;
  using BombDealSupport::FindChain;
  // Worked cases: open card 5; the bomb a queen.
  const CardPtr top = MakeCard(100, 5, 1);
  const CardPtr bomb = MakeCard(200, 12, 2, CARD_TYPE::BOMB_CARD);
  {
    // 6, 7 ... J lead to the queen in seven cards; a valueless card can stand for any one of them.
    CardList slots;
    for (int r = 6; r <= 11; ++r) slots.push_back(MakeCard(r, r, 3));
    slots.push_back(bomb);
    const CardList chain = FindChain(top, slots, bomb, 7);
    ASSERT_EQ(chain.size(), 7u);
    EXPECT_EQ(chain.back(), bomb);
    EXPECT_TRUE(FindChain(top, slots, bomb, 6).empty()) << "beyond the depth limit";
  }
  {
    CardList slots = {MakeCard(1, 6, 3), MakeCard(2, 0, 0), MakeCard(3, 4, 1), bomb};
    slots[1]->Model()->SetCardValue(std::make_shared<CardValueModel>());
    slots[0]->Model()->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::DIAMONDS, CARD_RANK::JACK));
    // open 5 -> (no value) -> ... the queen fits a jack: 5 -> valueless? no: the valueless card takes 4 or 6,
    // neither fits the queen; the jack does not fit 5. No run.
    EXPECT_TRUE(FindChain(top, slots, bomb, 7).empty());
    bomb->Model()->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, CARD_RANK::SEVEN));
    const CardList chain = FindChain(top, slots, bomb, 7);
    ASSERT_EQ(chain.size(), 2u) << "through the valueless card as a six";
    EXPECT_EQ(chain[0], slots[1]);
    EXPECT_FALSE(slots[1]->Model()->HasValue()) << "left for the deal to fill";
  }
  // Random fields: nine candidates, some wild or valueless, searched five deep.
  Platform::Random::InitState(11);
  for (int round = 0; round < 40; ++round) {
    CardList slots;
    CardPtr end;
    for (int i = 0; i < 9; ++i) {
      const int kind = Platform::Random::Range(0, 10);
      CardPtr c =
          kind == 0 ? MakeCard(i + 1, 0, 0, CARD_TYPE::WILD_CARD) : MakeCard(i + 1, Platform::Random::Range(1, 14), 1 + i % 4);
      if (kind == 1) c->Model()->SetCardValue(std::make_shared<CardValueModel>());
      slots.push_back(c);
    }
    end = slots[size_t(Platform::Random::Range(0, 9))];
    if (!end->Model()->HasValue()) end->Model()->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::TEN));
    const CardPtr open = MakeCard(99, Platform::Random::Range(1, 14), 2);
    CardList copy = slots;
    const CardList expected = Reference::Find(open, copy, end, 5, 0);
    const CardList found = FindChain(open, slots, end, 5);
    ASSERT_EQ(found.size(), expected.size()) << "field " << round;
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], expected[i]) << "field " << round << " card " << i;
  }
}

TEST(BombDealSupport, HelpGrowsWithTheTicksTaken) {
  Platform::Engine engine;
  const float expected[] = {0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 0.8f};
  for (int ticks = 0; ticks < 6; ++ticks) EXPECT_FLOAT_EQ(BombDealSupport::ChanceByTicks(ticks), expected[ticks]);
}

// ---- Multirank cards ---------------------------------------------------------------------------

// Card 1: a multirank card (direction by `up`) that fits nothing; the deck's cards fit nothing.
nlohmann::json MultirankRow(int rank, bool up, bool coveredFaceUp = false) {
  nlohmann::json level = RowLevel({{rank, 2}, {7, 3}}, {{3, 1}, {3, 4}, {3, 2}, {3, 3}, {10, 4}, {10, 1}});
  level["cards"][0]["cardType"] = 3;
  level["cards"][0]["features"] = {{up ? "moveUpCardValue" : "moveDownCardValue", true}};
  level["mechanics"] = nlohmann::json::array({{{"MechanicsType", 3}, {"Id", 1}, {"originCards", {1}}}});
  if (coveredFaceUp) {
    // Card 2 covers the multirank card, which is laid out face up.
    level["layers"] = nlohmann::json::array({{{"id", 1}, {"cardIds", {1}}}, {{"id", 2}, {"cardIds", {2}}}});
    level["cards"][0]["layerId"] = 1;
    level["cards"][0]["lockedBy"] = {2};
    level["cards"][1]["layerId"] = 2;
    level["cards"][1]["locks"] = {1};
  }
  return EndRoundTesting::WithStartAnimation(level);
}

class MultirankCards : public SpecialCardsTesting::LevelRound {};

TEST_F(MultirankCards, TheRankStepsWithEachMoveWrapsRoundAndStepsBackOnUndo) {
  Platform::Engine engine;
  struct Case {
    int rank;
    bool up;
    std::vector<int> ranks;  // after each of three draws
  };
  const Case cases[] = {{1, false, {13, 12, 11}}, {12, true, {13, 1, 2}}, {6, true, {7, 8, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    World world(100000);
    Round round(world, MultirankRow(c.rank, c.up));
    ASSERT_TRUE(round.started);
    const CardModelPtr m = SpecialCardsCard(round, 1)->Model();
    for (int expected : c.ranks) {
      round.Draw();
      EXPECT_EQ(int(m->cardValue->rank), expected);
      EXPECT_EQ(m->cardValue->suit, CARD_SUIT::HEARTS) << "the suit stays";
    }
    for (int i = 2; i >= 0; --i) {
      round.Undo();
      EXPECT_EQ(int(m->cardValue->rank), i == 0 ? c.rank : c.ranks[size_t(i - 1)]);
    }
  }
}

// The undo moves back the very cards the move stepped, covered or not.
TEST_F(MultirankCards, AFaceUpCoveredCardStepsAndStepsBackWithoutDrift) {
  Round& round = Start(MultirankRow(6, true, true));
  ASSERT_TRUE(round.started);
  CardPtr card = SpecialCardsCard(round, 1);
  ASSERT_TRUE(card->IsOpen()) << "laid out face up";
  round.Draw();
  round.Draw();
  EXPECT_EQ(int(card->Model()->cardValue->rank), 8);
  round.Undo();
  round.Undo();
  EXPECT_EQ(int(card->Model()->cardValue->rank), 6);
}

TEST_F(MultirankCards, ThePlayedCardDoesNotStepOnItsOwnDropAndABonusDropStepsNothing) {
  Platform::Engine engine;
  World world(100000);
  // The multirank card (a six, climbing) fits the deck's five; playing it steps nothing of itself.
  nlohmann::json level = MultirankRow(6, true);
  level["deck"].back()["cardValue"] = {{"suit", 1}, {"rank", 5}};
  Round round(world, level);
  ASSERT_TRUE(round.Tap(1).delivered()) << round.driver->DescribeTable();
  EXPECT_EQ(int(SpecialCardsCard(round, 1)->Model()->cardValue->rank), 6);

  // In the starter level with a bonus card the ranks move once per move, the bonus card's own
  // drop included in the move that freed it.
  World world2(100000);
  nlohmann::json bonus = ReadMechanicLevel("bomb_multirank");
  Round round2(world2, bonus);
  ASSERT_TRUE(round2.started);
  auto rules = Model<MultirankCardMechanicRules>(round2, Mechanics::MULTIRANK_CARD);
  ASSERT_TRUE(rules);
  const int32_t id = rules->originCards.front();
  const CardModelPtr m = SpecialCardsCard(round2, id)->Model();
  const int start = int(m->cardValue->rank);
  auto step = round2.driver->PlayGreedyStep();
  ASSERT_TRUE(step && step->delivered());
  EXPECT_EQ(int(m->cardValue->rank), start % 13 + 1);
  round2.Undo();
  EXPECT_EQ(int(m->cardValue->rank), start);
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

// ---- Lock views ------------------------------------------------------------------------------

TEST(LockViews, TheEntranceEndsOnceWhenEveryAreaIsInPlaceAndAtOnceWithoutAreas) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Table");
  auto object = LockMechanicsView::Create(root.get());
  auto* view = object->GetComponent<LockMechanicsView>();
  ASSERT_NE(view, nullptr);

  int calls = 0;
  view->SetModel(std::make_shared<LockMechanicsModel>());
  view->ShowPrepareAnimationAfterStartAnimationCompleted([&] { ++calls; });
  EXPECT_EQ(calls, 1) << "a lock mechanic without areas does not hold the level start";

  auto model = std::make_shared<LockMechanicsModel>();
  for (int id : {1, 2}) {
    auto area = std::make_shared<LockedAreaModel>();
    area->Id = id;
    for (int k = 0; k < id; ++k) {
      auto lock = std::make_shared<LockModel>();
      lock->UnlockCondition = "HEARTS";
      area->locks.push_back(lock);
    }
    model->lockedAreas.push_back(area);
  }
  calls = 0;
  view->SetModel(model);
  ASSERT_EQ(view->Areas().size(), 2u);
  EXPECT_FALSE(view->Areas()[0].object.get()->activeSelf()) << "made hidden";
  view->ShowPrepareAnimationAfterStartAnimationCompleted([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 30; ++i) engine.Step(0.05f);
  EXPECT_EQ(calls, 1) << "one call, after the last area";

  // The views follow the models: an opened lock and area hide, closed again they show.
  const auto& area = view->Areas()[1];
  EXPECT_TRUE(area.locks[0].object.get()->activeSelf());
  model->lockedAreas[1]->locks[0]->Unlocked = true;
  model->lockedAreas[1]->Unlocked = true;
  engine.Step(0.05f);
  EXPECT_FALSE(area.locks[0].object.get()->activeSelf());
  EXPECT_FALSE(area.bounds.get()->activeSelf());
  model->lockedAreas[1]->locks[0]->Unlocked = false;
  model->lockedAreas[1]->Unlocked = false;
  engine.Step(0.05f);
  EXPECT_TRUE(area.locks[0].object.get()->activeSelf());
  EXPECT_TRUE(area.bounds.get()->activeSelf());
  view->Destroy();
  Platform::SceneObject::Destroy(root.get());
}

}  // namespace
}  // namespace Tillbrook::Game

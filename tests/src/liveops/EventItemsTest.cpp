// The items an event puts on a level's cards: shared over the level's patterns, open cards first,
// limited to the cards the game may use with the rest of the points spread over them; collected with
// their cards, counted back by undo, and drawn as the event's icon on the card.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ActionManager.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "liveops/EventItems.h"

namespace Tillbrook::Game {
namespace {

using P = TypesOfCardPlaces;

// Both counts are public fields, so a test can change them before the items are placed. The total
// is separate from the count passed to PrepareCards, and a test may make the two differ.
class Gems : public BaseGameItemsManager {
 public:
  explicit Gems(int32_t total) : total(total) {}
  LiveOpsEventType EventType() const override { return LiveOpsEventType::GemHunt; }
  int32_t GetTotalCardsCount() const override { return total; }
  int32_t GetPoints() override { return points; }
  int32_t total;
  int32_t points = 1;
};

class GemHuntRound : public BaseItemsOnCardsGameManager {
 public:
  explicit GemHuntRound(std::shared_ptr<Gems> gems) { SetItemsManager(std::move(gems)); }
  LiveOpsEventType EventType() const override { return LiveOpsEventType::GemHunt; }
};

// Undo only raises the event: no card moves and no action is reverted, so the tests see just what
// the listeners do with the action.
class EventItemsTestUndo : public DummyUndoManager {
 public:
  void Undo(const BaseAction::ActionPtr& action) { OnUndoAction.Invoke(action); }
};

struct Level {
  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  std::shared_ptr<LevelModel> level = std::make_shared<LevelModel>();
  std::shared_ptr<GameSessionModel> session;
  int32_t nextId = 1;

  explicit Level(std::vector<int32_t> patterns) {
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::NEXT_PATTERNS}) storage->RegisterCardPlace(p);
    for (int32_t id : patterns) {
      auto p = std::make_shared<LevelPatternModel>();
      p->Id = id;
      level->patterns.push_back(p);
    }
    // The session is built last, once the level holds its patterns.
    session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
  }
  // Ids count up from 1 within one Level. Covered means locked by 999, an id none of the few cards
  // here reaches, so no added card is the one that locks it.
  CardPtr Add(P place, int32_t pattern, bool covered, CARD_TYPE type = CARD_TYPE::REGULAR_CARD, int32_t coins = 0) {
    auto model = std::make_shared<CardModel>(nextId++);
    model->patternId = pattern;
    model->cardType = type;
    model->coins = coins;
    if (covered) model->lockedBy = {999};
    CardPtr card = storage->CreateCard(model, layer);
    storage->PopCard(card, place);
    return card;
  }
  void AddMany(P place, int32_t pattern, int open, int covered) {
    for (int i = 0; i < open; ++i) Add(place, pattern, false);
    for (int i = 0; i < covered; ++i) Add(place, pattern, true);
  }
  // How many cards of the pattern got items, and how many of them are open.
  std::pair<int, int> ItemsOn(const Gems& gems, int32_t pattern) const {
    // Counts map entries, not their points: (5, 1) reads as five cards with items, one of them
    // open.
    int all = 0, open = 0;
    for (const auto& [model, points] : gems.ItemsMap())
      if (model->patternId == pattern) {
        ++all;
        if (model->lockedBy.empty()) ++open;
      }
    return {all, open};
  }
};

// The first of the list every time: the draw's bounds, not its luck, are under test.
int32_t First(int32_t) { return 0; }

// 10 items over 3 patterns give 10 / 3 = 3 each, and the 1 left over makes the last share 4. With
// 8 cards to a pattern no share runs short, and the patterns waiting in NEXT_PATTERNS get theirs
// too.
TEST(EventItems, ItemsAreSharedOverThePatternsWithTheRemainderOnTheLast) {
  Level l({1, 2, 3});
  l.AddMany(P::FIELD, 1, 2, 6);
  l.AddMany(P::NEXT_PATTERNS, 2, 2, 6);
  l.AddMany(P::NEXT_PATTERNS, 3, 2, 6);
  auto gems = std::make_shared<Gems>(10);
  gems->InjectDependencies(l.storage, l.session, First);
  gems->PrepareCards(1, 10);
  EXPECT_EQ(l.ItemsOn(*gems, 1).first, 3);
  EXPECT_EQ(l.ItemsOn(*gems, 2).first, 3);
  EXPECT_EQ(l.ItemsOn(*gems, 3).first, 4);
  EXPECT_EQ(gems->CardsWithItemsOnLevelStart(), 10);
}

// items serves as both the event's total and the count granted; placed includes placedOpen.
struct PlacingCase {
  const char* name;
  int open, covered;
  int32_t items;
  int placed, placedOpen;
};

// With 2 open, 6 covered and 5 items, one goes on an open card and 4 on covered ones. With 3 open,
// 2 covered and 4 items, one open card and both covered ones take 3, so the last needs a second
// open card: 4 placed, 2 open.
TEST(EventItems, OneItemGoesOnAnOpenCardAndTheRestUnderOthers) {
  const std::vector<PlacingCase> cases{
      {"enough cards", 2, 6, 5, 5, 1},
      {"too few cards: every card gets one", 1, 2, 5, 3, 1},
      {"no open card and too few covered ones: every covered one", 0, 3, 5, 3, 0},
      {"covered cards short: the open ones help out", 3, 2, 4, 4, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Level l({});
    l.AddMany(P::FIELD, 0, c.open, c.covered);
    auto gems = std::make_shared<Gems>(c.items);
    gems->InjectDependencies(l.storage, l.session, First);
    gems->PrepareCards(0, c.items);
    EXPECT_EQ(l.ItemsOn(*gems, 0), std::make_pair(c.placed, c.placedOpen));
  }
}

// The total is 5 items at 4 points, 20 in all. Three cards with an item each hold 12, so the other
// two items' 8 points must land on them as well.
TEST(EventItems, APoolSmallerThanTheItemsKeepsTheirPointsOnTheCardsThereAre) {
  // Granted more cards than the layout has: the cards there are carry every item's points.
  for (const int32_t granted : {5, 3}) {
    SCOPED_TRACE(granted);
    Level l({});
    l.AddMany(P::FIELD, 0, 1, 2);
    auto gems = std::make_shared<Gems>(5);
    gems->points = 4;
    gems->InjectDependencies(l.storage, l.session, First);
    gems->PrepareCards(0, granted);
    ASSERT_EQ(gems->ItemsMap().size(), 3u);
    int32_t sum = 0;
    for (const auto& [model, points] : gems->ItemsMap()) sum += points;
    EXPECT_EQ(sum, 5 * 4);
  }
}

TEST(EventItems, CardsThatCannotCarryAnItemAreLeftOut) {
  Level l({});
  l.Add(P::FIELD, 0, false, CARD_TYPE::WILD_CARD);
  l.Add(P::FIELD, 0, false, CARD_TYPE::REGULAR_CARD, 5);  // coins
  const CardPtr good = l.Add(P::FIELD, 0, false, CARD_TYPE::BOMB_CARD);
  auto gems = std::make_shared<Gems>(3);
  gems->InjectDependencies(l.storage, l.session, First);
  gems->PrepareCards(0, 3);
  ASSERT_EQ(gems->ItemsMap().size(), 1u);
  // Compared by address, so this is the bomb card's own model and not one with equal fields.
  EXPECT_EQ(gems->ItemsMap().front().first, good->Model().get());
  EXPECT_EQ(good->Model()->features.tournamentType, static_cast<int32_t>(LiveOpsEventType::GemHunt));
  EXPECT_EQ(good->extraFeature().Icon(), FeatureIconKind::EventItem) << "the card shows the event's item";
}

// 4 items at 3 points make 12. Each spread item gives 1 to both cards and 1 more to the first, so
// the cards end at 7 and 5, which is 12 again.
TEST(EventItems, AGameLimitedToFewerCardsSpreadsTheRestOfItsPoints) {
  Level l({});
  l.AddMany(P::FIELD, 0, 2, 4);
  auto gems = std::make_shared<Gems>(4);
  gems->points = 3;
  gems->InjectDependencies(l.storage, l.session, First);
  gems->PrepareCards(0, 2);
  ASSERT_EQ(gems->ItemsMap().size(), 2u);
  // Two items placed (3 each), two spread: 3 / 2 to each and the remainder to the first.
  EXPECT_EQ(gems->ItemsMap()[0].second, 3 + 1 + 1 + 1 + 1);
  EXPECT_EQ(gems->ItemsMap()[1].second, 3 + 1 + 1);
}

TEST(EventItems, CollectedWithTheirCardsAndCountedBackByUndo) {
  Level l({});
  l.AddMany(P::FIELD, 0, 2, 2);
  const CardPtr plain = l.Add(P::FIELD, 0, false, CARD_TYPE::WILD_CARD);
  ActionManager queue;
  queue.Start(true);
  auto undo = std::make_shared<EventItemsTestUndo>();
  auto gems = std::make_shared<Gems>(4);
  gems->points = 3;
  GemHuntRound round(gems);
  LiveOpsRoundContext context;
  context.actionManager = &queue;
  context.undoManager = undo;
  context.gameSessionModel = l.session;
  context.cardStorage = l.storage;
  round.Init(context);
  // gems gets its storage and session through round.Init here, so the placing has to follow it.
  // Four items meet four regular cards, so each of them gets one whatever the draw.
  gems->PrepareCards(0, 4);
  ASSERT_EQ(gems->ItemsMap().size(), 4u);
  CardPtr withItem;
  for (const auto& card : l.storage->GetCards(P::FIELD))
    if (round.IsSameLiveopsCard(*card)) withItem = card;
  ASSERT_TRUE(withItem);
  // Returns the action because undo is raised with that same object. The checks right after a drop
  // rely on AddAction having run it.
  auto drop = [&queue](const CardPtr& card) {
    auto action = std::make_shared<CardAction>(card, "DROP_CARD_FROM_FIELD", Priority::MINOR);
    queue.AddAction(action);
    return action;
  };
  const auto collected = drop(withItem);
  const auto other = drop(plain);
  // Points are added up, not cards: one card with an item brings 3.
  EXPECT_EQ(round.CollectedItems(), 3);
  undo->Undo(other);
  EXPECT_EQ(round.CollectedItems(), 3) << "a card without the event's item changes nothing";
  undo->Undo(collected);
  EXPECT_EQ(round.CollectedItems(), 0);
  round.Destroy();
  drop(withItem);
  EXPECT_EQ(round.CollectedItems(), 0) << "a destroyed round part listens no more";
}

TEST(EventItems, WithoutARoundNothingIsHeard) {
  ActionManager queue;
  queue.Start(true);
  auto gems = std::make_shared<Gems>(1);
  GemHuntRound round(gems);
  LiveOpsRoundContext context;
  context.actionManager = &queue;
  round.Init(context);
  Level l({});
  const CardPtr card = l.Add(P::FIELD, 0, false);
  // Marked by hand, since PrepareCards does not run here. The context has a queue but no session,
  // so the drop of a marked card still counts nothing.
  card->Model()->features.tournamentType = static_cast<int32_t>(LiveOpsEventType::GemHunt);
  queue.AddAction(std::make_shared<CardAction>(card, "DROP_CARD_FROM_FIELD", Priority::MINOR));
  EXPECT_EQ(round.CollectedItems(), 0);
}

}  // namespace
}  // namespace Tillbrook::Game

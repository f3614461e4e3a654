// The gem hunt: its gems are valued by the win-streak level, the bet and the round's reward
// multiplier (halves to even) and placed on the field's cards, also when the layout has fewer cards
// than gems; the streak rises with wins and falls with a loss; the calendar runs the contest, whose
// haul, entry threshold, stages, stop and place chests follow the rules below.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ActionManager.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/gemhunt/GemHuntDialogs.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/gemhunt/GemHuntViews.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/endround/PendingActionKinds.h"
#include "services/analytics/AnalyticsEvent.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;
using P = TypesOfCardPlaces;

// The rules shared by the tests below. Each call builds a new object, so a test may change its
// copy without touching another test.
std::shared_ptr<GemHuntConfig> Rules() {
  auto c = std::make_shared<GemHuntConfig>();
  c->MaxMultiplier = 3;
  c->PointsNeedToStart = 15;
  // One entry per streak level, holding the steps of its gem cards: level 1 has one card, level 2
  // two and level 3 three. The number after the steps equals their sum, for example 5 + 5 + 10 =
  // 20.
  c->multipliers.multipliers = {{{5}, 5}, {{5, 5}, 10}, {{5, 5, 10}, 20}};
  // The stage totals lie on both sides of the entry threshold of 15. A haul of 14 completes stage
  // 1 but misses the threshold, while 15 reaches the threshold without completing stage 2.
  c->ProgressStages = {{1, 10, {RewardData{RewardTypes::coins, 100, ""}}},
                       {2, 30, {RewardData{RewardTypes::coins, 200, ""}}},
                       {3, 60, {RewardData{RewardTypes::coins, 300, ""}}}};
  // A place pays 1000 minus its number, so the coins received tell which place was paid: place 1
  // gives 999 and place 40 gives 960.
  for (int32_t place = 1; place <= 40; ++place)
    c->_placeRewards.push_back(RewardPack{place, 0, {RewardData{RewardTypes::coins, 1000 - place, ""}}});
  return c;
}

// The field of a level: open cards, then covered ones.
struct Level {
  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  std::shared_ptr<LevelModel> level = std::make_shared<LevelModel>();
  std::shared_ptr<GameSessionModel> session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
  int32_t nextId = 1;

  // Builds open + covered regular cards, numbered from 1, and puts them on the field with the open
  // ones first. The places are registered before any card is put on one.
  Level(int open, int covered) {
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::NEXT_PATTERNS}) storage->RegisterCardPlace(p);
    for (int i = 0; i < open + covered; ++i) {
      auto model = std::make_shared<CardModel>(nextId++);
      model->cardType = CARD_TYPE::REGULAR_CARD;
      // No card made in these tests has the id 999, so nothing that is played can uncover such a
      // card. A test that wants it face up sets that itself.
      if (i >= open) model->lockedBy = {999};
      CardPtr card = storage->CreateCard(model, layer);
      storage->PopCard(card, P::FIELD);
    }
  }
};

// Used where a card has to be drawn: it returns 0 whatever it is given, which makes the order of
// the gem cards predictable. Rounds set up through Bind do not get it.
int32_t First(int32_t) { return 0; }

// Holds the record, rules and buff factor behind a round. The functions made by World() capture
// this object's address, so it must outlive the managers built from them and must not be moved or
// copied in their place.
struct Items {
  GemHuntUserData record;
  std::shared_ptr<GemHuntConfig> config = Rules();
  float factor = 1.0f;
  GemHuntRoundWorld World() {
    GemHuntRoundWorld w;
    w.record = [this] { return &record; };
    w.config = config;
    // Scales the steps with the factor as it is at the moment of the call, working on a copy of
    // the table. At factor 2 the level 3 steps 5, 5, 10 read as 10, 10, 20, while the rules
    // themselves stay unchanged.
    w.multipliers = [this] {
      TournamentMultipliers t = config->multipliers;
      for (auto& l : t.multipliers)
        for (auto& s : l.steps) s = static_cast<int32_t>(s * factor);
      return t;
    };
    w.buffFactor = [this] { return factor; };
    return w;
  }
};

// Lists the gem counts in the order ItemsMap() is walked. The expected lists in the tests depend
// on that order, not only on the amounts.
std::vector<int32_t> Gems(const BaseGameItemsManager& items) {
  std::vector<int32_t> out;
  for (const auto& [model, gems] : items.ItemsMap()) out.push_back(gems);
  return out;
}

// Lets a test announce the undo of a chosen action. It raises the event and nothing more: no card
// goes back to its place, so what changes afterwards is the work of those who listen.
class TestUndo : public DummyUndoManager {
 public:
  void Undo(const BaseAction::ActionPtr& action) { OnUndoAction.Invoke(action); }
};

// Binds a level's part of the gem hunt to the level's table (and, where given, to the round's queue,
// undo and clock seconds); `lay` then lays its gems.
void Bind(GemHuntGameManager& round, const Level& l, ActionManager* queue = nullptr,
          std::shared_ptr<DummyUndoManager> undo = nullptr, Platform::Event<>* second = nullptr, bool lay = true) {
  // An argument left out stays null in the context, so a test wires up just the sources it needs:
  // the queue for moves, the undo manager for undos, the second event for the clock.
  LiveOpsRoundContext context;
  context.actionManager = queue;
  context.undoManager = std::move(undo);
  context.cardStorage = l.storage;
  context.gameSessionModel = l.session;
  context.secondPassed = second;
  round.Init(context);
  // The second argument is how many cards the round grants. Ten is more than the three that the
  // top level of Rules() needs, so the grant sets no limit here.
  if (lay) round.Items()->PrepareCards(0, 10);
}

// The rows with a remainder of exactly one half fix the rounding in both directions: 3 x 5 x 1.5 =
// 22.5 goes down to 22, while 1 x 11 x 0.5 = 5.5 goes up to 6. Rounding halves up would give 23
// for the first, and cutting the fraction off would give 5 for the second.
TEST(GemHuntGems, AGemIsBetTimesStepTimesTheRewardMultiplierWithHalvesToEven) {
  struct Case {
    int32_t bet, step;
    float reward;
    int32_t gems;
  };
  for (const Case& c : std::vector<Case>{{2, 5, 1.0f, 10},
                                         {3, 5, 1.5f, 22},
                                         {1, 3, 1.5f, 4},
                                         {1, 11, 0.5f, 6},
                                         {1, 7, 1.5f, 10},
                                         {3, 3, 1.5f, 14},
                                         {1, 0, 1.5f, 0}}) {
    SCOPED_TRACE(std::to_string(c.bet) + " x " + std::to_string(c.step) + " x " + std::to_string(c.reward));
    EXPECT_EQ(GemHuntGameItemsManager::Value(c.bet, c.step, c.reward), c.gems);
  }
}

TEST(GemHuntGems, TheStreakLevelSetsTheGemCardsAndASmallFieldKeepsTheirWorth) {
  struct Case {
    const char* name;
    int32_t level, bet, open, covered, granted;
    std::vector<int32_t> gems;
  };
  // At level 3 and bet 2 the gems are worth 10, 10 and 20. With two cards on the field the 20 is
  // split, so both end at 10 + 10 = 20. With a grant of one card at bet 1, that card carries 5 + 5
  // + 10 = 20.
  const std::vector<Case> cases{
      {"level 3 at bet 2: three cards in the order chosen", 3, 2, 2, 6, 10, {10, 10, 20}},
      {"level 1", 1, 1, 2, 6, 10, {5}},
      {"two cards for three gems: the third's worth is shared", 3, 2, 1, 1, 10, {10 + 10, 10 + 10}},
      {"the round grants one card: it carries the level", 3, 1, 2, 6, 1, {20}},
      {"level 0: no gems", 0, 1, 2, 6, 10, {}},
      {"beyond the table: no gems", 4, 1, 2, 6, 10, {}},
      {"a grant of none: no gems", 3, 1, 2, 6, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Items world;
    // The level and the bet are set before PrepareCards, because the amounts are worked out for
    // the cards as they are laid.
    world.record.currentMultiplier = c.level;
    Level l(c.open, c.covered);
    l.session->bet = c.bet;
    auto items = std::make_shared<GemHuntGameItemsManager>(world.World());
    // The items manager is driven directly here, without a round around it, so that First can be
    // passed in as the draw and the gems can be compared in a fixed order.
    items->InjectDependencies(l.storage, l.session, First);
    items->PrepareCards(0, c.granted);
    EXPECT_EQ(Gems(*items), c.gems);
    // The expected number depends on the level alone. The level 3 cases that lay two cards, one
    // card or none therefore expect the same number as the case that lays three.
    EXPECT_EQ(items->CardsWithItemsOnLevelStart(), world.config->multipliers.GetNumberCardsPerLevel(c.level));
    // Each gem card shows what it holds.
    for (const auto& card : l.storage->GetCards(P::FIELD))
      EXPECT_EQ(card->extraFeature().ItemAmount(), items->GetItemsByCardModel(card->Model().get()));
  }
}

// Two ways of meeting the buff have to end at the same table: gems laid at factor 1 and doubled
// when the buff starts, and gems laid when the factor is already 2. Doubling in both places would
// turn 5 into 20.
TEST(GemHuntGems, TheBuffBoughtMidLevelDoublesTheTableAndTheHaulOnce) {
  Items world;
  world.record.currentMultiplier = 3;
  Level l(2, 6);
  GemHuntGameManager round(world.World());
  Bind(round, l);
  ASSERT_EQ(Gems(*round.Items()), (std::vector<int32_t>{5, 5, 10}));
  // Gives the round a haul to double: the 5 has to become 10 together with the gems still on the
  // table, and must stay 10 at the second start.
  round.AddCollectedItems(5);
  // The factor changes before the start is announced, since the world's functions answer with the
  // value they find when they are asked.
  world.factor = 2.0f;
  round.OnBuffStarted();
  EXPECT_EQ(Gems(*round.Items()), (std::vector<int32_t>{10, 10, 20}));
  EXPECT_EQ(round.CollectedItems(), 10);
  round.OnBuffStarted();
  EXPECT_EQ(Gems(*round.Items()), (std::vector<int32_t>{10, 10, 20})) << "a second start changes nothing";
  EXPECT_EQ(round.CollectedItems(), 10);

  // A level started under the buff has its values doubled already.
  GemHuntGameManager next(world.World());
  Bind(next, l, nullptr, nullptr, nullptr, false);
  Level l2(2, 6);
  auto items = std::make_shared<GemHuntGameItemsManager>(world.World());
  items->InjectDependencies(l2.storage, l2.session, First);
  items->PrepareCards(0, 10);
  EXPECT_EQ(Gems(*items), (std::vector<int32_t>{10, 10, 20}));
  // False means there was nothing left to apply: these gems were laid from the doubled table.
  EXPECT_FALSE(items->TryApplyBuffToPoints());
}

// The counter and the gems are followed separately. Collecting and undoing change the haul, while
// the seconds already spent stay spent, which is why the open card can reach 0 after its undo.
TEST(GemHuntRound, InTheTimerVariantFaceUpGemsRunOutOnTheGamesClockAndAnUndoGivesNoSecondsBack) {
  Items world;
  world.record.currentMultiplier = 2;
  auto gemWorld = world.World();
  gemWorld.type = GemHuntGameplayType::TimerBased;
  gemWorld.timerLimit = 3;
  // Level 2 lays two gems, and the field has one open card and six covered ones. That gives one
  // gem card of each kind to compare under the same ticks.
  Level l(1, 6);
  Platform::Event<> second;
  GemHuntGameManager round(gemWorld);
  Bind(round, l, nullptr, nullptr, &second);
  ASSERT_EQ(round.Items()->ItemsMap().size(), 2u);
  // The first gem card lies open, the second under another card (face down).
  std::vector<CardPtr> gemCards;
  for (const auto& c : l.storage->GetCards(P::FIELD))
    if (round.IsSameLiveopsCard(*c)) gemCards.push_back(c);
  ASSERT_EQ(gemCards.size(), 2u);
  // The cards' face is set by hand from their model: a card with no lock above it is open. Without
  // this the test could not rely on which of the two the clock counts.
  for (const auto& c : gemCards) c->SetIsOpen(c->Model()->lockedBy.empty());
  // Picks the two cards by their face and not by their position, so the test does not depend on
  // the order in which the field lists them.
  const CardPtr open = gemCards[0]->IsOpen() ? gemCards[0] : gemCards[1];
  const CardPtr closed = open == gemCards[0] ? gemCards[1] : gemCards[0];
  EXPECT_EQ(open->extraFeature().ItemCounter(), 3);

  // Two ticks take the open card from 3 to 1, which leaves one second in which it can still be
  // collected.
  second.Invoke();
  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(open->Model().get()), 1);
  EXPECT_EQ(round.Items()->CounterOf(closed->Model().get()), 3) << "a face-down card keeps its seconds";
  round.CountItemsForDroppedCard(*open);
  EXPECT_EQ(round.CollectedItems(), 5) << "collected in time";
  // Takes the 5 gems back out of the haul. The counter stays at 1, as the next tick shows by
  // bringing it to 0 and not to 2.
  round.UndoCountItemsForDroppedCard(open->Model().get());
  EXPECT_EQ(round.CollectedItems(), 0);
  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(open->Model().get()), 0);
  EXPECT_EQ(open->extraFeature().ItemAmount(), 0) << "the card shows its gems gone";
  round.CountItemsForDroppedCard(*open);
  EXPECT_EQ(round.CollectedItems(), 0) << "out of time: no gems";
  // A further tick on a counter that is already at 0 checks the lower bound.
  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(open->Model().get()), 0) << "no count below 0";

  // The level's end stops the clock.
  closed->SetIsOpen(true);
  round.OnGameWin(0);
  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(closed->Model().get()), 3);
}

// Moves are counted from the actions on the queue, so the test plays by adding actions. An undo is
// announced with the same action object, by which the round can tell which move to give back.
TEST(GemHuntRound, InTheMoveVariantEachMoveCountsDownTheFaceUpGemsAndItsUndoGivesThatMoveBack) {
  Items world;
  world.record.currentMultiplier = 3;
  auto gemWorld = world.World();
  gemWorld.type = GemHuntGameplayType::TurnBased;
  gemWorld.turnLimit = 2;
  // Three open cards for the three gems of level 3 leave no field card without gems. The moves
  // that are not gem plays therefore use a separate deck card.
  Level l(3, 0);
  // Plain cards to play, without gems (the gems take the three field cards).
  ActionManager queue;
  queue.Start(true);
  auto undo = std::make_shared<TestUndo>();
  GemHuntGameManager round(gemWorld);
  Bind(round, l, &queue, undo);
  const std::vector<CardPtr> gemCards(l.storage->GetCards(P::FIELD).begin(), l.storage->GetCards(P::FIELD).end());
  ASSERT_EQ(gemCards.size(), 3u);
  for (const auto& c : gemCards) ASSERT_TRUE(round.IsSameLiveopsCard(*c));
  // Cards 0 and 1 are face up and card 2 stays face down for now, so that one move shows both what
  // is counted and what is left alone.
  gemCards[0]->SetIsOpen(true);
  gemCards[1]->SetIsOpen(true);
  auto left = [&](int i) { return round.Items()->CounterOf(gemCards[static_cast<size_t>(i)]->Model().get()); };
  // Which card holds which step's worth is drawn at random.
  const int32_t worth0 = gemCards[0]->extraFeature().ItemAmount(), worth1 = gemCards[1]->extraFeature().ItemAmount();
  ASSERT_GT(worth0, 0);
  ASSERT_GT(worth1, 0);

  // A draw from the deck: the two face-up gem cards lose a move; the face-down one keeps its own.
  auto deckCard = l.storage->CreateCard(std::make_shared<CardModel>(100), l.layer);
  // The same kind of action stands for a player's move from the deck. It touches no gem card, yet
  // it costs the face-up ones a move: 2 becomes 1.
  const auto draw = std::make_shared<CardAction>(deckCard, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR);
  queue.AddAction(draw);
  EXPECT_EQ(left(0), 1);
  EXPECT_EQ(left(1), 1);
  EXPECT_EQ(left(2), 2);

  // Gem card 1 played, and the card it turns up is not counted by that move.
  const auto play = std::make_shared<CardAction>(gemCards[1], CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  play->AddSubAction(std::make_shared<CardAction>(std::make_shared<CardList>(CardList{gemCards[2]}), CardActionTypes::OPEN_CARDS,
                                                  Priority::MINOR));
  // Card 2 is made face up before the play is added, so its face alone would have it counted. It
  // has to keep its 2 moves because the play's own sub-action names it.
  gemCards[2]->SetIsOpen(true);
  queue.AddAction(play);
  // Card 1 still had one move left when it was played, so its gems count. The same play takes card
  // 0 from 1 to 0.
  EXPECT_EQ(round.CollectedItems(), worth1) << "played in time";
  EXPECT_EQ(left(0), 0) << "out of moves";
  EXPECT_EQ(left(2), 2) << "turned up by the move itself";

  // The undo of the play gives gem card 0 its move back and takes the collected gems back.
  undo->Undo(play);
  EXPECT_EQ(round.CollectedItems(), 0);
  EXPECT_EQ(left(0), 1);
  EXPECT_EQ(gemCards[0]->extraFeature().ItemCounter(), 1);
  EXPECT_EQ(gemCards[0]->extraFeature().ItemAmount(), worth0) << "its gems are back";

  // Out of moves, a gem card gives nothing.
  queue.AddAction(std::make_shared<CardAction>(deckCard, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR));
  EXPECT_EQ(left(0), 0);
  queue.AddAction(std::make_shared<CardAction>(gemCards[0], CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR));
  EXPECT_EQ(round.CollectedItems(), 0);
  // Ends the round's part while the queue and the undo manager it was bound to still exist.
  round.Destroy();
}

// A card a mechanic holds keeps its moves, and so does it for the move that frees it; the played
// gem cards are counted while their moves last, and an undo takes the count back.
TEST(GemHuntRound, InTheMoveVariantAHeldCardAndTheMoveThatFreesItCountNothing) {
  Items world;
  world.record.currentMultiplier = 2;
  auto gemWorld = world.World();
  gemWorld.type = GemHuntGameplayType::TurnBased;
  gemWorld.turnLimit = 3;
  // Two open cards carry the two gems of level 2. One will be held by a lock and the other stays
  // free, so the same moves can be compared on both.
  Level l(2, 0);
  ActionManager queue;
  queue.Start(true);
  auto undo = std::make_shared<TestUndo>();
  GemHuntGameManager round(gemWorld);
  Bind(round, l, &queue, undo);
  const std::vector<CardPtr> gemCards(l.storage->GetCards(P::FIELD).begin(), l.storage->GetCards(P::FIELD).end());
  ASSERT_EQ(gemCards.size(), 2u);
  for (const auto& c : gemCards) c->SetIsOpen(true);
  const CardPtr held = gemCards[0], free = gemCards[1];
  // The lock is put on after the gems are laid, so the held card already has its gems and its full
  // count of 3 when the first move comes.
  held->Model()->features.Lock(Mechanics::LOCK);
  auto left = [&](const CardPtr& c) { return round.Items()->CounterOf(c->Model().get()); };
  auto deckCard = l.storage->CreateCard(std::make_shared<CardModel>(100), l.layer);
  // Makes a deck move and puts it on the queue. A new action is built for each call, so each draw
  // counts as a move of its own.
  auto draw = [&] {
    auto a = std::make_shared<CardAction>(deckCard, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR);
    queue.AddAction(a);
    return a;
  };

  draw();
  EXPECT_EQ(left(held), 3) << "held by the lock";
  EXPECT_EQ(held->extraFeature().ItemCounter(), std::nullopt) << "its counter waits hidden";
  EXPECT_EQ(left(free), 2);
  // The lock goes before the next draw is added, so that draw stands for the move that frees the
  // card. The held card stays at 3 for it, while the free card goes from 2 to 1.
  held->Model()->features.Unlock(Mechanics::LOCK);
  draw();
  EXPECT_EQ(left(held), 3) << "not by the move that frees it";
  EXPECT_EQ(left(free), 1);
  // The third draw brings the held card from 3 to 2 and the free card from 1 to 0, which sets up
  // the two plays below.
  draw();
  EXPECT_EQ(left(held), 2) << "from the next move on";

  // The free card is out of moves, so playing it must not raise the number of collected cards.
  const auto play = std::make_shared<CardAction>(free, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  queue.AddAction(play);
  EXPECT_EQ(round.Items()->GetCollectedCardsCount(), 0) << "out of moves: no gem card collected";
  undo->Undo(play);
  // The held card was at 2 before the other play, so it has at least one move left and counts as
  // collected.
  const auto playHeld = std::make_shared<CardAction>(held, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  queue.AddAction(playHeld);
  EXPECT_EQ(round.Items()->GetCollectedCardsCount(), 1);
  // The win copies the number of collected cards into the record, where it can be read after the
  // level.
  round.OnGameWin(0);
  EXPECT_EQ(world.record.lastCollectedCardsCount, 1) << "the won level's collected gem cards";
  // The round still hears undos after the win: its own count goes back from 1 to 0.
  undo->Undo(playHeld);
  EXPECT_EQ(round.Items()->GetCollectedCardsCount(), 0);
  round.Destroy();
}

// What the player has been taught, as the round's part asks and records it.
void Teach(GemHuntRoundWorld& w, std::vector<Knowledge>& taught) {
  // Both functions keep a reference to the test's list, so that list has to outlive the round. A
  // test can also fill it beforehand to say that a tip has already been seen.
  w.hasKnowledge = [&taught](Knowledge k) { return std::find(taught.begin(), taught.end(), k) != taught.end(); };
  // Adds without looking for duplicates, so a tip that is recorded twice shows up as an extra
  // entry when the list is compared.
  w.gotKnowledge = [&taught](Knowledge k) { taught.push_back(k); };
}

// A level with one gem card face up, whose round posts its tips on a queue and hears the game's
// one-second tick.
struct TipsTable {
  // A single open card means that the one gem of level 1 can lie nowhere else, so the tips' target
  // is known.
  Level l{1, 0};
  ActionManager queue;
  std::vector<std::shared_ptr<LearningActions>> tips;
  Platform::Event<> second;
  CardPtr gem;
  // The listener keeps this object's address, so a table must stay where it was made. It collects
  // the tips as they are added to the queue, which needs no tip to be played to its end.
  TipsTable() {
    queue.Start(true);
    queue.AddListenerOfAdding<LearningActions>(
        [this](const BaseAction::ActionPtr& a) { tips.push_back(std::dynamic_pointer_cast<LearningActions>(a)); });
  }
  // The round's part bound to the level, and the gems laid.
  void Deal(GemHuntGameManager& round) {
    // The gems are not laid yet. The card has to be face up first, so that laying its gem is the
    // moment at which its counter is first seen and the introducing tip can come.
    Bind(round, l, &queue, nullptr, &second, false);
    gem = l.storage->GetCards(P::FIELD).front();
    gem->SetIsOpen(true);
    round.Items()->PrepareCards(0, 10);
  }
};

// The first gem card that shows its counter gets the counter's tip, once per player, recorded as it
// is posted; the timer stands while a tip is on screen and goes on when it has ended; the last
// chance points at the wild-card helper once, unless the card fits the open card.
TEST(GemHuntRound, TheCountersTipsComeOnceAndTheClockStandsWhileOneShows) {
  Items world;
  // Level 1 lays one gem, which fits the table's single card.
  world.record.currentMultiplier = 1;
  auto gemWorld = world.World();
  gemWorld.type = GemHuntGameplayType::TimerBased;
  gemWorld.timerLimit = 4;
  // The count at which the last-chance tip comes: with 4 seconds at the start, it is reached after
  // two counted ticks.
  gemWorld.timerFtueLimit = 2;
  gemWorld.introduceTipTimer = "TimerTip";
  gemWorld.wildCardTip = "WildCardTip";
  std::vector<Knowledge> taught;
  Teach(gemWorld, taught);
  TipsTable table;
  GemHuntGameManager round(gemWorld);
  // Dealing alone is enough to bring the first tip, as no tick has passed when the list is checked
  // below.
  table.Deal(round);
  // The names are bound by position, in the order in which TipsTable declares its members. A
  // member added or moved there has to be followed here and in the other tests that unpack the
  // table.
  auto& [l, queue, tips, second, gem] = table;
  // Checks that the timer type leads to the timer's own items manager. The pointer is not used for
  // anything else.
  auto* timer = dynamic_cast<GemHuntTimerBasedGameItemsManager*>(round.Items());
  ASSERT_NE(timer, nullptr);
  ASSERT_EQ(tips.size(), 1u) << "the counter's tip at the first gem card face up";
  EXPECT_EQ(tips[0]->type, LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE);
  const auto* data = tips[0]->DataAs<ShowTipToTargetData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->assetName, "TimerTip");
  EXPECT_EQ(data->targetCard, gem);
  EXPECT_EQ(taught, std::vector<Knowledge>{Knowledge::GEM_HUNT_TIMER_INTRODUCE}) << "recorded as it is posted";

  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(gem->Model().get()), 4) << "the clock stands under the tip";
  // The tip is ended by hand through the callback it carries. Until that is called the clock
  // stands, so a tip whose callback never came would stop the countdown for good.
  data->EndedCallback();
  second.Invoke();
  // Only the tick after the tip counts: 4 becomes 3. The tick made under the tip is not caught up
  // on.
  EXPECT_EQ(round.Items()->CounterOf(gem->Model().get()), 3);
  // At the last-chance count the wild-card helper's tip, once (no open card to fit).
  second.Invoke();
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[1]->type, LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER);
  EXPECT_EQ(tips[1]->DataAs<ShowTipToTargetData>()->assetName, "WildCardTip");
  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(gem->Model().get()), 2) << "standing again";
  // Ending the second tip lets the clock go on from 2 to 1. The count passes below the limit
  // without a further tip.
  tips[1]->DataAs<ShowTipToTargetData>()->EndedCallback();
  second.Invoke();
  EXPECT_EQ(round.Items()->CounterOf(gem->Model().get()), 1);
  EXPECT_EQ(tips.size(), 2u) << "each tip once";

  // A new level of the same player: no tip again.
  round.Items()->PrepareCards(0, 10);
  EXPECT_EQ(tips.size(), 2u);
  round.Destroy();
}

// A move made while the level's fireworks still fly (a door's firework gives the touches back) that
// brings a counter to its last chance: the wild-card helper's tip waits until they have landed.
TEST(GemHuntRound, TheLastChanceTipWaitsForTheLevelsFireworksToLand) {
  Items world;
  world.record.currentMultiplier = 1;
  auto gemWorld = world.World();
  gemWorld.type = GemHuntGameplayType::TurnBased;
  gemWorld.turnLimit = 3;
  // With 3 moves at the start, a single deck move reaches the last-chance limit of 2.
  gemWorld.turnFtueLimit = 2;
  gemWorld.wildCardTip = "WildCardTip";
  // The introducing tip counts as seen, so a tip that turns up in this test can only be the one
  // for the last chance.
  std::vector<Knowledge> taught{Knowledge::GEM_HUNT_TIMER_INTRODUCE};
  Teach(gemWorld, taught);
  bool flying = true;
  // Reads the flag when it is asked, so the test can land the fireworks between two ticks just by
  // changing it.
  gemWorld.fireworksToFly = [&] { return flying; };
  TipsTable table;
  GemHuntGameManager round(gemWorld);
  table.Deal(round);
  auto& [l, queue, tips, second, gem] = table;
  auto deckCard = l.storage->CreateCard(std::make_shared<CardModel>(100), l.layer);
  // The move is made while the fireworks are flying. It takes the counter to the limit, but the
  // tip has to be held back, not dropped.
  queue.AddAction(std::make_shared<CardAction>(deckCard, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR));
  ASSERT_EQ(round.Items()->CounterOf(gem->Model().get()), 2) << "at its last chance";
  second.Invoke();
  EXPECT_TRUE(tips.empty()) << "no tip while fireworks fly";
  flying = false;
  // The waiting tip comes with a tick of the clock and not with another move, so the second event
  // matters in the move variant too.
  second.Invoke();
  ASSERT_EQ(tips.size(), 1u) << "the tip once they have landed";
  EXPECT_EQ(tips[0]->type, LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER);
  second.Invoke();
  EXPECT_EQ(tips.size(), 1u) << "once";
  round.Destroy();
}

// The streak has two values: the level now and the level before the last round. A win adds one up
// to the top level, and a loss goes straight back to 1 from whatever level was reached.
TEST(GemHuntRound, TheStreakRisesWithWinsToItsTopAndALossSetsItBack) {
  Items world;
  GemHuntGameManager round(world.World());
  struct Step {
    bool win;
    int32_t current, prev;
  };
  // Rules(): the top level is 3.
  const std::vector<Step> steps{{true, 2, 1}, {true, 3, 2},  {true, 3, 3}, {false, 1, 3},
                                {true, 2, 1}, {false, 1, 2}, {false, 1, 1}};
  // The win dialog's badge shows the bag before and the bag after each round.
  Platform::Engine engine;
  auto host = Platform::SceneObject::Create("WinDialog");
  // The bag for a level is given as ten times its number, so 10, 20 and 30 can be told apart in
  // the text the badge shows.
  auto view = GemHuntLevelEndBadge::Build(host.get(), [](int32_t level) { return level * 10; });
  auto* badge = view->GetComponent<GemHuntLevelEndBadge>();
  ASSERT_NE(badge, nullptr);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // Taken before the round ends, to be compared with the record's count afterwards. In each step
    // at least one of the two streak values changes, even where the level itself stays the same.
    const uint64_t marks = world.record.ChangeMarks();
    if (steps[i].win)
      round.OnGameWin(0);
    else
      round.OnGameLose();
    EXPECT_EQ(world.record.currentMultiplier, steps[i].current);
    EXPECT_EQ(world.record.prevMultiplier, steps[i].prev);
    EXPECT_GT(world.record.ChangeMarks(), marks) << "the change is announced for its write at once";
    EventBadgeInDialogData data;
    data.prevMultiplier = world.record.prevMultiplier;
    data.newMultiplier = world.record.currentMultiplier;
    badge->Init(data, 1, steps[i].win);
    // A loss counts as a downgrade even when the level was 1 already. For a win the two levels
    // decide: 2 to 3 is an upgrade, while 3 to 3 stays.
    const std::string expected = !steps[i].win                      ? GemHuntLevelEndBadge::DOWNGRADE
                                 : steps[i].current > steps[i].prev ? GemHuntLevelEndBadge::UPGRADE
                                                                    : GemHuntLevelEndBadge::STAY_ON;
    EXPECT_EQ(badge->State(), expected);
    // Init shows the bag of the level before the round, and the new one appears only after
    // AnimateProgress. The two checks around that call fix this order.
    EXPECT_NE(badge->Shown().find(std::to_string(steps[i].prev * 10)), std::string::npos) << "first the old bag";
    badge->AnimateProgress();
    EXPECT_NE(badge->Shown().find(std::to_string(steps[i].current * 10)), std::string::npos) << "then the next level's";
  }
  // The win dialog hides its badges as it closes, and shows them again: no error on the way.
  Platform::LogCapture log;
  badge->Hide();
  EXPECT_FALSE(view->activeSelf());
  badge->Show();
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// The calendar runs the gem hunt in the live-ops module, as the application does.
struct World {
  // Times are offsets from the install day: the run lasts from day 10 to day 17, and the clock
  // starts one hour into it.
  static constexpr int64_t kStart = 10 * kDay;
  static constexpr int64_t kEnd = 17 * kDay;
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  // The fixed seed makes the random draws behind the board repeat from run to run.
  Platform::RandomGenerator random{21};
  std::vector<HACustomEvent> sent;
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<GemHuntConfig> rules = Rules();
  // Stays null unless a test sets it. The test of the timer variant fills it before starting the
  // application.
  std::shared_ptr<GemHuntGameplayTimerConfig> timer;
  float buffFactor = 1.0f;
  Platform::Event<bool> buffChanged;
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  AccountantManager* ledger = bank->AddComponent<AccountantManager>();

  World() {
    // The ledger gets the profile before its services are handed out, so that rewards land in the
    // same profile whose coins the tests read.
    ledger->SetProfile(profile);
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    calendar->map = Calendar({Entry("gemhunt_1", LiveOpsEventType::GemHunt, kInstallDay + kStart, kInstallDay + kEnd)});
    TournamentServices s;
    s.cohort = [](const std::string&) { return 0; };
    s.playerRank = [] { return 2; };
    s.lastRank = [] { return 8; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [] { return 1; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.random = &random;
    s.rewards = RewardServices().WithLedger(ledger);
    services->Provide(std::move(s));
    // The members are filled by position, and the empty braces leave some of them unset. A change
    // to the order of the fields in GemHuntConfigs therefore has to be repeated here.
    services->Provide(GemHuntConfigs{[this] { return std::shared_ptr<const GemHuntConfig>(rules); },
                                     {},
                                     [this] { return std::shared_ptr<const GemHuntGameplayTimerConfig>(timer); },
                                     [this] { return buffFactor; },
                                     [this](std::function<void(bool)> heard) { return buffChanged.Subscribe(std::move(heard)); },
                                     {},
                                     {},
                                     {},
                                     {},
                                     {}});
  }
  // Brings up the live-ops module and returns the event's manager, or null if there is none, which
  // is why callers assert on it. Calling it again builds a new host and module over the same
  // profile and services, and the tests use that as a restart.
  std::shared_ptr<GemHuntManager> Start() {
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    // The first tick is made here, so a test receives the event after the calendar has been looked
    // at once. What happens at a start, such as resetting the streak, is already done.
    liveOps->Tick();
    return std::dynamic_pointer_cast<GemHuntManager>(liveOps->ManagerOfType("GemHunt"));
  }
  // Goes through the profile each time and does not keep a pointer, so it follows the profile's
  // current record.
  GemHuntUserData& Record() const { return *profile->GemHuntUserData; }
};

TEST(GemHuntEvent, TheCalendarStartsARunWithItsStagesAndTheStreakAtOne) {
  World w;
  // A streak left over from earlier is put into the record before the start, so that the 1
  // expected below can only come from the start of the run.
  w.profile->GemHuntUserData->currentMultiplier = 3;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(w.Record().wasStarted);
  EXPECT_EQ(w.Record().currentMultiplier, 1);
  EXPECT_FALSE(w.Record().pendingParticipationReward) << "earned at the threshold, not owed from the start";
  // The marks have a slot for the highest number of stages, not just for the three stages these
  // rules define.
  EXPECT_EQ(w.Record().stagesCompleted.size(), static_cast<size_t>(GemHuntConfig::kMaxStages));
  // The interval is seven days long and starts at 100. The second push comes 72 hours after the
  // start and the third 24 hours before the end, which is 144 hours after the start.
  const auto pushes = event->GetPushesForTimeInterval(100, 100 + 7 * kDay);
  ASSERT_EQ(pushes.size(), 3u);
  EXPECT_EQ(pushes[0].key, "GemHuntStart");
  EXPECT_EQ(pushes[0].startTimestamp, 100);
  EXPECT_EQ(pushes[1].startTimestamp, 100 + 72 * kHour);
  EXPECT_EQ(pushes[2].startTimestamp, 100 + 7 * kDay - 24 * kHour);
}

// The reward becomes due when the points on the board are still below 15 and the board, the
// pending points and the haul together reach it. So 5 + 5 + 5 is due and 5 + 5 + 4 is not.
TEST(GemHuntEvent, TheParticipationRewardIsDueWhenAHaulReachesTheThreshold) {
  struct Case {
    int32_t current, pending, haul;
    bool due;
  };
  // The last two rows separate the parts of the sum. With 15 on the board already, a haul of 10
  // makes nothing due; with 20 merely pending and 0 on the board, a haul of 5 does.
  for (const Case& c : std::vector<Case>{{0, 0, 14, false},
                                         {0, 0, 15, true},
                                         {10, 0, 5, true},
                                         {5, 5, 4, false},
                                         {5, 5, 5, true},
                                         {15, 0, 10, false},
                                         {0, 20, 5, true}}) {
    SCOPED_TRACE(std::to_string(c.current) + "+" + std::to_string(c.pending) + "+" + std::to_string(c.haul));
    World w;
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    // The points are written straight into the record, which skips the checks that a haul goes
    // through. The haul under test is then the first one to be judged.
    w.Record().currentCollectedPoints = c.current;
    w.Record().pendingCollectedPoints = c.pending;
    event->ApplyCollectedCurrency(c.haul);
    EXPECT_EQ(w.Record().pendingCollectedPoints, c.pending + c.haul);
    EXPECT_EQ(event->IsPendingParticipationReward(), c.due);
  }
  // Once paid, no later haul makes it due again.
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  w.Record().participationRewardApplied = true;
  event->ApplyCollectedCurrency(40);
  EXPECT_FALSE(event->IsPendingParticipationReward());
}

// The participation reward waits for its chest: the leaderboard shows by itself for it, the board's
// refresh and the run's stop pay nothing silently, and its chest pays once, with the "applied" mark
// and the threshold's gems moved in the same write.
TEST(GemHuntEvent, TheParticipationRewardIsPaidOnceInItsChestWithItsMarkInOneWrite) {
  // The same steps run twice: once with the run still going and once after it has stopped, when
  // the pending gems have already been moved and a stage has been paid.
  for (const bool stoppedFirst : {false, true}) {
    SCOPED_TRACE(stoppedFirst ? "after the run's stop" : "while the run runs");
    World w;
    // Set before the start. The 50 coins differ from the stage amounts of 100, 200 and 300, so the
    // coins tell which reward was paid.
    w.rules->participationRewards = {RewardData{RewardTypes::coins, 50, ""}};
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    const int32_t coins = w.profile->coins;
    // 20 points pass the threshold of 15 and also complete stage 1 at 10, but not stage 2 at 30.
    // The stop can therefore add 100 coins of its own.
    event->ApplyCollectedCurrency(20);
    ASSERT_TRUE(event->IsPendingParticipationReward());
    // The run's welcome takes precedence over the leaderboard, so it is marked as seen before the
    // progress flow is asked about.
    event->MarkIntroShown();
    EXPECT_TRUE(event->NeedToShowProgressFlow()) << "the leaderboard shows by itself for the reward";
    event->RefreshBoard();
    if (stoppedFirst) {
      w.clock.Set(kInstallDay + World::kEnd + kHour);
      w.liveOps->Tick();
      ASSERT_TRUE(w.Record().wasStopped);
      EXPECT_TRUE(event->NeedToShowEndingFlow()) << "the ending shows the leaderboard, which pays it";
    }
    EXPECT_TRUE(event->IsPendingParticipationReward()) << "nothing paid it without its chest";
    EXPECT_EQ(w.profile->coins, coins + (stoppedFirst ? 100 : 0)) << "only the stage the stop reached paid";
    const int32_t before = w.profile->coins;
    // The sum over both fields is what must stay the same: paying may move gems from pending to
    // the board but must not change their total.
    const int32_t total = w.Record().currentCollectedPoints + w.Record().pendingCollectedPoints;
    auto granter = event->MakeParticipationGranter();
    ASSERT_NE(granter, nullptr);
    std::vector<std::pair<bool, int32_t>> writes;
    // Notes for each update of the profile whether the mark is set and how much has been paid
    // since. An update with one but not the other would mean that a save at that moment could lose
    // the reward or pay it twice.
    auto heard = w.profile->OnUpdated.Subscribe(
        [&](DataItem&) { writes.emplace_back(w.Record().participationRewardApplied, w.profile->coins - before); });
    // The granter is applied twice on purpose. The second call has to find the reward paid and
    // leave the coins alone.
    granter->ApplyRewards();
    granter->ApplyRewards();
    ASSERT_FALSE(writes.empty());
    for (const auto& [marked, paid] : writes) EXPECT_EQ(marked, paid == 50) << "the reward and its mark in one write";
    EXPECT_EQ(w.profile->coins - before, 50) << "paid once, though its chest was collected twice";
    EXPECT_FALSE(event->IsPendingParticipationReward());
    EXPECT_TRUE(w.Record().participationRewardApplied);
    EXPECT_EQ(w.Record().currentCollectedPoints + w.Record().pendingCollectedPoints, total) << "no gem lost or made";
    // While the run goes on, 15 of the 20 gems move to the board and 5 stay pending. After a stop
    // the board already holds more than the threshold, so the check does not fit there.
    if (!stoppedFirst) {
      EXPECT_EQ(w.Record().currentCollectedPoints, w.rules->PointsNeedToStart) << "the threshold's gems go onto the board";
    }
    EXPECT_EQ(event->MakeParticipationGranter(), nullptr) << "nothing waits any more";
    // The application again over the same records: nothing is paid twice.
    const int32_t paid = w.profile->coins;
    ASSERT_NE(w.Start(), nullptr);
    w.liveOps->Tick();
    EXPECT_EQ(w.profile->coins, paid);
    EXPECT_FALSE(event->IsPendingParticipationReward());
  }
}

TEST(GemHuntEvent, PendingPointsMoveIntoTheContestNeverMoreThanArePending) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  w.Record().currentCollectedPoints = 10;
  w.Record().pendingCollectedPoints = 10;
  // More is asked for than is there: 10 of the 15 can move, giving 20 on the board and 0 pending.
  // The second call finds nothing pending and changes nothing.
  event->ApplyPendingPoints(15);
  EXPECT_EQ(w.Record().currentCollectedPoints, 20);
  EXPECT_EQ(w.Record().pendingCollectedPoints, 0);
  event->ApplyPendingPoints(5);
  EXPECT_EQ(w.Record().currentCollectedPoints, 20);
}

TEST(GemHuntEvent, StagesAreFilledByPointsAndEachPaysOnceOnTheMap) {
  const auto rules = Rules();
  const GemHuntConfig& c = *rules;
  // With 20 points, stage 1 is full at 1, stage 2 has 10 of its 20 and stage 3 is still 10 points
  // short of its start, which reads as -10/30. A stage not yet reached is negative and not cut off
  // at 0.
  const std::vector<float> parts = c.GetStagesProgress(20);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_FLOAT_EQ(parts[0], 1.0f);
  EXPECT_FLOAT_EQ(parts[1], 0.5f);
  EXPECT_NEAR(parts[2], -1.0f / 3, 1e-5);
  // The answer is the stage being filled: 9 points are still in stage 1 and 20 are in stage 2.
  // From the last total on it stays at the last stage, however many points there are.
  EXPECT_EQ(c.GetStageByPoints(9), 1);
  EXPECT_EQ(c.GetStageByPoints(20), 2);
  EXPECT_EQ(c.GetStageByPoints(60), 3);
  EXPECT_EQ(c.GetStageByPoints(600), 3);

  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  const int32_t coins = w.profile->coins;
  // 35 points complete the stages at 10 and 30 and leave 5 for the third, so the plan below has
  // two steps that pay and one that just moves points.
  event->ApplyCollectedCurrency(35);
  EXPECT_TRUE(event->IsPendingStageReward());
  event->OnSceneChanged();
  EXPECT_EQ(w.Record().pendingCollectedPoints, 35) << "the gems wait for the leaderboard dialog";
  EXPECT_TRUE(event->NeedToShowStartingFlow()) << "the run's welcome comes first";
  EXPECT_FALSE(event->NeedToShowProgressFlow());
  event->MarkIntroShown();
  EXPECT_FALSE(event->NeedToShowStartingFlow()) << "once seen, the welcome is not due again";
  EXPECT_TRUE(event->NeedToShowProgressFlow()) << "the leaderboard shows by itself for a completed stage";
  // The dialog's steps: each completed stage's granter, then the rest of the points.
  for (const GemHuntStageStep& step : PlanGemHuntStageSteps(w.rules->ProgressStages, 0, 35)) {
    // The granter takes the step's points with it, so paying a stage also moves its gems to the
    // board. A step that completes nothing moves its points through ApplyPendingPoints.
    auto granter = step.completes ? event->MakeStageGranter(step.stage, step.points) : nullptr;
    if (step.completes) {
      ASSERT_NE(granter, nullptr);
      const int64_t writes = w.Record().ChangeMarks();
      // The second call stands for a chest collected again. It must neither pay again nor move the
      // step's points a second time, which the totals after the loop would show.
      granter->ApplyRewards();
      granter->ApplyRewards();
      EXPECT_GT(w.Record().ChangeMarks(), writes);
    } else {
      event->ApplyPendingPoints(step.points);
    }
  }
  EXPECT_EQ(w.Record().currentCollectedPoints, 35);
  EXPECT_EQ(w.Record().pendingCollectedPoints, 0);
  EXPECT_EQ(w.Record().stagesCompleted, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(w.profile->coins - coins, 100 + 200) << "each stage once, though its chest was collected twice";
  EXPECT_FALSE(event->IsPendingStageReward());
  // Stage numbers are reported as they are.
  std::vector<int64_t> values;
  // The name is checked first, so the fields "from" and "value" are looked up only in events of
  // the kind that is expected to have them.
  for (const auto& e : w.sent)
    if (e.name() == "tournamentGetReward" && std::get<std::string>(*e.Find("from")) == "StageReward")
      values.push_back(std::get<int64_t>(*e.Find("value")));
  // Looks for stage 2 under its own number. Had the stages been counted from 0, the two rewards
  // would have been reported as 0 and 1, and no 2 would be found.
  EXPECT_NE(std::find(values.begin(), values.end(), 2), values.end());
  EXPECT_EQ(event->MakeStageGranter(2, 0), nullptr) << "a stage paid has no second granter";
  EXPECT_EQ(w.profile->coins - coins, 300);
}

TEST(GemHuntEvent, AStopBelowTheThresholdSkipsThePrizesAndAtItPaysThePlaceOnceAcrossARestart) {
  struct Case {
    int32_t current, pending;
    bool skipped;
  };
  // The threshold is checked against the board and the pending points together: 10 + 5 reaches 15
  // and earns the prize, while 14 + 0 does not.
  for (const Case& c : std::vector<Case>{{14, 0, true}, {15, 0, false}, {10, 5, false}, {16, 0, false}, {0, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.current) + "+" + std::to_string(c.pending));
    World w;
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    w.Record().currentCollectedPoints = c.current;
    w.Record().pendingCollectedPoints = c.pending;
    // Marks the participation reward as paid, so that the pending rewards checked below are those
    // of the stages and the place.
    w.Record().participationRewardApplied = true;
    // The coins are taken before the stop, so the later differences contain the stage rewards paid
    // by the stop as well as the prize.
    const int32_t coins = w.profile->coins;
    w.clock.Set(kInstallDay + World::kEnd + kHour);
    w.liveOps->Tick();
    ASSERT_TRUE(w.Record().wasStopped);
    EXPECT_EQ(w.Record().currentCollectedPoints, c.current + c.pending) << "the last gems count for the standing";
    // Read after the stop, when the last gems have been added to the standing, because the prize
    // expected below is worked out from this place.
    const int32_t place = w.Record().leaderboardPlace;
    // Adds up the rewards of the stages reached: 14, 15 and 16 points give 100 from stage 1, and 0
    // points give nothing.
    int32_t stages = 0;
    for (const auto& stage : w.rules->ProgressStages)
      if (c.current + c.pending >= stage.Coast) stages += stage.Rewards.front().Count;
    EXPECT_EQ(w.profile->coins - coins, stages) << "the stages reached pay at the stop whatever the place";
    EXPECT_EQ(event->IsPendingLbReward(), !c.skipped) << "the place's prize waits for the leaderboard dialog";
    EXPECT_EQ(event->NeedToShowEndingFlow(), !c.skipped);
    // Below the threshold there is no granter and this block is passed over. The check of the mark
    // after it still applies, since a skipped prize is marked as settled too.
    if (auto granter = event->MakePlacePrizeGranter()) {
      EXPECT_EQ(event->PlacePrizeChest(), GemHuntManager::GetChestTypeByPlace(place));
      // Every write of the profile that has the mark has the prize too, and the other way round.
      std::vector<std::pair<bool, int32_t>> writes;
      auto heard = w.profile->OnUpdated.Subscribe(
          [&](DataItem&) { writes.emplace_back(w.Record().tournamentRewardApplied, w.profile->coins - coins); });
      granter->ApplyRewards();
      granter->ApplyRewards();
      // Without at least one update noted, the loop below would pass without having checked
      // anything.
      ASSERT_FALSE(writes.empty());
      for (const auto& [marked, paid] : writes)
        EXPECT_EQ(marked, paid == stages + 1000 - place) << "the prize and its mark in one write";
    }
    EXPECT_TRUE(w.Record().tournamentRewardApplied);
    EXPECT_EQ(w.profile->coins - coins, stages + (c.skipped ? 0 : 1000 - place)) << "the place pays once";
    EXPECT_FALSE(event->HasPendingRewards());
    EXPECT_EQ(event->MakePlacePrizeGranter(), nullptr);
    // The application again over the same records: nothing is paid twice.
    const int32_t paid = w.profile->coins;
    ASSERT_NE(w.Start(), nullptr);
    w.liveOps->Tick();
    EXPECT_EQ(w.profile->coins, paid);
  }
}

TEST(GemHuntEvent, AGameClosedInALevelLosesTheStreakButNotTheGemsWon) {
  World w;
  auto event = w.Start();
  ASSERT_NE(event, nullptr);
  w.Record().currentMultiplier = 3;
  w.Record().pendingCollectedPoints = 12;
  // A level number other than 0 says that a level was begun and not finished, which is how the
  // next start can tell that the application closed during play.
  w.profile->lastStartedLevel = 7;
  int drops = 0;
  // The application again, over the same records.
  event = w.Start();
  ASSERT_NE(event, nullptr);
  // The subscription comes after the start and its first tick, so the counter would catch only a
  // second drop.
  auto s = event->OnDropValues.Subscribe([&] { ++drops; });
  EXPECT_EQ(w.Record().currentMultiplier, 1);
  EXPECT_EQ(w.Record().prevMultiplier, 3);
  EXPECT_EQ(w.Record().pendingCollectedPoints, 12);
  EXPECT_EQ(w.profile->LastStartedLevel(), 0);
  w.liveOps->Tick();
  EXPECT_EQ(drops, 0) << "dropped once, at the first look";
}

// The buff reaches the level through the event, which hears the change and passes it on. Whether
// the level takes part is read from the record, so the same announcement doubles the gems in one
// case and leaves them in the other.
TEST(GemHuntEvent, TheDoubleGemsBuffStartedDuringALevelDoublesItsGemsOnlyWhileTheLevelTakesPart) {
  for (const bool takesPart : {true, false}) {
    SCOPED_TRACE(takesPart);
    World w;
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    // Set before the level's part is created. The part exists in both cases, and Bind lays its
    // gems either way, so there is a table to compare even when the level does not take part.
    w.Record().gameManagerAvailable = takesPart;
    w.Record().currentMultiplier = 3;
    auto part = std::dynamic_pointer_cast<GemHuntGameManager>(event->CreateGameManager());
    ASSERT_NE(part, nullptr);
    Level l(2, 6);
    Bind(*part, l);
    part->AddCollectedItems(5);
    // As with the items alone, the factor is raised before the change is announced.
    w.buffFactor = 2.0f;
    w.buffChanged.Invoke(true);
    const std::vector<int32_t> doubled{10, 10, 20}, plain{5, 5, 10};
    EXPECT_EQ(Gems(*part->Items()), takesPart ? doubled : plain);
    EXPECT_EQ(part->CollectedItems(), takesPart ? 10 : 5);
    event->DestroyGameManager();
    // Announces the buff once more after the level's part has been given up. No values are
    // compared; the call has to pass without a current part.
    w.buffChanged.Invoke(true);
  }
}

// Another event's part in the level whose launches are still to come, as the live-ops module shows
// it to the gem hunt.
class Launches : public LiveOpsGameManager, public IHasFireworksLeft {
 public:
  // Takes nothing from the round: the number of fireworks is set from outside through the public
  // field.
  void Init(const LiveOpsRoundContext&) override {}
  bool IsAvailable() const override { return true; }
  void Destroy() override {}
  int32_t FireworksLeft() const override { return left; }
  int32_t left = 0;
};

// An event that is active at any time and hands out one and the same part, whether it is asked to
// create it or to return it. Giving it up does nothing, so the test can keep changing the count
// through the part.
class LaunchingEvent : public LiveopsEventManager, public IHasGameManager {
 public:
  bool IsCurrentMetaGameEventActive() const override { return true; }
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override { return part; }
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return part; }
  void DestroyGameManager() override {}
  std::shared_ptr<Launches> part = std::make_shared<Launches>();
};

// In a run of the timer variant, a level whose fireworks are still to fly: the counter's tip waits
// for the last of them and the gems' clock stands under them (the player cannot touch the table).
TEST(GemHuntEvent, TheCountersTipWaitsForTheLevelsFireworksAndTheClockStandsWhileTheyFly) {
  World w;
  // Replaces the calendar made by the constructor with one whose entry names the timer variant.
  // This has to happen before the start, which reads the entry.
  w.calendar->map = Calendar(
      {Entry("gemhunt_1", LiveOpsEventType::GemHunt, kInstallDay + World::kStart, kInstallDay + World::kEnd, "TimerBased")});
  w.timer = std::make_shared<GemHuntGameplayTimerConfig>();
  w.timer->timerMaxLimit = 4;
  w.timer->ftueIntroduceHintTemplateTimer = "TimerTip";
  // Fresh learning data without any lesson, so the counter's tip is still to be given to this
  // player.
  w.profile->learningProgressData = std::make_shared<LearningProgressData>();
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(event->CurrentGameplayType(), GemHuntGameplayType::TimerBased);
  const auto fireworks = std::make_shared<LaunchingEvent>();
  // Two fireworks are outstanding before the gems are dealt. Without them the tip would come with
  // the dealing, as it does in the test of the tips above.
  fireworks->part->left = 2;
  // Registered before the level's part is created, so the gem hunt can find the other event's
  // fireworks through the module.
  w.liveOps->Register(fireworks);
  w.Record().gameManagerAvailable = true;
  w.Record().currentMultiplier = 1;
  auto part = std::dynamic_pointer_cast<GemHuntGameManager>(event->CreateGameManager());
  ASSERT_NE(part, nullptr);
  TipsTable table;
  // Uses the same table as the round tests, but with a part made by the event. Its questions about
  // fireworks and lessons are answered by the application's services and not by functions of the
  // test.
  table.Deal(*part);
  auto& [l, queue, tips, second, gem] = table;
  auto left = [&] { return part->Items()->CounterOf(gem->Model().get()); };

  struct Step {
    int32_t fireworksLeft;
    size_t tips;
    int32_t counter;
  };
  // Two fireworks to fly, one, none: the tip comes at the first second after the last has landed,
  // and the clock stands under it as it does under every tip.
  for (const Step& step : {Step{2, 0, 4}, Step{1, 0, 4}, Step{0, 1, 4}}) {
    SCOPED_TRACE(step.fireworksLeft);
    fireworks->part->left = step.fireworksLeft;
    second.Invoke();
    EXPECT_EQ(tips.size(), step.tips);
    EXPECT_EQ(left(), step.counter);
  }
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0]->type, LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE);
  EXPECT_EQ(tips[0]->DataAs<ShowTipToTargetData>()->targetCard, gem);
  // With no fireworks left, the tip was the last thing holding the clock. Ending it lets the next
  // tick take the counter from 4 to 3.
  tips[0]->DataAs<ShowTipToTargetData>()->EndedCallback();
  second.Invoke();
  EXPECT_EQ(left(), 3) << "the clock goes on";
  event->DestroyGameManager();
}

TEST(GemHuntEvent, ChestsByPlace) {
  // Places 1 to 3 have a chest of their own, 4 to 10 share chest 4 and 11 to 25 share chest 5. The
  // pairs sit on the edges of these ranges; beyond 25 and below 1 the answer is 0.
  const std::vector<std::pair<int32_t, int32_t>> cases{{1, 1},  {2, 2},  {3, 3},  {4, 4}, {10, 4},
                                                       {11, 5}, {25, 5}, {26, 0}, {0, 0}, {-1, 0}};
  for (const auto& [place, chest] : cases) EXPECT_EQ(GemHuntManager::GetChestTypeByPlace(place), chest) << place;
}

}  // namespace
}  // namespace Tillbrook::Game

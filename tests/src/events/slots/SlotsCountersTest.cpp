// The slot tournament's counting items: by the run's variant each currency card counts the
// player's moves or seconds of the game's clock down while it lies face up; out of count it pays
// nothing; an undo of a move gives that move back; the first card showing a counter gets the
// counter's tip once, and the seconds stand while it shows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ActionManager.h"
#include "data/ProfileSubRecords.h"
#include "events/slots/SlotsConfig.h"
#include "events/slots/SlotsGameManager.h"
#include "events/slots/SlotsManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "round/endround/PendingActionKinds.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"

namespace Tillbrook::Game {
namespace {

using P = TypesOfCardPlaces;

// Puts the slot tournament's part of a round on a queue, an undo manager and a clock that the
// tests work by hand, and follows the counters on its cards. Round builds and binds it all in its
// constructor; after that, Play and Draw post moves to the queue, and invoking the second event
// lets one second pass without waiting. Undo here only announces the action to its listeners and
// moves no card, so what changes is the part's own bookkeeping. Results are read from the part and
// from the cards' extra features.
class TestUndo : public DummyUndoManager {
 public:
  void Undo(const BaseAction::ActionPtr& action) { OnUndoAction.Invoke(action); }
};

// A level of face-up field cards with the slot currency on each, bound to its round's queue, undo
// and clock.
struct Round {
  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  std::shared_ptr<GameSessionModel> session =
      std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), nullptr);
  ActionManager queue;
  std::shared_ptr<TestUndo> undo = std::make_shared<TestUndo>();
  Platform::Event<> second;
  // The fixed seed gives the same draws in each run of the test.
  Platform::RandomGenerator random{1};
  std::vector<std::shared_ptr<LearningActions>> tips;
  // Serves as the player's memory: the part writes to it as a tip is posted and asks it before
  // posting one.
  std::vector<Knowledge> taught;
  std::unique_ptr<SlotsGameManager> part;
  std::vector<CardPtr> cards;

  Round(TournamentItemsGameplayType type, int32_t cardCount) {
    // The places are registered before PopCard puts the first card on the field.
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::NEXT_PATTERNS}) storage->RegisterCardPlace(p);
    for (int i = 0; i < cardCount; ++i) {
      auto model = std::make_shared<CardModel>(i + 1);
      model->cardType = CARD_TYPE::REGULAR_CARD;
      CardPtr card = storage->CreateCard(model, layer);
      storage->PopCard(card, P::FIELD);
      // Counters run only on cards lying face up, so the cards are opened before the part prepares
      // them.
      card->SetIsOpen(true);
      cards.push_back(card);
    }
    queue.Start(true);
    // Must listen before PrepareCards runs: the tip is posted while the constructor is still at
    // work, and a later listener would miss it.
    queue.AddListenerOfAdding<LearningActions>(
        [this](const BaseAction::ActionPtr& a) { tips.push_back(std::dynamic_pointer_cast<LearningActions>(a)); });
    auto config = std::make_shared<SlotsConfig>();
    // Each card carries 10, so the collected amount tells how many cards have paid.
    config->currencyOnFieldItems = {{.weight = 1, .totalCurrency = 0, .currencyByCards = std::vector<int32_t>(cardCount, 10)}};
    auto timer = std::make_shared<SlotsGameplayTimerConfig>();
    // Low limits let a card run out after two moves. The two values differ, so a counter that took
    // the wrong limit would show.
    timer->turnMaxLimit = 2;
    timer->timerMaxLimit = 3;
    timer->ftueIntroduceHintTemplateTurn = TipTemplates::kSlotsTurnCounterHint;
    timer->ftueIntroduceHintTemplateTimer = TipTemplates::kSlotsTimerCounterHint;
    SlotsRoundWorld world;
    world.config = config;
    world.timer = timer;
    world.type = type;
    world.random = &random;
    // These callbacks hold the address of this Round, so it must stay where it was built and not
    // be copied or moved.
    world.tips.hasKnowledge = [this](Knowledge k) { return std::find(taught.begin(), taught.end(), k) != taught.end(); };
    world.tips.gotKnowledge = [this](Knowledge k) { taught.push_back(k); };
    part = std::make_unique<SlotsGameManager>(std::move(world));
    LiveOpsRoundContext context;
    context.actionManager = &queue;
    context.undoManager = undo;
    context.cardStorage = storage;
    context.gameSessionModel = session;
    context.secondPassed = &second;
    // Init binds the part to the queue, undo and clock before the cards get their counters. Both
    // are done when the constructor returns, so a test can read the counters at once.
    part->Init(context);
    part->Items()->PrepareCards(0, cardCount);
  }
  // The part is taken down while the queue, undo manager and event it was bound to still exist;
  // the members themselves go only after this body.
  ~Round() { part->Destroy(); }
  // No value means that the card has no counter at all, which is different from 0, a counter that
  // has run out.
  std::optional<int32_t> Left(size_t i) const { return part->Items()->CounterOf(cards[i]->Model().get()); }
  // The action is returned because an undo needs the very same one.
  BaseAction::ActionPtr Play(size_t i) {
    auto play = std::make_shared<CardAction>(cards[i], CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
    queue.AddAction(play);
    return play;
  }
  // A draw is a move that plays none of the field cards, so it counts them down and pays nothing.
  BaseAction::ActionPtr Draw() {
    auto card = storage->CreateCard(std::make_shared<CardModel>(100), layer);
    auto draw = std::make_shared<CardAction>(card, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR);
    queue.AddAction(draw);
    return draw;
  }
};

TEST(SlotsCounters, TheRunsVariantGivesTheCardsTheirCounters) {
  struct Case {
    TournamentItemsGameplayType type;
    std::optional<int32_t> start;
  };
  for (const Case& c : std::vector<Case>{{TournamentItemsGameplayType::TurnBased, 2},
                                         {TournamentItemsGameplayType::TimerBased, 3},
                                         {TournamentItemsGameplayType::Regular, std::nullopt}}) {
    // The regular variant must leave the counter without a value, both in the part and on the
    // card. A 0 there would mean a card that pays nothing.
    Round r(c.type, 2);
    EXPECT_EQ(r.Left(0), c.start) << static_cast<int>(c.type);
    EXPECT_EQ(r.cards[0]->extraFeature().ItemCounter(), c.start) << "shown on the card";
  }
}

TEST(SlotsCounters, EachMoveCountsTheFaceUpCardsDownAndACardOutOfMovesPaysNothing) {
  Round r(TournamentItemsGameplayType::TurnBased, 3);
  const auto draw = r.Draw();
  EXPECT_EQ(r.Left(0), 1);
  EXPECT_EQ(r.Left(2), 1);
  // The played card stood at 1 and pays its 10, while the same move takes the others from 1 to 0.
  // A card's own move does not run it out before it pays.
  r.Play(1);
  EXPECT_EQ(r.part->CollectedItems(), 10) << "played in time";
  EXPECT_EQ(r.Left(0), 0) << "out of moves";
  EXPECT_EQ(r.cards[0]->extraFeature().ItemAmount(), 0) << "the card shows its currency gone";
  r.Play(0);
  EXPECT_EQ(r.part->CollectedItems(), 10) << "out of moves: nothing";
  // A card played out of count is not counted among the collected ones either, so the number stays
  // at 1.
  EXPECT_EQ(r.part->Items()->GetCollectedCardsCount(), 1);
}

TEST(SlotsCounters, AnUndoOfAMoveGivesItsCountBackNeverAboveTheStart) {
  Round r(TournamentItemsGameplayType::TurnBased, 2);
  const auto draw = r.Draw();
  const auto play = r.Play(1);
  EXPECT_EQ(r.Left(0), 0);
  EXPECT_EQ(r.part->CollectedItems(), 10);
  // The undo does two things: it takes back the 10 the played card paid, and it gives the other
  // card its move, from 0 to 1, which brings that card's currency back.
  r.undo->Undo(play);
  EXPECT_EQ(r.part->CollectedItems(), 0) << "the undo takes the card's currency back";
  EXPECT_EQ(r.Left(0), 1);
  EXPECT_EQ(r.cards[0]->extraFeature().ItemAmount(), 10) << "its currency is back";
  EXPECT_EQ(r.part->Items()->GetCollectedCardsCount(), 0);
  r.undo->Undo(draw);
  // The first undo leads from 1 to 2. The repeat must leave it at 2, the value the counter started
  // with.
  r.undo->Undo(draw);
  EXPECT_EQ(r.Left(0), 2) << "an undo given twice gives one move";
}

TEST(SlotsCounters, SecondsCountFaceUpCardsStandUnderTheTipAndStopAtTheLevelsEnd) {
  Round r(TournamentItemsGameplayType::TimerBased, 1);
  ASSERT_EQ(r.tips.size(), 1u) << "the counter's tip at the first card face up";
  EXPECT_EQ(r.tips[0]->type, LevelGameActionTypes::SLOTS_TIMER_INTRODUCE);
  const auto* data = r.tips[0]->DataAs<ShowTipToTargetData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->assetName, TipTemplates::kSlotsTimerCounterHint);
  EXPECT_EQ(data->targetCard, r.cards[0]);
  EXPECT_EQ(r.taught, std::vector<Knowledge>{Knowledge::SLOTS_TIMER_INTRODUCE}) << "recorded as it is posted";
  r.second.Invoke();
  EXPECT_EQ(r.Left(0), 3) << "the clock stands under the tip";
  // No view shows the tip here, so the test reports its end itself. Until that callback runs the
  // clock stands, and the next second then takes the counter from 3 to 2.
  data->EndedCallback();
  r.second.Invoke();
  EXPECT_EQ(r.Left(0), 2);
  const auto draw = r.Draw();
  EXPECT_EQ(r.Left(0), 2) << "moves count no seconds";
  r.undo->Undo(draw);
  EXPECT_EQ(r.Left(0), 2) << "and an undo gives none back";
  r.part->OnGameWin(0);
  r.second.Invoke();
  EXPECT_EQ(r.Left(0), 2) << "the level's end stops the clock";
  // Preparing the cards again would bring the tip once more if the part did not find it in the
  // recorded knowledge.
  r.part->Items()->PrepareCards(0, 1);
  EXPECT_EQ(r.tips.size(), 1u) << "the tip once per player";
}

}  // namespace
}  // namespace Tillbrook::Game

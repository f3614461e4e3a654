// The squirrel market's turn game on a headless field: a caterpillar comes onto one of the cards
// that have just opened, one at a time and at most TurnBasedMaxCardsAmount a level; each caterpillar
// draws its chance out of CardSuitablePercentage (the introduction level's first takes the sure
// one), and the deal re-deals its card and, while it waits, each drawn card once by that chance; the
// player's moves count it down until it eats its fruit, the move that opened it and a firework's
// drop count nothing, a card held by a lock waits, and undo gives every move back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "events/squirrel/SquirrelTurnGame.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"

namespace Tillbrook::Game {
namespace {

using P = TypesOfCardPlaces;

struct Field {
  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  std::shared_ptr<LevelModel> level = std::make_shared<LevelModel>();
  std::shared_ptr<GameSessionModel> session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
  std::shared_ptr<SquirrelMarketConfig> config = std::make_shared<SquirrelMarketConfig>();
  Platform::RandomGenerator random;
  std::unique_ptr<SquirrelTurnGameItemsManager> items;
  bool introduced = true;
  int32_t eaten = 0;
  int32_t nextId = 1;

  explicit Field(uint32_t seed = 7) : random(seed) {
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::NEXT_PATTERNS}) storage->RegisterCardPlace(p);
    items = std::make_unique<SquirrelTurnGameItemsManager>(
        config, nullptr, [this] { ++eaten; }, &random);
    items->SetCaterpillarIntroduced([this] { return introduced; });
    items->InjectDependencies(storage, session);
  }
  CardPtr Card(P place, bool covered = false) {
    auto model = std::make_shared<CardModel>(nextId++);
    model->cardType = CARD_TYPE::REGULAR_CARD;
    if (covered) model->lockedBy = {999};
    CardPtr card = storage->CreateCard(model, layer);
    storage->PopCard(card, place);
    return card;
  }
  // A drop of a field card onto the open deck.
  BaseAction::ActionPtr Play(const CardPtr& card, std::any data = {}) {
    storage->PopCard(card, P::OPEN_DECK);
    auto action = std::make_shared<CardAction>(card, std::move(data), CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MAJOR);
    items->ProcessCardAction(action);
    return action;
  }
  BaseAction::ActionPtr Draw() {
    CardPtr card = Card(P::OPEN_DECK);
    auto action = std::make_shared<CardAction>(card, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MAJOR);
    items->ProcessCardAction(action);
    return action;
  }
};

TEST(SquirrelTurnGame, EachCaterpillarDrawsOneChanceAndExactlyOneOfALevelIsSure) {
  for (uint32_t seed : {1u, 2u, 3u, 11u, 99u}) {
    Field field(seed);
    std::vector<float> drawn;
    for (int i = 0; i < 5; ++i) {
      field.items->ChooseCardPercent();
      drawn.push_back(field.items->CurrentPercent());
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 1.0f), 1) << "seed " << seed;
    EXPECT_TRUE(field.items->Percentages().empty());
  }
  // In the introduction level the first caterpillar takes the sure chance.
  for (uint32_t seed : {1u, 2u, 3u}) {
    Field field(seed);
    field.introduced = false;
    field.items->ChooseCardPercent();
    EXPECT_EQ(field.items->CurrentPercent(), 1.0f) << "seed " << seed;
  }
}

TEST(SquirrelTurnGame, ASeededDealReDealsTheCaterpillarsCardAndEachDrawnCardOnceByItsChance) {
  // The sure chance only: the caterpillar's card fits the open card, every drawn card a caterpillar.
  Field sure;
  sure.config->CardSuitablePercentage = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  sure.items = std::make_unique<SquirrelTurnGameItemsManager>(sure.config, nullptr, nullptr, &sure.random);
  sure.items->InjectDependencies(sure.storage, sure.session);
  const CardPtr a = sure.Card(P::FIELD);
  sure.items->TryOverrideCards({a});
  ASSERT_TRUE(sure.items->IsFeatureActive());
  const CardPtr drawn = sure.Card(P::OPEN_DECK);
  sure.items->TrySetNewCardHandValue(drawn);
  sure.items->TrySetNewCardHandValue(drawn);
  ASSERT_EQ(sure.items->Deals().size(), 2u) << "a drawn card is re-dealt once";
  EXPECT_TRUE(sure.items->Deals()[0].onField && sure.items->Deals()[0].suitable);
  EXPECT_TRUE(!sure.items->Deals()[1].onField && sure.items->Deals()[1].suitable);

  // No chance at all: nothing fits.
  Field never;
  never.config->CardSuitablePercentage = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  never.items = std::make_unique<SquirrelTurnGameItemsManager>(never.config, nullptr, nullptr, &never.random);
  never.items->InjectDependencies(never.storage, never.session);
  never.items->TryOverrideCards({never.Card(P::FIELD)});
  never.items->TrySetNewCardHandValue(never.Card(P::OPEN_DECK));
  ASSERT_EQ(never.items->Deals().size(), 2u);
  EXPECT_FALSE(never.items->Deals()[0].suitable);
  EXPECT_FALSE(never.items->Deals()[1].suitable);

  // The same seed deals the same way; with no caterpillar waiting a drawn card keeps its value.
  auto dealsOf = [](uint32_t seed) {
    Field f(seed);
    f.config->CardSuitablePercentage = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    f.items = std::make_unique<SquirrelTurnGameItemsManager>(f.config, nullptr, nullptr, &f.random);
    f.items->InjectDependencies(f.storage, f.session);
    f.items->TrySetNewCardHandValue(f.Card(P::OPEN_DECK));
    EXPECT_TRUE(f.items->Deals().empty()) << "no caterpillar waits";
    f.items->TryOverrideCards({f.Card(P::FIELD)});
    for (int i = 0; i < 6; ++i) f.items->TrySetNewCardHandValue(f.Card(P::OPEN_DECK));
    std::vector<bool> out;
    for (const auto& d : f.items->Deals()) out.push_back(d.suitable);
    return out;
  };
  EXPECT_EQ(dealsOf(42), dealsOf(42));
  EXPECT_EQ(dealsOf(42).size(), 7u);
}

TEST(SquirrelTurnGame, OneCaterpillarAtATimeAndAtMostTheLevelsCount) {
  Field field;
  field.config->TurnBasedMaxCardsAmount = 2;
  const CardPtr a = field.Card(P::FIELD);
  const CardPtr b = field.Card(P::FIELD);
  field.items->TryOverrideCards({a});
  field.items->TryOverrideCards({b});
  EXPECT_EQ(field.items->CardsPlaced(), 1) << "none while one waits";
  field.Play(a);
  EXPECT_FALSE(field.items->IsFeatureActive());
  field.items->TryOverrideCards({b});
  EXPECT_EQ(field.items->CardsPlaced(), 2);
  field.Play(b);
  field.items->TryOverrideCards({field.Card(P::FIELD)});
  EXPECT_EQ(field.items->CardsPlaced(), 2) << "at most the level's count";
  EXPECT_EQ(field.items->CollectedCardsWithFruit().size(), 2u);
  // A covered card gets none.
  Field other;
  other.items->TryOverrideCards({other.Card(P::FIELD, true)});
  EXPECT_EQ(other.items->CardsPlaced(), 0);
}

TEST(SquirrelTurnGame, MovesCountTheCaterpillarDownUntilItEatsAndUndoGivesThemBack) {
  Field field;  // two turns
  const CardPtr caterpillar = field.Card(P::FIELD);
  const CardPtr other = field.Card(P::FIELD);
  field.items->TryOverrideCards({caterpillar});
  const CardModel* model = caterpillar->Model().get();
  ASSERT_EQ(field.items->CounterOf(model), 2);
  const auto first = field.Draw();
  EXPECT_EQ(field.items->CounterOf(model), 1);
  // A firework's drop is no move of the player's.
  CardActionData byFirework;
  byFirework.DropCardReason = DropCardReason::Firework;
  field.Play(other, byFirework);
  EXPECT_EQ(field.items->CounterOf(model), 1);
  const auto second = field.Draw();
  EXPECT_EQ(field.items->CounterOf(model), 0);
  EXPECT_TRUE(field.items->IsFruitEaten(model));
  EXPECT_EQ(field.items->FruitOf(model), 0);
  EXPECT_EQ(field.eaten, 1);
  EXPECT_FALSE(field.items->IsFeatureActive());
  // Undoing the move it ate on brings it back with one turn, waiting again.
  field.items->OnUndoAction(second);
  EXPECT_EQ(field.items->CounterOf(model), 1);
  EXPECT_EQ(field.items->FruitOf(model), 1);
  EXPECT_TRUE(field.items->IsFeatureActive());
  field.items->OnUndoAction(first);
  EXPECT_EQ(field.items->CounterOf(model), 2) << "never above the turns";
  // Played with its fruit: collected; undone: back on its card, waiting.
  const auto played = field.Play(caterpillar);
  EXPECT_EQ(field.items->CollectedCardsWithFruit().size(), 1u);
  EXPECT_FALSE(field.items->IsFeatureActive());
  field.items->OnUndoAction(played);
  EXPECT_TRUE(field.items->CollectedCardsWithFruit().empty());
  EXPECT_TRUE(field.items->IsFeatureActive());
}

TEST(SquirrelTurnGame, ACardHeldByALockWaitsAndTheMoveThatFreesItDoesNotCount) {
  Field field;
  const CardPtr caterpillar = field.Card(P::FIELD);
  field.items->TryOverrideCards({caterpillar});
  const CardModel* model = caterpillar->Model().get();
  caterpillar->Model()->features.lockedByFeatures.push_back(Mechanics::LOCK);
  field.Draw();
  EXPECT_EQ(field.items->CounterOf(model), 2) << "held: it waits";
  caterpillar->Model()->features.lockedByFeatures.clear();
  field.Draw();
  EXPECT_EQ(field.items->CounterOf(model), 2) << "the move that freed it";
  field.Draw();
  EXPECT_EQ(field.items->CounterOf(model), 1);
}

}  // namespace
}  // namespace Tillbrook::Game

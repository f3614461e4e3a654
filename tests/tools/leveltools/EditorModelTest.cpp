#include <gtest/gtest.h>

#include "game/mechanics/MechanicModels.h"
#include "tools/leveltools/EditorModel.h"

namespace Tillbrook::Game {
namespace {

TEST(EditorPrices, DerivedFromTheLevelPriceWithNoFreeStep) {
  struct Case {
    int32_t p;
    int32_t reward, minBonus, wildCard;
    std::vector<int32_t> undo, addCards;
    int32_t unused;
  };
  const Case cases[] = {
      {1000, 200, 600, 3000, {250, 375, 500}, {2000, 3000, 4000}, 10},
      // Divided first, the middle undo step of 399 would be free.
      {399, 79, 239, 1197, {99, 149, 198}, {798, 1197, 1596}, 3},
      {2, 0, 1, 6, {1, 1, 2}, {4, 6, 8}, 0},
  };
  for (const Case& c : cases) {
    Prices prices;
    UpdateEditorPrices(prices, c.p);
    EXPECT_EQ(prices.priceOfLevel, c.p);
    EXPECT_EQ(prices.amountCoinsInReward, c.reward) << c.p;
    EXPECT_EQ(prices.minBonusAmount, c.minBonus) << c.p;
    EXPECT_EQ(prices.wildCard.startedPrice, c.wildCard) << c.p;
    EXPECT_EQ(prices.undo.definedSteps, c.undo) << c.p;
    EXPECT_EQ(prices.addCards.definedSteps, c.addCards) << c.p;
    EXPECT_EQ(prices.unusedCards.startedPrice, c.unused) << c.p;
    EXPECT_EQ(prices.bonusCalculationConfig.size(), 15u);
    EXPECT_FLOAT_EQ(prices.bonusCalculationConfig[5].value, 0.35f);  // read down the first column pair first
  }
}

TEST(EditorLevelModel, MechanicsAreNumberedInListOrderWhenOneIsAdded) {
  EditorLevelModel model(std::make_shared<LevelModel>());
  auto a = std::make_shared<LockMechanicsModel>(), b = std::make_shared<LockMechanicsModel>();
  auto c = std::make_shared<DoorMechanicsModel>();
  auto d = std::make_shared<BasketMechanicsModel>();
  int added = 0;
  model.OnMechanicsAdded.Add([&](const std::shared_ptr<BaseMechanicsModel>&) { ++added; });
  for (const auto& m :
       {std::shared_ptr<BaseMechanicsModel>(a), std::shared_ptr<BaseMechanicsModel>(b), std::shared_ptr<BaseMechanicsModel>(c)})
    model.AddMechanics(m);
  model.RemoveMechanics(b);
  EXPECT_EQ(c->Id, 3);  // kept until the next addition
  model.AddMechanics(d);
  EXPECT_EQ(a->Id, 1);
  EXPECT_EQ(c->Id, 2);
  EXPECT_EQ(d->Id, 3);
  EXPECT_EQ(added, 4);
  model.Destroy();
  model.AddMechanics(std::make_shared<LockMechanicsModel>());
  EXPECT_EQ(added, 4);
}

TEST(EditorLevelModel, DuplicateIdsBeforeSaving) {
  const auto card = [](int32_t id, float scale = 1) {
    auto c = std::make_shared<CardModel>(id);
    c->scale = scale;
    return c;
  };
  struct Case {
    std::vector<int32_t> field, deck, animation;
    std::string error;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0}, {1, 2}, ""},
      {{1, 2, 1}, {}, {}, "Duplicate card id in cards of field"},
      {{1, 2}, {3, 2}, {}, "Duplicate card id in cards of deck"},  // a deck card of a field card's id
      {{1}, {}, {0, 0}, "Duplicate card id in cards of animation"},
  };
  for (const Case& c : cases) {
    auto level = std::make_shared<LevelModel>();
    for (int32_t id : c.field) level->cards.push_back(card(id, 0));
    for (int32_t id : c.deck) level->deck.push_back(card(id));
    for (int32_t id : c.animation) level->animation.push_back({id, 0, 0});
    EditorLevelModel model(level);
    EXPECT_EQ(model.CheckDuplicatedCards(), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(level->cards[0]->scale, 0);  // a card without an id is left alone
      EXPECT_EQ(level->cards[2]->scale, 1);
    }
  }
}

TEST(EditorLevelModel, ClearKeepsTheLayoutAndResetsTheRest) {
  auto level = std::make_shared<LevelModel>();
  level->cards.push_back(std::make_shared<CardModel>(1));
  level->layers.push_back(std::make_shared<CardsLayerModel>());
  level->deck.push_back(std::make_shared<CardModel>(0));
  level->purposes.push_back(std::make_shared<StreakPurpose>());
  level->backgroundId = 4;
  EditorLevelModel model(level);
  model.AddMechanics(std::make_shared<LockMechanicsModel>());
  model.SetPriceOfLevel(300);
  model.Clear();
  EXPECT_EQ(level->cards.size(), 1u);
  EXPECT_EQ(level->layers.size(), 1u);
  EXPECT_TRUE(level->deck.empty() && level->purposes.empty() && level->mechanics.empty());
  EXPECT_EQ(level->backgroundId, 0);
  EXPECT_EQ(level->prices->priceOfLevel, 1000);
  EXPECT_EQ(level->starMeterModel->parts, (std::vector<int32_t>{75, 120, 150}));
}

TEST(BasketCardIds, AnyRunOfSeparators) {
  struct Case {
    std::string text;
    std::vector<int32_t> ids;
    bool ok;
  };
  const Case cases[] = {{"1,2;3", {1, 2, 3}, true}, {"1, 2", {1, 2}, true}, {" 4 ;; 5 ", {4, 5}, true}, {"", {}, true},
                        {"1,x", {}, false},         {"1.5", {}, false}};
  for (const Case& c : cases) {
    std::vector<int32_t> ids{99};
    std::string error;
    EXPECT_EQ(ParseCardIdList(c.text, ids, &error), c.ok) << c.text;
    EXPECT_EQ(ids, c.ids) << c.text;
    EXPECT_EQ(error.empty(), c.ok) << c.text;
  }
}

TEST(LevelsChanger, TheUnusedCardPriceFollowsTheEditorsOneRule) {
  for (int32_t price : {0, 99, 100, 1000, 1234, 60000}) {
    LevelModel level;
    level.prices->SetPriceOfLevel(price);
    level.prices->unusedCards.startedPrice = -7;
    Tillbrook::Utils::LevelsChanger::ChangePriceOfUnusedCards(level);
    EXPECT_EQ(level.prices->unusedCards.startedPrice, price / 100) << price;
    // A level rewritten and a new level of the same price agree.
    Prices fresh;
    UpdateEditorPrices(fresh, price);
    EXPECT_EQ(level.prices->unusedCards.startedPrice, fresh.unusedCards.startedPrice) << price;
  }
}

}  // namespace
}  // namespace Tillbrook::Game

/*
 * Checks the level editor's models and views against values worked out by hand, from prices and
 * card ids to baskets, backgrounds and lock areas. The level tests keep their own pointer to the
 * LevelModel they hand to the editor's model and read the result back through it, since both work
 * on the same object. The tests over a table build their models anew for each row, so no row
 * depends on another. The tests with scene objects start an engine first and then look at the
 * objects the views made or changed.
 */
#include <gtest/gtest.h>

#include "game/mechanics/MechanicModels.h"
#include "game/table/CardValueModel.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "tools/leveltools/EditorModel.h"
#include "tools/leveltools/EditorViews.h"

namespace Tillbrook::Game {
namespace {

TEST(EditorPrices, DerivedFromTheLevelPriceWithNoFreeStep) {
  struct Case {
    int32_t p;
    // Fractions are dropped. For 399 the reward is a fifth, 79.8, so 79; the least bonus is three
    // fifths, 239.4, so 239; the wild card costs three times the price, 1197.
    int32_t reward, minBonus, wildCard;
    // The last undo step is twice the first, so 399 gives 99 and 198, not 199. A quarter of 2
    // would be 0, but an undo step never falls below 1. The added cards cost two, three and four
    // times the price.
    std::vector<int32_t> undo, addCards;
    // A hundredth of the price, which may well be 0, unlike an undo step.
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
    // The bonus table has the same length at each of these prices.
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
  // The list is written with the base type throughout, because a braced list needs one element
  // type and the lock and door pointers differ.
  for (const auto& m :
       {std::shared_ptr<BaseMechanicsModel>(a), std::shared_ptr<BaseMechanicsModel>(b), std::shared_ptr<BaseMechanicsModel>(c)})
    model.AddMechanics(m);
  model.RemoveMechanics(b);
  // Removing b leaves a at 1 and c at 3, with a gap. Adding d numbers the whole list again, giving
  // a 1, c 2 and d 3, so an Id read before an addition may be out of date after it.
  EXPECT_EQ(c->Id, 3);  // kept until the next addition
  model.AddMechanics(d);
  EXPECT_EQ(a->Id, 1);
  EXPECT_EQ(c->Id, 2);
  EXPECT_EQ(d->Id, 3);
  // Four additions, four calls: neither the removal nor the new numbering raises the event.
  EXPECT_EQ(added, 4);
  // After Destroy an addition no longer reaches the listener, so the count stays at 4.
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
    // Id 0 stands for a card without an id and may repeat in the field and the deck, but not in
    // the animation. An animation entry may name a field card's id: the first row has 1 in both
    // and passes.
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
    // Field cards start with scale 0 because the check also changes them: a card with an id gets
    // scale 1.
    for (int32_t id : c.field) level->cards.push_back(card(id, 0));
    for (int32_t id : c.deck) level->deck.push_back(card(id));
    for (int32_t id : c.animation) level->animation.push_back({id, 0, 0});
    EditorLevelModel model(level);
    EXPECT_EQ(model.CheckDuplicatedCards(), c.error);
    // The row without an error has field ids 0, 0 and 1, so index 0 is a card without an id and
    // index 2 one with an id.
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
  // Unlike the 1000 expected after the reset, so a price left alone would show.
  model.SetPriceOfLevel(300);
  model.Clear();
  EXPECT_EQ(level->cards.size(), 1u);
  EXPECT_EQ(level->layers.size(), 1u);
  EXPECT_TRUE(level->deck.empty() && level->purposes.empty() && level->mechanics.empty());
  EXPECT_EQ(level->backgroundId, 0);
  // The price returns to 1000 and not to zero, and the star meter to its three standard parts.
  EXPECT_EQ(level->prices->priceOfLevel, 1000);
  EXPECT_EQ(level->starMeterModel->parts, (std::vector<int32_t>{75, 120, 150}));
}

TEST(BasketCardIds, AnyRunOfSeparators) {
  // Commas, semicolons and spaces separate in any number, also at the ends, and an empty text is a
  // valid empty list. A point does not separate, so 1.5 is refused and not read as 1 or as 1 and
  // 5.
  struct Case {
    std::string text;
    std::vector<int32_t> ids;
    bool ok;
  };
  const Case cases[] = {{"1,2;3", {1, 2, 3}, true}, {"1, 2", {1, 2}, true}, {" 4 ;; 5 ", {4, 5}, true}, {"", {}, true},
                        {"1,x", {}, false},         {"1.5", {}, false}};
  for (const Case& c : cases) {
    // The leftover 99 shows that the list is replaced, not added to. On failure it ends up empty:
    // "1,x" does not leave the 1 behind.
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
    // A value the rule cannot give for these prices, set after the level price, so only the call
    // below can put the right one in its place.
    level.prices->unusedCards.startedPrice = -7;
    Tillbrook::Utils::LevelsChanger::ChangePriceOfUnusedCards(level);
    // Whole division: 99 gives 0, 100 gives 1 and 1234 gives 12.
    EXPECT_EQ(level.prices->unusedCards.startedPrice, price / 100) << price;
    // A level rewritten and a new level of the same price agree.
    Prices fresh;
    UpdateEditorPrices(fresh, price);
    EXPECT_EQ(level.prices->unusedCards.startedPrice, fresh.unusedCards.startedPrice) << price;
  }
}

}  // namespace
}  // namespace Tillbrook::Game

// ---- the editor's settings, streak purposes, basket editor and views ----

namespace Tillbrook::Game {
namespace {

// The card has a place and a turn but no suit or rank; a test that looks at its face has to set a
// value itself.
CardModelPtr PlacedCard(int32_t id, float x, float y, float rotation = 0) {
  auto c = std::make_shared<CardModel>(id);
  c->x = x;
  c->y = y;
  c->rotation = rotation;
  return c;
}

TEST(EditorParamsLinks, StartsOnTheFirstLayerAndClearResetsTheLevel) {
  LevelEditorParamsLinks links;
  EXPECT_EQ(links.ActiveLayer, 1);
  EXPECT_EQ(links.LayersCount, 0);
  EXPECT_EQ(links.selectedPatternOfDoor, 1);
  EXPECT_EQ(links.gridCell, 1);
  EXPECT_EQ(links.CurrentMode, TestModeTypes::Game);
  // The layer starts at 1, but a clear sets it to 0, and this first call must manage without a
  // level model.
  links.Clear();
  EXPECT_EQ(links.ActiveLayer, 0) << "without a level too";
  auto level = std::make_shared<LevelModel>();
  level->deck.push_back(PlacedCard(9, 0, 0));
  level->cards.push_back(PlacedCard(1, 0, 0));
  links.levelModel = std::make_shared<EditorLevelModel>(level);
  links.ActiveLayer = 3;
  links.Clear();
  EXPECT_EQ(links.ActiveLayer, 0);
  // The count was 0 at the start; clearing with a level sets it to 1, though the test added no
  // layer.
  EXPECT_EQ(links.LayersCount, 1);
  EXPECT_TRUE(level->deck.empty()) << "the level is reset";
  EXPECT_EQ(level->cards.size(), 1u) << "its layout kept";
}

TEST(EditorStreakPurposes, AddRemoveAndClear) {
  StreakPurposes list;
  // Add returns the very entry it put in the list, and Remove takes that pointer to find it again.
  const auto wild = list.Add(GameRewardTypes::WildCard, 5);
  const auto gold = list.Add(GameRewardTypes::Gold, 8);
  ASSERT_EQ(list.purposes.size(), 2u);
  EXPECT_EQ(gold->steps, 8);
  EXPECT_EQ(gold->rewardType, GameRewardTypes::Gold);
  list.Remove(wild);
  ASSERT_EQ(list.purposes.size(), 1u);
  EXPECT_EQ(list.purposes.front(), gold);
  list.Clear();
  EXPECT_TRUE(list.purposes.empty());
}

// Saving the baskets: each takes its card's place and turn and locks and closes it; a basket
// without its card, and a card id twice, are reported; the typed item cards are marked.
TEST(EditorBasket, SavePlacesTheBasketsOnTheirCardsAndMarksTheItemCards) {
  // Two cards share the id 3, at (1, 1) and (4, 4), so their places tell which of them a basket
  // took.
  std::vector<CardModelPtr> cards = {PlacedCard(1, -2, 1), PlacedCard(2, 0.5f, 2, 30), PlacedCard(3, 1, 1), PlacedCard(3, 4, 4),
                                     PlacedCard(4, 2, -1)};
  BasketMechanicsModelEditor editor;
  std::vector<int32_t> added, removed;
  auto addSub = editor.OnAddBasket.Subscribe([&](const std::shared_ptr<BasketModel>& b) { added.push_back(b->cardId); });
  auto removeSub = editor.OnRemoveBasket.Subscribe([&](const std::shared_ptr<BasketModel>& b) { removed.push_back(b->cardId); });
  // One basket of each kind: id 2 has its card, 9 has none and 3 has two.
  for (int32_t id : {2, 9, 3}) {
    auto basket = std::make_shared<BasketModel>();
    basket->cardId = id;
    basket->size = 3;
    editor.AddBasket(basket);
  }
  EXPECT_EQ(added, (std::vector<int32_t>{2, 9, 3}));
  editor.cardsIdsRawString = "1, 4";
  const std::vector<std::string> problems = editor.Save(cards);
  // One message for basket 9 and one for the repeated card id 3. The basket ids themselves all
  // differ. A problem does not stop the saving: the third basket is still placed after the second
  // has failed.
  EXPECT_EQ(problems, (std::vector<std::string>{"Basket Mechanics Error: no card with basket.cardId found!",
                                                "Basket Mechanics Error: duplicate cardIds in baskets!"}));
  const BasketModel& onTwo = *editor.baskets[0];
  EXPECT_FLOAT_EQ(onTwo.x, 0.5f);
  EXPECT_FLOAT_EQ(onTwo.y, 2);
  EXPECT_FLOAT_EQ(onTwo.rotation, 30);
  const Features& held = cards[1]->features;
  EXPECT_EQ(held.LockedByFeature, (FeatureInfo{Mechanics::BASKET, 2}));
  EXPECT_EQ(held.ClosedByFeature, (FeatureInfo{Mechanics::BASKET, 2}));
  EXPECT_TRUE(held.closedByFeatureState);
  EXPECT_EQ(held.lockedByFeatures, std::vector<Mechanics>{Mechanics::BASKET});
  EXPECT_TRUE(cards[2]->features.closedByFeatureState) << "the first card of a repeated id";
  EXPECT_FALSE(cards[3]->features.closedByFeatureState);
  EXPECT_FLOAT_EQ(editor.baskets[2]->x, 1);
  // Save also reads the typed text into the list of ids, so the text has to be set before the
  // call.
  EXPECT_EQ(editor.CardsIds, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(cards[0]->features.UsedByFeature.MechanicsType, Mechanics::BASKET);
  EXPECT_EQ(cards[4]->features.UsedByFeature.MechanicsType, Mechanics::BASKET);
  // This card holds a basket but is not among the typed ids, so it is locked and closed without
  // being marked as an item.
  EXPECT_EQ(cards[1]->features.UsedByFeature.MechanicsType, Mechanics::NONE);
  // Saved again, nothing is marked twice.
  editor.Save(cards);
  EXPECT_EQ(cards[1]->features.lockedByFeatures.size(), 1u);
  // Index 1 is the basket of id 9: the list keeps the order of adding, and a failed placement does
  // not take a basket out of it.
  editor.RemoveBasket(editor.baskets[1]);
  EXPECT_EQ(removed, std::vector<int32_t>{9});
  editor.cardsIdsRawString = "1, x";
  std::string error;
  EXPECT_FALSE(editor.SaveCardsIds(&error));
  // A bad text drops the ids of the last good save as well, so 1 and 4 are gone, and the error
  // quotes the part that could not be read.
  EXPECT_TRUE(editor.CardsIds.empty());
  EXPECT_NE(error.find("'x'"), std::string::npos);
}

TEST(EditorCard, ShowsItsFaceOpenAndItsBackClosedWithoutGameState) {
  // Declared ahead of the scene objects, so that it is destroyed after the local pointers to them.
  Platform::Engine engine;
  auto parent = Platform::SceneObject::Create("Table");
  auto model = PlacedCard(5, 1, 2);
  // Set before Build, because the glyph on the face and its ink follow from the suit and rank.
  model->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, CARD_RANK::SEVEN));
  auto card = LevelEditorCard::Build(*parent, model, CardMaterialsConfig::Default());
  EXPECT_EQ(card->frontGlyph.get()->text(), "7\u2665");
  EXPECT_EQ(card->frontGlyph.get()->color(), CardMaterialsConfig::Default().GetMaterial(model->cardValue.get()).ink);
  EXPECT_EQ(card->backRenderer.get()->color(), CardMaterialsConfig::Default().GetCardBackMaterial(CARD_TYPE::REGULAR_CARD).color);
  card->Close();
  EXPECT_FALSE(card->frontObject.get()->activeSelf());
  // Closing does two things: it hides the front object and turns the container. The angle is
  // compared with a tolerance because it is a floating-point result.
  EXPECT_NEAR(card->rotationContainer.get()->transform().localEulerAngles().y, LevelEditorCard::kClosedRotationY, 0.01f);
  EXPECT_FALSE(card->IsOpen());
  card->Open();
  EXPECT_TRUE(card->frontObject.get()->activeSelf());
  EXPECT_NEAR(card->rotationContainer.get()->transform().localEulerAngles().y, 0, 0.01f);
  model->cardType = CARD_TYPE::WILD_CARD;
  // The type was changed on the model alone, and this call brings the view into line with it: a
  // wild card shows W on its back.
  card->UpdateView();
  EXPECT_EQ(card->backGlyph.get()->text(), "W");
  Platform::SceneObject::Destroy(parent.get());
}

TEST(EditorBackground, EmptiesTheContainerAndPutsThePictureOutOfThePicksReach) {
  Platform::Engine engine;
  auto container = Platform::SceneObject::Create("Background");
  Platform::SceneObject::Create("Old", container.get());
  // Makes a plain object in place of a picture and keeps the name it was asked for, so the
  // numbering can be checked without any assets.
  struct Made : EditorBackgroundManager {
    using EditorBackgroundManager::EditorBackgroundManager;
    std::string asked;
    std::shared_ptr<Platform::SceneObject> CreateBackground(const std::string& name, Platform::SceneObject* parent) override {
      asked = name;
      return Platform::SceneObject::Create(name, parent);
    }
  } manager(nullptr, container.get(), 2);
  manager.UpdateView("");
  // The children are counted only after a step of the engine, so a removal that waits for the end
  // of a frame has been carried out too.
  engine.Step(0);
  // The index counts from 0 and the names from 1, so index 2 asks for number 3.
  EXPECT_EQ(manager.asked, "Background_3");
  ASSERT_EQ(container->children().size(), 1u) << "the old picture is gone";
  EXPECT_EQ(container->children().front()->name(), "Background_3");
  // CreateBackground above sets no layer, so it is UpdateView that moves the new picture to the
  // one that cannot be picked.
  EXPECT_EQ(container->children().front()->layer(), BackgroundManager::kUnselectableLayer);
  // The editor's own manager makes none: the container stays empty.
  EditorBackgroundManager plain(nullptr, container.get(), 0);
  plain.UpdateView("");
  engine.Step(0);
  EXPECT_TRUE(container->children().empty());
  Platform::SceneObject::Destroy(container.get());
}

TEST(EditorDiceSide, TouchesOnlyTheFinish) {
  Platform::Engine engine;
  auto dice = Platform::SceneObject::Create("Side");
  auto* side = dice->AddComponent<EditorDiceSide>();
  auto finish = Platform::SceneObject::Create("Finish");
  finish->SetTag(EditorDiceSide::kFinishTag);
  auto wall = Platform::SceneObject::Create("Wall");
  side->OnContactStart(*wall);
  EXPECT_FALSE(side->Collided());
  // A stay counts as a touch even when no start was reported for the finish.
  side->OnContactStay(*finish);
  EXPECT_TRUE(side->Collided());
  side->OnContactEnd(*wall);
  EXPECT_TRUE(side->Collided()) << "another tag changes nothing";
  side->OnContactEnd(*finish);
  EXPECT_FALSE(side->Collided());
  side->OnContactStart(*finish);
  // The contact has not ended here: the reset clears the state by itself, without waiting for
  // OnContactEnd.
  side->ResetState();
  EXPECT_FALSE(side->Collided());
}

// The editor's lock view shows every area and its locks at once, and its areas mark the cards under
// them: a card with a single corner inside is locked by that area.
TEST(EditorLockView, ShowsItsAreasAtOnceAndTheirBoundsMarkTheCardsUnderThem) {
  Platform::Engine engine;
  auto parent = Platform::SceneObject::Create("Field");
  auto object = LockMechanicsViewEditor::Create(parent.get());
  auto* view = object->GetComponent<LockMechanicsViewEditor>();
  auto model = std::make_shared<LockMechanicsModel>();
  for (int32_t id : {1, 2}) {
    auto area = std::make_shared<LockedAreaModel>();
    area->Id = id;
    // The two areas lie apart, around -3 and 3, and are 2 wide, which leaves a gap in the middle
    // for a card that belongs to neither.
    area->x = id == 1 ? -3 : 3;
    area->scaleX = 2;
    area->scaleY = 2;
    auto lock = std::make_shared<LockModel>();
    lock->x = area->x;
    lock->y = 1.2f;
    area->locks.push_back(lock);
    model->lockedAreas.push_back(area);
  }
  view->SetModel(model);
  const auto areas = view->LockCardsAreas();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].Id, 1);
  EXPECT_EQ(areas[1].Id, 2);
  for (const auto& area : view->Areas()) EXPECT_NEAR(area.bounds.right - area.bounds.left, 2, 0.01f);
  // The cast reaches the base class's Areas, which the editor's own Areas hides: the base gives
  // the scene objects and their locks, the editor's the bounds.
  for (const auto& area : static_cast<const LockMechanicsView*>(view)->Areas()) {
    EXPECT_TRUE(area.object.get()->activeSelf()) << "shown without the entrance";
    for (const auto& lock : area.locks) EXPECT_TRUE(lock.object.get()->activeSelf()) << "its locks shown too";
  }
  LevelModel level;
  level.cards = {PlacedCard(1, -4.5f, 1.5f), PlacedCard(2, 0, 0), PlacedCard(3, 3, 0.4f)};
  // The marking writes into the cards, and the area's Id becomes the number in the card's feature.
  // The first card's centre, at x -4.5, lies outside the first area, so testing centres alone
  // would miss it.
  MarkLockAreas(level, Mechanics::LOCK, view->Areas());
  EXPECT_EQ(level.cards[0]->features.LockedByFeature, (FeatureInfo{Mechanics::LOCK, 1})) << "a single corner inside";
  EXPECT_TRUE(level.cards[1]->features.lockedByFeatures.empty());
  EXPECT_EQ(level.cards[2]->features.LockedByFeature, (FeatureInfo{Mechanics::LOCK, 2}));
  Platform::SceneObject::Destroy(parent.get());
}

}  // namespace
}  // namespace Tillbrook::Game

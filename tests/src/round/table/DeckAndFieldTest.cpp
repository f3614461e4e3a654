// The field, the deck and the pattern change over a registry of their own, and the card queue's
// crossing check and drop chain.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelLoader.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "round/animation/AnimationData.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/table/CardSorters.h"
#include "round/table/CardView.h"
#include "round/table/DeckManager.h"
#include "round/table/FieldManager.h"
#include "round/table/GamePatternManager.h"
#include "round/table/GameScreen.h"
#include "round/table/ICardsPatternMechanic.h"
#include "round/table/RoundDriver.h"
#include "round/table/RoundModel.h"
#include "src/round/table/RoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

// A small table: the round without the screen.
class Table {
 public:
  explicit Table(const std::string& levelText, double* clock = nullptr) {
    auto loaded = LevelLoader::Load(levelText, "test");
    EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
    level = loaded.level;
    log.Start(true);
    session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
    RoundModelSetup setup;
    setup.actionManager = &log;
    setup.session = session;
    if (clock) setup.deckClock = [clock] { return *clock; };
    round = std::make_unique<RoundModel>(std::move(setup));
    storage = round->cardStorage();
    layers = round->layers();
    openDeck = round->openDeckManager();
    unlocked = round->unlockedCardManager();
    deal = round->gameBalanceManager();
    field = round->fieldManager();
    deck = round->deckManager();
    log.AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { types.push_back(a->type); });
  }
  CardPtr Card(int id) const { return storage->GetCardByCardID(id); }
  TypesOfCardPlaces PlaceOf(int id) const {
    TypesOfCardPlaces p = TypesOfCardPlaces::NONE;
    storage->TryGetPlaceOfCard(id, p);
    return p;
  }
  void SetValue(int id, CARD_SUIT suit, CARD_RANK rank) { Card(id)->SetCardValue(std::make_shared<CardValueModel>(suit, rank)); }

  ActionManager log;
  LevelModelPtr level;
  std::shared_ptr<GameSessionModel> session;
  std::unique_ptr<RoundModel> round;
  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<Layers> layers;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<GameBalanceManager> deal;
  std::shared_ptr<FieldManager> field;
  std::shared_ptr<DeckManager> deck;
  std::vector<std::string> types;
};

std::string Level(int n) { return Testing::ReadLevel(n).dump(); }

// Two patterns and a door mechanic. No door class is built yet, so the level is not shipped; the
// tests that play it stand in for the door and register its kind while they run.
std::string TwoPatternsWithDoors() {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/tests/src/round/table/TwoPatternsWithDoors.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FieldTest, LevelWithoutPatternsPutsEveryCardOnTheField) {
  Table t(Level(1));
  EXPECT_EQ(t.field->CurrentPatternId(), 0);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 28);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::NEXT_PATTERNS), 0);
  t.field->SetNextPatternToField();
  EXPECT_EQ(t.field->CurrentPatternId(), 0);
  // Cards draw at their layer's order and wait hidden for the level start.
  EXPECT_EQ(t.Card(1)->GetOrderIndex(), 2);
  EXPECT_EQ(t.Card(19)->GetOrderIndex(), 8);
  EXPECT_FALSE(t.Card(1)->IsActive());
  EXPECT_EQ(t.field->NumberOfFeatureFreeCards(), 28);
}

TEST(FieldTest, PatternsComeOntoTheFieldOneByOne) {
  const MechanicClasses::Registration door(Mechanics::DOOR);
  Table t(TwoPatternsWithDoors());
  EXPECT_EQ(t.field->CurrentPatternId(), 1);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 19);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::NEXT_PATTERNS), 15);
  t.storage->Replace(TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD);
  t.field->SetNextPatternToField();
  EXPECT_EQ(t.field->CurrentPatternId(), 2);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 15);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::NEXT_PATTERNS), 0);
  t.field->SetNextPatternToField();  // the last pattern is on the table: nothing
  EXPECT_EQ(t.field->CurrentPatternId(), 2);
}

TEST(FieldTest, TapRulesDecideBetweenDropShakeAndNothing) {
  Table t(Level(1));
  // Bottom-row card 19 is free; make the open card a six of clubs.
  auto open = t.Card(t.level->deck.back()->id);
  t.storage->PopCard(open, TypesOfCardPlaces::OPEN_DECK);
  open->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::SIX));
  t.SetValue(19, CARD_SUIT::HEARTS, CARD_RANK::NINE);
  t.Card(19)->Open();
  t.field->DetectCardActions(t.Card(19), false);
  EXPECT_EQ(t.types.back(), CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD);
  t.field->DetectCardActions(t.Card(1), false);  // covered
  EXPECT_EQ(t.types.back(), CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD);

  // A mechanic lock disables the touch: no fit, no override: nothing at all.
  t.Card(19)->Model()->features.lockedByFeatures.push_back(Mechanics::LOCK);
  const size_t before = t.types.size();
  t.field->DetectCardActions(t.Card(19), false);
  EXPECT_EQ(t.types.size(), before);
  // Fitting with the touch disabled: the mechanic gets the tap.
  t.SetValue(19, CARD_SUIT::HEARTS, CARD_RANK::SEVEN);
  t.field->DetectCardActions(t.Card(19), false);
  EXPECT_EQ(t.types.back(), CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE);
  t.Card(19)->Model()->features.lockedByFeatures.clear();

  // Blacklisted: nothing happens, nothing is logged.
  t.field->BlackListOfActions = TypesOfCardPlaces::ALL;
  t.field->DetectCardActions(t.Card(19), false);
  EXPECT_EQ(t.PlaceOf(19), TypesOfCardPlaces::FIELD);
  t.field->BlackListOfActions = TypesOfCardPlaces::NONE;

  // Fits: dropped onto the open deck, and 10 (covered only by 19 and 20) loses one cover.
  CardList freed = t.field->DetectCardActions(t.Card(19), false);
  EXPECT_EQ(t.PlaceOf(19), TypesOfCardPlaces::OPEN_DECK);
  EXPECT_EQ(t.types.back(), CardActionTypes::DROP_CARD_FROM_FIELD);
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(t.Card(10)->Model()->removedLocks, (std::vector<int32_t>{19}));
}

TEST(FieldTest, DropThatFreesCardsOpensThemThroughOneSubActionAndDealsThem) {
  Table t(Level(1));
  std::vector<BaseAction::ActionPtr> detected;
  t.field->OnDetectAction.Add([&](const BaseAction::ActionPtr& a) { detected.push_back(a); });
  // 20 goes first (not by a tap), then 19 frees 10 (covered by 19 and 20).
  t.field->PullDropAction(t.Card(20), TypesOfCardPlaces::OPEN_DECK);
  CardList freed = t.field->PullDropAction(t.Card(19), TypesOfCardPlaces::OPEN_DECK);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0]->Model()->id, 10);
  ASSERT_EQ(detected.size(), 2u);
  auto open = std::dynamic_pointer_cast<CardAction>(detected[1]->GetSubActionByType(CardActionTypes::OPEN_CARDS));
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->cards()->size(), 1u);
  EXPECT_TRUE(t.Card(10)->Model()->HasValue());
  EXPECT_EQ(detected[0]->GetSubActionByType(CardActionTypes::OPEN_CARDS), nullptr);
}

TEST(FieldTest, ADropNothingReadsFreesAndDealsTheSameCardsAndTakesItsId) {
  // A log that keeps no history and has no card listener, and no listener of the field's drops
  // (the instant bot's table): no drop action is built, yet the drops free and deal as above and
  // each takes its id in the log.
  auto loaded = LevelLoader::Load(Level(1), "test");
  ASSERT_TRUE(loaded.ok()) << loaded.ErrorText();
  ActionManager log;
  log.KeepHistory(false);
  log.Start(true);
  RoundModelSetup setup;
  setup.actionManager = &log;
  setup.session = std::make_shared<GameSessionModel>(GameType::Regular, loaded.level, nullptr);
  RoundModel round(std::move(setup));
  ASSERT_FALSE(log.Heard(typeid(CardAction)));
  const auto storage = round.cardStorage();
  const int64_t first = log.NextId();
  round.fieldManager()->PullDropAction(storage->GetCardByCardID(20), TypesOfCardPlaces::OPEN_DECK);
  CardList freed = round.fieldManager()->PullDropAction(storage->GetCardByCardID(19), TypesOfCardPlaces::OPEN_DECK);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0]->Model()->id, 10);
  EXPECT_TRUE(storage->GetCardByCardID(10)->Model()->HasValue());
  EXPECT_EQ(log.NextId() - first, 2);
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  EXPECT_TRUE(storage->TryGetPlaceOfCard(19, place));
  EXPECT_EQ(place, TypesOfCardPlaces::OPEN_DECK);
}

TEST(DeckTest, DrawsOnlyTheTopCardAndGuardsQuickTaps) {
  double now = 10.0;
  Table t(Level(1), &now);
  const CardList deck = t.storage->CopyCards(TypesOfCardPlaces::DECK);
  ASSERT_EQ(deck.size(), 24u);
  EXPECT_FALSE(t.deck->DetectCardActions(deck.front()));  // not the top
  EXPECT_TRUE(t.deck->DetectCardActions(deck.back()));
  EXPECT_EQ(t.storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK), deck.back());
  EXPECT_EQ(t.types.back(), CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK);
  EXPECT_TRUE(deck.back()->Model()->HasValue());
  now += 0.03;
  EXPECT_FALSE(t.deck->DetectCardActions(deck[22]));
  now += 0.03;
  EXPECT_TRUE(t.deck->DetectCardActions(deck[22]));
}

TEST(DeckTest, GuardFollowsAMonotonicClockNotTheWallClock) {
  // The guard reads the engine's real-time clock, which tests step by hand.
  Platform::Engine engine;
  Table t(Level(1));
  const CardList deck = t.storage->CopyCards(TypesOfCardPlaces::DECK);
  EXPECT_TRUE(t.deck->DetectCardActions(deck[23]));
  EXPECT_FALSE(t.deck->DetectCardActions(deck[22]));  // same instant
  engine.Step(0.06f);
  EXPECT_TRUE(t.deck->DetectCardActions(deck[22]));
}

TEST(DeckTest, WildCardOnTheOpenDeckBlocksTheDrawWithoutRecordingTheTap) {
  double now = 10.0;
  Table t(Level(1), &now);
  std::vector<std::string> fx;
  t.log.AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) { fx.push_back(a->type); });
  auto wildModel = std::make_shared<CardModel>(0);
  wildModel->cardType = CARD_TYPE::WILD_CARD;
  auto wild = t.storage->CreateCard(wildModel, nullptr);
  t.storage->PopCard(wild, TypesOfCardPlaces::OPEN_DECK);
  const CardPtr top = t.storage->GetLastCard(TypesOfCardPlaces::DECK);
  EXPECT_FALSE(t.deck->DetectCardActions(top));
  now += 0.01;
  EXPECT_FALSE(t.deck->DetectCardActions(top));
  EXPECT_EQ(fx, (std::vector<std::string>{"NOTIFY_ABOUT_AVAILABLE_WILD_CARD", "NOTIFY_ABOUT_AVAILABLE_WILD_CARD"}));
  t.storage->PopCard(wild, TypesOfCardPlaces::CLOUD);
  EXPECT_TRUE(t.deck->DetectCardActions(top));  // 0.01 s later: the blocked taps were not recorded
}

TEST(DeckTest, DrawWhileAFieldCardFitsShakesThatCardFirst) {
  double now = 10.0;
  Table t(Level(1), &now);
  auto open = t.storage->GetLastCard(TypesOfCardPlaces::DECK);
  t.deck->DetectCardActions(open);
  open->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::SIX));
  for (int id = 19; id <= 28; ++id) t.SetValue(id, CARD_SUIT::SPADES, CARD_RANK::KING);
  t.SetValue(23, CARD_SUIT::HEARTS, CARD_RANK::SEVEN);
  std::shared_ptr<CardAction> shake;
  t.log.AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type == CardActionTypes::SHAKE_CARD_ON_FIELD) shake = std::static_pointer_cast<CardAction>(a);
  });
  now += 1;
  t.deck->DetectCardActions(t.storage->GetLastCard(TypesOfCardPlaces::DECK));
  ASSERT_NE(shake, nullptr);
  ASSERT_EQ(shake->cards()->size(), 1u);
  EXPECT_EQ(shake->cards()->front()->Model()->id, 23);
  // With nothing that fits, no shake.
  shake.reset();
  auto second = t.storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
  second->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::TWO));
  now += 1;
  t.deck->DetectCardActions(t.storage->GetLastCard(TypesOfCardPlaces::DECK));
  EXPECT_EQ(shake, nullptr);
}

TEST(OpenDeckTest, EmptyPileAnswersAnEmptyRegularRecord) {
  Table t(Level(1));
  auto model = t.openDeck->GetLastOpenCardModel();
  EXPECT_EQ(model->id, 0);
  EXPECT_EQ(model->cardType, CARD_TYPE::REGULAR_CARD);
  EXPECT_FALSE(model->HasValue());
  EXPECT_FALSE(BaseCard::IsPresent(t.openDeck->GetLastOpenedCard()));
  auto one = t.storage->GetLastCard(TypesOfCardPlaces::DECK);
  t.storage->PopCard(one, TypesOfCardPlaces::OPEN_DECK);
  EXPECT_EQ(t.openDeck->GetPreviousOpenedCard(), one);
}

TEST(SorterTest, OrdersByXThenYAndByYThenX) {
  auto make = [](float x, float y) {
    auto c = std::make_shared<RegularCard>();
    auto m = std::make_shared<CardModel>(0);
    m->x = x;
    m->y = y;
    c->SetModel(m);
    return CardPtr(c);
  };
  CardList cards = {make(1, 2), make(0, 5), make(1, 0)};
  std::stable_sort(cards.begin(), cards.end(), SorterCardPosition());
  EXPECT_EQ(cards[0]->Model()->y, 5);
  EXPECT_EQ(cards[1]->Model()->y, 0);
  EXPECT_EQ(cards[2]->Model()->y, 2);
  std::stable_sort(cards.begin(), cards.end(), SorterCardYPosition());
  EXPECT_EQ(cards[0]->Model()->y, 0);
  EXPECT_EQ(cards[2]->Model()->y, 5);
}

class DoorStub : public ICardsPatternMechanic {
 public:
  bool CheckActionType(const std::string&) const override { return false; }
};

class HostComponent : public Platform::Component {};

TEST(PatternTest, DoorSignalMovesTheTableOnAndLocksTouchesUntilTheNewCardsAppeared) {
  Platform::Engine engine;
  const MechanicClasses::Registration doorKind(Mechanics::DOOR);
  Table t(TwoPatternsWithDoors());
  auto appObject = Platform::SceneObject::Create("app");
  auto* lock = appObject->AddComponent<SceneLockManager>();
  auto* host = appObject->AddComponent<HostComponent>();
  auto undo = std::make_shared<DummyUndoManager>();
  auto counter = std::make_shared<DroppedCardsCounter>();
  auto factory = std::make_shared<CardAnimationFactory>(t.storage, t.layers, t.unlocked, counter, HostOf(host),
                                                        Platform::SceneObject::HandleOf(lock));
  auto cards = std::make_shared<CardsAnimationManager>(t.storage, undo, factory, t.layers, counter);
  cards->Init(t.log);
  auto door = std::make_shared<DoorStub>();
  GamePatternManager patterns(&t.log, t.deal, door, Platform::SceneObject::HandleOf(lock), t.storage, t.field, cards,
                              HostOf(host), t.unlocked);
  const CardList first = t.storage->CopyCards(TypesOfCardPlaces::FIELD);

  // A card animation still plays: the change waits for it.
  t.log.AddAction(std::make_shared<CardAction>(first.front(), CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD, Priority::MINOR));
  door->OnPatternChange.Invoke(2);
  EXPECT_EQ(t.field->CurrentPatternId(), 1);
  engine.Step(0.1f);  // the shake ends; the wait then sees the queue idle
  EXPECT_EQ(t.field->CurrentPatternId(), 2);
  EXPECT_TRUE(lock->IsLockedTouch());
  for (const auto& c : first) EXPECT_EQ(t.PlaceOf(c->Model()->id), TypesOfCardPlaces::CLOUD);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 15);
  // The new table got its values afresh, and the appear animation calls back.
  for (const auto& c : t.unlocked->GetAllOpenedCard()) EXPECT_TRUE(c->Model()->HasValue());
  engine.Step(0.1f);
  EXPECT_FALSE(lock->IsLockedTouch());
  EXPECT_EQ(t.types.back(), CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE);
  for (const auto& c : t.unlocked->GetAllOpenedCard()) EXPECT_TRUE(c->IsOpen());
  patterns.Destroy();
  cards->Destroy();
}

// The card queue: crossing animations of the same cards are cut short by the stop table.
TEST(CardQueueTest, DropInterruptsAShakeOfTheSameCardOnly) {
  Platform::Engine engine;
  Table t(Level(1));
  auto appObject = Platform::SceneObject::Create("app");
  auto* host = appObject->AddComponent<HostComponent>();
  auto counter = std::make_shared<DroppedCardsCounter>();
  auto factory = std::make_shared<CardAnimationFactory>(t.storage, t.layers, t.unlocked, counter, HostOf(host),
                                                        Platform::Handle<SceneLockManager>());
  auto queue =
      std::make_shared<CardsAnimationManager>(t.storage, std::make_shared<DummyUndoManager>(), factory, t.layers, counter);
  queue->Init(t.log);
  auto a = t.Card(19), b = t.Card(20);
  t.log.AddAction(std::make_shared<CardAction>(a, CardActionTypes::SHAKE_CARD_ON_FIELD, Priority::MINOR));
  t.log.AddAction(std::make_shared<CardAction>(b, CardActionTypes::SHAKE_CARD_ON_FIELD, Priority::MINOR));
  EXPECT_EQ(queue->PlayingCount(), 2u);
  t.log.AddAction(std::make_shared<CardAction>(a, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR), true);
  EXPECT_EQ(queue->PlayingCount(), 2u);  // a's shake went, b's shake plays on beside the drop
  for (const auto& [action, animation] : queue->GetMapOfCurrentActionsAndAnimations())
    EXPECT_FALSE(action->type == CardActionTypes::SHAKE_CARD_ON_FIELD &&
                 static_cast<const CardAction*>(action)->GetFirstCard() == a);
  // The drop chain counts drops and a draw starts it again.
  EXPECT_EQ(counter->GetChainLength(), 1);
  t.log.AddAction(std::make_shared<CardAction>(b, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR), true);
  EXPECT_EQ(counter->GetChainLength(), 2);
  t.log.AddAction(std::make_shared<CardAction>(t.Card(21), CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR),
                  true);
  EXPECT_EQ(counter->GetChainLength(), 0);
  queue->Destroy();
}

TEST(DroppedCardsCounterTest, UndoWalksTheChainBack) {
  DroppedCardsCounter counter;
  CardAction drop(CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  CardAction draw(CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR);
  counter.AddedAction(draw);  // empty chain: nothing pushed
  EXPECT_EQ(counter.GetChainLength(), 0);
  counter.AddedAction(drop);
  counter.AddedAction(drop);
  counter.AddedAction(draw);
  counter.AddedAction(drop);
  EXPECT_EQ(counter.GetChainLength(), 1);
  counter.UndoAction(drop);
  EXPECT_EQ(counter.GetChainLength(), 0);
  counter.UndoAction(draw);
  EXPECT_EQ(counter.GetChainLength(), 2);
}

}  // namespace
}  // namespace Tillbrook::Game

#include "ui/framework/PickController.h"

namespace Tillbrook::Game {
namespace {

TEST(PickTest, HighestDrawingOrderWinsAndALockerCancels) {
  Platform::Engine engine;
  auto low = Platform::SceneObject::Create("low");
  auto high = Platform::SceneObject::Create("high");
  auto flat = Platform::SceneObject::Create("flat");
  auto locker = Platform::SceneObject::Create("locker");
  locker->SetTag("Locker");
  using input::TouchHit;
  const TouchHit a{low.get(), true, 2}, b{high.get(), true, 6}, c{flat.get(), true, 0}, none{flat.get(), false, 9};
  EXPECT_EQ(input::InputTools::PickTopmost({a, b}), high.get());
  EXPECT_EQ(input::InputTools::PickTopmost({b, a}), high.get());
  EXPECT_EQ(input::InputTools::PickTopmost({c, none}), nullptr);  // order 0, or no group: never
  EXPECT_EQ(input::InputTools::PickTopmost({b, TouchHit{locker.get(), false, 0}}), nullptr);
  EXPECT_EQ(input::InputTools::PickTopmost({TouchHit{locker.get(), false, 0}, b}), nullptr);
  const TouchHit b2{low.get(), true, 6};
  EXPECT_EQ(input::InputTools::PickTopmost({b, b2}), high.get());  // the first of equals
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

// Where a frame is seen every card carries a back, and a face once it has a value; the face follows
// a change of value.
TEST(CardLooksOnTheTable, EachCardHasABackAndAFaceForItsValue) {
  Platform::Engine engine;
  CardViewLayer::SetLooksShown(true);
  RoundDriver driver;
  ASSERT_TRUE(driver.LoadLevelFile(Testing::LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  CardViewLayer* layer = driver.screen()->cardViewLayer();
  ASSERT_NE(layer, nullptr);
  size_t faces = 0, cards = 0;
  for (const auto& card : driver.screen()->cardStorage()->GetCards(TypesOfCardPlaces::FIELD)) {
    Platform::SceneObject* object = layer->ObjectOf(*card);
    ASSERT_NE(object, nullptr);
    ++cards;
    EXPECT_NE(object->Find("CardBack"), nullptr) << card->Model()->id;
    const bool hasValue = card->Model()->HasValue();
    EXPECT_EQ(object->Find("CardFace") != nullptr, hasValue) << card->Model()->id;
    faces += hasValue ? 1 : 0;
  }
  EXPECT_EQ(cards, 28u);
  EXPECT_GE(faces, 10u);  // the bottom row is dealt at the start
  CardViewLayer::SetLooksShown(false);
}

}  // namespace
}  // namespace Tillbrook::Game

#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "ui/looks/CardLooks.h"

namespace Tillbrook::Game {
namespace {

// The suit in a card's corner is drawn from shapes, not typed: a font's spade and club blur into the
// same blot at window size. The spade's outline ends in a point above its lobes, the club's in a
// round leaf, so the two part by their tops even a few pixels high.
TEST(CardLooksOnTheTable, TheCornerSuitIsDrawnAndSpadesAndClubsPartByTheirTops) {
  Platform::Engine engine;
  auto holder = Platform::SceneObject::Create("Holder");
  const auto topShape = [&](CardLookSuit suit) {
    auto face = CardLooks::BuildFace(holder.get(), 5, suit, CardLookStyle{});
    Platform::SceneObject* corner = face ? face->Find("IndexTop/Suit") : nullptr;
    EXPECT_NE(corner, nullptr);
    if (!corner) return Platform::SpriteShape::Rectangle;
    EXPECT_TRUE(corner->GetComponentsInChildren<Platform::TextLabel>(true).empty()) << "no glyph of a font";
    const auto parts = corner->GetComponentsInChildren<Platform::SpriteRenderer>(true);
    EXPECT_GE(parts.size(), 3u);
    const Platform::SpriteRenderer* top = nullptr;
    float highest = -1e9f;
    for (const auto* part : parts) {
      const float y = part->transform().localPosition().y + part->size().y * 0.5f;
      if (y > highest) highest = y, top = part;
    }
    return top ? top->shape() : Platform::SpriteShape::Rectangle;
  };
  EXPECT_EQ(topShape(CardLookSuit::Spades), Platform::SpriteShape::TriangleUp);
  EXPECT_EQ(topShape(CardLookSuit::Clubs), Platform::SpriteShape::Ellipse);
}

}  // namespace
}  // namespace Tillbrook::Game

#include <nlohmann/json.hpp>

#include <fstream>

namespace Tillbrook::Game {
namespace {

// A word card's word ("WILD", "ДЖОКЕР", "TORNADO") is drawn inside the card's frame in every
// language the game ships: each word of the packaged texts, at the size it is drawn at, is no wider
// than the frame.
TEST(CardLooksOnTheTable, EveryLanguagesWordOfAWordCardStaysInsideTheCardsFrame) {
  Platform::Engine engine;
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/resources/Localization/Localization.json");
  const nlohmann::json texts = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(texts.is_object());
  const auto& loc = texts["strings"]["loc"];
  auto holder = Platform::SceneObject::Create("Holder");
  const CardLookStyle style;
  int words = 0;
  for (const char* key : {"card_face_wild", "card_face_tornado", "card_face_dice"}) {
    ASSERT_TRUE(loc.contains(key)) << key;
    for (const auto& [language, word] : loc[key].items()) {
      auto face = CardLooks::BuildWordFace(holder.get(), word.get<std::string>(), {0, 0, 0, 1}, style);
      Platform::SceneObject* object = face ? face->Find("Word") : nullptr;
      ASSERT_NE(object, nullptr);
      const auto* label = object->GetComponent<Platform::TextLabel>();
      ASSERT_NE(label, nullptr);
      const Platform::Vector2 box = label->size();
      const float drawn = label->FittedFontSize({-box.x * 0.5f, -box.y * 0.5f, box.x, box.y});
      const float width = label->PreferredSize().x * drawn / label->style().fontSize;
      EXPECT_LE(width, style.size.x * 0.8f) << key << " in " << language << ": \"" << word.get<std::string>() << "\"";
      ++words;
    }
  }
  EXPECT_EQ(words, 12);
}

}  // namespace
}  // namespace Tillbrook::Game

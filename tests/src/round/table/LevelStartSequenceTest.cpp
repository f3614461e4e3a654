// The level-start sequence as the card and effects queues play it, for a plain level and for a
// level with one mechanic (a stand-in model with a stand-in view), and the round's mechanics
// manager: one view per kind, the models fed before the queues, the lock flags of state changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/MechanicsFactory.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "src/round/table/RoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

using Testing::LevelPath;

// A mechanic of a kind with a view; it records what it is fed and starts something on game start.
class StandInModel : public BaseMechanicsModel {
 public:
  Mechanics MechanicsType() const override { return Mechanics::BEE; }
  const std::vector<std::string>& ActionTypesTriggers() const override {
    static const std::vector<std::string> none;
    return none;
  }
  bool ExecuteOnGameStart() const override { return true; }
  void Init(const MechanicsRoundContext&) override { ++inits; }
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override {
    if (action) fed.push_back(action->type);
  }
  int inits = 0;
  std::vector<std::string> fed;
};

// A view of several parts whose entrance each takes some frames: the entrance is over when the
// last part is in place.
class StandInView : public BaseMechanicsView {
 public:
  std::string ClassName() const override { return "StandInView"; }
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override { Begin(std::move(onCompleted)); }
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override {
    Begin(std::move(onCompleted));
  }
  int parts = 3;
  int framesPerPart = 2;

 protected:
  void Update() override {
    if (partDone_.empty()) return;
    if (++frames_ < framesPerPart) return;
    frames_ = 0;
    // Every part reports; the last one reports twice, as a careless view would.
    auto done = partDone_.back();
    partDone_.pop_back();
    done();
    if (partDone_.empty()) done();
  }

 private:
  void Begin(std::function<void()> onCompleted) {
    Show();
    completion_ = PartsCompletion(parts, std::move(onCompleted));
    partDone_.clear();
    for (int i = 0; i < parts; ++i) partDone_.push_back(completion_.PartDone());
  }
  PartsCompletion completion_;
  std::vector<std::function<void()>> partDone_;
  int frames_ = 0;
};

class StandInFactory : public IMechanicsFactory {
 public:
  BaseMechanicsView* CreateMechanics(const std::shared_ptr<BaseMechanicsModel>& model, const MechanicsParents& parents) override {
    auto object = Platform::SceneObject::Create("StandInView", parents.lockLayer);
    auto* view = object->AddComponent<StandInView>();
    view->SetModel(model);
    ++made;
    return view;
  }
  int made = 0;
};

struct Trace {
  std::vector<std::string> card, fx;
};

void Record(GameScreen& screen, Trace& trace) {
  screen.cardsAnimationManager()->onNotifierOfAnimationComplete.Add(
      [&trace](const BaseAction::ActionPtr& a) { trace.card.push_back(a->type); });
  screen.fxAnimationManager()->onNotifierOfAnimationComplete.Add(
      [&trace](const BaseAction::ActionPtr& a) { trace.fx.push_back(a->type); });
}

class LevelStartTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
};

TEST_F(LevelStartTest, PlainLevelPlaysTheDealTheOpeningTheFirstDrawAndTheMarker) {
  Trace trace;
  // The queues are made while the screen builds its round; record from the first frame they exist.
  RoundDriver recorded;
  ASSERT_TRUE(recorded.LoadLevelFile(LevelPath(1)));
  bool hooked = false;
  engine.lateFramePhase.Add([&] {
    if (hooked || !recorded.screen() || !recorded.screen()->cardsAnimationManager()) return;
    hooked = true;
    Record(*recorded.screen(), trace);
  });
  ASSERT_TRUE(recorded.Start());
  const std::vector<std::string> expected{CardActionTypes::PREPARE_LOCATION_CARDS, CardActionTypes::PREPARE_OPENED_CARDS,
                                          CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, CardActionTypes::PREPARING_IS_COMPLETED};
  EXPECT_EQ(trace.card, expected);
  ASSERT_FALSE(trace.fx.empty());
  EXPECT_EQ(trace.fx.front(), "SHOW_UI");
  EXPECT_TRUE(recorded.screen()->mechanicsManager()->MechanicsViews().empty());
}

TEST_F(LevelStartTest, AMechanicsViewEntersTwiceAndTheMarkerWaitsForTheWholeView) {
  auto factory = std::make_shared<StandInFactory>();
  RoundDriverOptions options;
  options.mechanicsFactory = factory;
  RoundDriver driver(options);
  ASSERT_TRUE(driver.LoadLevelFile(LevelPath(1)));
  auto model = std::make_shared<StandInModel>();
  driver.session()->LevelModel->mechanics.push_back(model);
  Trace trace;
  bool hooked = false;
  engine.lateFramePhase.Add([&] {
    if (hooked || !driver.screen() || !driver.screen()->cardsAnimationManager()) return;
    hooked = true;
    Record(*driver.screen(), trace);
  });
  ASSERT_TRUE(driver.Start());
  EXPECT_EQ(factory->made, 1);
  EXPECT_EQ(model->inits, 1);
  const std::vector<std::string> expected{
      CardActionTypes::PREPARE_LOCATION_CARDS,    CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED,
      CardActionTypes::PREPARE_OPENED_CARDS,      CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED,
      CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, MechanicActionTypes::RUN_MECHANIC_ON_GAME_START,
      CardActionTypes::PREPARING_IS_COMPLETED};
  EXPECT_EQ(trace.card, expected);
  // The model saw every card action of the start, the marker included.
  ASSERT_FALSE(model->fed.empty());
  EXPECT_EQ(model->fed.front(), CardActionTypes::PREPARE_LOCATION_CARDS);
  EXPECT_EQ(model->fed.back(), CardActionTypes::PREPARING_IS_COMPLETED);
}

// ---- the manager --------------------------------------------------------------------------------

class MechanicsManagerTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
  ActionManager log;
  std::shared_ptr<CardStorage> storage = MakeStorage();

  static std::shared_ptr<CardStorage> MakeStorage() {
    auto s = std::make_shared<CardStorage>(nullptr);
    s->RegisterCardPlace(TypesOfCardPlaces::FIELD);
    return s;
  }
  std::shared_ptr<LevelModel> level = std::make_shared<LevelModel>();
  std::shared_ptr<Platform::SceneObject> parent = Platform::SceneObject::Create("mechanics");

  std::shared_ptr<MechanicsManager> Make(std::shared_ptr<IMechanicsFactory> factory) {
    MechanicsRoundContext context;
    context.actionManager = &log;
    context.cardStorage = storage;
    return std::make_shared<MechanicsManager>(context, std::move(factory), level,
                                              MechanicsParents{parent.get(), parent.get(), parent.get()});
  }
};

TEST_F(MechanicsManagerTest, ASecondModelOfAViewKindKeepsTheFirstViewAndItsOwnIsDestroyed) {
  auto factory = std::make_shared<StandInFactory>();
  auto first = std::make_shared<StandInModel>();
  auto second = std::make_shared<StandInModel>();
  second->Id = 2;
  level->mechanics = {first, second};
  auto manager = Make(factory);
  manager->CreateMechanics();
  EXPECT_EQ(factory->made, 2);
  ASSERT_EQ(manager->MechanicsViews().size(), 1u);
  EXPECT_EQ(manager->GetView(Mechanics::BEE)->Model(), first);
  engine.Step(0.01f);  // destroyed objects go at the end of the frame
  EXPECT_EQ(parent->childCount(), 1u);
  // Both models are still fed.
  log.Start(true);
  log.AddAction(std::make_shared<CardAction>(CardPtr(), CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR));
  EXPECT_EQ(first->fed.size(), 1u);
  EXPECT_EQ(second->fed.size(), 1u);
  manager->Destroy();
  manager->Destroy();  // twice is harmless
  EXPECT_TRUE(level->mechanics.empty());
}

TEST_F(MechanicsManagerTest, AWildCardOnTheLayoutAddsTheWildCardModelAndNoView) {
  auto card = std::make_shared<CardModel>(1);
  card->cardType = CARD_TYPE::WILD_CARD;
  level->cards.push_back(card);
  auto manager = Make(std::make_shared<StandInFactory>());
  manager->CreateMechanics();
  ASSERT_EQ(manager->MechanicsModels().size(), 1u);
  EXPECT_EQ(manager->MechanicsModels()[0]->MechanicsType(), Mechanics::WILD_CARD);
  EXPECT_TRUE(manager->MechanicsViews().empty());
}

TEST_F(MechanicsManagerTest, AStateChangeLocksAndOpensOnlyTheCardsOfItsKindAndItem) {
  auto model = std::make_shared<StandInModel>();
  level->mechanics = {model};
  auto manager = Make(nullptr);
  manager->CreateMechanics();
  manager->Init(nullptr);
  auto a = std::make_shared<BaseCard>();
  a->SetModel(std::make_shared<CardModel>(1));
  a->Model()->features.LockedByFeature = {Mechanics::BEE, 7};
  a->Model()->features.ClosedByFeature = {Mechanics::BEE, 7};
  auto b = std::make_shared<BaseCard>();
  b->SetModel(std::make_shared<CardModel>(2));
  b->Model()->features.ClosedByFeature = {Mechanics::BEE, 8};
  storage->PopCard(a, TypesOfCardPlaces::FIELD);
  storage->PopCard(b, TypesOfCardPlaces::FIELD);
  model->ChangeState(false, 7);
  model->ChangeState(false, 7);
  EXPECT_EQ(a->Model()->features.lockedByFeatures, std::vector<Mechanics>{Mechanics::BEE});
  EXPECT_TRUE(a->Model()->features.closedByFeatureState);
  EXPECT_FALSE(b->Model()->features.closedByFeatureState);
  // A card held by one item of the kind answers to that item alone; a card that lists the kind
  // without naming an item of it is lifted by any item of the kind.
  auto c = std::make_shared<BaseCard>();
  c->SetModel(std::make_shared<CardModel>(3));
  c->Model()->features.lockedByFeatures = {Mechanics::BEE};
  storage->PopCard(c, TypesOfCardPlaces::FIELD);
  model->ChangeState(true, 9);
  EXPECT_EQ(a->Model()->features.lockedByFeatures, std::vector<Mechanics>{Mechanics::BEE}) << "item 9 does not hold card 1";
  EXPECT_TRUE(c->Model()->features.lockedByFeatures.empty());
  model->ChangeState(true, 7);
  EXPECT_TRUE(a->Model()->features.lockedByFeatures.empty());
  EXPECT_FALSE(a->Model()->features.closedByFeatureState);
}

TEST(PartsCompletionTest, CallsBackOnceWhenTheLastPartIsDoneAndAtOnceWithoutParts) {
  int calls = 0;
  PartsCompletion none(0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  PartsCompletion three(3, [&] { ++calls; });
  auto p1 = three.PartDone(), p2 = three.PartDone(), p3 = three.PartDone();
  p1();
  p1();  // one part twice counts once
  p2();
  EXPECT_EQ(calls, 1);
  p3();
  p3();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace Tillbrook::Game

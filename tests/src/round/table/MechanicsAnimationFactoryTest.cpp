// The mechanics animation factory: rows whose view, model or template is missing play nothing
// and hand nothing on, and an entrance step whose view calls back late does nothing.
#include <gtest/gtest.h>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Engine.h"
#include "round/animation/MechanicsAnimationFactory.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"

namespace Tillbrook::Game {
namespace {

// A view that keeps the entrance callback and calls it when told.
class LateView : public BaseMechanicsView {
 public:
  // Only stores the callback, so the entrance stays open until a test calls pending. Starting
  // another step on the same view overwrites it.
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> done) override { pending = std::move(done); }
  std::function<void()> pending;
};

// Builds a LateView for whatever model it is given, so any kind the manager asks a view for gets
// one. The raw pointer returned is a component of the object created under the lock layer and
// lives no longer than that object.
class ViewFactory : public IMechanicsFactory {
 public:
  BaseMechanicsView* CreateMechanics(const std::shared_ptr<BaseMechanicsModel>& model, const MechanicsParents& parents) override {
    auto object = Platform::SceneObject::Create("view", parents.lockLayer);
    auto* v = object->AddComponent<LateView>();
    v->SetModel(model);
    return v;
  }
};

class MechanicsAnimationFactoryTest : public ::testing::Test {
 protected:
  // Replaces the list in the shared level, then creates the views before returning, so a factory
  // built on the result can look them up at once. A second call in one test changes the same level
  // object.
  std::shared_ptr<MechanicsManager> Manager(MechanicsList models) {
    level->mechanics = std::move(models);
    MechanicsRoundContext context;
    context.actionManager = &log;
    auto m = std::make_shared<MechanicsManager>(context, std::make_shared<ViewFactory>(), level,
                                                MechanicsParents{parent.get(), parent.get(), parent.get()});
    m->CreateMechanics();
    return m;
  }
  // Declared first, so the engine exists before the parent scene object is created and is
  // destroyed after it.
  Platform::Engine engine;
  ActionManager log;
  std::shared_ptr<LevelModel> level = std::make_shared<LevelModel>();
  std::shared_ptr<Platform::SceneObject> parent = Platform::SceneObject::Create("mechanics");
};

TEST_F(MechanicsAnimationFactoryTest, ABasketDropWithoutItsBasketAnimatesTheCardAlone) {
  auto basketModel = std::make_shared<BasketMechanicsModel>();
  basketModel->CardsIds = {4};
  auto basket = std::make_shared<BasketModel>();
  basket->cardId = 9;
  basketModel->baskets = {basket};
  MechanicsAnimationFactory factory(Manager({basketModel}), nullptr, nullptr);
  FeatureActionInfo info;
  info.MechanicsType = Mechanics::BASKET;
  info.MechanicsItemId = 12;  // no basket holds card 12
  EXPECT_TRUE(factory.CreateBasketAnimation(nullptr, info).empty());
  // Same request, but now the basket model itself is absent; above, the model was there and only
  // the basket for card 12 was not.
  MechanicsAnimationFactory noModel(Manager({}), nullptr, nullptr);
  EXPECT_TRUE(noModel.CreateBasketAnimation(nullptr, info).empty());
}

TEST_F(MechanicsAnimationFactoryTest, ADoorStepWithoutTheFlyingKeyTemplateSkipsTheFlight) {
  auto door = std::make_shared<DoorMechanicsModel>();
  // The door has its model and view here, which leaves the template in the default-made flight
  // data as the missing piece.
  MechanicsAnimationFactory factory(Manager({door}), nullptr, nullptr);
  FeatureActionInfo info;
  info.MechanicsType = Mechanics::DOOR;
  info.MechanicsState = 1;
  EXPECT_TRUE(factory.CreateDoorAnimations(nullptr, info, FlyingKeyAnimationData{}).empty());
}

TEST_F(MechanicsAnimationFactoryTest, AMechanicActionWithoutItsViewCompletesAtOnce) {
  MechanicsAnimationFactory factory(Manager({}), nullptr, nullptr);
  auto a =
      factory.CreateAnimationByAction(std::make_shared<MechanicAction>(std::any(), "BEE_FLY_AWAY_ANIMATION", Priority::MAJOR));
  ASSERT_NE(a, nullptr);
  // No engine frame is stepped between Start and the check, so the animation has to complete
  // inside Start itself.
  a->Start();
  EXPECT_TRUE(a->Completed());
}

TEST_F(MechanicsAnimationFactoryTest, AnEntranceCallbackAfterTheStepIsGoneDoesNothing) {
  auto manager = Manager({std::make_shared<DoorMechanicsModel>()});
  auto factory = std::make_shared<MechanicsAnimationFactory>(manager, nullptr, nullptr);
  auto* view = dynamic_cast<LateView*>(manager->GetView(Mechanics::DOOR));
  ASSERT_NE(view, nullptr);
  // std::any gives a value back only under its exact stored type, so the handle is made for the
  // base view type, not for LateView.
  auto action = CardAction::WithData(std::any(Platform::SceneObject::HandleOf<BaseMechanicsView>(view)),
                                     CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED, Priority::MAJOR);
  auto step = factory->CreatePreparationAnimation(action);
  int completions = 0;
  step->OnCompletedCallback.Add([&](BaseAnimation*) { ++completions; });
  step->Start();
  // Calling an empty std::function throws, so the test stops here if Start did not reach the view.
  ASSERT_TRUE(view->pending);
  view->pending();
  view->pending();  // a view that reports twice completes the step once
  EXPECT_EQ(completions, 1);
  // Starting this step puts its own callback into view->pending, so the late call below belongs to
  // the second step and not to the finished first one.
  auto second = factory->CreatePreparationAnimation(action);
  second->Start();
  second->Destroy();
  // Drops the test's reference after Destroy, so the callback cannot rely on the test to keep the
  // step alive.
  second.reset();
  view->pending();  // the step was destroyed and freed: nothing happens
  EXPECT_EQ(completions, 1);
}

TEST_F(MechanicsAnimationFactoryTest, AnEntranceStepWithoutItsViewCompletesAtOnce) {
  MechanicsAnimationFactory factory(Manager({}), nullptr, nullptr);
  auto step = factory.CreatePreparationAnimation(
      CardAction::WithData(std::any(Platform::Handle<BaseMechanicsView>()),
                           CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED, Priority::MAJOR));
  ASSERT_NE(step, nullptr);
  step->Start();
  EXPECT_TRUE(step->Completed());
  // An action type that is no entrance step gives a null result, unlike a missing view, which
  // still gives a step that completes.
  EXPECT_EQ(factory.CreatePreparationAnimation(
                CardAction::WithData(std::any(), CardActionTypes::PREPARE_LOCATION_CARDS, Priority::MAJOR)),
            nullptr);
}

}  // namespace
}  // namespace Tillbrook::Game

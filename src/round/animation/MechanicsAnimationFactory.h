#pragma once
// The mechanic queue's factory, and the mechanic steps the card queue plays: each mechanic view's
// two entrance steps of the level start, the door's key flight and the item flight into a basket.
// A step whose view is missing, and every type whose view animation is not built yet, plays as an
// animation that completes at once; nothing is handed a view that is not there.
#include <functional>
#include <memory>
#include <vector>

#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/RewardCardMechanic.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class BaseMechanicsView;
class CardStorage;
class DoorView;
class Layers;
class MechanicsManager;

// "PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED": the view's entrance once the cards lie on the table.
class PrepareFieldMechanicsAfterPlacingCardsAnimation : public BaseAnimation {
 public:
  explicit PrepareFieldMechanicsAfterPlacingCardsAnimation(Platform::Handle<BaseMechanicsView> view) : view_(std::move(view)) {}
  std::string_view ClassName() const override { return "PrepareFieldMechanicsAfterPlacingCardsAnimation"; }
  void OnInitialStart() override;

 protected:
  std::function<void()> CompleteLater();
  Platform::Handle<BaseMechanicsView> view_;
};

// "PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED": its entrance once the open cards turned.
class PrepareFieldMechanicsAnimation : public PrepareFieldMechanicsAfterPlacingCardsAnimation {
 public:
  using PrepareFieldMechanicsAfterPlacingCardsAnimation::PrepareFieldMechanicsAfterPlacingCardsAnimation;
  std::string_view ClassName() const override { return "PrepareFieldMechanicsAnimation"; }
  void OnInitialStart() override;
};

// Where a key flight starts (the data of the rules' "DOOR_ANIMATION").
using FlyingKeyAnimationData = FlyingKeyData;
// "SHOW_REWARD_CARD_HIDING": the reward card flies in from beyond its card on its clip "AddToField",
// slips under it once 0.8 of the clip has played, and the level start goes on when the clip ends.
// Without the card's clip it takes its place at once.
class AddRewardCardToFieldAnimation : public BaseAnimation {
 public:
  static constexpr const char* kClip = "AddToField";
  static constexpr float kUnderAt = 0.8f;

  explicit AddRewardCardToFieldAnimation(RewardCardAnimationData data, std::shared_ptr<Layers> layers = nullptr)
      : data_(std::move(data)), layers_(std::move(layers)) {}
  std::string_view ClassName() const override { return "AddRewardCardToFieldAnimation"; }
  void OnInitialStart() override;
  void Stop() override;

  // Where the card comes in from: 1 beyond its end point sideways and 0.5 up or down, away from the middle.
  static Platform::Vector3 EntryPoint(Platform::Vector3 end);

 private:
  Platform::Routine Fly();
  // Into the relative card's layer just before it, drawn one below it.
  static void SlipUnder(const CardPtr& card, const CardPtr& under);
  void PutUnder();
  void Finish();

  RewardCardAnimationData data_;
  std::shared_ptr<Layers> layers_;
  Platform::RoutineHandle routine_;
};

class MechanicsAnimationFactory : public IAnimationFactory {
 public:
  // The step of a mechanic that an event brings into the round, made from the round's view of its
  // kind (none when the round has no such view: the step then does what it must without a view).
  // The card queue hands these types here too.
  using ViewStep = std::function<AnimationPtr(BaseMechanicsView* view, const BaseAction::ActionPtr& action)>;
  struct ViewStepRegistration {
    ViewStepRegistration(std::string type, Mechanics kind, ViewStep make);
  };
  static bool HasViewStep(const std::string& type);

  // The "FlyingKey" template of the game's effect objects, made under the parent; none when the
  // template is not loaded.
  using FlyingKeyMaker = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject* parent)>;

  MechanicsAnimationFactory(std::shared_ptr<MechanicsManager> mechanicsManager, std::shared_ptr<CardStorage> cardStorage,
                            std::shared_ptr<Layers> layers, FlyingKeyMaker flyingKeyMaker = {});

  // The round's top overlay: what flies over the table (the bee) hangs under it while it flies.
  void SetTopOverlay(Platform::Handle<Platform::SceneObject> topOverlay) { topOverlay_ = std::move(topOverlay); }
  const Platform::Handle<Platform::SceneObject>& topOverlay() const { return topOverlay_; }

  // Mechanic actions; never none.
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  // The two entrance steps of the level start (card actions with the view as data), or none for
  // another action.
  AnimationPtr CreatePreparationAnimation(const BaseAction::ActionPtr& action) const;
  // The mechanic part of a drop: empty when the view, the basket or the key template is missing.
  std::vector<AnimationPtr> CreateBasketAnimation(const CardPtr& card, const FeatureActionInfo& info) const;
  std::vector<AnimationPtr> CreateDoorAnimations(const CardPtr& card, const FeatureActionInfo& info,
                                                 const FlyingKeyAnimationData& data) const;
  void Destroy() override;

 private:
  // The registered door view's door, or none.
  DoorView* DoorViewOf() const;

  std::shared_ptr<MechanicsManager> mechanicsManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  FlyingKeyMaker flyingKeyMaker_;
  Platform::Handle<Platform::SceneObject> topOverlay_;
};

// The card queue's factory with the mechanic steps in front: the two entrance steps go to the
// mechanics factory, every other card action to the card factory.
class MechanicsAwareCardAnimationFactory : public IAnimationFactory {
 public:
  MechanicsAwareCardAnimationFactory(AnimationFactoryPtr cardFactory, std::shared_ptr<MechanicsAnimationFactory> mechanics)
      : cardFactory_(std::move(cardFactory)), mechanics_(std::move(mechanics)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  const AnimationFactoryPtr& cardFactory() const { return cardFactory_; }

 private:
  AnimationFactoryPtr cardFactory_;
  std::shared_ptr<MechanicsAnimationFactory> mechanics_;
};

}  // namespace Tillbrook::Game

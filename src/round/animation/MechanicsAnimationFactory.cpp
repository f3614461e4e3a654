/*
 * Turns mechanic actions into animation steps and runs the steps that belong to no single
 * mechanic. A card action enters through MechanicsAwareCardAnimationFactory, which offers it to
 * the mechanics first and passes what they don't claim to the card factory.
 * MechanicsAnimationFactory looks in a table that other code can register builders in, then tries
 * its built-in door, bee and reward-card steps, and falls back to a DummyAnimation. Views come
 * from the shared MechanicsManager and travel in handles, which the preparation steps check again
 * when they start.
 */
#include "round/animation/MechanicsAnimationFactory.h"

#include <cmath>
#include <map>
#include <string>

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/CardAction.h"
#include "game/table/CardContainer.h"
#include "game/table/Layers.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/BaseAnimationSequence.h"
#include "round/animation/BasketAnimations.h"
#include "round/animation/BeeAnimations.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/DoorAnimations.h"
#include "round/animation/ManagedCardAnimation.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/BasketMechanicsView.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/BeeMechanicsView.h"
#include "round/mechanics/DoorMechanicRules.h"
#include "round/mechanics/DoorMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kMechanicsAnimationFactoryArea = "MechanicsAnimationFactory:";

// The kind says which mechanic's view is fetched and handed to the builder.
struct RegisteredViewStep {
  Mechanics kind = Mechanics::NONE;
  MechanicsAnimationFactory::ViewStep make;
};

// The map is created on first use, so registrations made by static objects in other units work
// whatever order those units are initialized in.
std::map<std::string, RegisteredViewStep>& ViewSteps() {
  static std::map<std::string, RegisteredViewStep> steps;
  return steps;
}
}  // namespace

// Registering a type a second time replaces the earlier builder.
MechanicsAnimationFactory::ViewStepRegistration::ViewStepRegistration(std::string type, Mechanics kind, ViewStep make) {
  ViewSteps()[std::move(type)] = RegisteredViewStep{kind, std::move(make)};
}

// Lets a caller tell a registered type from an unknown one, which CreateAnimationByAction cannot
// show because it answers both with an animation.
bool MechanicsAnimationFactory::HasViewStep(const std::string& type) { return ViewSteps().count(type) > 0; }

// ---- the entrance steps ---------------------------------------------------------------------------

std::function<void()> PrepareFieldMechanicsAfterPlacingCardsAnimation::CompleteLater() {
  // The view may call back after the queue has let go of the step: only a live step completes.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  return [weak] {
    if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnCompleted();
  };
}

// A view that vanished between queueing and start ends the step at once, since no one would be
// left to call back.
void PrepareFieldMechanicsAfterPlacingCardsAnimation::OnInitialStart() {
  auto* view = view_.get();
  if (!view || view->IsViewDestroyed()) {
    OnCompleted();
    return;
  }
  view->ShowPrepareAnimationAfterCardsPlaced(CompleteLater());
}

// Takes the same path as the step above but asks the view for its later phase, after the start
// animation.
void PrepareFieldMechanicsAnimation::OnInitialStart() {
  auto* view = view_.get();
  if (!view || view->IsViewDestroyed()) {
    OnCompleted();
    return;
  }
  view->ShowPrepareAnimationAfterStartAnimationCompleted(CompleteLater());
}

// ---- the factory ------------------------------------------------------------------------------------

MechanicsAnimationFactory::MechanicsAnimationFactory(std::shared_ptr<MechanicsManager> mechanicsManager,
                                                     std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                                                     FlyingKeyMaker flyingKeyMaker)
    : mechanicsManager_(std::move(mechanicsManager)),
      cardStorage_(std::move(cardStorage)),
      layers_(std::move(layers)),
      flyingKeyMaker_(std::move(flyingKeyMaker)) {}

// Gives null when the manager, the door's view or the door inside it is missing, so callers need a
// single test.
DoorView* MechanicsAnimationFactory::DoorViewOf() const {
  if (!mechanicsManager_) return nullptr;
  auto* view = dynamic_cast<DoorMechanicsView*>(mechanicsManager_->GetView(Mechanics::DOOR));
  return view ? view->doorView() : nullptr;
}

// Never returns null. Registered types come first, so a registration under a built-in type's name
// takes that type over.
AnimationPtr MechanicsAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (!action) return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  if (const auto it = ViewSteps().find(type); it != ViewSteps().end()) {
    // The view may be null here, so a registered builder has to cope with that. A builder that
    // returns null yields a dummy, and the built-in branches below are not tried.
    BaseMechanicsView* view = mechanicsManager_ ? mechanicsManager_->GetView(it->second.kind) : nullptr;
    if (AnimationPtr step = it->second.make ? it->second.make(view, action) : nullptr) return step;
    return std::make_shared<DummyAnimation>();
  }
  if (type == MechanicActionTypes::SHOW_DOOR_APPEARING_ANIMATION) {
    if (DoorView* door = DoorViewOf())
      return std::make_shared<DoorAppearViewAnimation>(Platform::SceneObject::HandleOf(door),
                                                       DoorAppearViewAnimation::kDelayAfterPatternChange);
    return std::make_shared<DummyAnimation>();
  }
  // The door's key step is a card action: the card queue hands it here and plays the list in order.
  if (type == MechanicActionTypes::DOOR_ANIMATION) {
    auto* card = dynamic_cast<CardAction*>(action.get());
    const auto* data = action->DataAs<FlyingKeyData>();
    // All three are needed: the card action for its first card, the data for the key's starting
    // point and the feature info for the door's state.
    if (!card || !data || !action->featureActionInfo) return std::make_shared<DummyAnimation>();
    auto steps = CreateDoorAnimations(card->GetFirstCard(), *action->featureActionInfo, *data);
    // No door, or nothing left to play, must still give the queue a step that completes.
    if (steps.empty()) return std::make_shared<DummyAnimation>();
    return std::make_shared<BaseAnimationSequence>(std::move(steps));
  }
  // The bee's rows need the bee's view; without it they complete at once.
  if (auto* bee = mechanicsManager_ ? dynamic_cast<BeeMechanicsView*>(mechanicsManager_->GetView(Mechanics::BEE)) : nullptr) {
    const auto view = Platform::SceneObject::HandleOf(bee);
    if (type == MechanicActionTypes::BEE_CARD_TOUCH_ANIMATION) return std::make_shared<BeeCardTouchAnimation>(view);
    if (type == MechanicActionTypes::BEE_HIDDEN) return std::make_shared<BeeBeginAnimation>(view);
    if (type == MechanicActionTypes::BEE_READY_TO_FLY_ANIMATION) return std::make_shared<BeeReadyToFlyAnimation>(view);
    if (type == MechanicActionTypes::BEE_IDLE_ANIMATION) return std::make_shared<BeeIdleAnimation>(view);
    // An action without its flight data matches nothing further down and ends as the dummy at the
    // bottom.
    if (type == MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION)
      if (const auto* flight = action->DataAs<BeeFlightData>())
        return std::make_shared<BeeFlyOnCardAnimation>(view, topOverlay_, flight->from, flight->to);
    if (type == MechanicActionTypes::BEE_FLY_AWAY_ANIMATION)
      if (const auto* from = action->DataAs<Platform::Vector3>())
        return std::make_shared<BeeFlyAwayAnimation>(view, topOverlay_, *from);
  }
  // Needs no mechanic's view, so it is built even when the manager is gone.
  if (type == MechanicActionTypes::SHOW_REWARD_CARD_HIDING)
    if (const auto* data = action->DataAs<RewardCardAnimationData>())
      return std::make_shared<AddRewardCardToFieldAnimation>(*data, layers_);
  return std::make_shared<DummyAnimation>();
}

// Expects both cards alive; the two callers check that. With `under` at index 3 and order 7, the
// card goes in at index 3, ahead of it, and gets order 6. A card already in that layer keeps its
// index and only its order changes.
void AddRewardCardToFieldAnimation::SlipUnder(const CardPtr& card, const CardPtr& under) {
  const auto layer = under->Parent();
  if (layer && card->Parent() != layer) {
    // Taken before Attach and written back after it, so the change of parent does not make the
    // card jump.
    const Platform::Vector3 world = card->WorldPosition();
    layer->Attach(card, layer->IndexOf(*under));
    CardMoves::SetWorldPosition(card, world);
  }
  card->SetOrderIndex(under->GetOrderIndex() - 1);
}

// Pushes the point away from the table's centre, so the card comes in from the outer side: an end
// of (2, -1) gives (3, -1.5). A coordinate of exactly 0 counts as negative and becomes -1 in x or
// -0.5 in y.
Platform::Vector3 AddRewardCardToFieldAnimation::EntryPoint(Platform::Vector3 end) {
  return Platform::Vector3(end.x > 0 ? end.x + 1 : end.x - 1, end.y > 0 ? end.y + 0.5f : end.y - 0.5f, end.z);
}

void AddRewardCardToFieldAnimation::PutUnder() {
  const auto& card = data_.RewardCard;
  const auto& under = data_.RelativeCard;
  if (!CardMoves::Alive(card) || !CardMoves::Alive(under)) return;
  // Under its card, drawn just below it, where the card leaves it when it goes: in the card's
  // layer, just before it.
  SlipUnder(card, under);
  Platform::Vector3 at = under->WorldPosition();
  // PutInPlace is given a position relative to the container, so the world point is converted as
  // in SetWorldPosition, again with a scale of 0 read as 1.
  if (auto parent = card->Parent()) at = (at - parent->origin) * (1.0f / (parent->scale != 0.0f ? parent->scale : 1.0f));
  card->PutInPlace(at);
  // Written again after the placement, so that this order is the one that stands.
  card->SetOrderIndex(under->GetOrderIndex() - 1);
}

// Ends both the animated and the immediate path. The guard makes a second call harmless, which
// matters when the routine has already finished by the time OnInitialStart falls through to it.
void AddRewardCardToFieldAnimation::Finish() {
  if (completed || IsDestroyed()) return;
  if (const auto& card = data_.RewardCard; CardMoves::Alive(card))
    if (auto* a = AuxiliaryCardAnimation::Of(*card)) a->Drop();
  PutUnder();
  // Moved to a local before OnCompleted, because completion may release this object along with its
  // data. The callback therefore runs last, touches no member and can run only once.
  auto callback = std::move(data_.Callback);
  data_.Callback = nullptr;
  OnCompleted();
  if (callback) callback();
}

// If either card is gone, or the clip or routine host is missing, control drops to Finish, which
// puts a living card straight in its place.
void AddRewardCardToFieldAnimation::OnInitialStart() {
  const auto& card = data_.RewardCard;
  const auto& under = data_.RelativeCard;
  if (CardMoves::Alive(card) && CardMoves::Alive(under)) {
    card->Show();
    card->Open();
    auto* a = AuxiliaryCardAnimation::Of(*card);
    if (a && a->State(kClip)) {
      const Platform::Vector3 end = under->WorldPosition();
      const Platform::Vector3 entry = EntryPoint(end);
      const float fieldZ = layers_ && layers_->field ? layers_->field->origin.z : 0.0f;
      // The turn starts from 0, so the short form matters: a model rotation of 350 becomes -10 and
      // the card turns 10 degrees instead of 350.
      const float r = CardMoves::Between180(under->Model() ? under->Model()->rotation : under->RotationZ());
      a->Drop();
      a->SetChannel(AuxiliaryCardAnimation::positionX, entry.x, end.x);
      a->SetChannel(AuxiliaryCardAnimation::positionY, entry.y, end.y);
      a->SetChannel(AuxiliaryCardAnimation::positionZ, fieldZ, end.z);
      a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, 0), Platform::Vector3(0, 0, r));
      // Above the field while it comes in.
      if (layers_ && layers_->overlay) CardMoves::Reparent(card, layers_->overlay);
      // One above the card it will end up under, for the first part of the flight; SlipUnder later
      // changes this to one below.
      card->SetOrderIndex(under->GetOrderIndex() + 1);
      a->Play(kClip);
      a->Show();
      routine_ = StartOnHost(CardAnimationConfigs::Routines(), Fly());
      // While the routine runs, Fly is responsible for calling Finish.
      if (routine_.IsRunning()) return;
    }
  }
  Finish();
}

// Waits twice on the clip, first for the moment to slip under and then for its end. The unused
// self keeps the step alive between frames, and the card is held by its own pointer.
Platform::Routine AddRewardCardToFieldAnimation::Fly() {
  const auto self = weak_from_this().lock();
  const CardPtr card = data_.RewardCard;
  // Looks the clip up afresh on each poll, because the card may leave play or lose its animator
  // during a wait.
  auto state = [card]() -> Platform::ClipState* {
    auto* a = CardMoves::Alive(card) ? AuxiliaryCardAnimation::Of(*card) : nullptr;
    return a ? a->State(kClip) : nullptr;
  };
  auto beforeUnder = [&state] {
    Platform::ClipState* s = state();
    // A missing or stopped clip also ends the wait, so the routine cannot hang on a card that has
    // gone. kUnderAt is used as a fraction of the clip's length.
    return !s || !s->isPlaying() || s->time() > kUnderAt * s->length();
  };
  co_await Platform::Until{beforeUnder};
  // It slips under its card before it comes to rest.
  if (const CardPtr under = data_.RelativeCard; CardMoves::Alive(card) && CardMoves::Alive(under)) SlipUnder(card, under);
  auto ended = [&state] {
    Platform::ClipState* s = state();
    return !s || !s->isPlaying();
  };
  co_await Platform::Until{ended};
  Finish();
}

// Stopping the routine first keeps Fly from reaching Finish. So the card is not put under its
// neighbour here, and neither completion nor the callback is triggered.
void AddRewardCardToFieldAnimation::Stop() {
  routine_.Stop();
  if (const auto& card = data_.RewardCard; CardMoves::Alive(card))
    if (auto* a = AuxiliaryCardAnimation::Of(*card)) {
      a->StopClips();
      a->Drop();
    }
}

// Null means the action is not a preparation and the caller should look elsewhere. A preparation
// without a view handle still gets a step, which completes as soon as it starts.
AnimationPtr MechanicsAnimationFactory::CreatePreparationAnimation(const BaseAction::ActionPtr& action) const {
  if (!action) return nullptr;
  const bool placed = action->type == CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED;
  const bool opened = action->type == CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED;
  if (!placed && !opened) return nullptr;
  Platform::Handle<BaseMechanicsView> view;
  if (const auto* data = action->DataAs<Platform::Handle<BaseMechanicsView>>()) view = *data;
  if (placed) return std::make_shared<PrepareFieldMechanicsAfterPlacingCardsAnimation>(view);
  return std::make_shared<PrepareFieldMechanicsAnimation>(view);
}

// Finds the basket in two stages: the model by the mechanic's type, then the first basket whose
// cardId equals the dropped item's id. An empty result tells the caller to play the card's drop by
// itself.
std::vector<AnimationPtr> MechanicsAnimationFactory::CreateBasketAnimation(const CardPtr& card,
                                                                           const FeatureActionInfo& info) const {
  if (!mechanicsManager_) return {};
  auto model = std::dynamic_pointer_cast<BasketMechanicsModel>(mechanicsManager_->GetMechanicsModel(info.MechanicsType));
  std::shared_ptr<BasketModel> basket;
  if (model)
    for (const auto& b : model->baskets)
      if (b && b->cardId == info.MechanicsItemId) {
        basket = b;
        break;
      }
  // Without the view, the model or the basket the drop names, the card flies alone.
  auto* view = dynamic_cast<BasketMechanicsView*>(mechanicsManager_->GetView(Mechanics::BASKET));
  if (!basket || !view) return {};
  BasketView* basketView = view->BasketOf(basket->cardId);
  if (!basketView) return {};
  const auto handle = Platform::SceneObject::HandleOf(basketView);
  // The item flies above the cards, in the round's overlay.
  Platform::SceneObject* overlay = layers_ && layers_->overlay ? layers_->overlay->sceneObject.get() : nullptr;
  // The flying item is created now, while the step is being built, and hangs under the basket
  // mechanic's own view if there is no overlay. The flight comes first in the list and the
  // basket's update second.
  return {std::make_shared<BasketFlyingItemAnimation>(
              card, handle, BasketMechanicsView::CreateFlyingItem(overlay ? overlay : &view->gameObject())),
          std::make_shared<BasketUpdateViewAnimation>(handle)};
}

// Returns the steps in playing order: the key's flight, then the door's reaction. An opened door
// adds the unlocking, a collected key adds the update, and other states add nothing after the
// flight.
std::vector<AnimationPtr> MechanicsAnimationFactory::CreateDoorAnimations(const CardPtr&, const FeatureActionInfo& info,
                                                                          const FlyingKeyAnimationData& data) const {
  if (!mechanicsManager_ || !mechanicsManager_->GetView(Mechanics::DOOR)) return {};
  DoorView* door = DoorViewOf();
  if (!door) return {};
  auto model = std::dynamic_pointer_cast<DoorMechanicRules>(mechanicsManager_->GetMechanicsModel(info.MechanicsType));
  const auto current = model ? model->CurrentDoorPattern() : nullptr;
  // An opened door shows 0 whatever the pattern says. Otherwise the count is what the current
  // pattern still needs, or 0 without a model or pattern.
  const int32_t keysLeft = info.MechanicsState == DoorMechanicRules::kDoorOpened ? 0 : (current ? current->Remains() : 0);
  const auto handle = Platform::SceneObject::HandleOf(door);
  std::vector<AnimationPtr> steps;
  // Without the key's picture the key does not fly; the door still counts and opens.
  // The key flies above the cards, in the round's overlay.
  Platform::SceneObject* overlay = layers_ && layers_->overlay ? layers_->overlay->sceneObject.get() : nullptr;
  // With no overlay the key is placed beside the door, under the door's parent.
  std::shared_ptr<Platform::SceneObject> icon =
      flyingKeyMaker_ ? flyingKeyMaker_(overlay ? overlay : door->gameObject().parent()) : nullptr;
  if (!flyingKeyMaker_) Platform::Log::Warning(kMechanicsAnimationFactoryArea, "no \"FlyingKey\" template; the key does not fly");
  // The flight is given the count to hand on. With no icon the counter is updated right here,
  // during building, so it changes before any returned step plays.
  if (icon)
    steps.push_back(std::make_shared<FlyingKeyAnimation>(data.StartPosition, door->KeyTargetPosition(), icon, handle, keysLeft));
  else
    door->UpdateCounter(false, keysLeft);
  if (info.MechanicsState == DoorMechanicRules::kDoorOpened)
    steps.push_back(std::make_shared<DoorUnlockViewAnimation>(handle));
  else if (info.MechanicsState == DoorMechanicRules::kKeyCollected)
    steps.push_back(std::make_shared<DoorUpdateViewAnimation>(handle));
  return steps;
}

// The factory can still be called afterwards: with the manager gone, door and bee actions end as
// dummies and no basket pieces are made.
void MechanicsAnimationFactory::Destroy() {
  mechanicsManager_.reset();
  cardStorage_.reset();
  layers_.reset();
}

// The tests run from the narrowest claim to the widest, and the card factory takes what remains.
// Asking it earlier would bypass the mechanics for the types they build.
AnimationPtr MechanicsAwareCardAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (mechanics_) {
    if (auto step = mechanics_->CreatePreparationAnimation(action)) return step;
    // The door's key step is a card action that the mechanics build.
    if (action && action->type == MechanicActionTypes::DOOR_ANIMATION) return mechanics_->CreateAnimationByAction(action);
    // So are the steps of the mechanics the events bring.
    if (action && MechanicsAnimationFactory::HasViewStep(action->type)) return mechanics_->CreateAnimationByAction(action);
    // An item card's drop: the card's own drop with the basket's pieces beside it.
    if (action && action->type == CardActionTypes::DROP_CARD_FROM_FIELD && action->featureActionInfo &&
        action->featureActionInfo->MechanicsType == Mechanics::BASKET && CardAnimationConfigs::IsReal() && cardFactory_) {
      auto* card = dynamic_cast<CardAction*>(action.get());
      // The drop is built by the card factory as usual and the pieces are only added to it. With
      // no basket, view or card action the plain drop is returned unchanged. When animations are
      // not real this branch is skipped and the card factory alone handles the action.
      AnimationPtr drop = cardFactory_->CreateAnimationByAction(action);
      auto pieces = card ? mechanics_->CreateBasketAnimation(card->GetFirstCard(), *action->featureActionInfo)
                         : std::vector<AnimationPtr>{};
      if (pieces.empty()) return drop;
      return std::make_shared<DropCardAndBasketAnimation>(std::move(drop), std::move(pieces));
    }
  }
  if (cardFactory_) return cardFactory_->CreateAnimationByAction(action);
  return std::make_shared<DummyAnimation>();
}

// Only passes the call on; both pointers stay set.
void MechanicsAwareCardAnimationFactory::Destroy() {
  if (cardFactory_) cardFactory_->Destroy();
  if (mechanics_) mechanics_->Destroy();
}

}  // namespace Tillbrook::Game

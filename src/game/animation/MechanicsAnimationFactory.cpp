#include "game/animation/MechanicsAnimationFactory.h"

#include "game/animation/DummyAnimation.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/round/BaseMechanicsView.h"
#include "game/mechanics/round/MechanicsManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardContainer.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "MechanicsAnimationFactory:";
}

// ---- the entrance steps ---------------------------------------------------------------------------

std::function<void()> PrepareFieldMechanicsAfterPlacingCardsAnimation::CompleteLater() {
  // The view may call back after the queue has let go of the step: only a live step completes.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  return [weak] {
    if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnCompleted();
  };
}

void PrepareFieldMechanicsAfterPlacingCardsAnimation::OnInitialStart() {
  auto* view = view_.get();
  if (!view || view->IsViewDestroyed()) {
    OnCompleted();
    return;
  }
  view->ShowPrepareAnimationAfterCardsPlaced(CompleteLater());
}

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

AnimationPtr MechanicsAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (action && action->type == MechanicActionTypes::SHOW_REWARD_CARD_HIDING)
    if (const auto* data = action->DataAs<RewardCardAnimationData>()) return std::make_shared<AddRewardCardToFieldAnimation>(*data);
  // The bee and door view animations are not built yet; their rows complete at once like a row
  // whose view is missing.
  return std::make_shared<DummyAnimation>();
}

void AddRewardCardToFieldAnimation::OnInitialStart() {
  const auto& card = data_.RewardCard;
  const auto& under = data_.RelativeCard;
  if (card && under && card->IsAlive() && under->IsAlive()) {
    // Under its card, drawn just below it, where the card leaves it when it goes.
    Platform::Vector3 at = under->WorldPosition();
    if (auto parent = card->Parent()) at = (at - parent->origin) * (1.0f / (parent->scale != 0.0f ? parent->scale : 1.0f));
    card->PutInPlace(at);
    card->SetOrderIndex(under->GetOrderIndex() - 1);
    card->Show();
    card->Open();
  }
  auto callback = std::move(data_.Callback);
  OnCompleted();
  if (callback) callback();
}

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

std::vector<AnimationPtr> MechanicsAnimationFactory::CreateBasketAnimation(const CardPtr&, const FeatureActionInfo& info) const {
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
  if (!basket || !mechanicsManager_->GetView(Mechanics::BASKET)) return {};
  // The basket's own flight and refresh are not built yet: the drop animates the card alone.
  return {};
}

std::vector<AnimationPtr> MechanicsAnimationFactory::CreateDoorAnimations(const CardPtr&, const FeatureActionInfo&,
                                                                          const FlyingKeyAnimationData&) const {
  if (!mechanicsManager_ || !mechanicsManager_->GetView(Mechanics::DOOR)) return {};
  if (!flyingKeyMaker_) {
    Platform::Log::Warning(kArea, "no \"FlyingKey\" template; the key does not fly");
    return {};
  }
  // The key flight and the door's refresh are not built yet: the step plays without them.
  return {};
}

void MechanicsAnimationFactory::Destroy() {
  mechanicsManager_.reset();
  cardStorage_.reset();
  layers_.reset();
}

AnimationPtr MechanicsAwareCardAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (mechanics_)
    if (auto step = mechanics_->CreatePreparationAnimation(action)) return step;
  if (cardFactory_) return cardFactory_->CreateAnimationByAction(action);
  return std::make_shared<DummyAnimation>();
}

void MechanicsAwareCardAnimationFactory::Destroy() {
  if (cardFactory_) cardFactory_->Destroy();
  if (mechanics_) mechanics_->Destroy();
}

}  // namespace Tillbrook::Game

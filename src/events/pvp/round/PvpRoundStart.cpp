/*
 * Adds a countdown to the start of a duel and picks the duel's own animations for a few card
 * actions. Once the cards are placed, a SHOW_PVP_PREPARE action goes into the action queue and
 * becomes a PvPCountDownAnimation, through the step registered here or through the factory. The
 * animation changes its text from a routine and completes when that ends, or at once when it has
 * nothing to draw on. The factory hands whatever it does not recognise to the one it wraps.
 */
#include "events/pvp/round/PvpRoundStart.h"

#include <typeinfo>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardSteps.h"
#include "round/animation/DealAnimations.h"
#include "round/animation/NextFrameAnimation.h"
#include "round/boosters/WildCardAnimation.h"

namespace Tillbrook::Game {

namespace {
const ActionKind kCountDownKind{.type = PvpCardActionTypes::SHOW_PVP_PREPARE, .neverUndone = true};
const ActionKindRegistrar kRegisterCountDownKind(kCountDownKind);

// Without layers the overlay handle is empty, and OnInitialStart then completes the step without
// drawing.
std::shared_ptr<BaseAnimation> CountDown(const CardStepParts& parts, const std::shared_ptr<CardAction>&) {
  return std::make_shared<PvPCountDownAnimation>(
      parts.layers ? parts.layers->topOverlay : Platform::Handle<Platform::SceneObject>(), parts.routines);
}
std::shared_ptr<BaseAnimation> CountDownAtOnce(const CardStepParts& parts, const std::shared_ptr<CardAction>&) {
  return std::make_shared<NextFrameAnimation>(CardList{}, NextFrameAnimation::Effects{}, parts.routines);
}
const CardSteps::Registration kCountDown(PvpCardActionTypes::SHOW_PVP_PREPARE, CountDown);
const InstantCardSteps::Registration kCountDownAtOnce(PvpCardActionTypes::SHOW_PVP_PREPARE, CountDownAtOnce);
}  // namespace

void PvpStartAnimationManager::PrepareGameEventsAfterCardsPlaced() {
  StartAnimationManager::PrepareGameEventsAfterCardsPlaced();
  // The base preparation above runs in a lesson too; only the countdown is skipped. An unset
  // isTutorialRunning counts as no lesson.
  if (isTutorialRunning && isTutorialRunning()) return;
  if (log_) log_->AddAction(std::make_shared<CardAction>(PvpCardActionTypes::SHOW_PVP_PREPARE, Priority::MAJOR));
}

PvPCountDownAnimation::PvPCountDownAnimation(Platform::Handle<Platform::SceneObject> overlay, RoutineHostHandle routines)
    : _overlay(std::move(overlay)), routines_(std::move(routines)) {}

void PvPCountDownAnimation::OnInitialStart() {
  // The step is MAJOR and later card steps wait for it, so a missing overlay has to complete it
  // here.
  if (!_overlay.get()) {
    OnCompleted();
    return;
  }
  _routine = StartOnHost(routines_, Run());
  // Covers a routine that did not start, or ended at once. Completed() is checked because Run
  // calls OnCompleted itself, and the step must not complete twice.
  if (!_routine.IsRunning() && !Completed()) OnCompleted();
}

Platform::Routine PvPCountDownAnimation::Run() {
  auto object = Platform::SceneObject::Create("PvPCountDown", _overlay.get());
  // Kept in a member so that DoDestroy can remove the object when the routine is stopped halfway.
  // Disk and text are made under it, so only this root is destroyed.
  shown_ = object->handle();
  auto disk = Platform::SceneObject::Create("Disk", object.get());
  auto* plate = disk->AddComponent<Platform::SpriteRenderer>();
  plate->SetShape(Platform::SpriteShape::Ellipse);
  plate->SetSize({2.6f, 2.6f});
  plate->SetColor({0.12f, 0.30f, 0.62f, 0.9f});
  auto text = Platform::SceneObject::Create("Text", object.get());
  text->transform().SetLocalPosition({0, 0, -0.1f});
  auto* label = text->AddComponent<Platform::TextLabel>();
  label->SetFontSize(1.2f);
  label->SetSize({4, 2});
  label->SetBold(true);
  label->SetColor({1, 1, 1, 1});
  label->SetAlignment(Platform::TextAlign::MiddleCenter);
  // Three numbers and the closing word take four waits of 0.5 s, so the step lasts about 2 s.
  for (const char* step : {"3", "2", "1"}) {
    label->SetText(step);
    co_await Platform::Seconds{kStepSeconds};
  }
  label->SetText(Corvanta::Core::Utils::CStringUtils::Localize("pvp_countdown_go"));
  co_await Platform::Seconds{kStepSeconds};
  // The object is looked up again through its handle, as it may have gone during the waits. It is
  // removed before OnCompleted lets the next steps go.
  if (auto* o = shown_.get()) Platform::SceneObject::Destroy(o);
  OnCompleted();
}

void PvPCountDownAnimation::DoDestroy() {
  if (_routine.IsRunning()) _routine.Stop();
  if (auto* o = shown_.get()) Platform::SceneObject::Destroy(o);
  BaseAnimation::DoDestroy();
}

PvpCardAnimationFactory::PvpCardAnimationFactory(std::shared_ptr<IAnimationFactory> base,
                                                 std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                                                 RoutineHostHandle routines)
    : base_(std::move(base)), cardStorage_(std::move(cardStorage)), layers_(std::move(layers)), routines_(std::move(routines)) {}

// A null action, or one that is no CardAction, gives a null card and goes straight to the base
// factory; without a base the result is null.
AnimationPtr PvpCardAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  auto card = std::dynamic_pointer_cast<CardAction>(action);
  // Plain card actions only: the kinds built on them (a tip's, a booster's) are the round's own.
  if (card && typeid(*action) == typeid(CardAction) && CardAnimationConfigs::IsReal()) {
    const std::string& type = card->type;
    if (type == CardActionTypes::GET_WILD_CARD) return std::make_shared<WildCardAnimation>(card->GetFirstCard(), layers_, true);
    // Missing cards or a missing storage become empty lists, so the animation gets a list either
    // way.
    if (type == CardActionTypes::ADD_CARDS_TO_DECK || type == CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD)
      return std::make_shared<AddMoreCardsAnimation>(card->cards() ? *card->cards() : CardList{},
                                                     cardStorage_ ? cardStorage_->GetCards(TypesOfCardPlaces::DECK) : CardList{},
                                                     layers_, true);
    if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK ||
        type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK || type == CardActionTypes::FIRST_TAKE_CARD_FROM_DECK)
      return std::make_shared<PvpMoveFromDeckToOpenDeckAnimation>(card->GetFirstCard(), layers_);
    if (type == PvpCardActionTypes::SHOW_PVP_PREPARE)
      return std::make_shared<PvPCountDownAnimation>(layers_ ? layers_->topOverlay : Platform::Handle<Platform::SceneObject>(),
                                                     routines_);
  }
  return base_ ? base_->CreateAnimationByAction(action) : nullptr;
}

void PvpCardAnimationFactory::Destroy() {
  if (base_) base_->Destroy();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvpRoundStart)

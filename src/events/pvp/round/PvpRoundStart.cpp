#include "events/pvp/round/PvpRoundStart.h"

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "game/table/CardAction.h"
#include "game/table/Layers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "round/animation/CardSteps.h"
#include "round/animation/NextFrameAnimation.h"

namespace Tillbrook::Game {

namespace {
const ActionKind kCountDownKind{.type = PvpCardActionTypes::SHOW_PVP_PREPARE, .neverUndone = true};
const ActionKindRegistrar kRegisterCountDownKind(kCountDownKind);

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
  if (isTutorialRunning && isTutorialRunning()) return;
  if (log_) log_->AddAction(std::make_shared<CardAction>(PvpCardActionTypes::SHOW_PVP_PREPARE, Priority::MAJOR));
}

PvPCountDownAnimation::PvPCountDownAnimation(Platform::Handle<Platform::SceneObject> overlay, RoutineHostHandle routines)
    : _overlay(std::move(overlay)), routines_(std::move(routines)) {}

void PvPCountDownAnimation::OnInitialStart() {
  if (!_overlay.get()) {
    OnCompleted();
    return;
  }
  _routine = StartOnHost(routines_, Run());
  if (!_routine.IsRunning() && !Completed()) OnCompleted();
}

Platform::Routine PvPCountDownAnimation::Run() {
  auto object = Platform::SceneObject::Create("PvPCountDown", _overlay.get());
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
  for (const char* step : {"3", "2", "1"}) {
    label->SetText(step);
    co_await Platform::Seconds{kStepSeconds};
  }
  label->SetText(Corvanta::Core::Utils::CStringUtils::Localize("pvp_countdown_go"));
  co_await Platform::Seconds{kStepSeconds};
  if (auto* o = shown_.get()) Platform::SceneObject::Destroy(o);
  OnCompleted();
}

void PvPCountDownAnimation::DoDestroy() {
  if (_routine.IsRunning()) _routine.Stop();
  if (auto* o = shown_.get()) Platform::SceneObject::Destroy(o);
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvpRoundStart)

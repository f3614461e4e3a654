/*
 * Opens a found prize's card above the table, then flies the prize's icon to a counter on the HUD
 * while the card shrinks away. OnInitialStart sets up the opening clip and starts Run, which waits
 * for it and calls StartFlight. From there the step ends by one of two ways: Land when the icon
 * arrives, or Run itself when nothing could fly. Both go through Finish, which puts card and icon
 * in their end state and reports completion; Stop leaves the same end state without reporting.
 */
#include "round/animation/OpenRewardCardOnFieldAnimation.h"

#include <cmath>

#include "core/KeepUnit.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/Layers.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardSteps.h"
#include "round/animation/ManagedCardAnimation.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

namespace {

// A dead card, a missing view and a missing clip all count as not playing, so the waits in Run end
// instead of hanging.
bool Playing(const CardPtr& card, const char* clip) {
  auto* a = CardMoves::Alive(card) ? AuxiliaryCardAnimation::Of(*card) : nullptr;
  Platform::ClipState* s = a ? a->State(clip) : nullptr;
  return s && s->isPlaying();
}

}  // namespace

OpenRewardCardOnFieldAnimation::OpenRewardCardOnFieldAnimation(CardPtr card,
                                                               Platform::Handle<Platform::SceneObject> rewardViewItem,
                                                               std::shared_ptr<Layers> layers, CounterSource coinsCounter,
                                                               const Platform::Camera* camera)
    : card_(std::move(card)),
      rewardViewItem_(std::move(rewardViewItem)),
      layers_(std::move(layers)),
      coinsCounter_(std::move(coinsCounter)),
      camera_(camera) {}

void OpenRewardCardOnFieldAnimation::OnInitialStart() {
  auto* a = CardMoves::Alive(card_) ? AuxiliaryCardAnimation::Of(*card_) : nullptr;
  // Without a view or an opening clip the step completes at once: no icon flies and the counter
  // does not animate.
  if (!a || !a->State(kOpenClip)) {
    Finish();
    return;
  }
  // Over every card of the table while it opens.
  if (layers_ && layers_->overlay) CardMoves::Reparent(card_, layers_->overlay);
  card_->SetOrderIndex(CardsOrderInLayerManager::Instance().GetNextOrderInOpenDeckLayer());
  card_->Show();
  // It rises off the table: no resting shadow stays behind on the table while it shrinks away.
  card_->ShowAllParts();
  a->Drop();
  float r = 0;
  if (const CardModelPtr& model = card_->Model()) {
    model->rotation = CardMoves::Between180(model->rotation);
    // Read after the model's angle has been rewritten, so the turn starts from the value the model
    // now holds; without a model it starts from 0.
    r = model->rotation;
  }
  // It opens where it lay and turns upright; an upright card does not wobble about its angle.
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, r), Platform::Vector3(0, 0, 0));
  a->SetAmplitude(AuxiliaryCardAnimation::rotation, 0);
  const float fieldZ = layers_ && layers_->field ? layers_->field->origin.z : 0.0f;
  a->SetChannel(AuxiliaryCardAnimation::positionZ, fieldZ, 0.0f);
  a->SetAmplitude(AuxiliaryCardAnimation::positionZ, 0);
  // Comes after r was taken, so the turn still starts from the angle the card had on the table.
  card_->SetDefaultRotation();
  a->Play(kOpenClip);
  a->Show();
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), Run());
  // If the routine is not running after the start, nothing would be left to end the step. Finish
  // ignores the call when the step has already completed.
  if (!routine_.IsRunning()) Finish();
}

Platform::Routine OpenRewardCardOnFieldAnimation::Run() {
  const auto self = weak_from_this().lock();
  // A copy of its own, because DoDestroy resets card_ while the wait conditions below still refer
  // to the card.
  const CardPtr card = card_;
  auto opened = [&card] { return !Playing(card, kOpenClip); };
  co_await Platform::Until{opened};
  if (completed || IsDestroyed()) co_return;
  auto* a = CardMoves::Alive(card) ? AuxiliaryCardAnimation::Of(*card) : nullptr;
  if (a) {
    a->Hide();
    a->Drop();
  }
  // Goes before the shrinking: the icon's place and size are measured and its parent changed
  // first, so the card's falling scale cannot affect them.
  const bool flies = StartFlight();
  // The card shrinks away on its clip while the prize leaves it.
  if (a && a->State(kHideClip)) {
    a->SetChannel(AuxiliaryCardAnimation::scale, card->Scale(), 0.0f);
    a->Play(kHideClip);
    a->Show();
  }
  if (flies) co_return;  // the landing completes the step
  // Without a hide clip this is true at once, and the step finishes with no flight.
  auto hidden = [&card] { return !Playing(card, kHideClip); };
  co_await Platform::Until{hidden};
  Finish();
}

// Returns false, with the icon untouched, when the icon, the counter or its parent is missing.
// Returning true hands the completion over to Land.
bool OpenRewardCardOnFieldAnimation::StartFlight() {
  Platform::SceneObject* icon = rewardViewItem_.get();
  IRewardFlightCounter* counter = coinsCounter_ ? coinsCounter_() : nullptr;
  Platform::SceneObject* parent = counter ? counter->FlightParent() : nullptr;
  if (!icon || !parent) return false;

  // Where the icon is seen now, and how big, in the counter's parent: the table and the HUD are
  // drawn through different cameras.
  const Platform::Vector3 world = icon->transform().position();
  const float worldScale = icon->transform().lossyScale().x;
  const Platform::Camera* camera = camera_ ? camera_ : Platform::Camera::main();
  const auto* rect = parent->GetComponent<Platform::RectTransform>();
  bool placed = false;
  if (camera && rect) {
    const Platform::Vector3 s = camera->WorldToScreenPoint(world);
    const Platform::Vector3 right = camera->WorldToScreenPoint(world + Platform::Vector3(1, 0, 0));
    // Measured between the projections of two points one world unit apart; taking the distance
    // keeps it right for a rolled camera too.
    const float pixelsPerUnit = std::hypot(right.x - s.x, right.y - s.y);
    Platform::Vector2 at, beside;
    if (Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, {s.x, s.y}, at) &&
        Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, {s.x + 1, s.y}, beside)) {
      const float localPerPixel = std::hypot(beside.x - at.x, beside.y - at.y);
      icon->SetParent(parent, false);
      icon->transform().SetLocalPosition(Platform::Vector3(at.x, at.y, 0));
      // World size to pixels to the parent's units. For example, a scale of 0.5 at 100 pixels per
      // unit and 0.8 local units per pixel gives 0.5 * 100 * 0.8 = 40.
      const float k = worldScale * pixelsPerUnit * localPerPixel;
      icon->transform().SetLocalScale(Platform::Vector3(k, k, k));
      placed = true;
    }
  }
  // With no camera, no rect or a failed conversion the icon still changes parent and flies, but
  // gets no computed place or size.
  if (!placed) icon->SetParent(parent, true);
  icon->SetActive(true);

  // Over the dialogs while it flies: a canvas of its own inside the HUD's (outside any canvas one
  // would be laid out over the whole screen).
  bool inCanvas = false;
  for (const Platform::SceneObject* o = parent; o && !inCanvas; o = o->parent())
    inCanvas = o->GetComponent<Platform::Canvas>() != nullptr;
  if (inCanvas) {
    auto* canvas = icon->GetComponent<Platform::Canvas>();
    if (!canvas) canvas = icon->AddComponent<Platform::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(kFlightSortingLayer);
    canvas->SetSortingOrder(kFlightSortingOrder);
  }

  // The callback is weak because this object keeps the tween's handle; a shared pointer in it
  // could keep the animation alive through its own tween.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  // Relative to the scale the icon has just been given under its new parent, so it must be read
  // after the reparenting.
  const Platform::Vector3 shrunk = icon->transform().localScale() * kScaleAtTheCounter;
  scale_ = Platform::Tweens::Scale(*icon, shrunk, kFlightSeconds).SetTarget(icon->handle());
  // The target is read once, at the start of the flight; a counter that moves meanwhile is not
  // followed. Both tweens last equally long, and the move alone reports the landing.
  move_ = Platform::Tweens::Move(*icon, counter->IconPosition(), kFlightSeconds).SetTarget(icon->handle()).OnComplete([weak] {
    if (auto self = std::static_pointer_cast<OpenRewardCardOnFieldAnimation>(weak.lock())) self->Land();
  });
  return true;
}

void OpenRewardCardOnFieldAnimation::Land() {
  if (completed || IsDestroyed()) return;
  // The counter is asked for again instead of being kept through the flight, since it may be gone
  // by now; the step completes either way.
  if (IRewardFlightCounter* counter = coinsCounter_ ? coinsCounter_() : nullptr) counter->ShowCountAnimation();
  Finish();
}

void OpenRewardCardOnFieldAnimation::Finish() {
  // Several paths may end the step, so a second call must do nothing.
  if (completed || IsDestroyed()) return;
  routine_.Stop();
  if (CardMoves::Alive(card_)) {
    if (auto* a = AuxiliaryCardAnimation::Of(*card_)) {
      a->StopClips();
      a->Drop();
    }
    // The hide clip drives the scale towards 0. It is put back to 1 after the clips have stopped,
    // so the card has its full size if it is shown again.
    card_->SetScale(1);
    if (layers_ && layers_->cloud) CardMoves::Reparent(card_, layers_->cloud);
    card_->Hide();
  }
  if (Platform::SceneObject* icon = rewardViewItem_.get()) icon->transform().SetLocalScale(Platform::Vector3(0, 0, 0));
  // Reported last, when the card and the icon are already in their end state.
  OnCompleted();
}

void OpenRewardCardOnFieldAnimation::Stop() {
  routine_.Stop();
  // A flight cut short leaves nothing over the HUD, and a found prize's card leaves the table.
  move_.Kill();
  scale_.Kill();
  if (Platform::SceneObject* icon = rewardViewItem_.get()) icon->transform().SetLocalScale(Platform::Vector3(0, 0, 0));
  if (CardMoves::Alive(card_)) {
    if (auto* a = AuxiliaryCardAnimation::Of(*card_)) {
      a->StopClips();
      a->Drop();
    }
    card_->SetScale(1);
    if (layers_ && layers_->cloud) CardMoves::Reparent(card_, layers_->cloud);
    card_->Hide();
  }
}

// Releases the tweens and references without touching how the card or the icon looks; that is left
// to Finish and Stop.
void OpenRewardCardOnFieldAnimation::DoDestroy() {
  routine_.Stop();
  move_.Kill();
  scale_.Kill();
  card_.reset();
  rewardViewItem_ = {};
  layers_.reset();
  coinsCounter_ = nullptr;
  BaseAnimation::DoDestroy();
}

namespace {

// A found prize opens in both modes: nothing of it is a move of the table's cards.
std::shared_ptr<BaseAnimation> OpenRewardCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* icon = action->DataAs<Platform::Handle<Platform::SceneObject>>();
  // An action without an icon in its data gives an empty handle: the card still opens and shrinks,
  // but StartFlight returns false.
  return std::make_shared<OpenRewardCardOnFieldAnimation>(action->GetFirstCard(),
                                                          icon ? *icon : Platform::Handle<Platform::SceneObject>{}, p.layers,
                                                          p.rewardFlightCounter, p.camera);
}

// The constructor of this static object registers the factory during static initialisation;
// nothing else here calls OpenRewardCardStep.
const InstantCardSteps::Registration kOpenRewardCard(MechanicActionTypes::SHOW_REWARD_CARD_OPENING, OpenRewardCardStep);

}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(RewardCardOpeningStep)

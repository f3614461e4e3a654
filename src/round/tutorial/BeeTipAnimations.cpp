/*
 * Shows a tip over a lit bee card and follows it by the labels its clips raise. The start
 * subscribes, places the light and shows the tip; the first completed label leads to OnAppeared.
 * The rules tip then waits for its button, hides the tip and completes when the hide clip ends,
 * while the last-card tip adds no step after appearing. Both phases keep their subscription in the
 * one label_ slot, so the first must be dropped before the second is added.
 */
#include "round/tutorial/BeeTipAnimations.h"

#include "platform/ui/Button.h"

namespace Tillbrook::Game {

ShowTipAtBeeCardAnimation::ShowTipAtBeeCardAnimation(CardPtr card, Platform::Handle<TipWithLightPointer> tip,
                                                     CardOnOverlay onOverlay)
    : card_(std::move(card)), tip_(std::move(tip)), onOverlay_(std::move(onOverlay)) {}

// The label handler captures this, so it must not outlive the animation.
ShowTipAtBeeCardAnimation::~ShowTipAtBeeCardAnimation() { StopListening(); }

void ShowTipAtBeeCardAnimation::OnInitialStart() {
  TipWithLightPointer* view = tip();
  if (!view) {
    OnCompleted();
    return;
  }
  // Subscribed before Show, so a label raised during that call is not missed.
  label_ = view->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (label != LabelsOfAnimation::ANIMATION_COMPLETED || appeared_) return;
    appeared_ = true;
    StopListening();
    OnAppeared();
  });
  PlacePointer();
  view->Show();
}

void ShowTipAtBeeCardAnimation::PlacePointer() {
  TipWithLightPointer* view = tip();
  LightPointer* pointer = view ? view->lightPointer.get() : nullptr;
  // Without a pointer, a present card or a place for it, the light stays where it was and the tip
  // is still shown.
  const std::optional<Platform::Vector3> at =
      pointer && BaseCard::IsPresent(card_) && onOverlay_ ? onOverlay_(*card_) : std::nullopt;
  if (at) PlaceLightPointerAt(*pointer, *at);
}

void ShowTipAtBeeCardAnimation::StopListening() {
  // A label_ of 0 means no subscription, so repeated calls do nothing. If the tip is already gone,
  // only the id is cleared.
  if (TipWithLightPointer* view = tip(); view && label_) view->onGotEvent().Remove(label_);
  label_ = 0;
}

void ShowTipAtBeeCardAnimation::DoDestroy() {
  // Needs the tip's handle, so it runs before the view is destroyed and the handle emptied.
  StopListening();
  if (TipWithLightPointer* view = tip()) Platform::SceneObject::Destroy(&view->gameObject());
  tip_ = {};
  BaseAnimation::DoDestroy();
}

// ---- the bee's rules ----

ShowTipOfBeeAnimation::ShowTipOfBeeAnimation(CardPtr card, Platform::Handle<TipOfBeeMechanic> tipOfBeeMechanic,
                                             ILearningManager* gameLearningManager, CardOnOverlay onOverlay)
    : ShowTipAtBeeCardAnimation(std::move(card),
                                Platform::SceneObject::HandleOf(static_cast<TipWithLightPointer*>(tipOfBeeMechanic.get())),
                                std::move(onOverlay)),
      tipOfBee_(std::move(tipOfBeeMechanic)),
      gameLearningManager_(gameLearningManager) {}

ShowTipOfBeeAnimation::~ShowTipOfBeeAnimation() { StopListeningToClick(); }

void ShowTipOfBeeAnimation::OnAppeared() {
  TipOfBeeMechanic* view = tipOfBee_.get();
  Platform::Button* button = view ? view->button.get() : nullptr;
  if (!button) return;
  // Held as a handle because the button can go away with the tip before the click listener is
  // removed.
  button_ = Platform::SceneObject::HandleOf(button);
  click_ = button->onClick.Add([this] { OnClick(); });
}

void ShowTipOfBeeAnimation::OnClick() {
  // Dropped first, so a second tap during the hide clip cannot start another hide.
  StopListeningToClick();
  TipOfBeeMechanic* view = tipOfBee_.get();
  // With the view gone no hide clip will report its end, so the animation completes here.
  if (!view) {
    OnCompleted();
    return;
  }
  // Reuses label_, which the appear phase has cleared, so the base class's teardown removes this
  // listener too if the round ends during the hide.
  label_ = view->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
    StopListening();
    OnCompleted();
  });
  view->Hide();
}

void ShowTipOfBeeAnimation::StopListeningToClick() {
  if (Platform::Button* button = button_.get(); button && click_) button->onClick.Remove(click_);
  click_ = 0;
  button_ = {};
}

void ShowTipOfBeeAnimation::DoDestroy() {
  StopListeningToClick();
  ILearningManager* manager = gameLearningManager_;
  // Cleared before the call below, so the manager is told once even if the teardown runs again.
  gameLearningManager_ = nullptr;
  // The tip goes before the manager hears of it: the hide step the manager then queues must not
  // find this tip, on its way out, still on the overlay and wait for its clip for ever.
  ShowTipAtBeeCardAnimation::DoDestroy();
  tipOfBee_ = {};
  // Told however the tip went, also when the round is cut short before the tap.
  if (manager) manager->DetectTouchScreen();
}

// ---- the last bee card ----

ShowTipOfLastBeeCardAnimation::ShowTipOfLastBeeCardAnimation(CardPtr card, Platform::Handle<TipWithLightPointer> tip,
                                                             ILearningManager*, CardOnOverlay onOverlay)
    : ShowTipAtBeeCardAnimation(std::move(card), std::move(tip), std::move(onOverlay)) {}

}  // namespace Tillbrook::Game

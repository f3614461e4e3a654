/*
 * Builds a full-screen overlay for one ad at a time and tells the mediation service when the
 * player closes it. Attach registers a host callback, and each ad the service passes to it is
 * handed through the engine's tasks to Show. Show builds a fresh object tree with a countdown
 * component, which reveals the close button once the time is up. The button runs Close, which
 * tears the tree down and reports back to the service. Callbacks that may outlive the screen check
 * the shared flag alive_ before they touch it.
 */
#include "platform/services/AdScreen.h"

#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Tasks.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Platform::Ads {
namespace {

using UiBuild::Place;
using UiBuild::Ui;

// Labels take no raycasts, so the cross drawn over the close button leaves the tap to the button's
// own image.
TextLabel* Label(SceneObject& o, const std::string& text, float size, bool bold) {
  auto* l = o.AddComponent<TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor({1, 1, 1, 1});
  l->SetBold(bold);
  l->SetWrap(true);
  l->SetRaycastTarget(false);
  l->SetAlignment(TextAlign::MiddleCenter);
  return l;
}

// Counts the ad's time down in real time and shows the close button when it has run.
class AdCountdown final : public Component {
 public:
  std::string ClassName() const override { return "AdCountdown"; }
  // Seconds still to run. Zero or less means the countdown is over, and Update then does nothing
  // more.
  float left = 0;
  TextLabel* label = nullptr;
  SceneObject* close = nullptr;
  void Update() override {
    if (left <= 0) return;
    // Unscaled time keeps the ad running at its normal pace even when the game's time scale is
    // slowed or zero.
    left -= Engine::Current().time().unscaledDeltaTime;
    if (left <= 0) {
      if (label) label->SetText("Thanks for watching");
      if (close) close->SetActive(true);
      return;
    }
    // Rounding up keeps the text from reading 0 s while time remains: 4.98 shows as 5 and 0.2 as
    // 1.
    if (label) label->SetText("The ad ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
  }
};

}  // namespace

WindowAdScreen::WindowAdScreen(SceneObject* parent, std::shared_ptr<LocalAdMediation> service)
    : parent_(parent), service_(std::move(service)) {}

// The flag goes down first, so a queued Show or a click that arrives later finds it false or
// expired and leaves the destroyed screen alone.
WindowAdScreen::~WindowAdScreen() {
  *alive_ = false;
  if (service_) service_->SetHost(nullptr);
  if (root_ && root_->IsAlive()) SceneObject::Destroy(root_.get());
}

void WindowAdScreen::Attach() {
  if (!service_) return;
  // The callback holds only a weak reference, so it does not prolong the flag's life beyond the
  // screen's.
  const std::weak_ptr<bool> alive = alive_;
  // The service calls on its own thread: the screen is built on the main one, at the next frame.
  service_->SetHost([this, alive](const ShownAd& ad) {
    if (!Engine::HasCurrent()) return;
    // The task's work is empty; it serves only to get its continuation run. The ad is captured by
    // value because it is used after the host callback has returned.
    Engine::Current().Tasks().Run<int>([] { return 0; },
                                       [this, alive, ad](Task<int>&) {
                                         if (!alive.expired() && *alive.lock()) Show(ad);
                                       });
  });
}

void WindowAdScreen::Show(const ShownAd& ad) {
  if (root_ && root_->IsAlive()) SceneObject::Destroy(root_.get());
  root_ = Ui(parent_, "AdScreen");
  auto* canvas = root_->AddComponent<Canvas>();
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetSortingLayerName("UIOverDialogs");
  canvas->SetSortingOrder(1100);
  canvas->SetReferenceResolution({1080, 1920});

  // The ad takes the whole screen and every tap on it.
  auto back = Ui(root_.get(), "Backdrop");
  back->GetComponent<RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* image = back->AddComponent<Image>();
  image->SetColor({0.08f, 0.1f, 0.16f, 1});
  image->SetRaycastTarget(true);

  auto tag = Ui(root_.get(), "Tag");
  Place(*tag, 0, 700, 900, 100);
  Label(*tag, "ADVERTISEMENT", 44, true);
  auto title = Ui(root_.get(), "Title");
  Place(*title, 0, 120, 900, 260);
  Label(*title, ad.rewarded ? "A rewarded video of the stand-in ad service" : "An interstitial of the stand-in ad service", 60,
        true);
  auto placement = Ui(root_.get(), "Placement");
  Place(*placement, 0, -80, 900, 80);
  Label(*placement, "Placement: " + ad.placement, 38, false);
  auto countdown = Ui(root_.get(), "Countdown");
  Place(*countdown, 0, -260, 900, 90);
  auto* label = Label(*countdown, "", 44, false);

  auto close = Ui(root_.get(), "CloseButton");
  Place(*close, 380, 780, 150, 150);
  auto* closeImage = close->AddComponent<Image>();
  closeImage->SetColor({0.9f, 0.9f, 0.9f, 1});
  closeImage->SetShape(SpriteShape::RoundedRectangle);
  // Half of the button's 150 side, which makes the rounded rectangle a circle.
  closeImage->SetCornerRadius(75);
  closeImage->SetRaycastTarget(true);
  auto* button = close->AddComponent<Button>();
  button->SetTargetGraphic(closeImage);
  auto x = Ui(close.get(), "Cross");
  x->GetComponent<RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*x, "X", 70, true)->SetColor({0.1f, 0.1f, 0.1f, 1});
  const std::weak_ptr<bool> alive = alive_;
  button->onClick.Add([this, alive] {
    if (!alive.expired() && *alive.lock()) Close();
  });
  close_ = close.get();
  // An ad with no running time can be closed at once. The countdown ignores a start value of zero
  // or less, so the button and the closing text have to be set here.
  close->SetActive(ad.seconds <= 0);

  auto* timer = root_->AddComponent<AdCountdown>();
  timer->left = ad.seconds;
  timer->label = label;
  timer->close = close_;
  if (ad.seconds <= 0) label->SetText("Thanks for watching");
}

// root_ and close_ are cleared before the service is told, so IsShowing() already answers false
// while CloseShownAd runs.
void WindowAdScreen::Close() {
  if (root_ && root_->IsAlive()) SceneObject::Destroy(root_.get());
  root_.reset();
  close_ = nullptr;
  if (service_) service_->CloseShownAd(true);
}

}  // namespace Platform::Ads

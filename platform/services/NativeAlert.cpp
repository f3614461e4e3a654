/*
 * Shows a two-button alert built from scene objects, or answers one from a script when there is no
 * window. In both forms Show stores the listener and Answer takes it out of its member before
 * calling it, so one Show leads to at most one report and the listener can open the next alert. A
 * button tap leads to Answer in the window form; in the scripted form Show may call Answer itself,
 * before it returns.
 */
#include "platform/services/NativeAlert.h"

#include <utility>

#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Platform::Services {
namespace {

using UiBuild::Place;
using UiBuild::Ui;

Image* Shape(SceneObject& o, Color color, float radius, bool raycast) {
  auto* i = o.AddComponent<Image>();
  i->SetColor(color);
  // A radius of 0, as the shade passes, leaves the image's shape as it was created.
  if (radius > 0) {
    i->SetShape(SpriteShape::RoundedRectangle);
    i->SetCornerRadius(radius);
  }
  i->SetRaycastTarget(raycast);
  return i;
}
TextLabel* Label(SceneObject& o, const std::string& text, float size, Color color, bool bold) {
  auto* l = o.AddComponent<TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(bold);
  l->SetWrap(true);
  // A caption longer in some language than its box (the policy button's in Russian) is drawn
  // smaller rather than past the button's edges.
  l->SetShrinkToFit(true);
  l->SetRaycastTarget(false);
  l->SetAlignment(TextAlign::MiddleCenter);
  return l;
}

}  // namespace

// Destroying an open alert reports nothing to its listener.
WindowAlert::~WindowAlert() {
  *alive_ = false;
  // The scene may have gone first (the game quit while the alert was open).
  if (root_ && root_->IsAlive()) SceneObject::Destroy(root_.get());
}

void WindowAlert::Show(const AlertRequest& request, std::function<void(AlertOutcome)> listener) {
  if (root_ && root_->IsAlive()) SceneObject::Destroy(root_.get());
  listener_ = std::move(listener);
  root_ = Ui(parent_, "NativeAlert");
  auto* canvas = root_->AddComponent<Canvas>();
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetSortingLayerName("UIOverDialogs");
  canvas->SetSortingOrder(1000);
  canvas->SetReferenceResolution({1080, 1920});

  // The shade takes every tap under the alert: the game behind cannot be touched while it is open.
  auto shade = Ui(root_.get(), "Shade");
  shade->GetComponent<RectTransform>()->StretchToParent(0, 0, 0, 0);
  // The shade has no button, so a tap beside the box neither answers nor closes the alert.
  Shape(*shade, {0, 0, 0, 0.55f}, 0, true);

  auto box = Ui(root_.get(), "Box");
  Place(*box, 0, 0, 900, 760);
  Shape(*box, {0.97f, 0.97f, 0.97f, 1}, 36, true);
  auto title = Ui(box.get(), "Title");
  Place(*title, 0, 290, 820, 110);
  Label(*title, request.title, 54, {0.1f, 0.1f, 0.1f, 1}, true);
  auto message = Ui(box.get(), "Message");
  Place(*message, 0, 50, 820, 360);
  Label(*message, request.message, 38, {0.2f, 0.2f, 0.2f, 1}, false);

  // A button's object can outlive this alert until the end of the frame, so its click handler
  // checks the shared flag before it touches `this`.
  const std::weak_ptr<bool> alive = alive_;
  auto button = [&](const char* name, const std::string& caption, float x, AlertOutcome outcome) {
    auto o = Ui(box.get(), name);
    Place(*o, x, -270, 380, 130);
    auto* image = Shape(*o, {0.2f, 0.45f, 0.85f, 1}, 30, true);
    auto* b = o->AddComponent<Button>();
    b->SetTargetGraphic(image);
    auto c = Ui(o.get(), "Caption");
    c->GetComponent<RectTransform>()->StretchToParent(10, 0, 10, 0);
    Label(*c, caption, 40, {1, 1, 1, 1}, true);
    b->onClick.Add([this, alive, outcome] {
      if (!alive.expired() && *alive.lock()) Answer(outcome);
    });
    return o.get();
  };
  negative_ = button("NegativeButton", request.negative, -210, AlertOutcome::Negative);
  positive_ = button("PositiveButton", request.positive, 210, AlertOutcome::Positive);
}

void WindowAlert::Answer(AlertOutcome outcome) {
  auto listener = std::exchange(listener_, nullptr);
  // The objects go at the end of the frame; the buttons are forgotten at once.
  if (root_ && root_->IsAlive()) SceneObject::Destroy(root_.get());
  root_.reset();
  // Everything is cleared before the listener runs: it already sees IsShowing() as false, and an
  // alert it opens is not wiped afterwards.
  positive_ = negative_ = nullptr;
  if (listener) listener(outcome);
}

void ScriptedAlert::Show(const AlertRequest& request, std::function<void(AlertOutcome)> listener) {
  shown_.push_back(request);
  listener_ = std::move(listener);
  // The script {Negative, Positive} answers Negative, then Positive, then Positive again for each
  // further alert unless hold_ is set. With a script empty from the start there is no last outcome
  // to repeat, so the alert stays open until Answer is called.
  if (!script_.empty()) {
    last_ = script_.front();
    script_.pop_front();
  } else if (hold_ || !last_) {
    return;
  }
  Answer(*last_);
}

bool ScriptedAlert::Answer(AlertOutcome outcome) {
  auto listener = std::exchange(listener_, nullptr);
  if (!listener) return false;
  listener(outcome);
  return true;
}

}  // namespace Platform::Services

/*
 * The badge moves from one star count to another by recomputing the shown number from elapsed time
 * on every frame. Init stores the dialog's data and must run before AnimateProgress, which
 * restarts the clock and lets Update do the counting. ShowValue is the one place that writes the
 * bar and the text, so the two stay in step. Build assembles the object and hands the badge
 * handles to its bar and label; the badge tolerates either being gone.
 */
#include "map/WheelLevelEndBadge.h"
#include "core/LocalizedText.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

int32_t TargetOf(const EventBadgeInDialogData& data) {
  // The pointer form of any_cast gives null unless the stored type is exactly int32_t, so other or
  // empty data yields a target of 0.
  if (const auto* t = std::any_cast<int32_t>(&data.additionalData)) return *t;
  return 0;
}
}  // namespace

void WheelOfFortuneLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool) {
  data_ = data;
  target_ = TargetOf(data);
  counting_ = shining_ = false;
  ShowValue(data.prevMultiplier);
}

void WheelOfFortuneLevelEndBadge::ShowValue(int32_t value) {
  shown_ = value;
  if (Platform::Image* slider = progressSlider.get())
    slider->SetFillAmount(target_ > 0 ? static_cast<float>(value) / static_cast<float>(target_) : 0.0f);
  if (Platform::TextLabel* label = sliderText.get()) label->SetText(std::to_string(value) + "/" + std::to_string(target_));
}

void WheelOfFortuneLevelEndBadge::AnimateProgress() {
  time_ = 0;
  shining_ = data_.prevMultiplier != data_.newMultiplier;
  counting_ = true;
  ShowValue(data_.prevMultiplier);
}

void WheelOfFortuneLevelEndBadge::Update() {
  if (!counting_) return;
  // Without a current engine no time passes, so the count stays where it is.
  time_ += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f;
  const float t = std::min(1.0f, time_ / kCountSeconds);
  const int32_t from = data_.prevMultiplier, to = data_.newMultiplier;
  // Counting from 3 to 8, t = 0.5 gives lround(2.5) = 3 and shows 6; t = 1 lands exactly on the
  // new value.
  ShowValue(from + static_cast<int32_t>(std::lround(static_cast<float>(to - from) * t)));
  if (t < 1.0f) return;
  counting_ = false;
  shining_ = false;
}

std::shared_ptr<SceneObject> WheelOfFortuneLevelEndBadge::Build(SceneObject* parent, const std::string& action) {
  auto rootObject = FT::Ui(parent, kTemplateName);
  FT::Place(*rootObject, 0, 0, 190, 130);
  SceneObject& root = *rootObject;
  Platform::TextLabel* title = nullptr;
  FT::MakeButton(root, action, 0, 0, 190, 130, {0.2f, 0.36f, 0.2f, 1}, 26, &title);
  // The whole badge is the button, so its own title is blanked to leave room for the caption and
  // the count.
  if (title) title->SetText("");
  auto caption = FT::Ui(&root, "Caption");
  FT::Place(*caption, 0, 42, 180, 36);
  Platform::TextLabel* captionLabel =
      FT::Label(*caption, Corvanta::Core::Utils::LocalizeFormat("map_star_wheel", "Star wheel"), 24, {0.9f, 0.95f, 0.85f, 1});
  captionLabel->SetRaycastTarget(false);
  // One line over the count: a longer name draws smaller instead of breaking onto the count.
  captionLabel->SetWrap(false);
  captionLabel->SetShrinkToFit(true);
  auto* badge = root.AddComponent<WheelOfFortuneLevelEndBadge>();
  auto bar = FT::Ui(&root, "Slider");
  FT::Place(*bar, 0, -38, 160, 20);
  FT::Shape(*bar, {0.1f, 0.18f, 0.1f, 1}, 10, false);
  auto fill = FT::Ui(bar.get(), "Fill");
  FT::Stretch(*fill, 2, 2, 2, 2);
  auto* fillImage = FT::Shape(*fill, {0.98f, 0.78f, 0.18f, 1}, 8, false);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  badge->progressSlider = SceneObject::HandleOf(fillImage);
  auto text = FT::Ui(&root, "Stars");
  FT::Place(*text, 0, 2, 180, 44);
  auto* textLabel = FT::Label(*text, "0/0", 32, {1, 1, 1, 1});
  textLabel->SetRaycastTarget(false);
  badge->sliderText = SceneObject::HandleOf(textLabel);
  return rootObject;
}

}  // namespace Tillbrook::Game

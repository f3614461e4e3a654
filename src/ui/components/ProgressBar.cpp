#include "ui/components/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Tweens.h"
#include "platform/ui/Image.h"

namespace Tillbrook::Game {
namespace {
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

float ProgressBar::value() const {
  Platform::Image* image = fill.get();
  return image ? image->fillAmount() : target_;
}

void ProgressBar::SetAnimatedProgress(float value) {
  target_ = Clamp01(value);
  tween_.Kill();
  Platform::Image* image = fill.get();
  if (!image) return;
  tween_ = Platform::Tweens::FillAmount(*image, target_, kAnimationSeconds);
}

void ProgressBar::SetNewValue(float value) {
  target_ = Clamp01(value);
  tween_.Kill();
  if (Platform::Image* image = fill.get()) image->SetFillAmount(target_);
}

void ProgressBar::OnDestroy() { tween_.Kill(); }

}  // namespace Tillbrook::Game

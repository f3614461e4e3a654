#pragma once
// Easing functions over normalised time [0, 1]. The default ease of tweens is OutQuad.
#include <optional>
#include <string_view>

namespace Platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

float EvaluateEase(Ease ease, float t);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Platform

/*
 * Turns normalised time into eased progress with one closed formula per curve, and looks curves up
 * by name. Neither function keeps state, so equal input gives equal output. The in-out curves join
 * two half-size pieces at t = 0.5, and the bounce curves share one helper that the in and in-out
 * forms mirror or scale.
 */
#include "platform/anim/Ease.h"

#include <cmath>

namespace Platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, each shifted to its own centre and lifted so that it meets
// its neighbour at 1. The low points between the bounces are 0.75, 0.9375 and 0.984375. For t =
// 0.5 the second piece applies: t becomes about -0.045 and the result is 0.765625.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease e, float t) {
  // The ends are returned exactly because some formulas miss them: InExpo would give 2^-10 at 0.
  // In between, the Back and Elastic curves leave the range 0 to 1, so callers must not rely on
  // it.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // c3 = c1 + 1 makes InBack end at c3 - c1 = 1; a change to c1 alone keeps that true.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // At t = 0.75 the second half gives 1 - 0.5^2 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    // Out-bounce run backwards and upside down: t = 0.5 gives 1 - 0.765625 = 0.234375.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, which then eases linearly.
  return t;
}

// Matches the exact spelling, including case; an unknown name gives nullopt and leaves the
// fallback to the caller. A new curve needs a row here as well as a case above.
std::optional<Ease> EaseFromName(std::string_view n) {
  static constexpr std::pair<std::string_view, Ease> kNames[] = {
      {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
      {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
      {"InOutQuart", Ease::InOutQuart},   {"InExpo", Ease::InExpo},
      {"OutExpo", Ease::OutExpo},         {"InOutExpo", Ease::InOutExpo},
      {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce},
  };
  for (const auto& [name, e] : kNames)
    if (name == n) return e;
  return std::nullopt;
}

}  // namespace Platform

/*
 * Builds keyframed curves and samples them at a time. The keys are held in time order, which
 * Evaluate depends on to find the segment around t; the constructor and AddKey both keep that
 * order. The factories differ only in the tangents they give each key.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// The sort is stable, so keys that share a time keep the order they were given in; Step passes its
// points unsorted and relies on this.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe k) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
  keys_.insert(it, k);
}

AnimationCurve AnimationCurve::Linear(std::vector<std::pair<float, float>> pts) {
  std::sort(pts.begin(), pts.end());
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < pts.size(); ++i) {
    Keyframe k{pts[i].first, pts[i].second, 0, 0};
    // Points that share a time leave the tangent at 0 instead of dividing by zero.
    if (i > 0 && pts[i].first > pts[i - 1].first)
      k.inTangent = (pts[i].second - pts[i - 1].second) / (pts[i].first - pts[i - 1].first);
    if (i + 1 < pts.size() && pts[i + 1].first > pts[i].first)
      k.outTangent = (pts[i + 1].second - pts[i].second) / (pts[i + 1].first - pts[i].first);
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Smooth(std::vector<std::pair<float, float>> pts) {
  std::sort(pts.begin(), pts.end());
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < pts.size(); ++i) {
    Keyframe k{pts[i].first, pts[i].second, 0, 0};
    // The first and last keys keep flat tangents. For (0,0), (1,2), (2,2) the middle key gets the
    // slope (2-0)/(2-0) = 1.
    if (i > 0 && i + 1 < pts.size() && pts[i + 1].first > pts[i - 1].first) {
      const float s = (pts[i + 1].second - pts[i - 1].second) / (pts[i + 1].first - pts[i - 1].first);
      k.inTangent = k.outTangent = s;
    }
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Step(std::vector<std::pair<float, float>> pts) {
  std::vector<Keyframe> keys;
  for (const auto& p : pts) keys.push_back({p.first, p.second, kStepTangent, kStepTangent});
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  size_t hi;
  // Both searches find the first key with time >= t; the returns above guarantee it exists and is
  // not key 0.
  if (keys_.size() <= 8) {
    hi = 1;
    while (keys_[hi].time < t) ++hi;
  } else {
    hi = static_cast<size_t>(
        std::lower_bound(keys_.begin(), keys_.end(), t, [](const Keyframe& k, float x) { return k.time < x; }) - keys_.begin());
  }
  const Keyframe& a = keys_[hi - 1];
  const Keyframe& b = keys_[hi];
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // This must come before the Hermite sum, where an infinite tangent would yield infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt. From 0 to 10
  // with flat tangents, s = 0.25 gives h01 = 0.15625 and so 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Platform

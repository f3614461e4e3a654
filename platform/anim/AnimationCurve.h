#pragma once
// A keyframed curve: cubic Hermite between keys with in and out tangents (slope per second), held
// flat before the first key and after the last; an infinite tangent holds the left key's value up
// to the next key (a step). Serves clip property curves and tween ease curves.
#include <limits>
#include <vector>

namespace Platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight lines between keys (tangents set to the slopes of the segments).
  static AnimationCurve Linear(std::vector<std::pair<float, float>> points);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return Linear({{t0, v0}, {t1, v1}}); }
  // Smooth through the points (tangents from the neighbours).
  static AnimationCurve Smooth(std::vector<std::pair<float, float>> points);
  // Holds each value until the next key.
  static AnimationCurve Step(std::vector<std::pair<float, float>> points);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  void AddKey(Keyframe k);
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace Platform

/*
 * Restores a saved generator state and draws real numbers, each draw taking at most one step of
 * the integer sequence.
 */
#include "platform/engine/Random.h"

namespace Platform {

constinit RandomGenerator Random::global_;

void RandomGenerator::SetState(const State& state) {
  for (int i = 0; i < 4; ++i) s_[i] = state.s[i];
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

float RandomGenerator::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  // Negated so that a NaN bound also answers min; this path consumes no draw.
  if (!(maxInclusive > minInclusive)) return minInclusive;
  const float r = minInclusive + (maxInclusive - minInclusive) * Value();
  return r > maxInclusive ? maxInclusive : r;
}

}  // namespace Platform

#include "platform/engine/Random.h"

namespace Platform {
namespace {

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::InitState(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

void RandomGenerator::SetState(const State& state) {
  for (int i = 0; i < 4; ++i) s_[i] = state.s[i];
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int32_t RandomGenerator::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: unbiased, one draw in the common case.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(m >> 32));
}

float RandomGenerator::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  const float r = minInclusive + (maxInclusive - minInclusive) * Value();
  return r > maxInclusive ? maxInclusive : r;
}

RandomGenerator& Random::Global() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace Platform

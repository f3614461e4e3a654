#pragma once
// The game's pseudo-random numbers. One global generator serves every draw of the game, so a seed
// replays a whole session; a feature that needs its own reproducible sequence owns a RandomGenerator
// and never reseeds the global one. The generator is our own (xoshiro128**), so sequences are the
// same on every compiler and standard library.
#include <cstdint>

namespace Platform {

// A copy draws on as the original would: a loop of many draws runs on a local copy and writes it
// back, so the state stays in registers.
class RandomGenerator {
 public:
  // Constant: the global generator is ready before any other static object is made.
  constexpr explicit RandomGenerator(uint32_t seed = 0x5eed1234u) { InitState(seed); }

  constexpr void InitState(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
  }

  // Inline, as Range: the deal draws for nearly every card it values and every step of its plan.
  uint32_t NextUInt() {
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

  // Integer range: minInclusive <= result < maxExclusive. An empty range (max <= min) answers min.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, one draw in the common case.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    if (static_cast<uint32_t>(m) < span) {
      const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
      while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(NextUInt()) * span;
    }
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(m >> 32));
  }
  // Real range: both ends included. max < min answers min.
  float Range(float minInclusive, float maxInclusive);
  // A real in [0, 1], both ends included.
  float Value();

  struct State {
    uint32_t s[4];
  };
  State GetState() const { return State{{s_[0], s_[1], s_[2], s_[3]}}; }
  void SetState(const State& state);

 private:
  static constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  static constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  uint32_t s_[4] = {};
};

class Random {
 public:
  static void InitState(uint32_t seed) { Global().InitState(seed); }
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
  static float value() { return Global().Value(); }
  static RandomGenerator& Global() { return global_; }

 private:
  static RandomGenerator global_;
};

}  // namespace Platform

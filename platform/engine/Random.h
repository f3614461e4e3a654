#pragma once
// The game's pseudo-random numbers. One global generator serves every draw of the game, so a seed
// replays a whole session; a feature that needs its own reproducible sequence owns a RandomGenerator
// and never reseeds the global one. The generator is our own (xoshiro128**), so sequences are the
// same on every compiler and standard library.
#include <cstdint>

namespace Platform {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x5eed1234u) { InitState(seed); }

  void InitState(uint32_t seed);
  uint32_t NextUInt();

  // Integer range: minInclusive <= result < maxExclusive. An empty range (max <= min) answers min.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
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
  uint32_t s_[4];
};

class Random {
 public:
  static void InitState(uint32_t seed) { Global().InitState(seed); }
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
  static float value() { return Global().Value(); }
  static RandomGenerator& Global();
};

}  // namespace Platform

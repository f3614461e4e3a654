#pragma once
// List operations with random draws from the game's global generator (integer draws in [0, n)).
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Corvanta::Core::Extensions {

struct ListExtender {
  // An element at a random index, or the element type's default value for an empty list.
  template <class T>
  static T GetRandomElement(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(list.size())))];
  }
  // The element at min(index, count - 1); the list must not be empty and the index not negative.
  template <class T>
  static const T& GetElementAtIndexOrLast(const std::vector<T>& list, int index) {
    const size_t i = static_cast<size_t>(index < 0 ? 0 : index);
    return list[i < list.size() ? i : list.size() - 1];
  }
  // Removes and returns the first element, or the default value for an empty list.
  template <class T>
  static T Shift(std::vector<T>& list) {
    if (list.empty()) return T{};
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }
  // Fisher-Yates from the back: while n > 1, draw k in [0, n), decrease n, swap k and n.
  template <class L>
  static void Shuffle(L& list) {
    Shuffle(list, Platform::Random::Global());
  }
  // The same with the draws from `random`.
  template <class L>
  static void Shuffle(L& list, Platform::RandomGenerator& random) {
    int32_t n = static_cast<int32_t>(list.size());
    while (n > 1) {
      const int32_t k = random.Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }
  template <class T, class P>
  static bool TryFind(const std::vector<T>& list, P predicate, T& element) {
    for (const auto& e : list)
      if (predicate(e)) {
        element = e;
        return true;
      }
    element = T{};
    return false;
  }
  template <class T, class P>
  static bool TryFindIndex(const std::vector<T>& list, P predicate, int& index) {
    for (size_t i = 0; i < list.size(); ++i)
      if (predicate(list[i])) {
        index = static_cast<int>(i);
        return true;
      }
    index = -1;
    return false;
  }
};

}  // namespace Corvanta::Core::Extensions

namespace Tillbrook::Utils {

// A stepped integer range of a configuration asset: min + k * step for k drawn in [0, n) or [0, n]
// where n = (max - min) / step (0 when step is 0).
struct IntRangeStepped {
  int32_t min_ = 0;
  int32_t max_ = 0;
  int32_t step_ = 0;
  bool maxInclusive_ = false;

  IntRangeStepped() = default;
  IntRangeStepped(int32_t min, int32_t max, int32_t step, bool maxInclusive)
      : min_(min), max_(max), step_(step), maxInclusive_(maxInclusive) {}

  int32_t GetRandomValue() const {
    const int64_t n = step_ == 0 ? 0 : (static_cast<int64_t>(max_) - min_) / step_;
    const int64_t upper = maxInclusive_ ? n + 1 : n;
    const int32_t k = Platform::Random::Range(0, static_cast<int32_t>(upper));
    return static_cast<int32_t>(min_ + static_cast<int64_t>(k) * step_);
  }
};

}  // namespace Tillbrook::Utils

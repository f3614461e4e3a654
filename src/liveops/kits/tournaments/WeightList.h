#pragma once
// The weighted random table of the dice board: an ordered list of items, each with an integer
// weight and a value, from which one value is drawn with a chance that grows with its weight, and
// from which filtered sub-lists are made (a sub-list holds copies of the same items, in order).
//
// The draw is the board's long-standing one and is kept on purpose, bias included, because the
// board's tables were tuned against it: a real number is drawn uniformly from 1 to the weights' sum
// W (both ends included), rounded to the nearest integer with halves to even, and the first item
// whose running sum (single precision) reaches it wins; none reaching it gives the first item. So
// the end values 1 and W come up half as often as each value between them: weights 1, 1, 1 give
// 25 %, 50 %, 25 %, and weights 1 and 3 give one in six and five in six.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

// One item of a table: its "weight" and its "value" as the configuration asset stores them.
template <class V>
struct WeightValue {
  int32_t weight = 0;
  V value{};

  int32_t Weight() const { return weight; }
  const V& Value() const { return value; }

  template <class Visitor>
  void Fields(Visitor& v) {
    TB_F(weight);
    TB_F(value);
  }
  bool operator==(const WeightValue&) const = default;
};

using WeightBoolValue = WeightValue<bool>;
using WeightIntValue = WeightValue<int32_t>;
using WeightDiceCellRewardValue = WeightValue<DiceCellRewardType>;

template <class T, class V>
class WeightList {
 public:
  std::vector<T> items;

  template <class Visitor>
  void Fields(Visitor& v) {
    TB_F(items);
  }

  bool empty() const { return items.empty(); }

  // Draws one value from `random` (the game's global generator when none is given). An empty list
  // answers the value type's default; the board's configuration is checked so that it never asks.
  V GetRandomValueByWeight(Platform::RandomGenerator* random = nullptr) const {
    if (items.empty()) return V{};
    int64_t total = 0;
    for (const T& item : items) total += item.Weight();
    Platform::RandomGenerator& source = random ? *random : Platform::Random::Global();
    const float drawn = source.Range(1.0f, static_cast<float>(total));
    const auto rounded = Platform::RoundHalfEven(drawn);
    const int64_t target = rounded ? *rounded : 1;
    // Single precision, as the tables were tuned with (exact for every sum a table can hold).
    float running = 0;
    for (const T& item : items) {
      running += static_cast<float>(item.Weight());
      if (running >= static_cast<float>(target)) return item.Value();
    }
    return items.front().Value();
  }

  // The items for which `predicate` holds, in this list's order; this list is not changed.
  WeightList GetSubList(const std::function<bool(const T&)>& predicate) const {
    WeightList sub;
    for (const T& item : items)
      if (predicate(item)) sub.items.push_back(item);
    return sub;
  }
  bool operator==(const WeightList&) const = default;
};

using WeightBoolList = WeightList<WeightBoolValue, bool>;
using WeightIntList = WeightList<WeightIntValue, int32_t>;
using WeightDiceCellRewardList = WeightList<WeightDiceCellRewardValue, DiceCellRewardType>;

}  // namespace Tillbrook::Game

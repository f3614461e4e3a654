#pragma once
// Appends on the table's hot paths (a new card's registration, a plan's lists of ranks): the
// growth a full list needs is made out of their way, so that the common append, which has room,
// saves no registers for it.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Tillbrook::Game {

// Room for one more in a full list, by doubling as an append would, or `room` for a list's first
// entry.
template <class T>
[[gnu::noinline, gnu::cold]] void MakeRoomForOne(std::vector<T>& list, size_t room = 1) {
  list.reserve(list.capacity() == 0 ? std::max<size_t>(room, 1) : 2 * list.capacity());
}

// An append to a list given its room first: its own growth, which it would check for, cannot
// happen.
template <class T, class V>
[[gnu::always_inline]] inline void AppendWithRoom(std::vector<T>& list, V&& value, size_t room = 1) {
  if (list.size() == list.capacity()) MakeRoomForOne(list, room);
  if (list.size() == list.capacity()) __builtin_unreachable();
  list.push_back(std::forward<V>(value));
}

}  // namespace Tillbrook::Game

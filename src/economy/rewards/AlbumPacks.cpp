/*
 * Clears the registered album granter on request and turns a reward key into a pack number.
 */
#include "economy/rewards/AlbumPacks.h"

#include <cctype>
#include <charconv>

namespace Tillbrook::Game {

void AlbumPackRegistry::Unregister(const IAlbumPackGranter* granter) {
  // An expired granter is cleared whoever asks, since lock() already gives null while its owner is
  // being destroyed.
  if (granter_.lock().get() == granter || granter_.expired()) granter_.reset();
}

std::optional<int32_t> AlbumPackRegistry::ParsePackIndex(const std::string& key) {
  size_t begin = 0, end = key.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(key[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(key[end - 1]))) --end;
  if (begin == end) return std::nullopt;
  int32_t index = 0;
  const auto [ptr, ec] = std::from_chars(key.data() + begin, key.data() + end, index);
  // "12a" stops before the end, "-1" is negative; both give none.
  if (ec != std::errc() || ptr != key.data() + end || index < 0) return std::nullopt;
  return index;
}

}  // namespace Tillbrook::Game

/*
 * Tries a key's copy slots in order, stopping at the first that is free or already holds the same
 * value.
 */
#include "data/Quarantine.h"

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace Tillbrook::Game {

std::string KeepAside(Platform::Prefs& prefs, const std::string& key) {
  if (!prefs.HasKey(key)) return {};
  std::string slot;
  for (int n = 1; n <= kMaxQuarantineCopies; ++n) {
    slot = key + ".corrupt" + (n == 1 ? std::string() : std::to_string(n));
    if (!prefs.HasKey(slot)) break;
    if (prefs.SameValue(slot, key)) return slot;
  }
  // With all ten slots holding other values, slot is still ".corrupt10" here, so that copy is
  // replaced.
  if (auto status = prefs.CopyValue(key, slot); !status) {
    Platform::Log::Error("DATA", "Could not keep the damaged value of '" + key + "' aside: " + status.error);
    return {};
  }
  return slot;
}

}  // namespace Tillbrook::Game

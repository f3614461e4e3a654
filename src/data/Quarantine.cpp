#include "data/Quarantine.h"

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace Tillbrook::Game {

std::string KeepAside(Platform::Prefs& prefs, const std::string& key, const std::string& text) {
  std::string slot;
  for (int n = 1; n <= kMaxQuarantineCopies; ++n) {
    slot = key + ".corrupt" + (n == 1 ? std::string() : std::to_string(n));
    if (!prefs.HasKey(slot)) break;
    if (prefs.GetString(slot) == text) return slot;
  }
  if (auto status = prefs.SetString(slot, text); !status) {
    Platform::Log::Error("DATA", "Could not keep the damaged text of '" + key + "' aside: " + status.error);
    return {};
  }
  return slot;
}

}  // namespace Tillbrook::Game

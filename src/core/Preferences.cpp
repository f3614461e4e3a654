/*
 * Keeps the one shared preferences store in a function-local static, filled on demand by Store and
 * swapped by Use.
 */
#include "core/Preferences.h"

#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
std::shared_ptr<IPreferencesStore>& Current() {
  static std::shared_ptr<IPreferencesStore> store;
  return store;
}
}  // namespace

IPreferencesStore& Preferences::Store() {
  auto& s = Current();
  if (!s) {
    Platform::Log::Warning("Preferences:", "no preferences store in place; values are kept in memory only");
    s = std::make_shared<MemoryPreferencesStore>();
  }
  return *s;
}

// Values in the old store are not carried over, and references obtained from Store() dangle if
// this releases its last owner.
void Preferences::Use(std::shared_ptr<IPreferencesStore> store) { Current() = std::move(store); }

}  // namespace Tillbrook::Game

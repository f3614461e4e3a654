#include "core/PlatformPreferencesStore.h"

#include "platform/storage/Prefs.h"

namespace Tillbrook::Game {

// Failed writes are logged by the store itself; the frame goes on with the value in hand.
bool PlatformPreferencesStore::HasKey(const std::string& key) const { return prefs_.HasKey(key); }
int32_t PlatformPreferencesStore::GetInt(const std::string& key, int32_t d) const { return prefs_.GetInt(key, d); }
void PlatformPreferencesStore::SetInt(const std::string& key, int32_t v) { (void)prefs_.SetInt(key, v); }
std::string PlatformPreferencesStore::GetString(const std::string& key, const std::string& d) const {
  return prefs_.GetString(key, d);
}
void PlatformPreferencesStore::SetString(const std::string& key, const std::string& v) { (void)prefs_.SetString(key, v); }
void PlatformPreferencesStore::DeleteKey(const std::string& key) { (void)prefs_.DeleteKey(key); }
void PlatformPreferencesStore::Save() { (void)prefs_.Save(); }

}  // namespace Tillbrook::Game

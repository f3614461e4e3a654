#pragma once
// The player's preferences file as the frame's preference store.
#include "core/Preferences.h"

namespace Platform {
class Prefs;
}

namespace Tillbrook::Game {

class PlatformPreferencesStore : public IPreferencesStore {
 public:
  // The store must outlive this adapter (main owns it for the whole run).
  explicit PlatformPreferencesStore(Platform::Prefs& prefs) : prefs_(prefs) {}
  bool HasKey(const std::string& key) const override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  void SetInt(const std::string& key, int32_t value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void Save() override;

 private:
  Platform::Prefs& prefs_;
};

}  // namespace Tillbrook::Game

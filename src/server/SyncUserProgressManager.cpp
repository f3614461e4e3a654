#include "server/SyncUserProgressManager.h"

#include "core/Preferences.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

bool SyncUserProgressManager::IsLoggedIn() const { return Preferences::GetInt(kConnectedKey, 0) != 0; }

void SyncUserProgressManager::Login() { Set(true); }
void SyncUserProgressManager::Logout() { Set(false); }

void SyncUserProgressManager::Set(bool connected) {
  if (IsLoggedIn() == connected) return;
  Preferences::SetInt(kConnectedKey, connected ? 1 : 0);
  Preferences::Save();
  Platform::Log::Info("SyncUserProgress", connected ? "logged in (local stand-in)" : "logged out (local stand-in)");
  onLoginChanged.Invoke(connected);
}

}  // namespace Tillbrook::Game

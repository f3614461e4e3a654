#pragma once
// The social-network login as the settings and the menu use it. This build has no social network
// SDK and no cloud copy of the progress: the login is a local stand-in that remembers, in the
// preferences, whether the player has connected, so that the settings dialog and the menu show and
// change the same state across restarts. The cloud save that a real login starts is not made.
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class SyncUserProgressManager {
 public:
  static constexpr const char* kConnectedKey = "SocialLoginConnected";

  bool IsLoggedIn() const;
  // The plain forms (the map's menu) and the forced forms (the settings dialog) change the same
  // state; each change is stored at once and announced.
  void Login();
  void Logout();
  void ForceLogin() { Login(); }
  void ForceLogout() { Logout(); }

  Platform::Event<bool> onLoginChanged;

 private:
  void Set(bool connected);
};

}  // namespace Tillbrook::Game

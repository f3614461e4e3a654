#pragma once
// The social login as the settings dialog and the map's menu use it: whether an account is linked,
// the queued forms (the menu) and the forced forms (the settings dialog, whose dialogs show at once
// over it). The accounts module implements it; the composition root hands it over.
#include <string>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class ISocialLogin {
 public:
  virtual ~ISocialLogin() = default;
  virtual bool IsLoggedIn() const = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void ForceLogin() = 0;
  virtual void ForceLogout() = 0;
  // Why a login cannot start now (empty: it can): the login buttons say so before they are tapped.
  virtual std::string LoginUnavailableReason() const { return {}; }
  // Raised with the new state when an account is linked or unlinked.
  Platform::Event<bool> onLoginChanged;
};

}  // namespace Tillbrook::Game

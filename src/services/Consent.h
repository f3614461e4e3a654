#pragma once
// What the player has agreed to share. Until the consent dialog has asked, nothing is agreed: the
// player's id stays out of the events sent to outside analytics.
#include <string>

#include "core/BaseAppModule.h"

namespace Corvanta::Privacy {

class ConsentManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  std::string ClassName() const override { return "ConsentManager"; }

  bool UserIdSharing() const { return userIdSharing_; }
  // Set by the consent dialog with the player's answer.
  void SetUserIdSharing(bool agreed) { userIdSharing_ = agreed; }

  // The id when the player agreed to share it; empty otherwise.
  std::string SharedUserId(const std::string& userId) const { return userIdSharing_ ? userId : std::string(); }

 private:
  bool userIdSharing_ = false;
};

}  // namespace Corvanta::Privacy

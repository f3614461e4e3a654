#pragma once
// The developer page over the friend invites (developer builds only): the friends counted here and
// by the server set, an install by invitation faked, the invite and referral keys typed in, and the
// event's saved state dropped.
#ifdef TILLBROOK_DEV_TOOLS
#include <functional>
#include <string>

namespace Tillbrook::Game {

class ViralManager;

class ViralEventTestModule {
 public:
  // The invite key an install by invitation carries in a developer build.
  static constexpr const char* kTestInviteKey = "TbMeAd";

  explicit ViralEventTestModule(std::function<ViralManager*()> manager) : manager_(std::move(manager)) {}

  std::string currentFriendsAmount, remoteFriendsAmount, inviteKey, referralKey;

  void Refresh();
  std::string Status() const;
  // Strict fields, the first that is no whole number stops the action before it wrote anything
  // (false, logged): the friends counted in the record (saved) and those the start-up summary
  // reports (in memory, as the server's next answer would set them).
  bool OnSummaryReceived();
  bool OnInstalledByInvitation();
  bool DropSaves();
  bool OnSetInviteKey();
  bool OnSetReferralId();

 private:
  std::function<ViralManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

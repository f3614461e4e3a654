/*
 * Moves invite state between the profile record and the text fields of a developer page. Refresh
 * fills the fields from the record and the summary; the setting actions write them back and call
 * Notify. The actions do not update the fields, so Refresh has to follow before the page shows
 * their result. Each action finds the record through the manager anew and returns false without
 * one.
 */
#include "events/viral/ViralAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/viral/InviteManagers.h"
#include "events/viral/ViralEvent.h"
#include "platform/engine/Log.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {

namespace {

// A non-null result proves the manager is non-null too, which is why callers use it after testing
// only the record.
ViralData* RecordOf(ViralManager* viral) {
  const auto profile = viral && viral->Services().profile ? viral->Services().profile() : nullptr;
  return profile ? profile->ViralData.get() : nullptr;
}

}  // namespace

void ViralEventTestModule::Refresh() {
  ViralManager* viral = manager_ ? manager_() : nullptr;
  const ViralData* r = RecordOf(viral);
  if (!r) return;
  currentFriendsAmount = std::to_string(r->FriendsAmount);
  remoteFriendsAmount = std::to_string(viral->Inviter() ? viral->Inviter()->GetPendingFiendsAmount() : 0);
  inviteKey = r->InvitationKey;
  referralKey = r->ReferralKey;
}

std::string ViralEventTestModule::Status() const {
  ViralManager* viral = manager_ ? manager_() : nullptr;
  const ViralData* r = RecordOf(viral);
  if (!r) return "The player has no invite record";
  // Claimed is tested before shown, because a claim sets both flags.
  return std::string(viral->IsCurrentMetaGameEventActive() ? "Invites run" : "Invites do not run") + "; friends " +
         std::to_string(r->FriendsAmount) + "; invite key \"" + r->InvitationKey + "\", referral key \"" + r->ReferralKey +
         "\"; welcome " +
         (r->WelcomeFriendClaimed       ? "claimed"
          : r->WelcomeFriendDialogShown ? "shown"
                                        : "not shown");
}

bool ViralEventTestModule::OnSummaryReceived() {
  ViralManager* viral = manager_ ? manager_() : nullptr;
  ViralData* r = RecordOf(viral);
  int32_t here = 0, remote = 0;
  if (!r) return false;
  if (!ParseWholeNumber(currentFriendsAmount, here) || !ParseWholeNumber(remoteFriendsAmount, remote)) {
    Platform::Log::Error("ViralEventTestModule", "OnSummaryReceived: a field holds no whole number; nothing changed");
    return false;
  }
  r->FriendsAmount = std::max(0, here);
  // This count lives in the summary, outside the record. Setting 5 here against 3 above leaves two
  // prizes waiting.
  if (auto* summary = viral->Services().summary.get()) summary->SetViralFriendsAmount(std::max(0, remote));
  r->Notify();
  return true;
}

bool ViralEventTestModule::OnInstalledByInvitation() {
  ViralData* r = RecordOf(manager_ ? manager_() : nullptr);
  if (!r) return false;
  r->InvitationKey = kTestInviteKey;
  // Both flags are cleared so the welcome can run again; the reward still needs the level goal.
  r->WelcomeFriendClaimed = false;
  r->WelcomeFriendDialogShown = false;
  r->Notify();
  return true;
}

bool ViralEventTestModule::DropSaves() {
  ViralData* r = RecordOf(manager_ ? manager_() : nullptr);
  if (!r) return false;
  r->InvitationKey.clear();
  r->ReferralKey.clear();
  r->WelcomeFriendClaimed = false;
  r->WelcomeFriendDialogShown = false;
  // The summary's count stays, so friends it reports wait again from the first stage.
  r->FriendsAmount = 0;
  r->Notify();
  return true;
}

bool ViralEventTestModule::OnSetInviteKey() {
  ViralData* r = RecordOf(manager_ ? manager_() : nullptr);
  if (!r) return false;
  r->InvitationKey = inviteKey;
  r->Notify();
  return true;
}

bool ViralEventTestModule::OnSetReferralId() {
  ViralData* r = RecordOf(manager_ ? manager_() : nullptr);
  if (!r) return false;
  // A key typed here keeps TrySaveViralId from storing the summary's; an empty one lets it in
  // again.
  r->ReferralKey = referralKey;
  r->Notify();
  return true;
}

}  // namespace Tillbrook::Game
#endif

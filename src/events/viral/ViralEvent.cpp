/*
 * Ties the invite event to the live-ops framework: it builds the inviter and invitee sides on one
 * shared config and forwards game moments to them. State lives in the player's profile, and each
 * method fetches it anew and copes with its absence. InitParts has to run first, because until
 * then the config and both sides are null, which the other methods check for. The inviter side is
 * refreshed only while the event is active, whereas the invitee side is served whether it is or
 * not.
 */
#include "events/viral/ViralEvent.h"

#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsEvent.h"

namespace Tillbrook::Game {

void ViralManager::InitParts() {
  config_ = services_.config ? services_.config() : nullptr;
  // A default config stands in when none is supplied, so neither side is ever built on a null
  // pointer.
  if (!config_) config_ = std::make_shared<const ViralConfig>();
  inviter_ = std::make_unique<InviterManager>(services_, config_);
  invitee_ = std::make_unique<InviteeManager>(services_, config_);
}

// The pointer is borrowed from the profile and may be null, so callers must check it and not keep
// it.
BaseEventDataItem* ViralManager::EventRecord() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->ViralData.get() : nullptr;
}

// A run needs the server's referral key besides its time: without the key there is no link to share.
bool ViralManager::IsCurrentMetaGameEventActive() const {
  const auto* record = dynamic_cast<const ViralData*>(EventRecord());
  return LiveopsEventManager::IsCurrentMetaGameEventActive() && record && !record->ReferralKey.empty();
}

void ViralManager::InitEvent(const std::string& eventId) {
  auto* record = dynamic_cast<ViralData*>(EventRecord());
  // Returning before the base call leaves the run uninitialized and the old counts untouched when
  // there is no key.
  if (!record || record->ReferralKey.empty()) return;
  LiveopsEventManager::InitEvent(eventId);
  record->FriendsAmount = 0;
  record->InvitationAmount = 0;
  // Notify comes after both resets, so whoever it tells reads zeros.
  record->Notify();
}

void ViralManager::ActivateEvent(const std::string& eventId) {
  const auto* record = dynamic_cast<const ViralData*>(EventRecord());
  if (!record || record->ReferralKey.empty()) return;
  LiveopsEventManager::ActivateEvent(eventId);
}

bool ViralManager::NeedToShowDialog() const {
  if (!IsCurrentMetaGameEventActive() || !inviter_) return false;
  if (!HasKnowledge(Knowledge::VIRAL_BADGE)) return true;
  // With two friends collected and three pending, 2 < 3 opens the dialog; at three and three it
  // stays closed.
  return inviter_->GetCurrentFriendsAmount() < inviter_->GetPendingFiendsAmount();
}

std::vector<Knowledge> ViralManager::AllFtueKnowledge() {
  return {Knowledge::VIRAL_BADGE, Knowledge::VIRAL_REWARD_INTRODUCING, Knowledge::VIRAL_INVITE_BUTTON_INTRODUCING};
}

std::string ViralManager::GetLinkToMainBadgeTip() const { return config_ ? config_->FtueBadgeTipName : std::string(); }

bool ViralManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

void ViralManager::KnowledgeWasGot(Knowledge knowledge) {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  // Learning the same thing twice stops here, so the profile announces an update only for new
  // knowledge.
  if (!profile || HasKnowledge(knowledge)) return;
  // HasKnowledge reads a missing progress record as nothing learned, so the record is created on
  // first need.
  if (!profile->learningProgressData) profile->learningProgressData = std::make_shared<LearningProgressData>();
  profile->learningProgressData->KnowledgeWasGot(knowledge);
  profile->NotifyAboutUpdating();
}

void ViralManager::OnSceneChanged() {
  if (IsCurrentMetaGameEventActive() && inviter_) inviter_->OnSceneChanged();
  // Outside the active check on purpose of the invitee: registration is attempted on each scene
  // change, even when no run of the player's own is active.
  if (invitee_) invitee_->TryToRegister(invitee_->CompletedLevels());
}

std::vector<Corvanta::Notifications::PushNotificationData> ViralManager::GetIndependentPushes() {
  // A reminder of a welcome bonus is for an invited player who has not collected it.
  const auto* record = dynamic_cast<const ViralData*>(EventRecord());
  if (!config_ || !invitee_ || !record || !record->HasInvitation() || record->WelcomeFriendClaimed) return {};
  const auto reminder =
      WelcomeBonusReminder(*config_, invitee_->CompletedLevels(), TimeManager::Now(), TimeManager::Clock().LocalOffsetSeconds());
  if (!reminder) return {};
  return {Corvanta::Notifications::PushNotificationData(reminder->key, reminder->timestamp)};
}

void ViralManager::OnEndGame(GameSessionModel& gameSessionModel) {
  if (invitee_) invitee_->OnEndGame(gameSessionModel.IsVictory());
}

namespace {
// Constructing this object registers the factory under "Viral" during static initialization; each
// call of the factory makes a separate manager.
const LiveOpsEventRegistration kViral("Viral", [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
  return std::make_shared<ViralManager>(context.Services<ViralServices>());
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(ViralEvent)

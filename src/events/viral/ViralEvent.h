#pragma once
// The invite event ("Viral"): a live-ops event without a calendar of its own, running while the
// player has a referral key from the server. It owns both sides of the invite (events/viral/
// InviteManagers.h): each screen change while it runs asks the server for the friends' count, a won
// level may register the invitee, and while an invited player's goal is not reached it schedules
// the reminder of the welcome bonus (never for a player nobody invited).
#include <memory>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "events/viral/InviteManagers.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"

namespace Tillbrook::Game {

class ViralManager : public LiveopsEventManager, public IHasPushNotification, public IHasEndGameHandler {
 public:
  explicit ViralManager(ViralServices services) : services_(std::move(services)) {}

  void InitParts() override;
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Viral; }
  EventDurationType DurationType() const override { return EventDurationType::None; }
  // The inviter's dialog and the invitee's welcome each come in a bundle of their own.
  static constexpr const char* kInviterBundle = "viral_inviter";
  static constexpr const char* kInviteeBundle = "viral_invitee";
  std::vector<std::string> EssentialBundles() const override { return {kInviterBundle, kInviteeBundle}; }
  BaseEventDataItem* EventRecord() const override;
  bool IsCurrentMetaGameEventActive() const override;
  void InitEvent(const std::string& eventId) override;
  void ActivateEvent(const std::string& eventId) override;
  // Not running: false; the badge not yet learned: true; otherwise while a friend's prize waits.
  bool NeedToShowDialog() const override;
  void OnSceneChanged() override;

  // The event's tutorial: the badge, the dialog's main prize, the dialog's invite button.
  static std::vector<Knowledge> AllFtueKnowledge();
  // The badge tip's template.
  std::string GetLinkToMainBadgeTip() const;
  // What the player has learned of it, kept in the profile.
  bool HasKnowledge(Knowledge knowledge) const;
  void KnowledgeWasGot(Knowledge knowledge);

  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t, int64_t) override { return {}; }
  std::vector<Corvanta::Notifications::PushNotificationData> GetIndependentPushes() override;
  void OnEndGame(GameSessionModel& gameSessionModel) override;

  const std::shared_ptr<const ViralConfig>& Config() const { return config_; }
  const ViralServices& Services() const { return services_; }
  InviterManager* Inviter() const { return inviter_.get(); }
  InviteeManager* Invitee() const { return invitee_.get(); }

 private:
  ViralServices services_;
  std::shared_ptr<const ViralConfig> config_;
  std::unique_ptr<InviterManager> inviter_;
  std::unique_ptr<InviteeManager> invitee_;
};

}  // namespace Tillbrook::Game

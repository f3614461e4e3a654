/*
 * Runs both sides of a friend invite over one record in the player's profile, looked up again for
 * each operation and announced with Notify after a change. For the inviter two counts decide:
 * friends already collected, kept in the record, and friends the server reports, kept in the
 * summary; a prize waits while the first is below the second. CollectNextStage grants through the
 * reward manager, whose completion hook comes back to raise the collected count. For the invitee,
 * conversion data yields the invitation key, and registration follows once the level goal is met.
 * Server calls run as routines, each with a flag that holds off a second while an answer is
 * pending.
 */
#include "events/viral/InviteManagers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "events/viral/ViralRequests.h"
#include "platform/engine/Log.h"
#include "platform/services/ShareSheet.h"
#include "server/BackendServer.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kInviteManagersArea = "#";

std::shared_ptr<ViralData> InviteManagersRecordOf(const ViralServices& s) {
  // The accessor may be unset or return null; both end as a null record, so callers have a single
  // result to test.
  const auto profile = s.profile ? s.profile() : nullptr;
  if (!profile) return nullptr;
  return profile->ViralData;
}

}  // namespace

// ---- granters ----

ViralRewardManager::ViralRewardManager(RewardServices services, std::shared_ptr<const ViralConfig> config,
                                       InviterManager& inviter)
    : BaseRewardManager(std::move(services)), config_(std::move(config)), inviter_(inviter) {}

// Must run before a grant, because GetRewards only hands out what was stored here. Without a
// config the list is empty, which CollectNextStage takes as nothing to collect.
void ViralRewardManager::SetRewardByProgress(int32_t current) {
  rewards_ = config_ ? config_->StageRewards(current) : std::vector<RewardData>{};
}

// The friend is counted here, not in CollectNextStage, so a chest dialog granting through the
// shared manager moves the count too. Clearing the list leaves no prize until the next
// SetRewardByProgress.
void ViralRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  rewards_.clear();
  inviter_.AddFriends(1);
}

std::vector<RewardData> WelcomeFriendRewardManager::GetRewards() {
  return config_ ? config_->WelcomeFriendRewards : std::vector<RewardData>{};
}

// ---- inviter ----

InviterManager::InviterManager(ViralServices services, std::shared_ptr<const ViralConfig> config)
    : services_(std::move(services)), config_(std::move(config)), host_(std::make_unique<Platform::RoutineHost>()) {
  TrySaveViralId();
  rewardManager_ = std::make_shared<ViralRewardManager>(services_.rewards, config_, *this);
  // Subscribes only if the call above left no key stored. The subscription lasts for one
  // announcement, whether or not that summary brings a key.
  const auto record = Record();
  if (auto* summary = services_.summary.get(); summary && (!record || record->ReferralKey.empty()))
    summaryHandler_ = summary->SummaryReceivedEvent.Add([this] {
      if (auto* s = services_.summary.get()) s->SummaryReceivedEvent.Remove(summaryHandler_);
      summaryHandler_ = 0;
      TrySaveViralId();
    });
}

// The handler captures this object, so it has to be removed before the object goes; the handle
// gives null if the summary went first.
InviterManager::~InviterManager() {
  if (auto* summary = services_.summary.get(); summary && summaryHandler_) summary->SummaryReceivedEvent.Remove(summaryHandler_);
}

std::shared_ptr<ViralData> InviterManager::Record() const { return InviteManagersRecordOf(services_); }

void InviterManager::Save() const {
  if (const auto r = Record()) r->Notify();
}

// The first key stays: a later summary with another one does not replace it, so repeated calls
// change nothing.
void InviterManager::TrySaveViralId() {
  const auto record = Record();
  auto* summary = services_.summary.get();
  if (!record || !record->ReferralKey.empty() || !summary) return;
  const std::string& key = summary->Summary().viralData.referralKey;
  if (key.empty()) return;
  record->ReferralKey = key;
  Save();
}

int32_t InviterManager::GetCurrentFriendsAmount() const {
  const auto r = Record();
  return r ? r->FriendsAmount : 0;
}

// Reads the summary's copy in memory, which RequestFriends refreshes. Without a summary it is 0,
// so no prize waits.
int32_t InviterManager::GetPendingFiendsAmount() const {
  auto* summary = services_.summary.get();
  return summary ? summary->Summary().viralData.friendsAmount : 0;
}

int32_t InviterManager::GetInvitationAmount() const {
  const auto r = Record();
  return r ? r->InvitationAmount : 0;
}

std::string InviterManager::GetInviteLink() const {
  const auto r = Record();
  auto* summary = services_.summary.get();
  if (!r || r->ReferralKey.empty() || !summary) return {};
  const auto* versions = summary->Summary().ClientVersion();
  if (!versions || !versions->data || versions->data->inviteUrl.empty()) return {};
  return Corvanta::Core::Utils::CStringUtils::FormatTemplate(versions->data->inviteUrl, {r->ReferralKey});
}

void InviterManager::Share() {
  if (const auto r = Record()) {
    // Counted before the sheet opens, so the number tells attempts: a share the player cancels is
    // included.
    ++r->InvitationAmount;
    Save();
  }
  host_->Start(ShareRoutine(), "InviterManager.Share");
}

Platform::Routine InviterManager::ShareRoutine() {
  co_await Platform::EndOfFrame{};
  const std::string text = Corvanta::Core::Utils::CStringUtils::FormatTemplate(
      Tillbrook::Utils::StringUtils::Localize("viral_message"), {GetInviteLink()});
  if (!services_.share) {
    Platform::Log::Warning(kInviteManagersArea, "no share sheet; the invitation is not shared");
    co_return;
  }
  // The callback takes its own copy of the sender instead of this object, since the sheet may
  // answer after the manager is gone.
  auto send = services_.send;
  services_.share->Share(text, [send](Platform::Share::ShareResult result, const std::string& app) {
    const std::string name = Platform::Share::ResultName(result);
    Platform::Log::Info(kInviteManagersArea, "Share result: " + name + ", selected app: " + app);
    Corvanta::Analytics::HACustomEvent event("sharingResult");
    event.AddParams("appBundleId", app);
    event.AddParams("result", name);
    if (send) send(event);
  });
}

void InviterManager::AddFriends(int32_t friends) {
  const auto r = Record();
  // The collected count can only grow here. The event below carries the new total: 1 friend added
  // to 4 reports 1 and 5.
  if (!r || friends <= 0) return;
  r->FriendsAmount += friends;
  Save();
  Corvanta::Analytics::HACustomEvent event("getViralGift");
  event.AddParams("friendsAmount", friends);
  event.AddParams("totalFriendsInvited", r->FriendsAmount);
  event.AddParams("invitationsSent", r->InvitationAmount);
  if (services_.send) services_.send(event);
}

void InviterManager::OnSceneChanged() {
  if (!requesting_) host_->Start(RequestFriends(), "InviterManager.RequestFriends");
}

Platform::Routine InviterManager::RequestFriends() {
  BackendServer* server = services_.server ? services_.server() : nullptr;
  const auto r = Record();
  if (!server || !server->IsOnline() || !r || r->ReferralKey.empty()) co_return;
  // Set only after the checks, so an early return leaves the flag clear and the next scene change
  // can try again.
  requesting_ = true;
  auto request = std::make_shared<GetViralDataRequest>(r->ReferralKey);
  co_await server->SendRoutine(request);
  requesting_ = false;
  // The summary is looked up after the wait because it may have gone meanwhile. A failed request
  // leaves the earlier count in place.
  if (auto* summary = services_.summary.get(); request->Success() && summary)
    summary->SetViralFriendsAmount(request->Response().friendsAmount);
  request->Destroy();
}

// Collects one stage per call. With 3 collected and 5 reported, the first call grants the stage of
// count 3 and the hook raises the count to 4; the second grants the stage of 4; the third returns
// none.
std::optional<int32_t> InviterManager::CollectNextStage(const IRewardDropContainer* container) {
  const int32_t current = GetCurrentFriendsAmount();
  if (!config_ || current >= GetPendingFiendsAmount()) return std::nullopt;
  rewardManager_->SetRewardByProgress(current);
  // A stage without a prize is not collected: the count stays before it.
  if (rewardManager_->GetRewards().empty()) return std::nullopt;
  // Chosen by the count before the grant, since the raised count already belongs to the next
  // stage.
  const int32_t chest = config_->ChestType(current);
  rewardManager_->ApplyRewards(container);
  // An unchanged count means the completion hook added no friend during ApplyRewards, so no chest
  // is reported.
  if (GetCurrentFriendsAmount() == current) return std::nullopt;
  return chest;
}

// ---- invitee ----

InviteeManager::InviteeManager(ViralServices services, std::shared_ptr<const ViralConfig> config)
    : services_(std::move(services)), config_(std::move(config)), host_(std::make_unique<Platform::RoutineHost>()) {
  rewardManager_ = std::make_unique<WelcomeFriendRewardManager>(services_.rewards, config_);
  const std::string stored = services_.storedConversion ? services_.storedConversion() : std::string();
  if (stored.empty()) {
    if (services_.conversion)
      conversionHandler_ = services_.conversion->Add([this](const std::string& text) { OnReceivedConversionData(text); });
  } else {
    OnReceivedConversionData(stored);
  }
  // Needed for a key saved at an earlier start: OnReceivedConversionData returns early when the
  // record already has an invitation and never reaches its own attempt.
  TryToRegister(CompletedLevels());
}

InviteeManager::~InviteeManager() {
  if (services_.conversion && conversionHandler_) services_.conversion->Remove(conversionHandler_);
}

std::shared_ptr<ViralData> InviteeManager::Record() const { return InviteManagersRecordOf(services_); }

void InviteeManager::Save() const {
  if (const auto r = Record()) r->Notify();
}

int32_t InviteeManager::CompletedLevels() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->CompleteLevelsAmount() : 0;
}

void InviteeManager::OnReceivedConversionData(const std::string& conversionData) {
  // Unsubscribing comes first, so one announcement is handled at most, even if its data turns out
  // unusable. The id is 0 when the text came from the stored record.
  if (services_.conversion && conversionHandler_) services_.conversion->Remove(conversionHandler_);
  conversionHandler_ = 0;
  const auto r = Record();
  // The first invitation wins; later conversion data cannot change who invited the player.
  if (!r || r->HasInvitation()) return;
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  const auto j = nlohmann::json::parse(conversionData, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Platform::Log::Warning(kInviteManagersArea,
                           "ViralManager.onConversionDataSuccess catch error: the conversion data is not a JSON object");
    return;
  }
  std::string invite;
  // A missing or non-string value leaves the key empty, and the record is then not touched.
  if (auto it = j.find("af_invite"); it != j.end() && it->is_string()) invite = it->get<std::string>();
  Platform::Log::Info(kInviteManagersArea, "OnReceivedConversionData af_invite: " + invite + ".");
  if (!invite.empty()) {
    r->InvitationKey = invite;
    Save();
  }
  TryToRegister(CompletedLevels());
}

// Can be called at any moment, since each condition is tested anew. With a goal of 10 levels, 9
// stops here and 10 starts the request.
void InviteeManager::TryToRegister(int32_t completedLevels) {
  const auto r = Record();
  if (!config_ || !r || registering_ || r->IsReferralRegistered || !r->HasInvitation()) return;
  if (!config_->Requirements.IsRequirementsPassed(completedLevels)) return;
  host_->Start(Register(), "InviteeManager.Register");
}

void InviteeManager::OnEndGame(bool victory) {
  // Only a won level is completed; a level left for the map counts for nothing.
  if (victory) TryToRegister(CompletedLevels());
}

Platform::Routine InviteeManager::Register() {
  BackendServer* server = services_.server ? services_.server() : nullptr;
  const auto r = Record();
  if (!server || !server->IsOnline() || !r || !r->HasInvitation()) co_return;
  registering_ = true;
  auto request = std::make_shared<FriendRegisterRequest>(r->InvitationKey);
  co_await server->SendRoutine(request);
  registering_ = false;
  // A refusal is no registration: the next start, attribution, won level or map opening asks again.
  if (request->Success()) {
    // Looked up again because the profile may have changed during the wait.
    if (const auto record = Record()) {
      record->IsReferralRegistered = true;
      Save();
    }
  }
  request->Destroy();
}

bool InviteeManager::NeedToShowWelcomeFriendDialog() const {
  const auto r = Record();
  return r && r->HasInvitation() && !r->WelcomeFriendDialogShown;
}

// Unlike the welcome dialog, this one also waits for the level goal.
bool InviteeManager::NeedToShowWelcomeRewardDialog() const {
  const auto r = Record();
  return r && config_ && r->HasInvitation() && !r->WelcomeFriendClaimed &&
         config_->Requirements.IsRequirementsPassed(CompletedLevels());
}

void InviteeManager::OnWelcomeDialogShown() {
  if (const auto r = Record()) {
    r->WelcomeFriendDialogShown = true;
    Save();
  }
}

void InviteeManager::OnWelcomeRewardClaimed() {
  if (const auto r = Record()) {
    // Claiming counts as having seen the welcome dialog, so it does not appear after the reward.
    r->WelcomeFriendDialogShown = true;
    r->WelcomeFriendClaimed = true;
    Save();
  }
}

// ---- reminders ----

std::optional<WelcomeReminder> WelcomeBonusReminder(const ViralConfig& config, int32_t completedLevels, int64_t nowMs,
                                                    int64_t utcOffsetSeconds) {
  const int32_t goal = config.Requirements.Levels;
  if (completedLevels >= goal || config.NotificationHours.empty()) return std::nullopt;
  constexpr int64_t kHourMs = 3'600'000, kDayMs = 24 * kHourMs;
  // Moves the time to the device's clock, so that whole days and hours below are local ones.
  const int64_t localMs = nowMs + utcOffsetSeconds * 1000;
  // Integer division rounds toward zero, so negative times are shifted to round down: -1 ms gives
  // day -1 and hour 23, not day 0.
  const int64_t dayStart = (localMs >= 0 ? localMs / kDayMs : (localMs - kDayMs + 1) / kDayMs) * kDayMs;
  const int64_t hourNow = (localMs - dayStart) / kHourMs;
  // The last listed hour later than now, today; else the first listed hour, tomorrow.
  std::optional<int32_t> hour;
  // An hour already begun does not count. With hours 12, 18 and 20, local 10:30 gives 20:00 today,
  // and local 20:10 gives 12:00 tomorrow.
  for (int32_t h : config.NotificationHours)
    if (h > hourNow) hour = h;
  const int64_t localAt = hour ? dayStart + *hour * kHourMs : dayStart + kDayMs + config.NotificationHours.front() * kHourMs;
  WelcomeReminder reminder;
  // With a goal of 10, 8 completed levels give the first key and 9 the second.
  reminder.key = completedLevels < goal - 1 ? "InviteBonus1" : "InviteBonus2";
  // Back to UTC: 20:00 local at an offset of 7200 seconds becomes 18:00.
  reminder.timestamp = localAt - utcOffsetSeconds * 1000;
  return reminder;
}

}  // namespace Tillbrook::Game

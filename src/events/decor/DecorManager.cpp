/*
 * Runs the garden event on top of the calendar event base: it keeps the run's record in the
 * player's profile, turns wins in a row into event currency, and spends that currency on upgrades
 * whose completed stages pay chests. InitParts comes first, since it makes the record, the upgrade
 * manager and the reward manager the rest relies on. Rounds reach the count through
 * TryUpdateVictoryCount, which OnEndGame, RefreshEvent and CountRoundForLevelEnd share, and
 * badgeState_ carries the outcome to the badge. Buy leads from currency to upgrade, stage and
 * chest.
 */
#include "events/decor/DecorManager.h"

#include <algorithm>
#include <utility>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kDecorManagerArea = "Decor::";
}  // namespace

std::string BadgeStateName(BadgeStates state) {
  switch (state) {
    case BadgeStates::AppearSilent: return "AppearSilent";
    case BadgeStates::Appear: return "Appear";
    case BadgeStates::Lose: return "Lose";
    case BadgeStates::None: return "None";
    case BadgeStates::One: return "One";
    case BadgeStates::Two: return "Two";
    case BadgeStates::Three: return "Three";
    case BadgeStates::Win: return "Win";
    case BadgeStates::Completed: return "Completed";
  }
  // Reached by a value outside the enumeration, which a cast from a stored number can produce.
  return "None";
}

DecorRewardManager::DecorRewardManager(RewardServices services, const DecorManager& manager)
    : BaseRewardManager(std::move(services)), manager_(manager) {}

std::vector<RewardData> DecorRewardManager::GetRewardsForStage(int32_t stage) const {
  const auto config = manager_.Config();
  // A stage outside the list has no rewards; GetRewards relies on this when its stage - 1 comes to
  // -1.
  if (!config || stage < 0 || stage >= static_cast<int32_t>(config->DecorationStagesList.size())) return {};
  return config->DecorationStagesList[static_cast<size_t>(stage)].RewardDatas;
}

// Meant for the moment after a purchase, when the stage has already moved on: with the current
// stage at 3, the chest of index 2 is returned. Once the event is completed, the current stage
// itself is used.
std::vector<RewardData> DecorRewardManager::GetRewards() {
  const UpgradeManager* upgrades = manager_.Upgrades();
  if (!upgrades) return {};
  const int32_t stage = upgrades->GetCurrentStage();
  return GetRewardsForStage(upgrades->IsEventCompleted() ? stage : stage - 1);
}

DecorManager::DecorManager(DecorServices services) : decor_(std::move(services)) {}
DecorManager::~DecorManager() = default;

std::shared_ptr<UserProfileData> DecorManager::ProfileRecord() const {
  if (decor_.profile) return decor_.profile();
  return Profile();
}

// The pointer belongs to the profile and may be null, so callers fetch it afresh and test it.
DecorUserData* DecorManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->DecorUserData.get() : nullptr;
}

BaseEventDataItem* DecorManager::EventRecord() const { return Record(); }

int32_t DecorManager::CurrentCollectedCurrency() const {
  const DecorUserData* r = Record();
  return r ? r->currentCollectedCurrency : 0;
}

int32_t DecorManager::WinsInARow() const {
  const auto profile = ProfileRecord();
  return profile ? profile->WinInRowAmount() : 0;
}

void DecorManager::InitParts() {
  config_ = decor_.config ? decor_.config() : nullptr;
  links_ = decor_.links ? decor_.links() : nullptr;
  if (!config_ || !config_->IsUsable())
    Platform::Log::Error(kDecorManagerArea,
                         "no usable configuration (upgrades, phases, stages and chests that agree): the garden stays closed");
  // An empty links object stands in, so links_ is not null after this point.
  if (!links_) links_ = std::make_shared<DecorationLinksConfig>();
  const auto profile = ProfileRecord();
  if (profile && !profile->DecorUserData) {
    profile->DecorUserData = std::make_shared<DecorUserData>();
    profile->NotifyAboutUpdating();
  }
  // The record is handed over as a callback rather than a pointer, so each read goes to the record
  // the profile holds at that time. Both callbacks capture this manager, which owns the upgrade
  // manager.
  if (!upgrades_)
    upgrades_ = std::make_unique<UpgradeManager>(
        config_, [this] { return Record(); },
        [this](const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
               const std::vector<std::pair<std::string, int64_t>>& numbers) { Send(name, texts, numbers); });
  if (!rewards_)
    rewards_ = std::make_unique<DecorRewardManager>(decor_.rewards ? *decor_.rewards : RewardServices::Default(), *this);
  const DecorUserData* record = Record();
  // The state is rebuilt from the stored count alone, so a Lose or Win still waiting to be shown
  // is not brought back.
  badgeState_ = static_cast<BadgeStates>(record ? record->completeLevelInARow : 0);
}

bool DecorManager::CheckSuitableEvent(std::string& eventId) const {
  // An unusable configuration closes the event before the calendar is even asked.
  if (!config_ || !config_->IsUsable()) return false;
  return BaseCalendarEventManager::CheckSuitableEvent(eventId);
}

void DecorManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  DecorUserData* record = Record();
  if (!record) return;
  // A run whose calendar names no skin is the garden's.
  if (record->model.skinId.empty()) record->model.skinId = kFallbackSkin;
  record->badgeDisappear = false;
  record->currentCollectedCurrency = config_ ? config_->startingEventCurrency : 0;
  record->stagesBought.clear();
  record->completeLevelInARow = 0;
  record->lastCollectedCurrency = 0;
  // Taking the present streak as already seen keeps wins from before the run out of its count.
  record->lastSavedWinsInARow = WinsInARow();
  badgeState_ = BadgeStates::None;
  record->Notify();
  // The welcome shows again for every run; the guide's tasks are learned once per player.
  if (const auto profile = ProfileRecord(); profile && profile->learningProgressData)
    profile->learningProgressData->Drop(Knowledge::DECOR_OPEN);
}

void DecorManager::RefreshEvent() {
  BaseCalendarEventManager::RefreshEvent();
  // Catches up with a streak that changed since the last check; with no change it does nothing.
  TryUpdateVictoryCount();
}

void DecorManager::LogEventStop() {
  Send("tournamentResults", {{"type", "Decor"}},
       {{"stage", upgrades_ ? upgrades_->GetCurrentStage() : 0}, {"currency", CurrentCollectedCurrency()}});
}

// The calendar entry's skin comes first, the stored id second. FallBackToGardenSkin changes just
// the stored id, so this can still name the entry's skin while SkinName gives the fallback.
std::string DecorManager::GetSkin() const {
  const EventModel& model = Model();
  if (model.Entry && !model.Entry->Skin.empty()) return model.Entry->Skin;
  return model.skinId;
}

std::string DecorManager::SkinName() const {
  const DecorUserData* r = Record();
  return r ? r->model.skinId : std::string();
}

bool DecorManager::IsLearned(Knowledge k) const {
  const auto profile = ProfileRecord();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(k);
}

void DecorManager::LearnKnowledge(Knowledge k) {
  const auto profile = ProfileRecord();
  if (profile && profile->learningProgressData && !profile->learningProgressData->Has(k))
    profile->learningProgressData->KnowledgeWasGot(k);
}

void DecorManager::SendLearning(const std::string& step) {
  Send("tournamentLearning", {{"tournamentStep", step}, {"type", "Decor"}}, {});
}

void DecorManager::SendLearningDone(const std::string& name, int32_t completedLevels) {
  Send("learning", {{"name", name}}, {{"level", completedLevels}});
}

// InitEvent drops DECOR_OPEN, so this turns true again for a new run until the welcome is learned.
bool DecorManager::NeedToShowStartingFlow() const { return IsCurrentMetaGameEventActive() && !IsLearned(Knowledge::DECOR_OPEN); }

bool DecorManager::NeedToShowLastFtue() const {
  return IsLearned(Knowledge::DECOR_SECOND_TASK) && !IsLearned(Knowledge::DECOR_EARN_POINTS);
}

void DecorManager::GotLastFtueKnowledge() {
  LearnKnowledge(Knowledge::DECOR_EARN_POINTS);
  needToShowEndOfFtue_ = false;
}

std::string DecorManager::BrokenSkinReport(const std::string& error) const {
  std::string bundles;
  const EventBundleLoader* loader = BundleLoader();
  for (const std::string& b : loader ? loader->Bundles() : EssentialBundles())
    bundles += b + " is " + ((!loader || loader->IsBundlePresent(b)) ? "available" : "not available") + ". ";
  return "Fail to create decor skinId " + SkinName() + ", " + GetSkin() + ". Bundles status " + bundles + ": " + error;
}

void DecorManager::FallBackToGardenSkin() {
  DecorUserData* record = Record();
  if (!record) return;
  record->model.skinId = kFallbackSkin;
  record->Notify();
}

void DecorManager::ResetEvent() { ActivateEvent(Model().currentEventId); }

// The start and middle pushes need no active run, the end pushes do, and they depend on progress:
// stage 2 adds DecorEnd1, and stage 5 adds DecorEnd3 as well. DecorEnd3 is counted back from the
// event's end, the others forward from its start.
std::vector<Corvanta::Notifications::PushNotificationData> DecorManager::GetPushesForTimeInterval(int64_t eventStart,
                                                                                                  int64_t eventEnd) {
  if (!IsRequirementsPassed()) return {};
  std::vector<Corvanta::Notifications::PushNotificationData> out{{"DecorStart", eventStart},
                                                                 {"DecorMiddle", eventStart + kMiddlePushAfterMs}};
  if (!IsCurrentMetaGameEventActive() || !upgrades_) return out;
  const int32_t stage = upgrades_->GetCurrentStage();
  if (stage >= 2) out.emplace_back("DecorEnd1", eventStart + kEndPushAfterMs);
  if (stage >= 5) out.emplace_back("DecorEnd3", eventEnd - kLastDayPushBeforeEndMs);
  return out;
}

// Compares the profile's win streak with the one last seen and acts on a difference, adding at
// most one win per call. With 4 saved and a streak of 5 after a victory, the count rises by one;
// with 4 saved and a streak of 1 after a victory, it restarts at one.
void DecorManager::TryUpdateVictoryCount() {
  DecorUserData* record = Record();
  if (!record) return;
  const int32_t wins = WinsInARow();
  if (wins == record->lastSavedWinsInARow) return;
  const bool lostSince = wins < record->lastSavedWinsInARow;
  // Saved whatever the outcome below, so a second call for the same round returns early and cannot
  // count it twice.
  record->lastSavedWinsInARow = wins;
  const std::optional<GameResultTypes> last = decor_.lastRoundResult ? decor_.lastRoundResult() : std::nullopt;
  if (lostSince && wins > 0 && last && GameResult::IsVictory(*last)) {
    // A loss came since the last check and wins after it: the count starts over from those wins'
    // last, never carrying on across the loss.
    record->completeLevelInARow = 0;
    AddLevelInRow();
  } else if (!last) {
    // Without a known result the change cannot be credited as a win; the badge state is left as it
    // was.
    record->completeLevelInARow = 0;
  } else if (GameResult::IsVictory(*last)) {
    AddLevelInRow();
  } else {
    record->completeLevelInARow = 0;
    badgeState_ = BadgeStates::Lose;
  }
  record->Notify();
}

// Adds one win and, at kWinsForAward, pays the award and starts over from zero. The stored count
// then reads the same as after a loss, so the Win state is what tells the badge of the award.
void DecorManager::AddLevelInRow() {
  DecorUserData* record = Record();
  if (!record) return;
  record->completeLevelInARow += 1;
  if (record->completeLevelInARow >= kWinsForAward) {
    const int32_t award = config_ ? config_->currencyForThreeLevels : 0;
    record->completeLevelInARow = 0;
    record->lastCollectedCurrency = award;
    record->currentCollectedCurrency += award;
    if (ActionManager* actions = decor_.actions ? decor_.actions() : nullptr)
      actions->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectEventCurrencyDecor,
                                                           GameEventActionPayload{.filter = {}, .amount = award}));
    std::vector<std::pair<std::string, int64_t>> numbers{{"amount", award}};
    if (const int32_t stage = upgrades_ ? upgrades_->GetCurrentStage() : 0; stage >= 1) numbers.emplace_back("stage", stage);
    Send("getTournamentCurrency", {{"type", "Decor"}}, numbers);
    badgeState_ = BadgeStates::Win;
  } else {
    // The cast works because the states One and Two have the values 1 and 2.
    badgeState_ = static_cast<BadgeStates>(record->completeLevelInARow);
  }
  record->Notify();
}

// Reading has a side effect: a Lose is handed out once and becomes None, so the next read does not
// repeat the loss. A Win stays until another round changes it. A finished garden answers Completed
// and leaves the stored state untouched.
BadgeStates DecorManager::GetBadgeState() {
  if (upgrades_ && upgrades_->IsEventCompleted()) return BadgeStates::Completed;
  const BadgeStates state = badgeState_;
  if (state == BadgeStates::Lose) badgeState_ = BadgeStates::None;
  return state;
}

void DecorManager::OnEndGame(GameSessionModel&) {
  // Read directly, since GetBadgeState would use up a pending Lose, and before the update below
  // can overwrite it.
  stateBeforeBooking_ = badgeState_;
  TryUpdateVictoryCount();
  roundBookedBeforeDialog_ = true;
}

// Gives the dialog the states before and after the round, each plus one: One to Two is 2 and 3,
// Two to Win is 3 and 5. A call clears the booked flag, may count the round and may use up a Lose,
// so a second call for the same dialog can answer differently.
std::optional<DecorManager::LevelEndStep> DecorManager::CountRoundForLevelEnd(bool wonRoundNotBookedYet) {
  // Cleared ahead of the early return, so a dialog that gets no step does not leave the flag set.
  const bool booked = std::exchange(roundBookedBeforeDialog_, false);
  if (!IsCurrentMetaGameEventActive() || !upgrades_ || upgrades_->IsEventCompleted()) return std::nullopt;
  LevelEndStep step;
  BadgeStates before = booked ? stateBeforeBooking_ : GetBadgeState();
  // The award showed in the dialog of the round that paid it; the count goes on from none.
  if (before == BadgeStates::Win) before = BadgeStates::None;
  // Had Win stayed, the next win would read 5 to 2, and the badge would take that drop for a loss.
  step.prevMultiplier = static_cast<int32_t>(before) + 1;
  // Does nothing when OnEndGame has already counted this streak.
  TryUpdateVictoryCount();
  const DecorUserData* record = Record();
  if (wonRoundNotBookedYet && !booked && record) {
    // The dialog came before its round was booked: it shows the win the booking will count.
    const int32_t next = record->completeLevelInARow + 1;
    // Looks ahead without touching the record: a stored count of 1 gives next 2 and multiplier 3.
    step.newMultiplier = (next >= kWinsForAward ? static_cast<int32_t>(BadgeStates::Win) : next) + 1;
  } else {
    step.newMultiplier = static_cast<int32_t>(GetBadgeState()) + 1;
  }
  return step;
}

void DecorManager::Grant(const std::vector<RewardData>& rewards) {
  if (rewards.empty()) return;
  if (decor_.grant) {
    decor_.grant(rewards);
  } else {
    // A granter over the game's services as they are now (they are set after the modules are made);
    // it pays the stage just completed, the list the purchase took.
    DecorRewardManager granter(decor_.rewards ? *decor_.rewards : RewardServices::Default(), *this);
    granter.ApplyRewards(nullptr);
  }
}

// Buys an upgrade that is on offer and affordable during an active run; otherwise the Purchase
// goes back unfilled and nothing is changed or sent.
DecorManager::Purchase DecorManager::Buy(int32_t index) {
  Purchase p;
  DecorUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record || !profile || !upgrades_ || !IsCurrentMetaGameEventActive()) return p;
  if (!upgrades_->IsOnOffer(index) || !upgrades_->IsEnoughForUpgrade(index)) return p;
  // Stage and phase are taken before Decorate, because comparing them afterwards is how a
  // completed stage or a new phase is noticed.
  const int32_t stageBefore = upgrades_->GetCurrentStage();
  const int32_t phaseBefore = upgrades_->GetCurrentPhase();
  p.price = upgrades_->GetPriceForUpgrade(index);
  {
    // The upgrade, its price and a completed stage's chest reach the profile in one write.
    DataItem::NotifyHold hold(*profile);
    upgrades_->Decorate(index);
    p.completed = upgrades_->IsEventCompleted();
    // Completion is tested on its own, so the last stage counts even if the stage number does not
    // move.
    p.stageCompleted = p.completed || upgrades_->GetCurrentStage() != stageBefore;
    p.newPhase = upgrades_->GetCurrentPhase() != phaseBefore;
    if (p.stageCompleted) {
      // This has to follow Decorate, as GetRewards picks the chest from the stage just reached.
      p.chest = rewards_ ? rewards_->GetRewards() : std::vector<RewardData>{};
      Grant(p.chest);
    }
    profile->NotifyAboutUpdating();
  }
  p.bought = true;
  // Sent after the write hold has ended, with the stage the purchase was made in rather than the
  // one it led to.
  Send("decorate", {}, {{"stage", stageBefore}, {"amount", p.price}});
  if (p.stageCompleted) Send("stageComplete", {{"type", "decor"}}, {{"stage", stageBefore}});
  return p;
}

namespace {
// Registers the factory while static objects are initialised. A profile or action source already
// set in the services is kept; the context fills in the ones left empty.
const LiveOpsEventRegistration kDecor("Decor", [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
  DecorServices s = context.Services<DecorServices>();
  if (!s.profile) s.profile = context.profile;
  if (!s.actions) s.actions = context.actions;
  return std::make_shared<DecorManager>(std::move(s));
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DecorManager)

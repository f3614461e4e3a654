/*
 * Keeps a task running in each numbered slot: it draws tasks from configuration, counts them
 * through live-ops trackers and mirrors their state in the user's record. A Mission joins one
 * tracker to its data, MissionsModel owns the live Missions by slot, and MissionsController draws,
 * starts, stops and pays them. Progress flows from the tracker to the Mission, then to the
 * controller, which updates the record before telling its own listeners. Init must run before
 * tasks can be drawn. RefreshMissions then decides whether to reset, resume or fill the slots, so
 * the record, not the model, is what carries tasks across a restart.
 */
#include "events/battlepass/AdventureBoxMissions.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/UserProfileData.h"
#include "events/battlepass/AdventureBoxAnalytics.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "liveops/GameEventTrackers.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kAdventureBoxMissionsArea = "AdventureBox";
constexpr int64_t kDaySeconds = 86'400;

// Event types are bit masks, so one shared bit is enough to put a kind in a group, and a type of 0
// belongs to none.
bool Within(GameEventType type, GameEventType mask) { return (static_cast<int32_t>(type) & static_cast<int32_t>(mask)) != 0; }
GameEventType TypeOf(int32_t stored) { return static_cast<GameEventType>(stored); }
}  // namespace

// --- one mission ---

Mission::Mission(GameEventTrackerBase* tracker, MissionData data) : tracker_(tracker), data_(std::move(data)) {
  // Without a tracker the mission still holds its data but counts nothing, and its target reads as
  // 0.
  if (!tracker_) return;
  // The tracker takes the record's state; a record already at its target completes it at once,
  // before anyone listens.
  tracker_->InitTracker(data_.filter, data_.targetProgress, data_.currentProgress, data_.completeProcessed);
}

// The tracker may be gone with the live-ops module (the application's end): only the
// subscriptions, which outlive their events safely, are let go here.
Mission::~Mission() {
  completed_ = Platform::Subscription();
  progress_ = Platform::Subscription();
}

// The tracker gets the value as given, while the stored count is floored at zero: -3 is kept as 0.
void Mission::SetCurrentProgress(int32_t progress) {
  if (tracker_) tracker_->SetCurrentAmount(progress);
  data_.currentProgress = std::max(progress, 0);
}

int32_t Mission::TargetProgress() const { return tracker_ ? tracker_->targetAmount : 0; }

// A target of 0, which is also what a mission without a tracker reports, gives 0 instead of a
// division by zero. The upper end is not clamped: 3 of 4 gives 0.75, but 5 of 4 gives 1.25.
float Mission::CurrentProgressNormalized() const {
  const int32_t target = TargetProgress();
  return target <= 0 ? 0.0f : static_cast<float>(data_.currentProgress) / static_cast<float>(target);
}

// The flag lives twice, in the data copied to the record and in the tracker, and must change in
// both together.
void Mission::SetCompleteProcessed(bool processed) {
  data_.completeProcessed = processed;
  if (tracker_) tracker_->completeProcessed = processed;
}

// Both subscriptions are made before the tracker starts, so an event raised by the start itself is
// heard. The lambdas capture this, so a Mission must stay at one address while it tracks, which
// holding it by unique_ptr ensures. A mission already at its target subscribes but does not start
// its tracker.
void Mission::StartTracking() {
  if (!tracker_) return;
  completed_ = tracker_->CompletedEvent.Subscribe([this] { MissionCompleteEvent.Invoke(*this); });
  progress_ = tracker_->ProgressChangedEvent.Subscribe([this](int32_t amount) { OnProgress(amount); });
  if (!data_.IsCompleted()) tracker_->StartTracking();
}

void Mission::StopTracking() {
  completed_ = Platform::Subscription();
  progress_ = Platform::Subscription();
  if (tracker_) tracker_->StopTracking();
}

// Lets go of the tracker without deleting it, because the live-ops module creates and destroys
// trackers. Call this before the tracker is destroyed, or the Mission would keep a dangling
// pointer.
void Mission::Destroy() {
  StopTracking();
  tracker_ = nullptr;
}

void Mission::OnProgress(int32_t amount) {
  // A completed task keeps its count: the live-ops module starts every tracker again with each
  // round, and a loss would take a finished win streak back to nothing.
  if (data_.completeProcessed && data_.IsCompleted()) return;
  // A drop undone that was counted before this task started would take it below nothing.
  if (amount < 0 && tracker_) {
    // The negative amount is not stored here. If the tracker reports the reset, that arrives as a
    // separate call with 0 and takes the normal path below.
    tracker_->SetCurrentAmount(0);
    return;
  }
  // An unchanged count raises no event, so it also causes no write to the record.
  if (amount == data_.currentProgress) return;
  data_.currentProgress = amount;
  MissionProgressEvent.Invoke(*this);
}

// --- the model ---

std::vector<Mission*> MissionsModel::Missions() const {
  // The pointers are borrowed: they stay valid only until the slot's mission is taken or replaced.
  std::vector<Mission*> out;
  for (const auto& [slot, m] : currentMissions_)
    if (m) out.push_back(m.get());
  return out;
}

// A missing entry, a null mission and a mission with empty data all read as a free slot.
Mission* MissionsModel::TryGetMission(int32_t slot) const {
  const auto it = currentMissions_.find(slot);
  return it == currentMissions_.end() || !it->second || it->second->Data().IsEmpty() ? nullptr : it->second.get();
}

// The slot is read before the move, since the pointer is null afterwards. Assigning destroys a
// mission still in the slot without destroying its tracker, so callers clear the slot first.
void MissionsModel::OnMissionStart(std::unique_ptr<Mission> mission) {
  const int32_t slot = mission->Data().slot;
  currentMissions_[slot] = std::move(mission);
}

// Ownership passes to the caller and the entry is erased, so the slot reads as free at once. An
// unused slot gives null.
std::unique_ptr<Mission> MissionsModel::TakeMission(int32_t slot) {
  const auto it = currentMissions_.find(slot);
  if (it == currentMissions_.end()) return nullptr;
  auto mission = std::move(it->second);
  currentMissions_.erase(it);
  return mission;
}

int32_t MissionsModel::GetLastShowedProgress(int32_t slot) const {
  const auto it = lastShowedProgress_.find(slot);
  return it == lastShowedProgress_.end() ? 0 : it->second;
}

// Lists the slots whose count differs from the one last shown, in slot order. If 2 was shown and
// the count is now 5, the entry holds 2 and the data with 5; a slot still at 2 is left out.
std::vector<MissionProgressData> MissionsModel::GetMissionProgressDatas() const {
  std::vector<MissionProgressData> out;
  for (int32_t slot = 0; slot < MISSIONS_SLOT_COUNT; ++slot)
    if (const Mission* m = TryGetMission(slot); m && GetLastShowedProgress(slot) != m->Data().currentProgress)
      out.push_back(MissionProgressData{GetLastShowedProgress(slot), m->Data()});
  return out;
}

// Call this once the changes have been displayed: it moves the baseline, so a tracked mission is
// not listed again until its count changes.
void MissionsModel::OnMissionsProgressShowed() {
  for (const auto& [slot, m] : currentMissions_)
    if (m) lastShowedProgress_[slot] = m->HasTracker() ? m->Data().currentProgress : 0;
}

bool MissionsModel::IsAnyMissionReadyToClaim() const { return !MissionsReadyToClaim().empty(); }

std::vector<Mission*> MissionsModel::MissionsReadyToClaim() const {
  std::vector<Mission*> out;
  for (int32_t slot = 0; slot < MISSIONS_SLOT_COUNT; ++slot)
    if (Mission* m = TryGetMission(slot); m && m->IsCompleted()) out.push_back(m);
  return out;
}

// --- the controller ---

MissionsController::MissionsController(AdventureBoxAnalytics& analytics, AdventureBoxManager& manager)
    : analytics_(analytics), manager_(manager) {}

// Listeners go before the missions whose events they hear. Destroy is not used here because it
// would call into trackers that may no longer exist.
MissionsController::~MissionsController() {
  slotSubscriptions_.clear();
  for (int32_t slot = 0; slot < MAX_MISSIONS_COUNT; ++slot) model_.TakeMission(slot);
}

// The record is normalized on each access, before callers index its lists by slot. The result is
// null when there is no user record, and callers then skip their work or return a neutral value.
MissionsData* MissionsController::Record() const {
  AdventureBoxUserData* record = manager_.Record();
  if (!record) return nullptr;
  record->missionsData.Normalize();
  return &record->missionsData;
}

Platform::RandomGenerator& MissionsController::Random() const { return manager_.Random(); }

// Either asset may be null; CreateMission then logs an error and the slot gets no task.
void MissionsController::Init() {
  missions_ = manager_.MissionsConfigAsset();
  difficulty_ = manager_.DifficultyConfigAsset();
  if (missions_) missions_->Init();
}

// None means the kind depends on no particular event, and both tests below treat it that way.
LiveOpsEventType MissionsController::PairedEvent(GameEventType type) {
  switch (type) {
    case GameEventType::CollectEventCurrencyDecor: return LiveOpsEventType::Decor;
    case GameEventType::CollectEventCurrencyDices: return LiveOpsEventType::Dices;
    case GameEventType::CollectEventCurrencySlots: return LiveOpsEventType::Slots;
    case GameEventType::CollectEventCurrencyVegetables: return LiveOpsEventType::Vegetables;
    case GameEventType::CollectEventCurrencyGemHunt: return LiveOpsEventType::GemHunt;
    default: return LiveOpsEventType::None;
  }
}

// Refuses a kind found among the recent ones. A kind tied to an event then depends only on that
// event being active. Win-level kinds exclude one another as a group: if one is in the recent
// list, a different win-level kind is refused too.
bool MissionsController::PassesRepetitionTest(GameEventType type) const {
  const MissionsData* record = Record();
  if (!record) return false;
  const auto& previous = record->previousMissionTypes;
  if (std::find(previous.begin(), previous.end(), static_cast<int32_t>(type)) != previous.end()) return false;
  const LiveOpsEventType paired = PairedEvent(type);
  if (Within(type, GameEventType::LiveOpsEvents) && paired != LiveOpsEventType::None) return manager_.IsEventActive(paired);
  if (Within(type, GameEventType::WinLevelEvents))
    return std::none_of(previous.begin(), previous.end(),
                        [](int32_t kind) { return Within(TypeOf(kind), GameEventType::WinLevelEvents); });
  return true;
}

// A task tied to an event must be able to last until the missions expire. The end time is cut to
// whole seconds and must be strictly later: an end at 5,000,900 ms becomes 5,000 s, which fails
// against an expiry of 5,000 s.
bool MissionsController::PassesEventEndTest(GameEventType type) const {
  const LiveOpsEventType paired = PairedEvent(type);
  if (!Within(type, GameEventType::LiveOpsEvents) || paired == LiveOpsEventType::None) return true;
  const MissionsData* record = Record();
  return record && manager_.IsEventActive(paired) && manager_.EventEndMs(paired) / 1000 > record->expireTime;
}

// Builds a mission without starting it or touching the model. The slot must be in range, as it
// indexes the record directly.
std::unique_ptr<Mission> MissionsController::CreateMission(int32_t slot, std::optional<GameEventType> wanted) {
  const MissionsData* record = Record();
  const AdventureBox::SlotConfig* slotConfig = difficulty_ ? difficulty_->GetSlotConfig(slot) : nullptr;
  if (!record || !missions_ || !slotConfig) {
    Platform::Log::Error(kAdventureBoxMissionsArea, "no mission configuration for slot " + std::to_string(slot));
    return nullptr;
  }
  // Difficulty follows the slot's finished count, so that count must be raised before the next
  // task is drawn.
  const int32_t finished = record->slotDatas[static_cast<size_t>(slot)].missionsCompletedCount;
  const TaskDifficulty difficulty = slotConfig->DifficultyAt(finished);
  GameEventManager& events = manager_.GameEventsModule();
  const auto trackable = [&](const AdventureBox::MissionConfig& c) { return events.CanTrack(c.gameEventType); };
  // These conditions hold in every pass below: the slot allows the kind, the live-ops module can
  // track it, and it matches the wanted kind if one was given.
  const auto offered = [&](const AdventureBox::MissionConfig& c) {
    return slotConfig->Allows(c.gameEventType) && trackable(c) && (!wanted || c.gameEventType == *wanted);
  };
  const auto& listed = missions_->GetMissionsConfigsByTaskDifficulty(difficulty);
  std::vector<const AdventureBox::MissionConfig*> candidates;
  for (const auto& c : listed)
    if (offered(c) && PassesRepetitionTest(c.gameEventType) && PassesEventEndTest(c.gameEventType)) candidates.push_back(&c);
  // The retry passes no wanted kind, so it cannot come back here and recurses only once.
  if (candidates.empty() && wanted) {
    Platform::Log::Error(kAdventureBoxMissionsArea, "This mission not allowed! Starting random mission");
    return CreateMission(slot);
  }
  // A slot always gets a task: the repetition rule gives way first, then the difficulty.
  if (candidates.empty()) {
    for (const auto& c : listed)
      if (offered(c) && PassesEventEndTest(c.gameEventType)) candidates.push_back(&c);
    if (!candidates.empty())
      Platform::Log::Warning(kAdventureBoxMissionsArea,
                             "slot " + std::to_string(slot) + ": every kind repeats a recent one; a repeat is drawn");
  }
  if (candidates.empty()) {
    // This pass looks through all configurations but keeps the slot's own difficulty, so the
    // chosen kind may name no target for it; CreateMissionByConfig handles that case.
    for (const auto& [type, c] : missions_->configs)
      if (offered(c) && PassesEventEndTest(type)) candidates.push_back(&c);
    if (!candidates.empty())
      Platform::Log::Warning(kAdventureBoxMissionsArea,
                             "slot " + std::to_string(slot) + ": no kind at its difficulty; one of another is drawn");
  }
  if (candidates.empty()) {
    Platform::Log::Error(kAdventureBoxMissionsArea,
                         "slot " + std::to_string(slot) + " has no kind of mission it can offer; it stays empty");
    return nullptr;
  }
  // The index relies on Range leaving out its upper bound: three candidates must give 0, 1 or 2.
  const auto* picked = candidates[static_cast<size_t>(Random().Range(0, static_cast<int32_t>(candidates.size())))];
  auto mission = CreateMissionByConfig(*picked, difficulty, slot);
  return mission;
}

std::unique_ptr<Mission> MissionsController::CreateMissionByConfig(const AdventureBox::MissionConfig& config,
                                                                   TaskDifficulty difficulty, int32_t slot) {
  MissionData data;
  data.id = config.id;
  data.slot = slot;
  data.gameEventType = static_cast<int32_t>(config.gameEventType);
  if (const int32_t* target = config.difficultyConfigs.Find(difficulty)) {
    data.difficulty = difficulty;
    data.targetProgress = *target;
  } else if (!config.difficultyConfigs.Empty()) {
    // A kind that names no target for the difficulty (Ultra) takes its first one.
    const auto& first = *config.difficultyConfigs.begin();
    // The difficulty is stored with the target it belongs to, because the completion XP is later
    // named after the stored difficulty.
    data.difficulty = first.first;
    data.targetProgress = first.second;
  }
  if (!config.filters.empty())
    data.filter = config.filters[static_cast<size_t>(Random().Range(0, static_cast<int32_t>(config.filters.size())))];
  // The reward is settled at creation and kept in the data, so the amount claimed later is the one
  // drawn here.
  data.reward = difficulty_ ? difficulty_->GetRewardBySlot(slot, Random()) : 0;
  GameEventTrackerBase* tracker = manager_.GameEventsModule().CreateTracker(config.gameEventType, slot);
  if (!tracker) return nullptr;
  return std::make_unique<Mission>(tracker, std::move(data));
}

// Nothing is drawn again: filter, target, count and reward come from the stored data, and the
// constructor hands the tracking state to the new tracker.
std::unique_ptr<Mission> MissionsController::CreateMissionByMissionData(const MissionData& data) {
  GameEventTrackerBase* tracker = manager_.GameEventsModule().CreateTracker(TypeOf(data.gameEventType), data.slot);
  if (!tracker) return nullptr;
  return std::make_unique<Mission>(tracker, data);
}

// Takes ownership and wires the mission up; a null mission or a missing record changes nothing.
// The reference m stays valid after the move because only the pointer moves, not the Mission.
void MissionsController::StartMission(std::unique_ptr<Mission> mission, bool isResuming) {
  MissionsData* record = Record();
  if (!mission || !record) return;
  const int32_t slot = mission->Data().slot;
  Mission& m = *mission;
  model_.OnMissionStart(std::move(mission));
  if (!isResuming) {
    // Clears what the slot's earlier task last showed, so the new one is displayed as rising from
    // 0.
    model_.OnMissionProgressShowed(slot, 0);
    model_.IsAvailableMissionsToIntroduce = true;
  }
  // The controller must be listening before StartTracking, or a completion raised during the start
  // would go unprocessed.
  auto& subs = slotSubscriptions_[slot];
  subs.clear();
  subs.push_back(m.MissionCompleteEvent.Subscribe([this](Mission& done) { OnMissionComplete(done); }));
  subs.push_back(m.MissionProgressEvent.Subscribe([this](Mission& moved) { OnMissionProgress(moved); }));
  m.StartTracking();
  record->missionDatas[static_cast<size_t>(slot)] = m.Data();
  auto& previous = record->previousMissionTypes;
  // Feeds the repetition test with the last three kinds started, oldest first: after 1, 2, 3,
  // starting 4 leaves 2, 3, 4. Resumed missions are added as well.
  previous.push_back(m.Data().gameEventType);
  while (previous.size() > 3) previous.erase(previous.begin());
  if (!isResuming) {
    analytics_.SendMissionStart(m.Data(), std::string(GameEventTypeName(TypeOf(m.Data().gameEventType))));
    MissionStartEvent.Invoke(m);
  }
}

// Takes the slot apart in a fixed order: listeners, then the Mission's hold on its tracker, then
// the tracker itself. The finished count rises only if a mission was actually there, and the
// slot's entry in the record is left untouched.
void MissionsController::StopMissionInSlot(int32_t slot, bool countFinished) {
  slotSubscriptions_.erase(slot);
  if (auto old = model_.TakeMission(slot)) {
    old->Destroy();
    manager_.GameEventsModule().TryDestroyTracker(slot);
    if (countFinished)
      if (MissionsData* record = Record()) ++record->slotDatas[static_cast<size_t>(slot)].missionsCompletedCount;
  }
}

// The old task is counted before the new one is drawn, so a slot at 2 finished picks its next
// difficulty with 3. Saving is left to the caller.
void MissionsController::StartNextMissionInSlot(int32_t slot) {
  if (slot < 0 || slot >= MAX_MISSIONS_COUNT) return;
  StopMissionInSlot(slot, true);
  StartMission(CreateMission(slot), false);
}

void MissionsController::StartMissionByGameEventType(GameEventType type, int32_t slot) {
  if (!manager_.IsCurrentMetaGameEventActive() || slot < 0 || slot >= MAX_MISSIONS_COUNT) return;
  StopMissionInSlot(slot, true);
  StartMission(CreateMission(slot, type), false);
  manager_.Save();
}

// The record is updated first, so listeners that read it see the new count.
void MissionsController::OnMissionProgress(Mission& mission) {
  if (MissionsData* record = Record()) record->missionDatas[static_cast<size_t>(mission.Data().slot)] = mission.Data();
  MissionProgressEvent.Invoke(mission.Data());
}

// The processed flag lets a mission through here once. It is set before the data is copied to the
// record, so the copy carries it. Reward points are not added here; they wait for TryClaimRewards.
void MissionsController::OnMissionComplete(Mission& mission) {
  MissionsData* record = Record();
  if (!mission.CompleteProcessed()) {
    if (record) ++record->totalMissionsCompleted;
    // Marked in the record too, so that a restart never counts the same task again.
    mission.SetCompleteProcessed(true);
    analytics_.SendMissionComplete(mission.Data());
    mission.StopTracking();
    if (record) record->missionDatas[static_cast<size_t>(mission.Data().slot)] = mission.Data();
    MissionCompleteEvent.Invoke(mission);
    analytics_.SendGetBattlePoints(mission.Data());
    manager_.AddPendingXp("adventureBox" + TaskDifficultyName(mission.Data().difficulty));
  }
}

// Pays the completed tasks found in the record and refills their slots; false means nothing was
// there to claim. The tasks are copied out first because starting the next mission overwrites the
// record's entry for that slot.
bool MissionsController::TryClaimRewards() {
  MissionsData* record = Record();
  if (!record) return false;
  std::vector<MissionData> completed;
  for (const auto& m : record->missionDatas)
    if (!m.IsEmpty() && m.IsCompleted()) completed.push_back(m);
  if (completed.empty()) return false;
  const auto profile = manager_.Profile();
  std::optional<DataItem::NotifyHold> hold;
  if (profile) hold.emplace(*profile);
  // The snapshot must come before the loop, while the record still holds the finished tasks and
  // the points from before the claim.
  manager_.Record()->previousMissionsData = *record;
  for (const auto& m : completed) {
    analytics_.SendGetBattlePoints(m);
    record->points += m.reward;
    StartNextMissionInSlot(m.slot);
    MissionRewardClaimedEvent.Invoke(m.reward);
  }
  return true;
}

void MissionsController::SetExpireTime() {
  MissionsData* record = Record();
  if (!record) return;
  const int64_t remaining = std::max<int64_t>(manager_.GetCurrentMetaGameEventTimer(), 0);
  // Only the part of the event's time beyond whole days counts, which lines the resets up with the
  // event's end. With 200,000 s left, two days (172,800 s) drop out and the missions expire in
  // 27,200 s.
  record->expireTime = TimeManager::NowInSeconds() + remaining % kDaySeconds;
  Platform::Log::Info(kAdventureBoxMissionsArea, "Missions resets in " + std::to_string(remaining % kDaySeconds) + " s");
}

void MissionsController::ResetMissions(bool fullReset) {
  const auto profile = manager_.Profile();
  std::optional<DataItem::NotifyHold> hold;
  if (profile) hold.emplace(*profile);
  AdventureBoxUserData* box = manager_.Record();
  if (!box) return;
  // Finished tasks are paid before they are wiped. A successful claim has already taken its own
  // snapshot, so one is taken here only when nothing was claimed and the player has the required
  // knowledge.
  if (!TryClaimRewards() && manager_.Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED)) box->previousMissionsData = box->missionsData;
  // A claim may just have started new missions, so the slots are emptied after it, not before.
  slotSubscriptions_.clear();
  for (int32_t slot = 0; slot < MAX_MISSIONS_COUNT; ++slot) {
    if (auto old = model_.TakeMission(slot)) old->Destroy();
    manager_.GameEventsModule().TryDestroyTracker(slot);
  }
  box->missionsData.OnMissionsReset();
  model_ = MissionsModel{};
  // A full reset also clears the points and discards the snapshot taken above.
  if (fullReset) {
    box->missionsData = MissionsData{};
    box->previousMissionsData.reset();
  }
  // The expiry must be set after the data is replaced and before the draw, since
  // PassesEventEndTest compares event ends with it.
  SetExpireTime();
  for (int32_t slot = 0; slot < MAX_MISSIONS_COUNT; ++slot) StartMission(CreateMission(slot), false);
  if (manager_.IsMainDialogActive()) manager_.CloseMainDialog();
  manager_.Save();
  if (!fullReset) MissionIsExpired.Invoke();
}

void MissionsController::ResumeMissions() {
  MissionsData* record = Record();
  if (!record || !manager_.IsCurrentMetaGameEventActive()) return;
  for (int32_t slot = 0; slot < MAX_MISSIONS_COUNT; ++slot) {
    // Copied by value, because restarting a slot writes to this same entry.
    const MissionData data = record->missionDatas[static_cast<size_t>(slot)];
    if (data.IsEmpty()) {
      StartNextMissionInSlot(slot);
      continue;
    }
    // The slot's running task (if any) gives way to the one rebuilt from the record.
    StopMissionInSlot(slot, false);
    MissionData stored = data;
    // The position in the record decides the slot, so the tracker and later writes use this index
    // even if the stored number differs.
    stored.slot = slot;
    auto rebuilt = CreateMissionByMissionData(stored);
    if (!rebuilt) {
      // A stored kind nothing counts any more: the slot draws a new task.
      StartNextMissionInSlot(slot);
      continue;
    }
    StartMission(std::move(rebuilt), true);
  }
}

void MissionsController::StartMissionsInEmptySlots() {
  for (int32_t slot = 0; slot < MAX_MISSIONS_COUNT; ++slot)
    if (!model_.TryGetMission(slot)) StartNextMissionInSlot(slot);
}

// Expiry is checked first so that outdated tasks are replaced rather than resumed. The save below
// covers the resume and fill branches, which do not save for themselves.
void MissionsController::RefreshMissions() {
  MissionsData* record = Record();
  if (!record) return;
  if (manager_.IsMissionsExpired())
    ResetMissions(false);
  else if (record->HasAnyMission())
    ResumeMissions();
  else
    StartMissionsInEmptySlots();
  manager_.Save();
}

// The product is cut down to a whole number: half of a target of 5 sets 2. The record, the widget
// and the listeners are updated here directly.
void MissionsController::SetProgressOfMissionInSlot(int32_t slot, float fraction) {
  Mission* m = model_.TryGetMission(slot);
  if (!m) return;
  m->SetCurrentProgress(static_cast<int32_t>(static_cast<float>(m->TargetProgress()) * fraction));
  if (MissionsData* record = Record()) record->missionDatas[static_cast<size_t>(slot)] = m->Data();
  manager_.RefreshWidgetView();
  MissionProgressEvent.Invoke(m->Data());
}

// The total cannot fall below zero: 30 points with -50 added gives 0. The change is not saved
// here.
void MissionsController::AddPoints(int32_t points) {
  if (MissionsData* record = Record()) record->points = std::max(0, record->points + points);
}

int32_t MissionsController::GetCurrentExperience() const {
  const MissionsData* record = Record();
  return record ? record->points : 0;
}

int32_t MissionsController::TotalMissionsCompleted() const {
  const MissionsData* record = Record();
  return record ? record->totalMissionsCompleted : 0;
}

// Sums the rewards of completed tasks not yet claimed. It reads the live missions, whereas
// TryClaimRewards pays from the record, so the two must be kept in step.
int32_t MissionsController::PendingPoints() const {
  int32_t pending = 0;
  for (const Mission* m : model_.MissionsReadyToClaim()) pending += m->Data().reward;
  return pending;
}

// The list has a fixed length and its index is the slot; a free slot keeps a default MissionData.
std::vector<MissionData> MissionsController::GetMissionsData() const {
  std::vector<MissionData> out(MAX_MISSIONS_COUNT);
  for (int32_t slot = 0; slot < MAX_MISSIONS_COUNT; ++slot)
    if (const Mission* m = model_.TryGetMission(slot)) out[static_cast<size_t>(slot)] = m->Data();
  return out;
}

}  // namespace Tillbrook::Game

/*
 * Keeps the saved count of fireworks in step with the player's wins in a row and hands it to the
 * map badge, the dialogs and the round. InitParts restores the last counted streak;
 * UpdateFireworksState compares it with the present one, changes the count accordingly and moves
 * the baseline along. AddFireworks and ResetFireworks save the record and queue the badge update.
 * For a level, CreateGameManager notes the count and makes the part whose CreateMechanics builds
 * the model that flies the fireworks.
 */
#include "events/fireworks/FireworksEvent.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/fireworks/FireworksViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "round/hud/LevelEndDialogs.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kFireworksEventArea = "Fireworks";
const ActionKind kWidgetKind{.type = FireworksActionTypes::FIREWORKS_UPDATE_WIDGET};
const ActionKindRegistrar kKinds(kWidgetKind);
}  // namespace

FireworksManager::FireworksManager(FireworksServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                                   std::function<ActionManager*()> actions)
    : services_(std::move(services)), profile_(std::move(profile)), actions_(std::move(actions)) {}

BaseEventDataItem* FireworksManager::EventRecord() const { return Record(); }

FireworksUserData* FireworksManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->FireworksUserData.get() : nullptr;
}

// The saved number is forced into range on reading: 5 reads as 3, -1 as 0, and a missing profile
// or record as 0.
int32_t FireworksManager::Count() const {
  const FireworksUserData* record = Record();
  return record ? std::clamp(record->currentWinStreak, 0, MAX_FIREWORKS_AMOUNT) : 0;
}

int32_t FireworksManager::WinsInRow() const {
  const auto profile = ProfileRecord();
  return profile ? profile->WinInRowAmount() : 0;
}

// Takes the baseline from the saved countedWinsInRow, where a negative value counts as no
// baseline. With 2 saved and a streak of 3 now, the baseline is 2 and _roundAfterLastCheck is set,
// so the first check adds a firework. With -1 saved the baseline is 3 and no round is owed.
void FireworksManager::InitParts() {
  const auto profile = ProfileRecord();
  if (profile && !profile->FireworksUserData) {
    profile->FireworksUserData = std::make_shared<FireworksUserData>();
    profile->FireworksUserData->Notify();
  }
  const int32_t row = WinsInRow();
  const FireworksUserData* record = Record();
  const bool known = record && record->countedWinsInRow >= 0;
  _previousWinsInRow = known ? record->countedWinsInRow : row;
  _roundAfterLastCheck = known && record->countedWinsInRow != row;
  _previousWidgetState = Count();
}

void FireworksManager::InitEvent(const std::string& eventId) {
  _countAtLevelStart.reset();
  ResetModel();
  BaseCalendarEventManager::InitEvent(eventId);
  // Wins from before the run must not count, so the baseline moves to the present streak before
  // the check below. That check can then only take the fireworks away for an unfinished level, not
  // add one.
  _previousWinsInRow = WinsInRow();
  _roundAfterLastCheck = false;
  UpdateFireworksState();
}

void FireworksManager::RefreshEvent() {
  BaseCalendarEventManager::RefreshEvent();
  UpdateFireworksState();
}

void FireworksManager::StopEvent() {
  BaseCalendarEventManager::StopEvent();
  ResetModel();
}

// Leaves out the base class's stop: only the introduction is reset and the record saved.
void FireworksManager::ForceStopEvent() { ResetModel(); }

void FireworksManager::LogEventStop() {
  Send("tournamentResults", {{"type", "Fireworks"}}, {{"stage", Count()}, {"currency", 0}});
}

void FireworksManager::ResetModel() {
  // Every run shows its introduction again; the count carries over into the next run.
  ResetFtue();
  SaveModel();
}

void FireworksManager::SaveModel() {
  if (FireworksUserData* record = Record()) record->Notify();
}

void FireworksManager::UpdateFireworksState() {
  const int32_t row = WinsInRow();
  const auto profile = ProfileRecord();
  // A changed streak counts only when a round explains it, played in this session or left over
  // from an earlier process. The leftover flag is cleared at once, so it serves a single check.
  const bool played = (services_.roundPlayedThisSession && services_.roundPlayedThisSession()) || _roundAfterLastCheck;
  _roundAfterLastCheck = false;
  if (played && row != _previousWinsInRow) {
    // One step per check, whatever the difference: from 2 to 5 wins adds one firework, from 2 to 0
    // takes all of them.
    if (_previousWinsInRow < row)
      AddFireworks();
    else
      ResetFireworks();
  } else if (profile && profile->LastStartedLevel() >= 1) {
    // A level was started and never finished (the game was closed in it): the streak is broken.
    ResetFireworks();
  } else {
    _previousWidgetState = Count();
  }
  // Must follow the comparison, because it overwrites the baseline that the comparison reads.
  FollowWinsInRow();
}

// Saves the new baseline only when it differs, so repeated checks do not write the record. The
// saved copy is what lets InitParts notice, after a restart, a round that no check has seen.
void FireworksManager::FollowWinsInRow() {
  _previousWinsInRow = WinsInRow();
  FireworksUserData* record = Record();
  if (!record || record->countedWinsInRow == _previousWinsInRow) return;
  record->countedWinsInRow = _previousWinsInRow;
  SaveModel();
}

void FireworksManager::AddFireworks() {
  FireworksUserData* record = Record();
  if (!record) return;
  _previousWidgetState = Count();
  // At the cap the count stays at 3, yet the badge update (3 to 3) is still queued and the record
  // saved.
  record->currentWinStreak = std::min(MAX_FIREWORKS_AMOUNT, record->currentWinStreak + 1);
  UpdateWidgetProgress(_previousWidgetState, record->currentWinStreak);
  SaveModel();
}

void FireworksManager::ResetFireworks() {
  FireworksUserData* record = Record();
  // Nothing held means nothing to animate or save, so the badge's previous state stays as it was.
  if (!record || record->currentWinStreak == 0) return;
  _previousWidgetState = Count();
  record->currentWinStreak = 0;
  UpdateWidgetProgress(_previousWidgetState, 0);
  SaveModel();
}

void FireworksManager::UpdateWidgetProgress(int32_t from, int32_t to) {
  ActionManager* queue = actions_ ? actions_() : nullptr;
  if (!queue) return;
  // The wait is queued ahead of the update and with the same priority, so that the map's UI is
  // there when the update plays.
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  queue->AddAction(std::make_shared<FXAction>(std::any(FireworksUpdateWidgetData{from, to}),
                                              FireworksActionTypes::FIREWORKS_UPDATE_WIDGET, Priority::MAJOR));
}

void FireworksManager::InitBadge() { UpdateWidgetProgress(Count(), Count()); }

bool FireworksManager::NeedToShowDialog() const {
  if (!IsCurrentMetaGameEventActive()) return false;
  const auto profile = ProfileRecord();
  const LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  return !learning || !learning->Has(Knowledge::FIREWORKS_INTRODUCED);
}

void FireworksManager::OnFtueShown() {
  const auto profile = ProfileRecord();
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning || learning->Has(Knowledge::FIREWORKS_INTRODUCED)) return;
  learning->KnowledgeWasGot(Knowledge::FIREWORKS_INTRODUCED);
  // The learning record is written with the profile: announced at once, so that a game closed
  // right after the introduction does not show it again.
  profile->Notify();
}

void FireworksManager::ResetFtue() {
  const auto profile = ProfileRecord();
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning || !learning->Has(Knowledge::FIREWORKS_INTRODUCED)) return;
  learning->Drop(Knowledge::FIREWORKS_INTRODUCED);
  profile->Notify();
}

std::shared_ptr<IBaseDialogMediator> FireworksManager::GetMediator() {
  return std::make_shared<FireworksMainDialogMediator>(Self(), NeedToShowDialog());
}

bool FireworksManager::TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const {
  if (!IsCurrentMetaGameEventActive()) return false;
  data = {};
  data.templateName = kBadgeLevelStartName;
  data.previousValue = Count();
  data.newValue = Count();
  data.showsZero = true;
  return true;
}

std::shared_ptr<IBaseDialogMediator> FireworksManager::BadgeStartLevelInfoDialogMediator() {
  return std::make_shared<FireworksMainDialogMediator>(Self(), false);
}

void FireworksManager::AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) {
  if (!IsCurrentMetaGameEventActive()) return;
  // The count the level began with: the win may already have been counted by the time the dialog
  // is made, and the badge works out the new count itself.
  const int32_t before = _countAtLevelStart.value_or(Count());
  EventBadgeInDialogData badge;
  badge.templateName = kLevelEndBadgeName;
  // With 1 firework at the start and the win already counted as 2, both fields get 1; sending 2
  // would make the badge count the win twice.
  badge.prevMultiplier = before;
  badge.newMultiplier = before;
  badge.badgeContainerType = BadgeContainerType::BottomRight;
  badge.provider = ProviderName();
  data.LevelEndBadgeDatas.push_back(std::move(badge));
}

std::shared_ptr<IBaseDialogMediator> FireworksManager::GameLevelEndInfoDialogMediator() {
  return std::make_shared<FireworksMainDialogMediator>(Self(), false);
}

// Finds the shared pointer that owns this manager through the module. Without a module it gives
// null, and a part made from that reads as unavailable, because its weak pointer cannot be locked.
std::shared_ptr<FireworksManager> FireworksManager::Self() const {
  // The manager is owned by the live-ops module through a shared pointer; its parts hold it weakly.
  if (LiveOpsManager* module = liveOps())
    return std::dynamic_pointer_cast<FireworksManager>(module->GetManagerByType(LiveOpsEventType::Fireworks));
  return nullptr;
}

std::shared_ptr<LiveOpsGameManager> FireworksManager::CreateGameManager() {
  // Taken before the round can change the count, and not cleared with the part in
  // DestroyGameManager, so AddBadgeToWinDialog can still read it.
  _countAtLevelStart = Count();
  _gameManager = std::make_shared<FireworksGameManager>(Self());
  return _gameManager;
}

std::shared_ptr<LiveOpsGameManager> FireworksManager::GameManager() const { return _gameManager; }

bool FireworksManager::IsGameManagerAvailable() const {
  const FireworksUserData* record = Record();
  return _gameManager && record && record->gameManagerAvailable;
}

// ---- the part in a level ----

void FireworksGameManager::Init(const LiveOpsRoundContext& context) { context_ = context; }

bool FireworksGameManager::IsAvailable() const {
  const auto manager = manager_.lock();
  return manager && manager->IsGameManagerAvailable();
}

void FireworksGameManager::Destroy() { context_ = LiveOpsRoundContext{}; }

// The round context must be set by Init first: without a session the answer is false. An active
// tutorial mechanic or a live-ops introduction in the session also rules the fireworks out.
bool FireworksGameManager::IsMechanicAvailable() const {
  const auto manager = manager_.lock();
  if (!manager || manager->Count() < 1) return false;
  const GameSessionModel* session = context_.gameSessionModel.get();
  return session && session->ActiveTutorialMechanicType == Mechanics::NONE && !session->HasLiveOpsEventFTUE;
}

int32_t FireworksGameManager::FireworksLeft() const {
  const auto model = model_.lock();
  return model && !model->IsFinished() ? std::max(0, model->FireworksLeft()) : 0;
}

std::shared_ptr<BaseMechanicsModel> FireworksGameManager::CreateMechanics(MechanicsManager* mechanicsManager) {
  const auto manager = manager_.lock();
  if (!manager) return nullptr;
  FireworksRoundWorld world;
  // The callbacks below hold the manager weakly. If it is gone during a round, the count reads 0,
  // knowledge reads false and analytics are dropped.
  std::weak_ptr<FireworksManager> weak = manager;
  world.savedCount = [weak] {
    const auto m = weak.lock();
    return m ? m->Count() : 0;
  };
  world.learningLevelOf = manager->services().learningLevelOf;
  world.knows = [weak](Knowledge knowledge) {
    const auto m = weak.lock();
    const auto profile = m ? m->ProfileRecord() : nullptr;
    return profile && profile->GetLearningProgressData() && profile->GetLearningProgressData()->Has(knowledge);
  };
  world.send = [weak](const Corvanta::Analytics::HACustomEvent& e) {
    if (const auto m = weak.lock()) m->SendAnalytics(e);
  };
  // Each action type gathered here becomes something the model waits for before its first launch,
  // provided the round reports its learning steps.
  if (LiveOpsManager* module = manager->liveOps())
    for (const auto& part : module->GetGameManagersOfType<IHasFireworkLockActions>(true))
      for (const auto& type : part->GetActions()) world.lockActions.push_back(type);
  world.learningStepCompleted = context_.learningStepCompleted;
  world.cardSelectionManager = context_.cardSelectionManager;
  world.fadeBackground = context_.fadeBackground;
  auto model = std::make_shared<FireworksMechanicModel>(mechanicsManager, std::move(world));
  // The caller owns the model; once it is released, FireworksLeft reads 0.
  model_ = model;
  return model;
}

namespace {
const LiveOpsEventRegistration kFireworks("Fireworks",
                                          [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                            return std::make_shared<FireworksManager>(context.Services<FireworksServices>(),
                                                                                      context.profile, context.actions);
                                          });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(FireworksEvent)

#pragma once
// The fireworks ("Fireworks"): a short calendar event that rewards a streak of won levels. Each
// won level adds a firework, up to three; a lost level, or one started and never finished, takes
// them all. While a run is on, every level starts with the fireworks held: they clear field cards
// for the player once the first deck card has turned (FireworksMechanicModel). Using them does not
// spend them. The count is kept in the saved record and outlives a run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/fireworks/FireworksMechanicModel.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsInterfaces.h"
#include "round/hud/LevelEndBadges.h"

namespace Tillbrook::Game {

class ActionManager;
class FireworksUserData;
class UserProfileData;

// What the event needs of the game beyond the live-ops module (the composition root provides it).
struct FireworksServices {
  // A round has been played since the application started.
  std::function<bool()> roundPlayedThisSession;
  // The level that teaches a mechanic kind (0: none).
  std::function<int32_t(Mechanics)> learningLevelOf;
};

// The badge update the map plays: from one count to another.
struct FireworksUpdateWidgetData {
  int32_t previousAmount = 0;
  int32_t currentAmount = 0;
};

namespace FireworksActionTypes {
inline constexpr const char* FIREWORKS_UPDATE_WIDGET = "FIREWORKS_UPDATE_WIDGET";
}

class FireworksGameManager;
class IBaseDialogMediator;

class FireworksManager : public BaseCalendarEventManager,
                         public IHasGameManager,
                         public IHasLevelStartBadge,
                         public IHasLevelEndBadge {
 public:
  static constexpr int32_t MAX_FIREWORKS_AMOUNT = FireworksMechanicModel::kMaxFireworks;
  static constexpr const char* kLevelEndBadgeName = "FireworksBadgeLevelEnd";
  static constexpr const char* kBadgeLevelStartName = "FireworksBadgeStartLevel";

  FireworksManager(FireworksServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                   std::function<ActionManager*()> actions);

  LiveOpsEventType EventType() const override { return LiveOpsEventType::Fireworks; }
  EventDurationType DurationType() const override { return EventDurationType::Short; }
  BaseEventDataItem* EventRecord() const override;
  FireworksUserData* Record() const;
  void InitParts() override;
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void ForceStopEvent() override;
  void LogEventStop() override;
  bool HasEndingEventFlow() const override { return false; }
  bool NeedToShowEndingFlow() const override { return false; }
  bool CanShowForceProgressFlow() const override { return false; }
  // The run is on and its introduction has not been seen: the starting flow and the dialog's own
  // showing are due.
  bool NeedToShowDialog() const override;
  bool NeedToShowStartingFlow() const override { return NeedToShowDialog(); }
  std::vector<Knowledge> AllFtueKnowledge() const { return {Knowledge::FIREWORKS_INTRODUCED}; }
  // The introduction was seen: its knowledge is recorded (saved).
  void OnFtueShown();
  void ResetFtue();
  // The information dialog: shown by itself when `NeedToShowDialog()`, else on a tap.
  std::shared_ptr<IBaseDialogMediator> GetMediator();

  // --- the badges in the level-start and win dialogs ---
  bool TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const override;
  std::shared_ptr<IBaseDialogMediator> BadgeStartLevelInfoDialogMediator() override;
  std::string BadgeLevelStartName() const override { return kBadgeLevelStartName; }
  int32_t LevelStartBadgePriority() const override { return 3; }
  int32_t BadgePriority() const override { return 1; }
  std::string ProviderName() const override { return "Fireworks"; }
  // While the run is on: the count before the round (the badge works out the new one itself).
  void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) override;
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override;

  // The fireworks held (0 to 3).
  int32_t Count() const;
  // Counts the wins in a row since the last check: one more firework for a higher count (at most one
  // a check), none left for a lower one or a level left unfinished.
  void UpdateFireworksState();
  // The wins in a row as they stand now are taken as counted (a developer's tool wrote them).
  void FollowWinsInRow();
  void AddFireworks();
  void ResetFireworks();
  // Queues the map badge's update from one count to another (after the map's UI is ready).
  void UpdateWidgetProgress(int32_t from, int32_t to);
  // The map's badge was made: it shows the count.
  void InitBadge();
  int32_t GetPreviousWidgetState() const { return _previousWidgetState; }

  // The in-level part, made by the round for each level of a run.
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override;
  void DestroyGameManager() override { _gameManager.reset(); }
  bool IsGameManagerAvailable() const;
  const FireworksServices& services() const { return services_; }
  std::shared_ptr<UserProfileData> ProfileRecord() const { return profile_ ? profile_() : nullptr; }

 private:
  void ResetModel();
  void SaveModel();
  std::shared_ptr<FireworksManager> Self() const;
  int32_t WinsInRow() const;

  FireworksServices services_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<ActionManager*()> actions_;
  std::shared_ptr<FireworksGameManager> _gameManager;
  int32_t _previousWinsInRow = 0;
  // The wins in a row changed after the last check of an earlier process (its round ended, then
  // the game closed before the map looked): the first check of this process counts that round.
  bool _roundAfterLastCheck = false;
  int32_t _previousWidgetState = 0;
  // The fireworks held when the last level's part was made (kept past the part, which goes with
  // the round's end before its win dialog is made).
  std::optional<int32_t> _countAtLevelStart;
};

// The fireworks in one level: the level's fireworks mechanic when the player holds fireworks and the
// level teaches nothing of its own.
class FireworksGameManager : public LiveOpsGameManager, public IHasMechanics, public IHasFireworksLeft {
 public:
  explicit FireworksGameManager(std::weak_ptr<FireworksManager> manager) : manager_(std::move(manager)) {}
  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override;
  void Destroy() override;
  bool IsMechanicAvailable() const override;
  std::shared_ptr<BaseMechanicsModel> CreateMechanics(MechanicsManager* mechanicsManager) override;
  // The level's fireworks model, once made.
  std::shared_ptr<FireworksMechanicModel> Model() const { return model_.lock(); }
  // The fireworks still to fly in this level: none once the launches are over (also when a firework
  // found no card and the rest never fly) and in a level without them.
  int32_t FireworksLeft() const override;

 private:
  std::weak_ptr<FireworksManager> manager_;
  LiveOpsRoundContext context_;
  std::weak_ptr<FireworksMechanicModel> model_;
};

}  // namespace Tillbrook::Game

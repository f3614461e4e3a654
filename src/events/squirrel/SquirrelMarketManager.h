#pragma once
// The squirrel market ("SquirrelMarket"): a calendar event whose in-level game turns won levels
// into points. A won level's points wait in the record as pending progress (saved with the win);
// the market's dialog moves them into the current box, and a box whose cost is reached pays its
// rewards and gives way to the next one, in one write, so that a box is paid exactly once even when
// the game is killed on the way. Past the configured list the endless box gathers the
// run's score without end and pays nothing.
// The run's calendar skin chooses the in-level game: "turnBased" the turn game (caterpillars on cards),
// every other skin the streak game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Knowledge.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/squirrel/SquirrelMarketConfig.h"
#include "game/progress/IHasExceptionLevelList.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Event.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/components/MetaGameEventManager.h"

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;
class SquirrelMarketData;
class SquirrelStreakGameManager;
class UserProfileData;

// What the squirrel market is made with (the composition root sets the game's; tests their own).
struct SquirrelMarketServices {
  std::function<std::shared_ptr<const SquirrelMarketConfig>()> config;
  std::function<std::shared_ptr<const SquirrelMarketViewConfig>()> viewConfig;
  // Registers the event as a source of skipped level numbers with the level progress (none: none
  // is skipped).
  std::function<void(std::shared_ptr<IHasExceptionLevelList>)> addLevelExceptions;
  std::optional<RewardServices> rewards;
  // Whether the game has the level background of that id (none: it has none).
  std::function<bool(int32_t)> hasLevelBackground;
  // The background id of each glade, by the glade's index (none: no glade is known).
  std::function<std::vector<int32_t>()> gladeBackgrounds;
};

// The background of a level while the run goes on: of `configured`, the ids the game has; glade `g`
// keeps its own when it is one of them (a negative glade its own as well), a glade before the first
// takes the first, and any other glade takes that of the nearest glade at or before it that shows
// one of them; with none of them at all, or no such glade, the glade's own.
int32_t SquirrelLevelBackgroundId(const std::vector<int32_t>& configured, const std::function<bool(int32_t)>& exists,
                                  const std::vector<int32_t>& gladeBackgrounds, int32_t g);

// Grants the current box's rewards.
class SquirrelProgressRewardManager : public BaseRewardManager {
 public:
  SquirrelProgressRewardManager(RewardServices services, std::function<const SquirrelMarketConfig*()> config,
                                std::function<SquirrelMarketData*()> record);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "SquirrelProgress"; }
  const RewardPack* GetCurrentRewardPack() const;
  std::vector<RewardData> GetRewards() override;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  std::function<const SquirrelMarketConfig*()> _config;
  std::function<SquirrelMarketData*()> _squirrelMarketData;
};

class SquirrelMarketManager : public BaseCalendarEventManager,
                              public IHasGameManager,
                              public IHasGameCollectables,
                              public IHasEndGameHandler,
                              public IHasLevelStartHandler,
                              public IHasExceptionLevelList,
                              public IHasFtueLevel,
                              public IHasPendingReward,
                              public IHasSpecialLevelBackground,
                              public IHasLevelEndBadge,
                              public std::enable_shared_from_this<SquirrelMarketManager> {
 public:
  static constexpr const char* TURN_BASED_SKIN = "turnBased";
  // The turn game's introduction level in the event levels' pack.
  static constexpr int32_t kFtueLevelNumber = 2;

  SquirrelMarketManager(SquirrelMarketServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                        std::function<ActionManager*()> actions);

  // --- the event base ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::SquirrelMarket; }
  EventDurationType DurationType() const override { return EventDurationType::Average; }
  std::vector<std::string> EssentialBundles() const override { return {"squirrel_market_common"}; }
  BaseEventDataItem* EventRecord() const override;
  SquirrelMarketData* Record() const;
  std::string GetBadgeTemplateName() const override;
  void InitParts() override;
  void InitEvent(const std::string& eventId) override;
  // No box is left to collect once a stopped run's ending is skipped (saved).
  void ForceStopEvent() override;
  void LogEventStop() override;
  bool NeedToShowDialog() const override;
  bool NeedToShowStartingFlow() const override { return NeedToShowDialog(); }
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  std::vector<Knowledge> AllFtueKnowledge() const;

  const SquirrelMarketConfig& Config() const;
  const SquirrelMarketViewConfig& ViewConfig() const;
  bool IsTurnBased() const;
  bool HasKnowledge(Knowledge knowledge) const;
  // Records a knowledge as got (saved at once).
  void LearnKnowledge(Knowledge knowledge);
  // Drops a knowledge (saved at once), so that its introduction shows again.
  void ForgetKnowledge(Knowledge knowledge);
  bool IsProPhaseActive() const;

  // --- the boxes ---
  // Current plus pending points reach the current box's cost (the map keeps the badge after the run
  // while it holds).
  bool HasPendingRewards() const override;
  // The dialog's collect: the current box's rewards and its completion in one write; false when the
  // box is not full (nothing is paid). The rewards paid go to `paid`.
  bool CollectProgressReward(const IRewardDropContainer* container, std::vector<RewardData>* paid = nullptr);
  // The dialog's move of the pending points into the box (saved); false when none is pending.
  bool ApplyProgressScore();
  // The last configured box was collected: the run is marked stopped and OnLastBoxCollected raised.
  void SaveLastBoxCollected();
  Platform::Event<> OnLastBoxCollected;
  SquirrelProgressRewardManager* ProgressRewards() const { return _progressRewardManager.get(); }
  // The market's dialog (auto-opened or opened by a tap).
  std::shared_ptr<IBaseDialogMediator> CreateMainDialogMediator(bool autoShown);
  std::shared_ptr<IBaseDialogMediator> GetMediator() { return CreateMainDialogMediator(false); }
  // The run's rules: the turn game's in a turn run, else the streak game's.
  std::shared_ptr<IBaseDialogMediator> GetInfoDialogMediator() const;
  // The developer panel's switch: the dialog's timer counts a short fake time instead.
  bool AdminIsEmulateTimeIsOver = false;

  // --- the round ---
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override;
  void DestroyGameManager() override;
  bool IsGameManagerAvailable() const;
  void OnLevelStart() override {}
  // A won round's points join the pending progress; any other round leaves `lastGamePoints` 0
  // (saved).
  void OnEndGame(GameSessionModel& gameSessionModel) override;
  // The points of the last won level still to fly to the map's badge, taken once (0: none). Kept in
  // memory: a restart shows the badge's count without the flight.
  int32_t TakePointsToFly() { return std::exchange(pointsToFly_, 0); }
  // The win dialog's hand-over of the round's collection (saved).
  void ApplyCollectedCurrency(int32_t amount) override;
  bool IsAffectedByAd() const override { return false; }
  std::vector<int32_t> GetExceptions(GameType gameType) const override;
  int32_t GetLevelBackgroundId(const GameSessionModel& gameSessionModel) const override;

  // --- the win dialog's badge: the level's points and the fruit they brought ---
  int32_t BadgePriority() const override { return 2; }
  std::string ProviderName() const override { return "SquirrelMarket"; }
  void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) override;
  // The market has no rules behind its win-dialog badge.
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override { return nullptr; }
  // The item names of the level's collection: the turn game's fruit, else the current box's item once
  // per point.
  std::vector<std::string> GetCollectedBasketItems() const;
  // The time of the last played level in date ticks (saved at once).
  void SetLastPlayedDay(int64_t ticks);
  // The streak game counts its level (saved).
  void IncreasePlayedGamesCount();

  // --- the turn game's introduction ---
  bool CaterpillarFtueSeen() const { return HasKnowledge(Knowledge::SQUIRREL_MARKET_CATERPILLAR_INTRODUCING); }
  int32_t FtueLevelNumber() const override { return kFtueLevelNumber; }
  // A turn run whose caterpillar was never introduced plays the introduction level next.
  bool NeedToReplaceLevel() const override;

  // --- the turn game's fruit ---
  int32_t CurrentFruitIndex() const;
  // The fruit a card shows: the current box's, or in the endless box one drawn by the card's id (the
  // same card shows the same fruit in every level).
  int32_t GetFruitIndexByCard(int32_t cardId) const;
  std::string FruitItemNameByCard(int32_t cardId) const;

  std::shared_ptr<UserProfileData> ProfileRecord() const { return profile_ ? profile_() : nullptr; }
  ActionManager* Actions() const { return actions_ ? actions_() : nullptr; }

 private:
  void SaveRecord();
  void MakeRewardManager();

  SquirrelMarketServices services_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<ActionManager*()> actions_;
  std::shared_ptr<const SquirrelMarketConfig> config_;
  std::shared_ptr<const SquirrelMarketViewConfig> viewConfig_;
  std::shared_ptr<LiveOpsGameManager> _gameManager;
  std::unique_ptr<SquirrelProgressRewardManager> _progressRewardManager;
  int32_t pointsToFly_ = 0;
};

}  // namespace Tillbrook::Game

#pragma once
// The squirrel market's streak game, the in-level part of every run whose skin is not the turn
// skin: each completed streak purpose is one step of a phased bar; completing a phase earns its
// reward count times the round's bet and reward multiplier (halves to even) as market points.
// Streaks after the last phase count nothing and are not taken back by undo; undoing the streak
// that completed a phase takes its points back. The points of a won round go to the event's
// pending box progress (SquirrelMarketManager::OnEndGame). Until the player has learned both, each
// level introduces the streak meter and then the bar with a tip once its cards are open; the level's
// first firework waits for the tips still to come.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "data/ProgressBarPhases.h"
#include "events/squirrel/SquirrelInLevelViews.h"
#include "events/squirrel/SquirrelMarketConfig.h"
#include "liveops/LiveOpsInterfaces.h"
#include "platform/engine/SceneObject.h"
#include "round/animation/StartAnimationManager.h"
#include "round/endround/StreakMeterReward.h"
#include "tutorial/Tips.h"

namespace Tillbrook::Game {

class SquirrelMarketManager;

// What the streak game reports to its bar (none in a round without views).
struct SquirrelStreakGameViews {
  // A step was counted (points so far), or taken back.
  std::function<void(int32_t points)> pointAdded;
  std::function<void(int32_t points)> pointRemoved;
  // The squirrel's reactions.
  std::function<void()> sad;
  std::function<void()> joy;
};

// The in-level tips' steps (their action types, which name their knowledge).
namespace SquirrelStreakTipTypes {
inline constexpr const char* STREAK_METER = "SQUIRREL_MARKET_STREAK_METER";
inline constexpr const char* PROGRESS_BAR = "SQUIRREL_MARKET_PROGRESS_BAR";
}  // namespace SquirrelStreakTipTypes

class SquirrelStreakGameManager : public LiveOpsGameManager,
                                  public IHasStreakMeterReward,
                                  public IGameEventStartAnimation,
                                  public IHasFireworkLockActions {
 public:
  SquirrelStreakGameManager(std::weak_ptr<SquirrelMarketManager> manager, std::shared_ptr<const SquirrelMarketConfig> config,
                            std::shared_ptr<const SquirrelMarketViewConfig> viewConfig);
  ~SquirrelStreakGameManager() override;

  // Counts the level in the record (saved), takes the round's multiplier and chooses the phases.
  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override;
  bool Is3DObjectActive() const override { return _inited; }
  void Destroy() override;
  int32_t CollectedItems() const override { return collectedItems_; }

  // --- the streak meter ---
  // A change from the collected points to one more: the meter then carries the squirrel's icon;
  // nothing is counted here (the purpose's action counts it).
  std::optional<Currency> TryChangeItemsCountOnStreak(float multiplier) override;
  CurrencyTypes GetCurrencyType() const override { return CurrencyTypes::SquirrelMarketPoints; }
  LiveOpsEventType GetEventType() const override { return LiveOpsEventType::SquirrelMarket; }
  // The game takes its points back through its own undo.
  void UndoCountItems(int32_t) override {}
  std::string GetStreakIconName() const override;

  // Round-half-to-even of multiplier × `points` joins the collected points (negative: taken back).
  void AddCollectedItems(int32_t points);
  void OnAddedAction(const BaseAction::ActionPtr& action);
  void OnUndoAction(const BaseAction::ActionPtr& action);

  // --- the level start's tips ---
  void ShowAnimationAfterCardsPlaced() override {}
  // Queues the streak meter's and the bar's tips until the bar's knowledge is got.
  void ShowAnimationAfterCardsOpened() override;
  // The tips still to come (the first firework waits for them).
  std::vector<std::string> GetActions() const override;
  // The tip of a step: its template, and the bar as the target of the bar's tip.
  HintData GetHintData(const std::string& actionType) const;
  void OnKnowledgeGot(Knowledge knowledge);

  const std::vector<PhaseData>& Phases() const { return _phases; }
  int32_t Points() const { return _points; }
  float CurrentMultiplier() const { return _currentMultiplier; }
  void SetViews(SquirrelStreakGameViews views) { views_ = std::move(views); }
  // The level's progress bar (none in a round without views).
  SquirrelGameProgressView* ProgressView() const { return _gameProgressView.get(); }

 private:
  bool IsOverGoal(const BaseAction* action) const;
  void QueueTips();
  std::weak_ptr<SquirrelMarketManager> manager_;
  std::shared_ptr<const SquirrelMarketConfig> _config;
  std::shared_ptr<const SquirrelMarketViewConfig> _viewConfig;
  LiveOpsRoundContext context_;
  SquirrelStreakGameViews views_;
  Platform::Handle<SquirrelGameProgressView> _gameProgressView;
  std::vector<PhaseData> _phases;
  std::vector<const BaseAction*> _overGoalStreaks;
  float _currentMultiplier = 0;
  int32_t _points = 0;
  int32_t collectedItems_ = 0;
  bool _inited = false;
  // Expires with the game: what a tip calls back checks it first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Platform::Subscription cardsOpened_;
  ListenerId streakListener_ = 0;
  ListenerId fxListener_ = 0;
};

}  // namespace Tillbrook::Game

#pragma once
// The analytics events of how a round ends and of the end-round and undo buttons: "levelEnd",
// "tapEndGame" and "tapUndo", and the handler that collects what one undo tap took back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/BaseAction.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class CardStorage;
class GameSessionModel;
class IUndoManager;
class ProgressivePriceCounter;
class RadevoStreakManager;
class StreakModel;
class UserProfileData;
struct FreeHelper;

namespace RoundAnalytics {
// The round's analytics channel (the analytics module the game screen names).
void Send(const Corvanta::Analytics::HACustomEvent& event);
// Split-test group of "more_truthful_balance" for "levelEnd" (0, the control group, until set).
void SetCohortSource(std::function<int32_t(std::string_view)> source);
int32_t Cohort(std::string_view testName);
}  // namespace RoundAnalytics

class LevelEndEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  LevelEndEvent(const GameSessionModel& gameSessionModel, const StreakModel* streakModel, bool fromMenu);
};

class TapEndGameEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  TapEndGameEvent(const CardStorage& cardStorage, bool noAvailableCards);
};

class TapUndoEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  // `helper` (the free undos) and `gameSessionModel` may be missing.
  TapUndoEvent(const ProgressivePriceCounter& counterOfUndoAction, const FreeHelper* helper, bool success,
               const GameSessionModel* gameSessionModel);
};

// The round's context of a helper tap, as text: cards in hand and on the field, the replay flag
// and the helpers used so far.
std::string GameSessionContextText(const GameSessionModel* gameSessionModel);

class UndoAnalyticHandler {
 public:
  // The undo price counter must outlive the handler (both belong to the round).
  UndoAnalyticHandler(const ProgressivePriceCounter* counter, std::shared_ptr<UserProfileData> profile,
                      std::shared_ptr<IUndoManager> undoManager, std::shared_ptr<RadevoStreakManager> streakManager);
  ~UndoAnalyticHandler();

  void UndoFailed(const GameSessionModel* gameSessionModel);
  void OnUndoStart(const GameSessionModel* gameSessionModel);
  void OnUndoAction(const BaseAction::ActionPtr& action);
  void OnUndoComplete();
  void Unsubscribe();
  void Destroy();

 private:
  const FreeHelper* Helper() const;

  const ProgressivePriceCounter* counter_;
  std::shared_ptr<UserProfileData> profile_;
  std::shared_ptr<IUndoManager> undoManager_;
  std::shared_ptr<RadevoStreakManager> streakManager_;
  std::optional<TapUndoEvent> event_;
  bool subscribed_ = false;
};

}  // namespace Tillbrook::Game

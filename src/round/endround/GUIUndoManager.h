#pragma once
// The rules of the HUD's undo button: it is available only while the field holds cards and a
// card action the player can take back lies before the last edge action; a tap within 0.1 s of
// the last accepted one is ignored; a tap the player cannot pay opens the market (and records the
// deficit); an accepted tap runs one undo step with its analytics. The undo itself charges
// nothing: the round's coin flow charges on the undo event. The button's view binds to this.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/BaseAction.h"
#include "platform/engine/Event.h"
#include "round/table/MonotonicClock.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class CoinsManager;
class GameSessionModel;
class RadevoStreakManager;
class UndoAnalyticHandler;
class UndoManager;
class UserProfileData;

class GUIUndoManager {
 public:
  static constexpr double kTimeout = 0.1;

  GUIUndoManager();
  virtual ~GUIUndoManager();
  GUIUndoManager(const GUIUndoManager&) = delete;
  GUIUndoManager& operator=(const GUIUndoManager&) = delete;

  // Raised with true to show the button, false to hide it.
  Platform::Event<bool> OnVisibilityChanged;

  // `clock` measures the tap guard (monotonic: a wall clock set back would block undos).
  void InjectInto(std::shared_ptr<UndoManager> undoManager, std::shared_ptr<CoinsManager> coinsManager,
                  ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                  std::shared_ptr<RadevoStreakManager> streakManager, std::shared_ptr<UserProfileData> profile,
                  std::shared_ptr<GameSessionModel> round, SecondsClock clock = MonotonicSeconds);
  void OnAddedAction(const BaseAction::ActionPtr& action);
  // True when the tap was accepted and an undo step ran (false too when it was queued to run later).
  virtual bool OnClick();
  // Taps on the table that still wait for their cards go before the undo tapped after them:
  // `behind` is given the tap's time and answers true when it took the tap to run the undo later,
  // through ClickAt with that time.
  void SetWaitBehind(std::function<bool(double tappedAt)> behind) { waitBehind_ = std::move(behind); }
  // The undo of a tap made at `tappedAt` (the clock's seconds), now: the guard between two taps
  // measures the player's taps, however close together their undos run.
  bool ClickAt(double tappedAt);
  virtual void Destroy();

  bool IsVisible() const { return visible_; }
  bool IsInited() const { return isInited_; }
  void RefreshVisibility();

 private:
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<CoinsManager> coinsManager_;
  std::shared_ptr<UndoManager> undoManager_;
  std::unique_ptr<UndoAnalyticHandler> analyticHandler_;
  ActionManager* actionManager_ = nullptr;
  std::shared_ptr<UserProfileData> profile_;
  std::shared_ptr<GameSessionModel> round_;
  SecondsClock clock_;
  double lastTimeOfTouching_ = 0;
  bool touched_ = false;
  bool visible_ = false;
  bool isInited_ = false;
  uint64_t listener_ = 0;
  std::function<bool(double)> waitBehind_;
};

}  // namespace Tillbrook::Game

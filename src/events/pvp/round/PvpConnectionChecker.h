#pragma once
// The duel's guard over the server connection and the application's pauses. Once the duel has begun
// it watches the connection: a lost connection brings up the reconnection dialog, which counts the
// duel's limit of seconds down and closes when the connection is back; when the limit is reached the
// duel stops and the dialog only offers to end it, as a disconnection. A pause of the application as
// long as the limit or longer ends the duel the same way (a shorter one is forgiven entirely).
// Both limits count whole seconds of real time. A build whose deployment names no server has no
// connection to lose: the guard then never trips on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "events/pvp/PvpDuelEnding.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

class ActionManager;

// What the connection dialogs end a duel through (the duel's end-game manager).
class IPvpFinisher {
 public:
  virtual ~IPvpFinisher() = default;
  virtual void TryFinishGame(PvpFinishGameType type) = 0;
};

// The server connection as the duel sees it.
struct PvpConnection {
  // Whether the server answers now; none: online (no server is named, nothing to lose).
  std::function<bool()> isOnline;
  // Raised with true when the connection comes back and false when it is lost; none: never.
  Platform::Event<bool>* status = nullptr;
  bool IsOnline() const { return !isOnline || isOnline(); }
};

class PvpReconnectionDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "PvpReconnectionDialog";
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  // The seconds left, as minutes and seconds; written only when they differ from what shows.
  void UpdateTimer(int32_t seconds);
  // The failed state: the header says the duel is lost; only "OK" is left.
  void StopReconnecting();
  bool Failed() const { return failed_; }
  const std::string& ShownTime() const { return shownTime_; }
  // Registers the dialog's template (the frame of the info dialog); the duel screen's wiring does.
  static void RegisterTemplate();

 private:
  std::string shownTime_;
  bool failed_ = false;
};

class PvpPauseExpiredDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "PvpPauseExpiredDialog";
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  static void RegisterTemplate();
};

class PvpReconnectionDialogMediator : public BaseDialogMediator<PvpReconnectionDialog, InfoDialogData> {
 public:
  PvpReconnectionDialogMediator(std::weak_ptr<IPvpFinisher> endGameManager, int32_t timeLimitSec, PvpConnection connection);
  void ShowDialog() override;
  void UpdateTimer(int32_t seconds);
  void StopReconnecting();
  void Destroy() override;

 protected:
  void ActionHandler(const std::string& action) override;
  InfoDialogData GetData() override;

 private:
  void OnAppeared();
  std::weak_ptr<IPvpFinisher> _endGameManager;
  int32_t _timeLimitSec;
  PvpConnection connection_;
  Platform::HandlerId appeared_ = 0;
};

class PvpPauseExpiredDialogMediator : public BaseDialogMediator<PvpPauseExpiredDialog, InfoDialogData> {
 public:
  explicit PvpPauseExpiredDialogMediator(std::weak_ptr<IPvpFinisher> endGameManager)
      : _endGameManager(std::move(endGameManager)) {}

 protected:
  void ActionHandler(const std::string& action) override;
  InfoDialogData GetData() override;

 private:
  std::weak_ptr<IPvpFinisher> _endGameManager;
};

class PvpConnectionChecker {
 public:
  PvpConnectionChecker();
  ~PvpConnectionChecker();
  PvpConnectionChecker(const PvpConnectionChecker&) = delete;
  PvpConnectionChecker& operator=(const PvpConnectionChecker&) = delete;

  // The duel it guards: its end (the dialogs end it through this), its stop, its limit, the queue
  // the dialogs are shown through and the connection. `nowSeconds`: Unix seconds (the game's clock
  // when none).
  void Init(std::weak_ptr<IPvpFinisher> endGameManager, std::function<void()> stopDuel, int32_t disconnectionTimeLimitSec,
            ActionManager* actionManager, PvpConnection connection, std::function<int64_t()> nowSeconds = nullptr);
  // Watches the connection (its state now is handled at once), the clock's seconds and the pauses.
  void Activate();
  void Deactivate();
  void Destroy();

  // The handlers (the events call them; tests may too).
  void OnConnectionStatus(bool isOnline);
  void OnSecond();
  void OnApplicationPause(bool paused);

  bool IsActivated() const { return _isActivated; }
  bool IsShowing() const { return _isShowing; }
  bool IsPauseExpired() const { return _isPauseExpired; }
  const std::shared_ptr<PvpReconnectionDialogMediator>& DialogMediator() const { return _dialogMediator; }

 private:
  int64_t Now() const;
  void StopListening();
  void ShowDialog(std::shared_ptr<IBaseDialogMediator> mediator, std::function<void()> onDisappear);

  std::shared_ptr<PvpReconnectionDialogMediator> _dialogMediator;
  std::weak_ptr<IPvpFinisher> _endGameManager;
  std::function<void()> stopDuel_;
  int32_t limit_ = 0;
  ActionManager* actionManager_ = nullptr;
  PvpConnection connection_;
  std::function<int64_t()> nowSeconds_;
  bool _isShowing = false;
  int64_t _lastTimeShowed = 0;
  int64_t _pauseGameTime = 0;
  bool _isPauseExpired = false;
  bool _isActivated = false;
  Platform::HandlerId status_ = 0, second_ = 0;
  Platform::Subscription focus_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game

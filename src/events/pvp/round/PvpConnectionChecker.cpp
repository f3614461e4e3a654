/*
 * Turns connection changes, the clock's seconds and focus changes into dialogs on the action
 * queue. The checker keeps one flag for a queued or visible reconnection dialog and the time it
 * was queued, from which each tick works out the seconds left. The mediators hand that time to the
 * dialog and, on OK, end the duel through IPvpFinisher. Init has to come before Activate, because
 * the handlers use the connection, clock and limit it stores.
 */
#include "events/pvp/round/PvpConnectionChecker.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "events/pvp/PvpDialogRules.h"
#include "events/pvp/round/PvpTimer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kOk = "OK";
std::string PvpConnectionCheckerText(const char* key) { return Corvanta::Core::Utils::CStringUtils::Localize(key); }

namespace FT = FrameworkTemplates;
namespace RM = Corvanta::Core::ResourceManagement;

// One builder serves both dialogs: it makes the common frame and attaches the TView component to
// it. Only the first button becomes buttonOk, though each label present gets the OK text.
template <class TView>
std::shared_ptr<Platform::SceneObject> BuildView(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<TView>();
  view->title = Platform::SceneObject::HandleOf(f.title);
  view->text = Platform::SceneObject::HandleOf(f.text);
  view->bottomSpace = static_cast<int32_t>(f.bottomSpace);
  if (!f.buttons.empty()) view->buttonOk = Platform::SceneObject::HandleOf(f.buttons.front().second);
  // buttonLabels is read by the index of buttons, so the two lists have to run in parallel.
  for (size_t i = 0; i < f.buttons.size(); ++i)
    if (f.buttonLabels[i]) f.buttonLabels[i]->SetText(PvpConnectionCheckerText("pvp_connection_dialog_ok"));
  return f.root;
}
}  // namespace

// ---- the dialogs ----

void PvpReconnectionDialog::UpdateTimer(int32_t seconds) {
  const std::string shown = MinutesSecondsText(seconds);
  if (shown == shownTime_) return;
  shownTime_ = shown;
  if (auto* label = text.get()) label->SetText(shown);
}

void PvpReconnectionDialog::StopReconnecting() {
  // UpdateTimer does not look at failed_, so no tick may follow this call, or the time would
  // overwrite the failure text. The checker stops listening before it calls.
  failed_ = true;
  if (auto* label = title.get()) label->SetText(PvpConnectionCheckerText("pvp_reconnection_dialog_failed_header"));
  if (auto* label = text.get()) label->SetText(PvpConnectionCheckerText("pvp_reconnection_dialog_failed_text"));
}

void PvpReconnectionDialog::RegisterTemplate() {
  RM::ObjectTemplates::Register("Dialog", kClassName, BuildView<PvpReconnectionDialog>);
}

void PvpPauseExpiredDialog::RegisterTemplate() {
  RM::ObjectTemplates::Register("Dialog", kClassName, BuildView<PvpPauseExpiredDialog>);
}

PvpReconnectionDialogMediator::PvpReconnectionDialogMediator(std::weak_ptr<IPvpFinisher> endGameManager, int32_t timeLimitSec,
                                                             PvpConnection connection)
    : _endGameManager(std::move(endGameManager)), _timeLimitSec(timeLimitSec), connection_(std::move(connection)) {}

void PvpReconnectionDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  if (PvpReconnectionDialog* d = Dialog()) appeared_ = d->onAppearAnimationCompleted.Add([this](BaseDialog*) { OnAppeared(); });
  UpdateTimer(_timeLimitSec);
}

void PvpReconnectionDialogMediator::OnAppeared() {
  // The connection came back while the dialog appeared.
  if (connection_.IsOnline()) CloseDialog();
}

void PvpReconnectionDialogMediator::UpdateTimer(int32_t seconds) {
  // Negative seconds are ignored, so the last time written stays.
  if (seconds < 0) return;
  if (PvpReconnectionDialog* d = Dialog()) d->UpdateTimer(seconds);
}

void PvpReconnectionDialogMediator::StopReconnecting() {
  if (PvpReconnectionDialog* d = Dialog()) d->StopReconnecting();
}

void PvpReconnectionDialogMediator::ActionHandler(const std::string& action) {
  if (action != kOk) return;
  CloseDialog();
  // The finisher is held weakly: if it is already gone, OK just closes the dialog.
  if (auto end = _endGameManager.lock()) end->TryFinishGame(PvpFinishGameType::Disconnected);
}

InfoDialogData PvpReconnectionDialogMediator::GetData() {
  InfoDialogData data;
  data.title = PvpConnectionCheckerText("pvp_reconnection_dialog_header");
  data.text = MinutesSecondsText(_timeLimitSec);
  return data;
}

void PvpReconnectionDialogMediator::Destroy() {
  // The handler captures a bare this, so it is taken off the dialog before the mediator goes away.
  if (PvpReconnectionDialog* d = Dialog(); d && appeared_) d->onAppearAnimationCompleted.Remove(appeared_);
  appeared_ = 0;
  BaseDialogMediator::Destroy();
}

void PvpPauseExpiredDialogMediator::ActionHandler(const std::string& action) {
  if (action != kOk) return;
  CloseDialog();
  if (auto end = _endGameManager.lock()) end->TryFinishGame(PvpFinishGameType::Disconnected);
}

InfoDialogData PvpPauseExpiredDialogMediator::GetData() {
  InfoDialogData data;
  data.title = PvpConnectionCheckerText("pvp_pause_expired_dialog_header");
  data.text = PvpConnectionCheckerText("pvp_pause_expired_dialog_text");
  return data;
}

// ---- the guard ----

PvpConnectionChecker::PvpConnectionChecker() = default;

PvpConnectionChecker::~PvpConnectionChecker() {
  *alive_ = false;
  // The flag above is cleared first, so a disappear callback fired while the dialog is being
  // destroyed does nothing.
  Destroy();
}

void PvpConnectionChecker::Init(std::weak_ptr<IPvpFinisher> endGameManager, std::function<void()> stopDuel,
                                int32_t disconnectionTimeLimitSec, ActionManager* actionManager, PvpConnection connection,
                                std::function<int64_t()> nowSeconds) {
  _endGameManager = std::move(endGameManager);
  stopDuel_ = std::move(stopDuel);
  limit_ = disconnectionTimeLimitSec;
  actionManager_ = actionManager;
  connection_ = std::move(connection);
  nowSeconds_ = std::move(nowSeconds);
}

int64_t PvpConnectionChecker::Now() const { return nowSeconds_ ? nowSeconds_() : TimeManager::NowInSeconds(); }

void PvpConnectionChecker::Activate() {
  // Drops the earlier connection and clock handlers, so a repeated Activate does not handle each
  // event twice.
  StopListening();
  if (connection_.status) status_ = connection_.status->Add([this](bool online) { OnConnectionStatus(online); });
  second_ = TimeManager::SecondPassedEvent().Add([this] { OnSecond(); });
  if (Platform::Engine::HasCurrent())
    focus_ = Platform::Engine::Current().focusChanged.Subscribe([this](bool focused) { OnApplicationPause(!focused); });
  // Has to be set before the call below, since OnConnectionStatus returns at once on an inactive
  // checker.
  _isActivated = true;
  OnConnectionStatus(connection_.IsOnline());
}

// Leaves the focus subscription and _isActivated as they are; Deactivate clears those too. Zeroed
// ids make a second call harmless.
void PvpConnectionChecker::StopListening() {
  if (connection_.status && status_) connection_.status->Remove(status_);
  status_ = 0;
  if (second_) TimeManager::SecondPassedEvent().Remove(second_);
  second_ = 0;
}

void PvpConnectionChecker::Deactivate() {
  StopListening();
  focus_.Reset();
  _isActivated = false;
}

void PvpConnectionChecker::Destroy() {
  Deactivate();
  if (_dialogMediator) _dialogMediator->Destroy();
  _dialogMediator.reset();
}

void PvpConnectionChecker::ShowDialog(std::shared_ptr<IBaseDialogMediator> mediator, std::function<void()> onDisappear) {
  if (!actionManager_) return;
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  show.onDisappearCallback = std::move(onDisappear);
  show.debugFrom = "PvpConnectionChecker";
  actionManager_->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void PvpConnectionChecker::OnConnectionStatus(bool isOnline) {
  // Good news is not handled here: OnSecond closes the dialog on its next tick. A loss reported
  // while a dialog is up adds no second one.
  if (!_isActivated || isOnline || _isShowing) return;
  _dialogMediator = std::make_shared<PvpReconnectionDialogMediator>(_endGameManager, limit_, connection_);
  // The queue may run the callback after the checker is gone, so it tests this flag before
  // touching any member.
  std::weak_ptr<bool> alive = alive_;
  ShowDialog(_dialogMediator, [this, alive] {
    if (!alive.lock() || !*alive.lock()) return;
    // Cleared before the status is handled again, which would otherwise stop at its own _isShowing
    // test.
    _isShowing = false;
    // Still offline: the dialog comes again.
    if (_isActivated) OnConnectionStatus(connection_.IsOnline());
  });
  _isShowing = true;
  // The countdown starts when the dialog is queued, not when it has appeared.
  _lastTimeShowed = Now();
}

void PvpConnectionChecker::OnSecond() {
  if (!_isShowing || !_dialogMediator) return;
  const int64_t now = Now();
  // With a limit of 60 and a dialog queued at 1000, the tick at 1045 shows 1000 + 60 - 1045 = 15
  // seconds; at 1060 the test 60 < 60 fails and the duel stops.
  if (now - _lastTimeShowed < limit_) {
    if (connection_.IsOnline())
      _dialogMediator->CloseDialog();
    else
      _dialogMediator->UpdateTimer(static_cast<int32_t>(_lastTimeShowed + limit_ - now));
    return;
  }
  // The limit: the duel stops, and the dialog only ends it.
  StopListening();
  if (stopDuel_) stopDuel_();
  _dialogMediator->StopReconnecting();
}

void PvpConnectionChecker::OnApplicationPause(bool paused) {
  if (!_isActivated || _isPauseExpired) return;
  if (paused) {
    _pauseGameTime = Now();
    return;
  }
  // While the reconnection dialog is up its own countdown covers the time away. A start time of 0
  // means no pause was recorded, so a lone return of focus does nothing.
  if (_isShowing || _pauseGameTime == 0) return;
  const int64_t away = Now() - _pauseGameTime;
  _pauseGameTime = 0;
  // With a limit of 60, 59 seconds away are forgiven and 60 are not.
  if (away < limit_) return;
  _isPauseExpired = true;
  StopListening();
  if (stopDuel_) stopDuel_();
  // No disappear callback is needed: this dialog is not tracked by _isShowing and is not shown
  // again.
  ShowDialog(std::make_shared<PvpPauseExpiredDialogMediator>(_endGameManager), nullptr);
}

}  // namespace Tillbrook::Game

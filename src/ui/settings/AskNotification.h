#pragma once
// The notification ask: after the daily gift (or, on every second ask, the harvest too) it asks a
// player whose device blocks the game's notifications to allow them, on a schedule of waiting days,
// at most once per run of the application. Its dialog's "OK" starts the device's permission request.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class ActionManager;
class NotificationData;

struct AskNotificationServices {
  std::function<std::vector<int32_t>()> askDays;
  // The profile's record of the asks (saved by its change notification).
  std::function<std::shared_ptr<NotificationData>()> record;
  std::function<bool()> notificationsAvailable;
  std::function<void()> requestPermission;
  // The action types that may lead to the ask: the harvest's flight ended, the daily gift shown.
  std::string harvestCompleted;
  std::string dailyGiftCompleted;
  // The action classes they come as, listened to on the queue.
  std::vector<std::type_index> actionClasses;
};

class AskNotificationPresenter : public IStartViewPresenter {
 public:
  static constexpr const char* kDeniedKey = "NotificationDenied";
  static constexpr int64_t kDayMs = 86'400'000;
  AskNotificationPresenter(ActionManager& queue, AskNotificationServices services);
  ~AskNotificationPresenter() override;

  // The days to wait before the ask after `counter` asks: the list's entry while there is one, then
  // the last entry and the one before it in turn.
  static int32_t WaitingDays(const std::vector<int32_t>& days, int32_t counter);
  // Once per run of the application.
  static bool& ShownInThisSession();

  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {
    callToShow_ = nullptr;
    callToComplete_ = nullptr;
  }
  void Show() override;
  void Complete() override;
  bool NeedsToShowView() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.AskNotificationPresenter"; }
  bool wantsToShow() const { return needToShow_; }

 private:
  void OnAction(const std::string& type);
  void WantToShow();

  ActionManager* queue_ = nullptr;
  AskNotificationServices services_;
  std::vector<std::pair<std::type_index, uint64_t>> listeners_;
  bool wasShown_ = false;
  bool needToShow_ = false;
  std::function<void()> callToShow_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
};

struct AskNotificationDialogData {
  std::string HeaderLocKey;
  bool IsFirstShow = false;
};

class AskNotificationDialog : public TypedBaseDialog<AskNotificationDialogData> {
 public:
  static constexpr const char* kClassName = "AskNotificationDialog";
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  std::string HeaderText() const;
  Platform::Handle<Platform::TextLabel> header_;

 protected:
  void OnSetData() override;
};

class AskNotificationDialogMediator : public BaseDialogMediator<AskNotificationDialog, AskNotificationDialogData> {
 public:
  AskNotificationDialogMediator(int32_t askCounter, std::function<void()> requestPermission);
  void ActionHandler(const std::string& action) override;
  const std::string& pressedButton() const { return pressedButton_; }

 protected:
  AskNotificationDialogData GetData() override;
  void SendCloseDialogEvent() override;

 private:
  int32_t askCounter_ = 0;
  std::function<void()> requestPermission_;
  std::string pressedButton_ = "None";
};

}  // namespace Tillbrook::Game

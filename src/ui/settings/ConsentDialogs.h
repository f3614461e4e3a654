#pragma once
// The consent prompts' game-drawn dialogs. The device's own alert asks for the policy at start-up
// (services/Consent.h); these are the ones the game draws itself:
// - the tracking prompt: a start-of-screen presenter with its dialog, whose "CONTINUE" lets the
//   attribution service ask the device for leave to track. This build never asks to show it (the
//   store's rules leave the ask to the device), so the map's queue passes over it;
// - the in-game variant of the policy notice, kept for a build that draws the notice itself rather
//   than the device's alert: "APPLY" closes it, "POLICY" opens the policy page.
#include <functional>
#include <memory>
#include <string>

#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;

// ---- the tracking prompt ----

struct IDFARequestDialogData {
  bool IsFirstShow = false;
};

class IDFARequestDialog : public TypedBaseDialog<IDFARequestDialogData> {
 public:
  static constexpr const char* kClassName = "IDFARequestDialog";
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
};

// Every action closes the dialog; "CONTINUE" also starts tracking.
class IDFARequestDialogMediator : public BaseDialogMediator<IDFARequestDialog, IDFARequestDialogData> {
 public:
  static constexpr const char* CONTINUE = "CONTINUE";
  explicit IDFARequestDialogMediator(std::function<void()> initTracking) : initTracking_(std::move(initTracking)) {}
  void ActionHandler(const std::string& action) override;

 protected:
  IDFARequestDialogData GetData() override { return {}; }

 private:
  std::function<void()> initTracking_;
};

class IDFAPresenter final : public IStartViewPresenter, public IDestroyable {
 public:
  using MediatorFactory = std::function<std::shared_ptr<IBaseDialogMediator>()>;
  // `queue`: where the dialog's step goes (the main action queue).
  IDFAPresenter(std::function<ActionManager*()> queue, MediatorFactory makeMediator)
      : queue_(std::move(queue)), makeMediator_(std::move(makeMediator)) {}

  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {
    callToShow_ = nullptr;
    callToComplete_ = nullptr;
  }
  // Never in this build: the device asks by itself.
  bool NeedsToShowView() override { return false; }
  void Show() override;
  void Complete() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override {}
  std::string ClassName() const override { return "Tillbrook.Game.IDFAPresenter"; }

 private:
  std::function<ActionManager*()> queue_;
  MediatorFactory makeMediator_;
  bool wasShown_ = false;
  std::function<void()> callToShow_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
};

// ---- the in-game policy notice ----

enum class GDPRDialogButtonActionTypes { NONE = 0, POLICY = 1, TERMS = 2 };
// "NONE", "POLICY", "TERMS".
const char* GDPRButtonActionString(GDPRDialogButtonActionTypes type);
inline const char* EnumName(GDPRDialogButtonActionTypes type) { return GDPRButtonActionString(type); }

class GDPRButtonAction : public EnumableCustomButtonAction<GDPRDialogButtonActionTypes> {
 public:
  std::string ClassName() const override { return "GDPRButtonAction"; }
};

class GDPRDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "GDPRDialog";
  // The notice's body: its height, with the title's and the bottom space, is the dialog's.
  Platform::Handle<Platform::SceneObject> layout;

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  Platform::Vector2 GetSize() const override;
};

class GDPRDialogMediator : public BaseDialogMediator<GDPRDialog, InfoDialog::Data> {
 public:
  static constexpr const char* APPLY = "APPLY";
  // `onClosed` runs once the dialog has disappeared; `openWebsite` opens the policy page.
  GDPRDialogMediator(std::string dialogTemplate, std::function<void()> onClosed, std::function<void()> openWebsite)
      : template_(std::move(dialogTemplate)), onClosed_(std::move(onClosed)), openWebsite_(std::move(openWebsite)) {}
  void ShowDialog() override;
  void ActionHandler(const std::string& action) override;

 protected:
  std::string GetName() const override { return template_; }
  InfoDialog::Data GetData() override;

 private:
  std::string template_;
  std::function<void()> onClosed_;
  std::function<void()> openWebsite_;
};

}  // namespace Tillbrook::Game

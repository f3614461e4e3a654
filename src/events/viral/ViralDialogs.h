#pragma once
// The invite event on the map: the invitee's welcome dialog (the level goal, later the welcome
// reward) and the inviter's event dialog (the row of stages, the invite button and the chest of a
// friend who registered), each opened by a start-of-screen presenter of the map. The templates are
// drawn from the framework's dialog frame, their numbers from the bundles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class ActionManager;
class DialogButton;
class InviteeManager;
class ViralManager;

// The button actions of the invite dialogs, by name.
enum class ViralDialogActions : int32_t { None = 0, Invite = 1, CollectReward = 2, OpenRewardDialog = 3, Quit = 4 };
const char* ViralDialogActionName(ViralDialogActions action);

struct WelcomeFriendDialogData {
  bool IsFirstShow = false;
  bool IsWelcomeState = true;
  int32_t LevelsRequirements = 0;
  int32_t CompletedLevels = 0;
  std::vector<RewardData> Rewards;
};

class WelcomeFriendDialog : public TypedBaseDialog<WelcomeFriendDialogData> {
 public:
  static constexpr const char* kClassName = "WelcomeFriendDialog";
  Platform::Handle<Platform::TextLabel> _headerText, _mainText, _signText, _progressText, _buttonText;
  Platform::Handle<DialogButton> _button;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class WelcomeFriendDialogMediator : public BaseDialogMediator<WelcomeFriendDialog, WelcomeFriendDialogData> {
 public:
  // The welcome state (the goal) or the reward state (the welcome reward).
  WelcomeFriendDialogMediator(InviteeManager& invitee, bool welcomeState) : invitee_(invitee), welcomeState_(welcomeState) {}
  // "Quit" closes; "CollectReward" grants the welcome reward and closes; anything else: nothing.
  void ActionHandler(const std::string& action) override;

 protected:
  WelcomeFriendDialogData GetData() override;

 private:
  InviteeManager& invitee_;
  bool welcomeState_;
  bool collected_ = false;
};

struct ViralDialogData {
  bool IsFirstShow = false;
  int32_t StagesAmount = 1;
  int32_t LastStage = 0;  // friends whose prize was collected
  int32_t NewStage = 0;   // friends the server counts
  int32_t LevelsRequirements = 0;
};

class ViralDialog : public TypedBaseDialog<ViralDialogData> {
 public:
  static constexpr const char* kClassName = "ViralDialog";
  Platform::Handle<Platform::TextLabel> _title, _levelTargetDescriptionText, _stagesText;
  Platform::Handle<DialogButton> _inviteButton, _collectButton;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class ViralDialogMediator : public BaseDialogMediator<ViralDialog, ViralDialogData> {
 public:
  explicit ViralDialogMediator(std::shared_ptr<ViralManager> manager) : manager_(std::move(manager)) {}
  // "Invite": "inviteButton" and a share; "OpenRewardDialog": the next stage's chest; "Quit"
  // closes.
  void ActionHandler(const std::string& action) override;

 protected:
  ViralDialogData GetData() override;

 private:
  std::shared_ptr<ViralManager> manager_;
};

// The map's presenters of the invite event for one visit: the welcome dialog (its reward state
// first), then the event dialog while a friend's chest waits.
std::shared_ptr<MapScreenFeature> MakeViralMapFeature(std::shared_ptr<ViralManager> manager,
                                                      std::function<ActionManager*()> actions);

namespace ViralDialogTemplates {
void Register();
}  // namespace ViralDialogTemplates

}  // namespace Tillbrook::Game

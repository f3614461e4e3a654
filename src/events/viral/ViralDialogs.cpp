#include "events/viral/ViralDialogs.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "events/viral/ViralEvent.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Core::Utils::CStringUtils;
using Tillbrook::Utils::StringUtils;

void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}

Platform::TextLabel* Line(FrameworkTemplates::DialogFrame& f, const RM::ObjectTemplate& t, const char* name, float y) {
  using namespace FrameworkTemplates;
  auto o = Ui(f.panel.get(), name);
  Place(*o, 0, y, t.Float("width", 860, 200, 2000) - 120, 60);
  return Label(*o, "", t.Float("lineFontSize", 34, 8, 120), t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1}));
}

Platform::Handle<DialogButton> ButtonOf(FrameworkTemplates::DialogFrame& f, const std::string& action) {
  for (const auto& [a, b] : f.buttons)
    if (a == action) return Platform::SceneObject::HandleOf(b);
  return {};
}

std::shared_ptr<Platform::SceneObject> BuildWelcome(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  auto f = FrameworkTemplates::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<WelcomeFriendDialog>();
  view->_headerText = Platform::SceneObject::HandleOf(f.title);
  view->_mainText = Platform::SceneObject::HandleOf(f.text);
  const float h = t.Float("height", 700, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  view->_progressText = Platform::SceneObject::HandleOf(Line(f, t, "Progress", -h * 0.5f + bh + 150));
  view->_signText = Platform::SceneObject::HandleOf(Line(f, t, "Sign", -h * 0.5f + bh + 90));
  if (!f.buttons.empty()) view->_button = Platform::SceneObject::HandleOf(f.buttons.front().second);
  if (!f.buttonLabels.empty()) view->_buttonText = Platform::SceneObject::HandleOf(f.buttonLabels.front());
  return f.root;
}

std::shared_ptr<Platform::SceneObject> BuildViral(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  auto f = FrameworkTemplates::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<ViralDialog>();
  view->_title = Platform::SceneObject::HandleOf(f.title);
  view->_levelTargetDescriptionText = Platform::SceneObject::HandleOf(f.text);
  const float h = t.Float("height", 760, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  view->_stagesText = Platform::SceneObject::HandleOf(Line(f, t, "Stages", -h * 0.5f + bh + 110));
  view->_inviteButton = ButtonOf(f, "Invite");
  view->_collectButton = ButtonOf(f, "OpenRewardDialog");
  for (size_t i = 0; i < f.buttons.size() && i < f.buttonLabels.size(); ++i) {
    const std::string& a = f.buttons[i].first;
    if (!f.buttonLabels[i]) continue;
    if (a == "Invite") f.buttonLabels[i]->SetText(StringUtils::Localize("viral_invite_button"));
    if (a == "OpenRewardDialog") f.buttonLabels[i]->SetText(StringUtils::Localize("viral_collect_button"));
    if (a == "Quit") f.buttonLabels[i]->SetText(StringUtils::Localize("viral_close_button"));
  }
  return f.root;
}

// Queues a dialog on the main queue; `closed` runs once it has gone.
bool QueueDialog(ActionManager* queue, std::shared_ptr<IBaseDialogMediator> mediator, std::function<void()> closed,
                 const std::string& from) {
  if (!queue) return false;
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  show.onDisappearCallback = std::move(closed);
  show.debugFrom = from;
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  return true;
}

class PresenterBase : public IStartViewPresenter {
 public:
  void RequestToShow(std::function<void()>) override {}
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override { callToComplete_ = nullptr; }
  void Complete() override {
    auto callback = std::move(callToComplete_);
    callToComplete_ = nullptr;
    if (callback) callback(this);
  }
  bool WasShown() const override { return wasShown_; }
  void Destroy() override { callToComplete_ = nullptr; }

 protected:
  std::function<void(IStartViewPresenter*)> callToComplete_;
  bool wasShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The invitee's welcome: the reward state first, so an invitee at the goal sees only the reward.
class WelcomeFriendPresenter : public PresenterBase {
 public:
  WelcomeFriendPresenter(std::shared_ptr<ViralManager> manager, std::function<ActionManager*()> actions)
      : manager_(std::move(manager)), actions_(std::move(actions)) {}
  bool NeedsToShowView() override {
    InviteeManager* i = manager_ ? manager_->Invitee() : nullptr;
    return i && (i->NeedToShowWelcomeFriendDialog() || i->NeedToShowWelcomeRewardDialog());
  }
  void Show() override {
    wasShown_ = true;
    InviteeManager* invitee = manager_ ? manager_->Invitee() : nullptr;
    if (!invitee) return Complete();
    const bool reward = invitee->NeedToShowWelcomeRewardDialog();
    auto mediator = std::make_shared<WelcomeFriendDialogMediator>(*invitee, !reward);
    const bool queued = QueueDialog(
        actions_ ? actions_() : nullptr, mediator,
        [this, alive = std::weak_ptr<bool>(alive_), manager = manager_, reward] {
          // Closing the reward dialog counts as claimed, whether or not its button was pressed.
          if (InviteeManager* i = manager ? manager->Invitee() : nullptr)
            reward ? i->OnWelcomeRewardClaimed() : i->OnWelcomeDialogShown();
          if (!alive.expired()) Complete();
        },
        ClassName());
    if (!queued) Complete();
  }
  std::string ClassName() const override { return "WelcomeFriendPresenter"; }

 private:
  std::shared_ptr<ViralManager> manager_;
  std::function<ActionManager*()> actions_;
};

// The inviter's event dialog, once per visit, while a friend's chest waits.
class ViralPresenter : public PresenterBase {
 public:
  ViralPresenter(std::shared_ptr<ViralManager> manager, std::function<ActionManager*()> actions)
      : manager_(std::move(manager)), actions_(std::move(actions)) {}
  bool NeedsToShowView() override { return !wasShown_ && manager_ && manager_->NeedToShowDialog(); }
  void Show() override {
    wasShown_ = true;
    const bool queued = QueueDialog(
        actions_ ? actions_() : nullptr, std::make_shared<ViralDialogMediator>(manager_),
        [this, alive = std::weak_ptr<bool>(alive_)] {
          if (!alive.expired()) Complete();
        },
        ClassName());
    if (!queued) Complete();
  }
  std::string ClassName() const override { return "ViralPresenter"; }

 private:
  std::shared_ptr<ViralManager> manager_;
  std::function<ActionManager*()> actions_;
};

class ViralMapFeature : public MapScreenFeature {
 public:
  ViralMapFeature(std::shared_ptr<ViralManager> manager, std::function<ActionManager*()> actions) {
    // A map opening is one more chance for a registration that waits.
    if (InviteeManager* i = manager->Invitee()) i->TryToRegister(i->CompletedLevels());
    presenters_ = {std::make_shared<WelcomeFriendPresenter>(manager, actions),
                   std::make_shared<ViralPresenter>(manager, actions)};
  }
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override { return presenters_; }
  void Destroy() override {
    for (const auto& p : presenters_) p->Destroy();
  }

 private:
  std::vector<std::shared_ptr<IStartViewPresenter>> presenters_;
};

}  // namespace

const char* ViralDialogActionName(ViralDialogActions action) {
  switch (action) {
    case ViralDialogActions::Invite: return "Invite";
    case ViralDialogActions::CollectReward: return "CollectReward";
    case ViralDialogActions::OpenRewardDialog: return "OpenRewardDialog";
    case ViralDialogActions::Quit: return "Quit";
    case ViralDialogActions::None: break;
  }
  return "None";
}

void WelcomeFriendDialog::OnSetData() {
  const auto& d = data_;
  const std::string goal = std::to_string(d.LevelsRequirements);
  if (d.IsWelcomeState) {
    SetText(_headerText, StringUtils::Localize("viral_first_welcome_dialog_header"));
    SetText(_mainText, CStringUtils::FormatTemplate(StringUtils::Localize("viral_first_welcome_dialog_goal_text"), {goal}));
    SetText(_progressText, CStringUtils::FormatTemplate(StringUtils::Localize("viral_welcome_levels_done"),
                                                        {std::to_string(d.CompletedLevels), goal}));
    SetText(_signText, "");
    SetText(_buttonText, StringUtils::Localize("viral_welcome_lets_go"));
  } else {
    SetText(_headerText, StringUtils::Localize("viral_second_welcome_dialog_header"));
    SetText(_mainText, StringUtils::Localize("viral_second_welcome_dialog_reward_text"));
    SetText(_progressText, "");
    SetText(_signText, StringUtils::Localize("viral_second_welcome_dialog_signature_text"));
    SetText(_buttonText, StringUtils::Localize("viral_second_welcome_dialog_reward_button"));
  }
  if (DialogButton* b = _button.get())
    if (auto* action = dynamic_cast<DialogButtonAction*>(b->buttonAction()))
      action->action.field =
          ViralDialogActionName(d.IsWelcomeState ? ViralDialogActions::Quit : ViralDialogActions::CollectReward);
}

WelcomeFriendDialogData WelcomeFriendDialogMediator::GetData() {
  WelcomeFriendDialogData d;
  d.IsWelcomeState = welcomeState_;
  d.LevelsRequirements = invitee_.GetRequirements().Levels;
  d.CompletedLevels = invitee_.CompletedLevels();
  if (!welcomeState_) d.Rewards = invitee_.RewardManager().GetRewards();
  return d;
}

void WelcomeFriendDialogMediator::ActionHandler(const std::string& action) {
  if (action == ViralDialogActionName(ViralDialogActions::Quit)) return CloseDialog();
  if (action != ViralDialogActionName(ViralDialogActions::CollectReward) || collected_) return;
  collected_ = true;
  invitee_.RewardManager().ApplyRewards();
  CloseDialog();
}

void ViralDialog::OnSetData() {
  const auto& d = data_;
  SetText(_title, StringUtils::Localize("viral_dialog_title"));
  SetText(_levelTargetDescriptionText,
          CStringUtils::FormatTemplate(StringUtils::Localize("viral_info_step_2"), {std::to_string(d.LevelsRequirements)}));
  const int32_t s = std::max(1, d.StagesAmount);
  const int32_t done = d.LastStage % s;
  std::string row;
  for (int32_t i = 0; i < s; ++i) row += i < done ? "[x] " : (i == done && d.LastStage < d.NewStage ? "[!] " : "[ ] ");
  SetText(_stagesText, row);
  if (DialogButton* b = _collectButton.get()) b->gameObject().SetActive(d.LastStage < d.NewStage);
}

ViralDialogData ViralDialogMediator::GetData() {
  ViralDialogData d;
  InviterManager* inviter = manager_ ? manager_->Inviter() : nullptr;
  if (!inviter) return d;
  d.StagesAmount = manager_->Config() ? manager_->Config()->StagesAmount : 1;
  d.LevelsRequirements = manager_->Config() ? manager_->Config()->Requirements.Levels : 0;
  d.LastStage = inviter->GetCurrentFriendsAmount();
  d.NewStage = inviter->GetPendingFiendsAmount();
  return d;
}

void ViralDialogMediator::ActionHandler(const std::string& action) {
  InviterManager* inviter = manager_ ? manager_->Inviter() : nullptr;
  if (action == ViralDialogActionName(ViralDialogActions::Quit) || !inviter) return CloseDialog();
  if (action == ViralDialogActionName(ViralDialogActions::Invite)) {
    if (manager_->Services().send) manager_->Services().send(Corvanta::Analytics::TapInviteButtonEvent());
    inviter->Share();
  } else if (action == ViralDialogActionName(ViralDialogActions::OpenRewardDialog)) {
    inviter->CollectNextStage();
  } else {
    return;
  }
  if (ViralDialog* d = Dialog()) d->SetData(GetData());
}

std::shared_ptr<MapScreenFeature> MakeViralMapFeature(std::shared_ptr<ViralManager> manager,
                                                      std::function<ActionManager*()> actions) {
  if (!manager) return nullptr;
  return std::make_shared<ViralMapFeature>(std::move(manager), std::move(actions));
}

namespace ViralDialogTemplates {
void Register() {
  RM::ObjectTemplates::Register("Dialog", WelcomeFriendDialog::kClassName, BuildWelcome);
  RM::ObjectTemplates::Register("Dialog", ViralDialog::kClassName, BuildViral);
}
}  // namespace ViralDialogTemplates

}  // namespace Tillbrook::Game

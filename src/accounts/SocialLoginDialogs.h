#pragma once
// The dialogs of the social login: the login offer, the logout question, the link reward, and the
// choice between the device's progress and the cloud's. Each mediator only closes its dialog and
// hands the answer to the callbacks the accounts module gave it. Their templates are drawn from
// the framework's dialog frame (RegisterTemplates), their numbers from the bundles.
#include <cstdint>
#include <functional>
#include <string>

#include "accounts/CloudProgress.h"
#include "platform/engine/Math.h"
#include "platform/render/TextLabel.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

// The two-button dialogs take the question dialog's frame: a title, a text and two buttons whose
// labels the data names.
class FBLoginDialog : public QuestionDialog {
 public:
  static constexpr const char* kClassName = "FBLoginDialog";
  std::string ClassName() const override { return kClassName; }
};

class FBLogoutDialog : public QuestionDialog {
 public:
  static constexpr const char* kClassName = "FBLogoutDialog";
  bool canBeClosedByShadowTap() const override { return true; }
  std::string ClassName() const override { return kClassName; }
};

class FBRewardDialog : public QuestionDialog {
 public:
  static constexpr const char* kClassName = "FBRewardDialog";
  // The confirm button's world position (where the coins fly from).
  Platform::Vector3 GetButtonOkPosition() const;
  std::string ClassName() const override { return kClassName; }
};

// One block of figures of the choice dialog.
class ProgressInfo : public Platform::Component {
 public:
  Platform::Handle<Platform::TextLabel> _levels, _credits, _vipLevels, _levelNumber;
  void Init(int32_t levels, int32_t credits);
  // Stars, coins and the day last played ("yyyy-MM-dd").
  void InitRadevo(int32_t stars, int32_t credits, int64_t date);
  std::string ClassName() const override { return "ProgressInfo"; }
};

struct ChooseUserProgressData : InfoDialogData {
  int32_t deviceLevels = 0, cloudLevels = 0, deviceCredits = 0, cloudCredits = 0, deviceStars = 0, cloudStars = 0;
  int64_t deviceDate = 0, cloudDate = 0;
};

class ChooseUserProgressDialog : public QuestionDialog {
 public:
  static constexpr const char* kClassName = "RadevoChooseUserProgressDialog";
  Platform::Handle<ProgressInfo> _progressDeviceInfo, _progressCloudInfo;
  // The figures of both blocks, shown at once and at every Show.
  void SetFigures(const ChooseUserProgressData& d);
  void Show() override;
  std::string ClassName() const override { return kClassName; }

 private:
  ChooseUserProgressData figures_;
};

class FBLoginDialogMediator : public BaseDialogMediator<FBLoginDialog, InfoDialog::Data> {
 public:
  FBLoginDialogMediator(std::function<void()> loginCallback, std::function<void()> cancelCallback)
      : loginCallback_(std::move(loginCallback)), cancelCallback_(std::move(cancelCallback)) {}
  // Exactly "YES" logs in; any other answer, and a close without one, cancels.
  void ActionHandler(const std::string& action) override;

 protected:
  InfoDialog::Data GetData() override;
  void OnClose() override;

 private:
  void Answer(bool login);
  std::function<void()> loginCallback_, cancelCallback_;
  bool answered_ = false;
};

class FBLogoutDialogMediator : public BaseDialogMediator<FBLogoutDialog, InfoDialog::Data> {
 public:
  explicit FBLogoutDialogMediator(std::function<void()> logoutCallback) : logoutCallback_(std::move(logoutCallback)) {}
  // Exactly "APPLY" logs out; any other answer only closes.
  void ActionHandler(const std::string& action) override;

 protected:
  InfoDialog::Data GetData() override;

 private:
  std::function<void()> logoutCallback_;
};

class FBRewardDialogMediator : public BaseDialogMediator<FBRewardDialog, InfoDialog::Data> {
 public:
  FBRewardDialogMediator(int32_t coinsAmount, std::function<void(Platform::Vector3, int32_t)> claimReward)
      : coinsAmount_(coinsAmount), callback_(std::move(claimReward)) {}
  // Whatever action reaches it claims the amount given at its creation, once.
  void ActionHandler(const std::string& action) override;

 protected:
  InfoDialog::Data GetData() override;

 private:
  int32_t coinsAmount_;
  std::function<void(Platform::Vector3, int32_t)> callback_;
  bool claimed_ = false;
};

class ChooseUserProgressDialogMediator : public BaseDialogMediator<ChooseUserProgressDialog, InfoDialog::Data> {
 public:
  ChooseUserProgressDialogMediator(CloudProgress::Figures device, CloudProgress::Figures cloud, std::function<void()> keepDevice,
                                   std::function<void()> takeCloud, std::function<void()> callback)
      : device_(device),
        cloud_(cloud),
        keepDevice_(std::move(keepDevice)),
        takeCloud_(std::move(takeCloud)),
        callback_(std::move(callback)) {}
  // "NO" keeps the device's progress, "APPLY" takes the cloud's, each then runs the continuation;
  // any other action does nothing.
  void ActionHandler(const std::string& action) override;
  std::string GetName() const override { return ChooseUserProgressDialog::kClassName; }
  void ShowDialog() override;
  void ShowForcedDialog() override;
  using BaseDialogMediator::ShowForcedDialog;
  ChooseUserProgressData Figures() const;

 protected:
  InfoDialog::Data GetData() override;

 private:
  CloudProgress::Figures device_, cloud_;
  std::function<void()> keepDevice_, takeCloud_, callback_;
  bool answered_ = false;
};

// The no-connection message of the login flow: any answer, and a close without one, ends the flow
// once.
class NoConnectionDialogMediator : public BaseDialogMediator<InfoDialog, InfoDialog::Data> {
 public:
  NoConnectionDialogMediator(std::string title, std::string text, std::function<void()> closed)
      : title_(std::move(title)), text_(std::move(text)), closed_(std::move(closed)) {}
  void ActionHandler(const std::string& action) override;

 protected:
  InfoDialog::Data GetData() override;
  void OnClose() override { End(); }

 private:
  void End();
  std::string title_, text_;
  std::function<void()> closed_;
};

namespace SocialLoginDialogs {
// The builders of the four templates (again is harmless).
void RegisterTemplates();
}  // namespace SocialLoginDialogs

}  // namespace Tillbrook::Game

#pragma once
// The postcards of the server's items: the message postcard (a title, a text, a signature and its
// buttons: one OK, or OK with a feedback button, or OK with a button to the message's link) and the
// present postcard (the same texts over the rows of what the present holds). Their texts are the
// item's English entry; an item without one shows the template's texts. Neither closes on a tap on
// the backdrop. The templates are drawn from the framework's dialog frame, their numbers from the
// bundles.
//
// A link is opened only when it is an https, market or itms-apps address (the check ignores case);
// any other action only closes the postcard.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "economy/rewards/views/BonusPopUps.h"
#include "map/postcards/AdminMessages.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class RectTransform;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;

struct PostcardMessageDialogData {
  AdminMessage message;
  bool IsFirstShow = false;
};

class PostcardMessageDialog : public TypedBaseDialog<PostcardMessageDialogData> {
 public:
  using Data = PostcardMessageDialogData;
  static constexpr const char* kClassName = "PostcardMessageDialog";
  Platform::Handle<Platform::TextLabel> _title, _text, _regards;
  Platform::Handle<Platform::TextLabel> _singleButtonLabel, _buttonOkLabel, _buttonFeedbackLabel, _buttonGoToLabel;
  Platform::Handle<DialogButton> _singleButtonOk, _buttonOk, _buttonFeedback, _buttonGoTo;

  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class PostcardMessageDialogMediator : public BaseDialogMediator<PostcardMessageDialog, PostcardMessageDialogData> {
 public:
  PostcardMessageDialogMediator(AdminMessage message, std::function<bool(const std::string&)> openUrl)
      : message_(std::move(message)), openUrl_(std::move(openUrl)) {}
  // An openable address is opened; every action closes the postcard.
  void ActionHandler(const std::string& action) override;

 protected:
  PostcardMessageDialogData GetData() override { return {message_, false}; }

 private:
  AdminMessage message_;
  std::function<bool(const std::string&)> openUrl_;
};

struct PostcardWithRewardDialogData {
  AdminReward reward;
  bool IsFirstShow = false;
};

class PostcardWithRewardDialog : public TypedBaseDialog<PostcardWithRewardDialogData> {
 public:
  using Data = PostcardWithRewardDialogData;
  static constexpr const char* kClassName = "PostcardWithRewardDialog";
  Platform::Handle<Platform::TextLabel> _title, _text, _regards, _titleOfRewards, _buttonLabel;
  Platform::Handle<Platform::RectTransform> _currency, _boosters;
  // The rows by reward-type name ("coins", "freeLevels", ...), the reward views' admin rows.
  std::map<std::string, Platform::Handle<AdminRewardItem>> _rewards;

  // Where the coins fly from: the "coins" row, or the dialog's own place without one.
  Platform::Vector3 CoinsPosition() const;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class PostcardWithRewardDialogMediator : public BaseDialogMediator<PostcardWithRewardDialog, PostcardWithRewardDialogData> {
 public:
  PostcardWithRewardDialogMediator(AdminReward reward, std::function<void(int32_t, Platform::Vector3)> flyCoins)
      : reward_(std::move(reward)), flyCoins_(std::move(flyCoins)) {}
  // Any action closes; a present with coins sends them flying from its coins row (they are
  // credited when the postcard has gone).
  void ActionHandler(const std::string& action) override;

 protected:
  PostcardWithRewardDialogData GetData() override { return {reward_, false}; }

 private:
  AdminReward reward_;
  std::function<void(int32_t, Platform::Vector3)> flyCoins_;
  bool closed_ = false;
};

namespace PostcardDialogs {
// The builders of both templates (again is harmless).
void RegisterTemplates();
}  // namespace PostcardDialogs

}  // namespace Tillbrook::Game

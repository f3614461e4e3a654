#pragma once
// The ready-made dialogs: the info dialog (a title, a text and one confirming button) and the question
// dialog (a title, a text, a yes and a no button with their own labels), their mediators, and the base
// of the features' simple forced information dialogs. Texts arrive already localized.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DialogButton;

struct InfoDialogData {
  std::string title;
  std::string text;
  bool IsFirstShow = false;
  std::optional<std::string> buttonYesLabel;
  std::optional<std::string> buttonNoLabel;
};

class InfoDialog : public ElasticDialog<InfoDialogData> {
 public:
  using Data = InfoDialogData;
  static constexpr const char* kClassName = "InfoDialog";

  Platform::Handle<Platform::TextLabel> title;
  Platform::Handle<Platform::TextLabel> text;
  int32_t bottomSpace = 0;
  Platform::Handle<DialogButton> buttonOk;

  void Show() override;
  // Width of the dialog's own rectangle; height of the text and title labels' rectangles (0 for an
  // absent one) plus bottomSpace.
  Platform::Vector2 GetSize() const override;

  std::string ClassName() const override { return kClassName; }
};

class QuestionDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "QuestionDialog";

  Platform::Handle<Platform::TextLabel> buttonYesLabel;
  Platform::Handle<Platform::TextLabel> buttonNoLabel;

  void Show() override;
  // A tap on the backdrop never closes a question.
  bool canBeClosedByShadowTap() const override { return false; }

  std::string ClassName() const override { return kClassName; }
};

class InfoDialogMediator : public BaseDialogMediator<InfoDialog, InfoDialog::Data> {
 public:
  InfoDialogMediator(std::string title, std::string text, std::function<void()> callback = nullptr)
      : title_(std::move(title)), text_(std::move(text)), callback_(std::move(callback)) {}

 protected:
  InfoDialog::Data GetData() override;
  // Any action closes; "YES" then runs the callback.
  void ActionHandler(const std::string& action) override;

 private:
  std::string title_;
  std::string text_;
  std::function<void()> callback_;
};

class QuestionDialogMediator : public BaseDialogMediator<QuestionDialog, InfoDialog::Data> {
 public:
  using ActionCallback = std::function<void()>;

  QuestionDialogMediator(std::string title, std::string text, std::optional<std::string> buttonYesLabel,
                         std::optional<std::string> buttonNoLabel, ActionCallback acceptCallback, ActionCallback denyCallback)
      : QuestionDialogMediator(std::nullopt, std::move(title), std::move(text), std::move(buttonYesLabel),
                               std::move(buttonNoLabel), std::move(acceptCallback), std::move(denyCallback)) {}
  // With its own template (a differently laid-out question, "WheelOfFortuneQuestionDialog").
  QuestionDialogMediator(std::optional<std::string> dialogName, std::string title, std::string text,
                         std::optional<std::string> buttonYesLabel, std::optional<std::string> buttonNoLabel,
                         ActionCallback acceptCallback, ActionCallback denyCallback)
      : title_(std::move(title)),
        text_(std::move(text)),
        acceptCallback_(std::move(acceptCallback)),
        denyCallback_(std::move(denyCallback)),
        buttonYesLabel_(std::move(buttonYesLabel)),
        buttonNoLabel_(std::move(buttonNoLabel)),
        dialogName_(std::move(dialogName)) {}

 protected:
  std::string GetName() const override;
  InfoDialog::Data GetData() override;
  // "NO" runs the deny callback, "YES" the accept callback; then, in every case, the dialog closes.
  void ActionHandler(const std::string& action) override;

 private:
  std::string title_;
  std::string text_;
  ActionCallback acceptCallback_;
  ActionCallback denyCallback_;
  std::optional<std::string> buttonYesLabel_;
  std::optional<std::string> buttonNoLabel_;
  std::optional<std::string> dialogName_;
};

// The base of the features' simple information dialogs: always shown forced, confirmed with "YES".
template <class TDialog, class TData>
class UniversalInfoDialogMediator : public BaseDialogMediator<TDialog, TData> {
  static_assert(std::is_default_constructible_v<TData>, "the data record is made with its default constructor");

 public:
  void ShowDialog() override { this->ShowForcedDialog(); }

 protected:
  UniversalInfoDialogMediator(bool autoShow, std::function<void()> callback) : callback_(std::move(callback)) {
    this->AutoShow = autoShow;
  }
  void ActionHandler(const std::string& action) override {
    this->CloseDialog();
    if (action == "YES" && callback_) callback_();
  }
  TData GetData() override { return TData{}; }

  std::function<void()> callback_;
};

}  // namespace Tillbrook::Game

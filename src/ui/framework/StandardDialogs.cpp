/*
 * Fills the standard dialogs with their texts and turns button actions into callbacks. A mediator
 * keeps the texts and callbacks it was constructed with, hands the texts over through GetData, and
 * receives the name of the pressed action in ActionHandler. The dialogs write their data into the
 * labels before the base class shows them.
 */
#include "ui/framework/StandardDialogs.h"

#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {
float RectHeight(const Platform::Handle<Platform::TextLabel>& label) {
  Platform::TextLabel* l = label.get();
  if (!l) return 0;
  // The laid-out rectangle is preferred; the label's own size is used when it has no
  // RectTransform.
  if (auto* rect = l->GetComponent<Platform::RectTransform>()) return rect->rect().height;
  return l->size().y;
}
}  // namespace

void InfoDialog::Show() {
  if (Platform::TextLabel* t = title.get()) t->SetText(data_.title);
  if (Platform::TextLabel* t = text.get()) t->SetText(data_.text);
  ElasticDialog<InfoDialogData>::Show();
}

Platform::Vector2 InfoDialog::GetSize() const {
  float width = 0;
  if (auto* rect = GetComponent<Platform::RectTransform>()) width = rect->rect().width;
  // A text of 200, a title of 60 and a bottomSpace of 40 give a height of 300.
  return {width, RectHeight(text) + RectHeight(title) + static_cast<float>(bottomSpace)};
}

void QuestionDialog::Show() {
  // A label that was not given is written as empty, which clears any text already in the button.
  if (Platform::TextLabel* t = buttonYesLabel.get()) t->SetText(data_.buttonYesLabel.value_or(std::string()));
  if (Platform::TextLabel* t = buttonNoLabel.get()) t->SetText(data_.buttonNoLabel.value_or(std::string()));
  InfoDialog::Show();
}

InfoDialog::Data InfoDialogMediator::GetData() {
  InfoDialog::Data data;
  data.title = title_;
  data.text = text_;
  data.IsFirstShow = false;
  return data;
}

void InfoDialogMediator::ActionHandler(const std::string& action) {
  // The close is asked for first: the callback may open the next dialog.
  CloseDialog();
  // callback_ is read after CloseDialog, so the mediator must still exist when that call returns.
  if (action == "YES" && callback_) callback_();
}

std::string QuestionDialogMediator::GetName() const {
  // An empty name counts as none given and falls back to the base class's name.
  if (dialogName_ && !dialogName_->empty()) return *dialogName_;
  return BaseDialogMediator::GetName();
}

InfoDialog::Data QuestionDialogMediator::GetData() {
  InfoDialog::Data data;
  data.title = title_;
  data.text = text_;
  data.IsFirstShow = false;
  data.buttonYesLabel = buttonYesLabel_;
  data.buttonNoLabel = buttonNoLabel_;
  return data;
}

void QuestionDialogMediator::ActionHandler(const std::string& action) {
  // The callback runs before the close: the reverse of the info dialog.
  if (action == "NO") {
    if (denyCallback_) denyCallback_();
  } else if (action == "YES") {
    if (acceptCallback_) acceptCallback_();
  }
  CloseDialog();
}

}  // namespace Tillbrook::Game

#include "ui/framework/StandardDialogs.h"

#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {
float RectHeight(const Platform::Handle<Platform::TextLabel>& label) {
  Platform::TextLabel* l = label.get();
  if (!l) return 0;
  if (auto* rect = l->GetComponent<Platform::RectTransform>()) return rect->rect().height;
  return l->size().y;
}
}  // namespace

void InfoDialog::Show() {
  if (Platform::TextLabel* t = title.get()) t->SetText(_data.title);
  if (Platform::TextLabel* t = text.get()) t->SetText(_data.text);
  ElasticDialog<InfoDialogData>::Show();
}

Platform::Vector2 InfoDialog::GetSize() const {
  float width = 0;
  if (auto* rect = GetComponent<Platform::RectTransform>()) width = rect->rect().width;
  return {width, RectHeight(text) + RectHeight(title) + static_cast<float>(bottomSpace)};
}

void QuestionDialog::Show() {
  if (Platform::TextLabel* t = buttonYesLabel.get()) t->SetText(_data.buttonYesLabel.value_or(std::string()));
  if (Platform::TextLabel* t = buttonNoLabel.get()) t->SetText(_data.buttonNoLabel.value_or(std::string()));
  InfoDialog::Show();
}

InfoDialog::Data InfoDialogMediator::GetData() {
  InfoDialog::Data data;
  data.title = _title;
  data.text = _text;
  data.IsFirstShow = false;
  return data;
}

void InfoDialogMediator::ActionHandler(const std::string& action) {
  // The close is asked for first: the callback may open the next dialog.
  CloseDialog();
  if (action == "YES" && _callback) _callback();
}

std::string QuestionDialogMediator::GetName() const {
  if (_dialogName && !_dialogName->empty()) return *_dialogName;
  return BaseDialogMediator::GetName();
}

InfoDialog::Data QuestionDialogMediator::GetData() {
  InfoDialog::Data data;
  data.title = _title;
  data.text = _text;
  data.IsFirstShow = false;
  data.buttonYesLabel = _buttonYesLabel;
  data.buttonNoLabel = _buttonNoLabel;
  return data;
}

void QuestionDialogMediator::ActionHandler(const std::string& action) {
  // The callback runs before the close: the reverse of the info dialog.
  if (action == "NO") {
    if (_denyCallback) _denyCallback();
  } else if (action == "YES") {
    if (_acceptCallback) _acceptCallback();
  }
  CloseDialog();
}

}  // namespace Tillbrook::Game

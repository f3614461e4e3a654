/*
 * Gives the download prompt and the download error dialogs their title and text, and turns the
 * action string of a pressed button into a callback and a close request. The last mediator takes
 * another way to the screen: it has the factory build the dialog under a given parent, then fills,
 * binds and shows it itself.
 */
#include "ui/framework/DownloadDialogs.h"

#include "ui/framework/DialogFramework.h"

namespace Tillbrook::Game {
namespace {
InfoDialog::Data InfoData(const std::string& title, const std::string& text) {
  InfoDialog::Data data;
  data.title = title;
  data.text = text;
  data.IsFirstShow = false;
  return data;
}
}  // namespace

InfoDialog::Data AlertDownloadDialogMediator::GetData() { return InfoData(title_, text_); }

void AlertDownloadDialogMediator::ActionHandler(const std::string& action) {
  // The callback runs before the dialog closes.
  if (action == "NO") {
    if (denyCallback_) denyCallback_();
  } else if (action == "YES") {
    if (acceptCallback_) acceptCallback_();
  }
  // The dialog is looked up after the callback has run, and a null result just skips the request.
  if (AlertDownloadDialog* d = Dialog()) d->RequestToClose(false);
}

InfoDialog::Data DownloadErrorDialogMediator::GetData() { return InfoData(title_, text_); }

void DownloadErrorDialogMediator::ActionHandler(const std::string& action) {
  if (DownloadErrorDialog* d = Dialog()) d->RequestToClose(false);
  if (action == "YES" && callback_) callback_();
}

ProgressConverterDownloadErrorDialogMediator::ProgressConverterDownloadErrorDialogMediator(Platform::SceneObject* parent,
                                                                                           std::string title, std::string text,
                                                                                           std::function<void()> callback)
    : DownloadErrorDialogMediator(std::move(title), std::move(text), std::move(callback)),
      parent_(parent ? parent->handle() : Platform::Handle<Platform::SceneObject>()) {}

void ProgressConverterDownloadErrorDialogMediator::ShowDialog() {
  DialogsManager* dialogs = DialogFramework::Dialogs();
  if (!dialogs || !dialogs->factory) return;
  BaseDialog* made = dialogs->factory->CreateDialog(GetName(), parent_.get());
  auto* dialog = dynamic_cast<DownloadErrorDialog*>(made);
  if (!dialog) {
    // A dialog of another type cannot be bound here, so both it and its object are destroyed
    // rather than left under the parent.
    if (made) {
      made->Destroy();
      Platform::SceneObject::Destroy(&made->gameObject());
    }
    return;
  }
  // Data and binding are in place before the object is activated and shown.
  dialog->SetData(GetData());
  Bind(dialog, false);
  dialog->gameObject().SetActive(true);
  dialog->Show();
}

}  // namespace Tillbrook::Game

#pragma once
// The download prompt and the download error dialogs of the feature loaders.
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

class AlertDownloadDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "AlertDownloadDialog";
  std::string ClassName() const override { return kClassName; }
};

class DownloadErrorDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "DownloadErrorDialog";
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
};

// "NO" runs the deny callback, "YES" the accept callback; then, in every case, the dialog closes.
class AlertDownloadDialogMediator : public BaseDialogMediator<AlertDownloadDialog, InfoDialog::Data> {
 public:
  using ActionCallback = std::function<void()>;
  AlertDownloadDialogMediator(std::string title, std::string text, ActionCallback acceptCallback, ActionCallback denyCallback)
      : title_(std::move(title)),
        text_(std::move(text)),
        acceptCallback_(std::move(acceptCallback)),
        denyCallback_(std::move(denyCallback)) {}

 protected:
  InfoDialog::Data GetData() override;
  void ActionHandler(const std::string& action) override;

 private:
  std::string title_;
  std::string text_;
  ActionCallback acceptCallback_;
  ActionCallback denyCallback_;
};

// The dialog closes first; "YES" then runs the callback (a retry).
class DownloadErrorDialogMediator : public BaseDialogMediator<DownloadErrorDialog, InfoDialog::Data> {
 public:
  DownloadErrorDialogMediator(std::string title, std::string text, std::function<void()> callback)
      : title_(std::move(title)), text_(std::move(text)), callback_(std::move(callback)) {}

 protected:
  InfoDialog::Data GetData() override;
  void ActionHandler(const std::string& action) override;

  std::string title_;
  std::string text_;
  std::function<void()> callback_;
};

// The same dialog made directly under a node (the loading screen's view) instead of through the
// dialog queue: used while start-up still shows the loading screen.
class ProgressConverterDownloadErrorDialogMediator : public DownloadErrorDialogMediator {
 public:
  ProgressConverterDownloadErrorDialogMediator(Platform::SceneObject* parent, std::string title, std::string text,
                                               std::function<void()> callback);
  void ShowDialog() override;

 private:
  Platform::Handle<Platform::SceneObject> parent_;
};

}  // namespace Tillbrook::Game

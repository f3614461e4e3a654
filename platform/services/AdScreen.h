#pragma once
// The stand-in ad service's ad as the window shows it: a full-screen placeholder of our own over
// everything, with a countdown; its close button appears once the ad's time has run. Closing it
// before the end is not possible; a closed ad counts as watched to its end.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/services/AdMediation.h"

namespace Platform::Ads {

class WindowAdScreen {
 public:
  // The screen's objects go under `parent` (the application's object).
  WindowAdScreen(SceneObject* parent, std::shared_ptr<LocalAdMediation> service);
  ~WindowAdScreen();
  WindowAdScreen(const WindowAdScreen&) = delete;
  WindowAdScreen& operator=(const WindowAdScreen&) = delete;

  // Makes the service draw its ads here (call on the main thread).
  void Attach();
  // On the main thread.
  void Show(const ShownAd& ad);
  bool IsShowing() const { return static_cast<bool>(root_); }
  SceneObject* root() const { return root_.get(); }
  SceneObject* closeButton() const { return close_; }

 private:
  void Close();

  SceneObject* parent_;
  std::shared_ptr<LocalAdMediation> service_;
  std::shared_ptr<SceneObject> root_;
  SceneObject* close_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform::Ads

#pragma once
// The screen of a scene whose own screen is not built yet: it sets itself up with the base steps,
// shows a caption with its scene's name, and starts the presenter queue of the application.
#include <string>

#include "ui/framework/BaseScreen.h"

namespace Tillbrook::Game {

class EmptyScreen : public BaseScreen {
 public:
  explicit EmptyScreen(std::string caption = {}) : caption_(std::move(caption)) {}

  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  void LockUI(bool isLock) override { uiLocked_ = isLock; }
  void ShowUI(const std::string& dialogName, bool show) override;
  void ForceHideUI(const std::string& dialogName) override;
  void Destroy() override;

  bool uiLocked() const { return uiLocked_; }
  bool uiShown() const { return uiShown_; }
  int initCount() const { return initCount_; }
  int destroyCount() const { return destroyCount_; }
  std::string ClassName() const override { return "EmptyScreen"; }

  // Builds a scene root carrying the screen and its UI canvas.
  template <class TScreen = EmptyScreen, class... A>
  static TScreen* BuildScene(const std::string& sceneName, A&&... args);

 protected:
  virtual void BuildContent();

 private:
  std::string caption_;
  bool uiLocked_ = false;
  bool uiShown_ = true;
  int initCount_ = 0;
  int destroyCount_ = 0;
};

}  // namespace Tillbrook::Game

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

template <class TScreen, class... A>
TScreen* EmptyScreen::BuildScene(const std::string& sceneName, A&&... args) {
  auto root = Platform::SceneObject::Create(sceneName);
  auto* screen = root->AddComponent<TScreen>(std::forward<A>(args)...);
  auto ui = Platform::SceneObject::Create("UI", root.get());
  screen->uiRoot_ = Platform::SceneObject::HandleOf(FrameworkTemplates::MakeCanvas(*ui, "UI", 0));
  return screen;
}

}  // namespace Tillbrook::Game

#pragma once
// The screen component of a screen scene: set up by the screen module when its scene becomes active
// and destroyed when the scene is left. Derived screens forward ShowUI, ForceHideUI and
// EnableHideUiManager to their HUD's hiding manager and lock their HUD's input in LockUI.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Camera;
class Canvas;
}  // namespace Platform

namespace Tillbrook::Game {

class IBackgroundActivity {
 public:
  virtual ~IBackgroundActivity() = default;
  virtual void StopActivity() = 0;
  virtual void RestartActivity() = 0;
  virtual std::vector<Platform::Canvas*> GetWorldCanvases() const = 0;
};

// The screens that are set up now, so that the dialogs module can switch their world-space canvases
// around the snapshot of its backdrop.
class BackgroundActivityManager {
 public:
  void AddActivity(IBackgroundActivity* backgroundActivity);
  // Removes the first occurrence.
  void RemoveActivity(IBackgroundActivity* backgroundActivity);
  void SetupWorldCanvases();
  void SetupScreenSpaceCanvases();
  size_t Count() const { return backgroundActivities_.size(); }

 private:
  std::vector<IBackgroundActivity*> backgroundActivities_;
};

class BaseScreen : public Corvanta::Core::Structure::BaseComponent, public IDestroyable, public IBackgroundActivity {
 public:
  static constexpr int32_t kDefaultCullingMask = -4097;

  // Scene wiring.
  Platform::Handle<Platform::Canvas> uiRoot_;
  Platform::Handle<Platform::SceneObject> support_;
  std::vector<Platform::Handle<Platform::Canvas>> worldCanvases_;
  // Names of the resource packs the screen needs while it is set up.
  std::vector<std::string> resourceSourceLinks_;

  // A screen of its own scene (an event's board or garden): its UI canvas under the scene's root,
  // off while the scene loads behind the cover; ShowOwnUi turns it on as the screen sets itself up
  // and answers the object to build the UI under (none without a canvas).
  void MakeOwnUi(Platform::SceneObject& root);
  Platform::SceneObject* ShowOwnUi();

  Platform::Camera* Camera() const;
  int64_t TimeOpened() const { return timeOpened_; }
  bool Initialized() const { return initialized_; }
  bool IsInitBroken = false;

  // A screen that takes its cover down itself gets OnScreenChanged while the cover is still up.
  virtual bool UnderCoverOnly() const { return false; }
  // The base set-up; derived screens run it first (auto base = BaseScreen::Init(); co_await base;)
  // and then build.
  virtual Platform::Routine Init();
  virtual void PrepareResources() {}
  // The screen's start once the cover may go.
  virtual Platform::Routine DelayStart() = 0;
  virtual void Show();
  virtual void Hide();
  virtual void ShowUI(const std::string& dialogName, bool show) {}
  virtual void ForceHideUI(const std::string& dialogName) {}
  virtual void SetupCamera();
  void StopActivity() override {}
  void RestartActivity() override {}
  virtual void EnableHideUiManager(bool isEnable) {}
  virtual void LockUI(bool isLock) = 0;
  void Destroy() override;
  std::vector<Platform::Canvas*> GetWorldCanvases() const override;

  std::string ClassName() const override { return "BaseScreen"; }

 protected:
  void SetInitialized(bool value) { initialized_ = value; }

 private:
  Platform::Handle<Platform::Camera> camera_;
  int64_t timeOpened_ = 0;
  bool initialized_ = false;
  bool registered_ = false;
};

}  // namespace Tillbrook::Game

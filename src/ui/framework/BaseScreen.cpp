/*
 * Sets up and takes down a screen, and switches the canvases of registered screens between world
 * space and camera space. Init enters the screen in the activity manager's list, and Destroy takes
 * it out again. In between, the manager reaches the screen's canvases through GetWorldCanvases.
 * Shared services are looked up at each use, and a step whose service is absent is skipped.
 */
#include "ui/framework/BaseScreen.h"

#include <algorithm>

#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

// ---- background activities ----

void BackgroundActivityManager::AddActivity(IBackgroundActivity* backgroundActivity) {
  // Null is dropped here, so the canvas loops can use each entry unchecked. The list holds plain
  // pointers and owns nothing: an activity must be removed before it dies. Adding one twice takes
  // two removals.
  if (backgroundActivity) backgroundActivities_.push_back(backgroundActivity);
}

void BackgroundActivityManager::RemoveActivity(IBackgroundActivity* backgroundActivity) {
  auto it = std::find(backgroundActivities_.begin(), backgroundActivities_.end(), backgroundActivity);
  if (it != backgroundActivities_.end()) backgroundActivities_.erase(it);
}

void BackgroundActivityManager::SetupWorldCanvases() {
  for (auto* activity : backgroundActivities_)
    for (Platform::Canvas* c : activity->GetWorldCanvases())
      if (c) c->SetRenderMode(Platform::CanvasRenderMode::WorldSpace);
}

void BackgroundActivityManager::SetupScreenSpaceCanvases() {
  for (auto* activity : backgroundActivities_)
    for (Platform::Canvas* c : activity->GetWorldCanvases())
      if (c) c->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceCamera);
}

// ---- screen ----

Platform::Camera* BaseScreen::Camera() const { return camera_.get(); }

// The list is built afresh on each call, leaving out handles that no longer resolve to a canvas.
std::vector<Platform::Canvas*> BaseScreen::GetWorldCanvases() const {
  std::vector<Platform::Canvas*> out;
  for (const auto& h : worldCanvases_)
    if (Platform::Canvas* c = h.get()) out.push_back(c);
  return out;
}

namespace {
void SetupOne(Platform::Camera* camera, bool withMask) {
  if (!camera) return;
  if (withMask) camera->SetCullingMask(BaseScreen::kDefaultCullingMask);
  camera->SetBackgroundColor({0, 0, 0, 1});
  camera->SetOrthographic(true);
  // The far plane is 43.56 units from a camera placed at z = -40, so it reaches 3.56 units past z
  // = 0.
  camera->SetClipPlanes(0.3f, 43.56f);
  camera->SetOrthographicSize(5.4f);
  camera->transform().SetLocalPosition({0, 0, -40});
  camera->transform().SetLocalRotation({});
}
}  // namespace

void BaseScreen::SetupCamera() {
  SetupOne(UiServices::mainCamera.get(), true);
  // The snapshot camera keeps its culling mask.
  SetupOne(UiServices::snapshotCamera.get(), false);
}

// Runs across frames: a caller must await it before relying on the packs, the camera or the
// canvas. PrepareResources comes after the pack loop, so an override can use what the packs
// loaded.
Platform::Routine BaseScreen::Init() {
  // 1.-3.
  SetupCamera();
  if (auto* activities = UiServices::backgroundActivityManager.get()) {
    activities->AddActivity(this);
    registered_ = true;
  }
  if (auto* locks = UiServices::sceneLockManager.get()) locks->ForceUnlockTouch();
  // 4. The resource packs of the screen.
  for (const auto& name : resourceSourceLinks_) {
    auto reload = UiServices::ReloadResource(name);
    // Packs load one at a time; a routine that isn't valid has nothing to await and is passed
    // over.
    if (reload.Valid()) co_await reload;
  }
  // 5.-7.
  PrepareResources();
  // Camera() gives null until this point, and the canvas below takes its camera from the same
  // handle.
  camera_ = Platform::SceneObject::HandleOf(UiServices::mainCamera.get());
  if (Platform::Canvas* root = uiRoot_.get()) {
    root->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceCamera);
    root->SetWorldCamera(camera_.get());
    root->gameObject().SetLayer(DialogShadow::kLayerUI);
  }
  // 8.
  if (auto* dialogs = UiServices::dialogsManager.get()) dialogs->Clear();
  // 9.
  co_await Platform::EndOfFrame{};
}

void BaseScreen::Destroy() {
  // The flag is set only when Init added the screen, so a repeated Destroy or one before Init
  // removes nothing from the list.
  if (registered_) {
    if (auto* activities = UiServices::backgroundActivityManager.get()) activities->RemoveActivity(this);
    registered_ = false;
  }
  for (const auto& name : resourceSourceLinks_) UiServices::UnloadResource(name);
}

void BaseScreen::Show() {
  timeOpened_ = TimeManager::Now();
  if (Platform::Canvas* root = uiRoot_.get()) root->gameObject().SetActive(true);
  gameObject().SetActive(true);
}

void BaseScreen::Hide() {
  if (Platform::Canvas* root = uiRoot_.get()) root->gameObject().SetActive(false);
  gameObject().SetActive(false);
}

void BaseScreen::MakeOwnUi(Platform::SceneObject& root) {
  auto ui = Platform::SceneObject::Create("UI", &root);
  uiRoot_ = Platform::SceneObject::HandleOf(FrameworkTemplates::MakeCanvas(*ui, "UI", 0));
  // Loaded behind the cover: nothing shows or takes touches until the screen is set up.
  ui->SetActive(false);
}

// Turns on the canvas object alone; unlike Show, it leaves the screen's own object and opening
// time untouched.
Platform::SceneObject* BaseScreen::ShowOwnUi() {
  Platform::Canvas* canvas = uiRoot_.get();
  if (!canvas) return nullptr;
  canvas->gameObject().SetActive(true);
  return &canvas->gameObject();
}

}  // namespace Tillbrook::Game

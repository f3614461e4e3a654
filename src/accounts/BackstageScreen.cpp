/*
 * Starts the swap of the stored progress once its screen has become the active one. RegisterScene
 * supplies the builder, DelayStart subscribes to screen changes, and the first change that finds
 * this screen active starts SwapUserData on the accounts module. Without a module it switches back
 * to the map instead.
 */
#include "accounts/BackstageScreen.h"

#include "accounts/SyncUserProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kBackstageScreenArea = "Backstage";
}

void BackstageScreen::RegisterScene(std::function<SyncUserProgressManager*()> accounts) {
  auto& scenes = Platform::Engine::Current().Scenes();
  // A second call changes nothing: the `accounts` function of the first stays in use.
  if (scenes.IsRegistered(kSceneName)) return;
  scenes.Register(kSceneName, [accounts = std::move(accounts)](Platform::Scene&) {
    // Nothing to show: the cover stays up over the scene until the map is back.
    auto root = Platform::SceneObject::Create(kSceneName);
    auto* screen = root->AddComponent<BackstageScreen>();
    screen->accounts_ = accounts;
  });
}

Platform::Routine BackstageScreen::Init() {
  {
    auto base = BaseScreen::Init();
    co_await base;
  }
  gameObject().SetActive(true);
  if (Platform::SceneObject* support = support_.get()) support->SetActive(true);
}

Platform::Routine BackstageScreen::DelayStart() {
  // Subscribed before the wait for the end of the frame, so a screen change in between is not
  // missed.
  screenChanged_.Reset();
  if (ScreenManager* screens = UiServices::screenManager.get())
    screenChanged_ = screens->OnScreenChanged.Subscribe([this] { OnScreenChanged(); });
  co_await Platform::EndOfFrame{};
  SetInitialized(true);
}

void BackstageScreen::OnScreenChanged() {
  ScreenManager* screens = UiServices::screenManager.get();
  if (!screens || screens->ActiveScreen() != this) return;
  // Dropped before the swap starts, so that later screen changes cannot start a second one.
  screenChanged_.Reset();
  SyncUserProgressManager* accounts = accounts_ ? accounts_() : nullptr;
  if (!accounts) {
    Platform::Log::Error(kBackstageScreenArea, "no accounts module to swap the progress; back to the map");
    screens->SwitchActiveScene(Constants::Scenes::RadevoLevelMapScene, true, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
    return;
  }
  ++swapsStarted_;
  // On the module's host: the swap outlives this screen, which the switch to the map destroys.
  accounts->StartRoutine(accounts->SwapUserData(), "SwapUserData");
}

void BackstageScreen::Destroy() {
  screenChanged_.Reset();
  BaseScreen::Destroy();
  if (Platform::SceneObject* support = support_.get()) support->SetActive(false);
}

}  // namespace Tillbrook::Game

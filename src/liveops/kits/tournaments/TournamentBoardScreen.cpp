#include "liveops/kits/tournaments/TournamentBoardScreen.h"

#include "core/ActionManager.h"
#include "core/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

void TournamentBoardScreen::RegisterScene(const char* sceneName, std::function<BaseScreen*(Platform::SceneObject&)> make) {
  auto& scenes = Platform::Engine::Current().Scenes();
  if (scenes.IsRegistered(sceneName)) return;
  const std::string name = sceneName;
  scenes.Register(name, [name, make = std::move(make)](Platform::Scene&) {
    auto root = Platform::SceneObject::Create(name);
    make(*root)->MakeOwnUi(*root);
  });
}

ActionManager* TournamentBoardScreen::TakeOverTheMainQueue() {
  ActionManager* queue = UiServices::mainActionManager.get();
  if (queue) {
    queue->Stop();
    queue->Drop();
  }
  return queue;
}

void TournamentBoardScreen::BackToMap() {
  if (leaving_) return;
  leaving_ = true;
  if (ScreenManager* screens = UiServices::screenManager.get())
    screens->SwitchActiveScene(Constants::Scenes::RadevoLevelMapScene, false, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
}

void TournamentBoardScreen::BackToMapSoon() {
  if (leaving_ || leaveSoon_.IsRunning()) return;
  leaveSoon_ = StartRoutine(LeaveSoon(), "TournamentBoardScreen.LeaveSoon");
}

Platform::Routine TournamentBoardScreen::LeaveSoon() {
  co_await Platform::Seconds{0.8f};
  BackToMap();
}

}  // namespace Tillbrook::Game

#include "map/RadevoLevelMapScreen.h"

#include "platform/engine/Engine.h"

namespace Tillbrook::Game {

void RadevoLevelMapScreen::RegisterScene() {
  auto& scenes = Platform::Engine::Current().Scenes();
  if (scenes.IsRegistered(kSceneName)) return;
  scenes.Register(kSceneName, [](Platform::Scene&) { EmptyScreen::BuildScene<RadevoLevelMapScreen>(kSceneName); });
}

}  // namespace Tillbrook::Game

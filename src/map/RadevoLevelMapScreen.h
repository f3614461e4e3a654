#pragma once
// The level map's screen in its least form: the scene "RadevoLevelMap" comes up, sets itself up and
// runs the presenter queue; the glades, the HUD and the level start arrive with the map's own code.
#include "ui/framework/EmptyScreen.h"

namespace Tillbrook::Game {

class RadevoLevelMapScreen : public EmptyScreen {
 public:
  static constexpr const char* kSceneName = "RadevoLevelMap";
  RadevoLevelMapScreen() : EmptyScreen("Level map") {}
  std::string ClassName() const override { return "RadevoLevelMapScreen"; }

  // Registers the scene's builder with the engine (kept when one is registered already).
  static void RegisterScene();
};

}  // namespace Tillbrook::Game

#pragma once
// The level map's screen in its least form: the scene "RadevoLevelMap" comes up, sets itself up,
// runs the presenter queue and offers the next level with one button; the glades and the HUD
// arrive with the map's own code.
#include <functional>
#include <string>

#include "ui/framework/EmptyScreen.h"

namespace Platform {
class SceneObject;
class Button;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class RadevoLevelMapScreen : public EmptyScreen {
 public:
  static constexpr const char* kSceneName = "RadevoLevelMap";
  static constexpr const char* kPlayAction = "PLAY_NEXT_LEVEL";

  // What the map's play button does and says: start the next level (false when it was refused,
  // which the map logs), and the number of the level it starts.
  struct Services {
    std::function<bool()> playNextLevel;
    std::function<int()> nextLevelNumber;
    // The map's progress at every set-up: won stars into glades, full glades completed.
    std::function<void()> setUpProgress;
    // The line that tells the current glade's stars ("Glade 2: 7 / 15 stars").
    std::function<std::string()> progressText;
    // The map's features on its canvas (the star wheel's badge and steps), at every set-up.
    std::function<void(Platform::SceneObject& canvas)> setUpFeatures;
  };

  RadevoLevelMapScreen() : EmptyScreen("Level map") {}
  explicit RadevoLevelMapScreen(Services services) : EmptyScreen("Level map"), services_(std::move(services)) {}
  std::string ClassName() const override { return "RadevoLevelMapScreen"; }

  // Registers the scene's builder with the engine (kept when one is registered already); the
  // services reach every map screen the builder makes.
  static void RegisterScene(Services services = {});

  Platform::Button* playButton() const { return playButton_; }
  // The glade progress line as shown (empty without one).
  std::string ProgressText() const;
  // Starts the next level, as the play button does.
  bool PlayNextLevel();

 protected:
  void BuildContent() override;

 private:
  Services services_;
  Platform::Button* playButton_ = nullptr;
  Platform::TextLabel* progressLabel_ = nullptr;
};

}  // namespace Tillbrook::Game

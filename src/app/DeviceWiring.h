#pragma once
// The texts and the sound of the game: the localization module with the packaged text table and the
// language of the device or the player, and the sound module with the packaged sound set, the
// player's switches and an output (the mixer, or the null output headless or without a device).
#include <string>

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class DataManager;
class ScreenManager;

void WireTextsAndSound(Platform::SceneObject& root, const std::string& assetsDir, bool headless, DataManager& data,
                       ScreenManager& screens);
// Takes the lookup and the sound slot away again (the modules go with the first scene).
void UnwireTextsAndSound();

}  // namespace Tillbrook::Game

#pragma once
// The few clip requests the game's views make of a clip player, in one place: whether it has a clip,
// play one, stop all, whether it plays. Every request answers "nothing there" for a missing player.
#include <string>

namespace Platform {
class ClipPlayer;
class SceneObject;
}  // namespace Platform

namespace Tillbrook::Game::ClipOps {

bool Has(const Platform::ClipPlayer* player, const std::string& clip);
// True when the clip exists and started.
bool Play(Platform::ClipPlayer* player, const std::string& clip);
void Stop(Platform::ClipPlayer* player);
bool IsPlaying(const Platform::ClipPlayer* player);
// Activates the player's own object (a panel whose clips sit on a child).
void ActivateObject(Platform::ClipPlayer* player);
// The clip player of an object, or nullptr.
Platform::ClipPlayer* Find(Platform::SceneObject& object);

}  // namespace Tillbrook::Game::ClipOps

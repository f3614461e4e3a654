/*
 * Wraps clip player calls with null checks, so views can pass on whatever player they found.
 */
#include "ui/views/ClipOps.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game::ClipOps {

bool Has(const Platform::ClipPlayer* player, const std::string& clip) { return player && player->HasClip(clip); }

// Rewinds before playing, by direction: at speed -1 a 0.8 s clip starts at 0.8 s, at speed 1 it
// starts at 0. A missing clip returns false and leaves the player untouched.
bool Play(Platform::ClipPlayer* player, const std::string& clip) {
  if (!player || !player->HasClip(clip)) return false;
  // Clips of the game's views always play from their start.
  if (Platform::ClipState* state = player->State(clip)) state->SetTime(state->speed() < 0 ? state->length() : 0);
  return player->Play(clip);
}

void Stop(Platform::ClipPlayer* player) {
  if (player) player->Stop();
}

bool IsPlaying(const Platform::ClipPlayer* player) { return player && player->IsPlaying(); }

void ActivateObject(Platform::ClipPlayer* player) {
  if (player) player->gameObject().SetActive(true);
}

Platform::ClipPlayer* Find(Platform::SceneObject& object) { return object.GetComponent<Platform::ClipPlayer>(); }

}  // namespace Tillbrook::Game::ClipOps

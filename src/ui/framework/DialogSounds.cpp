/*
 * Forwards each key to a function slot of UiServices, one for sounds, one for music.
 */
#include "ui/framework/DialogSounds.h"

#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
void DialogSounds::Play(SoundKey key) {
  if (auto& p = UiServices::dialogSound) p(key);
}

void DialogSounds::PlayMusic(SoundKey key) {
  if (auto& p = UiServices::dialogMusic) p(key);
}

}  // namespace Tillbrook::Game

#pragma once
// The sounds of dialogs and views, played by key through the UI services' sound slot, which the sound
// manager fills; while it is empty (a view tested on its own) nothing is heard.
#include <functional>

#include "services/sound/SoundKey.h"

namespace Tillbrook::Game {

class DialogSounds {
 public:
  static void Play(SoundKey key);
  // Starts a piece of music (looping); the music already playing is not restarted.
  static void PlayMusic(SoundKey key);
};

}  // namespace Tillbrook::Game

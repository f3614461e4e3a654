#pragma once
// The sounds of dialogs. The sound module of the device services plays them by key once it is part
// of the application; until then the dialogs make no sound (there is nothing to play them with),
// and a test or tool can listen here.
#include <functional>

namespace Tillbrook::Game {

enum class SoundKey { Click = 0, DialogOpen = 3, DialogClose = 4 };

class DialogSounds {
 public:
  using Player = std::function<void(SoundKey)>;
  static void SetPlayer(Player player);
  static void Play(SoundKey key);
};

}  // namespace Tillbrook::Game

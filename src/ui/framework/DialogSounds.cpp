#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {
namespace {
DialogSounds::Player& Current() {
  static DialogSounds::Player player;
  return player;
}
}  // namespace

void DialogSounds::SetPlayer(Player player) { Current() = std::move(player); }

void DialogSounds::Play(SoundKey key) {
  if (auto& p = Current()) p(key);
}

}  // namespace Tillbrook::Game

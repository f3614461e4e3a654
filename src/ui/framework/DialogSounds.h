#pragma once
// The sounds of dialogs, played by key through the UI services' sound slot. The sound module of the
// device services fills it once it is part of the application; until then the dialogs make no sound
// (there is nothing to play them with), and a test or tool can listen there.
#include <functional>

namespace Tillbrook::Game {

enum class SoundKey {
  Click = 0,
  CoinsSpawn = 1,
  CoinsCount = 2,
  DialogOpen = 3,
  DialogClose = 4,
  DailyChestReveal = 7,
  DailyChestOpen = 8,
  CardMiss = 37,
  CardUndo = 38,
  StreakCoins = 41,
  MechanicBonusCardReveal = 47,
  MechanicBonusCardDrop1 = 48,
  MechanicBonusCardDrop2 = 49,
  MechanicBonusCardDrop3 = 50,
  MechanicBonusCardDrop4 = 51,
  MechanicBonusCardDrop5 = 52,
  MechanicBonusCardDrop6 = 53,
  MechanicBonusCardDrop7 = 54,
  MechanicBonusCardDrop8 = 55,
  MechanicBonusCardDrop9 = 56,
  MechanicLockUnlock = 58,
  StarsSpawn = 98,
  StreakStar = 104,
  MechanicKeylockUnlock = 206,
  EventSquirrelReward = 337,
  StreakWowLength = 405,
  Streak_3 = 406,
  Streak_4 = 407,
  Streak_5 = 408,
  StreakComplete = 409,
};

class DialogSounds {
 public:
  static void Play(SoundKey key);
};

}  // namespace Tillbrook::Game

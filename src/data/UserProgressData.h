#pragma once
// The cloud-save snapshot of the player's progress. The server protocol writes and reads it with its
// own member rules; Fields lists its members under their exact names. The level-map records are not
// part of it.
#include <memory>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"

namespace Tillbrook::Game {

struct UserProgressData {
  std::string UserId;
  std::shared_ptr<UserProfileData> Profile;
  std::vector<std::shared_ptr<UserLevelStepData>> RegularLevels;
  std::vector<std::shared_ptr<UserRouletteData>> Roulette;
  std::vector<std::shared_ptr<UserGladeData>> Glades;

  template <class V>
  void Fields(V& v) {
    TB_F(UserId);
    TB_F(Profile);
    TB_F(RegularLevels);
    TB_F(Roulette);
    TB_F(Glades);
  }
};

}  // namespace Tillbrook::Game

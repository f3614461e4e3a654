#pragma once
// Which screen plays a level's round, and which of those screens this build has. A level with a
// vertical moving pattern is a duel ("PvpGameScene"); every other level plays in the regular round
// ("RadevoGameScene"). The duel screen is not built yet, so the level check refuses a duel level
// (a start would ask for a screen nobody registers), as it refuses a mechanic without a class.
#include <string>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

class RoundScenes {
 public:
  // The scene the level's round is played in.
  static std::string For(const LevelModel& level);
  // The round scenes this build has; the composition root registers a screen for each.
  static const std::vector<std::string>& Built();
  static bool IsBuilt(const std::string& scene);

  // Counts a scene as built for as long as the object lives: a test of a mechanic's rules plays a
  // level whose screen is not built yet.
  class Registration {
   public:
    explicit Registration(std::string scene);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    std::string scene_;
  };
};

}  // namespace Tillbrook::Game

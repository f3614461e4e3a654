#pragma once
// Which screen plays a round, and which of those screens this build has. A duel, and a level with a
// vertical moving pattern (which only the duel screen plays), play in the duel screen
// ("PvpGameScene"); every other round in the regular one ("RadevoGameScene"). The level check
// refuses a level whose screen the build does not have, as it refuses a mechanic without a class.
#include <string>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

class GameSessionModel;

class RoundScenes {
 public:
  // The scene the level's round is played in.
  static std::string For(const LevelModel& level);
  // The scene the round of the record is played in.
  static std::string For(const GameSessionModel& session);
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

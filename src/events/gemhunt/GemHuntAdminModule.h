#pragma once
// The developer page over the gem hunt (developer builds only): its variant chosen, the gems and
// the last shown leaderboard values set, the stages and the timer tutorial reset.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class GemHuntManager;

class GemHuntAdminContainer {
 public:
  explicit GemHuntAdminContainer(std::function<GemHuntManager*()> manager) : manager_(std::move(manager)) {}

  std::string currentGemsInput, pendingGemsInput, lastShownPointsInput, lastShownPlaceInput;
  // Into GameplayTypes(): Regular, TurnBased, TimerBased.
  int32_t selectedType = 0;
  static const std::vector<std::string>& GameplayTypes();

  void Refresh();
  std::string Status() const;
  // The variant `cohort` (0 plays Regular), for the run of the application.
  bool SelectGameplayType(int32_t cohort);
  // Strict number fields: the first text that is no whole number stops the action before it wrote
  // anything (false, logged). Each is saved.
  bool ApplyGems();
  bool ApplyLastShownValue();
  bool ResetStages();
  bool ResetFtue();

 private:
  std::function<GemHuntManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

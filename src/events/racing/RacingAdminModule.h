#pragma once
// The developer page over the race (developer builds only): the race's status, a jump to a stage,
// random progress, the gift and racers' scores set, the progress and the tutorial reset. Every
// change is saved at once.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class RacingManager;
struct RacerProfile;

class RacingEventTestModule {
 public:
  explicit RacingEventTestModule(std::function<RacingManager*()> manager) : manager_(std::move(manager)) {}

  std::string stage, currentGiftScore, pendingGiftScore, currentScore, pendingScore;
  // Into RacerNames(): 0 the player, i the bot i - 1 of the saved list.
  int32_t racer = 0;

  // While the race runs: the status and the racers read again.
  void OnEnable();
  std::string UpdateRacersStatus() const;
  // "Player", then each bot of the saved list by its kind.
  std::vector<std::string> UpdateDropdown();
  const std::vector<std::string>& RacerNames() const { return racers_; }

  // Lenient fields: a text that is no whole number changes nothing (false).
  // Stage N (from 1): the stage before it ended with the player on its target, then stage N
  // started afresh (its starting score for everybody, new bots, a new leaderboard).
  bool OnApplyStage();
  bool OnGenerateRandomProgress();
  bool OnSetCurrentGiftProgress();
  // Both fields numbers: the chosen racer's current and pending scores; the win checked.
  bool OnSetCurrentProgress();
  bool OnResetProgress();
  // Only once the race's tutorial has begun: its four knowledges dropped, then the progress reset.
  bool OnResetFtue();

 private:
  RacerProfile* ChosenRacer();
  std::function<RacingManager*()> manager_;
  std::vector<std::string> racers_{"Player"};
};

}  // namespace Tillbrook::Game
#endif

#pragma once
// The developer page over the garden decor event (developer builds only): its currency set, the run
// restarted (with its tutorial, or without), a won level counted, and the garden bought up to a
// chosen stage or to just before its end.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class DecorConfig;
class DecorManager;

// The upgrades bought when the garden is put at `stage` (from 0): every upgrade of the stages
// before it, by the configuration's stage thresholds; `stage` equal to the number of stages means
// just before the end (every upgrade but the last). None for a stage past that.
std::vector<int32_t> UpgradesBeforeStage(const DecorConfig& config, int32_t stage);

class DecorAdminManager {
 public:
  DecorAdminManager(std::function<DecorManager*()> manager, std::function<void()> showMap)
      : manager_(std::move(manager)), showMap_(std::move(showMap)) {}

  std::string currencyInput;
  // Into StageOptions().
  int32_t stage = 0;
  // "Stage 0" ... for each decoration stage, then "Stage before win".
  std::vector<std::string> StageOptions() const;

  void Refresh();
  std::string Status() const;
  // Strict: a text that is no whole number changes nothing (false, the warning "Wrong input.").
  bool ChangeCurrency();
  // Each only while the run is on (false otherwise).
  bool ResetEvent();
  bool ResetFtue();
  bool CompleteLevel();
  bool ChooseStage(int32_t chosen);
  // The run's skin forgotten (saved), so that the garden's handling of a run without its skin can be
  // watched.
  bool OnBreakSkin();

 private:
  DecorManager* Running() const;
  std::function<DecorManager*()> manager_;
  std::function<void()> showMap_;
};

}  // namespace Tillbrook::Game
#endif

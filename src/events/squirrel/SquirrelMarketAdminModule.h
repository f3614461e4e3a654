#pragma once
// The developer page over the squirrel market (developer builds only): the current box and its
// points set, the run's score set, and the market's timer made to run out at once.
#ifdef TILLBROOK_DEV_TOOLS
#include <functional>
#include <string>

namespace Tillbrook::Game {

class SquirrelMarketManager;

class SquirrelMarketEventTestModule {
 public:
  explicit SquirrelMarketEventTestModule(std::function<SquirrelMarketManager*()> manager) : manager_(std::move(manager)) {}

  std::string _currentProgress, _pendingProgress, _boxNumber, _lbPoints;
  // "On" or "Off": the market's dialog counts a short test time instead of the run's.
  std::string _emulateText = "Off";

  // The fields show the record as it is.
  void OnEnable();
  std::string Status() const;
  // Lenient fields: a text that is no whole number leaves its value as it is. Each write is saved.
  bool OnApplyBoxNumber();
  bool OnApplyBoxProgress();
  bool OnApplyLBPoints();
  bool OnEmulateTimeIsOver();

 private:
  std::function<SquirrelMarketManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

#pragma once
// The developer page over the slot tournament (developer builds only): the outcome of the next
// spins chosen from the spin table (0: drawn), the slot currency held and the tournament points set.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>

namespace Tillbrook::Game {

class SlotsManager;

class AdminPanelSlots {
 public:
  explicit AdminPanelSlots(std::function<SlotsManager*()> manager) : manager_(std::move(manager)) {}

  // "0" draws; k chooses the table's k-th outcome (1-based) for every spin until changed.
  std::string rewardInput = "0", currencyInput, pointsInput;

  void Refresh();
  std::string Status() const;
  // Strict number fields: a text that is no whole number, or an outcome past the table, changes
  // nothing (false, logged).
  bool ApplyReward();
  // The currency held becomes the number, as a change of the currency (saved and reported).
  bool ApplyCurrency();
  // The number of points added to the tournament (record and board, saved).
  bool ApplyPoints();

 private:
  std::function<SlotsManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

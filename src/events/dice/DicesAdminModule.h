#pragma once
// The developer page over the dice board (developer builds only): the total of the next paid throw
// chosen, the tickets and the tournament points set.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>

namespace Tillbrook::Game {

class DicesManager;

class AdminPanelDices {
 public:
  explicit AdminPanelDices(std::function<DicesManager*()> manager) : manager_(std::move(manager)) {}

  // The total (2 to 12) the board's next paid throw shows instead of a drawn one; 0: drawn. The
  // throw takes it once. In memory only.
  static inline int32_t TestRollResult = 0;
  // The total the next throw takes, once (0 when none is set; the hook is cleared).
  static int32_t TakeTestRollResult();

  std::string rollResultValue = "0", currencyInput, pointsInput;

  void Refresh();
  std::string Status() const;
  // Strict number fields: a text that is no whole number changes nothing (false, logged).
  // The total kept within 2 to 12; the field shows what is kept.
  bool Apply();
  // The tickets held become the number (saved at once).
  bool ApplyCurrency();
  // The number of points added to the tournament (record and board, saved).
  bool ApplyPoints();

 private:
  std::function<DicesManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

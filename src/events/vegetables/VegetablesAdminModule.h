#pragma once
// The developer page over the vegetables (developer builds only): the garden's state in words, the
// main vegetable poured to just below its next stage, drops and contest points added. Every change
// is saved at once, so that a test run survives the game being closed.
#ifdef TILLBROOK_DEV_TOOLS
#include <functional>
#include <string>

namespace Tillbrook::Game {

class VegetablesManager;

class VegetablesAdminPanel {
 public:
  explicit VegetablesAdminPanel(std::function<VegetablesManager*()> manager) : _manager(std::move(manager)) {}

  // The number fields of the page (a text that is no whole number is ignored).
  std::string _drops = "100", _carrots = "10";

  // The poured drops, the stage, the tier and each bed's growth; or that the event does not run.
  std::string UpdateStatus() const;
  bool PourAlmostFull();
  // The drops held grow by the `_drops` number (saved).
  bool AddDrops();
  // The contest points of the run grow by the `_carrots` number (saved).
  bool AddCarrots();

 private:
  std::function<VegetablesManager*()> _manager;
};

}  // namespace Tillbrook::Game
#endif

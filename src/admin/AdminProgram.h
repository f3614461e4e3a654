#pragma once
// The program page: the engine's time scale, the switch of the stats overlay, the analytics-off
// switch (stored only), the diagnostic tests and the backups; and the panel's shortcuts over them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class AdminPanelController;

class AdminProgramContainer {
 public:
  static constexpr const char* kTimeScaleKey = "timeScale";
  static constexpr const char* kFpsPanelKey = "fpsPanel";
  static constexpr const char* kFirebaseDisabledKey = "FirebaseDisabled";
  static constexpr float kMinTimeScale = 0.5f;
  static constexpr float kMaxTimeScale = 10.0f;

  AdminProgramContainer(AdminPanelController& controller, std::function<float()> timeScale,
                        std::function<void(float)> setTimeScale)
      : controller_(controller), timeScale_(std::move(timeScale)), setTimeScale_(std::move(setTimeScale)) {}

  // The panel's first frame: the saved time scale and overlay.
  void LoadValues();
  // Below 1 the scale is 0.5; above 10 it is 10. Saved.
  void ChangeTimeScale(float value);
  float TimeScale() const { return timeScale_ ? timeScale_() : 1.0f; }
  // The stats overlay (its figures are the stats collector's, its sections its prefs'): whether it
  // shows, and showing or hiding it whole (kept across restarts). Shown with no section on, it turns
  // the frame rate and the memory on.
  bool StatsShown() const;
  void ShowStats(bool shown);
  // The overlay's frame-rate line, and its two memory lines together.
  void SwitchFPS();
  void SwitchRAM();
  // Recorded and shown only: nothing in the game reads it.
  void ToggleFirebaseDisabled();
  bool FirebaseDisabled() const;

  AdminPanelController& controller() { return controller_; }

 private:
  AdminPanelController& controller_;
  std::function<float()> timeScale_;
  std::function<void(float)> setTimeScale_;
};

// The split-test page: a cohort chosen per split test, stored and shown only (the game's cohort
// lookup reads the start-up summary alone). Button i stands for cohort i - 1: the first means no
// cohort chosen.
class AdminInfoContainer {
 public:
  static constexpr int32_t kCohortButtons = 5;
  static const std::vector<std::string>& Abtests();

  // The panel's first frame: the list filled and its first test chosen.
  void LoadValues() { FillAbtestSelectDropdown(); }
  void FillAbtestSelectDropdown() { SelectAbtest(0); }
  void SelectAbtest(size_t index);
  size_t selectedAbtest() const { return selected_; }
  const std::string& currentAbtest() const { return Abtests()[selected_]; }
  // The cohort saved for the chosen test; -1 when none is.
  int32_t SavedCohort() const;
  // Every button is usable except the one that shows the current choice.
  bool IsButtonUsable(int32_t button) const { return button != SavedCohort() + 1; }
  // Saves the cohort under the chosen test's name; -1 forgets the choice.
  void SetCohort(int32_t cohort);

 private:
  size_t selected_ = 0;
};

// The shortcut operations of the panel's buttons.
class AdminKeyboardController {
 public:
  explicit AdminKeyboardController(AdminProgramContainer& program) : program_(program) {}
  void ChangeTimeScaleDown();
  void ChangeTimeScaleUp();
  void ChangeTimeScaleToDefault();
  void OpenCloseFpsInfo();

 private:
  AdminProgramContainer& program_;
};

}  // namespace Tillbrook::Game

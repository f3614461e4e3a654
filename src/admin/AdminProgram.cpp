/*
 * Applies the saved time scale and stats overlay to the game and puts operations over both behind
 * the panel's buttons. Changes go through ChangeTimeScale and ShowStats, which act on the game and
 * then write the preference; LoadValues reads the same keys back and applies them. The split-test
 * part keeps one selected index and uses the test's name itself as the preference key, so the
 * chosen test decides which saved cohort the other calls touch.
 */
#include "admin/AdminProgram.h"

#include <algorithm>
#include <charconv>

#include "admin/AdminPanelController.h"
#include "core/Preferences.h"
#include "services/StatsRenderer.h"

namespace Tillbrook::Game {

namespace {

// The saved scale is kept as its shortest decimal text: the preferences have no float.
float ReadScale(const std::string& text, bool& ok) {
  float v = 1;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number above 0: "2.5" gives 2.5, while "2x", "0" and "-1" fail and
  // fall back to 1.
  ok = ec == std::errc() && p == text.data() + text.size() && v > 0;
  return ok ? v : 1.0f;
}

std::string ScaleText(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("1");
}

}  // namespace

void AdminProgramContainer::LoadValues() {
  if (!Preferences::HasKey(kTimeScaleKey)) Preferences::SetString(kTimeScaleKey, "1");
  bool ok = false;
  const float saved = ReadScale(Preferences::GetString(kTimeScaleKey, "1"), ok);
  // A plain clamp, unlike the snap in ChangeTimeScale: a stored 0.7 stays 0.7 and a stored 20
  // becomes 10.
  if (setTimeScale_) setTimeScale_(std::clamp(saved, kMinTimeScale, kMaxTimeScale));
  if (Preferences::GetInt(kFpsPanelKey, 0) == 1 && !StatsShown()) ShowStats(true);
}

void AdminProgramContainer::ChangeTimeScale(float value) {
  // Nothing between 0.5 and 1 is kept: 0.9 becomes 0.5, 3 stays 3 and 12 becomes 10.
  const float scale = value < 1.0f ? kMinTimeScale : std::min(value, kMaxTimeScale);
  if (setTimeScale_) setTimeScale_(scale);
  Preferences::SetString(kTimeScaleKey, ScaleText(scale));
}

namespace {
using Corvanta::Core::Stats::StatsRenderer;
using Corvanta::Core::Stats::StatsRenderingPrefs;
StatsRenderer* Renderer() {
  StatsRenderingPrefs* prefs = StatsRenderingPrefs::instance();
  return prefs ? prefs->statsRenderer() : nullptr;
}
}  // namespace

bool AdminProgramContainer::StatsShown() const {
  const StatsRenderer* renderer = Renderer();
  return renderer && renderer->Visible();
}

void AdminProgramContainer::ShowStats(bool shown) {
  StatsRenderingPrefs* prefs = StatsRenderingPrefs::instance();
  StatsRenderer* renderer = Renderer();
  // Without the overlay's objects nothing is shown, and the saved choice stays as it was.
  if (!prefs || !renderer) return;
  if (shown && !prefs->ShowFPS() && !prefs->ShowMemoryInfo() && !prefs->ShowMemoryUsage() && !renderer->showCameraInfo) {
    prefs->SetShowFPS(true);
    prefs->SetShowMemoryInfo(true);
    prefs->SetShowMemoryUsage(true);
  }
  renderer->SetEnabled(shown);
  prefs->SetGlobalVisible(shown);
  Preferences::SetInt(kFpsPanelKey, shown ? 1 : 0);
}

void AdminProgramContainer::SwitchFPS() {
  if (StatsRenderingPrefs* prefs = StatsRenderingPrefs::instance()) prefs->SetShowFPS(!prefs->ShowFPS());
}

void AdminProgramContainer::SwitchRAM() {
  StatsRenderingPrefs* prefs = StatsRenderingPrefs::instance();
  if (!prefs) return;
  // Either memory line counts as on, so a mixed state turns both off; from both off, both turn on.
  const bool on = !(prefs->ShowMemoryInfo() || prefs->ShowMemoryUsage());
  prefs->SetShowMemoryInfo(on);
  prefs->SetShowMemoryUsage(on);
}

void AdminProgramContainer::ToggleFirebaseDisabled() { Preferences::SetInt(kFirebaseDisabledKey, FirebaseDisabled() ? 0 : 1); }

bool AdminProgramContainer::FirebaseDisabled() const { return Preferences::GetInt(kFirebaseDisabledKey, 0) == 1; }

const std::vector<std::string>& AdminInfoContainer::Abtests() {
  // The split tests of the leaderboards, by the names the start-up summary gives them.
  static constexpr const char* kLeaderboardsFormula = "leaderboards_formula";
  static constexpr const char* kLeaderboardsFormula2 = "leaderboards_formula_2";
  static const std::vector<std::string> kAbtests{kLeaderboardsFormula, kLeaderboardsFormula2};
  return kAbtests;
}

void AdminInfoContainer::SelectAbtest(size_t index) { selected_ = index < Abtests().size() ? index : 0; }

int32_t AdminInfoContainer::SavedCohort() const {
  return Preferences::HasKey(currentAbtest()) ? Preferences::GetInt(currentAbtest(), -1) : -1;
}

void AdminInfoContainer::SetCohort(int32_t cohort) {
  // A negative cohort removes the key, which SavedCohort then reports as -1.
  if (cohort < 0)
    Preferences::DeleteKey(currentAbtest());
  else
    Preferences::SetInt(currentAbtest(), cohort);
  Preferences::Save();
}

void AdminKeyboardController::ChangeTimeScaleDown() {
  const float s = program_.TimeScale();
  // From 1 a full step down would reach 0, so it goes to 0.5; 3 gives 2, and 1.5 or 0.5 end at
  // 0.5.
  program_.ChangeTimeScale(s != 1.0f
                               ? std::clamp(s - 1.0f, AdminProgramContainer::kMinTimeScale, AdminProgramContainer::kMaxTimeScale)
                               : AdminProgramContainer::kMinTimeScale);
}

void AdminKeyboardController::ChangeTimeScaleUp() {
  const float s = program_.TimeScale();
  // 0.5 goes back to 1 rather than to 1.5, and 10 stays 10.
  program_.ChangeTimeScale(
      s < 1.0f ? 1.0f : std::clamp(s + 1.0f, AdminProgramContainer::kMinTimeScale, AdminProgramContainer::kMaxTimeScale));
}

void AdminKeyboardController::ChangeTimeScaleToDefault() { program_.ChangeTimeScale(1.0f); }

void AdminKeyboardController::OpenCloseFpsInfo() { program_.ShowStats(!program_.StatsShown()); }

}  // namespace Tillbrook::Game

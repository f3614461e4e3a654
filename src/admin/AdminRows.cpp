/*
 * Turns typed text into changes of the game (coins, level, fake server time, clock shift) and runs
 * the live-ops event chosen from a list. A number row loads a value, lets the text and the add
 * buttons change the row alone, and reaches the controller in Apply, after the text has parsed.
 * The clock shift follows the same path but is held by AdminPanel and the preferences, and its
 * listeners are told after both have the new value.
 */
#include "admin/AdminRows.h"

#include <charconv>

#include "admin/AdminPanel.h"
#include "admin/AdminPanelController.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kAdminRowsArea = "AdminPanel:";
}

std::optional<int32_t> ParseWholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes '-' but not '+'.
  if (*first == '+') ++first;
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  // Covers a number followed by other text ("12a"), a lone "+" and a value beyond 32 bits
  // ("3000000000"): each gives no number rather than a part of one.
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return v;
}

void ValuePanel::Refresh() {
  value_ = Load();
  valueField = std::to_string(value_);
}

void ValuePanel::AddValue(size_t i) {
  if (i >= addValues.size() || addValues[i] == 0) return;
  value_ += addValues[i];
  valueField = std::to_string(value_);
}

bool ValuePanel::Apply() {
  const auto v = ParseWholeNumber(valueField);
  if (!v) {
    message_ = "\"" + valueField + "\" is not a whole number; nothing changed";
    Platform::Log::Error(kAdminRowsArea, title + ": " + message_);
    return false;
  }
  // Refresh below leaves message_ alone, so the reason stays readable after the field is put back.
  message_ = ApplyValue(*v);
  if (!message_.empty()) {
    // The field shows the game's value again, not the one it did not take.
    Refresh();
    return false;
  }
  value_ = *v;
  return true;
}

int32_t CoinValuePanel::Load() const { return controller_.Coins(); }
std::string CoinValuePanel::ApplyValue(int32_t value) { return controller_.SetCoins(value); }

int32_t LevelValuePanel::Load() const { return controller_.AmountOfCompletedLevels(); }
std::string LevelValuePanel::ApplyValue(int32_t value) {
  controller_.SetLevel(value);
  return {};
}
void LevelValuePanel::NextLevel() { controller_.SetNextLevel(); }

void TimeValuePanel::Refresh() {
  value_ = TimeManager::GetFakeServerTimeString();
  valueField = value_;
}

bool TimeValuePanel::Apply() {
  value_ = valueField;
  // The text is handed over before it is parsed: the result below reports whether it reads as a
  // time and does not hold it back.
  controller_.SetTime(value_);
  bool ok = false;
  TimeManager::ParseFakeTime(value_, ok);
  return ok || value_.empty();
}

void LiveOpsAdminManager::LoadValues() {
  const int32_t saved = Preferences::GetInt(AdminPanel::kHoursShiftKey, 0);
  timeShiftInput = std::to_string(saved);
  FillEventSelectDropdown();
  // An equal shift ends here, so listeners are not told of a change that did not happen.
  if (saved == AdminPanel::HoursShift()) return;
  AdminPanel::SetHoursShift(saved);
  TimeManager::OnHoursShiftChanged();
}

void LiveOpsAdminManager::FillEventSelectDropdown() {
  // An empty old list counts as the first one, so a fill that comes before any event exists does
  // not use up the saved choice: a later fill reads it again.
  const bool first = events_.empty();
  events_ = services_ && services_->events ? services_->events() : std::vector<AdminLiveopsEvent>{};
  // The first list met takes the choice kept from an earlier run.
  if (first) {
    const int32_t chosen = Preferences::GetInt(kSelectedEventKey, 0);
    selected_ = chosen >= 0 ? static_cast<size_t>(chosen) : 0;
  }
  // A saved index may outlive its event: 4 with three events left falls back to 0.
  if (selected_ >= events_.size()) selected_ = 0;
}

void LiveOpsAdminManager::SelectEvent(size_t index) {
  if (index >= events_.size()) return;
  selected_ = index;
  Preferences::SetInt(kSelectedEventKey, static_cast<int32_t>(index));
  Preferences::Save();
}

bool LiveOpsAdminManager::StartSelectedEvent() {
  const AdminLiveopsEvent* e = SelectedEvent();
  if (!e || !e->start) return false;
  e->start();
  if (controller_) controller_->ReloadLevelMap();
  return true;
}

bool LiveOpsAdminManager::StopSelectedEvent() {
  const AdminLiveopsEvent* e = SelectedEvent();
  if (!e || !e->stop) return false;
  e->stop();
  if (controller_) controller_->ReloadLevelMap();
  return true;
}

bool LiveOpsAdminManager::ResetSelectedFtue() {
  const AdminLiveopsEvent* e = SelectedEvent();
  if (!e || !e->resetFtue) return false;
  e->resetFtue();
  return true;
}

bool LiveOpsAdminManager::SkipSelectedFtue() {
  const AdminLiveopsEvent* e = SelectedEvent();
  if (!e || !e->skipFtue) return false;
  e->skipFtue();
  return true;
}

bool LiveOpsAdminManager::ApplyTimeShift() {
  int32_t hours = 0;
  if (!timeShiftInput.empty()) {
    const auto v = ParseWholeNumber(timeShiftInput);
    if (!v) {
      Platform::Log::Error(kAdminRowsArea,
                           "the clock shift \"" + timeShiftInput + "\" is not a whole number of hours; nothing changed");
      return false;
    }
    hours = *v;
  }
  const bool changed = hours != AdminPanel::HoursShift();
  AdminPanel::SetHoursShift(hours);
  Preferences::SetInt(AdminPanel::kHoursShiftKey, hours);
  Preferences::Save();
  // Listeners re-read timers and buffs: the new clock is in force when they hear it.
  if (changed) TimeManager::OnHoursShiftChanged();
  return true;
}

void LiveOpsAdminManager::ResetTimeShift() {
  timeShiftInput = "0";
  ApplyTimeShift();
}

void LiveOpsAdminManager::AddHoursToTimeShift(int32_t hours) {
  // Counts from the shift in force, not from the typed text: 24 and -1 give "23". The 64-bit sum
  // does not wrap, and one too large for 32 bits is refused when it is parsed.
  timeShiftInput = std::to_string(static_cast<int64_t>(AdminPanel::HoursShift()) + hours);
  ApplyTimeShift();
}

}  // namespace Tillbrook::Game

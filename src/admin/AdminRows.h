#pragma once
// The panel's shared rows: a row that edits one whole number (the coin and level rows), the fake
// server time row and the clock-shift row. Each keeps the text of its field the way the tester
// typed it; nothing reaches the game until the row applies.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/AdminModules.h"

namespace Tillbrook::Game {

class AdminPanelController;

// A whole number as typed: optional sign, decimal digits, nothing else (no spaces, no locale).
std::optional<int32_t> ParseWholeNumber(const std::string& text);

class ValuePanel {
 public:
  virtual ~ValuePanel() = default;
  std::string title;
  std::string valueField;
  // The add buttons the row has (0: none), in order.
  std::array<int32_t, 4> addValues{};

  int32_t value() const { return value_; }
  // The row became active: the value is read from the game and shown.
  void Refresh();
  // Adds the amount of add button i to the value and shows it; nothing is applied.
  void AddValue(size_t i);
  // Applies the field's number; false when it is not one or the game did not take it as it is (the
  // reason logged and kept in `message`).
  bool Apply();
  // Why the last Apply did not apply the field as it is; empty after one that did.
  const std::string& message() const { return message_; }

 protected:
  virtual int32_t Load() const = 0;
  // Empty when applied as it is; otherwise why not.
  virtual std::string ApplyValue(int32_t value) = 0;
  int32_t value_ = 0;
  std::string message_;
};

class CoinValuePanel : public ValuePanel {
 public:
  explicit CoinValuePanel(AdminPanelController& controller) : controller_(controller) { title = "Coins"; }

 protected:
  int32_t Load() const override;
  std::string ApplyValue(int32_t value) override;

 private:
  AdminPanelController& controller_;
};

class LevelValuePanel : public ValuePanel {
 public:
  explicit LevelValuePanel(AdminPanelController& controller) : controller_(controller) { title = "Level"; }
  void NextLevel();

 protected:
  int32_t Load() const override;
  std::string ApplyValue(int32_t value) override;

 private:
  AdminPanelController& controller_;
};

// The fake server time: "dd/MM/yyyy HH:mm", stored through the clock; empty turns it off.
class TimeValuePanel {
 public:
  explicit TimeValuePanel(AdminPanelController& controller) : controller_(controller) {}
  std::string valueField;
  void Refresh();
  // True when the text is a readable time (or empty, which turns the fake time off).
  bool Apply();
  const std::string& value() const { return value_; }

 private:
  AdminPanelController& controller_;
  std::string value_;
};

// The clock shift in whole hours (the live-ops page's shift row). Applying parses the field first:
// a text that is no whole number changes nothing and raises nothing. A new shift is stored (in the
// clock and under "HoursShift") before the time-skipped event is raised, and the event comes only
// when the shift changed.
class LiveOpsAdminManager {
 public:
  std::string timeShiftInput;
  // The panel's first frame: the saved shift is put into force, the event list filled and the event
  // chosen last selected again (without acting on it).
  void LoadValues();

  // The live-ops events the page starts and stops, and the controller that shows the map again.
  static constexpr const char* kSelectedEventKey = "selectedLiveOpsEvent";
  void SetEvents(const AdminLiveopsServices* services, AdminPanelController* controller) {
    services_ = services;
    controller_ = controller;
  }
  void FillEventSelectDropdown();
  const std::vector<AdminLiveopsEvent>& events() const { return events_; }
  size_t selectedEvent() const { return selected_; }
  // Chooses an event; the choice is kept under kSelectedEventKey.
  void SelectEvent(size_t index);
  const AdminLiveopsEvent* SelectedEvent() const { return selected_ < events_.size() ? &events_[selected_] : nullptr; }
  // Each acts on the chosen event (false without one, or without that part); start and stop then
  // show the map again when it is the active screen.
  bool StartSelectedEvent();
  bool StopSelectedEvent();
  bool ResetSelectedFtue();
  bool SkipSelectedFtue();
  bool ApplyTimeShift();
  void ResetTimeShift();
  void AddHoursToTimeShift(int32_t hours);

 private:
  const AdminLiveopsServices* services_ = nullptr;
  AdminPanelController* controller_ = nullptr;
  std::vector<AdminLiveopsEvent> events_;
  size_t selected_ = 0;
};

}  // namespace Tillbrook::Game

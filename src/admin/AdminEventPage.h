#pragma once
// A developer page over one event, described as data: its status text, its fields, toggles, lists
// and buttons, each bound to an operation of the event's own test module. The composition root
// builds one per event the game has (the modules live beside their events, which the panel does not
// know); the panel draws them all alike.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

struct AdminEventPage {
  struct Control {
    enum class Kind { Field, Button, Toggle, Choice, Note };
    Kind kind = Kind::Button;
    std::string label;
    // Field: the text it edits (the module's own).
    std::string* text = nullptr;
    // Button: the operation; false when it changed nothing (the page says so).
    std::function<bool()> press;
    // Toggle: its state and its change.
    std::function<bool()> get;
    std::function<void(bool)> set;
    // Choice: the options now and the module's selection.
    std::function<std::vector<std::string>()> options;
    int32_t* selected = nullptr;
    // Drawn on the line of the control before it.
    bool sameLine = false;
  };

  std::string name;
  // The page became the shown one: the module reads its values again.
  std::function<void()> onEnable;
  // The module's status text (none: the page has no status).
  std::function<std::string()> status;
  std::vector<Control> controls;

  AdminEventPage& Field(std::string label, std::string* text, bool sameLine = false) {
    Control c;
    c.kind = Control::Kind::Field;
    c.label = std::move(label);
    c.text = text;
    c.sameLine = sameLine;
    controls.push_back(std::move(c));
    return *this;
  }
  AdminEventPage& Button(std::string label, std::function<bool()> press, bool sameLine = false) {
    Control c;
    c.kind = Control::Kind::Button;
    c.label = std::move(label);
    c.press = std::move(press);
    c.sameLine = sameLine;
    controls.push_back(std::move(c));
    return *this;
  }
  AdminEventPage& Toggle(std::string label, std::function<bool()> get, std::function<void(bool)> set) {
    Control c;
    c.kind = Control::Kind::Toggle;
    c.label = std::move(label);
    c.get = std::move(get);
    c.set = std::move(set);
    controls.push_back(std::move(c));
    return *this;
  }
  AdminEventPage& Choice(std::string label, std::function<std::vector<std::string>()> options, int32_t* selected) {
    Control c;
    c.kind = Control::Kind::Choice;
    c.label = std::move(label);
    c.options = std::move(options);
    c.selected = selected;
    controls.push_back(std::move(c));
    return *this;
  }
  AdminEventPage& Note(std::string text) {
    Control c;
    c.kind = Control::Kind::Note;
    c.label = std::move(text);
    controls.push_back(std::move(c));
    return *this;
  }
};

}  // namespace Tillbrook::Game

#pragma once
// Action components: what a dialog button reports when it is clicked. They sit on the button (or next
// to it) in the dialog's template.
#include <optional>
#include <string>
#include <type_traits>

#include "core/BaseComponent.h"

namespace Tillbrook::Game {

class CustomButtonAction : public Corvanta::Core::Structure::BaseComponent {
 public:
  CustomButtonAction() = default;
  explicit CustomButtonAction(std::string defaultAction) : defaultActionType(std::move(defaultAction)) {}

  std::string defaultActionType;

  virtual std::string GetAction() const { return defaultActionType; }
  std::string ClassName() const override { return "CustomButtonAction"; }
};

struct CustomButtonActionString {
  std::string field;
};

class DialogButtonAction : public CustomButtonAction {
 public:
  DialogButtonAction() = default;
  explicit DialogButtonAction(std::string actionText) { action.field = std::move(actionText); }

  CustomButtonActionString action;

  std::string GetAction() const override { return action.field; }
  std::string ClassName() const override { return "DialogButtonAction"; }
};

namespace detail {
template <class T>
std::string ArgumentText(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    // The text form of a bool as stored action strings write it ("True", "False").
    return value ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else {
    return ToString(value);  // found by argument-dependent lookup for a feature's own types
  }
}
}  // namespace detail

// The action string followed directly by the text form of its argument (the decor event's upgrade
// buttons: "UPGRADE" and 3 give "UPGRADE3"); with no argument, the action string alone.
template <class T>
class ArgumentDialogButtonAction : public DialogButtonAction {
 public:
  std::optional<T> argument;

  std::string GetAction() const override {
    if (!argument) return action.field;
    return action.field + detail::ArgumentText(*argument);
  }
  std::string ClassName() const override { return "ArgumentDialogButtonAction"; }
};

// Reports the name of an enumeration value. Features derive their own from it and supply the names
// with a free function `const char* EnumName(TheirEnum)` next to their enumeration.
template <class T>
class EnumableCustomButtonAction : public CustomButtonAction {
  static_assert(std::is_enum_v<T>, "EnumableCustomButtonAction takes an enumeration");

 public:
  T type{};

  std::string GetAction() const override { return std::string(EnumName(type)); }
  std::string ClassName() const override { return "EnumableCustomButtonAction"; }
};

}  // namespace Tillbrook::Game

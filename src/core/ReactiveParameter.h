#pragma once
// A value that raises (old, new) only when it really changes and passes the holder's range check.
#include <functional>
#include <utility>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

template <class T>
class ReactiveParameter {
 public:
  explicit ReactiveParameter(T defaultValue = T{}) : defaultValue_(defaultValue), value_(std::move(defaultValue)) {
    OnValueChange.Add([](const T&, const T&) {});
  }
  virtual ~ReactiveParameter() = default;

  Platform::Event<const T&, const T&> OnValueChange;

  const T& Value() const { return value_; }
  void SetValue(const T& value) {
    if (!CheckRange(value)) return;
    if (value == value_) return;
    T old = value_;
    value_ = value;
    if (!OnValueChange.Empty()) OnValueChange.Invoke(old, value_);
  }
  // Sets the default and the value; no notification, no range check.
  void SetDefaultValue(const T& value) {
    defaultValue_ = value;
    value_ = value;
  }
  const T& DefaultValue() const { return defaultValue_; }

  // Removes every handler, the initial empty one included.
  virtual void Destroy() { OnValueChange.Clear(); }
  virtual bool CheckRange(const T&) const { return true; }

 private:
  T defaultValue_;
  T value_;
};

}  // namespace Tillbrook::Game

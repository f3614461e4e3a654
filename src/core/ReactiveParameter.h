#pragma once
// A value that raises (old, new) only when it really changes and passes the holder's range check.
#include <functional>
#include <utility>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

template <class T>
class ReactiveParameter {
 public:
  explicit ReactiveParameter(T defaultValue = T{}) : _defaultValue(defaultValue), _value(std::move(defaultValue)) {
    OnValueChange.Add([](const T&, const T&) {});
  }
  virtual ~ReactiveParameter() = default;

  Platform::Event<const T&, const T&> OnValueChange;

  const T& Value() const { return _value; }
  void SetValue(const T& value) {
    if (!CheckRange(value)) return;
    if (value == _value) return;
    T old = _value;
    _value = value;
    if (!OnValueChange.Empty()) OnValueChange.Invoke(old, _value);
  }
  // Sets the default and the value; no notification, no range check.
  void SetDefaultValue(const T& value) {
    _defaultValue = value;
    _value = value;
  }
  const T& DefaultValue() const { return _defaultValue; }

  // Removes every handler, the initial empty one included.
  virtual void Destroy() { OnValueChange.Clear(); }
  virtual bool CheckRange(const T&) const { return true; }

 private:
  T _defaultValue;
  T _value;
};

}  // namespace Tillbrook::Game

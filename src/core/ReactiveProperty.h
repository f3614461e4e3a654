#pragma once
// Observable values. ReactiveProperty notifies every subscription on every write, equal or not, and
// hands each subscriber a disposable handle. Disposed handles stay in the list until the next
// Subscribe removes them, so a handle disposed during a write is skipped from that moment on.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Corvanta {

template <class T>
class Subscription {
 public:
  explicit Subscription(std::function<void(const T&)> callback) : _callback(std::move(callback)) {}
  void Dispatch(const T& value) const {
    if (_callback) {
      auto cb = _callback;  // a callback may dispose this handle while it runs
      cb(value);
    }
  }
  void Dispose() { _callback = nullptr; }
  bool IsDisposed() const { return !_callback; }

 private:
  std::function<void(const T&)> _callback;
};

template <>
class Subscription<void> {
 public:
  explicit Subscription(std::function<void()> callback) : _callback(std::move(callback)) {}
  void Dispatch() const {
    if (_callback) {
      auto cb = _callback;
      cb();
    }
  }
  void Dispose() { _callback = nullptr; }
  bool IsDisposed() const { return !_callback; }

 private:
  std::function<void()> _callback;
};

template <class T>
class ReactiveProperty {
 public:
  using Handle = std::shared_ptr<Subscription<T>>;

  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}

  const T& Value() const { return _value; }
  void SetValue(T value) {
    _value = std::move(value);
    // By index over the live list: subscriptions made during a notification join at the end and
    // are not called for this write; disposed ones are skipped.
    const size_t n = _subscriptions.size();
    for (size_t i = 0; i < n && i < _subscriptions.size(); ++i) {
      Handle h = _subscriptions[i];
      h->Dispatch(_value);
    }
  }
  ReactiveProperty& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }
  operator const T&() const { return _value; }

  // Never calls the new subscriber with the current value.
  Handle Subscribe(std::function<void(const T&)> onChange) {
    for (size_t i = _subscriptions.size(); i-- > 0;)
      if (_subscriptions[i]->IsDisposed()) _subscriptions.erase(_subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
    auto h = std::make_shared<Subscription<T>>(std::move(onChange));
    _subscriptions.push_back(h);
    return h;
  }

  // Disposes every handle, then empties the list; the property stays usable.
  void Dispose() {
    auto subs = std::move(_subscriptions);
    _subscriptions.clear();
    for (auto& s : subs) s->Dispose();
  }

  size_t SubscriptionCount() const { return _subscriptions.size(); }

 private:
  T _value{};
  std::vector<Handle> _subscriptions;
};

}  // namespace Corvanta

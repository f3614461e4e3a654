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
  explicit Subscription(std::function<void(const T&)> callback) : callback_(std::move(callback)) {}
  void Dispatch(const T& value) const {
    if (callback_) {
      auto cb = callback_;  // a callback may dispose this handle while it runs
      cb(value);
    }
  }
  void Dispose() { callback_ = nullptr; }
  bool IsDisposed() const { return !callback_; }

 private:
  std::function<void(const T&)> callback_;
};

template <>
class Subscription<void> {
 public:
  explicit Subscription(std::function<void()> callback) : callback_(std::move(callback)) {}
  void Dispatch() const {
    if (callback_) {
      auto cb = callback_;
      cb();
    }
  }
  void Dispose() { callback_ = nullptr; }
  bool IsDisposed() const { return !callback_; }

 private:
  std::function<void()> callback_;
};

template <class T>
class ReactiveProperty {
 public:
  using Handle = std::shared_ptr<Subscription<T>>;

  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

  const T& Value() const { return value_; }
  void SetValue(T value) {
    value_ = std::move(value);
    // By index over the live list: subscriptions made during a notification join at the end and
    // are not called for this write; disposed ones are skipped.
    const size_t n = subscriptions_.size();
    for (size_t i = 0; i < n && i < subscriptions_.size(); ++i) {
      Handle h = subscriptions_[i];
      h->Dispatch(value_);
    }
  }
  ReactiveProperty& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }
  operator const T&() const { return value_; }

  // Never calls the new subscriber with the current value.
  Handle Subscribe(std::function<void(const T&)> onChange) {
    for (size_t i = subscriptions_.size(); i-- > 0;)
      if (subscriptions_[i]->IsDisposed()) subscriptions_.erase(subscriptions_.begin() + static_cast<std::ptrdiff_t>(i));
    auto h = std::make_shared<Subscription<T>>(std::move(onChange));
    subscriptions_.push_back(h);
    return h;
  }

  // Disposes every handle, then empties the list; the property stays usable.
  void Dispose() {
    auto subs = std::move(subscriptions_);
    subscriptions_.clear();
    for (auto& s : subs) s->Dispose();
  }

  size_t SubscriptionCount() const { return subscriptions_.size(); }

 private:
  T value_{};
  std::vector<Handle> subscriptions_;
};

}  // namespace Corvanta

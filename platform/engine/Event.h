#pragma once
// Multicast events. Handlers run in the order added; a handler added twice runs twice. A raise walks
// a snapshot, so a handler may add or remove handlers while it runs: handlers added during a raise
// wait for the next one, and a handler removed during a raise is not called after its removal
// (it may belong to an object that is being torn down).
//
// Two handler forms: Add(obj, &T::Method) / Remove(obj, &T::Method), equal when they name the same
// object and operation (removal takes the first registration); and Add(callable) -> HandlerId /
// Remove(id). Subscription removes a handler when it goes out of scope.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

using HandlerId = uint64_t;

namespace detail {

// Identity of an (object, member function) pair, comparable without knowing the type.
struct MethodKey {
  const void* object = nullptr;
  const void* typeTag = nullptr;
  unsigned char bytes[2 * sizeof(void*)] = {};
  size_t size = 0;
  bool operator==(const MethodKey& o) const {
    return object == o.object && typeTag == o.typeTag && size == o.size && std::memcmp(bytes, o.bytes, size) == 0;
  }
};

template <class M>
struct TypeTag {
  static constexpr char tag = 0;
};

template <class T, class M>
MethodKey MakeKey(const T* obj, M method) {
  static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer too large");
  MethodKey k;
  k.object = obj;
  k.typeTag = &TypeTag<M>::tag;
  k.size = sizeof(M);
  std::memcpy(k.bytes, &method, sizeof(M));
  return k;
}

}  // namespace detail

class EventBase {
 public:
  virtual ~EventBase() = default;
  virtual void Remove(HandlerId id) = 0;
};

// Removes its handler when destroyed, if the event still exists.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<EventBase> event, HandlerId id) : event_(std::move(event)), id_(id) {}
  Subscription(Subscription&& o) noexcept : event_(std::move(o.event_)), id_(std::exchange(o.id_, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      event_ = std::move(o.event_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (id_ != 0) {
      if (auto e = event_.lock()) e->Remove(id_);
    }
    id_ = 0;
    event_.reset();
  }
  bool Active() const { return id_ != 0 && !event_.expired(); }

 private:
  std::weak_ptr<EventBase> event_;
  HandlerId id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // The handler list is made with the first handler: most events of a round's objects never get one.
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  HandlerId Add(Handler handler) { return Entries().AddEntry(std::move(handler), {}, false); }

  template <class T, class R, class... P>
  HandlerId Add(T* obj, R (T::*method)(P...)) {
    return Entries().AddEntry([obj, method](Args... a) { (obj->*method)(a...); }, detail::MakeKey(obj, method), true);
  }

  template <class T, class R, class... P>
  bool Remove(T* obj, R (T::*method)(P...)) {
    return core_ && core_->RemoveKey(detail::MakeKey(obj, method));
  }

  void Remove(HandlerId id) {
    if (core_) core_->Remove(id);
  }

  // Scoped form: the handler goes when the returned subscription is destroyed or reset.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const HandlerId id = Add(std::move(handler));
    return Subscription(std::weak_ptr<EventBase>(core_), id);
  }

  void Invoke(Args... args) const {
    // The snapshot keeps the entries alive even if the event itself is destroyed by a handler.
    if (!core_ || core_->entries.empty()) return;
    auto core = core_;
    const auto snapshot = core->entries;
    for (const auto& entry : snapshot) {
      if (entry->removed) continue;
      entry->handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  void Clear() {
    if (!core_) return;
    for (auto& e : core_->entries) e->removed = true;
    core_->entries.clear();
  }
  size_t Count() const { return core_ ? core_->entries.size() : 0; }
  bool Empty() const { return !core_ || core_->entries.empty(); }

 private:
  struct Entry {
    HandlerId id;
    Handler handler;
    detail::MethodKey key;
    bool hasKey;
    bool removed = false;
  };
  struct Core : EventBase {
    std::vector<std::shared_ptr<Entry>> entries;
    HandlerId nextId = 1;

    HandlerId AddEntry(Handler h, detail::MethodKey key, bool hasKey) {
      const HandlerId id = nextId++;
      entries.push_back(std::make_shared<Entry>(Entry{id, std::move(h), key, hasKey}));
      return id;
    }
    void Remove(HandlerId id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id == id) {
          (*it)->removed = true;
          entries.erase(it);
          return;
        }
      }
    }
    bool RemoveKey(const detail::MethodKey& key) {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->hasKey && (*it)->key == key) {
          (*it)->removed = true;
          entries.erase(it);
          return true;
        }
      }
      return false;
    }
  };
  Core& Entries() {
    if (!core_) core_ = std::make_shared<Core>();
    return *core_;
  }

  std::shared_ptr<Core> core_;  // none until the first handler
};

}  // namespace Platform

#pragma once
// The definitions behind TB_CONFIG_ASSET (include in .cpp files only: it pulls in the JSON library).
#include <string>
#include <string_view>

#include "data/StoredJson.h"
#include "platform/engine/Log.h"
#include "resources/BaseConfigAsset.h"

namespace Corvanta::Core::ResourceManagement {

// The checks of one configuration after a load or an overwrite. A value that fails is logged with
// the class, the field and the rule, and replaced by the field's value in a default instance.
template <class T>
class ConfigCheck {
 public:
  ConfigCheck(T& target, const T& defaults) : target_(target), defaults_(defaults) {}

  template <class F, class Pred>
  bool That(const char* field, F T::*member, Pred&& ok, std::string_view rule) {
    if (ok(static_cast<const F&>(target_.*member))) return true;
    Report(field, rule);
    target_.*member = defaults_.*member;
    return false;
  }
  template <class F>
  bool Range(const char* field, F T::*member, F min, F max) {
    return That(
        field, member, [&](const F& v) { return !(v < min) && !(max < v); }, "must be from " + Text(min) + " to " + Text(max));
  }
  template <class F>
  bool AtLeast(const char* field, F T::*member, F min) {
    return That(
        field, member, [&](const F& v) { return !(v < min); }, "must be at least " + Text(min));
  }
  template <class F>
  bool NotEmpty(const char* field, F T::*member) {
    return That(
        field, member, [](const F& v) { return !v.empty(); }, "must not be empty");
  }
  // For checks a class repairs itself (one entry of a list, say): logs and counts the repair.
  void Report(const char* field, std::string_view rule) {
    ++fixed_;
    Platform::Log::Warning("Resources::",
                           std::string(T::kClassName) + "." + field + " " + std::string(rule) + "; the default is used");
  }
  const T& defaults() const { return defaults_; }
  int Fixed() const { return fixed_; }

 private:
  template <class F>
  static std::string Text(const F& v) {
    if constexpr (std::is_arithmetic_v<F>) {
      Json j = v;
      return j.dump();
    } else {
      return "the allowed range";
    }
  }
  T& target_;
  const T& defaults_;
  int fixed_ = 0;
};

template <class T>
int ValidateConfig(T& target) {
  if constexpr (requires(T & t, ConfigCheck<T> & c) { t.Check(c); }) {
    const T defaults;
    ConfigCheck<T> check(target, defaults);
    target.Check(check);
    return check.Fixed();
  } else {
    return 0;
  }
}

}  // namespace Corvanta::Core::ResourceManagement

#define TB_CONFIG_ASSET_JSON(Type)                                                                                           \
  void Type::WriteJson(::Corvanta::Core::ResourceManagement::Json& object) const {                                           \
    ::Tillbrook::Game::StoredJson::WriteFields(*this, object);                                                               \
  }                                                                                                                          \
  void Type::ReadJson(const ::Corvanta::Core::ResourceManagement::Json& object, ::Tillbrook::Game::JsonReadReport& report) { \
    ::Tillbrook::Game::StoredJson::ReadFields(*this, object, report);                                                        \
  }                                                                                                                          \
  void Type::ReadTape(const ::Platform::JsonTapeValue& object, ::Tillbrook::Game::JsonReadReport& report) {                  \
    ::Tillbrook::Game::StoredJson::ReadFields(*this, object, report);                                                        \
  }                                                                                                                          \
  int Type::Validate() { return ::Corvanta::Core::ResourceManagement::ValidateConfig(*this); }

#pragma once
// Fields of modules that the developer panel reads and changes by name. C++ has no reflection, so a
// class lists its tagged, non-public fields once (name, tag, typed getter and setter) by deriving from
// IReflectable; only those fields can be reached.
//
//   class BetManager : public BaseAppModule, public IReflectable {
//     int32_t bet_ = 1;
//     std::vector<TaggedField> ReflectedFields() override {
//       return {TaggedField::Of("_bet", ReflectionTag("bet"), &bet_)};
//     }
//   };
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

struct ReflectionTag {
  ReflectionTag() = default;
  explicit ReflectionTag(std::string tagName) : TagName(std::move(tagName)) {}
  std::optional<std::string> TagName;
};

struct TaggedField {
  std::string name;
  std::optional<ReflectionTag> tag;  // none: a field that is listed but carries no tag
  std::function<std::any()> get;
  std::function<bool(const std::any&)> set;  // false when the value is of another type

  template <class T>
  static TaggedField Of(std::string name, std::optional<ReflectionTag> tag, T* field) {
    return {std::move(name), std::move(tag), [field] { return std::any(*field); },
            [field](const std::any& v) {
              if (const T* t = std::any_cast<T>(&v)) {
                *field = *t;
                return true;
              }
              return false;
            }};
  }
};

class IReflectable {
 public:
  virtual ~IReflectable() = default;
  virtual std::vector<TaggedField> ReflectedFields() = 0;
};

template <class T>
struct ReflectionTypeName {
  static const char* Name() { return "value"; }
};
template <>
struct ReflectionTypeName<bool> {
  static const char* Name() { return "Boolean"; }
};
template <>
struct ReflectionTypeName<int32_t> {
  static const char* Name() { return "Int32"; }
};
template <>
struct ReflectionTypeName<int64_t> {
  static const char* Name() { return "Int64"; }
};
template <>
struct ReflectionTypeName<float> {
  static const char* Name() { return "Single"; }
};
template <>
struct ReflectionTypeName<double> {
  static const char* Name() { return "Double"; }
};
template <>
struct ReflectionTypeName<std::string> {
  static const char* Name() { return "String"; }
};

class ReflectionUtils {
 public:
  static bool CheckReflectionTag(const TaggedField& field) { return field.tag.has_value(); }

  // The first listed field whose tag name equals tagName exactly, or nothing.
  static std::optional<TaggedField> GetFieldWithTag(IReflectable& target, const std::string& tagName) {
    for (auto& f : target.ReflectedFields())
      if (f.tag && f.tag->TagName && *f.tag->TagName == tagName) return f;
    return std::nullopt;
  }

  static void SetViaReflection(IReflectable& target, const std::string& reflectionTag, const std::any& value) {
    auto field = GetFieldWithTag(target, reflectionTag);
    if (!field) {
      Platform::Log::Error("Reflection:", "No such field" + reflectionTag);
      return;
    }
    if (!field->set(value)) Platform::Log::Error("Reflection:", "Field " + reflectionTag + " refused a value of another type");
  }

  template <class T>
  static T GetViaReflection(IReflectable& target, const std::string& fieldName) {
    auto field = GetFieldWithTag(target, fieldName);
    if (!field) {
      Platform::Log::Error("Reflection:", "No such field " + fieldName);
      return T{};
    }
    const std::any v = field->get();
    if (const T* t = std::any_cast<T>(&v)) return *t;
    Platform::Log::Error("Reflection:", "Field " + fieldName + " isn't " + ReflectionTypeName<T>::Name() + " type ");
    return T{};
  }
};

}  // namespace Tillbrook::Game

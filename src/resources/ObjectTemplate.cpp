/*
 * Keeps a process-wide registry of builders and lets a template build its scene object through the
 * builder it names. Instantiate looks the builder up by asset type and builder name, then passes
 * it the template itself, from which the builder can read its settings. The typed readers share
 * one pattern: find the member in Data(), return the fallback quietly when it is absent or null,
 * and warn before returning the fallback when its value does not fit.
 */
#include "resources/ObjectTemplate.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

constexpr std::string_view kObjectTemplateArea = "Resources::";

// A function-local static is created on first use, so builders can be registered from other static
// initialisers whatever their order.
std::map<std::pair<std::string, std::string>, ObjectTemplate::Builder, std::less<>>& Builders() {
  static std::map<std::pair<std::string, std::string>, ObjectTemplate::Builder, std::less<>> builders;
  return builders;
}

// One lasting empty object lets Data() return a reference even when no data was set.
const Json& EmptyObject() {
  static const Json empty = Json::object();
  return empty;
}

// The value of one hexadecimal digit in either case, so 'b' gives 11, or -1 for other characters.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Registering the same pair again replaces the earlier builder.
void ObjectTemplates::Register(std::string assetType, std::string name, ObjectTemplate::Builder builder) {
  Builders()[{std::move(assetType), std::move(name)}] = std::move(builder);
}

bool ObjectTemplates::Has(std::string_view assetType, std::string_view name) { return Find(assetType, name) != nullptr; }

void ObjectTemplates::Unregister(std::string_view assetType, std::string_view name) {
  Builders().erase({std::string(assetType), std::string(name)});
}

void ObjectTemplates::Clear() { Builders().clear(); }

// The pointer refers into the registry: it survives the registration of other builders, but not
// Unregister or Clear of its entry.
const ObjectTemplate::Builder* ObjectTemplates::Find(std::string_view assetType, std::string_view name) {
  auto& b = Builders();
  auto it = b.find(std::make_pair(std::string(assetType), std::string(name)));
  return it == b.end() ? nullptr : &it->second;
}

bool ObjectTemplate::HasBuilder() const { return ObjectTemplates::Find(assetType, builder) != nullptr; }

std::shared_ptr<Platform::SceneObject> ObjectTemplate::Instantiate(Platform::SceneObject* parent) const {
  const auto* b = ObjectTemplates::Find(assetType, builder);
  if (!b) {
    Platform::Log::Warning(kObjectTemplateArea, "No builder for the template " + assetType + "/" + builder);
    return nullptr;
  }
  // An exception derived from std::exception is logged and becomes a null result; anything else
  // thrown passes on to the caller.
  try {
    return (*b)(*this, parent);
  } catch (const std::exception& e) {
    Platform::Log::Exception(kObjectTemplateArea, "The builder of " + assetType + "/" + builder + " failed: " + e.what());
    return nullptr;
  }
}

const Json& ObjectTemplate::Data() const { return data_ ? *data_ : EmptyObject(); }

// Installs a new block instead of editing the old one, so a reference taken from Data() must not
// be kept across this call.
void ObjectTemplate::SetData(Json data) { data_ = std::make_shared<const Json>(std::move(data)); }

// A member set to null counts as present here, although the typed readers treat it as missing.
bool ObjectTemplate::Has(std::string_view key) const {
  const Json& d = Data();
  return d.is_object() && d.contains(key);
}

// The message promises the default, so a caller must return its fallback after this.
void ObjectTemplate::Warn(std::string_view key, std::string_view why) const {
  Platform::Log::Warning(kObjectTemplateArea, "Template " + assetType + "/" + name + ": " + std::string(key) + " " +
                                                  std::string(why) + "; the default is used");
}

float ObjectTemplate::Float(std::string_view key, float fallback) const {
  const Json& d = Data();
  // On data that is not an object, find gives end(), so the fallback is returned without a
  // warning.
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Warn(key, "is not a number");
    return fallback;
  }
  return static_cast<float>(it->get<double>());
}

float ObjectTemplate::Float(std::string_view key, float fallback, float min, float max) const {
  const float v = Float(key, fallback);
  // Both limits are allowed. A value outside them is not clamped: 2500 with fallback 640 and range
  // 100 to 2000 gives 640.
  if (v < min || v > max) {
    Warn(key, "is out of its range");
    return fallback;
  }
  return v;
}

std::int32_t ObjectTemplate::Int(std::string_view key, std::int32_t fallback) const {
  const Json& d = Data();
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return fallback;
  // A number written as 3.0 is stored as floating point, so it falls through to the warning.
  if (it->is_number_integer()) {
    // Reading 64 bits first lets 3000000000 fail the range check instead of being cut to 32 bits.
    const auto n = it->get<std::int64_t>();
    if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<std::int32_t>(n);
  }
  Warn(key, "is not a whole number");
  return fallback;
}

std::int32_t ObjectTemplate::Int(std::string_view key, std::int32_t fallback, std::int32_t min, std::int32_t max) const {
  const std::int32_t v = Int(key, fallback);
  if (v < min || v > max) {
    Warn(key, "is out of its range");
    return fallback;
  }
  return v;
}

bool ObjectTemplate::Bool(std::string_view key, bool fallback) const {
  const Json& d = Data();
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return fallback;
  // Numbers are not converted, so 0 and 1 give the fallback.
  if (!it->is_boolean()) {
    Warn(key, "is not true or false");
    return fallback;
  }
  return it->get<bool>();
}

std::string ObjectTemplate::String(std::string_view key, std::string_view fallback) const {
  const Json& d = Data();
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return std::string(fallback);
  if (!it->is_string()) {
    Warn(key, "is not a text");
    return std::string(fallback);
  }
  return it->get<std::string>();
}

Platform::Vector3 ObjectTemplate::Vector(std::string_view key, Platform::Vector3 fallback) const {
  const Json& d = Data();
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return fallback;
  // Starting from the fallback fills in what is left out: [4, 5] with fallback (1, 2, 3) gives (4,
  // 5, 3).
  float v[3] = {fallback.x, fallback.y, fallback.z};
  bool ok = true;
  if (it->is_array() && (it->size() == 2 || it->size() == 3)) {
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_number())
        ok = false;
      else
        v[i] = static_cast<float>((*it)[i].get<double>());
    }
  } else if (it->is_object()) {
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      auto m = it->find(names[i]);
      if (m == it->end()) continue;
      if (!m->is_number())
        ok = false;
      else
        v[i] = static_cast<float>(m->get<double>());
    }
  } else {
    ok = false;
  }
  for (float f : v)
    if (!std::isfinite(f)) ok = false;
  // One bad component rejects the whole vector, so [4, "a"] gives the fallback, not x = 4.
  if (!ok) {
    Warn(key, "is not a vector");
    return fallback;
  }
  return {v[0], v[1], v[2]};
}

Platform::Color ObjectTemplate::ColorValue(std::string_view key, Platform::Color fallback) const {
  const Json& d = Data();
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return fallback;
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each step reads one pair of digits after the '#'. "#FF8000" gives 255/255, 128/255 and
      // 0/255, and alpha stays 1 because no fourth pair follows.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
        if (hi < 0 || lo < 0)
          ok = false;
        else
          c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {c[0], c[1], c[2], c[3]};
    }
  } else if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_number()) {
        ok = false;
        continue;
      }
      const double x = (*it)[i].get<double>();
      // Written as a negation so that NaN is refused as well.
      if (!(x >= 0 && x <= 1)) ok = false;
      c[i] = static_cast<float>(x);
    }
    if (ok) return {c[0], c[1], c[2], c[3]};
  }
  // Wrong lengths, bad digits, components out of range and other kinds of value all end here.
  Warn(key, "is not a colour");
  return fallback;
}

}  // namespace Corvanta::Core::ResourceManagement

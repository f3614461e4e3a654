#pragma once
// The stored form of records (include in .cpp files only: it pulls in the whole JSON library).
//
// A record's Fields(v) list drives both directions:
//   writing: one compact object, members in list order; int64 stays an integer, float is written by
//            its shortest text, enums as their integers, lists as arrays, nested records inline,
//            dictionaries as {"m_keys":[...],"m_values":[...]}; an empty pointer or optional (none)
//            is left out, so that reading it back gives the default again;
//   reading:  missing members and nulls keep the field's value; unknown members are ignored; a member
//            of the wrong kind keeps the field's value and is noted in the JsonReadReport.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/DataItem.h"
#include "data/SerializableDictionary.h"
#include "platform/codec/Json.h"

namespace Tillbrook::Game::StoredJson {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A record's field list: its member Fields(v), or a VisitFields(record, v) beside a record type
// that another feature owns.
template <class T, class V>
void VisitRecordFields(T& record, V& v) {
  if constexpr (requires { record.Fields(v); })
    record.Fields(v);
  else
    VisitFields(record, v);
}

template <class T>
Json Encode(const T& value);
template <class T>
bool Decode(const Json& json, T& out, JsonReadReport& report);

// Whether a field is written at all: none (an empty pointer or optional) is left out.
template <class T>
bool Present(const T& value) {
  if constexpr (IsSharedPtr<T>::value)
    return value != nullptr;
  else if constexpr (IsOptional<T>::value)
    return value.has_value();
  else
    return true;
}

struct Writer {
  Json::object_t* object;
  template <class T>
  void operator()(const char* name, const T& value) {
    if (!Present(value)) return;
    // ordered_map is a vector of pairs: appending keeps the list order without a key search.
    object->emplace_back(name, Encode(value));
  }
};

struct Reader {
  const Json::object_t* object;
  JsonReadReport* report;
  std::size_t cursor = 0;  // stored texts follow the list order, so the next member is tried first

  const Json* Member(const char* name) {
    if (cursor < object->size()) {
      auto it = object->begin() + static_cast<std::ptrdiff_t>(cursor);
      if (it->first == name) {
        ++cursor;
        return &it->second;
      }
    }
    auto it = object->find(name);
    if (it == object->end()) return nullptr;
    cursor = static_cast<std::size_t>(it - object->begin()) + 1;
    return &it->second;
  }

  template <class T>
  void operator()(const char* name, T& value) {
    const Json* member = Member(name);
    if (!member || member->is_null()) return;
    const int before = report->mismatches;
    // A nested record names its own bad member; only a mismatch at this level is noted here.
    if (!Decode(*member, value, *report) && report->mismatches == before) report->Note(name, member->type_name());
  }

  // A number with its range: one outside is refused (the field keeps the value it had) or clamped,
  // and noted by name like a member of the wrong kind. A list or a dictionary of numbers takes the
  // range for each of its numbers: one outside is clamped, or refused by leaving it out.
  template <class T>
  void operator()(const char* name, T& value, FieldRange range) {
    const Json* member = Member(name);
    if (!member || member->is_null()) return;
    if constexpr (IsVector<T>::value || IsSerializableDictionary<T>::value) {
      const int before = report->mismatches;
      if (!Decode(*member, value, *report) && report->mismatches == before) {
        report->Note(name, member->type_name());
        return;
      }
      if constexpr (IsVector<T>::value) {
        T kept;
        kept.reserve(value.size());
        for (auto& e : value) {
          typename T::value_type number = e;
          if (Ranged(name, number, range)) kept.push_back(number);
        }
        value = std::move(kept);
      } else {
        T kept;
        for (const auto& [key, e] : value) {
          typename T::mapped_type number = e;
          if (Ranged(name, number, range)) kept.Set(key, number);
        }
        value = std::move(kept);
      }
    } else {
      const T kept = value;
      if (!Decode(*member, value, *report)) {
        report->Note(name, member->type_name());
        return;
      }
      if (!Ranged(name, value, range)) value = kept;
    }
  }

  // Whether a number read is kept: inside the range, or clamped to it (noted). False when it is
  // outside and refused (noted too).
  template <class T>
  bool Ranged(const char* name, T& value, FieldRange range) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a range is for numbers");
    double read;
    if constexpr (std::is_enum_v<T>)
      read = static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
    else
      read = static_cast<double>(value);
    if (read >= range.lo && read <= range.hi) return true;  // a NaN is outside too
    std::string why = "out of range (" + Encode(value).dump() + ")";
    if (range.clamp) {
      const double bound = read > range.hi ? range.hi : range.lo;
      if constexpr (std::is_enum_v<T>)
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(bound));
      else
        value = static_cast<T>(bound);
      if constexpr (std::is_floating_point_v<T>)
        why += ", clamped to " + Json(bound).dump();
      else
        why += ", clamped to " + std::to_string(static_cast<long long>(bound));
    } else {
      why += ", refused";
    }
    report->Note(name, why.c_str());
    return range.clamp;
  }
};

// Writes the fields of a record of exactly this static type into `object`.
template <class T>
void WriteFields(const T& record, Json& object) {
  if (!object.is_object()) object = Json::object();
  Writer w{&object.get_ref<Json::object_t&>()};
  VisitRecordFields(const_cast<T&>(record), w);  // the list only reads through the writer
}

template <class T>
void ReadFields(T& record, const Json& object, JsonReadReport& report) {
  if (!object.is_object()) {
    report.Note("(record)", "not an object");
    return;
  }
  Reader r{&object.get_ref<const Json::object_t&>(), &report};
  VisitRecordFields(record, r);
}

// --- straight to text: the same form as Encode followed by a compact dump ---

template <class T>
void WriteText(std::string& out, const T& value);

struct TextWriter {
  std::string* out;
  bool first = true;
  template <class T>
  void operator()(const char* name, const T& value) {
    if (!Present(value)) return;
    Name(name);
    WriteText(*out, value);
  }
  // The separator and the member's name, before its value.
  void Name(const char* name) {
    if (!first) out->push_back(',');
    first = false;
    out->push_back('"');
    out->append(name);  // field names are identifiers: nothing to escape
    out->append("\":");
  }
};

template <class T>
void WriteFieldsText(const T& record, std::string& out) {
  out.push_back('{');
  TextWriter w{&out};
  VisitRecordFields(const_cast<T&>(record), w);
  out.push_back('}');
}

inline void WriteStringText(std::string& out, const std::string& s) {
  bool plain = true;
  for (unsigned char c : s) {
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out.push_back('"');
    out.append(s);
    out.push_back('"');
  } else {
    out.append(Json(s).dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

template <class Int>
void WriteIntegerText(std::string& out, Int n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, end);
}

template <class T>
void WriteText(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.append(value ? "true" : "false");
  } else if constexpr (std::is_same_v<T, float>) {
    out.append(Json(Platform::JsonFloat(value)).dump());
  } else if constexpr (std::is_floating_point_v<T>) {
    out.append(Json(static_cast<double>(value)).dump());
  } else if constexpr (std::is_enum_v<T>) {
    WriteIntegerText(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    WriteIntegerText(out, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteStringText(out, value);
  } else if constexpr (std::is_same_v<T, Json>) {
    out.append(value.dump(-1, ' ', false, Json::error_handler_t::replace));
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const auto& e : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteText(out, static_cast<const typename T::value_type&>(e));
    }
    out.push_back(']');
  } else if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
    if (value)
      WriteText(out, *value);
    else
      out.append("null");
  } else if constexpr (IsSerializableDictionary<T>::value) {
    out.append("{\"m_keys\":[");
    bool first = true;
    for (const auto& [k, v] : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteText(out, k);
    }
    out.append("],\"m_values\":[");
    first = true;
    for (const auto& [k, v] : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteText(out, v);
    }
    out.append("]}");
  } else if constexpr (std::is_base_of_v<DataItem, T>) {
    value.WriteText(out);  // virtual: a derived record writes its own fields
  } else {
    WriteFieldsText(value, out);
  }
}

template <class Int>
bool DecodeInteger(const Json& json, Int& out) {
  if (json.is_number_unsigned()) {
    const auto u = json.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(u);
    return true;
  }
  if (json.is_number_integer()) {
    const auto n = json.get<std::int64_t>();
    if constexpr (std::is_signed_v<Int>) {
      if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
          n > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
        return false;
    } else {
      if (n < 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    }
    out = static_cast<Int>(n);
    return true;
  }
  if (json.is_number_float()) {
    // A whole number written as a float by another writer reads without loss; a fraction does not.
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    if (d < static_cast<double>(std::numeric_limits<Int>::min()) || d >= static_cast<double>(std::numeric_limits<Int>::max()))
      return false;
    out = static_cast<Int>(d);
    return true;
  }
  return false;
}

template <class T>
Json Encode(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(Platform::JsonFloat(value));
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (IsVector<T>::value) {
    Json array = Json::array();
    auto& a = array.get_ref<Json::array_t&>();
    a.reserve(value.size());
    for (const auto& e : value) a.push_back(Encode(static_cast<const typename T::value_type&>(e)));
    return array;
  } else if constexpr (IsSharedPtr<T>::value) {
    return value ? Encode(*value) : Json();
  } else if constexpr (IsOptional<T>::value) {
    return value ? Encode(*value) : Json();
  } else if constexpr (IsSerializableDictionary<T>::value) {
    Json keys = Json::array(), values = Json::array();
    for (const auto& [k, v] : value) {
      keys.push_back(Encode(k));
      values.push_back(Encode(v));
    }
    Json object = Json::object();
    auto& o = object.get_ref<Json::object_t&>();
    o.emplace_back("m_keys", std::move(keys));
    o.emplace_back("m_values", std::move(values));
    return object;
  } else if constexpr (std::is_base_of_v<DataItem, T>) {
    Json object = Json::object();
    value.WriteJson(object);  // virtual: a derived record writes its own fields
    return object;
  } else {
    Json object = Json::object();
    WriteFields(value, object);
    return object;
  }
}

template <class T>
bool Decode(const Json& json, T& out, JsonReadReport& report) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return false;
    out = json.get<bool>();
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) return false;
    out = static_cast<T>(json.get<double>());
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> n{};
    if (!DecodeInteger(json, n)) return false;
    out = static_cast<T>(n);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return DecodeInteger(json, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) return false;
    out = json.get_ref<const std::string&>();
    return true;
  } else if constexpr (std::is_same_v<T, Json>) {
    out = json;
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) return false;
    using E = typename T::value_type;
    T result;
    result.reserve(json.size());
    bool clean = true;
    for (const auto& element : json) {
      E e{};
      if (!element.is_null() && !Decode(element, e, report)) clean = false;
      result.push_back(std::move(e));
    }
    out = std::move(result);
    return clean;
  } else if constexpr (IsSharedPtr<T>::value) {
    using E = typename T::element_type;
    if (!json.is_object() && !(std::is_same_v<E, Json>)) return false;
    if (!out) out = std::make_shared<E>();
    return Decode(json, *out, report);
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type v{};
    if (out) v = *out;
    const bool ok = Decode(json, v, report);
    out = std::move(v);
    return ok;
  } else if constexpr (IsSerializableDictionary<T>::value) {
    if (!json.is_object()) return false;
    auto k = json.find("m_keys");
    auto v = json.find("m_values");
    // Missing or unequal arrays leave the dictionary as it was; that is not an error of the record.
    if (k == json.end() || v == json.end() || !k->is_array() || !v->is_array() || k->size() != v->size()) return true;
    T result;
    bool clean = true;
    for (std::size_t i = 0; i < k->size(); ++i) {
      typename T::key_type key{};
      typename T::mapped_type value{};
      if (!Decode((*k)[i], key, report)) clean = false;
      if (!(*v)[i].is_null() && !Decode((*v)[i], value, report)) clean = false;
      result.Set(key, std::move(value));
    }
    out = std::move(result);
    return clean;
  } else {
    if (!json.is_object()) return false;
    const int before = report.mismatches;
    if constexpr (std::is_base_of_v<DataItem, T>) {
      out.ReadJson(json, report);
    } else {
      ReadFields(out, json, report);
    }
    return report.mismatches == before;
  }
}

}  // namespace Tillbrook::Game::StoredJson

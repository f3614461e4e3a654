#pragma once
// The stored form of records (include in .cpp files only: it pulls in the whole JSON library).
//
// A record's Fields(v) list drives both directions:
//   writing: one compact object, members in list order; int64 stays an integer, float is written by
//            its shortest text, enums as their integers, lists as arrays, nested records inline,
//            dictionaries as {"m_keys":[...],"m_values":[...]}; an empty pointer or optional (none)
//            is left out, so that reading it back gives the default again;
//   reading:  missing members and nulls keep the field's value; unknown members are ignored; a member
//            of the wrong kind keeps the field's value and is noted in the JsonReadReport. The same
//            reading serves the library's tree (Json) and a document's tape (Platform::JsonTapeValue),
//            which leaves the text where it stands: a record or a configuration read from its text
//            builds no tree.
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
#include "platform/codec/JsonReader.h"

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

// What the reader reads from: the library's tree or a document's tape.
template <class J>
concept StoredValue = std::is_same_v<J, Json> || std::is_same_v<J, Platform::JsonTapeValue>;

template <class T>
Json Encode(const T& value);
template <StoredValue J, class T>
bool Decode(const J& json, T& out, JsonReadReport& report);

// The members of an object in the stored order: the next member is tried first.
template <class J>
class MemberCursor;

template <>
class MemberCursor<Json> {
 public:
  explicit MemberCursor(const Json& object) : object_(&object.get_ref<const Json::object_t&>()) {}
  const Json* Find(const char* name) {
    if (cursor_ < object_->size()) {
      auto it = object_->begin() + static_cast<std::ptrdiff_t>(cursor_);
      if (it->first == name) {
        ++cursor_;
        return &it->second;
      }
    }
    auto it = object_->find(name);
    if (it == object_->end()) return nullptr;
    cursor_ = static_cast<std::size_t>(it - object_->begin()) + 1;
    return &it->second;
  }

 private:
  const Json::object_t* object_;
  std::size_t cursor_ = 0;
};

template <>
class MemberCursor<Platform::JsonTapeValue> {
 public:
  explicit MemberCursor(const Platform::JsonTapeValue& object) : members_(object) {}
  std::optional<Platform::JsonTapeValue> Find(const char* name) { return members_.Find(name); }

 private:
  Platform::JsonTapeValue::Members members_;
};

// The member of an object with that name: a pointer into the tree, or a value of the tape.
inline const Json* FindMember(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
inline std::optional<Platform::JsonTapeValue> FindMember(const Platform::JsonTapeValue& object, const char* name) {
  return object.Find(name);
}

// A record's virtual read of either form.
inline void ReadItem(DataItem& item, const Json& object, JsonReadReport& report) { item.ReadJson(object, report); }
inline void ReadItem(DataItem& item, const Platform::JsonTapeValue& object, JsonReadReport& report) {
  item.ReadTape(object, report);
}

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

template <StoredValue J>
struct Reader {
  MemberCursor<J> members;  // stored texts follow the list order, so the next member is tried first
  JsonReadReport* report;

  template <class T>
  void operator()(const char* name, T& value) {
    const auto member = members.Find(name);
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
    const auto member = members.Find(name);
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

template <class T, StoredValue J>
void ReadFields(T& record, const J& object, JsonReadReport& report) {
  if (!object.is_object()) {
    report.Note("(record)", "not an object");
    return;
  }
  Reader<J> r{MemberCursor<J>(object), &report};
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

inline std::uint64_t UnsignedOf(const Json& json) { return json.get<std::uint64_t>(); }
inline std::uint64_t UnsignedOf(const Platform::JsonTapeValue& json) { return json.Unsigned(); }
inline std::int64_t IntegerOf(const Json& json) { return json.get<std::int64_t>(); }
inline std::int64_t IntegerOf(const Platform::JsonTapeValue& json) { return json.Integer(); }
inline double DoubleOf(const Json& json) { return json.get<double>(); }
inline double DoubleOf(const Platform::JsonTapeValue& json) { return json.Double(); }
inline bool BoolOf(const Json& json) { return json.get<bool>(); }
inline bool BoolOf(const Platform::JsonTapeValue& json) { return json.Bool(); }
inline void AssignString(std::string& out, const Json& json) { out = json.get_ref<const std::string&>(); }
inline void AssignString(std::string& out, const Platform::JsonTapeValue& json) { json.AssignString(out); }
inline Json TreeOf(const Json& json) { return json; }
inline Json TreeOf(const Platform::JsonTapeValue& json) { return json.ToJson(); }

template <class Int, StoredValue J>
bool DecodeInteger(const J& json, Int& out) {
  if (json.is_number_unsigned()) {
    const auto u = UnsignedOf(json);
    if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(u);
    return true;
  }
  if (json.is_number_integer()) {
    const auto n = IntegerOf(json);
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
    const double d = DoubleOf(json);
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

template <StoredValue J, class T>
bool Decode(const J& json, T& out, JsonReadReport& report) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return false;
    out = BoolOf(json);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) return false;
    out = static_cast<T>(DoubleOf(json));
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
    AssignString(out, json);
    return true;
  } else if constexpr (std::is_same_v<T, Json>) {
    out = TreeOf(json);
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
    const auto k = FindMember(json, "m_keys");
    const auto v = FindMember(json, "m_values");
    // Missing or unequal arrays leave the dictionary as it was; that is not an error of the record.
    if (!k || !v || !k->is_array() || !v->is_array() || k->size() != v->size()) return true;
    T result;
    bool clean = true;
    auto ki = k->begin();
    for (auto vi = v->begin(); vi != v->end(); ++ki, ++vi) {
      typename T::key_type key{};
      typename T::mapped_type value{};
      if (!Decode(*ki, key, report)) clean = false;
      if (!(*vi).is_null() && !Decode(*vi, value, report)) clean = false;
      result.Set(key, std::move(value));
    }
    out = std::move(result);
    return clean;
  } else {
    if (!json.is_object()) return false;
    const int before = report.mismatches;
    if constexpr (std::is_base_of_v<DataItem, T>) {
      ReadItem(out, json, report);  // virtual: a derived record reads its own fields
    } else {
      ReadFields(out, json, report);
    }
    return report.mismatches == before;
  }
}

}  // namespace Tillbrook::Game::StoredJson

#include "services/localization/LocalizationModel.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/codec/JsonReader.h"

namespace Tillbrook::Game {

std::optional<std::string> LocalizationModel::GetString(const std::string& key, Locale lang) const {
  const auto item = strings.loc.find(key);
  if (item == strings.loc.end()) return std::nullopt;
  const auto text = item->second.find(LocaleName(lang));
  if (text == item->second.end()) return std::nullopt;
  return text->second;
}

std::vector<std::string> LocalizationModel::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(strings.loc.size());
  for (const auto& [key, item] : strings.loc) keys.push_back(key);
  return keys;
}

namespace {

// The table reads either the quick reader's tape, whose texts are copied out of the text once, or
// the general parser's value, whose texts move into the model.
Platform::Json* Child(Platform::Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
std::optional<Platform::JsonTapeValue> Child(const Platform::JsonTapeValue& object, const char* name) {
  return object.Find(name);
}
std::string Take(Platform::Json& value) { return std::move(value.get_ref<std::string&>()); }
std::string Take(const Platform::JsonTapeValue& value) { return value.String(); }
const std::string& NameOf(const std::string& key) { return key; }
std::string NameOf(const Platform::JsonTapeValue& key) { return key.String(); }
Platform::Json::object_t& Members(Platform::Json& object) { return object.get_ref<Platform::Json::object_t&>(); }
Platform::JsonTapeValue::MemberRange Members(const Platform::JsonTapeValue& object) { return object.items(); }

template <class J>
std::optional<LocalizationModel> ReadTable(J& j, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<LocalizationModel> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("not a JSON object");
  LocalizationModel model;
  if (const auto l = Child(j, "languages"); l && l->is_array())
    for (auto&& name : *l)
      if (name.is_string()) model.languages.push_back(Take(name));
  const auto strings = Child(j, "strings");
  if (!strings || !strings->is_object()) return fail("no \"strings\" object");
  const auto loc = Child(*strings, "loc");
  if (!loc || !loc->is_object()) return fail("no \"strings\".\"loc\" object");
  for (auto&& [key, item] : Members(*loc)) {
    if (!item.is_object()) return fail("the texts of \"" + std::string(NameOf(key)) + "\" are not an object");
    // The table's keys come in order: each goes in at the end of the map without a search.
    StringLocItem& texts = model.strings.loc.try_emplace(model.strings.loc.end(), NameOf(key))->second;
    for (auto&& [lang, value] : Members(item))
      if (value.is_string()) texts.insert_or_assign(NameOf(lang), Take(value));
  }
  if (const auto s = Child(j, "sprites"); s && s->is_object())
    for (auto&& [key, value] : Members(*s))
      if (value.is_string()) model.sprites.insert_or_assign(NameOf(key), Take(value));
  return model;
}

}  // namespace

std::optional<LocalizationModel> LocalizationModel::FromJson(const std::string& text, std::string* error) {
  // The table is read once at every start, from the tape of its text when the quick reader takes it.
  if (Platform::JsonTape tape; tape.Read(text)) {
    const auto root = tape.Root();
    return ReadTable(root, error);
  }
  auto parsed = Platform::ParseJson(text);
  if (!parsed) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  return ReadTable(*parsed, error);
}

std::optional<std::string> LocalizationMessage::GetText(Locale current) const {
  const auto it = texts.find(current);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

}  // namespace Tillbrook::Game

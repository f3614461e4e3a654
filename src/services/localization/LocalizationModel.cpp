#include "services/localization/LocalizationModel.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"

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

std::optional<LocalizationModel> LocalizationModel::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<LocalizationModel> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The table is read once at every start: the quick reader's value, whose texts move into the
  // model instead of being copied.
  auto parsed = Platform::ParseJson(text);
  if (!parsed || !parsed->is_object()) return fail("not a JSON object");
  Platform::Json& j = *parsed;
  LocalizationModel model;
  if (const auto l = j.find("languages"); l != j.end() && l->is_array())
    for (auto& name : *l)
      if (name.is_string()) model.languages.push_back(std::move(name.get_ref<std::string&>()));
  const auto strings = j.find("strings");
  if (strings == j.end() || !strings->is_object()) return fail("no \"strings\" object");
  const auto loc = strings->find("loc");
  if (loc == strings->end() || !loc->is_object()) return fail("no \"strings\".\"loc\" object");
  for (auto& [key, item] : loc->get_ref<Platform::Json::object_t&>()) {
    if (!item.is_object()) return fail("the texts of \"" + key + "\" are not an object");
    // The table's keys come in order: each goes in at the end of the map without a search.
    StringLocItem& texts = model.strings.loc.try_emplace(model.strings.loc.end(), key)->second;
    for (auto& [lang, value] : item.get_ref<Platform::Json::object_t&>())
      if (value.is_string()) texts.insert_or_assign(lang, std::move(value.get_ref<std::string&>()));
  }
  if (const auto s = j.find("sprites"); s != j.end() && s->is_object())
    for (auto& [key, value] : s->get_ref<Platform::Json::object_t&>())
      if (value.is_string()) model.sprites.insert_or_assign(key, std::move(value.get_ref<std::string&>()));
  return model;
}

std::optional<std::string> LocalizationMessage::GetText(Locale current) const {
  const auto it = texts.find(current);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

}  // namespace Tillbrook::Game

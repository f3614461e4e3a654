#include "services/localization/LocalizationModel.h"

#include <nlohmann/json.hpp>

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
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  LocalizationModel model;
  if (const auto l = j.find("languages"); l != j.end() && l->is_array())
    for (const auto& name : *l)
      if (name.is_string()) model.languages.push_back(name.get<std::string>());
  const auto strings = j.find("strings");
  if (strings == j.end() || !strings->is_object()) return fail("no \"strings\" object");
  const auto loc = strings->find("loc");
  if (loc == strings->end() || !loc->is_object()) return fail("no \"strings\".\"loc\" object");
  for (const auto& [key, item] : loc->items()) {
    if (!item.is_object()) return fail("the texts of \"" + key + "\" are not an object");
    StringLocItem& texts = model.strings.loc[key];
    for (const auto& [lang, value] : item.items())
      if (value.is_string()) texts[lang] = value.get<std::string>();
  }
  if (const auto s = j.find("sprites"); s != j.end() && s->is_object())
    for (const auto& [key, value] : s->items())
      if (value.is_string()) model.sprites[key] = value.get<std::string>();
  return model;
}

std::optional<std::string> LocalizationMessage::GetText(Locale current) const {
  const auto it = texts.find(current);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

}  // namespace Tillbrook::Game

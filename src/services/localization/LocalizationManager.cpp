/*
 * Answers text and sprite lookups from the loaded table and announces language changes. A text
 * request runs through Lookup, which falls back to English, then through the tags of tagsStorage,
 * and last through the numbered placeholders. Loc forwards static calls to the manager that Init
 * put in instance_, and gives an empty result before that. The style tag set up in the constructor
 * calls back into the same lookups, so a style template is found, translated and logged like other
 * texts.
 */
#include "services/localization/LocalizationManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "LocalizationManager";
}

LocalizationManager* Loc::instance_ = nullptr;

LocalizationManager::LocalizationManager() {
  // Style tags are the one kind of tag: their templates are texts of the same table.
  tagsStorage.tags.push_back(std::make_shared<LocalizationTagStyle>(
      [this](const std::string& key, const std::string& value) -> std::optional<std::string> {
        // GetString answers an unknown key with the key itself, so this check comes first;
        // otherwise the name of a missing template would appear in the text. The template is
        // looked up without tags data, so tags inside it take their default variants.
        std::optional<std::string> text = FindString(key);
        if (!text) return std::nullopt;
        return GetString(key, std::vector<std::string>{value});
      }));
}

LocalizationManager::~LocalizationManager() {
  // A manager that has since been replaced by another one's Init must not clear the newer pointer.
  if (Loc::instance_ == this) Loc::instance_ = nullptr;
}

Platform::Routine LocalizationManager::Init() {
  // The pointer is set before the event, so listeners that ask through Loc already reach this
  // manager. They run before the initialized flag is set.
  Loc::instance_ = this;
  LangChangeEvent.Invoke();
  SetIsInitialized(true);
  return {};
}

bool LocalizationManager::LoadAsset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Error(kArea, "no localization asset at " + path + ": every text shows its key");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto model = LocalizationModel::FromJson(text.str(), &error);
  if (!model) {
    Platform::Log::Error(kArea, "the localization asset " + path + " cannot be read: " + error);
    return false;
  }
  // The table is replaced only after the whole file has parsed, so a failed load leaves the
  // earlier one in use.
  SetAsset(std::make_shared<const LocalizationModel>(std::move(*model)));
  return true;
}

std::optional<std::string> LocalizationManager::Lookup(const std::string& key) {
  if (!asset_) return std::nullopt;
  if (auto text = asset_->GetString(key, currentLang_)) return text;
  if (currentLang_ != Locale::en)
    if (auto english = asset_->GetString(key, Locale::en)) {
      // The insert succeeds only the first time, which limits the warning to one per language and
      // key. The language prefix, as in "de:title", keeps these entries apart from the plain keys
      // used below, and a text shown in English is not added to missingOrder_.
      if (missing_.insert(std::string(LocaleName(currentLang_)) + ":" + key).second)
        Platform::Log::Warning(kArea,
                               std::string("Loc not found: ") + key + " in " + LocaleName(currentLang_) + ", shown in English");
      return english;
    }
  if (missing_.insert(key).second) {
    missingOrder_.push_back(key);
    Platform::Log::Warning(kArea, "Loc not found: " + key);
  }
  return std::nullopt;
}

std::optional<std::string> LocalizationManager::FindString(const std::string& key, const LocalizationTagsData* tagsData) {
  std::optional<std::string> text = Lookup(key);
  if (!text) return std::nullopt;
  return ReplaceTags(*text, tagsData);
}

std::optional<std::string> LocalizationManager::FindCountString(const std::string& key, int64_t count) {
  // A text missing in the current language is shown in English, and with English forms.
  const Locale written = asset_ && !asset_->GetString(key, currentLang_) ? Locale::en : currentLang_;
  std::optional<std::string> text = FindString(key);
  if (!text) return std::nullopt;
  return CountForm(*text, written, count);
}

std::string LocalizationManager::GetString(const std::string& key, const LocalizationTagsData* tagsData) {
  // Without a table nothing is known yet: the empty text, as before any bundle came.
  if (!asset_) return {};
  return FindString(key, tagsData).value_or(key);
}

std::string LocalizationManager::GetString(const std::string& key, const std::vector<std::string>& insert) {
  std::string text = GetString(key, static_cast<const LocalizationTagsData*>(nullptr));
  for (size_t i = 0; i < insert.size(); ++i) {
    const std::string placeholder = "{" + std::to_string(i) + "}";
    // The search goes on behind the inserted value. A value that contains its own placeholder,
    // such as "{0}" for index 0, would otherwise be found again and the loop would not end.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + insert[i].size()))
      text.replace(at, placeholder.size(), insert[i]);
  }
  return text;
}

std::optional<std::string> LocalizationManager::GetSprite(const std::string& key) const {
  if (!asset_) return std::nullopt;
  const auto it = asset_->sprites.find(key);
  if (it == asset_->sprites.end()) return std::nullopt;
  return it->second;
}

void LocalizationManager::SetLang(Locale locale) {
  // The language changes before the event, so listeners that fetch their texts again get the new
  // one.
  currentLang_ = locale;
  LangChangeEvent.Invoke();
}

std::string LocalizationManager::ReplaceTags(const std::string& str, const LocalizationTagsData* tagsData) {
  std::string out = str;
  // Each tag works on the output of the one before it, so their order in the storage matters.
  for (const auto& tag : tagsStorage.tags)
    if (tag) out = tag->Replace(out, tagsData);
  return out;
}

std::optional<std::vector<std::string>> LocalizationManager::GetStringKeys() const {
  if (!asset_) return std::nullopt;
  return asset_->GetKeys();
}

std::optional<std::string> Loc::Str(const LocalizationKey& key, const LocalizationTagsData* data) {
  if (!instance_) return std::nullopt;
  return instance_->GetString(key.id, data);
}

std::optional<std::string> Loc::Str(const LocalizationKey& key, const std::vector<std::string>& insert) {
  if (!instance_) return std::nullopt;
  return instance_->GetString(key.id, insert);
}

std::optional<std::string> Loc::Img(const LocalizationKey& key) {
  if (!instance_) return std::nullopt;
  return instance_->GetSprite(key.id);
}

Platform::HandlerId Loc::Subscribe(std::function<void()> listener) {
  if (!instance_) return 0;
  return instance_->LangChangeEvent.Add(std::move(listener));
}

void Loc::Unsubscribe(Platform::HandlerId id) {
  // Subscribe returns 0 when there was no manager, so that id has nothing to remove.
  if (instance_ && id != 0) instance_->LangChangeEvent.Remove(id);
}

void Loc::TriggerUpdate() {
  if (instance_) instance_->TriggerUpdate();
}

std::optional<std::vector<std::string>> Loc::GetStringKeys() {
  if (!instance_) return std::nullopt;
  return instance_->GetStringKeys();
}

bool Loc::IsReady() { return instance_ && instance_->IsInitialized(); }

std::optional<Locale> Loc::CurrentLang() {
  if (!instance_) return std::nullopt;
  return instance_->CurrentLang();
}

bool Loc::Parse(const std::string& str, LocStringMap& out) {
  // With exceptions switched off, malformed input comes back as a discarded value, which is tested
  // next.
  const nlohmann::json j = nlohmann::json::parse(str, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Platform::Log::Warning(kArea, "Loc.Parse: not a JSON object of texts");
    return false;
  }
  // The result is collected in a local map, so `out` stays untouched when a later key fails.
  LocStringMap map;
  for (const auto& [key, item] : j.items()) {
    if (!item.is_object()) {
      Platform::Log::Warning(kArea, "Loc.Parse: the texts of \"" + key + "\" are not an object");
      return false;
    }
    // Values that are not strings are skipped, and a key without a single string text gets no
    // entry at all.
    for (const auto& [lang, text] : item.items())
      if (text.is_string()) map.loc[key][lang] = text.get<std::string>();
  }
  out = std::move(map);
  return true;
}

}  // namespace Tillbrook::Game

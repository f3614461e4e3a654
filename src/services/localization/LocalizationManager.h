#pragma once
// The loaded text table, the current language, the style tags and the language-change event, and
// the static facade `Loc` through which every caller reaches the one live manager.
//
// A text missing in the current language is shown in English; a key missing from the table shows
// as the key itself (logged once per key), so a missing text is seen rather than a blank label.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/localization/Locale.h"
#include "services/localization/LocalizationModel.h"
#include "services/localization/LocalizationTags.h"

namespace Tillbrook::Game {

class LocalizationManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  LocalizationManager();
  ~LocalizationManager() override;
  std::string ClassName() const override { return "LocalizationManager"; }

  // Makes this the facade's manager and raises the change event; harmless twice.
  Platform::Routine Init() override;

  // The table in use (the last one set wins); no change event.
  void SetAsset(std::shared_ptr<const LocalizationModel> asset) { asset_ = std::move(asset); }
  const LocalizationModel* asset() const { return asset_.get(); }
  // Reads the table from a JSON file; false (and logged) when it cannot be read.
  bool LoadAsset(const std::string& path);

  std::string GetString(const std::string& key, const LocalizationTagsData* tagsData = nullptr);
  // The text with "{0}", "{1}", ... replaced in order by `insert`; placeholders without a value stay.
  std::string GetString(const std::string& key, const std::vector<std::string>& insert);
  // The text, or nothing when the key has no text in any language (logged once per key).
  std::optional<std::string> FindString(const std::string& key, const LocalizationTagsData* tagsData = nullptr);
  // The form of a counting text (see CountForm) that `count` takes, in the language the text is
  // shown in; nothing when the key has no text.
  std::optional<std::string> FindCountString(const std::string& key, int64_t count);
  std::optional<std::string> GetSprite(const std::string& key) const;

  Locale CurrentLang() const { return currentLang_; }
  // Raises the change event also when the language stays.
  void SetLang(Locale locale);
  void TriggerUpdate() { LangChangeEvent.Invoke(); }
  std::string ReplaceTags(const std::string& str, const LocalizationTagsData* tagsData);
  std::optional<std::vector<std::string>> GetStringKeys() const;
  // The keys asked for that have no text anywhere, in the order first asked.
  const std::vector<std::string>& missingKeys() const { return missingOrder_; }

  LocalizationTagsStorage tagsStorage;
  Platform::Event<> LangChangeEvent;

 private:
  std::optional<std::string> Lookup(const std::string& key);

  std::shared_ptr<const LocalizationModel> asset_;
  Locale currentLang_ = Locale::en;
  std::set<std::string> missing_;
  std::vector<std::string> missingOrder_;
};

// The facade over the live manager. Without one, lookups give nothing and subscriptions are ignored.
class Loc {
 public:
  static std::optional<std::string> Str(const LocalizationKey& key, const LocalizationTagsData* data = nullptr);
  static std::optional<std::string> Str(const LocalizationKey& key, const std::vector<std::string>& insert);
  static std::optional<std::string> Img(const LocalizationKey& key);
  // An id for Unsubscribe; 0 when there is no manager.
  static Platform::HandlerId Subscribe(std::function<void()> listener);
  static void Unsubscribe(Platform::HandlerId id);
  static void TriggerUpdate();
  static std::optional<std::vector<std::string>> GetStringKeys();
  static bool IsReady();
  static std::optional<Locale> CurrentLang();
  // Reads a JSON text of key -> {language -> text}; false (with a warning) when it is not one.
  static bool Parse(const std::string& str, LocStringMap& out);

  static LocalizationManager* Instance() { return instance_; }

 private:
  friend class LocalizationManager;
  static LocalizationManager* instance_;
};

}  // namespace Tillbrook::Game

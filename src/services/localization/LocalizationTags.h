#pragma once
// Style tags inside texts: "<bold>Hi</>" is replaced by the text of the style template
// "style_bold_default" with its "{0}" filled with "Hi"; a lookup's options choose another variant
// ("bold" -> "big" gives "style_bold_big"). "<bold, red>Hi</>" applies bold, then red around it.
// Tags do not nest and do not span a line break.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

struct LocalizationTagsData {
  std::map<std::string, std::string> stylesMap;  // style name -> variant name
};

class ILocalizationTag {
 public:
  virtual ~ILocalizationTag() = default;
  virtual std::string Replace(const std::string& str, const LocalizationTagsData* data) const = 0;
};

class LocalizationTagStyle : public ILocalizationTag {
 public:
  // Looks a style template up and fills its "{0}" with the styled value; nothing for a template
  // the table does not hold.
  using TemplateLookup = std::function<std::optional<std::string>(const std::string& key, const std::string& value)>;
  explicit LocalizationTagStyle(TemplateLookup lookup) : lookup_(std::move(lookup)) {}

  std::string Replace(const std::string& str, const LocalizationTagsData* data) const override;
  static std::string GetStyleLocKey(const std::string& style, const LocalizationTagsData* data);

 private:
  std::string ApplyStyle(const std::string& str, const std::string& style, const LocalizationTagsData* data) const;
  TemplateLookup lookup_;
};

// The tags every lookup passes through, in order.
struct LocalizationTagsStorage {
  std::vector<std::shared_ptr<ILocalizationTag>> tags;
};

}  // namespace Tillbrook::Game

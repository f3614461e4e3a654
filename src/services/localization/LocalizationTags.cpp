/*
 * Replaces style tags by the texts of their templates. Replace copies what lies between the tags
 * unchanged and passes each tagged span through ApplyStyle once per style name, which builds the
 * template key and calls the lookup given at construction.
 */
#include "services/localization/LocalizationTags.h"

#include <regex>

namespace Tillbrook::Game {

std::string LocalizationTagStyle::GetStyleLocKey(const std::string& style, const LocalizationTagsData* data) {
  std::string variant = "default";
  if (data)
    if (const auto it = data->stylesMap.find(style); it != data->stylesMap.end()) variant = it->second;
  return "style_" + style + "_" + variant;
}

std::string LocalizationTagStyle::ApplyStyle(const std::string& str, const std::string& style,
                                             const LocalizationTagsData* data) const {
  if (!lookup_) return {};
  // A template that is not found gives an empty text, so the tagged span disappears from the
  // result.
  return lookup_(GetStyleLocKey(style, data), str).value_or(std::string());
}

std::string LocalizationTagStyle::Replace(const std::string& str, const LocalizationTagsData* data) const {
  // The dot of ECMAScript regular expressions stops at a line break, so a span cannot cross one.
  static const std::regex kTag(R"(<([\w\s,]+)>(.+?)</>)");
  static const std::regex kSplit(R"(,\s*)");
  std::string out;
  auto last = str.cbegin();
  for (std::sregex_iterator it(str.begin(), str.end(), kTag), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    std::string styled = m[2].str();
    const std::string names = m[1].str();
    // Index -1 yields the pieces between the separators: "bold, red" gives "bold" and "red". Each
    // result is the input of the next style, so the last name ends up outermost.
    for (std::sregex_token_iterator n(names.begin(), names.end(), kSplit, -1), nend; n != nend; ++n)
      styled = ApplyStyle(styled, n->str(), data);
    out += styled;
    last = m[0].second;
  }
  out.append(last, str.cend());
  return out;
}

}  // namespace Tillbrook::Game

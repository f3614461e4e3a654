#pragma once
// The localized text of a key; for a key the table lacks, the feature's own text of the key, else
// the key itself (empty while nothing localizes). Features keep their own texts in English.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/StringUtils.h"

namespace Corvanta::Core::Utils {

inline std::string LocalizeOr(const std::string& id, const std::map<std::string, std::string>& fallback) {
  std::string text = CStringUtils::Find(id);
  if (!text.empty()) return text;
  auto it = fallback.find(id);
  if (it != fallback.end()) return it->second;
  return CStringUtils::HasLocalizer() ? id : std::string();
}

// The text of a key with its "{0}", "{1}", ... filled; `english` while nothing localizes it.
inline std::string LocalizeFormat(const std::string& id, const std::string& english, const std::vector<std::string>& args = {}) {
  return CStringUtils::FormatTemplate(LocalizeOr(id, {{id, english}}), args);
}

// A counting text ("{0} coin|{0} coins") in the form `count` takes in the language shown, filled;
// `english` (one form) while nothing localizes it.
inline std::string LocalizeCountFormat(const std::string& id, const std::string& english, int64_t count,
                                       const std::vector<std::string>& args) {
  const std::string text =
      CStringUtils::Find(id).empty() ? LocalizeOr(id, {{id, english}}) : CStringUtils::LocalizeCount(id, count);
  return CStringUtils::FormatTemplate(text, args);
}

}  // namespace Corvanta::Core::Utils

#pragma once
// The localized text of a key; for a key the table lacks, the feature's own text of the key, else
// the key itself (empty while nothing localizes). Features keep their own texts in English.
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

}  // namespace Corvanta::Core::Utils

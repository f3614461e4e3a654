#pragma once
// The localized text of a key; while nothing localizes it, the feature's own text of the key (empty
// when it has none). Features keep their own texts in the language the game ships first.
#include <map>
#include <string>

#include "core/StringUtils.h"

namespace Corvanta::Core::Utils {

inline std::string LocalizeOr(const std::string& id, const std::map<std::string, std::string>& fallback) {
  std::string text = CStringUtils::Localize(id);
  if (!text.empty()) return text;
  auto it = fallback.find(id);
  return it == fallback.end() ? std::string() : it->second;
}

}  // namespace Corvanta::Core::Utils

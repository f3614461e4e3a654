#pragma once
#include <string>

namespace Platform::Bench {

// Record-like JSON of about `size` bytes: an array of small objects as the saves hold.
inline std::string RecordJson(std::size_t size) {
  std::string text = "{\"content\":[";
  for (int i = 1; text.size() + 2 < size; ++i) {
    if (i > 1) text += ',';
    text += "{\"Id\":" + std::to_string(i) + ",\"version\":\"2.41.7\",\"stars\":" + std::to_string(i % 4) +
            ",\"completed\":" + (i % 3 ? "true" : "false") + ",\"bestTime\":" + std::to_string(637000000000000000LL + i * 991) +
            ",\"name\":\"level_" + std::to_string(i) + "\"}";
  }
  text += "]}";
  return text;
}

}  // namespace Platform::Bench

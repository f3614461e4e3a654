#include "game/cosmetics/SwearsConfig.h"

#include "game/cosmetics/UserNameValidator.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(SwearsConfig)

namespace {

std::u32string Decode(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = 0xFFFD;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      len = 4;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

char32_t Lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;             // Cyrillic А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 80;             // Cyrillic Ѐ..Џ (Ё among them)
  return c;
}

// A letter, digit or underscore; every character past ASCII counts as a letter (the names' other
// scripts are letters, and their punctuation is rare in a name).
bool IsWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c >= 0x80;
}

bool BoundaryAt(const std::u32string& s, size_t pos) {
  const bool before = pos > 0 && IsWordChar(s[pos - 1]);
  const bool after = pos < s.size() && IsWordChar(s[pos]);
  return before != after;
}

}  // namespace

std::string LowerCaseName(const std::string& text) {
  std::u32string chars = Decode(text);
  for (char32_t& c : chars) c = Lower(c);
  return Encode(chars);
}

void SwearsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SwearsConfig>& c) {
  c.That(
      "CommonLanguageSwears", &SwearsConfig::CommonLanguageSwears,
      [](const std::vector<std::string>& words) {
        for (const auto& w : words)
          if (w.empty()) return false;
        return true;
      },
      "must not hold an empty word");
}

bool SwearsConfig::IsValidName(const std::string& name) const {
  const std::string lowered = LowerCaseName(name);
  for (const auto& word : CommonLanguageSwears)
    if (ContainsStandaloneWord(lowered, word)) return false;
  return true;
}

bool SwearsConfig::ContainsStandaloneWord(const std::string& input, const std::string& word) {
  if (word.empty()) return false;
  const std::u32string text = Decode(input), w = Decode(word);
  if (w.size() > text.size()) return false;
  for (size_t at = 0; at + w.size() <= text.size(); ++at)
    if (text.compare(at, w.size(), w) == 0 && BoundaryAt(text, at) && BoundaryAt(text, at + w.size())) return true;
  return false;
}

char32_t UserNameValidator::Validate(const std::string&, int, char32_t ch) {
  for (char32_t restricted : RestrictedChars)
    if (ch == restricted) return 0;
  return ch;
}

}  // namespace Tillbrook::Game

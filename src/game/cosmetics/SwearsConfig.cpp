/*
 * Decides whether a name holds a listed word and which typed characters are accepted. Names and
 * words are compared as decoded code points, so positions and word edges fall on whole characters.
 * IsValidName lowers the name but takes the listed words as stored, so these have to be in lower
 * case to match.
 */
#include "game/cosmetics/SwearsConfig.h"

#include "game/cosmetics/UserNameValidator.h"
#include "platform/codec/Utf8.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(SwearsConfig)

namespace {

char32_t Lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // 0xD7 is the multiplication sign amid the capitals; adding 32 would turn it into the division
  // sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;             // Cyrillic А..Я
  // These lie 80 below their small forms: Ё is 0x401 and ё is 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;             // Cyrillic Ѐ..Џ (Ё among them)
  return c;
}

// A letter, digit or underscore; every character past ASCII counts as a letter (the names' other
// scripts are letters, and their punctuation is rare in a name).
bool IsWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c >= 0x80;
}

// A boundary has a word character on exactly one side, and the ends of the text count as none. pos
// may equal the size, which is the place after the last character.
bool BoundaryAt(const std::u32string& s, size_t pos) {
  const bool before = pos > 0 && IsWordChar(s[pos - 1]);
  const bool after = pos < s.size() && IsWordChar(s[pos]);
  return before != after;
}

}  // namespace

std::string LowerCaseName(const std::string& text) {
  std::u32string chars = Platform::DecodeUtf8(text);
  for (char32_t& c : chars) c = Lower(c);
  return Platform::EncodeUtf8(chars);
}

void SwearsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SwearsConfig>& c) {
  // An empty list passes and lets every name through.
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
  // An empty word would compare equal at every position, so any name with a word character in it
  // would be refused.
  if (word.empty()) return false;
  const std::u32string text = Platform::DecodeUtf8(input), w = Platform::DecodeUtf8(word);
  if (w.size() > text.size()) return false;
  // Both ends of the match must be boundaries. The word "cat" is found in "my cat" at 3, with the
  // space before it and the end after it, but not in "cats" or "my_cat", where a letter or
  // underscore adjoins it.
  for (size_t at = 0; at + w.size() <= text.size(); ++at)
    if (text.compare(at, w.size(), w) == 0 && BoundaryAt(text, at) && BoundaryAt(text, at + w.size())) return true;
  return false;
}

// Judges the typed character alone, not the text so far or the position. 0 stands for a refused
// character; others come back unchanged.
char32_t UserNameValidator::Validate(const std::string&, int, char32_t ch) {
  for (char32_t restricted : RestrictedChars)
    if (ch == restricted) return 0;
  return ch;
}

}  // namespace Tillbrook::Game

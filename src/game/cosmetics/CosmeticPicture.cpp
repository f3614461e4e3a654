/*
 * Turns the text fields of a cosmetic's picture into values for drawing and tells whether they
 * read. The getters put a fallback in place of a field that does not read, while IsWellFormed
 * reports it to the catalogue checks. Both use the same tables and ParseHexColor, so a name added
 * to a table is accepted and translated alike.
 */
#include "game/cosmetics/CosmeticPicture.h"

#include <array>
#include <utility>

namespace Tillbrook::Game {

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names match exactly, case included. The count in the type has to follow the entries: one too
// large would leave a null name, which a string must not be compared with.
constexpr std::array<std::pair<const char*, Platform::SpriteShape>, 6> kShapes{{
    {"Rectangle", Platform::SpriteShape::Rectangle},
    {"RoundedRectangle", Platform::SpriteShape::RoundedRectangle},
    {"Ellipse", Platform::SpriteShape::Ellipse},
    {"Diamond", Platform::SpriteShape::Diamond},
    {"TriangleUp", Platform::SpriteShape::TriangleUp},
    {"TriangleDown", Platform::SpriteShape::TriangleDown},
}};

constexpr std::array<std::pair<const char*, CardBackPatternKind>, 5> kPatterns{{
    {"diamonds", CardBackPatternKind::Diamonds},
    {"dots", CardBackPatternKind::Dots},
    {"stripes", CardBackPatternKind::Stripes},
    {"checks", CardBackPatternKind::Checks},
    {"rings", CardBackPatternKind::Rings},
}};

constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

std::optional<Platform::Color> ParseHexColor(const std::string& s) {
  // Either length leaves an even number of digits after the '#', so the loop below reads whole
  // pairs.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  // Alpha starts at 1, so a colour of six digits is opaque.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 1; i + 1 < s.size(); i += 2) {
    const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // i runs through 1, 3, 5 and, with alpha, 7, giving channels 0 to 3. In "#80FF00" the first
    // pair is 8 * 16 + 0 = 128, so red is about 0.502.
    c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Platform::Color{c[0], c[1], c[2], c[3]};
}

Platform::SpriteShape CosmeticPicture::ShapeValue() const {
  for (const auto& [name, shape] : kShapes)
    if (Shape == name) return shape;
  return Platform::SpriteShape::RoundedRectangle;
}

Platform::Color CosmeticPicture::ColorValue() const { return ParseHexColor(Color).value_or(kGrey); }
// Ink that does not read becomes opaque white, not the grey used for Color.
Platform::Color CosmeticPicture::InkValue() const { return ParseHexColor(Ink).value_or(Platform::Color{1, 1, 1, 1}); }

CardBackPatternKind CosmeticPicture::PatternValue() const {
  for (const auto& [name, kind] : kPatterns)
    if (Pattern == name) return kind;
  // An empty Pattern ends here too, so a caller that wants no pattern drawn has to test Pattern
  // itself.
  return CardBackPatternKind::Diamonds;
}

bool CosmeticPicture::IsWellFormed() const {
  bool shape = false;
  for (const auto& entry : kShapes) shape = shape || Shape == entry.first;
  bool pattern = Pattern.empty();
  for (const auto& entry : kPatterns) pattern = pattern || Pattern == entry.first;
  // An empty pattern passes, but an empty shape or colour does not. The glyph's size is in bytes,
  // so 8 is room for only two characters of four UTF-8 bytes each.
  return shape && pattern && ParseHexColor(Color) && ParseHexColor(Ink) && Glyph.size() <= 8;
}

}  // namespace Tillbrook::Game

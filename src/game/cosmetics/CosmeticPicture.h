#pragma once
// A cosmetic's picture as the catalogues describe it and the views draw it: a shape of one colour,
// an optional pattern over it in the ink colour (card backs) and an optional short glyph (avatars,
// ranks, frames). Colours are "#RRGGBB" or "#RRGGBBAA"; a colour that does not read is grey.
#include <optional>
#include <string>

#include "data/DataItem.h"
#include "platform/engine/Math.h"
#include "platform/render/SpriteRenderer.h"

namespace Tillbrook::Game {

// The patterns a card back can carry.
enum class CardBackPatternKind { Diamonds, Dots, Stripes, Checks, Rings };

struct CosmeticPicture {
  std::string Shape = "RoundedRectangle";
  std::string Color = "#808080";
  std::string Ink = "#FFFFFF";
  std::string Pattern;
  std::string Glyph;

  template <class V>
  void Fields(V& v) {
    TB_F(Shape);
    TB_F(Color);
    TB_F(Ink);
    TB_F(Pattern);
    TB_F(Glyph);
  }
  bool operator==(const CosmeticPicture&) const = default;

  Platform::SpriteShape ShapeValue() const;
  Platform::Color ColorValue() const;
  Platform::Color InkValue() const;
  CardBackPatternKind PatternValue() const;
  // Whether every part reads (the catalogues refuse a picture that does not).
  bool IsWellFormed() const;
};

// "#RRGGBB" or "#RRGGBBAA"; none for any other text.
std::optional<Platform::Color> ParseHexColor(const std::string& text);

}  // namespace Tillbrook::Game

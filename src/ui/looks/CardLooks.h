#pragma once
// Placeholder looks of cards, drawn from shapes and text until real art exists: a face with the
// rank and suit in two corners and pips (or the figure's letter) in the middle, red for hearts and
// diamonds, black for spades and clubs; a back with a pattern. Both hide when turned away, and the
// back is built turned half round about y, so a card container at 0 shows the face and at 180 the
// back. Sizes are in world units; the parts draw above the body in the order given by baseOrder.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

enum class CardLookSuit { Spades, Hearts, Diamonds, Clubs };
// The icons a card may carry: its coins, a basket's apple, an event's item (a gem), the squirrel
// market's caterpillar on its fruit.
enum class CardIconLook { Coins, Apple, EventItem, Caterpillar };
// The designs of a card back's pattern (drawn in the style's back pattern colour).
enum class CardBackDesign { Diamonds, Dots, Stripes, Checks, Rings };

struct CardLookStyle {
  Platform::Vector2 size{1.0f, 1.4f};
  Platform::Color body{0.99f, 0.98f, 0.94f, 1};
  Platform::Color border{0.55f, 0.55f, 0.55f, 1};
  Platform::Color red{0.80f, 0.08f, 0.12f, 1};
  Platform::Color black{0.10f, 0.10f, 0.12f, 1};
  Platform::Color backBody{0.13f, 0.32f, 0.62f, 1};
  Platform::Color backPattern{0.85f, 0.90f, 1.0f, 1};
  CardBackDesign backDesign = CardBackDesign::Diamonds;
  int baseOrder = 0;
};

class CardLooks {
 public:
  // rank: 1 (ace) to 13 (king); anything else shows "?".
  static std::shared_ptr<Platform::SceneObject> BuildFace(Platform::SceneObject* parent, int rank, CardLookSuit suit,
                                                          const CardLookStyle& style = {});
  // The face's body alone, for cards that carry no value to print (keys and locks, wild and reward cards).
  static std::shared_ptr<Platform::SceneObject> BuildPlainFace(Platform::SceneObject* parent, const CardLookStyle& style = {});
  // The face of a card without rank or suit (the wild card, the booster cards): a word across it.
  static std::shared_ptr<Platform::SceneObject> BuildWordFace(Platform::SceneObject* parent, const std::string& word,
                                                              Platform::Color ink, const CardLookStyle& style = {});
  static std::shared_ptr<Platform::SceneObject> BuildBack(Platform::SceneObject* parent, const CardLookStyle& style = {});
  // One suit symbol drawn from shapes, size x size, centred on its object.
  static std::shared_ptr<Platform::SceneObject> BuildPip(Platform::SceneObject* parent, CardLookSuit suit, float size,
                                                         Platform::Color color, int order);

  // A disk with a short text (a bomb's counter, a bonus card's count, a multirank card's arrow),
  // in the upper-right corner of a card of the style's size, drawn above the card's own parts.
  static std::shared_ptr<Platform::SceneObject> BuildBadge(Platform::SceneObject* parent, const std::string& text,
                                                           Platform::Color fill, const CardLookStyle& style = {});

  // A small icon on a card, centred on its object and drawn on both sides (a face-down card shows it
  // as well), above the card's face, back and badge.
  static std::shared_ptr<Platform::SceneObject> BuildIcon(Platform::SceneObject* parent, CardIconLook look,
                                                          const CardLookStyle& style = {});
  // The texts of an event item's icon (BuildIcon with EventItem): the amount the card holds over
  // the item (none below 1), and in the icon's lower corner the count left before the item is lost
  // (hidden without one; red from 3 down).
  static void SetEventItemTexts(Platform::SceneObject& icon, int32_t amount, std::optional<int32_t> counter);
  // A card's shadow: a dark rounded rectangle of the given size, centred on its object; its colour's
  // alpha is the shadow's full strength.
  static std::shared_ptr<Platform::SceneObject> BuildShadow(Platform::SceneObject* parent, Platform::Vector2 size,
                                                            Platform::Color color);
  static constexpr Platform::Color kShadowColor{0.0f, 0.05f, 0.0f, 0.38f};
  static constexpr Platform::Color kCoinColor{0.96f, 0.74f, 0.12f, 1};
  static constexpr Platform::Color kAppleColor{0.82f, 0.12f, 0.10f, 1};
  static constexpr Platform::Color kEventItemColor{0.25f, 0.55f, 0.95f, 1};

  static std::string RankText(int rank);
  static std::string SuitText(CardLookSuit suit);
  static bool IsRed(CardLookSuit suit) { return suit == CardLookSuit::Hearts || suit == CardLookSuit::Diamonds; }
};

}  // namespace Tillbrook::Game

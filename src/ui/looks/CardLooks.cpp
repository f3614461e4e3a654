/*
 * Builds playing cards out of simple coloured shapes and text labels. The builders each make one
 * scene object under the given parent, measure its pieces as fractions of the size they are given,
 * and return it for the caller to place. Layers are kept apart by sorting orders counted from the
 * style's baseOrder: body at 0, frames, pips and back patterns at 1, lettering and corner suits at
 * 2, badge at 3 and 4, icon from 5 to 11. Fronts and backs hide their reverse side, so a card can
 * be turned over without changing an order.
 */
#include "ui/looks/CardLooks.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

using Platform::Color;
using Platform::SceneObject;
using Platform::SpriteRenderer;
using Platform::SpriteShape;
using Platform::TextAlign;
using Platform::TextLabel;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// The returned pointer owns nothing: the local handle is dropped on return, so the parent is what
// keeps the piece alive. Callers use the pointer to add an outline or make the shape hollow.
SpriteRenderer* Shape(SceneObject& parent, const std::string& name, SpriteShape shape, Vector2 size, Vector3 at, Color c,
                      int order) {
  auto o = SceneObject::Create(name, &parent);
  o->transform().SetLocalPosition(at);
  auto* s = o->AddComponent<SpriteRenderer>();
  s->SetShape(shape);
  s->SetSize(size);
  s->SetColor(c);
  s->SetSortingOrder(order);
  // With the reverse side culled, a piece turned half round about the vertical axis is not drawn,
  // which is how fronts and backs can share one spot.
  s->SetCullBackFace(true);
  return s;
}

TextLabel* Label(SceneObject& parent, const std::string& name, const std::string& text, float fontSize, Vector2 box, Vector3 at,
                 Color c, int order, TextAlign align = TextAlign::MiddleCenter) {
  auto o = SceneObject::Create(name, &parent);
  o->transform().SetLocalPosition(at);
  auto* l = o->AddComponent<TextLabel>();
  l->SetText(text);
  l->SetRichText(false);
  l->SetFontSize(fontSize);
  l->SetSize(box);
  l->SetColor(c);
  l->SetAlignment(align);
  l->SetWrap(false);
  l->SetBold(true);
  l->SetSortingOrder(order);
  l->SetCullBackFace(true);
  l->SetRaycastTarget(false);
  return l;
}

// Where the pips of a number card sit, in fractions of the pip area (x -1..1, y -1..1).
std::vector<std::pair<float, float>> PipLayout(int rank) {
  // Entries run from the top row down. Only 7 is lopsided, with its extra pip in the upper half; 8
  // adds the mirror of it at -0.5. Ranks outside 1 to 10 give an empty list, which BuildFace
  // answers with a question mark.
  switch (rank) {
    case 1: return {{0, 0}};
    case 2: return {{0, 1}, {0, -1}};
    case 3: return {{0, 1}, {0, 0}, {0, -1}};
    case 4: return {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    case 5: return {{-1, 1}, {1, 1}, {0, 0}, {-1, -1}, {1, -1}};
    case 6: return {{-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}};
    case 7: return {{-1, 1}, {1, 1}, {0, 0.5f}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}};
    case 8: return {{-1, 1}, {1, 1}, {0, 0.5f}, {-1, 0}, {1, 0}, {0, -0.5f}, {-1, -1}, {1, -1}};
    case 9: return {{-1, 1}, {1, 1}, {-1, 0.33f}, {1, 0.33f}, {0, 0}, {-1, -0.33f}, {1, -0.33f}, {-1, -1}, {1, -1}};
    case 10:
      return {{-1, 1}, {1, 1}, {0, 0.66f}, {-1, 0.33f}, {1, 0.33f}, {-1, -0.33f}, {1, -0.33f}, {0, -0.66f}, {-1, -1}, {1, -1}};
    default: return {};
  }
}

}  // namespace

std::shared_ptr<SceneObject> CardLooks::BuildBadge(SceneObject* parent, const std::string& text, Color fill,
                                                   const CardLookStyle& st) {
  auto badge = SceneObject::Create("Badge", parent);
  const float d = st.size.x * 0.42f;
  // Lets the disk jut out a little at the upper-right corner: on a card 100 wide d is 42, the
  // centre lies at x = 31.1 and the disk ends at 52.1, past the card's edge at 50.
  badge->transform().SetLocalPosition({st.size.x * 0.5f - d * 0.45f, st.size.y * 0.5f - d * 0.45f, 0});
  const int order = st.baseOrder + 3;
  Shape(*badge, "Disk", SpriteShape::Ellipse, {d, d}, {0, 0, 0}, fill, order)->SetOutline(d * 0.06f, st.body);
  Label(*badge, "Text", text, d * 0.55f, {d, d}, {0, 0, 0}, st.body, order + 1);
  return badge;
}

std::shared_ptr<SceneObject> CardLooks::BuildIcon(SceneObject* parent, CardIconLook look, const CardLookStyle& st) {
  auto icon = SceneObject::Create(look == CardIconLook::Coins         ? "CardCoins"
                                  : look == CardIconLook::Apple       ? "CardApple"
                                  : look == CardIconLook::Caterpillar ? "CardCaterpillar"
                                                                      : "CardEventItem",
                                  parent);
  const float d = st.size.x * 0.36f;
  // The caterpillar goes highest, up to order + 6, so an icon can take baseOrder + 5 to baseOrder
  // + 11. Overlapping cards need base orders at least 12 apart if their layers are not to mix.
  const int order = st.baseOrder + 5;
  // Each side is drawn by its own copy, the back one turned round as the card's back is.
  for (int side = 0; side < 2; ++side) {
    auto part = SceneObject::Create(side == 0 ? "Front" : "Back", icon.get());
    // Half a turn about the vertical axis makes this copy read the right way round from behind,
    // and culling leaves just one of the two copies in view.
    if (side == 1) part->transform().SetLocalEulerAngles({0, 180, 0});
    if (look == CardIconLook::Coins) {
      Shape(*part, "Coin", SpriteShape::Ellipse, {d, d}, {0, 0, 0}, kCoinColor, order)
          ->SetOutline(d * 0.08f, {0.62f, 0.42f, 0.05f, 1});
      Shape(*part, "Rim", SpriteShape::Ellipse, {d * 0.6f, d * 0.6f}, {0, 0, 0}, {1.0f, 0.88f, 0.45f, 1}, order + 1);
    } else if (look == CardIconLook::Caterpillar) {
      // A green caterpillar curled over an acorn: four round segments and a head with two eyes.
      Shape(*part, "Fruit", SpriteShape::Ellipse, {d * 0.8f, d * 0.9f}, {0, -d * 0.1f, 0}, {0.93f, 0.62f, 0.18f, 1}, order)
          ->SetOutline(d * 0.06f, {0.45f, 0.27f, 0.13f, 1});
      Shape(*part, "Cap", SpriteShape::Ellipse, {d * 0.9f, d * 0.35f}, {0, d * 0.28f, 0}, {0.55f, 0.35f, 0.17f, 1}, order + 1);
      for (int i = 0; i < 4; ++i) {
        // Segments step by 0.28d but are 0.34d wide, so neighbours overlap. With d = 100 they sit
        // at x = -50, -22, 6 and 34, every second one 10 higher, and the head at 62 keeps the same
        // step.
        const float x = -d * 0.5f + d * 0.28f * static_cast<float>(i);
        const float y = d * 0.42f + (i % 2 == 0 ? 0.0f : d * 0.1f);
        Shape(*part, ("Segment" + std::to_string(i)).c_str(), SpriteShape::Ellipse, {d * 0.34f, d * 0.34f}, {x, y, 0},
              {0.45f, 0.75f, 0.25f, 1}, order + 2)
            ->SetOutline(d * 0.04f, {0.18f, 0.40f, 0.10f, 1});
      }
      Shape(*part, "Head", SpriteShape::Ellipse, {d * 0.42f, d * 0.42f}, {d * 0.62f, d * 0.5f, 0}, {0.55f, 0.82f, 0.30f, 1},
            order + 3)
          ->SetOutline(d * 0.04f, {0.18f, 0.40f, 0.10f, 1});
      for (int eye = 0; eye < 2; ++eye)
        Shape(*part, eye == 0 ? "EyeLeft" : "EyeRight", SpriteShape::Ellipse, {d * 0.09f, d * 0.09f},
              {d * (0.56f + 0.12f * static_cast<float>(eye)), d * 0.55f, 0}, {0.08f, 0.06f, 0.04f, 1}, order + 4);
      // One fruit a card, so no amount: only the count-down beside it, as on an event's item.
      auto counter = SceneObject::Create("Counter", part.get());
      counter->transform().SetLocalPosition({d * 0.55f, -d * 0.5f, 0});
      Shape(*counter, "Disk", SpriteShape::Ellipse, {d * 0.62f, d * 0.62f}, {0, 0, 0}, {0.98f, 0.96f, 0.9f, 1}, order + 5)
          ->SetOutline(d * 0.06f, {0.2f, 0.15f, 0.1f, 1});
      Label(*counter, "Text", "", d * 0.42f, {d * 0.62f, d * 0.62f}, {0, 0, 0}, {0.2f, 0.15f, 0.1f, 1}, order + 6);
      counter->SetActive(false);
    } else if (look == CardIconLook::EventItem) {
      // A gem: the item an event puts on a card.
      Shape(*part, "Gem", SpriteShape::Diamond, {d * 0.9f, d * 1.1f}, {0, 0, 0}, kEventItemColor, order)
          ->SetOutline(d * 0.07f, {0.08f, 0.2f, 0.5f, 1});
      Shape(*part, "Shine", SpriteShape::Diamond, {d * 0.35f, d * 0.45f}, {-d * 0.1f, d * 0.12f, 0}, {0.8f, 0.92f, 1.0f, 1},
            order + 1);
      // The amount on the gem, and the count-down beside it (both set by SetEventItemTexts).
      Label(*part, "Amount", "", d * 0.5f, {d * 1.2f, d * 0.7f}, {0, -d * 0.05f, 0}, {1, 1, 1, 1}, order + 2);
      // SetEventItemTexts finds its labels by the names Amount, Counter and Text, so a rename here
      // has to be made there too.
      auto counter = SceneObject::Create("Counter", part.get());
      counter->transform().SetLocalPosition({d * 0.55f, -d * 0.5f, 0});
      Shape(*counter, "Disk", SpriteShape::Ellipse, {d * 0.62f, d * 0.62f}, {0, 0, 0}, {0.98f, 0.96f, 0.9f, 1}, order + 3)
          ->SetOutline(d * 0.06f, {0.2f, 0.15f, 0.1f, 1});
      Label(*counter, "Text", "", d * 0.42f, {d * 0.62f, d * 0.62f}, {0, 0, 0}, {0.2f, 0.15f, 0.1f, 1}, order + 4);
      counter->SetActive(false);
    } else {
      Shape(*part, "Apple", SpriteShape::Ellipse, {d, d * 0.9f}, {0, 0, 0}, kAppleColor, order)
          ->SetOutline(d * 0.06f, {0.45f, 0.05f, 0.05f, 1});
      Shape(*part, "Leaf", SpriteShape::Diamond, {d * 0.3f, d * 0.4f}, {d * 0.12f, d * 0.5f, 0}, {0.2f, 0.6f, 0.15f, 1},
            order + 1);
    }
  }
  return icon;
}

// Writes both sides alike, since either can be in view. Parts an icon lacks are skipped: a
// caterpillar has no Amount and takes just the count-down, while coins and an apple have neither
// and stay as they are. An amount of 0 or less leaves its label blank.
void CardLooks::SetEventItemTexts(SceneObject& icon, int32_t amount, std::optional<int32_t> counter) {
  for (const char* side : {"Front", "Back"}) {
    SceneObject* part = icon.Find(side);
    if (!part) continue;
    if (SceneObject* a = part->Find("Amount"))
      if (auto* label = a->GetComponent<TextLabel>()) label->SetText(amount > 0 ? std::to_string(amount) : std::string());
    SceneObject* c = part->Find("Counter");
    if (!c) continue;
    c->SetActive(counter.has_value());
    if (!counter) continue;
    // Clamped before the text and the colour are chosen: -2 shows as a red 0, 3 is still red and 4
    // is dark.
    const int32_t left = std::max(0, *counter);
    if (SceneObject* t = c->Find("Text"))
      if (auto* label = t->GetComponent<TextLabel>()) {
        label->SetText(std::to_string(left));
        label->SetColor(left <= 3 ? Color{0.85f, 0.1f, 0.08f, 1} : Color{0.2f, 0.15f, 0.1f, 1});
      }
  }
}

std::shared_ptr<SceneObject> CardLooks::BuildShadow(SceneObject* parent, Vector2 size, Color color) {
  auto shadow = SceneObject::Create("CardShadow", parent);
  // Unlike the card pieces, the shadow gets neither a sorting order nor culling here, so the
  // caller settles what it lies beneath. Its corners are a little rounder than a card's, 0.1 of
  // the width against 0.08.
  auto* s = shadow->AddComponent<SpriteRenderer>();
  s->SetShape(SpriteShape::RoundedRectangle);
  s->SetSize(size);
  s->SetCornerRadius(size.x * 0.1f);
  s->SetColor(color);
  return shadow;
}

std::string CardLooks::RankText(int rank) {
  // The leading question mark fills index 0, so a rank indexes the table directly: 1 gives A, 11
  // gives J and 13 gives K. Ranks such as 0 and 14 fail the range test below and give a question
  // mark.
  static const char* kNames[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return rank >= 1 && rank <= 13 ? kNames[rank] : "?";
}

std::string CardLooks::SuitText(CardLookSuit suit) {
  switch (suit) {
    case CardLookSuit::Spades: return "\xE2\x99\xA0";
    case CardLookSuit::Hearts: return "\xE2\x99\xA5";
    case CardLookSuit::Diamonds: return "\xE2\x99\xA6";
    case CardLookSuit::Clubs: return "\xE2\x99\xA3";
  }
  return "?";
}

// Overlapping shapes of one colour and one order read as a single outline. The size s is nominal,
// not an exact box: the club's side leaves reach 0.53s either way, 1.06s in all, while the diamond
// is 0.75s wide.
std::shared_ptr<SceneObject> CardLooks::BuildPip(SceneObject* parent, CardLookSuit suit, float s, Color c, int order) {
  auto pip = SceneObject::Create("Pip", parent);
  SceneObject& p = *pip;
  switch (suit) {
    case CardLookSuit::Diamonds: Shape(p, "Diamond", SpriteShape::Diamond, {s * 0.75f, s}, {0, 0, 0}, c, order); break;
    case CardLookSuit::Hearts:
      Shape(p, "Left", SpriteShape::Ellipse, {s * 0.52f, s * 0.52f}, {-s * 0.22f, s * 0.18f, 0}, c, order);
      Shape(p, "Right", SpriteShape::Ellipse, {s * 0.52f, s * 0.52f}, {s * 0.22f, s * 0.18f, 0}, c, order);
      Shape(p, "Point", SpriteShape::TriangleDown, {s * 0.92f, s * 0.62f}, {0, -s * 0.14f, 0}, c, order);
      break;
    // Spades and clubs share a colour, so their outlines must part even when a pip is a few pixels
    // high: the spade is a tall sharp point over a pair of small lobes, the club three full round
    // leaves with clear notches between them on a thin stem.
    case CardLookSuit::Spades:
      Shape(p, "Point", SpriteShape::TriangleUp, {s * 0.9f, s * 0.86f}, {0, s * 0.2f, 0}, c, order);
      Shape(p, "Left", SpriteShape::Ellipse, {s * 0.46f, s * 0.44f}, {-s * 0.215f, -s * 0.1f, 0}, c, order);
      Shape(p, "Right", SpriteShape::Ellipse, {s * 0.46f, s * 0.44f}, {s * 0.215f, -s * 0.1f, 0}, c, order);
      Shape(p, "Stem", SpriteShape::TriangleUp, {s * 0.42f, s * 0.36f}, {0, -s * 0.32f, 0}, c, order);
      break;
    case CardLookSuit::Clubs:
      Shape(p, "Top", SpriteShape::Ellipse, {s * 0.5f, s * 0.5f}, {0, s * 0.26f, 0}, c, order);
      Shape(p, "Left", SpriteShape::Ellipse, {s * 0.5f, s * 0.5f}, {-s * 0.28f, -s * 0.1f, 0}, c, order);
      Shape(p, "Right", SpriteShape::Ellipse, {s * 0.5f, s * 0.5f}, {s * 0.28f, -s * 0.1f, 0}, c, order);
      Shape(p, "Stem", SpriteShape::TriangleUp, {s * 0.26f, s * 0.46f}, {0, -s * 0.3f, 0}, c, order);
      break;
  }
  return pip;
}

// Shows a word in place of rank and suit. The body repeats the settings of BuildPlainFace, so a
// change of corner, outline or culling there has to be made here as well if the cards are to
// match.
std::shared_ptr<SceneObject> CardLooks::BuildWordFace(SceneObject* parent, const std::string& word, Color ink,
                                                      const CardLookStyle& st) {
  auto face = SceneObject::Create("CardFace", parent);
  const float w = st.size.x, h = st.size.y;
  auto* body = face->AddComponent<SpriteRenderer>();
  body->SetShape(SpriteShape::RoundedRectangle);
  body->SetSize(st.size);
  body->SetCornerRadius(w * 0.08f);
  body->SetColor(st.body);
  body->SetOutline(w * 0.015f, st.border);
  body->SetSortingOrder(st.baseOrder);
  body->SetCullBackFace(true);
  auto* frame =
      Shape(*face, "Frame", SpriteShape::RoundedRectangle, {w * 0.8f, h * 0.8f}, {0, 0, 0}, {0, 0, 0, 0}, st.baseOrder + 1);
  frame->SetFilled(false);
  frame->SetCornerRadius(w * 0.06f);
  frame->SetOutline(w * 0.03f, ink);
  // The word is longer in some languages ("ДЖОКЕР", "TORNADO") than the card's frame: drawn smaller.
  Label(*face, "Word", word, w * 0.26f, {w * 0.7f, h * 0.3f}, {0, 0, 0}, ink, st.baseOrder + 2)->SetShrinkToFit(true);
  return face;
}

std::shared_ptr<SceneObject> CardLooks::BuildPlainFace(SceneObject* parent, const CardLookStyle& st) {
  auto face = SceneObject::Create("CardFace", parent);
  auto* body = face->AddComponent<SpriteRenderer>();
  body->SetShape(SpriteShape::RoundedRectangle);
  body->SetSize(st.size);
  body->SetCornerRadius(st.size.x * 0.08f);
  body->SetColor(st.body);
  body->SetOutline(st.size.x * 0.015f, st.border);
  body->SetSortingOrder(st.baseOrder);
  body->SetCullBackFace(true);
  return face;
}

// Adds two corner indices to the plain body, then a framed letter for 11 to 13 or a pip pattern
// for the rest. A rank out of range still yields a card, with question marks in the corners and
// the middle.
std::shared_ptr<SceneObject> CardLooks::BuildFace(SceneObject* parent, int rank, CardLookSuit suit, const CardLookStyle& st) {
  auto face = BuildPlainFace(parent, st);
  const float w = st.size.x, h = st.size.y;
  const Color ink = IsRed(suit) ? st.red : st.black;
  const int order = st.baseOrder + 1;
  const float corner = w * 0.22f;
  // Corner indices: rank above suit, upper-left and (turned round) lower-right.
  for (int k = 0; k < 2; ++k) {
    auto index = SceneObject::Create(k == 0 ? "IndexTop" : "IndexBottom", face.get());
    const float sx = k == 0 ? -1.0f : 1.0f, sy = k == 0 ? 1.0f : -1.0f;
    // On a card 100 by 140, corner is 22 and the indices sit at (-36.4, 50.2) and (36.4, -50.2),
    // opposite each other through the centre.
    index->transform().SetLocalPosition({sx * (w * 0.5f - corner * 0.62f), sy * (h * 0.5f - corner * 0.9f), 0});
    if (k == 1) index->transform().SetLocalEulerAngles({0, 0, 180});
    Label(*index, "Rank", RankText(rank), corner * 0.8f, {corner * 1.3f, corner}, {0, corner * 0.25f, 0}, ink, order + 1);
    // The suit is drawn, not typed: a font's spade and club blur into one blot at window size.
    auto suitPip = BuildPip(index.get(), suit, corner * 0.78f, ink, order + 1);
    suitPip->SetName("Suit");
    // The offset is in the index's own space, so in the turned lower index the suit ends up above
    // the rank on screen.
    suitPip->transform().SetLocalPosition({0, -corner * 0.6f, 0});
  }
  if (rank >= 11 && rank <= 13) {
    // A figure: a framed letter with the suit under it.
    auto* frame = Shape(*face, "Frame", SpriteShape::RoundedRectangle, {w * 0.56f, h * 0.6f}, {0, 0, 0}, {0, 0, 0, 0}, order);
    frame->SetFilled(false);
    frame->SetCornerRadius(w * 0.05f);
    frame->SetOutline(w * 0.02f, ink);
    Label(*face, "Figure", RankText(rank), w * 0.42f, {w * 0.5f, h * 0.3f}, {0, h * 0.07f, 0}, ink, order + 1);
    auto pip = BuildPip(face.get(), suit, w * 0.2f, ink, order);
    pip->transform().SetLocalPosition({0, -h * 0.17f, 0});
  } else {
    const auto layout = PipLayout(rank);
    // The closest rows of a 9 or 10 are only 13.4 apart on a card 140 high, against 20.3 for an 8,
    // so the pips shrink from 9 up: with a width of 100, from 18 to 16.
    const float pipSize = rank == 1 ? w * 0.45f : (rank >= 9 ? w * 0.16f : w * 0.18f);
    for (const auto& [fx, fy] : layout) {
      auto pip = BuildPip(face.get(), suit, pipSize, ink, order);
      pip->transform().SetLocalPosition({fx * w * 0.17f, fy * h * 0.29f, 0});
      // The lower half's pips point downwards, as on a printed card.
      if (fy < 0) pip->transform().SetLocalEulerAngles({0, 0, 180});
    }
    if (layout.empty()) Label(*face, "Unknown", "?", w * 0.5f, {w * 0.6f, h * 0.4f}, {0, 0, 0}, ink, order + 1);
  }
  return face;
}

std::shared_ptr<SceneObject> CardLooks::BuildBack(SceneObject* parent, const CardLookStyle& st) {
  auto back = SceneObject::Create("CardBack", parent);
  // The back comes into view, and the face drops out, when the card is turned over, so both can
  // start from the same baseOrder.
  back->transform().SetLocalEulerAngles({0, 180, 0});
  const float w = st.size.x, h = st.size.y;
  auto* body = back->AddComponent<SpriteRenderer>();
  body->SetShape(SpriteShape::RoundedRectangle);
  body->SetSize(st.size);
  body->SetCornerRadius(w * 0.08f);
  body->SetColor(st.backBody);
  body->SetOutline(w * 0.03f, st.body);
  body->SetSortingOrder(st.baseOrder);
  body->SetCullBackFace(true);
  // The patterns below share this frame's order, so they have to stay inside it: 0.39w and 0.42h
  // from the centre to either side.
  auto* inner =
      Shape(*back, "Inner", SpriteShape::RoundedRectangle, {w * 0.78f, h * 0.84f}, {0, 0, 0}, {0, 0, 0, 0}, st.baseOrder + 1);
  inner->SetFilled(false);
  inner->SetCornerRadius(w * 0.05f);
  inner->SetOutline(w * 0.015f, st.backPattern);
  const int order = st.baseOrder + 1;
  switch (st.backDesign) {
    case CardBackDesign::Diamonds:
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
          // Subtracting 1 and 1.5 centres the three columns and four rows: on a card 100 by 140, x
          // is -22, 0 or 22 and y runs from -39.9 to 39.9.
          const float x = (static_cast<float>(c) - 1.0f) * w * 0.22f;
          const float y = (static_cast<float>(r) - 1.5f) * h * 0.19f;
          Shape(*back, "Dot", SpriteShape::Diamond, {w * 0.12f, w * 0.16f}, {x, y, 0}, st.backPattern, order);
        }
      break;
    case CardBackDesign::Dots:
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
          // Every other row is shifted by half a step, as on printed polka dots.
          const float shift = (r % 2) != 0 ? 0.5f : 0.0f;
          // A shifted row has three dots, at -17, 0 and 17 for a width of 100. A fourth would sit
          // at 34, put the row off centre and, with its radius of 5, reach the inner frame at 39.
          if (shift > 0 && c == 3) continue;
          const float x = (static_cast<float>(c) + shift - 1.5f) * w * 0.17f;
          const float y = (static_cast<float>(r) - 2.0f) * h * 0.15f;
          Shape(*back, "Dot", SpriteShape::Ellipse, {w * 0.1f, w * 0.1f}, {x, y, 0}, st.backPattern, order);
        }
      break;
    case CardBackDesign::Stripes:
      for (int r = 0; r < 6; ++r) {
        const float y = (static_cast<float>(r) - 2.5f) * h * 0.13f;
        Shape(*back, "Stripe", SpriteShape::Rectangle, {w * 0.66f, h * 0.05f}, {0, y, 0}, st.backPattern, order);
      }
      break;
    case CardBackDesign::Checks:
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
          // Keeps 12 of the 24 cells. The step equals the size of a check in both directions, so
          // the drawn cells meet at their corners; a change to one needs the same change to the
          // other.
          if ((r + c) % 2 != 0) continue;
          const float x = (static_cast<float>(c) - 1.5f) * w * 0.175f;
          const float y = (static_cast<float>(r) - 2.5f) * h * 0.13f;
          Shape(*back, "Check", SpriteShape::Rectangle, {w * 0.175f, h * 0.13f}, {x, y, 0}, st.backPattern, order);
        }
      break;
    case CardBackDesign::Rings:
      for (int k = 0; k < 3; ++k) {
        // Gives 0.62, 0.43 and 0.24: on a card 100 wide the rings measure 62 by 77.5, 43 by 53.75
        // and 24 by 30, which leaves room for the dot of 10 in the middle.
        const float f = 0.62f - static_cast<float>(k) * 0.19f;
        auto* ring = Shape(*back, "Ring", SpriteShape::Ellipse, {w * f, w * f * 1.25f}, {0, 0, 0}, {0, 0, 0, 0}, order);
        ring->SetFilled(false);
        ring->SetOutline(w * 0.035f, st.backPattern);
      }
      Shape(*back, "Dot", SpriteShape::Ellipse, {w * 0.1f, w * 0.1f}, {0, 0, 0}, st.backPattern, order);
      break;
  }
  return back;
}

}  // namespace Tillbrook::Game

/*
 * Builds a cosmetic picture as a small tree of UI objects under a holder. Draw retires the picture
 * shown before, makes a new body stretched over the holder, then adds the pattern and the glyph to
 * that body when the picture names them. Patterns are put together from plain shapes whose places
 * and sizes are fractions of the given size, so the same code serves the map plate and the
 * dialog's slots. The child's name is what the next Draw goes by to find the picture it replaces.
 */
#include "map/cosmetics/CosmeticPictureView.h"

#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game::CosmeticPictureView {

namespace {
using RewardViewLooks::Place;
using RewardViewLooks::Ui;

// Raycasts are off so that a tap on a shape goes through to the button carrying the picture.
Platform::Image* Part(Platform::SceneObject& parent, const char* name, Platform::SpriteShape shape, float x, float y, float w,
                      float h, Platform::Color color) {
  auto o = Ui(&parent, name);
  Place(*o, x, y, w, h);
  auto* image = o->AddComponent<Platform::Image>();
  image->SetShape(shape);
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

// Grid indices are shifted to centre the pattern on the root: with w = 100 the three Dots columns
// stand at -25, 0 and 25.
void Pattern(Platform::SceneObject& root, const CosmeticPicture& p, float w, float h) {
  const Platform::Color ink = p.InkValue();
  using S = Platform::SpriteShape;
  switch (p.PatternValue()) {
    case CardBackPatternKind::Diamonds:
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
          Part(root, "Dot", S::Diamond, (static_cast<float>(c) - 0.5f) * w * 0.34f, (static_cast<float>(r) - 1) * h * 0.27f,
               w * 0.2f, w * 0.26f, ink);
      break;
    case CardBackPatternKind::Dots:
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
          Part(root, "Dot", S::Ellipse, (static_cast<float>(c) - 1) * w * 0.25f, (static_cast<float>(r) - 1.5f) * h * 0.2f,
               w * 0.14f, w * 0.14f, ink);
      break;
    case CardBackPatternKind::Stripes:
      for (int r = 0; r < 5; ++r)
        Part(root, "Stripe", S::Rectangle, 0, (static_cast<float>(r) - 2) * h * 0.17f, w * 0.7f, h * 0.06f, ink);
      break;
    case CardBackPatternKind::Checks:
      // An even r + c fills the cell, so rows alternate between two squares and one, 8 of the 15
      // cells.
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
          if ((r + c) % 2 == 0)
            Part(root, "Check", S::Rectangle, (static_cast<float>(c) - 1) * w * 0.23f, (static_cast<float>(r) - 2) * h * 0.16f,
                 w * 0.23f, h * 0.16f, ink);
      break;
    case CardBackPatternKind::Rings:
      // The outer ring is 0.62 w wide and the inner one 0.36 w, both 1.25 times as high as wide.
      for (int k = 0; k < 2; ++k) {
        auto* ring = Part(root, "Ring", S::Ellipse, 0, 0, w * (0.62f - 0.26f * static_cast<float>(k)),
                          w * (0.62f - 0.26f * static_cast<float>(k)) * 1.25f, {0, 0, 0, 0});
        ring->SetFilled(false);
        ring->SetOutline(w * 0.05f, ink);
      }
      break;
  }
}
}  // namespace

void Draw(Platform::SceneObject& holder, const CosmeticPicture& picture, Platform::Vector2 size) {
  // Destruction waits for the frame's end: the old picture loses its name at once.
  if (Platform::SceneObject* old = holder.Find("Picture")) {
    // With the old name kept, a second Draw in the same frame could find the dying picture instead
    // of the new one.
    old->SetName("PictureGone");
    Platform::SceneObject::Destroy(old);
  }
  auto root = Ui(&holder, "Picture");
  root->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* body = root->AddComponent<Platform::Image>();
  body->SetShape(picture.ShapeValue());
  body->SetColor(picture.ColorValue());
  body->SetCornerRadius(size.x * 0.1f);
  body->SetOutline(size.x * 0.03f, {1, 1, 1, 1});
  body->SetRaycastTarget(false);
  if (!picture.Pattern.empty()) Pattern(*root, picture, size.x, size.y);
  if (!picture.Glyph.empty()) {
    auto glyph = Ui(root.get(), "Glyph");
    glyph->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    auto* label = RewardViewLooks::Label(*glyph, picture.Glyph, size.y * 0.42f, picture.InkValue());
    label->SetBold(true);
  }
}

}  // namespace Tillbrook::Game::CosmeticPictureView

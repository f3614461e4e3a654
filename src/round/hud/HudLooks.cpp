/*
 * Builds the HUD's widgets by adding platform components to scene objects and setting them up in
 * code. Plate, Round and Label each add one component to an object the caller already has, and
 * HudButton and DialogButtonOf combine a plate, a button and a caption child under a given parent.
 * The sizes inside a button follow from its height, so a caller chooses only the outer rectangle.
 */
#include "round/hud/HudLooks.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"

namespace Tillbrook::Game::HudLooks {

using Platform::SceneObject;

// Needs a RectTransform already on the object, as Ui gives its children; the four zeros are the
// margins.
void Stretch(SceneObject& o) { o.GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0); }

Platform::TextLabel* Label(SceneObject& o, const std::string& text, float size, Platform::Color color, bool bold) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(bold);
  // Text lets touches through, so a tap on a button's caption lands on the plate beneath it.
  l->SetRaycastTarget(false);
  return l;
}

Platform::Image* Plate(SceneObject& o, Platform::Color color, float cornerRadius, bool raycast) {
  auto* i = o.AddComponent<Platform::Image>();
  i->SetColor(color);
  // A radius of 0 leaves the image in its default shape.
  if (cornerRadius > 0) {
    i->SetShape(Platform::SpriteShape::RoundedRectangle);
    i->SetCornerRadius(cornerRadius);
  }
  i->SetRaycastTarget(raycast);
  return i;
}

Platform::Image* Round(SceneObject& o, Platform::Color color, bool raycast) {
  auto* i = o.AddComponent<Platform::Image>();
  i->SetShape(Platform::SpriteShape::Ellipse);
  i->SetColor(color);
  i->SetRaycastTarget(raycast);
  return i;
}

Platform::Button* HudButton(SceneObject& parent, const std::string& name, const std::string& text, Platform::Vector2 anchor,
                            float x, float y, float w, float h, Platform::Color color, Platform::TextLabel** label) {
  auto b = Ui(&parent, name);
  Place(*b, anchor, x, y, w, h);
  auto* image = Plate(*b, color, h * 0.3f, true);
  image->SetOutline(4, {0.14f, 0.1f, 0.05f, 1});
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  // The object's name doubles as the action the button reports, so renaming the object changes the
  // action.
  button->SetAction(name);
  auto caption = Ui(b.get(), "Label");
  Stretch(*caption);
  auto* l = Label(*caption, text, h * 0.36f, kWhite);
  // A caption longer in some language than its button ("Конфиденциальность") is drawn smaller.
  l->SetShrinkToFit(true);
  if (label) *label = l;
  return button;
}

DialogButton* DialogButtonOf(SceneObject& parent, const std::string& action, const std::string& text, float x, float y, float w,
                             float h, Platform::Color color, Platform::TextLabel** label) {
  auto b = Ui(&parent, "Button_" + action);
  Place(*b, {0.5f, 0.5f}, x, y, w, h);
  auto* image = Plate(*b, color, h * 0.3f, true);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  button->SetAction(action);
  b->AddComponent<DialogButtonAction>(action);
  auto caption = Ui(b.get(), "Label");
  Stretch(*caption);
  // A caption longer than the button (another language, a wider font) is drawn smaller, clear of
  // the rounded ends.
  caption->GetComponent<Platform::RectTransform>()->StretchToParent(h * 0.2f, 0, h * 0.2f, 0);
  // For a button 140 high the caption gets side margins of 28 and a font size of 53.2.
  auto* l = Label(*caption, text, h * 0.38f, kWhite);
  l->SetWrap(false);
  l->SetShrinkToFit(true);
  if (label) *label = l;
  return b->AddComponent<DialogButton>();
}

}  // namespace Tillbrook::Game::HudLooks

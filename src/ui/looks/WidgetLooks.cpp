/*
 * Builds panels, buttons and badges as small object trees: Box makes the shaped background, and
 * Text adds the caption as a child named "Label". Button and Badge go through both, while Panel
 * lays out its own title under the name "Title". LabelOf finds a caption by that child name, so
 * the name in Text and the one in LabelOf must stay the same.
 */
#include "ui/looks/WidgetLooks.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

using Platform::Image;
using Platform::RectTransform;
using Platform::SceneObject;
using Platform::SpriteShape;
using Platform::TextLabel;
using Platform::Vector2;

namespace {

std::shared_ptr<SceneObject> Box(SceneObject* parent, const std::string& name, Vector2 size, SpriteShape shape, float radius,
                                 Platform::Color fill, float border, Platform::Color borderColor) {
  auto o = SceneObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  auto* img = o->AddComponent<Image>();
  img->SetShape(shape);
  img->SetCornerRadius(radius);
  img->SetColor(fill);
  img->SetOutline(border, borderColor);
  return o;
}

// The margin applies in full at the sides and by half at top and bottom. The returned pointer is
// borrowed: the label belongs to its object under the parent.
TextLabel* Text(SceneObject& parent, const std::string& text, float size, Platform::Color color, float margin) {
  auto o = SceneObject::Create("Label", &parent);
  o->AddComponent<RectTransform>()->StretchToParent(margin, margin * 0.5f, margin, margin * 0.5f);
  auto* l = o->AddComponent<TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(true);
  // The caption covers most of its widget, so it takes no pointer hits and leaves them to the box
  // behind it.
  l->SetRaycastTarget(false);
  return l;
}

}  // namespace

std::shared_ptr<SceneObject> WidgetLooks::Panel(SceneObject* parent, Vector2 size, const std::string& title,
                                                const WidgetStyle& st) {
  auto panel = Box(parent, "Panel", size, SpriteShape::RoundedRectangle, st.cornerRadius, st.panel, st.border, st.panelBorder);
  if (!title.empty()) {
    auto t = SceneObject::Create("Title", panel.get());
    auto* rt = t->AddComponent<RectTransform>();
    // Anchored along the whole top edge, so the size delta's x is added to the panel's width: with
    // the default style a 600 wide panel gets a title of 600 - 48 = 552, 64 high and 8 below the
    // edge.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-2 * st.cornerRadius, st.fontSize * 1.6f});
    rt->SetAnchoredPosition({0, -st.border * 2});
    auto* l = t->AddComponent<TextLabel>();
    l->SetText(title);
    l->SetFontSize(st.fontSize);
    l->SetColor(st.title);
    l->SetBold(true);
    l->SetRaycastTarget(false);
  }
  return panel;
}

std::shared_ptr<SceneObject> WidgetLooks::Button(SceneObject* parent, const std::string& label, const std::string& action,
                                                 Vector2 size, const WidgetStyle& st) {
  // The rounding follows the height, not the style's corner radius, which only enters the
  // caption's margin. At 110 high the radius is 33 and the margin is max(12, 22) = 22.
  auto b =
      Box(parent, "Button_" + action, size, SpriteShape::RoundedRectangle, size.y * 0.3f, st.button, st.border, st.buttonBorder);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetAction(action);
  // A caption longer than the button is drawn smaller, clear of the rounded ends.
  TextLabel* caption = Text(*b, label, st.fontSize, st.buttonText, std::max(st.cornerRadius * 0.5f, size.y * 0.2f));
  caption->SetWrap(false);
  caption->SetShrinkToFit(true);
  return b;
}

std::shared_ptr<SceneObject> WidgetLooks::Badge(SceneObject* parent, const std::string& text, float d, const WidgetStyle& st) {
  auto b = Box(parent, "Badge", {d, d}, SpriteShape::Ellipse, 0, st.badge, st.border * 0.75f, st.badgeText);
  // The disk lets pointer hits through, so a badge laid over a button doesn't block it.
  b->GetComponent<Image>()->SetRaycastTarget(false);
  Text(*b, text, d * 0.55f, st.badgeText, 0);
  return b;
}

// Null when there is no such child or it has no TextLabel; a panel's title isn't reached this way.
TextLabel* WidgetLooks::LabelOf(SceneObject& widget) {
  SceneObject* l = widget.Find("Label");
  return l ? l->GetComponent<TextLabel>() : nullptr;
}

}  // namespace Tillbrook::Game

/*
 * Assembles small widgets out of plain shapes, labels and components, and hands back the component
 * that drives each one. The builders share two helpers, one for a coloured shape and one for a
 * stretched label, and store handles to the parts in the driving component's fields. Those
 * returned pointers are plain while the local shared pointers end with the call, so the scene tree
 * under the parent has to keep the objects alive.
 */
#include "ui/components/KitLooks.h"

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/components/Buttons.h"
#include "ui/components/ProgressBar.h"
#include "ui/components/Switchers.h"
#include "ui/components/Tooltips.h"

namespace Tillbrook::Game {

using Platform::Image;
using Platform::RectTransform;
using Platform::SceneObject;
using Platform::Vector2;

namespace {

std::shared_ptr<SceneObject> Box(SceneObject* parent, const std::string& name, Vector2 size, Platform::SpriteShape shape,
                                 float radius, Platform::Color color) {
  auto o = SceneObject::Create(name, parent);
  o->AddComponent<RectTransform>()->SetSizeDelta(size);
  auto* img = o->AddComponent<Image>();
  img->SetShape(shape);
  img->SetCornerRadius(radius);
  img->SetColor(color);
  // Shapes made here are decoration and must not catch taps meant for what lies under them.
  img->SetRaycastTarget(false);
  return o;
}

Platform::TextLabel* Label(SceneObject& parent, const std::string& text, float size, Platform::Color color) {
  auto o = SceneObject::Create("Label", &parent);
  o->AddComponent<RectTransform>()->StretchToParent();
  auto* l = o->AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(true);
  l->SetRaycastTarget(false);
  return l;
}

}  // namespace

ProgressBar* KitLooks::Bar(SceneObject* parent, Vector2 size, const KitStyle& st) {
  // A radius of half the height rounds the ends fully: a bar 40 high gets radius 20 and a title of
  // size 28.
  auto back = Box(parent, "ProgressBar", size, Platform::SpriteShape::RoundedRectangle, size.y * 0.5f, st.barBack);
  auto fill = Box(back.get(), "Fill", size, Platform::SpriteShape::RoundedRectangle, size.y * 0.5f, st.barFill);
  // Replaces the size given above with the parent's rectangle inset by 4 on each side, which
  // leaves a rim of the back colour visible.
  fill->GetComponent<RectTransform>()->StretchToParent(4, 4, 4, 4);
  auto* slider = back->AddComponent<Platform::Slider>();
  slider->SetFillImage(fill->GetComponent<Image>());
  auto* bar = back->AddComponent<ProgressBar>();
  bar->slider = SceneObject::HandleOf(slider);
  bar->text_ = SceneObject::HandleOf(Label(*back, "", size.y * 0.7f, st.text));
  return bar;
}

SwitchableUiElementsControllerProgress* KitLooks::BetDots(SceneObject* parent, int count, float d, const KitStyle& st) {
  const float gap = d * 0.5f;
  // There is one gap fewer than there are dots. Five dots of 40 have gaps of 20, so the row is 5 *
  // 40 + 4 * 20 = 280 wide.
  const float width = static_cast<float>(count) * d + static_cast<float>(count - 1) * gap;
  auto row = SceneObject::Create("BetDots", parent);
  row->AddComponent<RectTransform>()->SetSizeDelta({width, d});
  auto* controller = row->AddComponent<SwitchableUiElementsControllerProgress>();
  for (int i = 0; i < count; ++i) {
    auto dot = Box(row.get(), "Dot", {d, d}, Platform::SpriteShape::Ellipse, 0, st.dotOff);
    // Positions run from the row's centre. With five dots of 40 the first sits at -140 + 20 =
    // -120, each next one 60 further, and the last at 120, so the row is symmetric.
    dot->GetComponent<RectTransform>()->SetAnchoredPosition({-width * 0.5f + d * 0.5f + static_cast<float>(i) * (d + gap), 0});
    auto lit = Box(dot.get(), "Lit", {d, d}, Platform::SpriteShape::Ellipse, 0, st.dotOn);
    lit->GetComponent<RectTransform>()->StretchToParent();
    // Each dot starts unlit; the lit shape covers the grey one and is handed to the element as its
    // lit look.
    lit->SetActive(false);
    auto* e = dot->AddComponent<SwitchableUiElement>();
    e->litLook = lit->handle();
    // Added from left to right, so an element's index in the controller matches its place in the
    // row.
    controller->switchableUiElements_.push_back(SceneObject::HandleOf(e));
  }
  return controller;
}

Tooltip* KitLooks::TextTooltip(SceneObject* parent, Vector2 size, const std::string& text, const KitStyle& st) {
  auto bubble = Box(parent, "Tooltip", size, Platform::SpriteShape::RoundedRectangle, 16, st.bubble);
  auto* group = bubble->AddComponent<Platform::CanvasGroup>();
  // The bubble lets taps through to whatever it covers.
  group->SetBlocksRaycasts(false);
  auto* tip = bubble->AddComponent<Tooltip>();
  tip->canvasGroup_ = SceneObject::HandleOf(group);
  tip->rectTransform_ = SceneObject::HandleOf(bubble->GetComponent<RectTransform>());
  tip->text_ = SceneObject::HandleOf(Label(*bubble, text, size.y * 0.4f, st.text));
  // The clips raise and drop the bubble's opacity, as the tooltip expects of them.
  auto* player = bubble->AddComponent<Platform::ClipPlayer>();
  // Builds a one-shot clip that moves the group's alpha in a straight line. The curve's last key
  // and the clip's length are both 0.2 seconds and must change together, or the fade is cut short
  // or ends early.
  auto fade = [&](const char* name, float from, float to) {
    auto clip = Platform::ClipAsset::Create(name, 0.2f, Platform::ClipWrap::Once);
    clip->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear(0, from, 0.2f, to));
    player->AddClip(clip);
  };
  fade("Appear", 0, 1);
  fade("Disappear", 1, 0);
  tip->animation_ = SceneObject::HandleOf(player);
  return tip;
}

ToggleSprite* KitLooks::SoundToggle(SceneObject* parent, float s, const KitStyle& st) {
  auto o = SceneObject::Create("SoundToggle", parent);
  o->AddComponent<RectTransform>()->SetSizeDelta({s, s});
  // Fully transparent, there to give the button a tap area: the On and Off shapes and their labels
  // have raycasts switched off, so they cannot receive the tap themselves.
  auto* hit = o->AddComponent<Image>();
  hit->SetColor({0, 0, 0, 0});
  auto on = Box(o.get(), "On", {s, s}, Platform::SpriteShape::RoundedRectangle, s * 0.25f, st.toggleOn);
  auto off = Box(o.get(), "Off", {s, s}, Platform::SpriteShape::RoundedRectangle, s * 0.25f, st.toggleOff);
  Label(*on, "ON", s * 0.35f, st.text);
  Label(*off, "OFF", s * 0.35f, st.text);
  auto* button = o->AddComponent<Platform::Button>();
  auto* toggle = o->AddComponent<ToggleSprite>();
  // The toggle's target image stays unset here, so a change of state only swaps which of the two
  // shapes is active.
  toggle->button = SceneObject::HandleOf(button);
  toggle->spriteOn = SceneObject::HandleOf(on->GetComponent<Image>());
  toggle->spriteOff = SceneObject::HandleOf(off->GetComponent<Image>());
  // Both shapes are active when created; this hides Off at once, without waiting for the toggle's
  // Start, which only connects the click.
  toggle->Init(true);
  return toggle;
}

}  // namespace Tillbrook::Game

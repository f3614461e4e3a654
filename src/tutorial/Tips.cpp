#include "tutorial/Tips.h"

#include <algorithm>

#include "platform/anim/ClipAsset.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "Tutorial";

void SetBox(Platform::RectTransform* r, float left, float bottom, float right, float top) {
  if (!r) return;
  const float w = std::max(0.0f, right - left), h = std::max(0.0f, top - bottom);
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetSizeDelta({w, h});
  r->SetAnchoredPosition({left + w * 0.5f, bottom + h * 0.5f});
}
}  // namespace

void LightPointer::UpdateHeight() {
  auto* area = gameObject().GetComponent<Platform::RectTransform>();
  auto* hole = Target.get();
  if (!area || !hole) return;
  const Platform::Vector2 size = area->size();
  const Platform::Vector2 at = hole->anchoredPosition();
  const float hw = endSize.x * 0.5f, hh = endSize.y * 0.5f;
  const float l = -size.x * 0.5f, r = size.x * 0.5f, b = -size.y * 0.5f, t = size.y * 0.5f;
  hole->SetSizeDelta(endSize);
  // Left and right columns over the whole height, the top and bottom between them.
  SetBox(LeftTop.get(), l, b, at.x - hw, t);
  SetBox(RightBottom.get(), at.x + hw, b, r, t);
  SetBox(RightTop.get(), at.x - hw, at.y + hh, at.x + hw, t);
  SetBox(LeftBottom.get(), at.x - hw, b, at.x + hw, at.y - hh);
}

void LightPointer::Show() {
  UpdateHeight();
  gameObject().SetActive(true);
}

void Tip::Show() {
  gameObject().SetActive(true);
  if (!PlayClip("Appear")) {
    OnEvent(LabelsOfAnimation::PREPARING_COMPLETED);
    OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
  }
}

void Tip::Hide() { TryHide(); }

bool Tip::TryHide() {
  if (PlayClip("Disappear")) return true;
  OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
  return false;
}

void TipWithLightPointer::Show() {
  if (LightPointer* p = lightPointer.get()) p->Show();
  Tip::Show();
}

TipWithHint* TutorialFactory::CreateTip(const std::string& name, Platform::SceneObject* container) const {
  auto templ = Get(name);
  if (!templ) {
    Platform::Log::Error(kArea, "no tip template " + name + ": the tip is not shown");
    return nullptr;
  }
  auto view = templ->Instantiate(container);
  if (!view) return nullptr;
  view->SetName(name);
  return view->GetComponent<TipWithHint>();
}

bool TutorialFactory::DestroyTip(Tip* tip) const {
  if (tip) Platform::SceneObject::Destroy(&tip->gameObject());
  return true;
}

// ---- the hint at a target ----

ShowRadevoLearningTipWithTargetAnimation::ShowRadevoLearningTipWithTargetAnimation(Platform::Handle<TipWithHint> tip,
                                                                                   Platform::Handle<Platform::SceneObject> target,
                                                                                   Data data, ILearningManager* learningManager)
    : tip_(std::move(tip)), target_(std::move(target)), data_(std::move(data)), learningManager_(learningManager) {}

ShowRadevoLearningTipWithTargetAnimation::~ShowRadevoLearningTipWithTargetAnimation() { RemoveListeners(); }

void ShowRadevoLearningTipWithTargetAnimation::OnInitialStart() {
  TipWithHint* tip = tip_.get();
  if (!tip) {
    // No tip view (a missing template): nothing to wait for.
    OnCompleted();
    return;
  }
  PrepareTip();
  label_ = tip->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
    if (hiding_) {
      RemoveListeners();
      OnCompleted();
      return;
    }
    if (!appeared_) {
      appeared_ = true;
      AddListeners();
    }
  });
  tip->Show();
}

void ShowRadevoLearningTipWithTargetAnimation::PrepareTip() {
  TipWithHint* tip = tip_.get();
  Platform::SceneObject* target = target_.get();
  if (!tip || !target) return;
  const Platform::Vector3 at = target->transform().position();
  const Platform::Vector3 origin = tip->gameObject().transform().position();
  if (LightPointer* pointer = tip->lightPointer.get()) {
    if (auto* hole = pointer->Target.get()) {
      const float z = hole->gameObject().transform().position().z;
      hole->gameObject().transform().SetPosition({at.x, at.y, z});
    }
    if (auto* rect = target->GetComponent<Platform::RectTransform>()) {
      const Platform::Vector2 size = rect->size();
      pointer->endSize = {size.x + 40, size.y + 40};
    }
    pointer->UpdateHeight();
  }
  if (Platform::SceneObject* hint = tip->hint.get()) {
    const float z = hint->transform().position().z;
    hint->transform().SetPosition({at.x, at.y, z});
    if (auto* r = hint->GetComponent<Platform::RectTransform>()) {
      const float above = tip->lightPointer.get() ? tip->lightPointer.get()->endSize.y * 0.5f + 160 : 200;
      const Platform::Vector2 p = r->anchoredPosition();
      r->SetAnchoredPosition({p.x, p.y + above});
    }
  }
  (void)origin;
}

void ShowRadevoLearningTipWithTargetAnimation::AddListeners() {
  TipWithHint* tip = tip_.get();
  if (LightPointer* pointer = tip ? tip->lightPointer.get() : nullptr) shade_ = pointer->onShadeTouched.Add([this] { OnTouch(); });
  // A tap on the lit target does its own work and ends the tip as well.
  if (Platform::SceneObject* target = target_.get())
    if (auto* button = target->GetComponent<Platform::Button>()) click_ = button->onClick.Add([this] { OnTouch(); });
}

void ShowRadevoLearningTipWithTargetAnimation::RemoveListeners() {
  TipWithHint* tip = tip_.get();
  if (LightPointer* pointer = tip ? tip->lightPointer.get() : nullptr; pointer && shade_) pointer->onShadeTouched.Remove(shade_);
  if (Platform::SceneObject* target = target_.get())
    if (auto* button = target->GetComponent<Platform::Button>(); button && click_) button->onClick.Remove(click_);
  shade_ = click_ = 0;
}

void ShowRadevoLearningTipWithTargetAnimation::OnTouch() {
  if (hiding_) return;
  RemoveListeners();
  if (learningManager_) learningManager_->DetectTouchScreen();
  Hide();
}

void ShowRadevoLearningTipWithTargetAnimation::Hide() {
  hiding_ = true;
  TipWithHint* tip = tip_.get();
  auto callback = data_.callback;
  data_.callback = nullptr;
  if (tip) tip->Hide();
  if (callback) callback(data_.tipByKnowledge);
  if (!tip) OnCompleted();
}

void ShowRadevoLearningTipWithTargetAnimation::DoDestroy() {
  RemoveListeners();
  if (TipWithHint* tip = tip_.get()) {
    if (label_) tip->onGotEvent().Remove(label_);
    Platform::SceneObject::Destroy(&tip->gameObject());
  }
  label_ = 0;
  tip_ = {};
  BaseAnimation::DoDestroy();
}

// ---- the placeholder template of a hint tip ----

namespace TipTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;

std::shared_ptr<SceneObject> Ui(SceneObject* parent, const std::string& name) {
  auto o = SceneObject::Create(name, parent);
  o->AddComponent<Platform::RectTransform>();
  return o;
}

std::shared_ptr<SceneObject> BuildHintTip(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name);
  root->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* tip = root->AddComponent<TipWithHint>();
  FrameworkTemplates::AddFadeClips(*root, t.Float("appearSeconds", 0.3f, 0, 5), t.Float("disappearSeconds", 0.25f, 0, 5));
  auto pointerObject = Ui(root.get(), "LightPointer");
  pointerObject->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* pointer = pointerObject->AddComponent<LightPointer>();
  const Platform::Color shade = t.ColorValue("shadeColor", {0, 0, 0, 0.55f});
  Platform::Handle<LightPointer> handle = SceneObject::HandleOf(pointer);
  auto makeShade = [&](const char* name) {
    auto s = Ui(pointerObject.get(), name);
    auto* image = s->AddComponent<Platform::Image>();
    image->SetColor(shade);
    auto* button = s->AddComponent<Platform::Button>();
    button->SetTargetGraphic(image);
    button->onClick.Add([handle] {
      if (LightPointer* p = handle.get()) p->onShadeTouched.Invoke();
    });
    return SceneObject::HandleOf(s->GetComponent<Platform::RectTransform>());
  };
  pointer->LeftTop = makeShade("LeftTop");
  pointer->RightTop = makeShade("RightTop");
  pointer->LeftBottom = makeShade("LeftBottom");
  pointer->RightBottom = makeShade("RightBottom");
  auto hole = Ui(pointerObject.get(), "Target");
  auto* ring = hole->AddComponent<Platform::Image>();
  ring->SetShape(Platform::SpriteShape::RoundedRectangle);
  ring->SetCornerRadius(30);
  ring->SetColor({1, 1, 1, 0});
  ring->SetOutline(8, t.ColorValue("ringColor", {1, 0.9f, 0.3f, 1}));
  ring->SetRaycastTarget(false);
  pointer->Target = SceneObject::HandleOf(hole->GetComponent<Platform::RectTransform>());
  tip->lightPointer = handle;

  auto hint = Ui(root.get(), "Hint");
  auto* hr = hint->GetComponent<Platform::RectTransform>();
  hr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  hr->SetSizeDelta({t.Float("hintWidth", 760, 100, 1080), t.Float("hintHeight", 170, 40, 600)});
  auto* bubble = hint->AddComponent<Platform::Image>();
  bubble->SetShape(Platform::SpriteShape::RoundedRectangle);
  bubble->SetCornerRadius(36);
  bubble->SetColor({1, 0.97f, 0.88f, 1});
  bubble->SetOutline(6, {0.54f, 0.35f, 0.17f, 1});
  bubble->SetRaycastTarget(false);
  auto text = Ui(hint.get(), "Text");
  text->GetComponent<Platform::RectTransform>()->StretchToParent(20, 10, 20, 10);
  auto* label = text->AddComponent<Platform::TextLabel>();
  label->SetText(t.String("text", ""));
  label->SetFontSize(t.Float("fontSize", 40, 8, 120));
  label->SetColor({0.29f, 0.18f, 0.07f, 1});
  label->SetRaycastTarget(false);
  tip->hint = hint->handle();
  return root;
}
}  // namespace

void Register() {
  RM::ObjectTemplates::Register("Tutorial", TutorialFactory::TipOfRadevoPlayButtonWithDoderi, BuildHintTip);
  RM::ObjectTemplates::Register("Tutorial", TutorialFactory::TipOfRadevoBetButton, BuildHintTip);
}
}  // namespace TipTemplates

}  // namespace Tillbrook::Game

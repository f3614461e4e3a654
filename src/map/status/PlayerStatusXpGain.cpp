/*
 * Builds the "+N" pop-up from a template's numbers and runs its life from tap to pool. Register
 * enters BuildXpGain as the builder; OnInitialStart later takes a view from the pool, places it
 * and calls SetXpAmount, whose routine waits for the "Show" clip and hands the view back. The two
 * halves meet in the handles the builder fills: the text label and the clip player.
 */
#include "map/status/PlayerStatusXpGain.h"

#include <algorithm>
#include <set>
#include <utility>

#include "economy/rewards/views/RewardViewItem.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "resources/ObjectTemplate.h"
#include "ui/views/ClipOps.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;

namespace {
constexpr const char* kArea = "PlayerStatus:";
constexpr const char* kShow = "Show";

// A green "+N" on a dark rounded plate that pops, rises and fades over its "Show" clip.
std::shared_ptr<Platform::SceneObject> BuildXpGain(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  using RewardViewLooks::Label;
  using RewardViewLooks::Place;
  using RewardViewLooks::Ui;
  auto root = Ui(parent, t.name.empty() ? "XpGain" : t.name);
  Place(*root, 0, 0, t.Float("width", 200, 40, 1080), t.Float("height", 90, 20, 400));
  root->AddComponent<PoolableAnimation>();
  auto* fx = root->AddComponent<PlayerStatusXpGainFx>();
  fx->customAssetType_ = t.assetType;
  fx->rectTransform_ = Platform::SceneObject::HandleOf(root->GetComponent<Platform::RectTransform>());
  auto body = Ui(root.get(), "Body");
  auto* bodyRect = body->GetComponent<Platform::RectTransform>();
  bodyRect->StretchToParent();
  // The clip's alpha curve drives this group, which fades plate and text together. The curves find
  // their target by the child name "Body", so a rename here must be made in the AddCurve calls
  // too.
  body->AddComponent<Platform::CanvasGroup>();
  auto* plate = body->AddComponent<Platform::Image>();
  plate->SetShape(Platform::SpriteShape::RoundedRectangle);
  plate->SetCornerRadius(34);
  plate->SetColor(t.ColorValue("color", {0.08f, 0.2f, 0.1f, 0.85f}));
  plate->SetOutline(4, {0.45f, 0.85f, 0.35f, 1});
  plate->SetRaycastTarget(false);
  auto text = Ui(body.get(), "Text");
  text->GetComponent<Platform::RectTransform>()->StretchToParent();
  fx->xpText_ = Platform::SceneObject::HandleOf(Label(*text, "+0", t.Float("fontSize", 54, 8, 200), {0.62f, 1, 0.45f, 1}));
  const float length = t.Float("showSeconds", 1.1f, 0.2f, 5.0f);
  // If no clip can be created, animation_ stays empty and SetXpAmount starts no routine.
  if (auto clip = Platform::ClipAsset::Create(kShow, length, Platform::ClipWrap::Once)) {
    // At the default 1.1 seconds the plate grows from half size to 1.2 at 0.15 s and settles at 1
    // by 0.3 s. Alpha holds at 1 until 70% of the length, 0.77 s, then falls to 0 at the end.
    const auto pop = Platform::AnimationCurve::Smooth({{0, 0.5f}, {0.15f, 1.2f}, {0.3f, 1}, {length, 1}});
    clip->AddCurve("Body", "Transform", "localScale.x", pop);
    clip->AddCurve("Body", "Transform", "localScale.y", pop);
    clip->AddCurve("Body", "RectTransform", "anchoredPosition.y",
                   Platform::AnimationCurve::Smooth({{0, 0}, {length, t.Float("rise", 140, 0, 600)}}));
    clip->AddCurve("Body", "CanvasGroup", "alpha", Platform::AnimationCurve::Smooth({{0, 1}, {length * 0.7f, 1}, {length, 0}}));
    auto* clips = root->AddComponent<Platform::ClipPlayer>();
    clips->AddClip(clip);
    fx->animation_ = Platform::SceneObject::HandleOf(clips);
  }
  // The view waits switched off; SetXpAmount switches it on.
  root->SetActive(false);
  return root;
}
}  // namespace

// Call this after the view has been placed: x and y are kept, while rotation and depth are reset.
void PlayerStatusXpGainFx::SetXpAmount(int32_t amount) {
  gameObject().SetActive(true);
  Platform::Transform& tr = gameObject().transform();
  tr.SetLocalRotation({});
  const Platform::Vector3 p = tr.localPosition();
  tr.SetLocalPosition({p.x, p.y, 0});
  if (Platform::TextLabel* label = xpText_.get()) label->SetText("+" + std::to_string(amount));
  // A routine left from an earlier show would send the view back to the pool in the middle of this
  // one, so it ends before the new one starts.
  show_.Stop();
  if (!animation_.get()) return;
  show_ = StartRoutine(BackToPoolAfterShow(), "PlayerStatusXpGainFx.Show");
}

std::string PlayerStatusXpGainFx::text() const {
  const Platform::TextLabel* label = xpText_.get();
  return label ? label->text() : std::string();
}

// If the clip does not start, the view goes back at once. The handle is tested again each frame,
// so the wait also ends when the clip player is destroyed meanwhile.
Platform::Routine PlayerStatusXpGainFx::BackToPoolAfterShow() {
  ClipOps::Stop(animation_.get());
  if (ClipOps::Play(animation_.get(), kShow))
    while (animation_ && animation_->IsPlaying(kShow)) co_await Platform::NextFrame{};
  if (auto* pooled = gameObject().GetComponent<PoolableAnimation>()) pooled->RemoveToPool();
}

void PlayerStatusXpGainTemplates::Register(const std::string& assetType, const std::string& name) {
  // A builder already registered for the pair is kept, not replaced.
  if (!RM::ObjectTemplates::Has(assetType, name)) RM::ObjectTemplates::Register(assetType, name, BuildXpGain);
}

// The overlay is kept as a handle and looked up again at the start, since it may be gone by then.
// A null overlay gives an empty handle.
AddXpAnimation::AddXpAnimation(const XpAnimationModel& model, std::shared_ptr<PoolableAnimationsFactory> pool,
                               std::string templateName, Platform::SceneObject* overlay)
    : model_(model),
      pool_(std::move(pool)),
      templateName_(std::move(templateName)),
      overlay_(overlay ? overlay->handle() : Platform::Handle<Platform::SceneObject>()) {}

void AddXpAnimation::OnInitialStart() {
  Platform::SceneObject* overlay = overlay_.get();
  PoolableAnimation* pooled = pool_ && overlay ? pool_->CreateAnimation(templateName_, overlay, false) : nullptr;
  PlayerStatusXpGainFx* fx = pooled ? pooled->gameObject().GetComponent<PlayerStatusXpGainFx>() : nullptr;
  if (pooled && !fx) {
    // The pool does not hold the template (the factory's stand-in view): nothing to show.
    static std::set<std::string> noted;
    // The insert succeeds only for a name not yet in the set, so each template name is logged once
    // per run of the program.
    if (noted.insert(templateName_).second)
      Platform::Log::Warning(kArea, "no pooled " + templateName_ + "; the XP gain shows nothing");
    Platform::SceneObject::Destroy(&pooled->gameObject());
  }
  if (fx) {
    fx_ = Platform::SceneObject::HandleOf(fx);
    auto* rect = fx->GetRectTransform();
    auto* overlayRect = overlay->GetComponent<Platform::RectTransform>();
    Platform::Vector2 local;
    if (rect && overlayRect &&
        Platform::RectTransformUtility::ScreenPointToLocalPoint(*overlayRect, {model_.StartAnchor.x, model_.StartAnchor.y},
                                                                local)) {
      // The plate is wider than the side margin the touch keeps: it is held inside the overlay.
      const Platform::Rect area = overlayRect->rect();
      const float half = rect->rect().width * 0.5f;
      // Keeps half a plate's width free on both sides. With an overlay from -540 to 540 and a
      // plate 200 wide, half is 100 and x stays within -440 to 440, so a tap at -500 lands at
      // -440. The width test matters because std::clamp is undefined when its lower bound exceeds
      // the upper one.
      if (area.width > 2 * half) local.x = std::clamp(local.x, area.x + half, area.x + area.width - half);
      rect->SetAnchoredPosition(local);
    }
    // Runs even when the screen point could not be converted; the pop-up then shows at the
    // position it already has.
    fx->SetXpAmount(model_.XpAmount);
  }
  // Reached on every path, with or without a pop-up, so the queue moves on.
  OnCompleted();
}

// With the handle cleared, a later OnInitialStart shows nothing. A pop-up that is already playing
// is left alone and returns to its pool by itself.
void AddXpAnimation::Stop() { overlay_ = {}; }

}  // namespace Tillbrook::Game

/*
 * Shows tutorial tips: a dimmed screen with a lit hole over a target and a text bubble beside it.
 * BuildHintTip builds the tip objects from templates, TutorialFactory hands them out, fresh or
 * prepared ahead, and the two animation classes place a tip, show it and wait for the player to
 * end it. Both animations listen for ANIMATION_COMPLETED, which a tip raises after appearing and
 * again after disappearing, and their own hiding_ flag tells the two apart. Listeners must
 * therefore be attached before the tip is shown, and they come off before the tip is destroyed.
 * Placement works across canvases by going through screen or world coordinates.
 */
#include "tutorial/Tips.h"
#include "core/StringUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ClipAsset.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiBuild.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kTipsArea = "Tutorial";

void KeepInside(Platform::SceneObject& hint) { KeepHintOnScreen(hint); }
}  // namespace

// Takes the handle and the ids by reference and clears them, so a second call finds nothing to do.
// A caller that has no shade listener, or has already removed it, passes no shade id. The
// listeners come off while the tip still exists, and the tip's whole object is destroyed after
// that.
void RemoveTipAndItsListeners(Platform::Handle<TipWithHint>& tip, Platform::HandlerId& label, Platform::HandlerId* shade) {
  if (TipWithHint* t = tip.get()) {
    if (label) t->onGotEvent().Remove(label);
    if (LightPointer* p = t->lightPointer.get(); p && shade && *shade) p->onShadeTouched.Remove(*shade);
    Platform::SceneObject::Destroy(&t->gameObject());
  }
  label = 0;
  if (shade) *shade = 0;
  tip = {};
}

// Whether the hint sticks out over the top of the screen it hangs in.
static bool HintOffTheTop(Platform::SceneObject& hint) {
  auto* r = hint.GetComponent<Platform::RectTransform>();
  Platform::RectTransform* screen = nullptr;
  // The walk goes on to the top and keeps the last rectangle it meets, which is the outermost one.
  for (Platform::SceneObject* o = hint.parent(); o; o = o->parent())
    if (auto* rect = o->GetComponent<Platform::RectTransform>()) screen = rect;
  if (!r || !screen) return false;
  Platform::Vector3 h[4], s[4];
  r->GetWorldCorners(h);
  screen->GetWorldCorners(s);
  // Corners 0 and 2 are diagonal opposites, so the larger y of the two is the top edge even when
  // the rectangle is flipped.
  return std::max(h[0].y, h[2].y) > std::max(s[0].y, s[2].y);
}

// Moves the hint sideways only; its height is left to the caller. Without a rectangle on the hint
// or above it nothing happens.
void KeepHintOnScreen(Platform::SceneObject& hint) {
  auto* r = hint.GetComponent<Platform::RectTransform>();
  if (!r) return;
  // The screen is the outermost rectangle the hint hangs in (the overlay's canvas); both are
  // measured in world space, since the tip between them is placed at its target and has a size of
  // its own.
  Platform::RectTransform* screen = nullptr;
  for (Platform::SceneObject* o = hint.parent(); o; o = o->parent())
    if (auto* rect = o->GetComponent<Platform::RectTransform>()) screen = rect;
  if (!screen) return;
  Platform::Vector3 h[4], s[4];
  r->GetWorldCorners(h);
  screen->GetWorldCorners(s);
  const float hintMin = std::min(h[0].x, h[2].x), hintMax = std::max(h[0].x, h[2].x);
  const float screenMin = std::min(s[0].x, s[2].x), screenMax = std::max(s[0].x, s[2].x);
  // Turns the margin of 10 canvas units into world units. A canvas 1080 units wide that spans 10.8
  // in the world has 100 units per world unit, so the margin is 0.1.
  const float unitsPerWorld = screen->size().x > 0 ? screen->size().x / (screenMax - screenMin) : 1;
  const float margin = 10 / unitsPerWorld;
  float dx = 0;
  if (hintMax - hintMin > screenMax - screenMin - 2 * margin)
    dx = (screenMin + screenMax) * 0.5f - (hintMin + hintMax) * 0.5f;  // wider than the screen: centred
  else if (hintMin < screenMin + margin)
    dx = screenMin + margin - hintMin;
  else if (hintMax > screenMax - margin)
    dx = screenMax - margin - hintMax;
  // Zero means the hint already lies within the margins, and its position is not written at all.
  if (dx == 0) return;
  Platform::Vector3 p = hint.transform().position();
  p.x += dx;
  hint.transform().SetPosition(p);
}

// The counterpart of KeepHintOnScreen for a given rectangle: it also moves the hint sideways only,
// but measures in screen pixels and turns the shift back into world units at the end.
void KeepHintInside(Platform::SceneObject& hint, const Platform::RectTransform& within) {
  auto* r = hint.GetComponent<Platform::RectTransform>();
  if (!r) return;
  Platform::Vector3 h[4], w[4];
  r->GetWorldCorners(h);
  within.GetWorldCorners(w);
  // Compared on the screen: the bubble and the rectangle may lie on canvases of their own.
  const float h0 = Platform::RectTransformUtility::WorldToScreenPoint(*r, h[0]).x;
  const float h2 = Platform::RectTransformUtility::WorldToScreenPoint(*r, h[2]).x;
  const float w0 = Platform::RectTransformUtility::WorldToScreenPoint(within, w[0]).x;
  const float w2 = Platform::RectTransformUtility::WorldToScreenPoint(within, w[2]).x;
  const float hintMin = std::min(h0, h2), hintMax = std::max(h0, h2);
  const float boxMin = std::min(w0, w2), boxMax = std::max(w0, w2);
  // A bubble with no width on the screen has nothing to fit, and its width is the divisor further
  // down.
  if (hintMax - hintMin <= 0) return;
  constexpr float kMarginPx = 6;
  float dx = 0;
  if (hintMax - hintMin > boxMax - boxMin - 2 * kMarginPx)
    dx = (boxMin + boxMax) * 0.5f - (hintMin + hintMax) * 0.5f;  // wider than the box: centred on it
  else if (hintMin < boxMin + kMarginPx)
    dx = boxMin + kMarginPx - hintMin;
  else if (hintMax > boxMax - kMarginPx)
    dx = boxMax - kMarginPx - hintMax;
  if (dx == 0) return;
  // The bubble's own width gives the scale: 7.6 world units shown over 380 pixels make 0.02 a
  // pixel, so a shift of 50 pixels moves it by 1 world unit.
  const float worldPerPixel = std::fabs(h[2].x - h[0].x) / (hintMax - hintMin);
  Platform::Vector3 p = hint.transform().position();
  p.x += dx * worldPerPixel;
  hint.transform().SetPosition(p);
}

// Gives the world position on the overlay's plane that lies under a screen point. It is empty when
// the overlay is null, has no rectangle or the point cannot be converted, so callers must check
// before placing anything.
std::optional<Platform::Vector3> OverlayPointOf(Platform::Vector2 screen, Platform::SceneObject* overlay) {
  auto* rect = overlay ? overlay->GetComponent<Platform::RectTransform>() : nullptr;
  Platform::Vector2 local;
  if (!rect || !Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, screen, local)) return std::nullopt;
  return overlay->transform().TransformPoint({local.x, local.y, 0});
}

// Projects two opposite corners of the target to the screen and from there into the overlay, so
// the target may lie on another canvas. The size, when asked for, is in the overlay's own units
// and is not written when the result is empty.
std::optional<Platform::Vector3> OverlaySpotOf(const Platform::RectTransform& target, Platform::SceneObject* overlay,
                                               Platform::Vector2* size) {
  auto* rect = overlay ? overlay->GetComponent<Platform::RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  Platform::Vector3 corners[4];
  target.GetWorldCorners(corners);
  Platform::Vector2 a, b;
  if (!Platform::RectTransformUtility::ScreenPointToLocalPoint(
          *rect, Platform::RectTransformUtility::WorldToScreenPoint(target, corners[0]), a) ||
      !Platform::RectTransformUtility::ScreenPointToLocalPoint(
          *rect, Platform::RectTransformUtility::WorldToScreenPoint(target, corners[2]), b))
    return std::nullopt;
  // With corners at (100, 200) and (300, 260) the size is 200 by 60 and the spot is the middle,
  // (200, 230). The absolute values keep the size positive when the corners come out swapped.
  if (size) *size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return overlay->transform().TransformPoint({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0});
}

// Without a hole size the pointer keeps the one it has. The hole keeps its own depth, and the
// shade is fitted last because UpdateHeight reads both the new size and the new position.
void PlaceLightPointerAt(LightPointer& pointer, Platform::Vector3 spot, std::optional<Platform::Vector2> holeSize) {
  if (holeSize) pointer.endSize = *holeSize;
  if (auto* hole = pointer.Target.get()) {
    const float z = hole->gameObject().transform().position().z;
    hole->gameObject().transform().SetPosition({spot.x, spot.y, z});
  }
  pointer.UpdateHeight();
}

// May be called again and again for a moving target: the hint is first put on the spot and then
// raised from there, so the offset does not add up from call to call.
void PlaceTipAt(TipWithHint& tip, Platform::Vector3 spot, std::optional<Platform::Vector2> holeSize) {
  LightPointer* pointer = tip.lightPointer.get();
  if (pointer) PlaceLightPointerAt(*pointer, spot, holeSize);
  if (Platform::SceneObject* hint = tip.hint.get()) {
    const float z = hint->transform().position().z;
    hint->transform().SetPosition({spot.x, spot.y, z});
    if (auto* r = hint->GetComponent<Platform::RectTransform>()) {
      // Half the hole plus 160 puts the hint clear of the lit area: a hole 200 high gives 260. A
      // tip without a light pointer uses a fixed 200.
      const float above = pointer ? pointer->endSize.y * 0.5f + 160 : 200;
      const Platform::Vector2 p = r->anchoredPosition();
      r->SetAnchoredPosition({p.x, p.y + above});
      // A target at the top of the screen has its hint under it, where the template asks for that.
      if (tip.hintBelowAtTheTop && HintOffTheTop(*hint)) r->SetAnchoredPosition({p.x, p.y - above});
    }
    // Last, since it corrects the sideways position reached by the steps above and leaves the
    // height alone.
    KeepHintOnScreen(*hint);
  }
}

namespace {

// Edges are measured from the parent's centre, so the anchors are set there first. Left -540 and
// right -160 give a width of 380 around x -350. Edges that cross, as when the hole reaches past
// the screen's border, give a size of zero instead of a negative one.
void SetBox(Platform::RectTransform* r, float left, float bottom, float right, float top) {
  if (!r) return;
  const float w = std::max(0.0f, right - left), h = std::max(0.0f, top - bottom);
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetSizeDelta({w, h});
  r->SetAnchoredPosition({left + w * 0.5f, bottom + h * 0.5f});
}
}  // namespace

// Lays four shade rectangles around the hole so that the hole itself stays uncovered. In an area
// of 1080 by 1920 with a hole of 320 by 200 at the centre, the left column runs from x -540 to
// -160, the right one from 160 to 540, and between them the top piece covers y 100 to 960 and the
// bottom one -960 to -100.
void LightPointer::UpdateHeight() {
  auto* area = gameObject().GetComponent<Platform::RectTransform>();
  auto* hole = Target.get();
  if (!area || !hole) return;
  const Platform::Vector2 size = area->size();
  const Platform::Vector2 at = hole->anchoredPosition();
  const float hw = endSize.x * 0.5f, hh = endSize.y * 0.5f;
  const float l = -size.x * 0.5f, r = size.x * 0.5f, b = -size.y * 0.5f, t = size.y * 0.5f;
  hole->SetSizeDelta(endSize);
  // What the shade was fitted to; LateUpdate compares against these three values to see whether it
  // has to be fitted again.
  fittedArea_ = size;
  fittedAt_ = at;
  fittedSize_ = endSize;
  // Left and right columns over the whole height, the top and bottom between them.
  SetBox(LeftTop.get(), l, b, at.x - hw, t);
  SetBox(RightBottom.get(), at.x + hw, b, r, t);
  SetBox(RightTop.get(), at.x - hw, at.y + hh, at.x + hw, t);
  SetBox(LeftBottom.get(), at.x - hw, b, at.x + hw, at.y - hh);
}

// Catches changes nobody announced, such as a resized screen, a moved hole or a new endSize. The
// exact float comparison is enough because the stored values are plain copies: without a change
// they are equal, and the four rectangles are left alone.
void LightPointer::LateUpdate() {
  auto* area = gameObject().GetComponent<Platform::RectTransform>();
  auto* hole = Target.get();
  if (!area || !hole) return;
  const Platform::Vector2 size = area->size(), at = hole->anchoredPosition();
  if (size.x != fittedArea_.x || size.y != fittedArea_.y || at.x != fittedAt_.x || at.y != fittedAt_.y ||
      endSize.x != fittedSize_.x || endSize.y != fittedSize_.y)
    UpdateHeight();
}

// Fitted before it is activated, so the shade is not seen around an old hole.
void LightPointer::Show() {
  UpdateHeight();
  gameObject().SetActive(true);
}

// A tip without an "Appear" clip reports both events straight away, inside this call, so a
// listener waiting for the end of the appearance is not left waiting. That is also why listeners
// have to be added before Show.
void Tip::Show() {
  gameObject().SetActive(true);
  if (!PlayClip("Appear")) {
    OnEvent(LabelsOfAnimation::PREPARING_COMPLETED);
    OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
  }
}

void Tip::Hide() { TryHide(); }

// True means that the "Disappear" clip is running and the event is still to come; false means
// there was no clip and ANIMATION_COMPLETED has already been raised during the call.
bool Tip::TryHide() {
  if (PlayClip("Disappear")) return true;
  OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
  return false;
}

// The shade is fitted and switched on first, so it is in place when the tip's own appearance
// begins.
void TipWithLightPointer::Show() {
  if (LightPointer* p = lightPointer.get()) p->Show();
  Tip::Show();
}

// The names that Register gives the hint builder in its first loop. A new tip returned by NameOf
// needs its name here as well, or that loop does not cover it.
const std::vector<const char*>& TutorialFactory::KnownNames() {
  static const std::vector<const char*> names{TipOfButtonHarvest,
                                              TipOfMuiltirankCard,
                                              TipOfBasketMechanic,
                                              TipOfMagnetCard,
                                              TipOfCurtainMechanic,
                                              TipOfCurtainRandomMechanic,
                                              TipOfWildCardMechanic,
                                              TipOfMovingPattern,
                                              TipOfLockMechanic,
                                              TipOfDoorAndKeyMechanic,
                                              TipOfKeyMechanic,
                                              TipOfBeeMechanicStart,
                                              TipOfBeeMechanicLastCard,
                                              TipOfKeyKeylockCard,
                                              TipOfLockKeylockCard,
                                              TipOfOnlysuitCard,
                                              TipOfDropFirstCard,
                                              TipOfSafe,
                                              TipOfNewStreak,
                                              TipOfStar,
                                              TipOfGetRadevoCard,
                                              TipOfRadevoDoubleStreak,
                                              TipOfRadevoWildCardUsing,
                                              TipOfAvailableWildCard,
                                              TipOfRadevoUndo,
                                              TipOfRadevoExtraCards,
                                              TipOfRadevoBetButton,
                                              TipOfRadevoPlayButtonWithDoderi,
                                              TipOfBoosters,
                                              TipOfWCBooster,
                                              TipOfBoostersWithoutText,
                                              TipOfNextCard,
                                              TipOfGetRadevoCardWithoutText,
                                              TipOfGladeProgressBar,
                                              TipOfTappingToLevel,
                                              TipOfMissionProgressTracker,
                                              TipOfNetCardOpen,
                                              TipOfNetRemoving,
                                              TipOfBombCard,
                                              TipOfBombDefuse,
                                              TipOfBombDefuseWild,
                                              TipOfBombUseWild};
  return names;
}

// Null for a piece of knowledge that has no tip of its own in the table; PrepareTips logs such a
// one and goes on with the next.
const char* TutorialFactory::NameOf(Knowledge knowledge) {
  using K = Knowledge;
  static const std::map<Knowledge, const char*> map{
      {K::MULTIRANK_CARD_MECHANIC, TipOfMuiltirankCard},
      {K::BASKET_MECHANIC, TipOfBasketMechanic},
      {K::MAGNET_CARD_MECHANIC, TipOfMagnetCard},
      {K::LOCK_MECHANIC, TipOfLockMechanic},
      {K::DOOR_MECHANIC, TipOfDoorAndKeyMechanic},
      {K::BEE_MECHANIC_START, TipOfBeeMechanicStart},
      {K::BEE_MECHANIC_LAST_CARD, TipOfBeeMechanicLastCard},
      {K::KEYLOCK_KEY_CARD_MECHANIC, TipOfKeyKeylockCard},
      {K::KEYLOCK_LOCK_CARD_MECHANIC, TipOfLockKeylockCard},
      {K::ONLYSUIT_CARD_MECHANIC, TipOfOnlysuitCard},
      {K::RADEVO_DROP_FIRST_CARD, TipOfDropFirstCard},
      {K::RADEVO_SAFE, TipOfSafe},
      {K::RADEVO_STREAK, TipOfNewStreak},
      {K::RADEVO_STREAK_STAR, TipOfStar},
      {K::RADEVO_GET_CARD_FROM_DECK, TipOfGetRadevoCard},
      {K::RADEVO_DOUBLE_STREAK, TipOfRadevoDoubleStreak},
      {K::RADEVO_WILD_CARD_USING, TipOfRadevoWildCardUsing},
      {K::RADEVO_AVAILABLE_WILD_CARD, TipOfAvailableWildCard},
      {K::RADEVO_UNDO, TipOfRadevoUndo},
      {K::RADEVO_EXTRA_CARDS, TipOfRadevoExtraCards},
      {K::RADEVO_BET, TipOfRadevoBetButton},
      {K::RADEVO_USE_BOOSTERS, TipOfBoosters},
      {K::RADEVO_USE_BOOSTERS_MORE, TipOfBoostersWithoutText},
      {K::RADEVO_NEXT_CARD, TipOfNextCard},
      {K::RADEVO_GET_CARD_FROM_DECK_MORE, TipOfGetRadevoCardWithoutText},
      {K::NET_CARD, TipOfNetCardOpen},
      {K::NET_REMOVING, TipOfNetRemoving},
      {K::BOMB_CARD, TipOfBombCard},
      {K::BOMB_DEFUSE, TipOfBombDefuse},
      {K::BOMB_DEFUSE_WILD, TipOfBombDefuseWild},
      {K::BOMB_USE_WILD, TipOfBombUseWild},
  };
  const auto it = map.find(knowledge);
  return it == map.end() ? nullptr : it->second;
}

// Null when no view could be made and also when the tip's class does not derive from TipWithHint;
// for such a tip use CreateTipView.
TipWithHint* TutorialFactory::CreateTip(const std::string& name, Platform::SceneObject* container) {
  return dynamic_cast<TipWithHint*>(CreateTipView(name, container));
}

Tip* TutorialFactory::CreateTipView(const std::string& name, Platform::SceneObject* container) {
  std::shared_ptr<Platform::SceneObject> made;
  Platform::SceneObject* view = nullptr;
  // A prepared copy is handed out as it is (and prepared again at the next round's start).
  if (auto it = preparedTips_.find(name); it != preparedTips_.end()) {
    // The entry leaves the table whether or not its copy still exists. A copy that was destroyed
    // in the meantime gives null here, and the code below makes a fresh one from the template.
    view = it->second.get();
    preparedTips_.erase(it);
    if (view) {
      view->SetParent(container, false);
      view->SetActive(true);
    }
  }
  if (!view) {
    auto templ = Get(name);
    // The caller gets null and has to go on without a tip; the animations below complete at once
    // in that case.
    if (!templ) {
      Platform::Log::Error(kTipsArea, "no tip template " + name + ": the tip is not shown");
      return nullptr;
    }
    made = templ->Instantiate(container);
    view = made.get();
    if (!view) return nullptr;
    view->SetName(name);
  }
  Tip* tip = view->GetComponent<Tip>();
  // Remembered by handle so that HideTips can find the tip later. The handle does not keep the tip
  // alive.
  if (tip) currentTips_.push_back(Platform::SceneObject::HandleOf(tip));
  return tip;
}

// A null tip counts as already destroyed. The return value is true in both cases.
bool TutorialFactory::DestroyTip(Tip* tip) {
  if (!tip) return true;
  // Done while the tip still exists, because the entry is found by comparing live pointers. Dead
  // entries go in the same pass, and currentTips_ is tidied later by HideTips.
  hiddenTips_.erase(
      std::remove_if(hiddenTips_.begin(), hiddenTips_.end(), [tip](const auto& h) { return h.get() == tip || !h.get(); }),
      hiddenTips_.end());
  Platform::SceneObject::Destroy(&tip->gameObject());
  return true;
}

// Builds inactive copies ahead of time so that CreateTipView can hand them out without
// instantiating. It may be called repeatedly: names that already have a live copy are skipped, and
// a missing template skips just that tip.
void TutorialFactory::PrepareTips(const std::vector<Knowledge>& tips) {
  // Entries whose copy has been destroyed go first; otherwise the check for an existing name below
  // would keep them from being prepared again.
  for (auto it = preparedTips_.begin(); it != preparedTips_.end();)
    it = it->second.get() ? std::next(it) : preparedTips_.erase(it);
  Platform::SceneObject* container = prepareContainer_.get();
  if (!container) {
    // The fallback container is made once and kept in a member for later calls.
    if (!ownContainer_) ownContainer_ = Platform::SceneObject::Create("PreparedTips");
    container = ownContainer_.get();
  }
  for (Knowledge k : tips) {
    const char* name = NameOf(k);
    if (!name) {
      Platform::Log::Warning(kTipsArea, "Knowledge " + std::string(KnowledgeName(k)) + " not found in map.");
      continue;
    }
    if (preparedTips_.count(name)) continue;
    auto templ = Get(name);
    if (!templ) continue;
    auto copy = templ->Instantiate(container);
    if (!copy) continue;
    copy->SetName(name);
    copy->SetActive(false);
    preparedTips_[name] = copy->handle();
  }
}

// Counts live copies and not table entries, since a destroyed copy keeps its entry until the next
// PrepareTips, CreateTipView or DestroyPreparedTips.
size_t TutorialFactory::PreparedCount() const {
  size_t n = 0;
  for (const auto& [name, copy] : preparedTips_) n += copy.get() ? 1 : 0;
  return n;
}

// Starts a new list of hidden tips and drops the dead handles from the current ones. A tip that is
// not visible at this moment is not noted, so ShowHiddenTips will not bring up one that something
// else had switched off.
void TutorialFactory::HideTips() {
  hiddenTips_.clear();
  currentTips_.erase(std::remove_if(currentTips_.begin(), currentTips_.end(), [](const auto& h) { return !h.get(); }),
                     currentTips_.end());
  for (const auto& h : currentTips_)
    if (Tip* tip = h.get(); tip && tip->gameObject().activeInHierarchy()) {
      tip->gameObject().SetActive(false);
      hiddenTips_.push_back(h);
    }
}

// Switches the noted tips on again directly, without Show, so no "Appear" clip is started from
// here and no events are raised by Tip::Show.
void TutorialFactory::ShowHiddenTips() {
  for (const auto& h : hiddenTips_)
    if (Tip* tip = h.get()) tip->gameObject().SetActive(true);
  hiddenTips_.clear();
}

// The list of hidden tips is forgotten too, so a later ShowHiddenTips has nothing to bring back.
// Tips already handed out are not destroyed here, since they have left the table.
void TutorialFactory::DestroyPreparedTips() {
  for (auto& [name, copy] : preparedTips_)
    if (auto* o = copy.get()) Platform::SceneObject::Destroy(o);
  preparedTips_.clear();
  hiddenTips_.clear();
}

// ---- a tip at a target ----

ShowTipToTarget::ShowTipToTarget(Platform::Handle<TipWithHint> tip, std::function<std::optional<Platform::Vector3>()> spot,
                                 Data data, Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches,
                                 RoutineHostHandle host, Ending ending)
    : tip_(std::move(tip)),
      spot_(std::move(spot)),
      data_(std::move(data)),
      touches_(touches),
      host_(std::move(host)),
      ending_(ending) {}

// The routine works on this object, so it must not outlive it.
ShowTipToTarget::~ShowTipToTarget() { routine_.Stop(); }

// Runs in a fixed order: the start callback, the tip's listener, the button's listener, the first
// placement, the following routine and last the tip's Show, which may raise its events at once. A
// missing tip completes the animation right after the start callback.
void ShowTipToTarget::OnInitialStart() {
  if (data_.startCallback) data_.startCallback();
  TipWithHint* tip = tip_.get();
  if (!tip) {
    OnCompleted();
    return;
  }
  // The first ANIMATION_COMPLETED marks the tip as appeared; one that comes after Hide has set
  // hiding_ ends the animation. Other labels are ignored.
  label_ = tip->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
    if (hiding_) {
      if (data_.DisappearedCallback) data_.DisappearedCallback();
      OnCompleted();
      return;
    }
    if (appeared_) return;
    appeared_ = true;
    if (data_.AppearedCallback) data_.AppearedCallback();
    // The touch listeners are added after the appearance, so a tap made while the tip is still
    // fading in does not end it. With IsScreenLockable set neither is added.
    if (ending_ == Ending::Touch && !data_.IsScreenLockable) {
      if (touches_) touch_ = touches_->Subscribe([this](Platform::SceneObject*, Platform::Vector3) { Hide(); });
      if (LightPointer* p = tip_.get() ? tip_.get()->lightPointer.get() : nullptr)
        shade_ = p->onShadeTouched.Add([this] { Hide(); });
    }
  });
  // In this mode the tip ends with a click on a real button, looked up when the animation starts.
  // A target without one completes the animation here, before the tip is shown.
  if (ending_ == Ending::Button) {
    // The button on the target, else among its children; without one there is nothing to wait for.
    Platform::SceneObject* target = data_.target.get();
    Platform::Button* button = target ? target->GetComponent<Platform::Button>() : nullptr;
    if (!button && target) {
      auto all = target->GetComponentsInChildren<Platform::Button>();
      if (!all.empty()) button = all.front();
    }
    if (!button) {
      OnCompleted();
      return;
    }
    button_ = Platform::SceneObject::HandleOf(button);
    click_ = button->onClick.Add([this] {
      // A click before the tip has appeared is ignored when the data asks to wait for that, and
      // just the first accepted click hides the tip.
      if ((data_.IsWaitAppearToHide && !appeared_) || clicked_) return;
      clicked_ = true;
      Hide();
    });
  }
  // Placed before it is shown, so its first visible frame is already at the target.
  PlaceSpot();
  routine_ = StartOnHost(host_, Run());
  tip->Show();
}

Platform::Routine ShowTipToTarget::Run() {
  // The spot follows a moving target. A target at rest asks for no frame: the spot looks again in
  // whatever frame comes (a target moves only in frames that something else asks for), and follows
  // frame by frame while it moves.
  bool moving = true;
  while (!IsDestroyed() && !Completed()) {
    if (moving)
      co_await Platform::NextFrame{};
    else
      co_await Platform::AnyFrame{};
    // PlaceSpot's answer picks the next wait: a target that moved is looked at in the very next
    // frame, one at rest when a frame comes anyway.
    moving = PlaceSpot();
  }
}

// Returns whether the spot differs from the last one; the first placement counts as moved. When
// the target gives no spot the tip stays where it was and the answer is false.
bool ShowTipToTarget::PlaceSpot() {
  TipWithHint* tip = tip_.get();
  const std::optional<Platform::Vector3> at = spot_ ? spot_() : std::nullopt;
  if (!tip || !at) return false;
  const Platform::Vector3 p{at->x + data_.offsetX, at->y + data_.offsetY, at->z + data_.offsetZ};
  const bool moved = !placedAt_ || !(p == *placedAt_);
  placedAt_ = p;
  // The tip is placed even when the spot is unchanged. This resets the hint's position, so fitting
  // it into the keepInside rectangle has to follow each time.
  PlaceTipAt(*tip, p, data_.endSize);
  if (Platform::SceneObject* box = data_.keepInside.get())
    if (const auto* rect = box->GetComponent<Platform::RectTransform>())
      if (Platform::SceneObject* hint = tip->hint.get()) KeepHintInside(*hint, *rect);
  return moved;
}

// The touch and shade listeners go first so that one tap cannot hide the tip twice. The tip's
// label listener stays, because the end of "Disappear" arrives through it.
void ShowTipToTarget::Hide() {
  if (hiding_ || Completed()) return;
  hiding_ = true;
  touch_.Reset();
  if (TipWithHint* tip = tip_.get(); tip && shade_)
    if (LightPointer* p = tip->lightPointer.get()) p->onShadeTouched.Remove(shade_);
  shade_ = 0;
  // Moved out of the data before the call, so it runs once even if it leads back here.
  auto callback = std::move(data_.callback);
  data_.callback = nullptr;
  if (callback) callback(data_.tipByKnowledge);
  // The callback may have ended or destroyed this animation, so its state is checked and the tip
  // is looked up again before going on.
  if (IsDestroyed() || Completed()) return;
  TipWithHint* tip = tip_.get();
  if (!tip || !tip->TryHide()) OnCompleted();
}

// The click listener sits on the target's button, which does not belong to the tip, so it has to
// be taken off here; the tip's own listeners go together with the tip.
void ShowTipToTarget::DoDestroy() {
  Ended();
  routine_.Stop();
  touch_.Reset();
  if (Platform::Button* b = button_.get(); b && click_) b->onClick.Remove(click_);
  click_ = 0;
  RemoveTipAndItsListeners(tip_, label_, &shade_);
  BaseAnimation::DoDestroy();
}

// ---- the hint at a target ----

ShowRadevoLearningTipWithTargetAnimation::ShowRadevoLearningTipWithTargetAnimation(Platform::Handle<TipWithHint> tip,
                                                                                   Platform::Handle<Platform::SceneObject> target,
                                                                                   Data data, ILearningManager* learningManager)
    : tip_(std::move(tip)), target_(std::move(target)), data_(std::move(data)), learningManager_(learningManager) {}

ShowRadevoLearningTipWithTargetAnimation::~ShowRadevoLearningTipWithTargetAnimation() { RemoveListeners(); }

// Works like ShowTipToTarget, but places the tip once and does not follow the target. The label
// listener is attached before Show, which may raise the event during the call.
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
      // Added after the appearance, so taps during the fade-in do not close the tip.
      AddListeners();
    }
  });
  tip->Show();
}

// Without a tip or a target nothing is moved, and the tip shows where its template put it.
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
    // The hole is 20 wider than the target on each side: a target of 200 by 100 gets a hole of 240
    // by 140, and the hint then stands 70 + 160 = 230 above the target. A target without a
    // rectangle leaves the hole at the template's size.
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
    KeepInside(*hint);
  }
  (void)origin;
}

void ShowRadevoLearningTipWithTargetAnimation::AddListeners() {
  TipWithHint* tip = tip_.get();
  if (LightPointer* pointer = tip ? tip->lightPointer.get() : nullptr)
    shade_ = pointer->onShadeTouched.Add([this] { OnTouch(); });
  // A tap on the lit target does its own work and ends the tip as well.
  if (Platform::SceneObject* target = target_.get())
    if (auto* button = target->GetComponent<Platform::Button>()) click_ = button->onClick.Add([this] { OnTouch(); });
}

// Called on a touch, at the end of the disappearance, on destruction and from the destructor. The
// ids are zeroed, so repeated calls do nothing.
void ShowRadevoLearningTipWithTargetAnimation::RemoveListeners() {
  TipWithHint* tip = tip_.get();
  if (LightPointer* pointer = tip ? tip->lightPointer.get() : nullptr; pointer && shade_) pointer->onShadeTouched.Remove(shade_);
  if (Platform::SceneObject* target = target_.get())
    if (auto* button = target->GetComponent<Platform::Button>(); button && click_) button->onClick.Remove(click_);
  shade_ = click_ = 0;
}

// The listeners come off before anything else, so a second tap during the fade-out is not
// reported. The learning manager may be null and hears of the touch before the tip starts to go.
void ShowRadevoLearningTipWithTargetAnimation::OnTouch() {
  if (hiding_) return;
  RemoveListeners();
  if (learningManager_) learningManager_->DetectTouchScreen();
  Hide();
}

// hiding_ is set before the tip is told to hide, because a tip without a "Disappear" clip raises
// its event during that call. For the same reason the callback is taken into a local first: the
// animation may complete before the callback is run.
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
  // No shade id is passed, since RemoveListeners has taken that listener off already.
  RemoveTipAndItsListeners(tip_, label_);
  BaseAnimation::DoDestroy();
}

// ---- the placeholder template of a hint tip ----

namespace TipTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;

using Platform::UiBuild::Ui;

// The look of a tip by its template's "kind": "hint" (a shade with a lit hole and a bubble),
// "frame" (a bubble only: the frames with a finger are added per pointed card), "tapable" (a
// hint whose shade is a button that closes it), "see-through" (a hint whose shade lets every
// touch through), and the bee's two: "bee" (the rules' text in its own place, an arrow down at the
// hole and one button over the whole tip) and "bee-last" (see-through, with the same text and
// arrow).
std::shared_ptr<SceneObject> BuildHintTip(const RM::ObjectTemplate& t, SceneObject* parent) {
  // The kind decides the class of the tip, the colour of the shade and whether touches pass
  // through; an unknown kind gives a plain TipWithHint. The numbers read from the template are
  // given with a default and the range they may have.
  const std::string kind = t.String("kind", "hint");
  const bool bee = kind == "bee" || kind == "bee-last";
  auto root = Ui(parent, t.name);
  root->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  TipWithLightPointer* tip = nullptr;
  if (kind == "frame")
    tip = root->AddComponent<TipWithFrameAndFinger>();
  else if (kind == "tapable")
    tip = root->AddComponent<TapableTipWithLightPointer>();
  else if (kind == "bee")
    tip = root->AddComponent<TipOfBeeMechanic>();
  else if (kind == "bee-last")
    tip = root->AddComponent<TipOfBeeMechanicLastCard>();
  else
    tip = root->AddComponent<TipWithHint>();
  // Gives the root the clips that Tip::Show and TryHide play; times come from the template.
  FrameworkTemplates::AddFadeClips(*root, t.Float("appearSeconds", 0.3f, 0, 5), t.Float("disappearSeconds", 0.25f, 0, 5));
  auto pointerObject = Ui(root.get(), "LightPointer");
  pointerObject->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* pointer = pointerObject->AddComponent<LightPointer>();
  pointer->endSize = {t.Float("holeWidth", 320, 40, 1080), t.Float("holeHeight", 200, 40, 1920)};
  // A pointing tip leaves the table in plain view; a see-through one dims the screen but lets every
  // touch through (the touch itself ends the tip).
  const bool passes = kind == "frame" || kind == "see-through" || bee;
  const Platform::Color shade = kind == "frame" ? Platform::Color{0, 0, 0, 0} : t.ColorValue("shadeColor", {0, 0, 0, 0.55f});
  Platform::Handle<LightPointer> handle = SceneObject::HandleOf(pointer);
  auto makeShade = [&](const char* name) {
    auto s = Ui(pointerObject.get(), name);
    auto* image = s->AddComponent<Platform::Image>();
    image->SetColor(shade);
    // Shades that let touches through get no button, so they do not raise onShadeTouched; the tip
    // then has to be ended by another route, such as the general touch event in ShowTipToTarget.
    if (passes) {
      image->SetRaycastTarget(false);
    } else {
      auto* button = s->AddComponent<Platform::Button>();
      button->SetTargetGraphic(image);
      button->onClick.Add([handle] {
        if (LightPointer* p = handle.get()) p->onShadeTouched.Invoke();
      });
    }
    return SceneObject::HandleOf(s->GetComponent<Platform::RectTransform>());
  };
  pointer->LeftTop = makeShade("LeftTop");
  pointer->RightTop = makeShade("RightTop");
  pointer->LeftBottom = makeShade("LeftBottom");
  pointer->RightBottom = makeShade("RightBottom");
  // Its size is not set here: UpdateHeight gives it endSize. The fill is fully transparent and
  // just the outline is seen, and it takes no touches, so what lies under it can be tapped.
  auto hole = Ui(pointerObject.get(), "Target");
  auto* ring = hole->AddComponent<Platform::Image>();
  ring->SetShape(Platform::SpriteShape::RoundedRectangle);
  ring->SetCornerRadius(30);
  ring->SetColor({1, 1, 1, 0});
  ring->SetOutline(8, kind == "frame" ? Platform::Color{1, 1, 1, 0} : t.ColorValue("ringColor", {1, 0.9f, 0.3f, 1}));
  ring->SetRaycastTarget(false);
  pointer->Target = SceneObject::HandleOf(hole->GetComponent<Platform::RectTransform>());
  tip->lightPointer = handle;
  // The tip's button is taken from one of the four shades.
  if (auto* tapable = dynamic_cast<TapableTipWithLightPointer*>(tip))
    if (auto* b = pointer->LeftTop.get() ? pointer->LeftTop.get()->gameObject().GetComponent<Platform::Button>() : nullptr)
      tapable->button = SceneObject::HandleOf(b);
  // A modal tip ("cover"): the touch that ends it is its own, wherever it lands.
  if (t.Bool("cover", false)) {
    auto cover = Ui(pointerObject.get(), "Cover");
    cover->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    auto* catcher = cover->AddComponent<Platform::Image>();
    catcher->SetColor({0, 0, 0, 0});
    auto* button = cover->AddComponent<Platform::Button>();
    button->SetTargetGraphic(catcher);
    // Raises the same event as a shade, so the animations need no separate listener for tips with
    // a cover.
    button->onClick.Add([handle] {
      if (LightPointer* p = handle.get()) p->onShadeTouched.Invoke();
    });
    tip->cover = SceneObject::HandleOf(button);
  }

  // The hint's text is a key of the text table; a template may still carry a plain text.
  const std::string textKey = t.String("textKey", "");
  // A text key wins over the plain text, which is read when the key is empty.
  const std::string text = textKey.empty() ? t.String("text", "") : Corvanta::Core::Utils::CStringUtils::Localize(textKey);
  auto hint = Ui(root.get(), "Hint");
  auto* hr = hint->GetComponent<Platform::RectTransform>();
  hr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  hr->SetSizeDelta({t.Float("hintWidth", 760, 100, 1080), t.Float("hintHeight", 170, 40, 600)});
  // The bee's text keeps its own place on the screen, clear of the table's rows.
  if (bee) hr->SetAnchoredPosition({0, t.Float("hintY", 0, -960, 960)});
  auto* bubble = hint->AddComponent<Platform::Image>();
  bubble->SetShape(Platform::SpriteShape::RoundedRectangle);
  bubble->SetCornerRadius(36);
  bubble->SetColor({1, 0.97f, 0.88f, 1});
  bubble->SetOutline(6, {0.54f, 0.35f, 0.17f, 1});
  bubble->SetRaycastTarget(false);
  auto textObject = Ui(hint.get(), "Text");
  textObject->GetComponent<Platform::RectTransform>()->StretchToParent(20, 10, 20, 10);
  auto* label = textObject->AddComponent<Platform::TextLabel>();
  label->SetText(text);
  label->SetFontSize(t.Float("fontSize", 40, 8, 120));
  label->SetColor({0.29f, 0.18f, 0.07f, 1});
  label->SetRaycastTarget(false);
  // A tip without words shows no bubble.
  if (text.empty()) hint->SetActive(false);
  // The casts are not checked at run time, so a kind that is not one of the bee's two must create
  // a class derived from TipWithHint.
  if (!bee) {
    static_cast<TipWithHint*>(tip)->hint = hint->handle();
    static_cast<TipWithHint*>(tip)->hintBelowAtTheTop = t.Bool("hintBelowAtTheTop", false);
    return root;
  }
  // The arrow rides on the hole, pointing down at the card under it.
  auto arrow = Ui(hole.get(), "Arrow");
  auto* ar = arrow->GetComponent<Platform::RectTransform>();
  // Anchored to the middle of the hole's top edge, so the arrow stays above the hole when
  // UpdateHeight changes its size.
  ar->SetAnchors({0.5f, 1}, {0.5f, 1});
  ar->SetSizeDelta({70, 56});
  ar->SetAnchoredPosition({0, 44});
  auto* point = arrow->AddComponent<Platform::Image>();
  point->SetShape(Platform::SpriteShape::TriangleDown);
  point->SetColor(t.ColorValue("ringColor", {1, 0.9f, 0.3f, 1}));
  point->SetOutline(4, {0.54f, 0.35f, 0.17f, 1});
  point->SetRaycastTarget(false);
  // Only "bee" gets the text, the arrow and the full-size button through its class; "bee-last"
  // goes past this block and stays open to touches.
  if (auto* rules = dynamic_cast<TipOfBeeMechanic*>(tip)) {
    rules->textContainer = hint->handle();
    rules->arrow = arrow->handle();
    // Over everything, the lit card too: a tap anywhere on the tip closes it.
    auto cover = Ui(root.get(), "Button");
    cover->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    auto* catcher = cover->AddComponent<Platform::Image>();
    catcher->SetColor({0, 0, 0, 0});
    auto* button = cover->AddComponent<Platform::Button>();
    button->SetTargetGraphic(catcher);
    rules->button = SceneObject::HandleOf(button);
  }
  return root;
}
}  // namespace

// The result is a plain pointer that the caller does not own, and it is null without a parent. The
// frame is placed at the parent's centre.
Platform::SceneObject* MakeFrameWithFinger(Platform::SceneObject* parent) {
  if (!parent) return nullptr;
  auto frame = Ui(parent, "FrameWithFinger");
  auto* fr = frame->GetComponent<Platform::RectTransform>();
  fr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  fr->SetSizeDelta({128, 168});
  auto* outline = frame->AddComponent<Platform::Image>();
  outline->SetShape(Platform::SpriteShape::RoundedRectangle);
  outline->SetCornerRadius(18);
  outline->SetColor({1, 1, 1, 0});
  outline->SetOutline(8, {1, 0.9f, 0.3f, 1});
  // Neither the frame nor the finger takes touches, so a tap on the pointed card reaches the card.
  outline->SetRaycastTarget(false);
  auto finger = Ui(frame.get(), "Finger");
  auto* f = finger->GetComponent<Platform::RectTransform>();
  f->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  f->SetSizeDelta({56, 56});
  // The frame reaches 64 to the side and 84 down from its centre, so this puts the finger near its
  // lower right corner.
  f->SetAnchoredPosition({36, -56});
  auto* dot = finger->AddComponent<Platform::Image>();
  dot->SetShape(Platform::SpriteShape::RoundedRectangle);
  dot->SetCornerRadius(35);
  dot->SetColor({1, 0.85f, 0.7f, 1});
  dot->SetOutline(5, {0.45f, 0.3f, 0.2f, 1});
  dot->SetRaycastTarget(false);
  auto* component = frame->AddComponent<FrameWithFinger>();
  component->finger = finger->handle();
  return frame.get();
}

// All tips share one builder, and what sets them apart is the data of each template: kind, text
// and sizes. A new hint therefore needs its name in one of these lists, under the same "Tutorial"
// group, and no code of its own.
void Register() {
  for (const char* name : TutorialFactory::KnownNames()) RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The level start's lessons, named by its configuration.
  for (const char* name : {kLevelStartBetHint, kNewBoosterHint}) RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The player status's intros, named by its view configuration.
  for (const char* name : {kPlayerStatusBadgeHint, kPlayerStatusRankProgressHint, kEditProfileHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The offer wall's introductions.
  for (const char* name : {kOfferWallBadgeHint, kOfferWallMarketHint, kOfferWallMarketSmallHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The master league's start hint.
  RM::ObjectTemplates::Register("Tutorial", kMasterLeagueFtueHint, BuildHintTip);
  for (const char* name :
       {kMasterLeagueFinalScoreTopHint, kMasterLeagueFinalScoreHint, kEndlessLevelsFtueHint, kEndlessLevelsNewGladesHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The invite event's tips.
  for (const char* name : {kViralBadgeHint, kViralRewardHint, kViralInviteButtonHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The coin slots' introduction and their dialog's spotlights.
  for (const char* name : {kSlotsForGoldWidgetHint, kSlotsForGoldSpinHint, kSlotsForGoldBetHint, kSlotsForGoldGemHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The racing event's tips.
  for (const char* name : {kRacingBadgeHint, kRacingBadgeHideHint, kRacingLoseSpotlight, kRacingRacerHint, kRacingRewardsHint,
                           kRacingGuaranteeRewardsHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The first-time duel's tips.
  for (const char* name : {kPvpPlayerScoreHint, kPvpOpponentStartPlayingHint, kPvpOpponentScreenHint, kPvpOpponentReachPlayerHint,
                           kPvpBadgeHint, kPvpRestartEventHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  for (const char* name : {kCollectionBadgeHint, kCollectionAlbumHint, kCollectionAlbumRewardHint, kCollectionCollectionHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  for (const char* name : {kGemHuntTurnCounterHint, kGemHuntTimerCounterHint, kGemHuntWildCardHint, kSlotsTurnCounterHint,
                           kSlotsTimerCounterHint, kSlotsWildCardHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  for (const char* name : {kAdventureBoxBadgeHint, kAdventureBoxBadgeNewSeasonHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  for (const char* name : {kDicesBadgeHint, kSlotsBadgeHint}) RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  for (const char* name : {kVegetablesBadgeHint, kVegetablesGameHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  // The list itself lives with the names, so one added there is registered without a change here.
  for (const char* name : kSquirrelMarketTips) RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
  for (const char* name : {kDicesThrowHint, kDicesBetButtonHint, kDicesPointCounterHint, kDicesLeaderboardHint, kSlotsSpinHint,
                           kSlotsBetButtonHint, kSlotsPointCounterHint, kSlotsLeaderboardHint})
    RM::ObjectTemplates::Register("Tutorial", name, BuildHintTip);
}
}  // namespace TipTemplates

}  // namespace Tillbrook::Game

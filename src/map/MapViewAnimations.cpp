/*
 * Plays the map's opening zoom and map switch as queued steps, and greys the map's pictures up to
 * a fill value. MapZoomClip::Attach builds the zoom as a clip whose last event tells
 * ZoomOutMapAnimation that it has ended; the step holds the touch lock until then.
 * DesaturateOverlayController collects its pictures in Init, shares the fill among them in Update
 * when the value changes, and gives them their colours back in Dispose. The map's tween and zoom
 * settings are checked here as well.
 */
#include "map/MapViewAnimations.h"

#include <cmath>
#include <limits>

#include "core/SceneLockManager.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "resources/ConfigAssetJson.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(MapAnimationsConfig)

void MapAnimationsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<MapAnimationsConfig>& c) {
  // Infinity would pass the comparisons with 0 below, so finiteness is asked for separately.
  const auto finite = [](float v) { return std::isfinite(v); };
  c.That(
      "_firstStartAnimationConfig", &MapAnimationsConfig::firstStartAnimationConfig_,
      [&](const Game::FirstStartAnimationConfig& f) {
        return finite(f.mapScale_) && f.mapScale_ > 0 && finite(f.zoomDuration_) && f.zoomDuration_ >= 0 &&
               finite(f.fadeInDuration_) && f.fadeInDuration_ >= 0;
      },
      "needs a scale above 0 and durations of at least 0");
  c.That(
      "_gladeFocusConfig", &MapAnimationsConfig::gladeFocusConfig_,
      [&](const BaseTweenConfig& t) { return finite(t.duration_) && t.duration_ >= 0; }, "needs a duration of at least 0");
}

// ---- the zoom clip ----

Platform::SceneObject& MapZoomClip::ZoomedObject(RadevoLevelMap& map) {
  // The view the strip scrolls in, so that the zoom keeps the middle of the screen where it is (the
  // strip itself would grow from its left end and carry a far glade off the screen).
  for (Platform::SceneObject* o = map.gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Platform::ScrollRect>()) return *o;
  // A map with no scroll view above it is zoomed itself.
  return map.gameObject();
}

// Has to run before a ZoomOutMapAnimation is made for the map, since that step looks up the
// EventableAnimation in its constructor. A second call finds the clip and returns, so the first
// config stays in force. If the clip cannot be made, the step later finds none and completes at
// once.
void MapZoomClip::Attach(RadevoLevelMap& map, const FirstStartAnimationConfig& config) {
  Platform::SceneObject& object = ZoomedObject(map);
  auto* player = object.GetComponent<Platform::ClipPlayer>();
  if (!player) player = object.AddComponent<Platform::ClipPlayer>();
  if (player->HasClip(kName)) return;
  if (!object.GetComponent<EventableAnimation>()) object.AddComponent<EventableAnimation>();
  const float length = config.ZoomDuration();
  std::string error;
  auto clip = Platform::ClipAsset::Create(kName, length, Platform::ClipWrap::Once, &error);
  if (!clip) {
    Platform::Log::Error("MapZoomClip", "no zoom clip: " + error);
    return;
  }
  // The configured easing, sampled: the clip's curves are keyed, not eased.
  std::vector<std::pair<float, float>> keys;
  constexpr int kSamples = 12;
  for (int i = 0; i <= kSamples; ++i) {
    const float k = static_cast<float>(i) / kSamples;
    const float e = Platform::EvaluateEase(config.ZoomEasingCurve(), k);
    // Starts at MapScale and ends at 1 over 13 keys. With a scale of 1.5, a length of 1.2 and an
    // ease value of 0.5 at the middle key, that key is 1.25 at 0.6 s.
    keys.emplace_back(length * k, config.MapScale() + (1.0f - config.MapScale()) * e);
  }
  for (const char* axis : {"localScale.x", "localScale.y"})
    clip->AddCurve("", "Transform", axis, Platform::AnimationCurve::Linear(keys));
  // The zoom step waits for this label; without the event a playing clip would never complete the
  // step, and touches would stay locked.
  Platform::ClipEvent end;
  end.time = length;
  end.functionName = "OnEvent";
  end.intParameter = static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED);
  clip->AddEvent(end);
  player->AddClip(clip, kName);
}

// ---- zoom-out ----

ZoomOutMapAnimation::ZoomOutMapAnimation(Platform::Handle<RadevoLevelMap> map, SceneLockManager* sceneLockManager,
                                         FirstStartAnimationConfig config)
    : map_(std::move(map)), sceneLockManager_(sceneLockManager), config_(config) {
  if (RadevoLevelMap* m = map_.get())
    animation_ = Platform::SceneObject::HandleOf(MapZoomClip::ZoomedObject(*m).GetComponent<EventableAnimation>());
}

void ZoomOutMapAnimation::OnInitialStart() {
  if (sceneLockManager_) {
    sceneLockManager_->LockTouch(this);
    // Remembers that this step holds the lock, so that Finish and DoDestroy release it once
    // between them.
    locked_ = true;
  }
  EventableAnimation* animation = animation_.get();
  if (!animation || !animation->HasClip(MapZoomClip::kName)) {
    // No clip to wait for: nothing zooms, and the queue must not wait on it.
    Finish();
    return;
  }
  // The listener holds the step weakly: an event that comes after the step has gone is ignored,
  // and the subscription does not keep it alive.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  listener_ = animation->onGotEvent().Add([self](IEventable* sender, LabelsOfAnimation label) {
    if (auto a = self.lock()) static_cast<ZoomOutMapAnimation*>(a.get())->OnGotEvent(sender, label);
  });
  // A clip that does not start sends no end event, so the step finishes here.
  if (!animation->PlayClip(MapZoomClip::kName)) Finish();
}

void ZoomOutMapAnimation::OnGotEvent(IEventable*, LabelsOfAnimation label) {
  if (label == LabelsOfAnimation::ANIMATION_COMPLETED) Finish();
}

// The listener and the touch lock go before OnCompleted, so whatever follows in the queue starts
// without this step's lock.
void ZoomOutMapAnimation::Finish() {
  if (EventableAnimation* animation = animation_.get(); animation && listener_) animation->onGotEvent().Remove(listener_);
  listener_ = 0;
  if (locked_ && sceneLockManager_) sceneLockManager_->UnlockTouch(this);
  locked_ = false;
  OnCompleted();
}

// Does the same release as Finish but reports no completion; after Finish there is nothing left to
// release.
void ZoomOutMapAnimation::DoDestroy() {
  if (EventableAnimation* animation = animation_.get(); animation && listener_) animation->onGotEvent().Remove(listener_);
  listener_ = 0;
  // Cut short while zooming: the touch lock goes with it.
  if (locked_ && sceneLockManager_) sceneLockManager_->UnlockTouch(this);
  locked_ = false;
  BaseAnimation::DoDestroy();
}

// ---- map switch ----

void TrySwitchMapAnimation::OnInitialStart() {
  // With the screen gone nothing is switched, yet the step still completes, so the queue goes on.
  if (RadevoLevelMapScreen* screen = screen_.get()) screen->TrySwitchMap(data_.mapId, false, data_.byProgress);
  OnCompleted();
}

// ---- grey-out ----

namespace {
float AnchoredX(const Platform::Image* image) {
  const auto* rect = image ? image->GetComponent<Platform::RectTransform>() : nullptr;
  return rect ? rect->anchoredPosition().x : 0.0f;
}
// A missing image or rectangle counts as width 0, which SetFill turns into a fill of 0 instead of
// dividing by it.
float WidthOf(const Platform::Image* image) {
  const auto* rect = image ? image->GetComponent<Platform::RectTransform>() : nullptr;
  return rect ? rect->rect().width : 0.0f;
}
}  // namespace

// The width is read once here, so a picture resized later keeps its old measure until the
// controller is disposed and set up again.
DesaturatedImageMeta::DesaturatedImageMeta(Platform::Image* image, bool)
    : desaturatedImage_(Platform::SceneObject::HandleOf(image)), size_(WidthOf(image)) {
  // Greyed until a fill is set: the grey-out material starts with nothing coloured.
  if (image) image->SetGreyFill(0);
}

void DesaturatedImageMeta::SetFill(float totalFillPx) {
  Platform::Image* image = desaturatedImage_.get();
  if (!image) return;
  // Turns pixels into a part of the picture's width: 50 of 200 gives 0.25. The result is not
  // clamped here, so 300 of 200 gives 1.5.
  image->SetGreyFill(size_ > 0 ? totalFillPx / size_ : 0.0f);
}

// Moves the edge of the fill from the background's span into the picture's own. At value 0.5 of a
// 1000 wide parent, a picture at x 200 with no offset gets 300 pixels.
void DesaturatedImageMeta::SetFill(float value, float parentSize, float backgroundOffset) {
  SetFill(value * parentSize - AnchoredX(desaturatedImage_.get()) + backgroundOffset);
}

void DesaturatedImageMeta::Dispose() {
  if (Platform::Image* image = desaturatedImage_.get()) image->ClearGreyFill();
}

// Repeated calls do nothing until Dispose. A fill value set before this call is lost, because it
// is put back to kUnsetFill here.
void DesaturateOverlayController::Init() {
  if (inited_) return;
  fillValue_ = kUnsetFill;
  // The static pictures: grey throughout.
  desaturatedStatic_.clear();
  if (Platform::SceneObject* container = desaturateContainer_.get())
    for (Platform::Image* image : container->GetComponentsInChildren<Platform::Image>(false)) {
      image->SetDesaturated(true);
      desaturatedStatic_.push_back(Platform::SceneObject::HandleOf(image));
    }
  // The background pictures, left to right.
  desaturatedBackgroundImageMetas_.clear();
  Platform::Image* main = background_.get();
  backgroundTotalWidth_ = WidthOf(main);
  backgroundOffset_ = AnchoredX(main);
  if (main) desaturatedBackgroundImageMetas_.emplace_back(main, false);
  for (const auto& handle : AdditionalBackgrounds)
    if (Platform::Image* extra = handle.get()) {
      desaturatedBackgroundImageMetas_.emplace_back(extra, false);
      // The total spans the main picture and the extra ones, and is what a fill value of 1 stands
      // for.
      backgroundTotalWidth_ += desaturatedBackgroundImageMetas_.back().Size();
    }
  CreateTransDesaturatedImagesMeta();
  inited_ = true;
  // Update applies the fill, so the component is switched on once the lists are complete.
  SetEnabled(true);
}

void DesaturateOverlayController::CreateTransDesaturatedImagesMeta() {
  desaturatedTransImageMetas_.clear();
  if (Platform::SceneObject* container = desaturatedTransContainer_.get())
    for (Platform::Image* image : container->GetComponentsInChildren<Platform::Image>(true))
      desaturatedTransImageMetas_.emplace_back(image, false);
}

void DesaturateOverlayController::Update() {
  if (inited_) Apply();
}

void DesaturateOverlayController::Apply() {
  // Nothing positive is smaller than denorm_min, so this skips equal values alone; the slightest
  // change is applied.
  if (std::fabs(fillValue_ - lastFillValue_) < std::numeric_limits<float>::denorm_min()) return;
  lastFillValue_ = fillValue_;
  ++applyCount_;
  const float fillPx = fillValue_ * backgroundTotalWidth_;
  const float mainWidth = desaturatedBackgroundImageMetas_.empty() ? 0.0f : desaturatedBackgroundImageMetas_.front().Size();
  float remaining = fillPx;
  // The fill runs from left to right. Two pictures 1000 wide at 0.75 share 1500 pixels: the first
  // is given all 1500, the second the 500 left over. For pictures beyond the edge the rest goes
  // below 0.
  for (auto& meta : desaturatedBackgroundImageMetas_) {
    meta.SetFill(mainWidth > 0 ? remaining * (meta.Size() / mainWidth) : 0.0f);
    remaining -= meta.Size();
  }
  // These pictures lie over the background, so each works out its part from its own x and not from
  // the running rest.
  for (auto& meta : desaturatedTransImageMetas_) meta.SetFill(fillValue_, backgroundTotalWidth_, backgroundOffset_);
}

// Colours are restored while the lists still hold the pictures, and pictures already destroyed are
// skipped. The last value goes back to kUnsetFill, the mark Init gives the fill value.
void DesaturateOverlayController::Dispose() {
  if (!inited_) return;
  lastFillValue_ = kUnsetFill;
  for (const auto& handle : desaturatedStatic_)
    if (Platform::Image* image = handle.get()) image->SetDesaturated(false);
  desaturatedStatic_.clear();
  for (auto& meta : desaturatedBackgroundImageMetas_) meta.Dispose();
  for (auto& meta : desaturatedTransImageMetas_) meta.Dispose();
  desaturatedBackgroundImageMetas_.clear();
  desaturatedTransImageMetas_.clear();
  inited_ = false;
  SetEnabled(false);
}

// Pictures that outlive the controller would otherwise stay grey.
void DesaturateOverlayController::OnDestroy() { Dispose(); }

}  // namespace Tillbrook::Game

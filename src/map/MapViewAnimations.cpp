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
  const auto finite = [](float v) { return std::isfinite(v); };
  c.That(
      "_firstStartAnimationConfig", &MapAnimationsConfig::_firstStartAnimationConfig,
      [&](const Game::FirstStartAnimationConfig& f) {
        return finite(f._mapScale) && f._mapScale > 0 && finite(f._zoomDuration) && f._zoomDuration >= 0 &&
               finite(f._fadeInDuration) && f._fadeInDuration >= 0;
      },
      "needs a scale above 0 and durations of at least 0");
  c.That(
      "_gladeFocusConfig", &MapAnimationsConfig::_gladeFocusConfig,
      [&](const BaseTweenConfig& t) { return finite(t._duration) && t._duration >= 0; }, "needs a duration of at least 0");
}

// ---- the zoom clip ----

Platform::SceneObject& MapZoomClip::ZoomedObject(RadevoLevelMap& map) {
  // The view the strip scrolls in, so that the zoom keeps the middle of the screen where it is (the
  // strip itself would grow from its left end and carry a far glade off the screen).
  for (Platform::SceneObject* o = map.gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Platform::ScrollRect>()) return *o;
  return map.gameObject();
}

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
    keys.emplace_back(length * k, config.MapScale() + (1.0f - config.MapScale()) * e);
  }
  for (const char* axis : {"localScale.x", "localScale.y"}) clip->AddCurve("", "Transform", axis, Platform::AnimationCurve::Linear(keys));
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
    : _map(std::move(map)), _sceneLockManager(sceneLockManager), _config(config) {
  if (RadevoLevelMap* m = _map.get()) _animation = Platform::SceneObject::HandleOf(MapZoomClip::ZoomedObject(*m).GetComponent<EventableAnimation>());
}

void ZoomOutMapAnimation::OnInitialStart() {
  if (_sceneLockManager) {
    _sceneLockManager->LockTouch(this);
    locked_ = true;
  }
  EventableAnimation* animation = _animation.get();
  if (!animation || !animation->HasClip(MapZoomClip::kName)) {
    // No clip to wait for: nothing zooms, and the queue must not wait on it.
    Finish();
    return;
  }
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  listener_ = animation->onGotEvent().Add([self](IEventable* sender, LabelsOfAnimation label) {
    if (auto a = self.lock()) static_cast<ZoomOutMapAnimation*>(a.get())->OnGotEvent(sender, label);
  });
  if (!animation->PlayClip(MapZoomClip::kName)) Finish();
}

void ZoomOutMapAnimation::OnGotEvent(IEventable*, LabelsOfAnimation label) {
  if (label == LabelsOfAnimation::ANIMATION_COMPLETED) Finish();
}

void ZoomOutMapAnimation::Finish() {
  if (EventableAnimation* animation = _animation.get(); animation && listener_) animation->onGotEvent().Remove(listener_);
  listener_ = 0;
  if (locked_ && _sceneLockManager) _sceneLockManager->UnlockTouch(this);
  locked_ = false;
  OnCompleted();
}

void ZoomOutMapAnimation::DoDestroy() {
  if (EventableAnimation* animation = _animation.get(); animation && listener_) animation->onGotEvent().Remove(listener_);
  listener_ = 0;
  // Cut short while zooming: the touch lock goes with it.
  if (locked_ && _sceneLockManager) _sceneLockManager->UnlockTouch(this);
  locked_ = false;
  BaseAnimation::DoDestroy();
}

// ---- map switch ----

void TrySwitchMapAnimation::OnInitialStart() {
  if (RadevoLevelMapScreen* screen = screen_.get()) screen->TrySwitchMap(data_.mapId, false, data_.byProgress);
  OnCompleted();
}

// ---- grey-out ----

namespace {
float AnchoredX(const Platform::Image* image) {
  const auto* rect = image ? image->GetComponent<Platform::RectTransform>() : nullptr;
  return rect ? rect->anchoredPosition().x : 0.0f;
}
float WidthOf(const Platform::Image* image) {
  const auto* rect = image ? image->GetComponent<Platform::RectTransform>() : nullptr;
  return rect ? rect->rect().width : 0.0f;
}
}  // namespace

DesaturatedImageMeta::DesaturatedImageMeta(Platform::Image* image, bool)
    : _desaturatedImage(Platform::SceneObject::HandleOf(image)), _size(WidthOf(image)) {
  // Greyed until a fill is set: the grey-out material starts with nothing coloured.
  if (image) image->SetGreyFill(0);
}

void DesaturatedImageMeta::SetFill(float totalFillPx) {
  Platform::Image* image = _desaturatedImage.get();
  if (!image) return;
  image->SetGreyFill(_size > 0 ? totalFillPx / _size : 0.0f);
}

void DesaturatedImageMeta::SetFill(float value, float parentSize, float backgroundOffset) {
  SetFill(value * parentSize - AnchoredX(_desaturatedImage.get()) + backgroundOffset);
}

void DesaturatedImageMeta::Dispose() {
  if (Platform::Image* image = _desaturatedImage.get()) image->ClearGreyFill();
}

void DesaturateOverlayController::Init() {
  if (_inited) return;
  _fillValue = kUnsetFill;
  // The static pictures: grey throughout.
  _desaturatedStatic.clear();
  if (Platform::SceneObject* container = _desaturateContainer.get())
    for (Platform::Image* image : container->GetComponentsInChildren<Platform::Image>(false)) {
      image->SetDesaturated(true);
      _desaturatedStatic.push_back(Platform::SceneObject::HandleOf(image));
    }
  // The background pictures, left to right.
  _desaturatedBackgroundImageMetas.clear();
  Platform::Image* main = _background.get();
  _backgroundTotalWidth = WidthOf(main);
  _backgroundOffset = AnchoredX(main);
  if (main) _desaturatedBackgroundImageMetas.emplace_back(main, false);
  for (const auto& handle : AdditionalBackgrounds)
    if (Platform::Image* extra = handle.get()) {
      _desaturatedBackgroundImageMetas.emplace_back(extra, false);
      _backgroundTotalWidth += _desaturatedBackgroundImageMetas.back().Size();
    }
  CreateTransDesaturatedImagesMeta();
  _inited = true;
  SetEnabled(true);
}

void DesaturateOverlayController::CreateTransDesaturatedImagesMeta() {
  _desaturatedTransImageMetas.clear();
  if (Platform::SceneObject* container = _desaturatedTransContainer.get())
    for (Platform::Image* image : container->GetComponentsInChildren<Platform::Image>(true))
      _desaturatedTransImageMetas.emplace_back(image, false);
}

void DesaturateOverlayController::Update() {
  if (_inited) Apply();
}

void DesaturateOverlayController::Apply() {
  if (std::fabs(_fillValue - _lastFillValue) < std::numeric_limits<float>::denorm_min()) return;
  _lastFillValue = _fillValue;
  ++applyCount_;
  const float fillPx = _fillValue * _backgroundTotalWidth;
  const float mainWidth = _desaturatedBackgroundImageMetas.empty() ? 0.0f : _desaturatedBackgroundImageMetas.front().Size();
  float remaining = fillPx;
  for (auto& meta : _desaturatedBackgroundImageMetas) {
    meta.SetFill(mainWidth > 0 ? remaining * (meta.Size() / mainWidth) : 0.0f);
    remaining -= meta.Size();
  }
  for (auto& meta : _desaturatedTransImageMetas) meta.SetFill(_fillValue, _backgroundTotalWidth, _backgroundOffset);
}

void DesaturateOverlayController::Dispose() {
  if (!_inited) return;
  _lastFillValue = kUnsetFill;
  for (const auto& handle : _desaturatedStatic)
    if (Platform::Image* image = handle.get()) image->SetDesaturated(false);
  _desaturatedStatic.clear();
  for (auto& meta : _desaturatedBackgroundImageMetas) meta.Dispose();
  for (auto& meta : _desaturatedTransImageMetas) meta.Dispose();
  _desaturatedBackgroundImageMetas.clear();
  _desaturatedTransImageMetas.clear();
  _inited = false;
  SetEnabled(false);
}

void DesaturateOverlayController::OnDestroy() { Dispose(); }

}  // namespace Tillbrook::Game

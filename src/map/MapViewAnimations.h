#pragma once
// The map's own view animations and their settings: the zoom of the whole map on the first start,
// the step that switches to another map, and the grey-out of a glade's artwork that follows a fill
// value (the part left of the fill in colour, the rest in grey, drawn through the renderer's cached
// grey copy of each picture).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BaseComponent.h"
#include "map/MapMoveManager.h"
#include "platform/anim/Ease.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseConfigAsset.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Image;
}

namespace Tillbrook::Game {

class RadevoLevelMap;
class RadevoLevelMapScreen;
class SceneLockManager;

// The first start's zoom settings, handed to the zoom step; the zoom itself is the map's "Zoom"
// clip, which the map's template makes from these values.
struct FirstStartAnimationConfig {
  float mapScale_ = 1.35f;
  Platform::Ease zoomEasingCurve_ = Platform::Ease::OutCubic;
  float zoomDuration_ = 0.6f;
  float fadeInDuration_ = 0.4f;

  float MapScale() const { return mapScale_; }
  Platform::Ease ZoomEasingCurve() const { return zoomEasingCurve_; }
  float ZoomDuration() const { return zoomDuration_; }
  float FadeInDuration() const { return fadeInDuration_; }

  template <class V>
  void Fields(V& v) {
    v("_mapScale", mapScale_);
    v("_zoomEasingCurve", zoomEasingCurve_);
    v("_zoomDuration", zoomDuration_);
    v("_fadeInDuration", fadeInDuration_);
  }
  bool operator==(const FirstStartAnimationConfig&) const = default;
};

// The map's tween settings: the first start's zoom and the animated glade focus.
class MapAnimationsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(MapAnimationsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  Game::FirstStartAnimationConfig firstStartAnimationConfig_;
  BaseTweenConfig gladeFocusConfig_;

  const Game::FirstStartAnimationConfig& FirstStartAnimationConfig() const { return firstStartAnimationConfig_; }
  const BaseTweenConfig& GladeFocusConfig() const { return gladeFocusConfig_; }

  template <class V>
  void Fields(V& v) {
    v("_firstStartAnimationConfig", firstStartAnimationConfig_);
    v("_gladeFocusConfig", gladeFocusConfig_);
  }
  // A scale at or below 0 would make the map vanish, a negative duration never end: each is
  // reported and replaced.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<MapAnimationsConfig>& c);
};

// The map's "Zoom" clip: the map's view scaled from the first start's map scale down to its own size,
// eased by the configured curve, with the completion label at its end. Made once per map object
// (the map's clip player and evented view are added when missing).
struct MapZoomClip {
  static constexpr const char* kName = "Zoom";
  static void Attach(RadevoLevelMap& map, const FirstStartAnimationConfig& config);
  // What the clip scales: the scroll view holding the strip (the strip itself without one).
  static Platform::SceneObject& ZoomedObject(RadevoLevelMap& map);
};

// "ZOOM_OUT": touch locked while the map's "Zoom" clip plays; unlocked and complete when the clip
// reports its end. A map without the clip completes at once.
class ZoomOutMapAnimation : public BaseAnimation {
 public:
  ZoomOutMapAnimation(Platform::Handle<RadevoLevelMap> map, SceneLockManager* sceneLockManager, FirstStartAnimationConfig config);
  std::string_view ClassName() const override { return "ZoomOutMapAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  void OnGotEvent(IEventable* sender, LabelsOfAnimation label);
  void Finish();

  Platform::Handle<RadevoLevelMap> map_;
  SceneLockManager* sceneLockManager_;
  FirstStartAnimationConfig config_;
  Platform::Handle<EventableAnimation> animation_;
  Platform::HandlerId listener_ = 0;
  bool locked_ = false;
};

// "TRY_SWITCH_MAP": asks the map screen to show another map (without the confirmation) and
// completes in the same frame, whatever the screen does with the request.
class TrySwitchMapAnimation : public BaseAnimation {
 public:
  struct Data {
    int32_t mapId = 0;
    bool byProgress = false;
  };
  TrySwitchMapAnimation(Platform::Handle<RadevoLevelMapScreen> screen, Data data) : screen_(std::move(screen)), data_(data) {}
  std::string_view ClassName() const override { return "TrySwitchMapAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<RadevoLevelMapScreen> screen_;
  Data data_;
};

// One greyed picture: its width, and the fill it shows (a fraction of its own width).
class DesaturatedImageMeta {
 public:
  DesaturatedImageMeta(Platform::Image* image, bool restoreDefault);
  float Size() const { return size_; }
  // The fill in pixels from the picture's left edge.
  void SetFill(float totalFillPx);
  // The fill of the whole artwork (a fraction of parentSize), seen from this picture.
  void SetFill(float value, float parentSize, float backgroundOffset);
  void Dispose();
  Platform::Image* image() const { return desaturatedImage_.get(); }

 private:
  Platform::Handle<Platform::Image> desaturatedImage_;
  float size_ = 0;
};

// The grey-out of a glade's artwork (and of harvest buildings): the background pictures, laid out
// left to right, coloured up to the fill value and grey beyond it; the pictures of the position-
// aware container by where they lie; the static container's pictures grey throughout. The fill is
// a fraction of the whole artwork's width; clips or code set it.
class DesaturateOverlayController : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kUnsetFill = -1.5f;
  std::string ClassName() const override { return "DesaturateOverlayController"; }

  // Scene settings.
  Platform::Handle<Platform::Image> background_;
  std::vector<Platform::Handle<Platform::Image>> AdditionalBackgrounds;
  Platform::Handle<Platform::SceneObject> desaturateContainer_;
  Platform::Handle<Platform::SceneObject> DesaturatedTransContainer() const { return desaturatedTransContainer_; }
  void SetDesaturatedTransContainer(Platform::Handle<Platform::SceneObject> c) { desaturatedTransContainer_ = std::move(c); }

  float fillValue() const { return fillValue_; }
  void SetFillValue(float value) { fillValue_ = value; }
  bool inited() const { return inited_; }

  void Init();
  void Clear() { lastFillValue_ = kUnsetFill; }
  void Dispose();
  void RefreshFillValue() { fillValue_ -= 0.001f; }
  void CreateTransDesaturatedImagesMeta();
  // How many times the pictures' fills were set (one per frame in which the fill changed).
  int applyCount() const { return applyCount_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Apply();

  Platform::Handle<Platform::SceneObject> desaturatedTransContainer_;
  float fillValue_ = kUnsetFill;
  float lastFillValue_ = kUnsetFill;
  float backgroundTotalWidth_ = 0;
  float backgroundOffset_ = 0;
  bool inited_ = false;
  std::vector<DesaturatedImageMeta> desaturatedBackgroundImageMetas_;
  std::vector<DesaturatedImageMeta> desaturatedTransImageMetas_;
  std::vector<Platform::Handle<Platform::Image>> desaturatedStatic_;
  int applyCount_ = 0;
};

}  // namespace Tillbrook::Game

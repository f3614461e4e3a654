#pragma once
// The full-screen picture behind a game screen's table (the round, the map): the background
// component of a template, the factory that knows the templates by name, and the manager a screen
// creates to show its background by id, blur it while the round's interface leaves, and dim it while
// effects play. Dimming is shared: every holder dims with its own key and releases with the same
// key, and the picture returns to full colour only when the last holder has released it.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Canvas;
class ClipPlayer;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

// The background component on a template's root object.
class Background : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kAssetType = "Background";
  static constexpr const char* kBlurClip = "Blur";
  std::string ClassName() const override { return "Background"; }

  int32_t id = 0;
  // The blurred variant (optional), the picture, and the clip player holding "Blur" (optional).
  Platform::Handle<Platform::SceneObject> blurBackground_;
  Platform::Handle<Platform::Image> normalBackground_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Color fadedColor{0.6f, 0.6f, 0.6f, 1};
  // The run-time pictures the template painted for this instance; released with it.
  std::vector<std::string> ownedTextures;
  // Paints the blurred variant's picture, where a template leaves that until the first blur (most
  // backgrounds are never blurred); called once, by Blur.
  std::function<void(Background&)> paintBlur;

  void Init();
  void Blur();
  // Tweens the picture's colour over a second to the dimmed colour (true) or back to white.
  void Fade(bool fadeOut);
  static constexpr float kFadeSeconds = 1.0f;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Platform::Tween fade_;
};

// The background templates by name; only names whose lower-cased form contains "background" are
// kept, and a later template of a name replaces the earlier.
class BackgroundFactory {
 public:
  // Builds the template's object under the parent and answers its background component.
  using Builder = std::function<Background*(Platform::SceneObject& parent)>;

  void AddAsset(const std::string& name, Builder builder);
  // An instance of the named template under the parent, its object on the engine layer given;
  // none for an unknown name.
  Background* CreateBackground(const std::string& name, Platform::SceneObject& parent, int layerID) const;
  std::vector<std::string> GetBackgroundNames() const;
  bool HasBackground(const std::string& name) const;
  // The templates are built by code and hold nothing loaded: each instance owns its pictures and
  // releases them when it goes. Kept so that the manager's order of work stays that of a loader.
  void Unload(const std::string& name) { (void)name; }

 private:
  std::vector<std::pair<std::string, Builder>> map_;
};

// A game screen's background for the screen's lifetime.
class BackgroundManager {
 public:
  // The engine layer backgrounds live on (nothing picks them).
  static constexpr int kUnselectableLayer = 31;

  explicit BackgroundManager(std::shared_ptr<BackgroundFactory> factory);
  virtual ~BackgroundManager() = default;

  // Shows the background of the id in the container (the last template when the id has none);
  // a second call with the same id keeps the picture and only sets it up again.
  void Init(Platform::SceneObject* container, int32_t backgroundId, float aspect, Platform::Canvas* canvasScaler);
  virtual void UpdateView(const std::string& asset);
  // Destroys every child of the container, last first.
  void Clear();
  void BlurBackground();
  // Reference-counted dimming: the first holder dims, the last release restores.
  void FadeBackground(bool fadeOut, const void* caller);
  virtual std::string GetBackgroundName() const;
  virtual void Destroy() {}

  Background* background();
  bool isInited() const { return isInited_; }
  int32_t backgroundId() const { return backgroundId_; }
  size_t fadeCallerCount() const { return fadeCallers_.size(); }

 protected:
  std::shared_ptr<BackgroundFactory> factory_;

 private:
  int32_t backgroundId_ = 0;
  std::string lastBackgroundName_;
  Platform::Handle<Platform::SceneObject> container_;
  bool isInited_ = false;
  Platform::Handle<Platform::Canvas> canvasScaler_;
  Platform::Handle<Background> background_;
  std::set<const void*> fadeCallers_;
};

// The first level's background: the story's own picture, whatever background the level asks for.
class NarrativeBackgroundManager : public BackgroundManager {
 public:
  static constexpr const char* kBackgroundName = "Background_narrative";
  using BackgroundManager::BackgroundManager;
  void UpdateView(const std::string& asset) override;
  std::string GetBackgroundName() const override { return kBackgroundName; }
};

}  // namespace Tillbrook::Game

#pragma once
// The loading screen's view: a progress bar with a percentage, a second bar for bundle downloads and
// a rotating hint in the player's language. It listens to the loading tracker's progress and to the
// resource module's download events.
//
// Hints: a language without hints falls back to English (with an error in the log); with no English
// hints either, no hint is shown. Download bar: the value stays within 0..1 and never moves back
// while one bundle downloads; with no announced size (0 bytes) the bar is not moved.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseAssetComponent.h"
#include "services/localization/Locale.h"

namespace Platform {
class Canvas;
class Image;
class TextLabel;
}  // namespace Platform
namespace Corvanta::Core::Trackers {
class LoadingTracker;
}
namespace Corvanta::Core::ResourceManagement {
class BaseResourceManager;
namespace Data {
class BundleInfo;
}
}  // namespace Corvanta::Core::ResourceManagement

namespace Tillbrook::Game {

class ProgressBar;

class Preloader : public Corvanta::Core::ResourceManagement::BaseAssetComponent {
 public:
  static constexpr const char* kAssetType = "Preloader";
  static constexpr float kHintSeconds = 10.0f;
  using BundleInfoPtr = std::shared_ptr<Corvanta::Core::ResourceManagement::Data::BundleInfo>;
  using HintsMap = std::map<Locale, std::vector<std::string>>;

  Platform::Handle<Platform::Image> background_;
  // The canvas whose width-or-height match fits the background to the screen.
  Platform::Handle<Platform::Canvas> canvasScaler_;
  Platform::Handle<ProgressBar> progressBar;
  Platform::Handle<ProgressBar> downloadProgressBar;
  Platform::Handle<Platform::TextLabel> progressText_;
  Platform::Handle<Platform::TextLabel> hintText_;
  HintsMap hintsMap_;
  // The background picture's width over its height.
  float backgroundAspect = 1080.0f / 1920.0f;

  void SetResourceManager(Corvanta::Core::ResourceManagement::BaseResourceManager* resources);

  Platform::Event<> OnCompleted;
  bool onCompleted() const { return onCompleted_; }

  void Show(Corvanta::Core::Trackers::LoadingTracker* loadingTracker);
  void OnUpdate(float progress);
  void Hide();
  void InitBackground();

  // The resource module's download events.
  void OnPrepareResourcesDownloading(const std::vector<BundleInfoPtr>& bundles);
  void OnDownloadingResourcesProgress(const BundleInfoPtr& bundle, float loaded);

  const std::string& currentHint() const { return currentHint_; }
  bool IsBound() const { return dataProvider_ != nullptr; }
  float totalSize() const { return totalSize_; }
  float totalLoaded() const { return totalLoaded_; }
  std::string assetType() const override { return kAssetType; }

  std::string ClassName() const override { return "Preloader"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The first hint is the game's draw; the later ones, which come as often as the loading's time
  // allows, are the preloader's own, so that a slower or faster start leaves the game's sequence
  // (and with it a seeded session) as it is.
  void ShowHint(Platform::RandomGenerator& draws);
  void Unbind();

  bool onCompleted_ = false;
  Corvanta::Core::Trackers::LoadingTracker* dataProvider_ = nullptr;
  Platform::Handle<Platform::Component> dataProviderHandle_;
  Platform::HandlerId loadingHandler_ = 0;
  Corvanta::Core::ResourceManagement::BaseResourceManager* resourceManager_ = nullptr;
  Platform::Handle<Platform::Component> resourceManagerHandle_;
  Platform::HandlerId prepareHandler_ = 0, progressHandler_ = 0;
  double nextHintTime_ = 0;
  Platform::RandomGenerator laterHints_;
  std::vector<BundleInfoPtr> bundles_, loadedBundles_;
  float totalSize_ = 0;
  float totalLoaded_ = 0;
  const void* lastBundle_ = nullptr;
  float lastBundleValue_ = 0;
  std::string currentHint_;
};

}  // namespace Tillbrook::Game

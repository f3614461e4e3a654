#pragma once
// Asset providers: what the resource module starts by the build's resource mode. The embedded
// provider serves the application's own resources; the bundle providers load bundles (packaged,
// cached or downloaded) and hand them to the asset users.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "resources/AssetSource.h"
#include "resources/BundleInfo.h"
#include "resources/BundleWrapper.h"
#include "services/AnalyticsEvent.h"

namespace Platform {
class HttpClient;
}

namespace Corvanta::Core::ResourceManagement {

using Build::AssetPacking;
using Json = nlohmann::ordered_json;

// The mode's name as analytics writes it ("embeded", "localBundles", "remoteBundles").
const char* AssetPackingName(AssetPacking mode);

class IAssetLoadingEventsDispatcher {
 public:
  virtual ~IAssetLoadingEventsDispatcher() = default;
  Platform::Event<const Data::BundleInfoList&> OnPrepareResourceDownloading;
  Platform::Event<const Data::BundleInfoPtr&, float> OnDownloadingResourcesProgress;
  Platform::Event<float> OnLoadResourcesProgress;
};

class IAssetProvider : public IAssetLoadingEventsDispatcher {
 public:
  // Receives the descriptor of the loaded bundle, or nothing.
  using OnComplete = std::function<void(Data::BundleInfoPtr)>;

  virtual Platform::Routine LoadResources() = 0;
  virtual Platform::Routine LoadResource(std::string resourceName, OnComplete onComplete) = 0;
  virtual Platform::Routine ReloadResource(std::string resourceName) = 0;
  virtual void UnloadResource(const std::string& resourceName) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void OnAppInitialized() = 0;
  virtual bool IsAvailableResourcePack(const std::string& resourceName) const = 0;
  virtual void Init() = 0;
};

using AssetsUsers = std::vector<IAssetsUser*>;

// What the providers need of the world: the resource module's settings and services.
struct ResourceContext {
  AssetPacking mode = AssetPacking::localBundles;
  bool console = false;                // informational log lines
  std::string appVersion;              // the application's version text
  std::filesystem::path packagedData;  // holds "Bundles/" and "Resources/"
  std::filesystem::path resources;     // the application's own resources (embedded maps in "Temp")
  std::filesystem::path cacheFolder;   // the download cache
  BundleUsageMode defaultUsageMode = BundleUsageMode::Static;

  // The current start-up summary's bundle list; nothing when there is no summary.
  std::function<const Data::BundleInfoList*()> summaryBundles;
  // Sends an analytics event; unset: nothing is sent.
  std::function<void(const Analytics::HACustomEvent&)> analytics;
  // Runs a routine on the resource module's object (the sweep, preloads).
  std::function<Platform::RoutineHandle(Platform::Routine)> startRoutine;

  // Downloads go through this client; when the module made it itself it also polls it.
  std::shared_ptr<Platform::HttpClient> http;
  bool pollHttp = false;
  // Time-outs of one bundle download.
  int downloadConnectTimeoutMs = 10000;
  int downloadTimeoutMs = 120000;

  void SendAnalytics(const Analytics::HACustomEvent& event) const;
};

}  // namespace Corvanta::Core::ResourceManagement

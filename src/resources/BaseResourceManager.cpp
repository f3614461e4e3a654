/*
 * Runs the start-up load of assets as one coroutine on the module. It records the module as the
 * current instance, settles the context, collects the asset users and makes a provider: embedded
 * directly, or a bundle provider once the packaged description has been read. While the provider
 * loads, its events are forwarded to this module's own. Afterwards the factories are initialised,
 * then the provider is told, and last the module takes its initialised state from the provider.
 * The factory list and the instance pointer are shared by the whole process, while the settings
 * travel in a context object shared with the provider.
 */
#include "resources/BaseResourceManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/BaseAppManager.h"
#include "core/GameConfig.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Files.h"
#include "resources/BundlesAssetProvider.h"
#include "resources/EmbeddedAssetProvider.h"
#include "resources/ResourceHost.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

// Independent of any module: factories can be registered before one exists and stay listed after
// it is destroyed, until ClearFactories.
std::vector<std::shared_ptr<BaseFactory>>& FactoryList() {
  static std::vector<std::shared_ptr<BaseFactory>> list;
  return list;
}

BaseResourceManager*& Instance() {
  static BaseResourceManager* instance = nullptr;
  return instance;
}

constexpr std::string_view kBaseResourceManagerArea = "Resources::";

}  // namespace

const char* AssetPackingName(AssetPacking mode) {
  switch (mode) {
    case AssetPacking::embeded: return "embeded";
    case AssetPacking::localBundles: return "localBundles";
    case AssetPacking::remoteBundles: return "remoteBundles";
  }
  // Reached only by a value outside the enumerators, for instance one cast from an integer.
  return "embeded";
}

void ResourceContext::SendAnalytics(const Analytics::HACustomEvent& event) const {
  if (analytics) analytics(event);
}

Platform::SceneObject* ResourceModuleNode() {
  BaseResourceManager* m = Instance();
  return m && m->HasOwner() ? &m->gameObject() : nullptr;
}

// False means that the routine was not started and is dropped; this happens before a module's Init
// has begun, after it is gone, or when it has no owner object.
bool StartOnResourceModule(Platform::Routine routine) {
  BaseResourceManager* m = Instance();
  if (!m || !m->HasOwner()) return false;
  m->StartRoutine(std::move(routine), "BaseResourceManager.Preload");
  return true;
}

BaseResourceManager::BaseResourceManager() : context_(std::make_shared<ResourceContext>()) {}

BaseResourceManager::~BaseResourceManager() {
  // The comparison matters when a newer module has taken the place: destroying the older one must
  // not clear the newer one's registration.
  if (Instance() == this) Instance() = nullptr;
}

void BaseResourceManager::OnDestroy() {
  if (Instance() == this) Instance() = nullptr;
  BaseAppModule::OnDestroy();
}

void BaseResourceManager::AddFactory(std::shared_ptr<BaseFactory> factory) {
  // Null is ignored, but duplicates are not filtered here. A factory added twice is fed once,
  // since InitRoutine drops repeated users, yet its Init runs twice.
  if (factory) FactoryList().push_back(std::move(factory));
}

const std::vector<std::shared_ptr<BaseFactory>>& BaseResourceManager::factories() { return FactoryList(); }

void BaseResourceManager::ClearFactories() { FactoryList().clear(); }

BaseResourceManager* BaseResourceManager::instance() { return Instance(); }

void BaseResourceManager::SetInstance() { Instance() = this; }

void BaseResourceManager::SetSummary(Structure::IAppModule* summaryModule, std::function<const Data::BundleInfoList*()> bundles) {
  // Kept as a plain pointer without ownership, so the summary module has to stay alive while
  // dependencies() may hand it out.
  summaryManager_ = summaryModule;
  context_->summaryBundles = std::move(bundles);
}

void BaseResourceManager::SetFolders(std::filesystem::path packagedData, std::filesystem::path resources,
                                     std::filesystem::path dataFolder) {
  packagedData_ = std::move(packagedData);
  resources_ = std::move(resources);
  dataFolder_ = std::move(dataFolder);
}

void BaseResourceManager::SetAnalytics(std::function<void(const Analytics::HACustomEvent&)> send) {
  context_->analytics = std::move(send);
}

void BaseResourceManager::SetHttpClient(std::shared_ptr<Platform::HttpClient> client, bool pollEveryFrame) {
  context_->http = std::move(client);
  // True makes the waiting loop in ReadDescription call Poll itself; false relies on the client
  // being polled elsewhere.
  context_->pollHttp = pollEveryFrame;
}

void BaseResourceManager::OverrideBuildSettings(AssetPacking mode, bool console, std::string appVersion) {
  buildOverridden_ = true;
  overrideMode_ = mode;
  overrideConsole_ = console;
  overrideVersion_ = std::move(appVersion);
}

// Runs at the start of Init, so the setters must be called before it: folders and overrides given
// later do not reach the context of this start.
void BaseResourceManager::PrepareContext() {
  ResourceContext& c = *context_;
  if (buildOverridden_) {
    c.mode = overrideMode_;
    c.console = overrideConsole_;
    c.appVersion = overrideVersion_;
  } else {
    const auto& build = Build::GameConfig::buildConfig();
    c.mode = build.resources;
    c.console = build.console;
    c.appVersion = build.version;
  }
  c.packagedData = packagedData_;
  // The first non-empty choice wins: the folder given to SetFolders, then the build's folder, then
  // "Resources" in the packaged data. With packaged data "data" and neither of the others, the
  // result is "data/Resources".
  if (!resources_.empty())
    c.resources = resources_;
  else if (!Build::GameConfig::ResourcesFolder().empty())
    c.resources = Build::GameConfig::ResourcesFolder();
  else if (!packagedData_.empty())
    c.resources = packagedData_ / "Resources";
  // A data folder "save" gives "save/Cache/Bundles"; an empty one leaves the cache folder empty
  // instead of producing a relative path.
  c.cacheFolder = dataFolder_.empty() ? std::filesystem::path() : dataFolder_ / "Cache" / "Bundles";
  c.defaultUsageMode = DefaultBindleUsageMode();
  if (!c.startRoutine) {
    c.startRoutine = [this](Platform::Routine r) { return StartRoutine(std::move(r), "BundlesGarbageCollector"); };
  }
}

std::vector<Structure::IAppModule*> BaseResourceManager::dependencies() const {
  if (!summaryManager_) return {};
  return {summaryManager_};
}

bool BaseResourceManager::IsAvailableResourcePack(const std::string& resourceName) const {
  // Also false before a provider exists.
  return provider_ && provider_->IsAvailableResourcePack(resourceName);
}

Platform::Routine BaseResourceManager::Init() { return InitRoutine(this); }

// Static with a plain pointer, which the coroutine uses after each suspension: the module has to
// outlive the routine.
Platform::Routine BaseResourceManager::InitRoutine(BaseResourceManager* self) {
  self->SetInstance();
  self->PrepareContext();

  // Factories first, in registration order, then the modules that take assets themselves; an
  // object met twice keeps its first place.
  self->assetsUsers_.clear();
  auto add = [self](IAssetsUser* user) {
    if (user && std::find(self->assetsUsers_.begin(), self->assetsUsers_.end(), user) == self->assetsUsers_.end())
      self->assetsUsers_.push_back(user);
  };
  for (const auto& f : FactoryList()) add(f.get());
  // The cast gives null for modules that take no assets, and add skips those.
  for (Structure::IAppModule* m : Structure::BaseAppManager::modules()) add(dynamic_cast<IAssetsUser*>(m));

  if (self->context_->mode == AssetPacking::embeded) {
    self->provider_ = std::make_shared<Loaders::EmbeddedAssetProvider>(self->assetsUsers_, self->context_);
  } else {
    // Awaited because reading the description may take several frames; provider_ is set inside
    // this routine.
    co_await self->CreateBundleAssetProvider();
  }
  if (!self->provider_) {
    // Leaving here skips the factories' Init and does not mark the module as initialised.
    Platform::Log::Error(kBaseResourceManagerArea, "No asset provider could be made; no assets are loaded");
    co_return;
  }
  // The local copy keeps the provider alive across the waits and lets the handlers be removed from
  // the same object they were added to.
  auto provider = self->provider_;
  // Subscribed before LoadResources, so that events raised during the call itself are forwarded
  // too.
  const Platform::HandlerId prepare = provider->OnPrepareResourceDownloading.Add(
      [self](const Data::BundleInfoList& list) { self->OnPrepareResourceDownloading.Invoke(list); });
  const Platform::HandlerId progress = provider->OnDownloadingResourcesProgress.Add(
      [self](const Data::BundleInfoPtr& info, float p) { self->OnDownloadingResourcesProgress.Invoke(info, p); });
  const Platform::HandlerId loaded = provider->OnLoadResourcesProgress.Add([self](float p) { self->SetLoadedPercent(p); });

  Platform::Routine load = provider->LoadResources();
  if (load.Valid())
    co_await std::move(load);
  else
    co_await Platform::NextFrame{};  // a provider that did its work at once: go on next frame

  provider->OnPrepareResourceDownloading.Remove(prepare);
  provider->OnDownloadingResourcesProgress.Remove(progress);
  provider->OnLoadResourcesProgress.Remove(loaded);

  // Iterates over a copy: a factory whose Init registers another would grow the shared list and
  // invalidate its iterators.
  const auto factories = FactoryList();
  for (const auto& f : factories) f->Init();
  provider->OnAppInitialized();
  // A provider that does not report itself loaded leaves the module uninitialised, although the
  // factories' Init has run.
  self->SetIsInitialized(provider->IsLoaded());
}

Platform::Routine BaseResourceManager::GetEmbeddedBundlesInfo(std::shared_ptr<Data::BundleDictionary> dictionary) {
  return ReadDescription(this, std::move(dictionary));
}

// Adds entries to the caller's dictionary. On a failed read or a text that is not a JSON object it
// logs and returns with nothing added, and the start-up continues with the bundles known from
// elsewhere.
Platform::Routine BaseResourceManager::ReadDescription(BaseResourceManager* self,
                                                       std::shared_ptr<Data::BundleDictionary> dictionary) {
  const ResourceContext& ctx = *self->context_;
  const std::string location = (ctx.packagedData / "Bundles" / "description.json").string();
  std::string text;
  bool ok = false;
  if (location.find("://") != std::string::npos) {
    // The packaged data lies inside an application package: fetched like any address.
    auto http = ctx.http ? ctx.http : std::make_shared<Platform::HttpClient>();
    // A client made here has nobody else to drive it, so it is polled in this loop.
    const bool poll = ctx.http ? ctx.pollHttp : true;
    Platform::HttpRequestHandle handle = http->Get(location);
    while (true) {
      if (poll) http->Poll();
      // Tested before the wait, so a request that finished during Poll costs no further frame.
      if (handle.IsDone()) break;
      co_await Platform::NextFrame{};
    }
    const Platform::HttpResponse* r = handle.Response();
    if (r && r->IsSuccess()) {
      text = r->body;
      ok = true;
    } else {
      Platform::Log::Error(kBaseResourceManagerArea, "The packaged description " + location + " could not be fetched");
    }
  } else {
    auto read = Platform::ReadFile(location);
    if (read) {
      text = std::move(*read);
      ok = true;
    } else {
      Platform::Log::Error(kBaseResourceManagerArea, "The packaged description cannot be read: " + read.error);
    }
  }
  if (!ok) co_return;
  auto json = Platform::ParseJson(text);
  if (!json || !json->is_object()) {
    Platform::Log::Error(kBaseResourceManagerArea,
                         "The packaged description is not a description file" + (json ? std::string() : ": " + json.error));
    co_return;
  }
  const auto description = Data::BundlesPackDescription::FromJson(*json);
  if (ctx.console) Platform::Log::Info(kBaseResourceManagerArea, "Embedded pack: " + description.commit);
  for (const auto& d : description.bundles) dictionary->Set(d);
}

Platform::Routine BaseResourceManager::CreateBundleAssetProvider() { return CreatePlainProvider(this); }

Platform::Routine BaseResourceManager::CreatePlainProvider(BaseResourceManager* self) {
  auto dictionary = std::make_shared<Data::BundleDictionary>();
  co_await self->GetEmbeddedBundlesInfo(dictionary);
  Data::BundleInfoList remote;
  // The remote list stays empty when no reader is set or the reader answers null; otherwise it is
  // copied, so the provider is not built on a pointer into the summary.
  if (self->context_->summaryBundles)
    if (const Data::BundleInfoList* list = self->context_->summaryBundles()) remote = *list;
  auto provider = std::make_shared<Loaders::BundlesAssetProvider>(self->assetsUsers_, remote, *dictionary, self->context_);
  provider->Init();
  // Published after Init, so code that asks for the provider in the meantime does not meet a
  // half-prepared one.
  self->provider_ = provider;
}

}  // namespace Corvanta::Core::ResourceManagement

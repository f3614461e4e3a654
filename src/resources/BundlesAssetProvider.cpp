/*
 * Turns bundle descriptors into loaded archives and hands the resulting wrappers to the asset
 * users. LoadResources runs the remote list first when the mode asks for it and falls back to the
 * main list. Each descriptor gets a wrapper whose loader leads back into LoadBundle, which picks
 * the local or the remote route from the isLocal flag set just before. Coroutines and shared state
 * stay on the main thread, while reading, hashing and opening archives run on worker tasks that
 * get copies of what they need. Init has to run before LoadResources for a stored list to be used,
 * and OnAppInitialized comes last, as it releases DontDestroy archives and starts the sweep.
 */
#include "resources/BundlesAssetProvider.h"

#include <nlohmann/json.hpp>

#include "core/BaseAppManager.h"
#include "platform/codec/Digest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Files.h"
#include "resources/BundleListStore.h"

namespace Corvanta::Core::ResourceManagement::Loaders {
namespace {

using Data::BundleInfoList;
using Data::BundleInfoPtr;
using LoadedSlot = std::shared_ptr<std::shared_ptr<LoadedBundle>>;

// Changes only the ASCII letters A to Z, so the result does not depend on the locale and other
// bytes pass through untouched: "Main_01" becomes "main_01".
std::string BundlesAssetProviderLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// What one file must be: its size and the SHA-256 hex of its bytes.
struct FileCheck {
  // Read by ReadChecked only; CheckBytes works on bytes already in memory and ignores it.
  std::filesystem::path path;
  std::int64_t size = 0;
  std::string hash;
  // Names the bundle in error texts, so a refused cached copy can be told from the packaged file.
  std::string label;
};

// An empty hash is a refusal, not a pass, so a descriptor without one can never load. The size is
// compared before hashing because it is the cheaper test and gives a clearer message.
Platform::Status CheckBytes(std::string_view bytes, const FileCheck& c) {
  if (c.hash.empty()) return Platform::Failure{c.label + " has no hash in its descriptor to be checked against"};
  if (static_cast<std::int64_t>(bytes.size()) != c.size)
    return Platform::Failure{c.label + " has " + std::to_string(bytes.size()) + " bytes where its descriptor says " +
                             std::to_string(c.size)};
  auto sha = Platform::Sha256(Platform::AsBytes(bytes));
  if (!sha) return Platform::Failure{sha.error};
  // Lowering the descriptor's hash makes its letter case irrelevant: "AB12" is compared as "ab12".
  if (Platform::ToHex(*sha, false) != BundlesAssetProviderLower(c.hash))
    return Platform::Failure{c.label + " does not match the hash of its descriptor"};
  return Platform::OkStatus();
}

// The check comes before Open, so the archive reader never indexes bytes that differ from the
// descriptor.
Platform::Result<std::shared_ptr<BundleArchive>> OpenChecked(std::string bytes, const FileCheck& c) {
  if (auto s = CheckBytes(bytes, c); !s) return Platform::Failure{s.error};
  return BundleArchive::Open(std::move(bytes), c.label);
}

Platform::Result<std::shared_ptr<BundleArchive>> ReadChecked(const FileCheck& c) {
  auto bytes = Platform::ReadFile(c.path);
  if (!bytes) return Platform::Failure{bytes.error};
  return OpenChecked(std::move(*bytes), c);
}

// What the worker reports for a local load. A refusal and an archive can both be set: the cached
// copy failed its check and the packaged file then loaded. The error field describes the packaged
// file or a failed task.
struct LocalOutcome {
  std::shared_ptr<BundleArchive> archive;
  bool fromCache = false;
  std::string cacheRefusal;  // set when a cached copy was refused
  std::string error;
};

// What the worker reports for a download. An error means there is no archive; a cache warning can
// accompany a usable one.
struct RemoteOutcome {
  std::shared_ptr<BundleArchive> archive;
  std::string error;
  std::string cacheWarning;
};

// File reads, hashing and archive indexing run on a worker task, so no frame waits for them.
template <class T>
std::shared_ptr<Platform::Task<T>> RunWork(std::function<T()> work) {
  return Platform::Engine::Current().Tasks().Run<T>(std::move(work));
}

// Decides whether a download is worth repeating. Status 503 is, because the server may recover;
// status 404 is not, since asking again would bring the same answer.
bool IsTransient(const Platform::HttpResponse& r) {
  switch (r.error) {
    case Platform::HttpError::Connection:
    case Platform::HttpError::Timeout:
    case Platform::HttpError::Protocol: return true;
    case Platform::HttpError::None: return r.status >= 500;
    default: return false;
  }
}

// Transport errors take precedence, because a status means little when the exchange itself did not
// complete.
std::string ResponseError(const Platform::HttpResponse& r) {
  if (r.error != Platform::HttpError::None)
    return std::string(Platform::HttpErrorName(r.error)) + (r.errorText.empty() ? "" : ": " + r.errorText);
  return "HTTP " + std::to_string(r.status);
}

}  // namespace

std::vector<Analytics::AnalyticsRecord> BundleLoadingMaps(const BundleInfoList& list) {
  std::vector<Analytics::AnalyticsRecord> out;
  out.reserve(list.size());
  for (const auto& d : list) out.push_back({d->name, d->compatibleVersion, d->url});
  return out;
}

// The context must not be null. cache_ reads the folder through the member context_, as the
// parameter has been moved from by then; this relies on context_ being declared before cache_ in
// the class.
BundlesAssetProvider::BundlesAssetProvider(AssetsUsers users, BundleInfoList remoteBundles, Data::BundleDictionary embedded,
                                           std::shared_ptr<ResourceContext> context)
    : assetsUsers_(std::move(users)),
      embeddedBundlesInfo_(std::move(embedded)),
      remoteBundlesInfo_(SafeNamesOnly(remoteBundles, "the start-up list")),
      context_(std::move(context)),
      cache_(context_->cacheFolder) {}

// The sweep holds only a weak reference, so it does not keep the provider alive; stopping it here
// ends it without waiting for its next wake-up.
BundlesAssetProvider::~BundlesAssetProvider() { sweep_.Stop(); }

std::string BundlesAssetProvider::Prefix() const { return std::string("[") + FullClassName() + "] "; }

void BundlesAssetProvider::LogConsole(const std::string& text) const {
  if (context_->console) Platform::Log::Info("", Prefix() + text);
}

void BundlesAssetProvider::LogError(const std::string& text) const { Platform::Log::Error("", Prefix() + text); }

// A non-empty start-up list replaces the stored one. An empty list is never written, so it cannot
// wipe the list kept from an earlier run, which is then read back instead.
void BundlesAssetProvider::Init() {
  if (!remoteBundlesInfo_.empty()) {
    SaveBundlesListInfo(remoteBundlesInfo_, kActualBundlesList);
  } else {
    remoteBundlesInfo_ = SafeNamesOnly(ReadStoredBundlesList(kActualBundlesList, false), kActualBundlesList);
  }
}

// The loader holds the provider weakly. A strong reference would close a cycle, since the provider
// owns the wrappers in currentBundles_ and each wrapper owns its loader. The provider must already
// be owned by a shared_ptr.
BundleWrapper::Loader BundlesAssetProvider::MakeLoader() {
  std::weak_ptr<BundlesAssetProvider> weak = weak_from_this();
  return [weak](BundleInfoPtr info, BundleWrapper::Completion done) -> Platform::Routine {
    if (auto self = weak.lock()) return self->LoadBundle(std::move(info), std::move(done));
    // With the provider gone the completion is still called, so whoever waits for the bundle
    // learns that nothing was loaded.
    if (done) done(nullptr);
    return {};
  };
}

std::shared_ptr<BundleWrapper> BundlesAssetProvider::CreateWrapper(const BundleInfoPtr& info) {
  return std::make_shared<BundleWrapper>(info, context_->defaultUsageMode, MakeLoader());
}

// The users are plain pointers that the provider does not own, so they must still exist whenever a
// wrapper is offered.
void BundlesAssetProvider::OfferToUsers(const std::shared_ptr<BundleWrapper>& wrapper) {
  for (IAssetsUser* user : assetsUsers_) user->AddPackage(wrapper);
}

// Removes wrappers of the same name and appends the new one, so a replaced bundle moves to the
// end. With names [a, b, a] and a new a, firstOnly false gives [b, a], while firstOnly true gives
// [b, a, a].
void BundlesAssetProvider::ReplaceCurrent(const std::shared_ptr<BundleWrapper>& wrapper, bool firstOnly) {
  for (auto it = currentBundles_.begin(); it != currentBundles_.end();) {
    if ((*it)->Info->name == wrapper->Info->name) {
      it = currentBundles_.erase(it);
      if (firstOnly) break;
    } else {
      ++it;
    }
  }
  currentBundles_.push_back(wrapper);
}

// Compares names exactly, unlike IsAvailableResourcePack, which ignores ASCII case.
std::shared_ptr<BundleWrapper> BundlesAssetProvider::FindWrapper(const std::string& name) const {
  for (const auto& w : currentBundles_)
    if (w->Info->name == name) return w;
  return nullptr;
}

// The packaged copy counts only when its version equals the requested one; the same name with
// another version goes on to the cache test. When both copies have the version, the answer is
// local and the cache lookup serves the log alone. Call it on the main thread, as GetHash may
// write to the shared descriptor.
BundleState BundlesAssetProvider::GetBundleState(const BundleInfoPtr& info) {
  const auto version = info->GetHash();
  if (auto packaged = embeddedBundlesInfo_.Find(info->name); packaged && packaged->GetHash() == version) {
    if (cache_.IsCached(info->name, version)) Platform::Log::Debug("", "Cached");
    return BundleState::local;
  }
  if (cache_.IsCached(info->name, version)) return BundleState::cache;
  return BundleState::remote;
}

bool BundlesAssetProvider::IsAvailableResourcePack(const std::string& resourceName) const {
  const std::string wanted = BundlesAssetProviderLower(resourceName);
  for (const auto& w : currentBundles_)
    if (BundlesAssetProviderLower(w->Info->name) == wanted) return true;
  return false;
}

Platform::Routine BundlesAssetProvider::LoadResource(std::string, OnComplete onComplete) {
  if (onComplete) onComplete(nullptr);
  return {};
}

Platform::Routine BundlesAssetProvider::LoadResources() { return LoadResourcesRoutine(shared_from_this()); }

// Taking self by value keeps the provider alive across every suspension, which a plain this
// pointer would not do.
Platform::Routine BundlesAssetProvider::LoadResourcesRoutine(std::shared_ptr<BundlesAssetProvider> self) {
  auto flag = std::make_shared<bool>(false);
  // The flag lives on the heap and is shared with the callback, which LoadBundles calls at the end
  // of its pass; it is read only after the co_await has returned.
  std::function<void(bool)> setFlag = [flag](bool ok) { *flag = ok; };
  const ResourceContext& ctx = *self->context_;
  if (ctx.mode == AssetPacking::remoteBundles && !self->remoteBundlesInfo_.empty()) {
    Analytics::HACustomEvent event("bundlesToLoad");
    event.AddParams("list", BundleLoadingMaps(self->remoteBundlesInfo_));
    event.AddParams("type", AssetPackingName(AssetPacking::remoteBundles));
    ctx.SendAnalytics(event);
    co_await self->LoadBundles(self->remoteBundlesInfo_, setFlag);
    self->LogConsole(std::string("Loading remote bundles: ") + (*flag ? "True" : "False"));
    // Stored only after a pass that did its job, so the last-loaded list never names a set with a
    // failed main bundle.
    if (*flag) SaveBundlesListInfo(self->remoteBundlesInfo_, kLastLoadedBundlesList);
  }
  // Entered when the remote pass failed and also when there was none, because of the mode or an
  // empty list. Bundles that did load in a failed remote pass have replaced the main entries of
  // the same name, so this pass loads them by their remote descriptors.
  if (!*flag) {
    Analytics::HACustomEvent event("bundlesToLoad");
    event.AddParams("list", BundleLoadingMaps(self->embeddedMainBundlesInfo_));
    event.AddParams("type", AssetPackingName(AssetPacking::embeded));
    ctx.SendAnalytics(event);
    // The pass gets its own list, since LoadBundlesRoutine erases from and appends to
    // embeddedMainBundlesInfo_ while it runs.
    BundleInfoList copy = self->embeddedMainBundlesInfo_;
    co_await self->LoadBundles(copy, setFlag);
    self->LogConsole(std::string("Loading local bundles: ") + (*flag ? "True" : "False"));
    if (!*flag) {
      ctx.SendAnalytics(Analytics::HACustomEvent("bundleLoadingFailed"));
      self->LogError("No bundle list could be loaded!");
      // Without the main bundles there are no levels, configurations or templates to start with.
      Corvanta::Core::Structure::BaseAppManager::ReportStartUpFailureOfApp(
          "no bundle could be loaded from the packaged data (the main bundles are missing or damaged; see the errors above)");
    }
  }
  // Main bundles first, so every user sees their assets before the others'.
  const auto current = self->currentBundles_;
  // Both loops walk a copy, so a change to currentBundles_ made during AddPackage cannot
  // invalidate the iteration.
  for (const auto& w : current)
    if (w->Info->isMainBundle) self->OfferToUsers(w);
  for (const auto& w : current)
    if (!w->Info->isMainBundle) self->OfferToUsers(w);
  // Set last, so that IsLoaded turns true only after the users have been offered the bundles.
  self->isLoaded_ = true;
}

Platform::Routine BundlesAssetProvider::LoadBundles(BundleInfoList bundles, std::function<void(bool)> callback) {
  return LoadBundlesRoutine(shared_from_this(), std::move(bundles), std::move(callback));
}

// Loads the bundles one after another, not in parallel. A failed bundle does not stop the pass; it
// only goes to the aborted list. For an empty list the loop is skipped, so there is no division by
// zero, and the callback gets false.
Platform::Routine BundlesAssetProvider::LoadBundlesRoutine(std::shared_ptr<BundlesAssetProvider> self, BundleInfoList bundles,
                                                           std::function<void(bool)> callback) {
  self->loadingBundleNum_ = 0;
  self->loadingBundlesCount_ = static_cast<int>(bundles.size());
  BundleInfoList toDownload;
  for (const auto& d : bundles)
    if (self->GetBundleState(d) == BundleState::remote) toDownload.push_back(d);
  // Announced before the first load, so listeners know the whole set that needs the server in
  // advance.
  self->OnPrepareResourceDownloading.Invoke(toDownload);

  BundleInfoList loaded, aborted;
  bool mainAborted = false;
  for (const auto& d : bundles) {
    ++self->loadingBundleNum_;
    auto wrapper = self->CreateWrapper(d);
    // Asked again here because earlier loads in this pass may have changed the cache. isLocal must
    // be set before Load, as LoadBundleRoutine chooses its route by it.
    const BundleState state = self->GetBundleState(d);
    d->isLocal = state == BundleState::local || state == BundleState::cache;
    self->LogConsole("Loading: " + d->name);
    co_await wrapper->Load();
    if (wrapper->IsLoaded()) {
      self->LogConsole("Bundle loaded: " + d->name);
      auto& main = self->embeddedMainBundlesInfo_;
      // Drops an older descriptor of the same name first, so the list holds one entry per loaded
      // name, and that entry is the version in use.
      std::erase_if(main, [&](const BundleInfoPtr& m) { return m->name == d->name; });
      main.push_back(d);
      self->ReplaceCurrent(wrapper, false);
      loaded.push_back(d);
    } else {
      aborted.push_back(d);
      // A failed wrapper is disposed of and never enters currentBundles_, so a wrapper of that
      // name from an earlier pass stays in place.
      wrapper->Dispose();
      // One failed main bundle makes the whole pass fail: three loaded and one main aborted
      // reports false, but three loaded and one other aborted reports true.
      if (d->isMainBundle) mainAborted = true;
    }
    // Failed bundles count as well, so the value still reaches 1: four bundles report 0.25, 0.5,
    // 0.75 and 1.
    self->OnLoadResourcesProgress.Invoke(static_cast<float>(self->loadingBundleNum_) /
                                         static_cast<float>(self->loadingBundlesCount_));
  }
  Analytics::HACustomEvent complete("bundleLoadingComplete");
  complete.AddParams("loadedList", BundleLoadingMaps(loaded));
  complete.AddParams("abortedList", BundleLoadingMaps(aborted));
  self->context_->SendAnalytics(complete);
  // A start without any bundle, or without one of its main bundles, did not do its job: the caller
  // falls back to the packaged list or reports the failure.
  if (callback) callback(!loaded.empty() && !mainAborted);
}

Platform::Routine BundlesAssetProvider::LoadBundle(BundleInfoPtr info, BundleWrapper::Completion callback) {
  return LoadBundleRoutine(shared_from_this(), std::move(info), std::move(callback));
}

// Tries one route and then the other, and calls the callback once at the end, with null when both
// gave nothing.
Platform::Routine BundlesAssetProvider::LoadBundleRoutine(std::shared_ptr<BundlesAssetProvider> self, BundleInfoPtr info,
                                                          BundleWrapper::Completion callback) {
  auto result = std::make_shared<std::shared_ptr<LoadedBundle>>();
  auto cacheRefused = std::make_shared<bool>(false);
  // The flag keeps its value from the first load. When a Dynamic bundle that was once downloaded
  // is loaded again, it still takes the remote route, which looks in the cache before it
  // downloads.
  if (!info->isLocal) {
    co_await LoadRemoteBundle(self, info, result);
    if (!*result) co_await LoadLocalBundle(self, info, result, LoadBundleTriesAmount, cacheRefused);
  } else {
    co_await LoadLocalBundle(self, info, result, LoadBundleTriesAmount, cacheRefused);
    // The cached copy was refused and nothing packaged stood in: the server has the version.
    if (!*result && *cacheRefused && !info->url.empty()) co_await LoadRemoteBundle(self, info, result);
  }
  if (callback) callback(*result);
}

// Tries the cached copy of the requested version, then the packaged file, up to tryAmount times.
// The slot is filled only on success, and cacheRefused tells the caller that a download may still
// help.
Platform::Routine BundlesAssetProvider::LoadLocalBundle(std::shared_ptr<BundlesAssetProvider> self, BundleInfoPtr info,
                                                        LoadedSlot result, int tryAmount, std::shared_ptr<bool> cacheRefused) {
  // The name becomes part of a file path, so it is checked before the path is built.
  if (!Data::IsSafeBundleName(info->name)) {
    self->LogError("Bundle name refused: not a safe file name");
    co_return;
  }
  const std::string location = (self->context_->packagedData / "Bundles" / info->name).string();
  while (tryAmount > 0) {
    // Decided on the main thread: the descriptors are shared and deriving a cache version writes.
    const auto version = info->GetHash();
    const bool useCache = self->cache_.IsCached(info->name, version);
    // The cached copy must match the requested descriptor, but the packaged file is checked
    // against its own. So when the server's version is out of reach, a packaged copy of another
    // version can stand in without failing the hash check.
    FileCheck cached{self->cache_.PathOf(info->name, version), info->size, info->hash, info->name + " (cached)"};
    BundleInfoPtr packaged = self->embeddedBundlesInfo_.Find(info->name);
    const BundleInfoPtr describedBy = packaged ? packaged : info;
    FileCheck file{location, describedBy->size, describedBy->hash, info->name};
    // Lowered before the work starts, so the warning shows the tries that remain: 2, 1 and 0 when
    // starting from 3.
    --tryAmount;
    // Everything is captured by value, so the worker touches neither the provider nor the shared
    // descriptors.
    std::function<std::shared_ptr<LocalOutcome>()> work = [useCache, cached, file]() {
      auto out = std::make_shared<LocalOutcome>();
      if (useCache) {
        auto a = ReadChecked(cached);
        if (a) {
          out->archive = *a;
          out->fromCache = true;
          return out;
        }
        // No return here: the packaged file is read within the same try.
        out->cacheRefusal = a.error;
      }
      auto a = ReadChecked(file);
      if (a)
        out->archive = *a;
      else
        out->error = a.error;
      return out;
    };
    auto task = RunWork(std::move(work));
    auto done = [task] { return task->IsComplete(); };
    co_await Platform::Until{done};
    // A task that ended without a result becomes an outcome with only an error. It carries no
    // cache refusal, so the cached file is kept and the next try may use it.
    std::shared_ptr<LocalOutcome> outcome =
        task->HasResult() ? task->Result() : std::make_shared<LocalOutcome>(LocalOutcome{nullptr, false, {}, task->Error()});
    // Deleting the refused copy makes IsCached answer anew on the next try, and the flag lets
    // LoadBundleRoutine turn to the server if nothing packaged loads.
    if (!outcome->cacheRefusal.empty()) {
      *cacheRefused = true;
      Platform::Log::Error("", "Cached bundle refused and deleted: " + outcome->cacheRefusal);
      if (auto s = self->cache_.Remove(info->name, version); !s) Platform::Log::Warning("", s.error);
    }
    // The loaded bundle records the descriptor its bytes were checked against: the requested one
    // for a cached copy, otherwise that of the packaged file.
    if (outcome->archive) {
      self->LogConsole("Loaded from streaming assets: " + info->name);
      *result = std::make_shared<LoadedBundle>(outcome->archive, outcome->fromCache ? info : describedBy);
      co_return;
    }
    Platform::Log::Warning("", std::string(self->FullClassName()) + ":: Error loading local " + location + " bundle (" +
                                   std::to_string(tryAmount) + "): " + info->name + ".\n" + outcome->error + "\n " +
                                   info->ToJsonText());
  }
}

// Serves the version from the cache if it can, otherwise downloads, checks, stores and opens it.
// Every failure is logged and leaves the slot empty, which is how LoadBundleRoutine knows to try
// the local route.
Platform::Routine BundlesAssetProvider::LoadRemoteBundle(std::shared_ptr<BundlesAssetProvider> self, BundleInfoPtr info,
                                                         LoadedSlot result) {
  ResourceContext& ctx = *self->context_;
  const BundleState state = self->GetBundleState(info);
  self->LogConsole((state == BundleState::remote ? "Loading from server: " : "Loading from cache: ") + info->name);
  self->LogConsole("Loading from: " + info->url + "test");
  auto remoteError = [&](const std::string& error) {
    self->LogError(std::string(self->FullClassName()) + ":: Error loading remote bundle : " + info->name + "\n error: " + error +
                   " \n " + info->ToJsonText());
  };
  if (!Data::IsSafeBundleName(info->name)) {
    remoteError("the bundle name is not a safe file name");
    co_return;
  }
  const auto version = info->GetHash();
  FileCheck check{self->cache_.PathOf(info->name, version), info->size, info->hash, info->name};

  // A version held by the download cache is served from there without a download.
  if (self->cache_.IsCached(info->name, version)) {
    std::function<std::shared_ptr<LocalOutcome>()> work = [check]() {
      auto out = std::make_shared<LocalOutcome>();
      auto a = ReadChecked(check);
      if (a)
        out->archive = *a;
      else
        out->cacheRefusal = a.error;
      return out;
    };
    auto task = RunWork(std::move(work));
    auto done = [task] { return task->IsComplete(); };
    co_await Platform::Until{done};
    if (task->HasResult() && task->Result()->archive) {
      self->LogConsole("Loading success(" + info->name + ")");
      *result = std::make_shared<LoadedBundle>(task->Result()->archive, info);
      co_return;
    }
    // A refused copy and a failed task are treated alike here: the cached file is deleted and
    // control goes on to the download.
    const std::string why = task->HasResult() ? task->Result()->cacheRefusal : task->Error();
    Platform::Log::Error("", "Cached bundle refused and deleted: " + why);
    if (auto s = self->cache_.Remove(info->name, version); !s) Platform::Log::Warning("", s.error);
  }

  // The address is examined only after the cache, so a cached version loads even when its
  // descriptor has no address.
  if (info->url.empty()) {
    remoteError("the descriptor has no address to download from");
    co_return;
  }
  if (!Data::IsAllowedBundleUrl(info->url)) {
    remoteError("the address is not https (plain http only to this machine)");
    co_return;
  }
  // The client is created on first need and kept in the shared context for later bundles. Setting
  // pollHttp makes the wait loop below drive it.
  if (!ctx.http) {
    ctx.http = std::make_shared<Platform::HttpClient>();
    ctx.pollHttp = true;
  }
  std::string body;
  bool received = false;
  // Only transient errors lead to another attempt, which starts at once; success leaves the loop
  // and other errors end the routine.
  for (int attempt = 1; attempt <= LoadBundleTriesAmount; ++attempt) {
    Platform::HttpRequest request;
    request.method = Platform::HttpMethod::Get;
    request.url = info->url;
    request.connectTimeout = std::chrono::milliseconds(ctx.downloadConnectTimeoutMs);
    request.timeout = std::chrono::milliseconds(ctx.downloadTimeoutMs);
    // A body longer than the descriptor's size is cut short: it would be refused anyway.
    if (info->size > 0) request.maxResponseBytes = static_cast<std::size_t>(info->size) + 1;
    // A reference of its own keeps the client alive across the frames of the transfer, even if the
    // context is given another one.
    std::shared_ptr<Platform::HttpClient> http = ctx.http;
    Platform::HttpRequestHandle handle = http->Send(std::move(request));
    // Polls once per frame and yields in between, so the application keeps running during the
    // transfer. The test follows the poll, so a finished request does not wait one more frame.
    while (true) {
      if (ctx.pollHttp) http->Poll();
      if (handle.IsDone()) break;
      self->OnDownloadingResourcesProgress.Invoke(info, handle.Progress());
      co_await Platform::NextFrame{};
    }
    self->OnDownloadingResourcesProgress.Invoke(info, 1.0f);
    const Platform::HttpResponse* response = handle.Response();
    if (response && response->IsSuccess()) {
      body = response->body;
      received = true;
      break;
    }
    const std::string error = response ? ResponseError(*response) : "no response";
    // With three attempts, a timeout on the first or second is retried, while one on the third is
    // reported as the final error.
    if (response && IsTransient(*response) && attempt < LoadBundleTriesAmount) {
      Platform::Log::Warning("", self->Prefix() + "Download of " + info->name + " failed (" + error + "), trying again");
      continue;
    }
    remoteError(error);
    co_return;
  }
  if (!received) co_return;

  // Copies for the worker, so that it does not reach into the provider or the descriptor from
  // another thread.
  const BundleCache cache = self->cache_;
  const std::string name = info->name;
  std::function<std::shared_ptr<RemoteOutcome>()> work = [body = std::move(body), check, cache, name, version]() mutable {
    auto out = std::make_shared<RemoteOutcome>();
    // Checked before storing, so a body that differs from the descriptor never enters the cache.
    if (auto s = CheckBytes(body, check); !s) {
      out->error = "refused: " + s.error;
      return out;
    }
    // Storing must come before Open, which takes the body by move. A failed store is only a
    // warning, because the bytes in memory are still good to use.
    if (auto s = cache.Store(name, version, Platform::AsBytes(body)); !s) out->cacheWarning = s.error;
    auto a = BundleArchive::Open(std::move(body), name);
    if (a)
      out->archive = *a;
    else
      out->error = a.error;
    return out;
  };
  auto task = RunWork(std::move(work));
  auto done = [task] { return task->IsComplete(); };
  co_await Platform::Until{done};
  if (!task->HasResult() || !task->Result()->archive) {
    remoteError(task->HasResult() ? task->Result()->error : task->Error());
    co_return;
  }
  if (!task->Result()->cacheWarning.empty())
    Platform::Log::Warning("", "The downloaded bundle could not be cached: " + task->Result()->cacheWarning);
  self->LogConsole("Loading success(" + info->name + ")");
  *result = std::make_shared<LoadedBundle>(task->Result()->archive, info);
}

// Unload(false) lets go of the archive but not of the assets decoded from it. Without a
// startRoutine in the context no periodic sweep runs, and unloading is left to calls of SweepOnce.
void BundlesAssetProvider::OnAppInitialized() {
  for (const auto& w : currentBundles_)
    if (w->BundleUsageUsageMode() == BundleUsageMode::DontDestroy) w->Unload(false);
  if (context_->startRoutine) sweep_ = context_->startRoutine(BundlesGarbageCollector(weak_from_this()));
}

// Unloads a bundle only if it is Dynamic, loaded and has no path in use. The wrapper stays in
// currentBundles_ with its loader, so the bundle can be loaded again.
void BundlesAssetProvider::SweepOnce() {
  for (const auto& w : currentBundles_)
    if (w->BundleUsageUsageMode() == BundleUsageMode::Dynamic && w->Usages() == 0 && w->IsLoaded()) w->Unload(true);
}

Platform::Routine BundlesAssetProvider::BundlesGarbageCollector(std::weak_ptr<BundlesAssetProvider> weak) {
  while (true) {
    {
      // The strong reference lives only inside this block. Held across the wait below, it would
      // keep the provider alive for as long as the sweep runs.
      auto self = weak.lock();
      if (!self) co_return;
      self->SweepOnce();
    }
    co_await Platform::RealSeconds{5.0f};
  }
}

}  // namespace Corvanta::Core::ResourceManagement::Loaders

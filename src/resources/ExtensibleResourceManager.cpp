/*
 * Composes the start-up bundle list from the summary, the stored lists and the packaged
 * description, builds the bundle provider from it, and loads extra bundles later on request. Init
 * prepares the context and checks the launched version before the base start, because that check
 * may delete a stored list the composition reads. The Preferences entries carry state from one run
 * to the next: the last launched version, the last loaded list and the bundles added on demand.
 */
#include "resources/ExtensibleResourceManager.h"

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "resources/BundleListStore.h"
#include "resources/ExtensibleBundleAssetProvider.h"
#include "resources/VersionNumber.h"

namespace Corvanta::Core::ResourceManagement {

using Tillbrook::Game::Preferences;

// Forgets the last loaded bundle list when the application is newer than at its previous start.
// With 1.2.0 stored, running 1.3.0 deletes the list, while 1.2.0 or 1.1.0 keeps it. A missing or
// unreadable version on either side leaves newer at true, so the list is deleted then too.
void ExtensibleResourceManager::CheckLaunchedVersion() {
  const std::string& appVersion = context_->appVersion;
  bool newer = true;
  if (Preferences::HasKey(kLastLaunchedAppVersion)) {
    const std::string stored = Preferences::GetString(kLastLaunchedAppVersion);
    const auto storedVersion = ParseVersion(stored);
    const auto runningVersion = ParseVersion(appVersion);
    if (!storedVersion) {
      // Unreadable: as if this were the first start of a new version.
      Platform::Log::Warning("Resources::", "The stored last launched version is not a version number; ignored");
    } else if (!runningVersion) {
      Platform::Log::Warning("Resources::", "The application's version text is not a version number: " + appVersion);
    } else {
      newer = *runningVersion > *storedVersion;
    }
  }
  if (newer && Preferences::HasKey(Loaders::BundlesAssetProvider::kLastLoadedBundlesList))
    Preferences::DeleteKey(Loaders::BundlesAssetProvider::kLastLoadedBundlesList);
  // Written on every path, so after a start with a lower version the next comparison is made
  // against that lower one.
  Preferences::SetString(kLastLaunchedAppVersion, appVersion);
}

Platform::Routine ExtensibleResourceManager::Init() { return InitExtensible(this); }

// The routine holds a plain pointer, so the manager must outlive it.
Platform::Routine ExtensibleResourceManager::InitExtensible(ExtensibleResourceManager* self) {
  // Must come first: the version check reads appVersion from the context.
  self->PrepareContext();
  self->CheckLaunchedVersion();
  co_await self->BaseResourceManager::Init();
}

Platform::Routine ExtensibleResourceManager::GetEmbeddedBundlesInfo(std::shared_ptr<Data::BundleDictionary> dictionary) {
  return EmbeddedInfoRoutine(this, std::move(dictionary));
}

Platform::Routine ExtensibleResourceManager::EmbeddedInfoRoutine(ExtensibleResourceManager* self,
                                                                 std::shared_ptr<Data::BundleDictionary> dictionary) {
  co_await self->BaseResourceManager::GetEmbeddedBundlesInfo(dictionary);
  // Bundles loaded on demand in earlier runs count as packaged.
  const auto additional = ReadStoredBundlesList(Loaders::ExtensibleBundleAssetProvider::kLoadedAdditionalBundles, true);
  // The base fills the dictionary first and only missing names are added, so a packaged descriptor
  // wins over a stored one of the same name.
  for (const auto& d : additional)
    if (!dictionary->Contains(d->name)) dictionary->Set(d);
}

Data::BundleInfoList ExtensibleResourceManager::GetRemoteBundlesInfo(const Data::BundleDictionary& embeddedBundlesInfo) const {
  const auto additional = ReadStoredBundlesList(Loaders::ExtensibleBundleAssetProvider::kLoadedAdditionalBundles, true);
  const Data::BundleInfoList* summary = context_->summaryBundles ? context_->summaryBundles() : nullptr;
  Data::BundleInfoList safeSummary;
  if (summary) safeSummary = SafeNamesOnly(*summary, "the start-up summary");
  Data::BundleInfoList lastLoaded;
  // The test looks at the summary as delivered, before names are refused. A summary of three
  // bundles whose names are all refused therefore still keeps the last loaded list out.
  if (!summary || summary->empty())
    lastLoaded = ReadStoredBundlesList(Loaders::BundlesAssetProvider::kLastLoadedBundlesList, true);
  // A null first argument says there is no summary, which differs from a summary that is empty.
  return Data::ComposeStartupList(summary ? &safeSummary : nullptr, lastLoaded, embeddedBundlesInfo, additional);
}

Platform::Routine ExtensibleResourceManager::CreateBundleAssetProvider() { return CreateProviderRoutine(this); }

Platform::Routine ExtensibleResourceManager::CreateProviderRoutine(ExtensibleResourceManager* self) {
  auto dictionary = std::make_shared<Data::BundleDictionary>();
  // The dictionary has to be filled before the next step, which composes the start-up list against
  // it.
  co_await self->GetEmbeddedBundlesInfo(dictionary);
  auto startup = self->GetRemoteBundlesInfo(*dictionary);
  auto provider = std::make_shared<Loaders::ExtensibleBundleAssetProvider>(self->assetsUsers_, std::move(startup), *dictionary,
                                                                           self->context_);
  provider->Init();
  // Published only after Init, so LoadResource finds either no provider or one whose lists are
  // ready.
  self->provider_ = provider;
}

Platform::Routine ExtensibleResourceManager::LoadResource(std::string resourceName, OnProgress onProgress, OnSuccess onSuccess) {
  return LoadResourceRoutine(this, std::move(resourceName), std::move(onProgress), std::move(onSuccess));
}

Platform::Routine ExtensibleResourceManager::LoadResourceRoutine(ExtensibleResourceManager* self, std::string resourceName,
                                                                 OnProgress onProgress, OnSuccess onSuccess) {
  // This copy keeps the provider alive during the wait and makes sure the progress handler is
  // removed from the same object it was added to.
  auto provider = self->provider_;
  if (!provider) {
    Platform::Log::Error("Resources::", "LoadResource before the resource module started: " + resourceName);
    if (onSuccess) onSuccess(false);
    co_return;
  }
  Platform::HandlerId progress = 0;
  if (onProgress) progress = provider->OnDownloadingResourcesProgress.Add(onProgress);
  IAssetProvider::OnComplete complete = [onSuccess](Data::BundleInfoPtr info) {
    if (info) {
      // The loop runs over a copy of the factory list, so a factory that changes the registrations
      // while being told does not disturb it. All of them hear the news before onSuccess is
      // called.
      const auto factories = BaseResourceManager::factories();
      for (const auto& f : factories) f->AddedNewPackage();
    }
    if (onSuccess) onSuccess(info != nullptr);
  };
  Platform::Routine load = provider->LoadResource(resourceName, complete);
  // A provider that works at once, such as the embedded one, returns an empty routine, which must
  // not be awaited.
  if (load.Valid()) co_await std::move(load);
  if (progress) provider->OnDownloadingResourcesProgress.Remove(progress);
}

}  // namespace Corvanta::Core::ResourceManagement

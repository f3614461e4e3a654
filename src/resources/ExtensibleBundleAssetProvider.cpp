/*
 * Prepares the bundle lists at start and then loads, reloads and releases single bundles by name.
 * Both loading paths find a descriptor, create a wrapper for it, wait for its load, and only on
 * success put it in place of the current one and offer it to the asset users. On-demand loading
 * looks in the start-up summary and records what it loaded; reloading looks only in the main list,
 * which on-demand loading extends. Init has to run first, since it fills that list from the
 * packaged dictionary.
 */
#include "resources/ExtensibleBundleAssetProvider.h"

#include "platform/engine/Log.h"
#include "resources/BundleListStore.h"

namespace Corvanta::Core::ResourceManagement::Loaders {
namespace {

// Changes ASCII letters only and does not depend on the locale; other bytes pass through as they
// are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

void ExtensibleBundleAssetProvider::Init() {
  for (const auto& d : embeddedBundlesInfo_.Values())
    if (d->isMainBundle) embeddedMainBundlesInfo_.push_back(d);
  Data::RemoveCopies(remoteBundlesInfo_);
  Data::RemoveCopies(embeddedMainBundlesInfo_);
  Data::RemoveObsoleted(remoteBundlesInfo_, context_->appVersion);
  Data::RemoveObsoleted(embeddedMainBundlesInfo_, context_->appVersion);
  // Pruning comes after the filters, so only descriptors that survived them decide which cached
  // version stays. Other versions are cleared only when the wanted one is already cached; until
  // then the older copies remain.
  for (const auto& d : remoteBundlesInfo_) {
    const auto version = d->GetHash();
    if (cache_.IsCached(d->name, version)) cache_.ClearOtherCachedVersions(d->name, version);
  }
}

Platform::Routine ExtensibleBundleAssetProvider::LoadResource(std::string resourceName, OnComplete onComplete) {
  // The routine holds a shared pointer to the provider and its own copy of the name, so both
  // outlive a suspension even if the caller lets go of them.
  return LoadResourceRoutine(std::static_pointer_cast<ExtensibleBundleAssetProvider>(shared_from_this()), std::move(resourceName),
                             std::move(onComplete));
}

Platform::Routine ExtensibleBundleAssetProvider::LoadResourceRoutine(std::shared_ptr<ExtensibleBundleAssetProvider> self,
                                                                     std::string resourceName, OnComplete onComplete) {
  Data::BundleInfoPtr info;
  if (self->context_->summaryBundles) {
    // Only the listed name is lowered here, so resourceName has to arrive in lower case: "shop"
    // finds a bundle listed as "Shop".
    if (const Data::BundleInfoList* list = self->context_->summaryBundles()) {
      for (const auto& d : *list)
        if (d && Lower(d->name) == resourceName) {
          info = d;
          break;
        }
    }
  }
  if (info && !Data::IsSafeBundleName(info->name)) {
    Platform::Log::Warning("", "A bundle of the start-up summary has a name that cannot be a file name; refused");
    info.reset();
  }
  if (!info) {
    Platform::Log::Error("", std::string(self->FullClassName()) + ":: Fail to load bundle : " + resourceName +
                                 ". Not in available remote asset bundles list");
    if (onComplete) onComplete(nullptr);
    co_return;
  }
  // A bundle that is already loaded counts as success, with no announcement and no second offer to
  // the users.
  if (auto loaded = self->FindWrapper(resourceName); loaded && loaded->IsLoaded()) {
    if (onComplete) onComplete(info);
    co_return;
  }
  Data::BundleInfoList announce{info};
  self->OnPrepareResourceDownloading.Invoke(announce);
  auto wrapper = self->CreateWrapper(info);
  info->isLocal = false;
  co_await wrapper->Load();
  // Success is read from the wrapper after the wait. On failure the lists and the stored record
  // stay untouched.
  if (!wrapper->IsLoaded()) {
    wrapper->Dispose();
    if (onComplete) onComplete(nullptr);
    co_return;
  }
  self->ReplaceCurrent(wrapper, true);
  self->OfferToUsers(wrapper);
  // ExtensibleResourceManager reads this stored list at later starts and adds its bundles to the
  // packaged ones.
  SaveBundleInfo(info, kLoadedAdditionalBundles);
  self->embeddedBundlesInfo_.Set(info);
  // The old descriptor of the same name goes before the new one is added, so a repeated load does
  // not pile up entries. The loop must stop after the erase, which invalidates its iterator.
  auto& main = self->embeddedMainBundlesInfo_;
  for (auto it = main.begin(); it != main.end(); ++it)
    if ((*it)->name == info->name) {
      main.erase(it);
      break;
    }
  main.push_back(info);
  if (onComplete) onComplete(info);
}

Platform::Routine ExtensibleBundleAssetProvider::ReloadResource(std::string resourceName) {
  return ReloadResourceRoutine(std::static_pointer_cast<ExtensibleBundleAssetProvider>(shared_from_this()),
                               std::move(resourceName));
}

Platform::Routine ExtensibleBundleAssetProvider::ReloadResourceRoutine(std::shared_ptr<ExtensibleBundleAssetProvider> self,
                                                                       std::string resourceName) {
  if (auto w = self->FindWrapper(resourceName); w && w->IsLoaded()) co_return;
  Data::BundleInfoPtr info;
  const std::string wanted = Lower(resourceName);
  for (const auto& d : self->embeddedMainBundlesInfo_)
    if (Lower(d->name) == wanted) {
      info = d;
      break;
    }
  // An unknown name ends the routine quietly; a reload has no callback to tell.
  if (!info) co_return;
  auto wrapper = self->CreateWrapper(info);
  const BundleState state = self->GetBundleState(info);
  info->isLocal = state == BundleState::local || state == BundleState::cache;
  co_await wrapper->Load();
  if (!wrapper->IsLoaded()) {
    wrapper->Dispose();
    co_return;
  }
  self->ReplaceCurrent(wrapper, true);
  self->OfferToUsers(wrapper);
}

void ExtensibleBundleAssetProvider::UnloadResource(const std::string& resourceName) {
  // The wrapper stays in the list, released; the next reload of the name replaces it.
  if (auto w = FindWrapper(resourceName)) w->Dispose();
}

}  // namespace Corvanta::Core::ResourceManagement::Loaders

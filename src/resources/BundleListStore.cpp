/*
 * Loads and saves descriptor lists as JSON text under preference keys. Each change rewrites the
 * whole text: SaveBundleInfo reads the list, replaces one descriptor and saves everything again.
 */
#include "resources/BundleListStore.h"

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "resources/BundleLists.h"

namespace Corvanta::Core::ResourceManagement {

using Tillbrook::Game::Preferences;

Data::BundleInfoList ReadStoredBundlesList(const std::string& key, bool resolveDuplicates) {
  if (!Preferences::HasKey(key)) return {};
  const std::string text = Preferences::GetString(key);
  auto list = Data::ParseStoredList(text, key);
  if (!list) {
    Platform::Log::Warning("Resources::", "The stored bundle list " + key + " is not readable; it is deleted");
    // Once the key is gone, the next read stops at HasKey and the warning does not repeat at each
    // start.
    Preferences::DeleteKey(key);
    return {};
  }
  return resolveDuplicates ? Data::ResolveStoredDuplicates(*list) : *list;
}

void SaveBundlesListInfo(const Data::BundleInfoList& bundles, const std::string& key) {
  Data::BundlesList list;
  list.bundles = bundles;
  Preferences::SetString(key, list.ToJsonText());
  Preferences::Save();
}

void SaveBundleInfo(const Data::BundleInfoPtr& info, const std::string& key) {
  // Read without resolving duplicates, so saving one bundle does not drop or reorder descriptors
  // of other names.
  auto list = ReadStoredBundlesList(key, false);
  Data::ReplaceByName(list, info);
  SaveBundlesListInfo(list, key);
}

Data::BundleInfoList SafeNamesOnly(const Data::BundleInfoList& list, const std::string& origin) {
  Data::BundleInfoList out;
  for (const auto& b : list) {
    // Null pointers are dropped here as well, so later code can use the descriptors without
    // testing them.
    if (b && Data::IsSafeBundleName(b->name)) {
      out.push_back(b);
      continue;
    }
    Platform::Log::Warning("Resources::", "A bundle of " + origin + " has a name that cannot be a file name; skipped");
  }
  return out;
}

}  // namespace Corvanta::Core::ResourceManagement

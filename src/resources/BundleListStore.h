#pragma once
// The bundle lists kept in the preferences ("LastLoadedBundlesList", "LoadedAdditionalBundles",
// "ActualBundlesList"), as BundlesList JSON texts. A stored text that is not such a list counts as
// an empty list and is deleted with a warning, so one bad write never blocks a start.
#include <string>

#include "resources/BundleInfo.h"

namespace Corvanta::Core::ResourceManagement {

// Form 1 (as stored) or form 2 (one descriptor per name, the greatest version kept).
Data::BundleInfoList ReadStoredBundlesList(const std::string& key, bool resolveDuplicates);
void SaveBundlesListInfo(const Data::BundleInfoList& bundles, const std::string& key);
// Replaces (or adds) the descriptor of the same name in the stored list.
void SaveBundleInfo(const Data::BundleInfoPtr& info, const std::string& key);
// Drops descriptors whose names are not in the safe form (with a warning naming the origin).
Data::BundleInfoList SafeNamesOnly(const Data::BundleInfoList& list, const std::string& origin);

}  // namespace Corvanta::Core::ResourceManagement

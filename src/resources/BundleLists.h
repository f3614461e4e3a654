#pragma once
// The rules that compose the bundle lists of a start: the packaged dictionary, the stored lists
// with their duplicate resolution, the start-up list, and the duplicate and version filters.
// Pure functions over descriptors; the providers read and write the preferences around them.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resources/BundleInfo.h"

namespace Corvanta::Core::ResourceManagement::Data {

// Bundle name -> descriptor, in the order names were first set; setting a name again replaces its
// descriptor in place.
class BundleDictionary {
 public:
  void Set(const BundleInfoPtr& info);
  BundleInfoPtr Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  const BundleInfoList& Values() const { return values_; }
  size_t Count() const { return values_.size(); }
  void Clear() {
    values_.clear();
    index_.clear();
  }

 private:
  BundleInfoList values_;
  std::unordered_map<std::string, size_t> index_;
};

// A stored list text read as it stands (form 1). Nothing when the text is not a BundlesList (the
// caller deletes the key with a warning and goes on with an empty list).
std::optional<BundleInfoList> ParseStoredList(std::string_view text, std::string_view key);

// Form 2: of several descriptors with one name the one with the greatest compatibleVersion
// survives (the later one on equal versions) and moves to the end of the list.
BundleInfoList ResolveStoredDuplicates(const BundleInfoList& stored);

// One descriptor per name: of a name's descriptors the last of those with the greatest version is
// kept; names keep the order of their first appearance.
void RemoveCopies(BundleInfoList& list);

// Drops every descriptor whose compatibleVersion text is not exactly the application's version text.
void RemoveObsoleted(BundleInfoList& list, std::string_view appVersion);

// The start-up list: the summary's bundles when it lists any, else the last loaded list followed by
// the packaged descriptors it lacks; of those, the included ones, and the others only when they were
// loaded on demand before (in the newer of the two versions).
//   summary:     the summary's bundle list, or nothing when there is no summary
//   lastLoaded:  "LastLoadedBundlesList" read in form 2
//   packaged:    the packaged dictionary (with the bundles loaded on demand in earlier runs)
//   additional:  "LoadedAdditionalBundles" read in form 2
BundleInfoList ComposeStartupList(const BundleInfoList* summary, const BundleInfoList& lastLoaded,
                                  const BundleDictionary& packaged, const BundleInfoList& additional);

// Removes the first descriptor named like `info` and appends `info` (the stored-list replacement).
void ReplaceByName(BundleInfoList& list, const BundleInfoPtr& info);

}  // namespace Corvanta::Core::ResourceManagement::Data

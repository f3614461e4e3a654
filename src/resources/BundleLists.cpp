/*
 * Merges and filters descriptor lists by bundle name and version. Stored text enters through
 * ParseStoredList, duplicates are settled by version, and ComposeStartupList picks what a start
 * loads from the results. Descriptors are shared, not copied, so a change to one shows in each
 * list that holds it. Apart from BundleDictionary::Set, the functions expect lists without null
 * pointers.
 */
#include "resources/BundleLists.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/engine/Log.h"
#include "resources/VersionNumber.h"

namespace Corvanta::Core::ResourceManagement::Data {

void BundleDictionary::Set(const BundleInfoPtr& info) {
  if (!info) return;
  auto it = index_.find(info->name);
  if (it != index_.end()) {
    values_[it->second] = info;
    return;
  }
  // The size before the append is the new element's position. Positions stay valid because values_
  // only grows until Clear empties both members together.
  index_.emplace(info->name, values_.size());
  values_.push_back(info);
}

BundleInfoPtr BundleDictionary::Find(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : values_[it->second];
}

std::optional<BundleInfoList> ParseStoredList(std::string_view text, std::string_view key) {
  auto json = Platform::ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  auto it = json->find("bundles");
  // A missing or null "bundles" is a valid empty list, so the caller keeps the key; another type
  // gives nothing, and ReadStoredBundlesList then deletes it.
  if (it == json->end() || it->is_null()) return BundleInfoList{};
  if (!it->is_array()) return std::nullopt;
  return ReadDescriptorArray(*it, "the stored list " + std::string(key));
}

BundleInfoList ResolveStoredDuplicates(const BundleInfoList& stored) {
  BundleInfoList list;
  for (const auto& b : stored) {
    bool present = false;
    for (const auto& e : list)
      if (e->name == b->name) present = true;
    if (!present) {
      list.push_back(b);
      continue;
    }
    // The newcomer wins unless the one in the list is strictly greater. For A 1.0, B 1.0, A 1.2
    // the old A is erased and the result is B, A 1.2.
    BundleInfoPtr keep = b;
    for (auto it = list.begin(); it != list.end();) {
      if ((*it)->name != b->name) {
        ++it;
        continue;
      }
      if (VersionGreater((*it)->compatibleVersion, keep->compatibleVersion)) keep = *it;
      it = list.erase(it);
    }
    list.push_back(keep);
  }
  return list;
}

void RemoveCopies(BundleInfoList& list) {
  BundleInfoList kept;
  std::unordered_map<std::string, size_t> slot;
  for (const auto& d : list) {
    auto it = slot.find(d->name);
    if (it == slot.end()) {
      slot.emplace(d->name, kept.size());
      kept.push_back(d);
    } else if (CompareVersionTexts(d->compatibleVersion, kept[it->second]->compatibleVersion) >= 0) {
      // The winner takes the slot of the first appearance, so A 1.0, B 1.0, A 1.2 becomes A 1.2,
      // B, unlike the order ResolveStoredDuplicates gives.
      kept[it->second] = d;
    }
  }
  list = std::move(kept);
}

void RemoveObsoleted(BundleInfoList& list, std::string_view appVersion) {
  // Texts are compared, not version numbers, so "1.0" is dropped when the application says
  // "1.0.0".
  std::erase_if(list, [&](const BundleInfoPtr& d) { return d->compatibleVersion != appVersion; });
}

BundleInfoList ComposeStartupList(const BundleInfoList* summary, const BundleInfoList& lastLoaded,
                                  const BundleDictionary& packaged, const BundleInfoList& additional) {
  BundleInfoList source;
  if (summary && !summary->empty()) {
    source = *summary;
  } else {
    source = lastLoaded;
    for (const auto& p : packaged.Values()) {
      bool present = false;
      // Only the name counts here: a last loaded descriptor keeps its place even if the packaged
      // one has a greater version.
      for (const auto& s : source)
        if (s->name == p->name) present = true;
      if (!present) source.push_back(p);
    }
  }
  BundleInfoList result;
  for (const auto& d : source) {
    if (d->included) {
      result.push_back(d);
      continue;
    }
    BundleInfoPtr a;
    for (const auto& e : additional)
      if (e->name == d->name) {
        a = e;
        break;
      }
    if (!a) continue;
    // With equal cache versions the stored object is not added twice. The test below compares
    // pointers, not names. GetHash may fill cacheHash in both shared descriptors.
    if (a->GetHash() == d->GetHash()) {
      bool held = false;
      for (const auto& r : result)
        if (r == a) held = true;
      if (held) continue;
    }
    // On equal versions the source's descriptor is taken, not the stored one.
    result.push_back(VersionGreater(a->compatibleVersion, d->compatibleVersion) ? a : d);
  }
  return result;
}

void ReplaceByName(BundleInfoList& list, const BundleInfoPtr& info) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)->name == info->name) {
      list.erase(it);
      // Leaving the loop at once is needed, as the erase has made the iterator invalid.
      break;
    }
  list.push_back(info);
}

}  // namespace Corvanta::Core::ResourceManagement::Data

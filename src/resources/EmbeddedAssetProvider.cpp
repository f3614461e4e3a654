/*
 * Reads the files of each folder under "Temp" into memory once, when the wrapper is built, and
 * turns them into assets only when a user asks for links. LoadLinks decodes an entry for the
 * requested kind and keeps the result in the entry, so later requests of that kind share one
 * object. The provider builds a single wrapper without a filter and gives that same wrapper to
 * each registered user, reporting progress after each one.
 */
#include "resources/EmbeddedAssetProvider.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "resources/AssetDecoder.h"
#include "resources/BundleArchive.h"

namespace Corvanta::Core::ResourceManagement::Loaders {

namespace AssetSources {

ResourcesFolderWrapper::ResourcesFolderWrapper(const std::filesystem::path& resources, const std::vector<std::string>& filter) {
  namespace fs = std::filesystem;
  // With an error code passed in, a folder that cannot be opened gives an empty iteration instead
  // of an exception.
  std::error_code ec;
  const fs::path temp = resources / "Temp";
  if (resources.empty() || !fs::is_directory(temp, ec)) {
    Platform::Log::Warning("Resources::", "No embedded asset maps: " + temp.string() + " is not a folder");
    return;
  }
  for (const auto& dir : fs::directory_iterator(temp, ec)) {
    if (!dir.is_directory(ec)) continue;
    const std::string mapName = dir.path().filename().string();
    if (!filter.empty() && std::find(filter.begin(), filter.end(), mapName) == filter.end()) continue;
    std::vector<fs::path> files;
    for (const auto& f : fs::recursive_directory_iterator(dir.path(), ec))
      if (f.is_regular_file(ec)) files.push_back(f.path());
    // Directory iteration has no defined order; sorting makes the order of the links the same on
    // every run.
    std::sort(files.begin(), files.end());
    // The map is created even when no file gets into it, so MapCount counts empty folders too.
    auto& entries = maps_[mapName];
    for (const auto& file : files) {
      const std::string relative = fs::relative(file, dir.path(), ec).generic_string();
      if (!BundleArchive::IsSafeEntryPath(relative)) continue;
      auto text = Platform::ReadFile(file);
      if (!text) {
        Platform::Log::Error("Resources::", text.error);
        continue;
      }
      entries.push_back(Entry{AssetNameOf(relative), mapName + "/" + relative, std::move(*text), {}});
    }
  }
}

AssetLinkList ResourcesFolderWrapper::LoadLinks(std::string_view contentType, const AssetRequest& request) {
  AssetLinkList out;
  auto it = maps_.find(std::string(contentType));
  if (it == maps_.end()) return out;
  for (auto& entry : it->second) {
    // The slot is created empty on the first request of a kind. One that is still empty after
    // decoding is tried again at the next request.
    auto& slot = entry.decoded[static_cast<int>(request.kind)];
    // A configuration whose class was unknown when it was first decoded is made again now.
    if (!slot || dynamic_cast<UnresolvedConfigAsset*>(slot.get())) {
      std::string error;
      slot = DecodeAsset(entry.path, entry.text, request.kind, contentType, error);
    }
    // Objects of other kinds are left out of the map: a text request does not take a file that is
    // a configuration or a template.
    if (request.kind == AssetKind::Text && slot) {
      // Adding this second slot leaves the reference to the first one valid, because std::map does
      // not move its elements on insertion.
      auto& any = entry.decoded[static_cast<int>(AssetKind::Any)];
      std::string error;
      if (!any) any = DecodeAsset(entry.path, entry.text, AssetKind::Any, contentType, error);
      if (any && !dynamic_cast<TextAsset*>(any.get())) continue;
    }
    if (!slot || (request.accepts && !request.accepts(*slot))) continue;
    out.emplace_back(entry.name, std::make_shared<EmbedAssetLink>(slot));
  }
  return out;
}

}  // namespace AssetSources

EmbeddedAssetProvider::EmbeddedAssetProvider(AssetsUsers users, std::shared_ptr<ResourceContext> context)
    : assetsUsers_(std::move(users)), context_(std::move(context)) {}

Platform::Routine EmbeddedAssetProvider::LoadResources() {
  static const std::vector<std::string> kNoFilter;
  auto wrapper = std::make_shared<AssetSources::ResourcesFolderWrapper>(context_->resources, kNoFilter);
  const size_t n = assetsUsers_.size();
  size_t k = 0;
  for (IAssetsUser* user : assetsUsers_) {
    user->AddPackage(wrapper);
    ++k;
    // Four users give 0.25, 0.5, 0.75 and 1. With no users the loop does not run, so there is no
    // division by zero and no progress call.
    OnLoadResourcesProgress.Invoke(static_cast<float>(k) / static_cast<float>(n));
  }
  isLoaded_ = true;
  return {};
}

Platform::Routine EmbeddedAssetProvider::LoadResource(std::string, OnComplete onComplete) {
  // The name is not used: the first call loads everything, and the callback gets null because no
  // bundle descriptor exists here.
  if (!isLoaded_) LoadResources();
  if (onComplete) onComplete(nullptr);
  return {};
}

}  // namespace Corvanta::Core::ResourceManagement::Loaders

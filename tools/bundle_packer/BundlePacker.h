#pragma once
// Builds the packaged data from the bundle sources:
//
//   <sources>/<bundle>/bundle.json      the bundle's flags: {"isMainBundle", "included", "loadOnAppRun",
//                                        "url", "path", "sources": {"<asset type>": "<folder>"}}
//   <sources>/<bundle>/<asset type>/... the bundle's assets; each file is one asset named by its file
//                                        name without extension
//
// "sources" adds folders from elsewhere (the level files) as the assets of an asset type; a relative
// folder is taken from the bundle's folder.
//
// Output, in <out>:
//   Bundles/<bundle>                    a zip archive (same bytes for the same sources: entries in
//                                        name order, fixed times)
//   Bundles/description.json            the description of the pack, with each bundle's size, SHA-256
//                                        and content map
//   Resources/Temp/<asset type>/...     the same assets as loose files, for the embedded mode
// and the application's resources copied from <resources> into Resources/.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/codec/Result.h"
#include "resources/BundleInfo.h"

namespace Tillbrook::Tools {

struct PackOptions {
  std::filesystem::path sources;    // folder of bundle folders
  std::filesystem::path resources;  // the application's resources to copy (may be empty)
  std::filesystem::path out;        // the packaged data folder
  std::string version;              // the application's version: every bundle's compatibleVersion
  std::string commit;
  std::string platform = "linux";
  std::string comment;
  std::int64_t created = 0;  // fixed by the caller so that the output is reproducible
};

struct PackedBundle {
  Corvanta::Core::ResourceManagement::Data::BundleInfoPtr info;
  std::string bytes;  // the archive
};

// One bundle folder made into an archive and its descriptor (size, hash, content filled).
Platform::Result<PackedBundle> PackBundleFolder(const std::filesystem::path& folder, const std::string& version);

// A zip archive of the given (entry path, bytes) pairs, entries in the given order.
Platform::Result<std::string> WriteZip(const std::vector<std::pair<std::string, std::string>>& entries);

// The whole packaged data. Fails, writing no description, when a level ("LevelAsset") is one the
// game would refuse. Everything written is world-readable (files 0644, folders 0755): the game may
// run under another account than the build's.
Platform::Status PackAll(const PackOptions& options);

// A configuration (a JSON asset with "$type") of a class the packer knows must be filed under the
// asset type the game reads that class from; `file` names it in the refusal.
Platform::Status CheckConfigFiling(const std::string& assetType, const std::string& file, const nlohmann::ordered_json& json);

}  // namespace Tillbrook::Tools

/*
 * Turns folders of game assets into zip archives, a JSON description of them and a tree of loose
 * copies. PackAll clears the earlier output, copies the application's resources, then hands each
 * bundle folder to PackBundleFolder, which collects and checks the files, has WriteZip build the
 * archive in memory and fills the descriptor. PackAll opens each archive again and writes the
 * loose copies from what it reads there. A failed step ends the run and comes back as a Failure.
 * The description follows the last bundle, and the file modes are set after that.
 */
#include "BundlePacker.h"

#include <zip.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "game/balance/strategies/HardLevelsConfig.h"
#include "game/boosters/GameBoostersConfig.h"
#include "game/table/LevelLoader.h"
#include "game/table/LevelsFactory.h"
#include "map/harvest/CropsAssetsConfig.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Json.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Files.h"
#include "resources/BundleArchive.h"

namespace Tillbrook::Tools {
namespace fs = std::filesystem;
using Corvanta::Core::ResourceManagement::BundleArchive;
using Corvanta::Core::ResourceManagement::Data::BundleInfo;
using Corvanta::Core::ResourceManagement::Data::BundlesPackDescription;
using Corvanta::Core::ResourceManagement::Data::ContentEntry;
using Corvanta::Core::ResourceManagement::Data::IsSafeBundleName;
using Json = nlohmann::ordered_json;

namespace {

// 2020-01-01 00:00 UTC: every entry gets this time, so the same sources give the same archive.
constexpr time_t kFixedTime = 1577836800;

std::string Stem(const fs::path& p) { return p.stem().string(); }

// "level_2" before "level_10": runs of digits compare by value, the rest byte by byte.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
    if (da && db) {
      size_t ei = i, ej = j;
      while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
      while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
      // The runs are compared as text without leading zeros and are not turned into integers, so a
      // long run cannot overflow. One digit is kept: 000 becomes 0.
      std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      // Without leading zeros the longer run is the larger number: for level_2 and level_10 the
      // runs are 2 and 10, lengths 1 and 2, so level_2 comes first. At equal length, text order is
      // number order.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      // Equal values, 07 and 7 for instance, are passed over together although their lengths
      // differ, which is why i and j move separately.
      i = ei;
      j = ej;
      continue;
    }
    // Compared as unsigned, so bytes of 128 and above, as in UTF-8 names, sort after ASCII whether
    // or not char is signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // At least one name has run out here. The one with less left goes first, so level_1 comes before
  // level_1b, and equal names give false, as std::sort requires.
  return a.size() - i < b.size() - j;
}

Platform::Result<std::vector<fs::path>> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // An error while opening or advancing ends the walk, and the check after the loop makes it a
  // Failure, so the caller does not take a shortened list for a whole one.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) return Platform::Failure{"cannot list " + folder.string() + ": " + ec.message()};
  std::sort(files.begin(), files.end(),
            [](const fs::path& x, const fs::path& y) { return NaturalLess(x.generic_string(), y.generic_string()); });
  return files;
}

// FilesBelow lists files alone, so an empty folder is not copied. A failure midway leaves the
// files copied so far in place.
Platform::Status CopyTree(const fs::path& from, const fs::path& to) {
  auto files = FilesBelow(from);
  if (!files) return Platform::Failure{files.error};
  for (const auto& f : *files) {
    const fs::path rel = fs::relative(f, from);
    const fs::path target = to / rel;
    if (auto s = Platform::EnsureDirectory(target.parent_path()); !s) return s;
    auto text = Platform::ReadFile(f);
    if (!text) return Platform::Failure{text.error};
    if (auto s = Platform::WriteFileAtomic(target, *text); !s) return s;
  }
  return Platform::OkStatus();
}

// The packaged data is read by whoever runs the game, not only by whoever built it: files 0644,
// folders 0755 (the atomic writes make new files owner-only).
Platform::Status MakeWorldReadable(const fs::path& root) {
  std::error_code ec;
  constexpr auto kFolder =
      fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  constexpr auto kFile = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  // The iterator below starts at the contents of root, so root itself needs its own call.
  fs::permissions(root, kFolder, ec);
  if (ec) return Platform::Failure{"cannot set the mode of " + root.string() + ": " + ec.message()};
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // symlink_status looks at the link itself; a plain status would follow it and hide that it is
    // one.
    const auto status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_symlink(status)) continue;  // the packer makes none; never change what one points to
    fs::permissions(it->path(), fs::is_directory(status) ? kFolder : kFile, ec);
    if (ec) return Platform::Failure{"cannot set the mode of " + it->path().string() + ": " + ec.message()};
  }
  if (ec) return Platform::Failure{"cannot list " + root.string() + ": " + ec.message()};
  return Platform::OkStatus();
}

// A level the game would refuse, or could not win with what this build has, is not shipped.
Platform::Status CheckShippedLevel(const std::string& entry, const std::string& text) {
  const std::string prefix = std::string(Tillbrook::Game::LevelsFactory::AssetType) + "/";
  // The prefix includes the slash, so an asset type that merely begins with the same letters is
  // not taken for a level.
  if (entry.compare(0, prefix.size(), prefix) != 0) return Platform::OkStatus();
  const auto level = Tillbrook::Game::LevelLoader::Load(text, Stem(fs::path(entry)));
  if (level.ok()) return Platform::OkStatus();
  return Platform::Failure{entry + " is refused:\n" + level.ErrorText()};
}

// The configuration classes the packer knows, each with the asset type the game's factories read it
// under. A configuration filed under another asset type would never be read: the feature it feeds
// would silently run on nothing.
void KnowShippedConfigClasses() {
  namespace RM = Corvanta::Core::ResourceManagement;
  RM::RegisterConfigClass<Tillbrook::Game::CropsAssetsConfig>();
  RM::RegisterConfigClass<Tillbrook::Game::HardLevelsConfig>();
  RM::RegisterConfigClass<Tillbrook::Game::GameBoostersConfig>();
}

}  // namespace

Platform::Status CheckConfigFiling(const std::string& assetType, const std::string& file, const nlohmann::ordered_json& json) {
  KnowShippedConfigClasses();
  if (!json.is_object()) return Platform::OkStatus();
  const auto type = json.find("$type");
  if (type == json.end() || !type->is_string()) return Platform::OkStatus();
  const auto config = Corvanta::Core::ResourceManagement::MakeConfig(type->get<std::string>());
  // A null config is a class MakeConfig could not make. It passes, so the refusal is kept for a
  // known class filed under another type.
  if (!config || config->AssetType() == assetType) return Platform::OkStatus();
  return Platform::Failure{file + ": a " + type->get<std::string>() + " is read as an asset of type " + config->AssetType() +
                           ", not " + assetType + "; file it under " + config->AssetType() + "/"};
}

// Builds the archive in a libzip memory buffer and returns its bytes. The entries must stay alive
// and unchanged until zip_close, since zip_source_buffer is given their storage without a copy.
Platform::Result<std::string> WriteZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return Platform::Failure{zip_error_strerror(&error)};
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    // The archive takes over the buffer when the open succeeds; after a failed open it is still
    // ours to free.
    zip_source_free(buffer);
    return Platform::Failure{zip_error_strerror(&error)};
  }
  // zip_close releases the archive's hold on the buffer, so without a second reference the bytes
  // would be gone. From here each way out must call zip_source_free once for it.
  zip_source_keep(buffer);  // read the bytes back after closing
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!src) {
      zip_discard(archive);
      zip_source_free(buffer);
      return Platform::Failure{"cannot add " + name};
    }
    const zip_int64_t index = zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(src);
      // The text belongs to the archive, so it is copied before zip_discard frees it.
      std::string why = zip_strerror(archive);
      zip_discard(archive);
      zip_source_free(buffer);
      return Platform::Failure{"cannot add " + name + ": " + why};
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedTime, 0);
  }
  // The compressing and writing happen in zip_close. It frees the archive on success; on failure
  // the archive is still there and must be discarded.
  if (zip_close(archive) != 0) {
    std::string why = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    return Platform::Failure{"cannot write the archive: " + why};
  }
  std::string out;
  if (zip_source_open(buffer) == 0) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
      out.resize(static_cast<size_t>(st.size));
      const zip_int64_t n = zip_source_read(buffer, out.data(), st.size);
      // A short read empties out, so that it ends in the Failure below and no cut archive is
      // returned.
      if (n != static_cast<zip_int64_t>(st.size)) out.clear();
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (out.empty()) return Platform::Failure{"cannot read the written archive back"};
  return out;
}

Platform::Result<PackedBundle> PackBundleFolder(const fs::path& folder, const std::string& version) {
  const std::string name = folder.filename().string();
  if (!IsSafeBundleName(name)) return Platform::Failure{"bundle folder name " + name + " is not a safe bundle name"};
  auto manifestText = Platform::ReadFile(folder / "bundle.json");
  if (!manifestText) return Platform::Failure{manifestText.error};
  auto manifest = Platform::ParseJson(*manifestText);
  if (!manifest || !manifest->is_object())
    return Platform::Failure{(folder / "bundle.json").string() + " is not a JSON object" +
                             (manifest ? std::string() : ": " + manifest.error)};

  auto info = std::make_shared<BundleInfo>();
  info->name = name;
  info->compatibleVersion = version;
  Platform::ReadField(*manifest, "isMainBundle", info->isMainBundle);
  Platform::ReadField(*manifest, "included", info->included);
  Platform::ReadField(*manifest, "loadOnAppRun", info->loadOnAppRun);
  Platform::ReadField(*manifest, "url", info->url);
  Platform::ReadField(*manifest, "path", info->path);

  // asset type -> folder
  std::map<std::string, fs::path> typeFolders;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_directory(ec)) typeFolders[e.path().filename().string()] = e.path();
  if (auto s = manifest->find("sources"); s != manifest->end() && s->is_object()) {
    for (const auto& [type, where] : s->items()) {
      if (!where.is_string()) return Platform::Failure{name + ": sources." + type + " is not a folder name"};
      fs::path p = where.get<std::string>();
      if (p.is_relative()) p = folder / p;
      // An asset type has one folder: entry paths start with the type, so the files of two folders
      // would mix under the same prefix.
      if (typeFolders.count(type)) return Platform::Failure{name + ": " + type + " has a folder and a source"};
      typeFolders[type] = p;
    }
  }

  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [type, dir] : typeFolders) {
    ContentEntry content;
    content.assetType = type;
    std::map<std::string, std::string> seen;
    // A type named in sources whose folder does not exist stops the pack instead of giving an
    // empty type.
    if (fs::is_directory(dir, ec)) {
      auto files = FilesBelow(dir);
      if (!files) return Platform::Failure{files.error};
      for (const auto& f : *files) {
        const std::string rel = fs::relative(f, dir).generic_string();
        const std::string entry = type + "/" + rel;
        if (!BundleArchive::IsSafeEntryPath(entry)) return Platform::Failure{name + ": unsafe entry path " + entry};
        const std::string assetName = Stem(f);
        // The extension and the subfolder are not part of the asset name: a/tree.png and
        // b/tree.json under one type are both tree, and the second is refused.
        if (auto [it, fresh] = seen.emplace(assetName, entry); !fresh)
          return Platform::Failure{name + ": two assets named " + assetName + " under " + type + " (" + it->second + ", " +
                                   entry + ")"};
        auto bytes = Platform::ReadFile(f);
        if (!bytes) return Platform::Failure{bytes.error};
        // A JSON asset that does not parse is a mistake of the sources: stop the build here.
        if (f.extension() == ".json") {
          auto j = Platform::ParseJson(*bytes);
          if (!j) return Platform::Failure{f.string() + ": " + j.error};
          if (auto filed = CheckConfigFiling(type, f.string(), *j); !filed) return Platform::Failure{name + ": " + filed.error};
        }
        // The bytes are moved away here, so checks that read them must stay above.
        entries.emplace_back(entry, std::move(*bytes));
        content.assets.emplace_back(assetName, entry);
      }
    } else {
      return Platform::Failure{name + ": the source folder of " + type + " is missing: " + dir.string()};
    }
    info->content.push_back(std::move(content));
  }
  // The archive follows the plain byte order of the entry paths, while the content list keeps the
  // natural order: level_10.json comes before level_2.json in the zip and after it in the list.
  std::sort(entries.begin(), entries.end());
  auto zip = WriteZip(entries);
  if (!zip) return Platform::Failure{name + ": " + zip.error};
  // Hash and size describe the finished zip, the same bytes PackAll writes to disk, so both are
  // taken before the bytes are moved into packed.
  auto sha = Platform::Sha256(Platform::AsBytes(*zip));
  if (!sha) return Platform::Failure{sha.error};
  info->hash = Platform::ToHex(*sha, false);
  info->size = static_cast<std::int64_t>(zip->size());
  info->GetHash();  // fills cacheHash
  PackedBundle packed;
  packed.info = info;
  packed.bytes = std::move(*zip);
  return packed;
}

Platform::Status PackAll(const PackOptions& options) {
  std::error_code ec;
  // Checked before anything is removed, so a wrong path leaves the earlier output alone.
  if (!fs::is_directory(options.sources, ec)) return Platform::Failure{"no bundle sources at " + options.sources.string()};
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(options.sources, ec))
    if (e.is_directory(ec) && fs::exists(e.path() / "bundle.json", ec)) folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());

  const fs::path bundlesDir = options.out / "Bundles";
  const fs::path tempDir = options.out / "Resources" / "Temp";
  // Whatever an earlier build left is replaced: a bundle whose source was removed must not stay.
  fs::remove_all(bundlesDir, ec);
  fs::remove_all(options.out / "Resources", ec);
  if (auto s = Platform::EnsureDirectory(bundlesDir); !s) return s;
  if (auto s = Platform::EnsureDirectory(tempDir); !s) return s;

  if (!options.resources.empty() && fs::is_directory(options.resources, ec)) {
    if (auto s = CopyTree(options.resources, options.out / "Resources"); !s) return s;
  }
  // The build record carries the version every bundle is made for: one source of truth.
  const fs::path gameConfig = tempDir / "GameConfig.json";
  // Resources was emptied above, so this file is there only when options.resources brought a
  // Temp/GameConfig.json.
  if (fs::exists(gameConfig, ec)) {
    auto text = Platform::ReadFile(gameConfig);
    if (!text) return Platform::Failure{text.error};
    auto json = Platform::ParseJson(*text);
    if (!json || !json->is_object()) return Platform::Failure{gameConfig.string() + " is not a JSON object"};
    (*json)["version"] = options.version;
    auto out = Platform::DumpJson(*json, 2);
    if (!out) return Platform::Failure{out.error};
    if (auto s = Platform::WriteFileAtomic(gameConfig, *out + "\n"); !s) return s;
  }

  BundlesPackDescription description;
  description.commit = options.commit;
  description.comment = options.comment;
  description.created = options.created;
  description.platform = options.platform;
  description.clientVersion = options.version;
  for (const auto& folder : folders) {
    auto packed = PackBundleFolder(folder, options.version);
    if (!packed) return Platform::Failure{packed.error};
    if (auto s = Platform::WriteFileAtomic(bundlesDir / packed->info->name, packed->bytes); !s) return s;
    // The embedded mode reads the same assets as loose files.
    auto archive = BundleArchive::Open(packed->bytes, packed->info->name);
    if (!archive) return Platform::Failure{archive.error};
    // The entries are read back through BundleArchive, so an archive that cannot be opened or read
    // fails the build, and the loose files are written from the bundle's own content.
    for (const auto& entry : (*archive)->Entries()) {
      auto bytes = (*archive)->Read(entry);
      if (!bytes) return Platform::Failure{bytes.error};
      if (auto s = CheckShippedLevel(entry, *bytes); !s) return Platform::Failure{packed->info->name + ": " + s.error};
      const fs::path target = tempDir / fs::path(entry);
      if (auto s = Platform::EnsureDirectory(target.parent_path()); !s) return s;
      if (auto s = Platform::WriteFileAtomic(target, *bytes); !s) return s;
    }
    description.bundles.push_back(packed->info);
  }
  Json json;
  description.WriteJson(json);
  auto text = Platform::DumpJson(json, 2);
  if (!text) return Platform::Failure{text.error};
  // The old Bundles folder was removed at the start, so a run that fails while packing leaves no
  // description there, even if some archives were already written.
  if (auto s = Platform::WriteFileAtomic(bundlesDir / "description.json", *text + "\n"); !s) return s;
  // Has to stay last: a file written after it would keep the owner-only mode.
  return MakeWorldReadable(options.out);
}

}  // namespace Tillbrook::Tools

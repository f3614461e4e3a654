#pragma once
// Bundle descriptors: what the game knows of a bundle before (and while) it is loaded. They come
// from the packaged description file, from the server's start-up summary and from lists stored in
// the preferences; one descriptor object may sit in several lists at once, so they are shared.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvanta::Core::ResourceManagement::Data {

using Json = nlohmann::ordered_json;

// The 128-bit cache version of a bundle.
struct Hash128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  bool operator==(const Hash128&) const = default;
  // 32 hex digits, either case; nothing for any other text.
  static std::optional<Hash128> Parse(std::string_view hex);
  std::string ToString() const;  // 32 upper-case hex digits
};

// Asset-type key -> asset name -> path inside the bundle, in the order the descriptor lists them.
struct ContentEntry {
  std::string assetType;
  std::vector<std::pair<std::string, std::string>> assets;  // name, path
};
using ContentMap = std::vector<ContentEntry>;

class BundleInfo {
 public:
  std::string name;
  std::string hash;       // the bundle build's content hash (SHA-256 of the archive, hex)
  std::uint32_t crc = 0;  // carried; nothing checks it
  std::string url;
  bool isMainBundle = false;
  bool included = false;
  bool loadOnAppRun = false;  // carried
  std::string compatibleVersion;
  std::string path;       // carried
  std::int64_t size = 0;  // bytes of the archive
  std::string cacheHash;  // derived when empty (GetHash)
  ContentMap content;
  bool isLocal = false;  // not stored: set when a load starts

  // The cache version: cacheHash, derived first from MD5(hash + compatibleVersion) when empty. A
  // cacheHash that is not 32 hex digits cannot name a cache entry and is derived anew (with a warning).
  Hash128 GetHash();
  // (name, cache version): the key of this bundle in the download cache.
  std::pair<std::string, Hash128> GetCacheInfo();

  // The (name, path) pairs under an asset-type key, or nothing.
  const std::vector<std::pair<std::string, std::string>>* FindContent(std::string_view assetType) const;

  void WriteJson(Json& out) const;
  // Missing or mistyped members keep their defaults.
  static std::shared_ptr<BundleInfo> FromJson(const Json& in);
  // The descriptor's JSON text, for log lines.
  std::string ToJsonText() const;
};

using BundleInfoPtr = std::shared_ptr<BundleInfo>;
using BundleInfoList = std::vector<BundleInfoPtr>;

// The packaged description file "Bundles/description.json".
struct BundlesPackDescription {
  std::string commit;
  std::string comment;
  BundleInfoList bundles;
  std::int64_t created = 0;
  std::string platform;
  std::string clientVersion;

  void WriteJson(Json& out) const;
  static BundlesPackDescription FromJson(const Json& in);
};

// The form of every stored list: {"bundles":[...]}.
struct BundlesList {
  BundleInfoList bundles;

  std::string ToJsonText() const;
};

// Bundle names become file names (packaged copy, download cache): only [A-Za-z0-9_.-]+, at most 128
// characters, no "..", and not "." alone.
bool IsSafeBundleName(std::string_view name);
// An address a bundle may be downloaded from: https with a host, or plain http to this machine
// (tests), by the host the address names (the HTTP client's own check).
bool IsAllowedBundleUrl(std::string_view url);

// Parses a list of descriptor objects, dropping (with a warning naming `origin`) every entry that is
// not an object or whose name is not in the safe form.
BundleInfoList ReadDescriptorArray(const Json& array, std::string_view origin);

}  // namespace Corvanta::Core::ResourceManagement::Data

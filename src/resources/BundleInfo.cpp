/*
 * Turns bundle descriptors into JSON and back, derives their cache versions, and holds the checks
 * on names and addresses. Reading is tolerant: ReadDescriptorArray takes a JSON list, builds each
 * object through BundleInfo::FromJson, and drops those whose name fails IsSafeBundleName, so one
 * bad entry does not cost the rest. The packaged description is read through that same path.
 * Writing does no such filtering and expects lists without null pointers.
 */
#include "resources/BundleInfo.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Digest.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"

namespace Corvanta::Core::ResourceManagement::Data {
namespace {

constexpr std::string_view kBundleInfoArea = "Resources::";

// Gives 0 to 15 for a hex digit and -1 for other characters, which Parse takes as the sign to
// refuse the whole text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReadContent(const Json& in, ContentMap& out) {
  auto it = in.find("content");
  if (it == in.end() || !it->is_object()) return;
  for (const auto& [type, assets] : it->items()) {
    // The entry is added even when its value is not an object, so FindContent then returns an
    // empty list for that type, not null. Assets whose path is not a string are left out.
    ContentEntry entry;
    entry.assetType = type;
    if (assets.is_object()) {
      for (const auto& [name, path] : assets.items())
        if (path.is_string()) entry.assets.emplace_back(name, path.get<std::string>());
    }
    out.push_back(std::move(entry));
  }
}

}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  Hash128 h;
  for (size_t i = 0; i < 32; ++i) {
    const int v = HexValue(hex[i]);
    if (v < 0) return std::nullopt;
    std::uint64_t& word = i < 16 ? h.high : h.low;
    // Each digit moves the earlier ones up by four bits: "1" then "F" gives 0x1, then 0x1F.
    // Sixteen digits fill a word exactly, so the first half of the text lands in high and the
    // second in low, with nothing shifted out.
    word = (word << 4) | static_cast<std::uint64_t>(v);
  }
  return h;
}

std::string Hash128::ToString() const {
  static const char* digits = "0123456789ABCDEF";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    // Digits are taken from the lowest upward and so written right to left: i = 0 fills positions
    // 15 and 31, i = 15 fills 0 and 16. Leading zeros are kept, which Parse needs for its fixed
    // length of 32.
    out[15 - i] = digits[(high >> (4 * i)) & 0xF];
    out[31 - i] = digits[(low >> (4 * i)) & 0xF];
  }
  return out;
}

// Not const, because the derived value is stored in cacheHash and reused by later calls. Code that
// changes hash or compatibleVersion afterwards must clear cacheHash too, or the old version stays
// in force.
Hash128 BundleInfo::GetHash() {
  if (!cacheHash.empty()) {
    if (auto h = Hash128::Parse(cacheHash)) return *h;
    Platform::Log::Warning(kBundleInfoArea, "Bundle " + name + " has a cacheHash that is not 32 hex digits; it is derived again");
    cacheHash.clear();
  }
  // The two texts are joined without a separator. The app version takes part, so the same archive
  // gets another cache entry when its compatibleVersion changes.
  auto md5 = Platform::Md5Hex(hash + compatibleVersion);
  cacheHash = md5 ? *md5 : std::string(32, '0');
  // Both outcomes above are 32 hex digits, which Parse accepts, so the result can be dereferenced
  // without a test.
  return *Hash128::Parse(cacheHash);
}

std::pair<std::string, Hash128> BundleInfo::GetCacheInfo() { return {name, GetHash()}; }

// The pointer leads into content, so it holds only while this descriptor lives and its content is
// not changed. Null means the type is not listed, which differs from a type listed with no assets.
const std::vector<std::pair<std::string, std::string>>* BundleInfo::FindContent(std::string_view assetType) const {
  for (const auto& e : content)
    if (e.assetType == assetType) return &e.assets;
  return nullptr;
}

// Replaces whatever out held. cacheHash is written as it stands, so it is empty unless it was read
// in or GetHash has run.
void BundleInfo::WriteJson(Json& out) const {
  out = Json::object();
  out["name"] = name;
  out["hash"] = hash;
  out["crc"] = crc;
  out["url"] = url;
  out["isMainBundle"] = isMainBundle;
  out["included"] = included;
  out["loadOnAppRun"] = loadOnAppRun;
  out["compatibleVersion"] = compatibleVersion;
  out["path"] = path;
  out["size"] = size;
  out["cacheHash"] = cacheHash;
  Json c = Json::object();
  for (const auto& e : content) {
    Json assets = Json::object();
    for (const auto& [n, p] : e.assets) assets[n] = p;
    c[e.assetType] = std::move(assets);
  }
  out["content"] = std::move(c);
}

// The result is not null even for a value that is not an object: that gives a default descriptor,
// whose empty name IsSafeBundleName refuses.
std::shared_ptr<BundleInfo> BundleInfo::FromJson(const Json& in) {
  auto info = std::make_shared<BundleInfo>();
  if (!in.is_object()) return info;
  Platform::ReadField(in, "name", info->name);
  Platform::ReadField(in, "hash", info->hash);
  Platform::ReadField(in, "crc", info->crc);
  Platform::ReadField(in, "url", info->url);
  Platform::ReadField(in, "isMainBundle", info->isMainBundle);
  Platform::ReadField(in, "included", info->included);
  Platform::ReadField(in, "loadOnAppRun", info->loadOnAppRun);
  Platform::ReadField(in, "compatibleVersion", info->compatibleVersion);
  Platform::ReadField(in, "path", info->path);
  Platform::ReadField(in, "size", info->size);
  Platform::ReadField(in, "cacheHash", info->cacheHash);
  ReadContent(in, info->content);
  return info;
}

std::string BundleInfo::ToJsonText() const {
  Json j;
  WriteJson(j);
  // Dumping can fail, so an empty object stands in and log lines still get valid JSON.
  auto text = Platform::DumpJson(j);
  return text ? *text : std::string("{}");
}

void BundlesPackDescription::WriteJson(Json& out) const {
  out = Json::object();
  out["commit"] = commit;
  out["comment"] = comment;
  Json list = Json::array();
  for (const auto& b : bundles) {
    Json j;
    b->WriteJson(j);
    list.push_back(std::move(j));
  }
  out["bundles"] = std::move(list);
  out["created"] = created;
  out["platform"] = platform;
  out["clientVersion"] = clientVersion;
}

BundlesPackDescription BundlesPackDescription::FromJson(const Json& in) {
  BundlesPackDescription d;
  if (!in.is_object()) return d;
  Platform::ReadField(in, "commit", d.commit);
  Platform::ReadField(in, "comment", d.comment);
  // The list passes the same name filter as other sources, so a packaged file with a bad name
  // loses that entry, not the whole description.
  if (auto it = in.find("bundles"); it != in.end()) d.bundles = ReadDescriptorArray(*it, "the packaged description file");
  Platform::ReadField(in, "created", d.created);
  Platform::ReadField(in, "platform", d.platform);
  Platform::ReadField(in, "clientVersion", d.clientVersion);
  return d;
}

std::string BundlesList::ToJsonText() const {
  Json list = Json::array();
  for (const auto& b : bundles) {
    Json j;
    b->WriteJson(j);
    list.push_back(std::move(j));
  }
  Json out = Json::object();
  out["bundles"] = std::move(list);
  auto text = Platform::DumpJson(out);
  // The fallback keeps the stored form, so ParseStoredList reads it back as an empty list.
  return text ? *text : std::string("{\"bundles\":[]}");
}

bool IsSafeBundleName(std::string_view name) {
  // Two dots are refused anywhere, so "a..b" fails although it is no parent reference, while "a.b"
  // and ".a" pass.
  if (name.empty() || name.size() > 128 || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsAllowedBundleUrl(std::string_view url) {
  // The scheme as the descriptors spell it; the host as the HTTP client reads the address, so that
  // "http://127.0.0.1:80@evil.example/" is taken for the host it names.
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  if (!starts("https://") && !starts("http://")) return false;
  // UrlRefusal returns the reason for a refusal; an empty text means the address is accepted.
  return Platform::UrlRefusal(url).empty();
}

BundleInfoList ReadDescriptorArray(const Json& array, std::string_view origin) {
  BundleInfoList out;
  if (!array.is_array()) {
    // Null is read as a list with nothing in it and brings no warning, unlike other values that
    // are not arrays.
    if (!array.is_null())
      Platform::Log::Warning(kBundleInfoArea, "The bundle list of " + std::string(origin) + " is not an array; read as empty");
    return out;
  }
  for (const auto& item : array) {
    if (!item.is_object()) {
      Platform::Log::Warning(kBundleInfoArea, "A bundle descriptor of " + std::string(origin) + " is not an object; skipped");
      continue;
    }
    auto info = BundleInfo::FromJson(item);
    if (!IsSafeBundleName(info->name)) {
      Platform::Log::Warning(kBundleInfoArea,
                             "A bundle descriptor of " + std::string(origin) + " has a name that cannot be a file name; skipped");
      continue;
    }
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace Corvanta::Core::ResourceManagement::Data

/*
 * Resolves texture keys against one process-wide root and remembers which files exist and which
 * misses were logged. Keys of runtime textures are asked of RenderTextures on each check, since
 * they can be released later; file keys reach the disk once per root.
 */
#include "platform/render/RenderAssets.h"

#include "platform/render/RenderTextures.h"

#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

struct Store {
  std::string root = ".";
  std::set<std::string> reported;
  std::unordered_map<std::string, bool> exists;
};

Store& Get() {
  static Store s;
  return s;
}

}  // namespace

void RenderAssets::SetRoot(std::string root) {
  Get().root = std::move(root);
  // Cached answers held for the old root only; reported misses are kept, so a key missing under
  // both roots is logged once.
  Get().exists.clear();
}

const std::string& RenderAssets::root() { return Get().root; }

std::string RenderAssets::Resolve(const std::string& key) {
  if (!key.empty() && key[0] == '/') return key;
  return (std::filesystem::path(Get().root) / key).string();
}

bool RenderAssets::ReportMissing(const std::string& kind, const std::string& name, const std::string& detail) {
  // The line break keeps kind and name apart, so "ab" + "c" and "a" + "bc" stay different entries.
  if (!Get().reported.insert(kind + "\n" + name).second) return false;
  Log::Error("Render:", kind + " not found: " + name + (detail.empty() ? "" : " (" + detail + ")") + "; drawn as a placeholder");
  return true;
}

bool RenderAssets::CheckTexture(const std::string& key) {
  if (RenderTextures::IsRuntimeKey(key)) {
    if (RenderTextures::Find(key)) return true;
    ReportMissing("image", key, "released");
    return false;
  }
  auto& cache = Get().exists;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // With an error code, a path that cannot be examined counts as missing instead of throwing.
  std::error_code ec;
  const bool ok = std::filesystem::is_regular_file(Resolve(key), ec);
  cache.emplace(key, ok);
  if (!ok) ReportMissing("image", key);
  return ok;
}

}  // namespace Platform

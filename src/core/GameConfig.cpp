/*
 * Builds the configuration on first access and keeps it in one shared state. Values are layered:
 * built-in defaults, the packaged Temp/GameConfig record, then the deployment file and environment
 * variables for the server addresses. The backend key comes from the deployment setting, not from
 * the packaged record. Changing the folder or calling Reset marks the state stale, and the next
 * access reads everything again; Override replaces the configuration and prevents that read.
 */
#include "core/GameConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Corvanta::Core::Build {
namespace {

constexpr const char* kGameConfigArea = "GameConfig:";

// The loaded flag tells whether config and info are current; folder is a setting and survives a
// reload.
struct State {
  std::string folder;
  bool loaded = false;
  BuildConfig config;
  BuildInfo info;
};
State& S() {
  static State s;
  return s;
}

// A missing, null or wrongly typed field leaves out as it was. Callers rely on this: whatever the
// target holds beforehand is the default, which also lets the deployment file replace just the
// addresses it names.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    out = it->get<T>();
  } catch (const std::exception&) {
    Platform::Log::Warning(kGameConfigArea, std::string("field ") + key + " has the wrong type; its default stays");
  }
}

template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, E& out, int32_t max) {
  // Starting from the present value lets a missing field pass the range check unchanged. The limit
  // is inclusive: with max 2, a stored 3 is refused with a warning.
  int32_t v = static_cast<int32_t>(out);
  Read(j, key, v);
  if (v < 0 || v > max) {
    Platform::Log::Warning(kGameConfigArea, std::string("field ") + key + " is out of range; its default stays");
    return;
  }
  out = static_cast<E>(v);
}

// A missing field and a null one both leave the optional untouched, so an unset value survives
// ToJson followed by FromJson.
template <class T>
void ReadOptional(const nlohmann::json& j, const char* key, std::optional<T>& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  T v{};
  Read(j, key, v);
  out = std::move(v);
}

// The found flag separates a file that cannot be opened from one that is empty; both return empty
// text.
std::string ReadFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  if (!found) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

BuildConfig BuildConfig::FromJson(const std::string& text, bool* ok) {
  BuildConfig c;
  // With exceptions switched off, broken JSON comes back as a discarded value instead of a throw.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (ok) *ok = false;
    return c;
  }
  // From here ok stays true: a single bad field is logged and keeps its default without rejecting
  // the record.
  if (ok) *ok = true;
  ReadEnum(j, "target", c.target, 1);
  ReadEnum(j, "buildType", c.buildType, 2);
  Read(j, "architectures", c.architectures);
  Read(j, "rebuildBundles", c.rebuildBundles);
  ReadEnum(j, "resources", c.resources, 2);
  Read(j, "sliceResources", c.sliceResources);
  ReadOptional(j, "assetScaleConfigGUID", c.assetScaleConfigGUID);
  Read(j, "productName", c.productName);
  Read(j, "version", c.version);
  Read(j, "bundleVersionCode", c.bundleVersionCode);
  Read(j, "ftpBundlesFolder", c.ftpBundlesFolder);
  ReadOptional(j, "scenes", c.scenes);
  Read(j, "serverUrl", c.serverUrl);
  Read(j, "analyticsUrl", c.analyticsUrl);
  Read(j, "systemLogUrl", c.systemLogUrl);
  Read(j, "projectCode", c.projectCode);
  Read(j, "realPayments", c.realPayments);
  Read(j, "debugging", c.debugging);
  Read(j, "console", c.console);
  Read(j, "adminPanel", c.adminPanel);
#ifndef TILLBROOK_DEV_TOOLS
  // A build without the developer tools has no panel to switch on: a record asking for one is
  // refused, so no shipped build can open it.
  if (c.adminPanel) {
    Platform::Log::Warning(
        kGameConfigArea,
        "the build configuration switches the developer panel on; this build has no developer tools, it stays off");
    c.adminPanel = false;
  }
#endif
  Read(j, "fps", c.fps);
  Read(j, "productionAnalytics", c.productionAnalytics);
  Read(j, "facebookId", c.facebookId);
  Read(j, "ironSourceAppId", c.ironSourceAppId);
  Read(j, "inviteLinkDomain", c.inviteLinkDomain);
  ReadOptional(j, "defineSymbols", c.defineSymbols);
  // Secrets never ship in the package: name the field, never its value.
  for (const char* secret : {"keystoreName", "storePassword", "keyPassword", "backendSecretKey"}) {
    auto it = j.find(secret);
    // Null and empty text count as not given, so a record with blank fields causes no warning.
    if (it != j.end() && !(it->is_string() && it->get<std::string>().empty()) && !it->is_null())
      Platform::Log::Warning(kGameConfigArea, std::string("the packaged build configuration carries ") + secret +
                                                  "; it is ignored (secrets come from the deployment setting)");
  }
  return c;
}

// The keys must match those in FromJson, so a new field belongs in both. The backend key is left
// out, so a configuration that goes through this text comes back without it. The ordered type
// writes the fields in the sequence below.
std::string BuildConfig::ToJson() const {
  nlohmann::ordered_json j;
  j["target"] = static_cast<int32_t>(target);
  j["buildType"] = static_cast<int32_t>(buildType);
  j["architectures"] = architectures;
  j["rebuildBundles"] = rebuildBundles;
  j["resources"] = static_cast<int32_t>(resources);
  j["sliceResources"] = sliceResources;
  j["assetScaleConfigGUID"] = assetScaleConfigGUID ? nlohmann::ordered_json(*assetScaleConfigGUID) : nullptr;
  j["productName"] = productName;
  j["version"] = version;
  j["bundleVersionCode"] = bundleVersionCode;
  j["ftpBundlesFolder"] = ftpBundlesFolder;
  j["scenes"] = scenes ? nlohmann::ordered_json(*scenes) : nullptr;
  j["serverUrl"] = serverUrl;
  j["analyticsUrl"] = analyticsUrl;
  j["systemLogUrl"] = systemLogUrl;
  j["projectCode"] = projectCode;
  j["realPayments"] = realPayments;
  j["debugging"] = debugging;
  j["console"] = console;
  j["adminPanel"] = adminPanel;
  j["fps"] = fps;
  j["productionAnalytics"] = productionAnalytics;
  j["facebookId"] = facebookId;
  j["ironSourceAppId"] = ironSourceAppId;
  j["inviteLinkDomain"] = inviteLinkDomain;
  j["defineSymbols"] = defineSymbols ? nlohmann::ordered_json(*defineSymbols) : nullptr;
  return j.dump();
}

BuildInfo BuildInfo::FromJson(const std::string& text, bool* ok) {
  BuildInfo b;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (ok) *ok = false;
    return b;
  }
  if (ok) *ok = true;
  Read(j, "commit", b.commit);
  return b;
}

std::string ReadBackendSecretKeyFromDeployment() {
  // The environment variable wins over the file; set but empty, it counts as unset.
  if (const char* env = std::getenv("TILLBROOK_BACKEND_SECRET_KEY"); env && *env) return env;
  if (const char* file = std::getenv("TILLBROOK_DEPLOYMENT_FILE"); file && *file) {
    bool found = false;
    const std::string text = ReadFile(file, found);
    if (!found) {
      Platform::Log::Warning(kGameConfigArea, "the deployment file could not be read; requests go unsigned");
      return {};
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    // A discarded parse result is not an object either, so broken JSON ends at the same warning as
    // a missing member.
    if (j.is_object()) {
      auto it = j.find("backendSecretKey");
      if (it != j.end() && it->is_string()) return it->get<std::string>();
    }
    Platform::Log::Warning(kGameConfigArea, "the deployment file has no backendSecretKey text");
  }
  return {};
}

// Uses the same order, environment before file, for any text member, but logs nothing: an
// unreadable file, a missing member and a value that is not text all give empty text. Pass null to
// skip the environment.
std::string ReadDeploymentSetting(const std::string& member, const char* environmentVariable) {
  if (environmentVariable)
    if (const char* env = std::getenv(environmentVariable); env && *env) return env;
  const char* file = std::getenv("TILLBROOK_DEPLOYMENT_FILE");
  if (!file || !*file) return {};
  bool found = false;
  const std::string text = ReadFile(file, found);
  const auto j = found ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) return {};
  const auto it = j.find(member);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void ApplyDeploymentAddresses(BuildConfig& config) {
  if (const char* file = std::getenv("TILLBROOK_DEPLOYMENT_FILE"); file && *file) {
    bool found = false;
    const std::string text = ReadFile(file, found);
    auto j = found ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    if (j.is_object()) {
      Read(j, "serverUrl", config.serverUrl);
      Read(j, "analyticsUrl", config.analyticsUrl);
      Read(j, "systemLogUrl", config.systemLogUrl);
    }
  }
  // Applied after the file so that it wins, and before the derived addresses below, which need the
  // final main address.
  if (const char* env = std::getenv("TILLBROOK_SERVER_URL"); env && *env) config.serverUrl = env;
  // A deployment that names only the main address has its analytics and system-log records taken
  // beneath it, as the game server lays them out; without this they would have no address at all.
  if (!config.serverUrl.empty()) {
    // The slash is added only if missing: a main address ending in "game" or "game/" leads to
    // "game/an/" and "game/log/". Addresses already set are kept.
    const std::string base = config.serverUrl.back() == '/' ? config.serverUrl : config.serverUrl + "/";
    if (config.analyticsUrl.empty()) config.analyticsUrl = base + "an/";
    if (config.systemLogUrl.empty()) config.systemLogUrl = base + "log/";
  }
}

// Clearing the flag makes the next access read from the new folder; it also drops a configuration
// set by Override.
void GameConfig::SetResourcesFolder(std::string folder) {
  S().folder = std::move(folder);
  S().loaded = false;
}

const std::string& GameConfig::ResourcesFolder() { return S().folder; }

std::optional<std::string> GameConfig::ReadResourceText(const std::string& path) {
  if (S().folder.empty()) return std::nullopt;
  // Resource paths are the game's own constants; refuse anything that climbs out of the folder.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
  bool found = false;
  // Callers pass the path without its extension: "Temp/GameConfig" opens Temp/GameConfig.json
  // below the folder.
  std::string text = ReadFile(S().folder + "/" + path + ".json", found);
  if (!found) return std::nullopt;
  return text;
}

void GameConfig::EnsureLoaded() {
  State& s = S();
  if (s.loaded) return;
  // Set before reading, so a missing or broken record is not tried again on every access.
  s.loaded = true;
  // Back to defaults first, or values from an earlier folder would remain when the new one has no
  // record.
  s.config = BuildConfig{};
  s.info = BuildInfo{};
  if (auto text = ReadResourceText("Temp/GameConfig")) {
    bool ok = false;
    s.config = BuildConfig::FromJson(*text, &ok);
    if (!ok) Platform::Log::Warning(kGameConfigArea, "Temp/GameConfig is not a readable record; the defaults apply");
  }
  if (auto text = ReadResourceText("Temp/BuildInfo")) s.info = BuildInfo::FromJson(*text);
  // The key and the addresses follow the record, because assigning the parsed record replaces the
  // whole configuration.
  s.config.backendSecretKey = ReadBackendSecretKeyFromDeployment();
  ApplyDeploymentAddresses(s.config);
}

// The reference points into the shared state: a reload or Override changes its contents in place,
// so copy values that must stay fixed.
const BuildConfig& GameConfig::buildConfig() {
  EnsureLoaded();
  return S().config;
}

const BuildInfo& GameConfig::buildInfo() {
  EnsureLoaded();
  return S().info;
}

// Marks the state as loaded so that EnsureLoaded does not overwrite the given record. An empty key
// is filled from the deployment setting; the addresses are taken as given, without the
// deployment's.
void GameConfig::Override(BuildConfig config) {
  State& s = S();
  s.loaded = true;
  if (config.backendSecretKey.empty()) config.backendSecretKey = ReadBackendSecretKeyFromDeployment();
  s.config = std::move(config);
}

// The folder stays, so the next access reads the same resources and the environment afresh.
void GameConfig::Reset() { S().loaded = false; }

}  // namespace Corvanta::Core::Build

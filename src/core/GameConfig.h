#pragma once
// The build configuration record, made when the application is built and read from the
// application's own resources ("Temp/GameConfig", "Temp/BuildInfo"). A missing record is never an
// error: the defaults below apply.
//
// Secrets: the record carries no keystore name or passwords (fields of that name in a packaged
// record are ignored), and the server signing key is never taken from the package. It comes from a
// setting outside the repository: the environment variable TILLBROOK_BACKEND_SECRET_KEY, or the
// "backendSecretKey" member of the JSON file named by TILLBROOK_DEPLOYMENT_FILE. Nothing logs it.
//
// Addresses: the source names no server, so a build is offline unless its deployment names one.
// The deployment file's "serverUrl", "analyticsUrl" and "systemLogUrl" members, or the variable
// TILLBROOK_SERVER_URL (the main address; the command line's --server sets it), replace what the
// build record says.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvanta::Core::Build {

enum class Target : int32_t { ios = 0, android = 1 };
enum class BuildType : int32_t { dev = 0, adhoc = 1, release = 2 };
enum class AssetPacking : int32_t { embeded = 0, localBundles = 1, remoteBundles = 2 };

struct BuildConfig {
  Target target = Target::ios;
  BuildType buildType = BuildType::dev;
  std::vector<std::string> architectures;
  bool rebuildBundles = false;
  AssetPacking resources = AssetPacking::embeded;
  bool sliceResources = false;
  std::optional<std::string> assetScaleConfigGUID;
  std::string productName = "Tillbrook";
  std::string version = "0.0.1";
  int32_t bundleVersionCode = 1;
  std::string ftpBundlesFolder = "ftp://bundles.stage.tillbrook.example/lm_bundles";
  std::optional<std::vector<std::string>> scenes;
  std::string serverUrl;
  std::string analyticsUrl;
  std::string systemLogUrl;
  std::string projectCode;
  std::string backendSecretKey;  // from the deployment setting only, see above
  bool realPayments = false;
  bool debugging = false;
  bool console = false;
  bool adminPanel = false;  // the developer panel; refused (kept off) by a build without the developer tools
  bool fps = false;
  bool productionAnalytics = false;
  std::string facebookId;
  std::string ironSourceAppId = "3c7e1d0b2";
  std::string inviteLinkDomain;
  std::optional<std::vector<std::string>> defineSymbols;

  // Reads a record; missing members keep their defaults, unknown members are ignored, and so are
  // the keystore fields and a packaged signing key (each with a warning that names the field only).
  static BuildConfig FromJson(const std::string& text, bool* ok = nullptr);
  // The record as stored (never with the signing key).
  std::string ToJson() const;
};

struct BuildInfo {
  std::string commit;
  static BuildInfo FromJson(const std::string& text, bool* ok = nullptr);
};

class GameConfig {
 public:
  // Filled at first use from the resources folder (see SetResourcesFolder).
  static const BuildConfig& buildConfig();
  static const BuildInfo& buildInfo();

  // The folder of the application's own resources; a record at path P is the file P + ".json" in it.
  // Setting it drops the records read so far, so the next use reads them again.
  static void SetResourcesFolder(std::string folder);
  static const std::string& ResourcesFolder();

  // The text of a record at a path of the resources, or nothing.
  static std::optional<std::string> ReadResourceText(const std::string& path);

  // Replaces the record in memory (tools and tests); the signing key is still taken from outside
  // unless the given record has one.
  static void Override(BuildConfig config);
  static void Reset();

 private:
  static void EnsureLoaded();
};

// The signing key from the deployment setting, or empty.
std::string ReadBackendSecretKeyFromDeployment();
// A text member of the deployment file (or the environment variable named, which wins), empty
// when neither gives one: the outside services' keys and addresses, which the source never holds.
std::string ReadDeploymentSetting(const std::string& member, const char* environmentVariable = nullptr);
// The deployment's addresses over the record's (members the deployment leaves out stay).
void ApplyDeploymentAddresses(BuildConfig& config);

}  // namespace Corvanta::Core::Build

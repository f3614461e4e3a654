#pragma once
// Shared pieces of the resource tests: temporary folders, bundles made from in-memory sources, a
// packaged data folder, a headless engine driven frame by frame and a loopback HTTP server.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseFactory.h"
#include "resources/BundleInfo.h"
#include "resources/ExtensibleResourceManager.h"
#include "services/AnalyticsEvent.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Tillbrook::Testing {

namespace fs = std::filesystem;
using Corvanta::Core::ResourceManagement::Data::BundleInfoPtr;

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& p) const { return path_ / p; }

 private:
  fs::path path_;
};

void WriteText(const fs::path& file, const std::string& text);
std::string ReadText(const fs::path& file);

// A bundle source: flags and files by path ("GameConfigs/Hints.json" -> text).
struct BundleSource {
  std::string name;
  bool isMainBundle = false;
  bool included = true;
  std::string url;
  std::map<std::string, std::string> files;
};

struct Packed {
  BundleInfoPtr info;
  std::string bytes;
};

// Packs one source (through the packer) for the given application version.
Packed PackSource(const BundleSource& source, const std::string& version);

// A packaged data folder: Bundles/<name> archives and their description.json.
class PackagedData {
 public:
  explicit PackagedData(const fs::path& root) : root_(root) {}
  // Writes the archive and adds its descriptor to the description.
  void Add(const Packed& packed);
  void WriteDescription(const std::string& commit = "test") const;
  const fs::path& root() const { return root_; }
  const std::vector<BundleInfoPtr>& descriptors() const { return descriptors_; }

 private:
  fs::path root_;
  std::vector<BundleInfoPtr> descriptors_;
};

// A fresh in-memory preferences store for the test's lifetime.
class PrefsScope {
 public:
  PrefsScope();
  ~PrefsScope();
  Tillbrook::Game::MemoryPreferencesStore& store() { return *store_; }

 private:
  std::shared_ptr<Tillbrook::Game::MemoryPreferencesStore> store_;
};

// Steps the engine (1/60 s a frame) until the predicate holds or the wall-clock limit passes;
// answers whether it held. Sleeps a little between frames while a worker or a socket is busy.
bool StepUntil(Platform::Engine& engine, const std::function<bool()>& done, double seconds = 10.0);
void StepFrames(Platform::Engine& engine, int frames);

// A cpp-httplib server on 127.0.0.1, an ephemeral port and its own thread.
class LocalHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  explicit LocalHttpServer(std::function<void(httplib::Server&)> routes);
  ~LocalHttpServer();
  std::string Url(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// Records the sources offered to it, by bundle name ("resources" for the application's own).
class RecordingUser : public Corvanta::Core::ResourceManagement::BaseFactory {
 public:
  void AddPackage(const std::shared_ptr<Corvanta::Core::ResourceManagement::IAssetSource>& package) override;
  void Init() override { ++inits; }
  void AddedNewPackage() override { ++addedNew; }
  std::vector<std::string> offered;
  int inits = 0;
  int addedNew = 0;
};

// A resource module on a headless engine, with a packaged data folder, a data folder, in-memory
// preferences, a summary the test fills and the analytics events it sent.
class ResourceModuleFixture {
 public:
  using AssetPacking = Corvanta::Core::Build::AssetPacking;
  ResourceModuleFixture();
  virtual ~ResourceModuleFixture();

  // Makes a new module (the previous one is destroyed first) and runs its Init to the end.
  Corvanta::Core::ResourceManagement::ExtensibleResourceManager* StartModule(AssetPacking mode,
                                                                             const std::string& version = "1.0.0");
  // Runs a routine on the module until it ends.
  bool RunRoutine(Platform::Routine routine, double seconds = 10.0);

  std::vector<std::string> EventNames() const;
  const Corvanta::Analytics::HACustomEvent* LastEvent(const std::string& name) const;
  std::vector<std::string> ListNames(const Corvanta::Analytics::HACustomEvent& e, const std::string& key) const;

  Platform::Engine engine;
  PrefsScope prefs;
  TempDir dir;
  PackagedData packaged{dir.path() / "assets"};
  fs::path dataFolder = dir.path() / "data";
  std::optional<Corvanta::Core::ResourceManagement::Data::BundleInfoList> summary;
  std::vector<Corvanta::Analytics::HACustomEvent> events;
  std::shared_ptr<RecordingUser> user = std::make_shared<RecordingUser>();
  std::shared_ptr<Platform::SceneObject> moduleObject;
  Corvanta::Core::ResourceManagement::ExtensibleResourceManager* module = nullptr;
};

}  // namespace Tillbrook::Testing

#pragma once
// Shared pieces of the resource tests: temporary folders, bundles made from in-memory sources, a
// packaged data folder, a headless engine driven frame by frame and a loopback HTTP server.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Preferences.h"
#include "platform/engine/Engine.h"
#include "resources/BundleInfo.h"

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

}  // namespace Tillbrook::Testing

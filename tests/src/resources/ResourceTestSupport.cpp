/*
 * Builds real bundles, packaged folders, preferences and a local server for the resource tests,
 * and runs the resource module on an engine stepped by hand. Bundle sources go through the actual
 * packer; PackagedData then lays the bytes and descriptors out as the module's data folder.
 * StartModule ties these together: it creates the module, points it at the folders, the summary
 * and the event recorder, and steps frames until Init ends. Packaged files and the summary must
 * therefore be ready before it is called. Time in the engine advances only through these steps,
 * while the limits on waiting use the real clock.
 */
#include "ResourceTestSupport.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/codec/Json.h"
#include "platform/engine/Tasks.h"
#include "resources/BaseResourceManager.h"
#include "resources/BundleWrapper.h"
#include "resources/EmbeddedAssetProvider.h"
#include "tools/bundle_packer/BundlePacker.h"

namespace Tillbrook::Testing {

TempDir::TempDir() {
  std::random_device rd;
  // Two random numbers go into the name, so test processes running side by side do not share a
  // folder.
  path_ = fs::temp_directory_path() / ("tb_resources_" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The form with an error code does not throw when a file cannot be removed; an exception leaving
  // a destructor would end the process.
  fs::remove_all(path_, ec);
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // Binary mode matters because packed bundles are written through here too; a translated line end
  // would change their bytes and break the hash.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Packed PackSource(const BundleSource& source, const std::string& version) {
  TempDir dir;
  // The manifest below carries no name, so the packer can take the bundle's name only from this
  // folder.
  const fs::path folder = dir / source.name;
  nlohmann::ordered_json manifest;
  manifest["isMainBundle"] = source.isMainBundle;
  manifest["included"] = source.included;
  manifest["url"] = source.url;
  WriteText(folder / "bundle.json", manifest.dump());
  for (const auto& [path, text] : source.files) WriteText(folder / path, text);
  auto packed = Tillbrook::Tools::PackBundleFolder(folder, version);
  if (!packed) throw std::runtime_error(packed.error);
  // The bytes are held in memory, so the result stays usable after dir has deleted the source
  // folder.
  return Packed{packed->info, packed->bytes};
}

// Updates the folder and the list in memory but not description.json. Call WriteDescription after
// the last bundle that the description should list.
void PackagedData::Add(const Packed& packed) {
  WriteText(root_ / "Bundles" / packed.info->name, packed.bytes);
  descriptors_.push_back(packed.info);
}

void PackagedData::WriteDescription(const std::string& commit) const {
  Corvanta::Core::ResourceManagement::Data::BundlesPackDescription d;
  d.commit = commit;
  d.bundles = descriptors_;
  nlohmann::ordered_json j;
  d.WriteJson(j);
  WriteText(root_ / "Bundles" / "description.json", j.dump(2));
}

PrefsScope::PrefsScope() : store_(std::make_shared<Tillbrook::Game::MemoryPreferencesStore>()) {
  Tillbrook::Game::Preferences::Use(store_);
}

PrefsScope::~PrefsScope() { Tillbrook::Game::Preferences::Use(nullptr); }

bool StepUntil(Platform::Engine& engine, const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is checked before the first step, so one that already holds returns true without
  // advancing the engine.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Step(1.0f / 60.0f);
    // The short sleep gives other threads, such as the HTTP server's, time to work; without it the
    // loop could run through many simulated frames before an answer arrives.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void StepFrames(Platform::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

LocalHttpServer::LocalHttpServer(std::function<void(httplib::Server&)> routes) : server_(std::make_unique<httplib::Server>()) {
  // One request per connection, so that stopping never waits for an idle kept-alive connection.
  server_->set_keep_alive_max_count(1);
  // Routes are added before the server listens. Binding comes before the thread starts, so port_
  // is known and Url works as soon as the constructor returns.
  routes(*server_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  // Stopping makes the listening call return, so the join can end. Destroying a thread that is
  // still joinable would terminate the process.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void RecordingUser::AddPackage(const std::shared_ptr<Corvanta::Core::ResourceManagement::IAssetSource>& package) {
  // Bundles are noted by name, and every other source, such as the embedded folder, as
  // "resources".
  if (auto* w = dynamic_cast<Corvanta::Core::ResourceManagement::BundleWrapper*>(package.get()))
    offered.push_back(w->Info->name);
  else
    offered.push_back("resources");
}

ResourceModuleFixture::ResourceModuleFixture() {
  engine.Scenes().LoadScene("Test");
  // The list of factories is shared by all modules, so it is emptied before and after each test to
  // keep out users of another one.
  Corvanta::Core::ResourceManagement::BaseResourceManager::ClearFactories();
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(user);
}

ResourceModuleFixture::~ResourceModuleFixture() {
  Corvanta::Core::ResourceManagement::BaseResourceManager::ClearFactories();
  moduleObject.reset();
}

Corvanta::Core::ResourceManagement::ExtensibleResourceManager* ResourceModuleFixture::StartModule(AssetPacking mode,
                                                                                                  const std::string& version) {
  // A second start in one test removes the old module and steps a frame before the new one is
  // made. The recorded events and user->offered are not cleared, so tests that compare them do
  // that themselves.
  if (moduleObject) {
    Platform::SceneObject::Destroy(moduleObject.get());
    moduleObject.reset();
    engine.Step(1.0f / 60.0f);
  }
  moduleObject = Platform::SceneObject::Create("Resources");
  module = moduleObject->AddComponent<Corvanta::Core::ResourceManagement::ExtensibleResourceManager>();
  module->OverrideBuildSettings(mode, true, version);
  module->SetFolders(packaged.root(), packaged.root() / "Resources", dataFolder);
  module->SetSummary(nullptr, [this]() -> const Corvanta::Core::ResourceManagement::Data::BundleInfoList* {
    return summary ? &*summary : nullptr;
  });
  module->SetAnalytics([this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e); });
  // The result is not passed on; a start that runs out of time shows in IsInitialized.
  RunRoutine(module->Init());
  return module;
}

bool ResourceModuleFixture::RunRoutine(Platform::Routine routine, double seconds) {
  // Needs a module made by StartModule, since the routine runs on it. False means the time ran out
  // with the routine still running.
  auto handle = module->StartRoutine(std::move(routine), "test");
  return StepUntil(
      engine, [&] { return !handle.IsRunning(); }, seconds);
}

std::vector<std::string> ResourceModuleFixture::EventNames() const {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name());
  return out;
}

const Corvanta::Analytics::HACustomEvent* ResourceModuleFixture::LastEvent(const std::string& name) const {
  // Searches from the newest event back. The pointer leads into events, so read it before further
  // events are recorded.
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->name() == name) return &*it;
  return nullptr;
}

std::vector<std::string> ResourceModuleFixture::ListNames(const Corvanta::Analytics::HACustomEvent& e,
                                                          const std::string& key) const {
  std::vector<std::string> out;
  const auto* v = e.Find(key);
  // A missing key and a value that is not a list both give an empty result, so an empty answer
  // does not prove that the key was sent.
  if (!v) return out;
  if (const auto* list = std::get_if<std::vector<Corvanta::Analytics::AnalyticsRecord>>(v))
    for (const auto& r : *list) out.push_back(r.name);
  return out;
}

}  // namespace Tillbrook::Testing

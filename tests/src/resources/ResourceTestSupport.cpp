#include "ResourceTestSupport.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/codec/Json.h"
#include "platform/engine/Tasks.h"
#include "tools/bundle_packer/BundlePacker.h"

namespace Tillbrook::Testing {

TempDir::TempDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("tb_resources_" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Packed PackSource(const BundleSource& source, const std::string& version) {
  TempDir dir;
  const fs::path folder = dir / source.name;
  nlohmann::ordered_json manifest;
  manifest["isMainBundle"] = source.isMainBundle;
  manifest["included"] = source.included;
  manifest["url"] = source.url;
  WriteText(folder / "bundle.json", manifest.dump());
  for (const auto& [path, text] : source.files) WriteText(folder / path, text);
  auto packed = Tillbrook::Tools::PackBundleFolder(folder, version);
  if (!packed) throw std::runtime_error(packed.error);
  return Packed{packed->info, packed->bytes};
}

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
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void StepFrames(Platform::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

LocalHttpServer::LocalHttpServer(std::function<void(httplib::Server&)> routes)
    : server_(std::make_unique<httplib::Server>()) {
  routes(*server_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace Tillbrook::Testing

#include "server/BackendServerStarter.h"

#include "core/GameConfig.h"

namespace Tillbrook::Game {

BackendServerStarter::BackendServerStarter() : server_(std::make_unique<BackendServer>()) {}
BackendServerStarter::~BackendServerStarter() = default;

void BackendServerStarter::SetBackendServer(std::unique_ptr<BackendServer> server) {
  server_ = server ? std::move(server) : std::make_unique<BackendServer>();
}

void BackendServerStarter::Prepare() {
  const auto& config = Corvanta::Core::Build::GameConfig::buildConfig();
  ServerSettings settings;
  settings.serverUrl = config.serverUrl;
  settings.analyticsUrl = config.analyticsUrl;
  settings.systemLogUrl = config.systemLogUrl;
  settings.backendSecretKey = config.backendSecretKey;
  settings.projectCode = config.projectCode;
  server_->Configure(settings);
}

}  // namespace Tillbrook::Game

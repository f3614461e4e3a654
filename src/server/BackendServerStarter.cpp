/*
 * Picks the server facade, hands it the deployment's settings and drives it: Init starts it,
 * Update polls it, and RequestServerTime sends a time request through it. The offline facade is in
 * place from construction, so there is a server to call before Prepare has run.
 */
#include "server/BackendServerStarter.h"

#include "core/GameConfig.h"
#include "platform/engine/Log.h"
#include "server/BackendConnection.h"
#include "server/ServerRequest.h"

namespace Tillbrook::Game {
namespace {

class PendingTimeRequest : public PendingServerTime {
 public:
  std::shared_ptr<TimeRequest> request = std::make_shared<TimeRequest>();
  void Cancel() override {
    if (request) request->Destroy();
    request.reset();
  }
};

}  // namespace

BackendServerStarter::BackendServerStarter() : server_(std::make_unique<BackendServer>()) {}
BackendServerStarter::~BackendServerStarter() = default;

void BackendServerStarter::SetBackendServer(std::unique_ptr<BackendServer> server) {
  // Passing null brings back the offline facade and leaves the choice to Prepare again.
  chosen_ = server != nullptr;
  server_ = server ? std::move(server) : std::make_unique<BackendServer>();
}

std::shared_ptr<PendingServerTime> BackendServerStarter::RequestServerTime(TimeAnswer answer) {
  auto pending = std::make_shared<PendingTimeRequest>();
  TimeRequest* request = pending->request.get();
  // The handler holds a plain pointer: a shared one, stored in the request's own event, would keep
  // the request alive in a cycle.
  request->ResponseEvent.Add([answer, request](const TimeResponse& r) {
    if (request->Success()) {
      answer(r.timestamp);
    } else {
      answer(std::nullopt);
    }
  });
  request->ErrorEvent.Add([answer](int64_t, const std::string&) { answer(std::nullopt); });
  // Keep the request alive across the send: a handler may drop the caller's reference.
  auto keep = pending->request;
  server_->Send(keep);
  return pending;
}

void BackendServerStarter::Update() {
  if (server_) server_->Poll();
}

void BackendServerStarter::Prepare() {
  const auto& config = Corvanta::Core::Build::GameConfig::buildConfig();
  ServerSettings settings;
  settings.serverUrl = config.serverUrl;
  settings.analyticsUrl = config.analyticsUrl;
  settings.systemLogUrl = config.systemLogUrl;
  settings.backendSecretKey = config.backendSecretKey;
  settings.projectCode = config.projectCode;
  if (!chosen_) {
    chosen_ = true;
    // Offline is the default: a deployment that names no server keeps the facade without a
    // transport, and the game says so once.
    if (settings.serverUrl.empty()) {
      Platform::Log::Info("Server", "no game server is named by the deployment: the game plays offline");
    } else {
      server_ = std::make_unique<HttpBackendServer>();
    }
  }
  // A later Prepare configures the facade already chosen and does not replace it.
  server_->Configure(settings);
}

Platform::Routine BackendServerStarter::Init() {
  // Configure runs only in Prepare, so a facade set through SetBackendServer gets its settings
  // only if Prepare is called as well.
  if (!chosen_) Prepare();
  co_await server_->Init();
  SetIsInitialized(true);
}

}  // namespace Tillbrook::Game

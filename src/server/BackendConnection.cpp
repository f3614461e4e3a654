#include "server/BackendConnection.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Gzip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "Server";
constexpr const char* kTokenKey = "Token";
constexpr const char* kUserIdKey = "UserId";

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

RegisterUserData NewRegisterUserData() {
  RegisterUserData d;
  d.clientTime = TimeManager::Now();
  const char* lang = std::getenv("LANG");
  d.locale = LanguageNumber(lang ? lang : "");
  utsname name{};
  if (uname(&name) == 0) d.os = std::string(name.sysname) + " " + name.release;
  d.osFamily = 3;  // this desktop build runs on Linux
  const auto& config = Corvanta::Core::Build::GameConfig::buildConfig();
  d.client_version = config.version;
  d.platform = config.target == Corvanta::Core::Build::Target::ios ? "ios" : "android";
  d.utcOffset = 0;  // the base offset's millisecond part, which is 0 in every time zone
  return d;
}

// A reply of status 200, unpacked when it says gzip and read by its request: the worker task's part.
std::shared_ptr<ReadReply> ReadReplyBody(const IServerRequest& request, const std::string& body, bool gzip, size_t limit) {
  if (!gzip) return request.ReadResponse(body);
  auto unpacked = Platform::GzipDecompress(Platform::AsBytes(body), limit);
  if (!unpacked) {
    auto failed = std::make_shared<ReadReply>();
    failed->unreadable = "Unable to parse server response: the gzip reply cannot be unpacked, exception:" + unpacked.error;
    return failed;
  }
  return request.ReadResponse(Platform::ToString(*unpacked));
}

// Reads the reply on a worker task, so that a large one never holds the frame, and hands it to the
// request on the main thread. The exchange is done once the request has its answer; a reply whose
// exchange is gone (its facade was destroyed) reaches no one, as a cancelled transfer does.
void DeliverOffTheMainThread(std::shared_ptr<IServerRequest> request, std::string body, bool gzip, size_t limit,
                             std::weak_ptr<Exchange> weak) {
  if (!Platform::Engine::HasCurrent()) {
    if (auto e = weak.lock()) e->done = true;
    request->DeliverReply(*ReadReplyBody(*request, body, gzip, limit));
    return;
  }
  auto text = std::make_shared<const std::string>(std::move(body));
  Platform::Engine::Current().Tasks().Run<std::shared_ptr<ReadReply>>(
      [request, text, gzip, limit] { return ReadReplyBody(*request, *text, gzip, limit); },
      [request, weak](Platform::Task<std::shared_ptr<ReadReply>>& task) {
        auto exchange = weak.lock();
        if (!exchange) return;
        exchange->done = true;
        if (!task.HasResult() || !task.Result()) {
          ReadReply failed;
          failed.unreadable = "Unable to parse server response: the reply cannot be read, exception:" + task.Error();
          request->DeliverReply(failed);
          return;
        }
        request->DeliverReply(*task.Result());
      });
}
}  // namespace

std::string GetSignature(std::string_view secretKey, std::string_view body) {
  auto digest = Platform::HmacSha256(Platform::AsBytes(secretKey), Platform::AsBytes(body));
  if (!digest) return {};
  return Platform::Base64Encode(Platform::ByteSpan(digest->data(), digest->size()));
}

PreparedBody PrepareBody(const std::string& secretKey, std::string text, bool zip) {
  PreparedBody out;
  out.sign = GetSignature(secretKey, text);
  if (zip) {
    auto packed = Platform::GzipCompress(Platform::AsBytes(text));
    if (!packed) {
      out.error = "The request body cannot be compressed: " + packed.error;
      return out;
    }
    out.packed = Platform::ToString(*packed);
  } else {
    out.packed = text;
  }
  out.text = std::move(text);
  return out;
}

void BackendConnection::Init(const ConnectionConfig& config, BackendProtocol protocol) {
  config_ = config;
  commonUrl_ = config.serverUrl;
  urlMap_.clear();
  // A host the deployment names no address for has no kinds: they fail as unknown, at once.
  for (const auto& [kind, entry] : protocol.Requests) {
    const std::string url = GetUrl(entry);
    if (url.size() > entry.path.size()) {
      urlMap_[kind] = url;
    } else {
      urlMap_.erase(kind);
    }
  }
}

std::string BackendConnection::GetUrl(const BackendProtocol::RequestConfig& entry) const {
  switch (entry.host) {
    case BackendProtocol::Host::systemLog: return config_.systemLogUrl + entry.path;
    case BackendProtocol::Host::analytics: return config_.analyticsUrl + entry.path;
    default: return commonUrl_ + entry.path;
  }
}

std::string BackendConnection::GetUrl(RequestType type) const {
  auto it = urlMap_.find(type);
  return it == urlMap_.end() ? std::string() : it->second;
}

std::shared_ptr<Exchange> BackendConnection::SendRequest(Platform::HttpClient& http, std::shared_ptr<IServerRequest> request) {
  auto exchange = std::make_shared<Exchange>();
  const std::string url = GetUrl(request->Type());
  if (url.empty()) {
    exchange->done = true;
    request->Fail(2, "Request method unknown");
    return exchange;
  }
  // The body record is taken now, on the main thread; the worker only turns it into bytes.
  auto body = std::make_shared<nlohmann::json>(nlohmann::json::object());
  request->WriteBody(*body);
  const std::string key = config_.backendSecretKey;
  auto work = [body, key] { return PrepareBody(key, body->dump()); };
  if (!Platform::Engine::HasCurrent()) {
    Post(http, std::move(request), url, work(), exchange);
    return exchange;
  }
  // The continuation runs on the main thread; `http` belongs to the facade, which outlives the
  // engine's task pool completions only while it is alive, hence the weak check by the caller's
  // facade (it cancels by dropping the request's handlers).
  std::weak_ptr<Exchange> weak = exchange;
  Platform::Engine::Current().Tasks().Run<PreparedBody>(
      work, [this, &http, request, url, weak](Platform::Task<PreparedBody>& task) {
        auto exchange = weak.lock();
        if (!exchange) return;
        if (!task.HasResult()) {
          exchange->done = true;
          request->Fail(2, "The request body cannot be written: " + task.Error());
          return;
        }
        Post(http, request, url, task.Result(), exchange);
      });
  return exchange;
}

void BackendConnection::Post(Platform::HttpClient& http, std::shared_ptr<IServerRequest> request, const std::string& url,
                             const PreparedBody& body, std::shared_ptr<Exchange> exchange) {
  if (!body.error.empty()) {
    exchange->done = true;
    request->Fail(2, body.error);
    return;
  }
  Platform::HttpRequest out;
  out.method = Platform::HttpMethod::Post;
  out.url = url;
  out.body = body.packed;
  out.headers = {
      {"Content-Encoding", "gzip"}, {"Sign", body.sign}, {"ClientVersion", clientVersion_}, {"Content-Type", "application/json"}};
  if (!Blank(token_)) out.headers.emplace_back("Authorization", "Bearer " + token_);
  out.connectTimeout = std::chrono::milliseconds(connectTimeoutMs_);
  out.timeout = std::chrono::milliseconds(timeoutMs_);
  const size_t limit = BackendProtocol::MaxReplyBytes(request->Type());
  out.maxResponseBytes = limit;
  std::weak_ptr<Exchange> weak = exchange;
  exchange->http = http.Send(std::move(out), [request, url, weak, limit](const Platform::HttpResponse& r) {
    const auto failed = [&weak] {
      if (auto e = weak.lock()) e->done = true;
    };
    // HasErrors: no reply, or any status but 200.
    if (r.error != Platform::HttpError::None || r.status == 0) {
      failed();
      const std::string why = r.errorText.empty() ? Platform::HttpErrorName(r.error) : r.errorText;
      Platform::Log::Warning(kArea, "[" + url + "] Server responded with error: \n " + why);
      request->Fail(0, why);
      return;
    }
    if (r.status != 200) {
      const std::string why = "HTTP " + std::to_string(r.status);
      ErrorResponse error;
      if (r.status >= 400) {
        Platform::Log::Warning(kArea, "[" + url + "] Server responded with error: \n " + why);
      } else if (ErrorResponse::Read(r.body, error)) {
        Platform::Log::Warning(kArea, "[" + url + "] Server responded with error: \n " + TruncatedForLog(error.message));
      } else {
        Platform::Log::Warning(kArea, "[" + url + "] Unable to parse server error: \n " + TruncatedForLog(r.body));
      }
      if (r.status >= 400 && ErrorResponse::Read(r.body, error) && !error.message.empty())
        Platform::Log::Info(kArea, "[" + url + "] " + TruncatedForLog(error.message));
      failed();
      request->Fail(r.status, why);
      return;
    }
    DeliverOffTheMainThread(request, r.body, r.Header("Content-Encoding").value_or("") == "gzip", limit, weak);
  });
}

HttpBackendServer::HttpBackendServer() : http_(std::make_unique<Platform::HttpClient>()), checker_(*http_) {
  checker_.ConnectionGotEvent.Add([this] { OnConnected(); });
  checker_.ConnectionLostEvent.Add([this] { OnConnectionLost(); });
}

HttpBackendServer::~HttpBackendServer() {
  *alive_ = false;
  host_.reset();
}

Platform::RoutineHost& HttpBackendServer::Host() {
  if (!host_) host_ = std::make_unique<Platform::RoutineHost>();
  return *host_;
}

void HttpBackendServer::Configure(const ServerSettings& settings) {
  BackendServer::Configure(settings);
  ConnectionConfig config{settings.serverUrl, settings.analyticsUrl, settings.systemLogUrl, settings.backendSecretKey,
                          settings.serverUrl};
  connection_.Init(config);
  connection_.SetClientVersion(Corvanta::Core::Build::GameConfig::buildConfig().version);
  connection_.SetTimeouts(settings.connectTimeoutMs, settings.requestTimeoutMs);
  checker_.Init(config.connectionCheckerUrl);
  checker_.checkInterval = settings.checkInterval;
}

Platform::Routine HttpBackendServer::Init() {
  if (Preferences::HasKey(kTokenKey)) {
    const std::string token = Preferences::GetString(kTokenKey, "");
    const std::string userId = Preferences::GetString(kUserIdKey, "");
    std::string why = TokenRefusal(token);
    if (why.empty()) why = UserIdRefusal(userId);
    if (why.empty()) {
      // A player registered before is known at once, online or not.
      SetAuthorization(userId, token);
    } else {
      // A value no request can carry would fail every request for good: it is dropped, and the
      // device registers again once it finds the server.
      Platform::Log::Warning(kArea, "The stored registration cannot be used (" + why + "); the device registers again");
      Preferences::DeleteKey(kTokenKey);
      Preferences::DeleteKey(kUserIdKey);
      Preferences::Save();
    }
  }
  const uint64_t target = checker_.ProbesFinished() + 1;
  if (!checker_.ProbingForced()) checker_.StartFirstProbe();
  auto done = [this, target] { return checker_.ProbesFinished() >= target; };
  co_await Platform::Until{done};
  initialized_ = true;
}

int32_t HttpBackendServer::GetConnectionQuality() const {
  const int64_t t = static_cast<int64_t>(checker_.OnlineTimeSec) + checker_.OfflineTimeSec;
  int32_t base = t < 1 ? 0 : static_cast<int32_t>(100 * static_cast<int64_t>(checker_.OnlineTimeSec) / t);
  if (checker_.NumberOfStateChanges > 0) base -= 3 * (checker_.NumberOfStateChanges - 1);
  return base;
}

void HttpBackendServer::OnConnected() {
  if (!IsRegistered()) Host().Start(RegisterUser(), "RegisterUser");
  ConnectionStatus.Invoke(true);
}

void HttpBackendServer::Send(std::shared_ptr<IServerRequest> request) {
  if (!request) return;
  Host().Start(SendRoutine(std::move(request)), "SendRoutine");
}

Platform::Routine HttpBackendServer::SendRoutine(std::shared_ptr<IServerRequest> request) {
  if (!request) co_return;
  if (request->AuthRequired()) {
    if (!IsOnline()) {
      request->Fail(0, "Device is offline");
      co_return;
    }
    auto ready = [this] { return IsRegistered() || registeredFailed_; };
    co_await Platform::Until{ready};
  } else {
    auto checked = [this] { return checker_.initialized; };
    co_await Platform::Until{checked};
    if (!IsOnline()) {
      request->Fail(0, "Device is offline");
      co_return;
    }
  }
  co_await RequestRoutine(request);
}

Platform::Routine HttpBackendServer::RequestRoutine(std::shared_ptr<IServerRequest> request) {
  auto exchange = connection_.SendRequest(*http_, std::move(request));
  auto done = [exchange] { return exchange->done; };
  co_await Platform::Until{done};
}

Platform::Routine HttpBackendServer::RegisterUser() {
  if (registering_) co_return;
  registering_ = true;
  auto online = [this] { return IsOnline(); };
  co_await Platform::Until{online};
  auto request = std::make_shared<RegisterRequest>(NewRegisterUserData());
  co_await RequestRoutine(request);
  if (!request->Error().empty()) {
    registeredFailed_ = true;
  } else if (request->Success()) {
    const RegisterUserResponse& r = request->Response();
    Platform::Log::Info(kArea, "Login success!");
    Preferences::SetString(kTokenKey, r.token);
    Preferences::SetString(kUserIdKey, r.userId);
    Preferences::Save();
    SetAuthorization(r.userId, r.token);
  }
  request->Destroy();
  registering_ = false;
}

Platform::Routine HttpBackendServer::ForceCheckConnection() {
  const uint64_t target = checker_.ProbesFinished() + 1;
  // Forced checks asked while one runs wait for that one: restarting it each time would let a
  // stream of callers (every bundle's loader) keep any probe from ever finishing.
  if (!checker_.ProbingForced()) checker_.StartFirstProbe();
  auto done = [this, target] { return checker_.ProbesFinished() >= target; };
  co_await Platform::Until{done};
}

void HttpBackendServer::Poll() {
  http_->Poll();
  if (Platform::Engine::HasCurrent()) {
    // The checker counts frames: whoever else polls in the same frame does not move it again.
    const auto& t = Platform::Engine::Current().time();
    if (t.frameCount == checkedFrame_ && checkedFrame_ != 0) return;
    checkedFrame_ = t.frameCount;
    checker_.Update(t.deltaTime, t.time);
  }
}

}  // namespace Tillbrook::Game

#include "server/BackendConnection.h"

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Gzip.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "Server";
}

std::string GetSignature(std::string_view secretKey, std::string_view body) {
  auto digest = Platform::HmacSha256(Platform::AsBytes(secretKey), Platform::AsBytes(body));
  if (!digest) return {};
  return Platform::Base64Encode(Platform::ByteSpan(digest->data(), digest->size()));
}

std::map<RequestType, std::string> BackendConnection::DefaultPaths() {
  std::map<RequestType, std::string> paths;
  for (RequestType t : {RequestType::validatePurchase, RequestType::time}) paths[t] = RequestTypeName(t);
  return paths;
}

void BackendConnection::Init(const ServerSettings& settings, std::string clientVersion) {
  settings_ = settings;
  clientVersion_ = std::move(clientVersion);
  urlMap_.clear();
  for (const auto& [kind, path] : DefaultPaths()) urlMap_[kind] = settings_.serverUrl + path;
}

std::string BackendConnection::GetUrl(RequestType type) const {
  auto it = urlMap_.find(type);
  return it == urlMap_.end() ? std::string() : it->second;
}

Platform::HttpRequestHandle BackendConnection::SendRequest(Platform::HttpClient& http, std::shared_ptr<IServerRequest> request,
                                                           std::function<void()> noAnswer) {
  const std::string url = GetUrl(request->Type());
  if (url.empty()) {
    request->Fail(2, "Request method unknown");
    return {};
  }
  nlohmann::json body = nlohmann::json::object();
  request->WriteBody(body);
  const std::string text = body.dump();
  auto packed = Platform::GzipCompress(Platform::AsBytes(text));
  if (!packed) {
    request->Fail(2, "The request body cannot be compressed: " + packed.error);
    return {};
  }
  Platform::HttpRequest out;
  out.method = Platform::HttpMethod::Post;
  out.url = url;
  out.body = Platform::ToString(*packed);
  out.headers = {{"Content-Encoding", "gzip"},
                 {"Sign", GetSignature(settings_.backendSecretKey, text)},
                 {"ClientVersion", clientVersion_},
                 {"Content-Type", "application/json"}};
  if (token_.find_first_not_of(" \t") != std::string::npos) out.headers.emplace_back("Authorization", "Bearer " + token_);
  return http.Send(std::move(out), [request, url, noAnswer](const Platform::HttpResponse& r) {
    if (r.status == 0 && noAnswer) noAnswer();
    if (r.error != Platform::HttpError::None || r.status != 200) {
      Platform::Log::Warning(kArea, "[" + url + "] Server responded with error: \n " +
                                        (r.errorText.empty() ? "status " + std::to_string(r.status) : r.errorText));
      request->Fail(r.status, r.errorText);
      return;
    }
    std::string reply = r.body;
    if (r.Header("Content-Encoding").value_or("") == "gzip") {
      auto unpacked = Platform::GzipDecompress(Platform::AsBytes(reply));
      if (!unpacked) {
        request->Fail(1, "Unable to parse server response: " + unpacked.error);
        return;
      }
      reply = Platform::ToString(*unpacked);
    }
    request->DeliverResponseText(reply);
  });
}

HttpBackendServer::HttpBackendServer() : http_(std::make_unique<Platform::HttpClient>()) {}
HttpBackendServer::~HttpBackendServer() = default;

void HttpBackendServer::Configure(const ServerSettings& settings) {
  BackendServer::Configure(settings);
  connection_.Init(settings, Corvanta::Core::Build::GameConfig::buildConfig().version);
}

void HttpBackendServer::SetOnline(bool online) {
  if (online_ == online) return;
  online_ = online;
  ConnectionStatus.Invoke(online);
}

Platform::HttpRequestHandle HttpBackendServer::Post(std::shared_ptr<IServerRequest> request) {
  if (!request) return {};
  if (!online_) {
    request->Fail(0, "Device is offline");
    return {};
  }
  // An exchange that got no answer at all means the connection is gone until a check finds it.
  return connection_.SendRequest(*http_, std::move(request), [this] { SetOnline(false); });
}

void HttpBackendServer::Send(std::shared_ptr<IServerRequest> request) { Post(std::move(request)); }

Platform::Routine HttpBackendServer::SendRoutine(std::shared_ptr<IServerRequest> request) {
  auto handle = std::make_shared<Platform::HttpRequestHandle>(Post(std::move(request)));
  auto done = [handle] { return !*handle || handle->IsDone(); };
  co_await Platform::Until{done};
}

Platform::Routine HttpBackendServer::ForceCheckConnection() {
  // A later check supersedes this one: its answer may come first, and the latest state wins.
  const uint64_t generation = ++checks_;
  auto result = std::make_shared<int>(-1);
  Platform::HttpRequest probe;
  probe.url = settings_.serverUrl;
  probe.connectTimeout = std::chrono::milliseconds(3000);
  probe.timeout = std::chrono::milliseconds(5000);
  http_->Send(std::move(probe),
              [result](const Platform::HttpResponse& r) { *result = r.error == Platform::HttpError::None ? 1 : 0; });
  auto done = [result] { return *result >= 0; };
  co_await Platform::Until{done};
  if (generation == checks_) SetOnline(*result == 1);
}

void HttpBackendServer::Poll() { http_->Poll(); }

}  // namespace Tillbrook::Game

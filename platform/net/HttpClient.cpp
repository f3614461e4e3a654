#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

namespace Platform {

struct HttpTransfer {
  HttpRequest request;
  HttpClient::Callback callback;
  HttpResponse response;
  std::weak_ptr<HttpClient::Impl> owner;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::int64_t received = 0;
  std::int64_t contentLength = -1;
  bool done = false;       // the response is final
  bool delivered = false;  // the callback ran (or never will)
  bool tooLarge = false;

  ~HttpTransfer() { ReleaseCurl(); }

  void ReleaseCurl() {
    if (easy) curl_easy_cleanup(easy);
    easy = nullptr;
    curl_slist_free_all(headerList);
    headerList = nullptr;
  }

  // Ends the request without a callback; the handle reads the cancelled response.
  void MarkCancelled(std::string text) {
    response = HttpResponse{};
    response.error = HttpError::Cancelled;
    response.errorText = std::move(text);
    done = true;
    delivered = true;
    callback = nullptr;  // releases what the callback captured
  }
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> running;
  std::vector<std::shared_ptr<HttpTransfer>> refused;  // failed before sending; delivered by Poll
  bool closed = false;

  void Remove(HttpTransfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    running.erase(t.easy);
    t.ReleaseCurl();
  }

  void Shutdown() {
    closed = true;
    auto all = std::move(running);
    running.clear();
    for (auto& [easy, t] : all) {
      curl_multi_remove_handle(multi, easy);
      t->ReleaseCurl();
      t->MarkCancelled("the HTTP client was closed");
    }
    for (auto& t : refused) t->MarkCancelled("the HTTP client was closed");
    refused.clear();
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
  }
};

namespace {

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsLoopbackHost(std::string_view host) {
  if (EqualsIgnoringCase(host, "localhost")) return true;  // libcurl resolves it to loopback itself
  if (host == "[::1]") return true;
  in_addr v4{};
  const std::string text(host);
  return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

bool IsTokenChar(unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\"(),/:;<=>?@[\\]{}", c); }

std::string UrlRefusalOf(const std::string& text) {
  if (text.find('\0') != std::string::npos) return "invalid URL (it holds a NUL byte)";
  CURLU* url = curl_url();
  if (!url) return "out of memory";
  std::string refusal;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK ||
      curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    refusal = "invalid URL '" + text + "'";
  } else if (std::string_view(scheme) != "http" && std::string_view(scheme) != "https") {
    refusal = "unsupported scheme '" + std::string(scheme) + "'";
  } else if (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    refusal = "URL without a host: '" + text + "'";
  } else if (std::string_view(scheme) == "http" && !IsLoopbackHost(host)) {
    refusal = "plain HTTP is allowed only to the loopback address; use HTTPS: '" + text + "'";
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(url);
  return refusal;
}

// Why the request cannot be sent, or empty.
std::string Refusal(const HttpRequest& r) {
  if (r.connectTimeout.count() <= 0 || r.timeout.count() <= 0) return "time-outs must be greater than zero";
  if (r.method == HttpMethod::Get && !r.body.empty()) return "a GET request has no body";
  for (const auto& [name, value] : r.headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); }))
      return "invalid header name '" + name + "'";
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "the value of header '" + name + "' holds a line break or NUL";
  }
  return UrlRefusalOf(r.url);
}

HttpError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_HTTP3:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme was checked before: here the reply was not HTTP
      return HttpError::Protocol;
    case CURLE_URL_MALFORMAT: return HttpError::InvalidRequest;
    default: return HttpError::Connection;  // resolve, connect, TLS, certificate, send and receive failures
  }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  if (t.response.body.size() + n > t.request.maxResponseBytes) {
    t.tooLarge = true;
    return 0;  // aborts the transfer
  }
  t.response.body.append(data, n);
  t.received += static_cast<std::int64_t>(n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t.response.headers.clear();  // a new response begins (after "100 Continue", say)
  } else if (Trim(line).empty()) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) t.contentLength = length;
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    t.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return n;
}

// Sets every option; returns false when libcurl refuses one.
bool Configure(HttpTransfer& t) {
  const HttpRequest& r = t.request;
  CURL* e = t.easy;
  bool ok = true;
  auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count())));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count())));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes)));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
  if (EqualsIgnoringCase(std::string_view(r.url).substr(0, 5), "http:")) {
    set(curl_easy_setopt(e, CURLOPT_PROXY, ""));  // loopback traffic never goes through a proxy
  }
  for (const auto& [name, value] : r.headers) {
    // "Name;" is libcurl's form for a header with an empty value ("Name:" would remove the header).
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  if (r.method == HttpMethod::Post) {
    t.headerList = curl_slist_append(t.headerList, "Expect:");  // no one-second wait for "100 Continue"
    set(curl_easy_setopt(e, CURLOPT_POST, 1L));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
  }
  if (t.headerList) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList));
  return ok;
}

void Finish(HttpTransfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  t.response.error = t.tooLarge ? HttpError::Protocol : Classify(code);
  if (t.tooLarge) {
    t.response.errorText = "the response body exceeds " + std::to_string(t.request.maxResponseBytes) + " bytes";
  } else if (code == CURLE_FILESIZE_EXCEEDED) {
    t.response.errorText = "the announced body exceeds " + std::to_string(t.request.maxResponseBytes) + " bytes";
  } else if (code != CURLE_OK) {
    t.response.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
  }
  if (t.response.error != HttpError::None) t.response.body.clear();
  t.done = true;
}

}  // namespace

std::string UrlRefusal(std::string_view url) { return UrlRefusalOf(std::string(url)); }

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::Connection: return "connection";
    case HttpError::Timeout: return "timeout";
    case HttpError::Protocol: return "protocol";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::InvalidRequest: return "invalid request";
  }
  return "?";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoringCase(key, name)) return value;
  return std::nullopt;
}

bool HttpRequestHandle::IsDone() const { return transfer_ && transfer_->done; }
std::int64_t HttpRequestHandle::BytesReceived() const { return transfer_ ? transfer_->received : 0; }
std::int64_t HttpRequestHandle::ContentLength() const { return transfer_ ? transfer_->contentLength : -1; }

float HttpRequestHandle::Progress() const {
  if (!transfer_) return 0.0f;
  if (transfer_->done && transfer_->response.error == HttpError::None) return 1.0f;
  if (transfer_->contentLength <= 0) return 0.0f;
  return std::min(1.0f,
                  static_cast<float>(static_cast<double>(transfer_->received) / static_cast<double>(transfer_->contentLength)));
}

const HttpResponse* HttpRequestHandle::Response() const { return transfer_ && transfer_->done ? &transfer_->response : nullptr; }

void HttpRequestHandle::Cancel() {
  if (!transfer_ || transfer_->delivered) return;
  if (auto owner = transfer_->owner.lock()) {
    owner->Remove(*transfer_);
    auto& refused = owner->refused;
    refused.erase(std::remove(refused.begin(), refused.end(), transfer_), refused.end());
  }
  transfer_->ReleaseCurl();
  transfer_->MarkCancelled("cancelled");
}

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {
  if (CurlReady()) impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() { impl_->Shutdown(); }

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto t = std::make_shared<HttpTransfer>();
  t->request = std::move(request);
  t->callback = std::move(onDone);
  t->owner = impl_;

  std::string refusal = Refusal(t->request);
  if (refusal.empty() && (!impl_->multi || !(t->easy = curl_easy_init()))) refusal = "HTTP is not available";
  if (refusal.empty() && !Configure(*t)) refusal = "libcurl refused an option of the request";
  if (refusal.empty() && curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) refusal = "cannot start the request";
  if (!refusal.empty()) {
    t->ReleaseCurl();
    t->response.error = HttpError::InvalidRequest;
    t->response.errorText = std::move(refusal);
    impl_->refused.push_back(t);
  } else {
    impl_->running.emplace(t->easy, t);
  }
  return HttpRequestHandle(t);
}

HttpRequestHandle HttpClient::Get(std::string url, Callback onDone, HttpHeaders headers) {
  HttpRequest r;
  r.url = std::move(url);
  r.headers = std::move(headers);
  return Send(std::move(r), std::move(onDone));
}

HttpRequestHandle HttpClient::Post(std::string url, std::string body, Callback onDone, HttpHeaders headers) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  return Send(std::move(r), std::move(onDone));
}

void HttpClient::Poll() {
  // Kept alive while callbacks run: one of them may destroy this client.
  const std::shared_ptr<Impl> self = impl_;
  if (self->closed) return;
  std::vector<std::shared_ptr<HttpTransfer>> ended = std::move(self->refused);
  self->refused.clear();
  for (auto& t : ended) t->done = true;

  if (self->multi) {
    int stillRunning = 0;
    curl_multi_perform(self->multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(self->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = self->running.find(msg->easy_handle);
      if (it == self->running.end()) continue;
      std::shared_ptr<HttpTransfer> t = it->second;
      Finish(*t, msg->data.result);
      self->Remove(*t);
      ended.push_back(std::move(t));
    }
  }

  for (auto& t : ended) {
    if (t->delivered) continue;  // cancelled by an earlier callback of this loop
    if (self->closed) {
      t->MarkCancelled("the HTTP client was closed");
      continue;
    }
    t->delivered = true;
    if (Callback callback = std::move(t->callback)) callback(t->response);
  }
}

void HttpClient::Wait(std::chrono::milliseconds limit) {
  if (impl_->closed || !impl_->refused.empty()) return;
  if (!impl_->multi || impl_->running.empty()) return;
  int events = 0;
  curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(limit.count()), &events);
}

std::size_t HttpClient::ActiveCount() const { return impl_->running.size() + impl_->refused.size(); }

}  // namespace Platform

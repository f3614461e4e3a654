#pragma once
// HTTP and HTTPS requests on libcurl's multi interface. Nothing runs in the background: transfers
// advance only inside Poll(), which the frame loop calls once a frame on the main thread, so every
// callback arrives on the main thread, inside Poll() (never inside Send()).
//
// Policy, the same for every request:
// - a connect time-out and a total time-out (a server that never answers ends in HttpError::Timeout);
// - no automatic redirects: a 3xx response is delivered as it is, with its Location header;
// - no automatic decompression: the body is the bytes on the wire (the caller asks for and decodes
//   gzip itself);
// - HTTPS verifies the server's certificate and name; plain HTTP is refused unless the host is the
//   loopback address (localhost, 127.0.0.0/8, [::1]);
// - an HTTP error status (4xx, 5xx) is a response, not an error: `error` stays None and the caller
//   decides; IsSuccess() is the "2xx and no error" test.
//
// Cancel: after Cancel() no callback is made for that request; its handle reads done, with
// HttpError::Cancelled. Destroying the client cancels every unfinished request the same way, so a
// handle stays safe to use after its client is gone. Main thread only.
//
// libcurl is loaded when the first request is sent (or the first address checked), not when the
// program starts. Where it cannot be loaded, every request fails with HttpError::InvalidRequest and
// an errorText that names the library and why, and UrlRefusal refuses every address the same way.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

enum class HttpError {
  None,
  Connection,      // no connection, refused, reset, TLS or certificate failure, name not resolved
  Timeout,         // the connect or the total time-out passed
  Protocol,        // a malformed or truncated response, or a body above maxResponseBytes
  Cancelled,       // Cancel(), or the client was destroyed first
  InvalidRequest,  // refused before sending: bad URL, plain HTTP to another host, bad header, ...
};
const char* HttpErrorName(HttpError error);

// Why the client would refuse to send to this address, or empty when it would: an address that does
// not parse, a scheme other than http and https, no host, or plain HTTP to a host off loopback. The
// host is the one the address names after parsing ("http://127.0.0.1:80@evil.example/" names
// evil.example), so whoever checks an address ahead of sending asks this. Loads libcurl if no request
// did before.
std::string UrlRefusal(std::string_view url);

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;  // names and values must not hold CR, LF or NUL
  std::string body;     // bytes; POST only
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds timeout{30000};  // the whole request, connect included; both > 0
  std::size_t maxResponseBytes = 256u << 20;
};

struct HttpResponse {
  long status = 0;      // 0 when no response arrived
  HttpHeaders headers;  // of the final response, in order, names as the server sent them
  std::string body;
  HttpError error = HttpError::None;
  std::string errorText;  // empty when error is None

  // The first header of that name (case-insensitive), without surrounding whitespace.
  std::optional<std::string> Header(std::string_view name) const;
  bool IsSuccess() const { return error == HttpError::None && status >= 200 && status < 300; }
};

struct HttpTransfer;

class HttpRequestHandle {
 public:
  HttpRequestHandle() = default;  // refers to no request
  explicit operator bool() const { return transfer_ != nullptr; }

  bool IsDone() const;
  // Body bytes received so far, and the length the server announced (-1 when it announced none).
  std::int64_t BytesReceived() const;
  std::int64_t ContentLength() const;
  // 0..1: received / announced length; 1 once done without error; 0 while the length is unknown.
  float Progress() const;
  // The response once done (also after the callback ran), else null.
  const HttpResponse* Response() const;
  // No callback follows; a request already delivered is left as it is.
  void Cancel();

 private:
  friend class HttpClient;
  explicit HttpRequestHandle(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
  std::shared_ptr<HttpTransfer> transfer_;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  // Takes libcurl from that file instead of the system's "libcurl.so.4" (tools and tests).
  explicit HttpClient(std::string curlLibraryFile);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestHandle Send(HttpRequest request, Callback onDone = {});
  HttpRequestHandle Get(std::string url, Callback onDone = {}, HttpHeaders headers = {});
  HttpRequestHandle Post(std::string url, std::string body, Callback onDone = {}, HttpHeaders headers = {});

  // Advances every transfer without blocking and calls the callbacks of those that ended.
  void Poll();
  // Blocks until a transfer has something to do or `limit` passes: for tools and tests without a
  // frame loop (call Poll() after it).
  void Wait(std::chrono::milliseconds limit);
  // Requests not yet delivered.
  std::size_t ActiveCount() const;

  struct Impl;  // opaque

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace Platform

/*
 * Runs HTTP requests through a libcurl opened at run time. Send checks a request, configures a
 * libcurl handle for it and files the transfer in `running`, or in `refused` with the reason. Poll
 * drives the running transfers, during which libcurl calls OnHeader and OnBody to fill the
 * response; then Finish settles the outcome and the callback is made. A transfer is shared between
 * the client's lists and the caller's handle, so either may go first. `done` makes the response
 * readable, while `delivered` shuts off the callback.
 */
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/engine/SharedLibrary.h"

namespace Platform {

// libcurl is opened when a request is first made, not linked: most runs never talk to a server (the
// game plays offline unless one is named), and the library with what it pulls in (TLS, LDAP, SSH,
// Kerberos, ...) costs some 4 MB of resident memory and the start-up time of loading it in each of
// them. Only the calls below are used; each is looked up by name once, with its type taken from
// libcurl's own header.
struct CurlLibrary {
  std::string error;  // why the library cannot be used; empty when it can
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_free) free_text = nullptr;

  bool ok() const { return error.empty(); }

  // The library of that file, opened and initialised on the first call for it; later calls answer
  // the same (a library that failed to open is not tried again). Never closed: handles made by it
  // may live until the process ends.
  static const CurlLibrary& Open(const std::string& file) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CurlLibrary>> opened;
    // Held through Load as well, so two threads asking for the same file at once load and
    // initialise it only once.
    const std::lock_guard lock(mutex);
    // The key is the name as given. Entries are never erased and sit behind a pointer, so the
    // returned reference stays valid and Impl may keep its address.
    auto& slot = opened[file];
    if (!slot) slot = Load(file);
    return *slot;
  }

 private:
  static std::unique_ptr<CurlLibrary> Load(const std::string& file) {
    // A failure is returned as an object with `error` set, not as null; that is what lets Open
    // remember it.
    auto lib = std::make_unique<CurlLibrary>();
    SharedLibrary so(file);
    so.Bind(lib->global_init, "curl_global_init");
    so.Bind(lib->easy_init, "curl_easy_init");
    so.Bind(lib->easy_cleanup, "curl_easy_cleanup");
    so.Bind(lib->easy_setopt, "curl_easy_setopt");
    so.Bind(lib->easy_getinfo, "curl_easy_getinfo");
    so.Bind(lib->easy_strerror, "curl_easy_strerror");
    so.Bind(lib->multi_init, "curl_multi_init");
    so.Bind(lib->multi_cleanup, "curl_multi_cleanup");
    so.Bind(lib->multi_add_handle, "curl_multi_add_handle");
    so.Bind(lib->multi_remove_handle, "curl_multi_remove_handle");
    so.Bind(lib->multi_perform, "curl_multi_perform");
    so.Bind(lib->multi_info_read, "curl_multi_info_read");
    so.Bind(lib->multi_poll, "curl_multi_poll");
    so.Bind(lib->slist_append, "curl_slist_append");
    so.Bind(lib->slist_free_all, "curl_slist_free_all");
    so.Bind(lib->url, "curl_url");
    so.Bind(lib->url_set, "curl_url_set");
    so.Bind(lib->url_get, "curl_url_get");
    so.Bind(lib->url_cleanup, "curl_url_cleanup");
    so.Bind(lib->free_text, "curl_free");
    // Checked once after all the binds and before global_init, the first call made through a bound
    // pointer.
    if (const std::string why = so.error(); !why.empty()) {
      lib->error = "HTTP is not available: " + why;
    } else if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      lib->error = "HTTP is not available: " + file + " did not initialise";
    }
    return lib;
  }
};

namespace {
const char* const kCurlFile = "libcurl.so.4";
}  // namespace

// One request from Send to its end. libcurl is given raw pointers into this object (URL, body,
// error buffer, the object itself), so it must neither move nor die while `easy` exists; it is
// therefore held by shared_ptr.
struct HttpTransfer {
  HttpRequest request;
  HttpClient::Callback callback;
  HttpResponse response;
  // Weak, because Impl owns its transfers through `running` and `refused`; a strong pointer back
  // would keep both alive for ever.
  std::weak_ptr<HttpClient::Impl> owner;
  const CurlLibrary* curl = nullptr;  // set with `easy`
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::int64_t received = 0;
  // -1 until a header block has ended and libcurl knows a length.
  std::int64_t contentLength = -1;
  bool done = false;       // the response is final
  bool delivered = false;  // the callback ran (or never will)
  bool tooLarge = false;

  ~HttpTransfer() { ReleaseCurl(); }

  void ReleaseCurl() {
    if (!curl) return;
    // The easy handle goes before the header list, which libcurl uses without copying. Both
    // pointers are nulled, so a second call, from the destructor for instance, does nothing more.
    if (easy) curl->easy_cleanup(easy);
    easy = nullptr;
    curl->slist_free_all(headerList);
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

// The client's state, held by shared_ptr so that a Poll in progress can outlast the HttpClient
// that owns it.
struct HttpClient::Impl {
  std::string curlFile;
  const CurlLibrary* curl = nullptr;  // opened by the first request
  CURLM* multi = nullptr;
  // Keyed by the handle that libcurl reports back. This share keeps a transfer alive even when the
  // caller has dropped its HttpRequestHandle.
  std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> running;
  std::vector<std::shared_ptr<HttpTransfer>> refused;  // failed before sending; delivered by Poll
  bool closed = false;

  // The library, opened now if no request opened it before; null with `why` set when it cannot be used.
  const CurlLibrary* Curl(std::string& why) {
    if (!curl) curl = &CurlLibrary::Open(curlFile);
    if (!curl->ok()) {
      why = curl->error;
      return nullptr;
    }
    // The transfer set is made once, on the first usable call. If that fails, `multi` stays null
    // and the next request tries again.
    if (!multi && !(multi = curl->multi_init())) {
      why = "HTTP is not available: libcurl made no transfer set";
      return nullptr;
    }
    return curl;
  }

  // Takes a transfer out of libcurl and frees its handle; does nothing if it has none. The caller
  // must hold its own share of the transfer, since erasing the map entry may drop the last other
  // one.
  void Remove(HttpTransfer& t) {
    if (!t.easy) return;
    curl->multi_remove_handle(multi, t.easy);
    // Must come before ReleaseCurl, which nulls `t.easy`, the key used here.
    running.erase(t.easy);
    t.ReleaseCurl();
  }

  void Shutdown() {
    // Also read by a Poll further up the stack: transfers it has already collected are in neither
    // list, so Shutdown cannot reach them, and Poll cancels them itself on seeing this flag.
    closed = true;
    auto all = std::move(running);
    running.clear();
    for (auto& [easy, t] : all) {
      curl->multi_remove_handle(multi, easy);
      t->ReleaseCurl();
      t->MarkCancelled("the HTTP client was closed");
    }
    for (auto& t : refused) t->MarkCancelled("the HTTP client was closed");
    refused.clear();
    // Last, after the easy handles have been taken out of the set.
    if (multi) curl->multi_cleanup(multi);
    multi = nullptr;
  }
};

namespace {

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  // For "  text/html\r\n", first is 2 and last is 10, so 9 characters are kept: "text/html".
  return std::string(s.substr(first, last - first + 1));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The size test comes first because this form of std::equal reads as many characters from b as a
  // has. The casts matter too: tolower is undefined for negative char values.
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

// The range test must come first: strchr also finds the terminating NUL, so c == 0 would otherwise
// count as a match in the list.
bool IsTokenChar(unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\"(),/:;<=>?@[\\]{}", c); }

// The address is read by libcurl's own parser, so that the host judged here is the one it connects to.
std::string UrlRefusalOf(const CurlLibrary& curl, const std::string& text) {
  // c_str() below would end at the NUL, and only the part before it would be judged.
  if (text.find('\0') != std::string::npos) return "invalid URL (it holds a NUL byte)";
  if (!curl.ok()) return curl.error;
  CURLU* url = curl.url();
  if (!url) return "out of memory";
  std::string refusal;
  char* scheme = nullptr;
  char* host = nullptr;
  // With flags 0 libcurl guesses no scheme, so "example.com/a" is refused as invalid instead of
  // being taken for HTTP.
  if (curl.url_set(url, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK ||
      curl.url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    refusal = "invalid URL '" + text + "'";
  } else if (std::string_view(scheme) != "http" && std::string_view(scheme) != "https") {
    refusal = "unsupported scheme '" + std::string(scheme) + "'";
  } else if (curl.url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    refusal = "URL without a host: '" + text + "'";
  } else if (std::string_view(scheme) == "http" && !IsLoopbackHost(host)) {
    refusal = "plain HTTP is allowed only to the loopback address; use HTTPS: '" + text + "'";
  }
  // Reached from each branch above; a string that was not fetched is still null, which curl_free
  // accepts.
  curl.free_text(scheme);
  curl.free_text(host);
  curl.url_cleanup(url);
  return refusal;
}

// Why the request cannot be sent, or empty.
std::string Refusal(const CurlLibrary& curl, const HttpRequest& r) {
  // Zero would not mean "at once" to libcurl: it stands for the default connect limit and for no
  // total limit.
  if (r.connectTimeout.count() <= 0 || r.timeout.count() <= 0) return "time-outs must be greater than zero";
  if (r.method == HttpMethod::Get && !r.body.empty()) return "a GET request has no body";
  for (const auto& [name, value] : r.headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); }))
      return "invalid header name '" + name + "'";
    // The length 3 is given because the literal holds a NUL, at which a plain C string would end.
    // A line break in a value would start another header line in the request.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "the value of header '" + name + "' holds a line break or NUL";
  }
  return UrlRefusalOf(curl, r.url);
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
    // What libcurl reports when OnBody returns 0.
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_HTTP3:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme was checked before: here the reply was not HTTP
      return HttpError::Protocol;
    case CURLE_URL_MALFORMAT: return HttpError::InvalidRequest;
    default: return HttpError::Connection;  // resolve, connect, TLS, certificate, send and receive failures
  }
}

// libcurl hands over the body in pieces of size * count bytes. Returning any other count than was
// given makes the transfer fail.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  // With a limit of 10 bytes, 8 held and 3 arriving, 11 > 10 stops the transfer and none of the 3
  // are kept; a body of exactly 10 passes.
  if (t.response.body.size() + n > t.request.maxResponseBytes) {
    t.tooLarge = true;
    return 0;  // aborts the transfer
  }
  t.response.body.append(data, n);
  t.received += static_cast<std::int64_t>(n);
  return n;
}

// Called once per header line, the status line and the closing blank line included. A line that is
// none of these and has no colon is skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t.response.headers.clear();  // a new response begins (after "100 Continue", say)
  } else if (Trim(line).empty()) {
    // The blank line ends the header block, so libcurl now knows the announced length, or leaves
    // -1 if there was none.
    curl_off_t length = -1;
    if (t.curl->easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) t.contentLength = length;
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    t.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return n;
}

// Sets every option; returns false when libcurl refuses one.
bool Configure(HttpTransfer& t) {
  const HttpRequest& r = t.request;
  CURL* e = t.easy;
  const auto setopt = t.curl->easy_setopt;
  bool ok = true;
  // Latches the first failure: later options are still set, but cannot turn `ok` back to true.
  auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(setopt(e, CURLOPT_URL, r.url.c_str()));
  set(setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
  set(setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L));
  set(setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count())));
  set(setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count())));
  set(setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes)));
  set(setopt(e, CURLOPT_PRIVATE, &t));
  set(setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
  set(setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
  set(setopt(e, CURLOPT_WRITEDATA, &t));
  set(setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
  set(setopt(e, CURLOPT_HEADERDATA, &t));
  // Five characters tell the two schemes apart: "https" differs from "http:" in the last one.
  if (EqualsIgnoringCase(std::string_view(r.url).substr(0, 5), "http:")) {
    set(setopt(e, CURLOPT_PROXY, ""));  // loopback traffic never goes through a proxy
  }
  for (const auto& [name, value] : r.headers) {
    // "Name;" is libcurl's form for a header with an empty value ("Name:" would remove the header).
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = t.curl->slist_append(t.headerList, line.c_str());
  }
  if (r.method == HttpMethod::Post) {
    t.headerList = t.curl->slist_append(t.headerList, "Expect:");  // no one-second wait for "100 Continue"
    set(setopt(e, CURLOPT_POST, 1L));
    set(setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
    set(setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
  }
  // libcurl keeps the pointer to the list, as it does with the POST body, so both stay in the
  // transfer until its handle is cleaned up.
  if (t.headerList) set(setopt(e, CURLOPT_HTTPHEADER, t.headerList));
  return ok;
}

// Turns libcurl's result into the final response. Must run before Remove, as it still asks the
// easy handle for the status, which stays 0 if no response came.
void Finish(HttpTransfer& t, CURLcode code) {
  long status = 0;
  t.curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  // `tooLarge` outranks the code, which is then only the write error caused by OnBody's own abort.
  t.response.error = t.tooLarge ? HttpError::Protocol : Classify(code);
  if (t.tooLarge) {
    t.response.errorText = "the response body exceeds " + std::to_string(t.request.maxResponseBytes) + " bytes";
  } else if (code == CURLE_FILESIZE_EXCEEDED) {
    t.response.errorText = "the announced body exceeds " + std::to_string(t.request.maxResponseBytes) + " bytes";
  } else if (code != CURLE_OK) {
    t.response.errorText = t.errorBuffer[0] ? t.errorBuffer : t.curl->easy_strerror(code);
  }
  // A partial body is not handed out; status and headers stay as received.
  if (t.response.error != HttpError::None) t.response.body.clear();
  t.done = true;
}

}  // namespace

// Uses the default library file, even if a client was constructed with another one.
std::string UrlRefusal(std::string_view url) { return UrlRefusalOf(CurlLibrary::Open(kCurlFile), std::string(url)); }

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
  // Covers both an unknown length (-1) and an announced length of 0, which would divide by zero. A
  // failed request keeps its last ratio: 50 of 200 bytes stays 0.25.
  if (transfer_->contentLength <= 0) return 0.0f;
  return std::min(1.0f,
                  static_cast<float>(static_cast<double>(transfer_->received) / static_cast<double>(transfer_->contentLength)));
}

// The pointer leads into the shared transfer, so it is good only while a handle or another share
// keeps that alive.
const HttpResponse* HttpRequestHandle::Response() const { return transfer_ && transfer_->done ? &transfer_->response : nullptr; }

void HttpRequestHandle::Cancel() {
  if (!transfer_ || transfer_->delivered) return;
  if (auto owner = transfer_->owner.lock()) {
    // A waiting transfer is either running or refused, and the step that does not apply finds
    // nothing. One that Poll has already collected is in neither; Poll skips it because
    // MarkCancelled sets `delivered`.
    owner->Remove(*transfer_);
    auto& refused = owner->refused;
    refused.erase(std::remove(refused.begin(), refused.end(), transfer_), refused.end());
  }
  transfer_->ReleaseCurl();
  transfer_->MarkCancelled("cancelled");
}

HttpClient::HttpClient() : HttpClient(kCurlFile) {}

HttpClient::HttpClient(std::string curlLibraryFile) : impl_(std::make_shared<Impl>()) {
  impl_->curlFile = std::move(curlLibraryFile);
}

// Called explicitly because a Poll on the stack may still share Impl, whose destruction would then
// come too late to cancel the requests.
HttpClient::~HttpClient() { impl_->Shutdown(); }

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto t = std::make_shared<HttpTransfer>();
  // Moved into its final place before Configure, which gives libcurl pointers into it.
  t->request = std::move(request);
  t->callback = std::move(onDone);
  t->owner = impl_;

  std::string refusal;
  if (const CurlLibrary* curl = impl_->Curl(refusal)) {
    refusal = Refusal(*curl, t->request);
    t->curl = curl;
    // From here each step runs only if `refusal` is still empty, so the first failure is the one
    // reported.
    if (refusal.empty() && !(t->easy = curl->easy_init())) refusal = "HTTP is not available: libcurl made no transfer";
    if (refusal.empty() && !Configure(*t)) refusal = "libcurl refused an option of the request";
    if (refusal.empty() && curl->multi_add_handle(impl_->multi, t->easy) != CURLM_OK) refusal = "cannot start the request";
  }
  if (!refusal.empty()) {
    t->ReleaseCurl();
    t->response.error = HttpError::InvalidRequest;
    t->response.errorText = std::move(refusal);
    // `done` stays false until the next Poll, so the handle shows a refused request as unfinished
    // until then.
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
  // Taken out before any callback runs: a request refused during a callback lands in the emptied
  // list and waits for the next Poll, so a callback that keeps resending cannot trap this one.
  std::vector<std::shared_ptr<HttpTransfer>> ended = std::move(self->refused);
  self->refused.clear();
  for (auto& t : ended) t->done = true;

  if (self->multi) {
    int stillRunning = 0;
    self->curl->multi_perform(self->multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = self->curl->multi_info_read(self->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = self->running.find(msg->easy_handle);
      if (it == self->running.end()) continue;
      // A copy, since Remove erases the map entry. Finish also comes first because `msg` does not
      // survive the handle's removal from the set.
      std::shared_ptr<HttpTransfer> t = it->second;
      Finish(*t, msg->data.result);
      self->Remove(*t);
      ended.push_back(std::move(t));
    }
  }

  // Callbacks start only after libcurl's messages are drained, so they are free to send, cancel or
  // destroy the client without disturbing the loop above.
  for (auto& t : ended) {
    if (t->delivered) continue;  // cancelled by an earlier callback of this loop
    if (self->closed) {
      t->MarkCancelled("the HTTP client was closed");
      continue;
    }
    // Set before the call, so a Cancel() from inside the callback leaves alone the response it is
    // reading.
    t->delivered = true;
    // Moved to a local so that its captures are freed after the call; a captured handle to this
    // same request would otherwise keep the transfer alive.
    if (Callback callback = std::move(t->callback)) callback(t->response);
  }
}

void HttpClient::Wait(std::chrono::milliseconds limit) {
  // Refused requests are ready for delivery, so there is nothing to wait for. With no transfer
  // running, multi_poll would merely sleep out the limit.
  if (impl_->closed || !impl_->refused.empty()) return;
  if (!impl_->multi || impl_->running.empty()) return;
  int events = 0;
  impl_->curl->multi_poll(impl_->multi, nullptr, 0, static_cast<int>(limit.count()), &events);
}

// Transfers collected by a Poll in progress are in neither list, so a callback does not see them
// counted.
std::size_t HttpClient::ActiveCount() const { return impl_->running.size() + impl_->refused.size(); }

}  // namespace Platform

/*
 * Loads inline documents and addresses without drawing them, and reports the outcome through the
 * IWebView callbacks. Navigate starts a new generation and hands the address to Go, which queues a
 * hooked or refused report in due_ or asks the HTTP client for the page. Update polls the client
 * first and then runs that queue, so a redirect answered in the poll with a hooked target is
 * reported in the same call.
 */
#include "platform/services/WebView.h"

#include "platform/net/HttpClient.h"

namespace Platform::Services {
namespace {
constexpr int kMaxRedirects = 5;

// A relative Location against the address it came from (absolute and host-relative forms).
std::string Resolve(const std::string& base, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  const auto scheme = base.find("://");
  if (scheme == std::string::npos) return location;
  const auto pathStart = base.find('/', scheme + 3);
  const std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
  if (!location.empty() && location[0] == '/') return origin + location;
  const auto lastSlash = base.rfind('/');
  // With a base of host/a/b, the location c gives host/a/c. A base without a path has its last
  // slash inside "://", so a slash is added to the origin instead.
  return (lastSlash == std::string::npos || lastSlash < scheme + 3 ? origin + "/" : base.substr(0, lastSlash + 1)) + location;
}
}  // namespace

LocalWebView::LocalWebView() : http_(std::make_unique<HttpClient>()) {}
LocalWebView::~LocalWebView() = default;

void LocalWebView::SetURLPattern(const std::string& allowed, const std::string& denied, const std::string& hook) {
  allowed_ = allowed;
  denied_ = denied;
  hook_ = hook;
}

bool LocalWebView::Matches(const std::string& pattern, const std::string& url) const {
  if (pattern.empty()) return false;
  try {
    return std::regex_search(url, std::regex(pattern, std::regex::ECMAScript));
  } catch (const std::regex_error&) {
    return false;  // a pattern that does not compile matches nothing
  }
}

void LocalWebView::LoadHTML(const std::string& html, const std::string& baseUrl) {
  ++*generation_;  // a load in flight is overtaken
  currentUrl_ = baseUrl;
  document_ = html;
  due_.push_back([this, baseUrl] {
    if (onLoaded) onLoaded(baseUrl);
  });
}

void LocalWebView::LoadURL(const std::string& url) { Navigate(url); }

void LocalWebView::Navigate(const std::string& url) {
  ++*generation_;
  Go(url, kMaxRedirects);
}

void LocalWebView::Go(const std::string& url, int redirectsLeft) {
  navigations_.push_back(url);
  if (Matches(hook_, url)) {
    due_.push_back([this, url] {
      if (onHooked) onHooked(url);
    });
    return;
  }
  // The allowed pattern only lifts a denial: an address that matches neither pattern is loaded.
  if (Matches(denied_, url) && !Matches(allowed_, url)) {
    due_.push_back([this, url] {
      if (onError) onError("Navigation refused: " + url);
    });
    return;
  }
  std::weak_ptr<int> alive = generation_;
  const int generation = *generation_;
  http_->Get(url, [this, alive, generation, url, redirectsLeft](const HttpResponse& response) {
    // Tested before any member is touched, as the weak pointer expires when the view is destroyed.
    if (alive.expired() || *alive.lock() != generation) return;  // overtaken by a later load
    if (response.error != HttpError::None) {
      if (onError) onError(std::string(HttpErrorName(response.error)) + ": " + response.errorText);
      return;
    }
    if (response.status >= 300 && response.status < 400) {
      const auto location = response.Header("Location");
      // The count starts at 5, so five redirects are followed and a sixth is an error, which ends
      // a redirect loop.
      if (!location || redirectsLeft <= 0) {
        if (onError) onError("Bad redirect from " + url);
        return;
      }
      // Going back through Go checks the patterns against each hop; the generation stays, as it is
      // still the same load.
      Go(Resolve(url, *location), redirectsLeft - 1);
      return;
    }
    if (response.status >= 400) {
      if (onHttpError) onHttpError(std::to_string(response.status));
      return;
    }
    currentUrl_ = url;
    document_ = response.body;
    if (onLoaded) onLoaded(url);
  });
}

void LocalWebView::Update() {
  http_->Poll();
  // A callback may start a load that appends to due_. Running a moved-out list keeps this loop
  // valid and leaves such reports for the next Update.
  auto due = std::move(due_);
  due_.clear();
  for (auto& f : due) f();
}

bool LocalWebView::Loading() const { return http_->ActiveCount() > 0 || !due_.empty(); }

std::string LocalWebView::Title() const {
  const auto open = document_.find("<title>");
  if (open == std::string::npos) return {};
  const auto close = document_.find("</title>", open);
  return close == std::string::npos ? std::string() : document_.substr(open + 7, close - open - 7);
}

}  // namespace Platform::Services

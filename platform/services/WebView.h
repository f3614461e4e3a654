#pragma once
// The in-app web view as the game uses it: placed by pixel margins, shown and hidden, loads an inline
// document and an address, reports load errors, HTTP errors and finished loads, and stops every
// navigation whose address matches the hook pattern (reporting that address instead of loading it).
//
// No platform web view exists in this build, so LocalWebView is ours: it fetches each address over
// the HTTP client (a real request), follows redirects itself as navigations (so a page that sends the
// browser on to an address is seen the way a web view sees it), keeps the document it loaded, and
// lets the caller follow a link of the page (Navigate), which is how a player's tap on the page is
// played. It draws nothing; the page that holds it draws its frame and the loaded document's title.
//
// Callbacks arrive on the main thread, inside Update() (the owner calls it once a frame), never
// inside the call that caused them.
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace Platform {
class HttpClient;
}

namespace Platform::Services {

struct WebViewMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const WebViewMargins&) const = default;
};

class IWebView {
 public:
  virtual ~IWebView() = default;

  virtual void SetMargins(const WebViewMargins& margins) = 0;
  virtual void SetVisibility(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // ECMAScript patterns over whole addresses; empty means none. A navigation matching `hook` is not
  // loaded: it is reported through onHooked.
  virtual void SetURLPattern(const std::string& allowed, const std::string& denied, const std::string& hook) = 0;
  virtual void LoadHTML(const std::string& html, const std::string& baseUrl) = 0;
  virtual void LoadURL(const std::string& url) = 0;
  virtual void Update() = 0;

  std::function<void(const std::string& message)> onError;
  std::function<void(const std::string& message)> onHttpError;
  std::function<void(const std::string& url)> onLoaded;
  std::function<void(const std::string& url)> onHooked;
};

class LocalWebView : public IWebView {
 public:
  LocalWebView();
  ~LocalWebView() override;

  void SetMargins(const WebViewMargins& margins) override { margins_ = margins; }
  void SetVisibility(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  void SetURLPattern(const std::string& allowed, const std::string& denied, const std::string& hook) override;
  void LoadHTML(const std::string& html, const std::string& baseUrl) override;
  void LoadURL(const std::string& url) override;
  void Update() override;

  // The player follows a link of the page: a navigation like any other (hooked, refused or loaded).
  void Navigate(const std::string& url);

  const WebViewMargins& Margins() const { return margins_; }
  // The address and document shown now (empty address for an inline document).
  const std::string& CurrentUrl() const { return currentUrl_; }
  const std::string& Document() const { return document_; }
  // The text of the document's <title>, or empty.
  std::string Title() const;
  // Every navigation asked for, in order (hooked ones too), for tests and the developer panel.
  const std::vector<std::string>& Navigations() const { return navigations_; }
  bool Loading() const;

 private:
  void Go(const std::string& url, int redirectsLeft);
  bool Matches(const std::string& pattern, const std::string& url) const;

  WebViewMargins margins_;
  bool visible_ = false;
  std::string allowed_, denied_, hook_;
  std::string currentUrl_;
  std::string document_;
  std::vector<std::string> navigations_;
  std::vector<std::function<void()>> due_;
  std::unique_ptr<HttpClient> http_;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace Platform::Services

#pragma once
// The card-payment page: a full-screen panel that asks for the e-mail the payment provider sends the
// receipt to, creates the payment at the card-payment API, shows the provider's payment page in the
// web view, notices when the page reaches the payment's return address, and completes the payment
// at the API, handing the result to the store.
//
// Safe handling of what the API sends: the payment page is opened only when its address is https on
// an allowed host (plain http only to loopback, for local runs); the return address is matched as the
// literal whole address (every character that means something in a pattern is escaped). A creation
// answer that arrives after the player closed the page opens nothing.
//
// One page object serves every purchase of the run; it survives scene changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/WebView.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class TextLabel;
}  // namespace Platform

namespace Corvanta::Core::Payments {

class YookassaStore;

class YookassaBrowserGui : public Platform::Component {
 public:
  static constexpr const char* kTemplateName = "YookassaBrowserGui";
  static constexpr const char* kEmailPreference = "yookassa-user-email";
  static constexpr const char* kBlankDocument = "<!doctype html><title>.</title>";

  // The page's layout (the template's numbers).
  struct Layout {
    float top = 0;             // the panel's top offset when shown
    float animatedTop = -240;  // and when hidden
    Platform::Color panelColor{0.98f, 0.97f, 0.94f, 1};
    Platform::Color textColor{0.2f, 0.16f, 0.12f, 1};
    Platform::Color colorNormal{0.92f, 0.92f, 0.92f, 1};
    Platform::Color colorError{1.0f, 0.72f, 0.72f, 1};
    Platform::Color buttonColor{0.36f, 0.69f, 0.26f, 1};
  };

  // Builds the page under `parent` (its own overlay canvas); starts switched off.
  static YookassaBrowserGui* Create(Platform::SceneObject* parent, const Layout& layout,
                                    std::unique_ptr<Platform::Services::IWebView> webView);

  std::string ClassName() const override { return "YookassaBrowserGui"; }

  void ShowPurchasingGui(const std::optional<std::string>& email, YookassaStore* store);
  void Close() { FinishPurchasingAndClose(true); }
  void EmailSubmit();
  void FinishPurchasingAndClose(bool paymentClosedByUser);

  void WebViewObjectError(const std::string& text);
  void WebViewLoaded(const std::string& url);
  void WebViewHooked(const std::string& url);

  // "^" + the address with every pattern metacharacter escaped + "$": matches that address only.
  static std::string StringToRegExp(const std::string& input);
  // Why the payment page's address may not be opened (empty when it may): https on one of the
  // allowed hosts (or a subdomain of one), or http to loopback.
  static std::string RefusalOfPaymentPage(const std::string& url, const std::vector<std::string>& allowedHosts);
  // The host an address names (lower case, without user info and port), or empty.
  static std::string HostOf(const std::string& url);

  void ShowError(const std::string& text);
  void RequestEmail();
  void SendCreateRequest(const std::string& email);
  void ShowYookassaConfirmation(const std::string& url, const std::string& returnUrl);
  void SetAnimationProgress(float p);
  void SetEmailRequestAnimationProgress(float p);

  // The page's parts.
  Platform::Handle<Platform::CanvasGroup> animatedGroup;
  Platform::Handle<Platform::RectTransform> animatedPosition;
  Platform::Handle<Platform::RectTransform> webViewObjectTarget;
  std::unique_ptr<Platform::Services::IWebView> webViewObject;
  Platform::Handle<Platform::TextLabel> webViewCaption;  // what the web view shows, drawn in its frame
  float top = 0;
  float animatedTop = -240;
  bool animating = false;
  bool isWebViewAvaliable = true;
  Platform::Handle<Platform::TextLabel> message;
  std::optional<std::string> currentPurchaseTransactionId;
  Platform::Handle<Platform::RectTransform> emailBlock;
  Platform::Handle<Platform::InputField> emailInput;
  Platform::Handle<Platform::Button> nextButton;
  Platform::Handle<Platform::Button> closeButton;
  Platform::Handle<Platform::TextLabel> emailPromptText;
  Platform::Handle<Platform::TextLabel> emailNextText;
  Platform::Handle<Platform::Image> emailGraphic;
  Platform::Color colorNormal{0.92f, 0.92f, 0.92f, 1};
  Platform::Color colorError{1.0f, 0.72f, 0.72f, 1};

  // Opens an address in the system browser when there is no web view.
  std::function<void(const std::string& url)> openUrl;

  bool IsShown() const;
  YookassaStore* store() const;

 protected:
  void Update() override;

 private:
  Platform::Routine ShowRoutine(std::optional<std::string> email);
  Platform::Routine EmailSlideOut();
  Platform::Routine FinishRoutine(bool closedByUser);
  void SetEmailBlockUsable(bool usable);
  void SetWebViewVisible(bool visible);
  float FrameDelta() const;

  YookassaStore* store_ = nullptr;
  std::weak_ptr<bool> storeAlive_;
  uint64_t purchaseSerial_ = 0;  // which purchase an answer belongs to
  struct Completion;
  std::shared_ptr<Completion> completion_;
};

}  // namespace Corvanta::Core::Payments

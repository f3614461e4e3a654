/*
 * Shows a full-screen card-payment page and reports the outcome to the store. ShowPurchasingGui
 * slides the page in and either asks for an e-mail or uses the one given; SendCreateRequest then
 * creates the payment, and ShowYookassaConfirmation opens its page in the web view. Reaching the
 * return address or pressing back leads to FinishRoutine, which asks the server for the result and
 * hides the page. purchaseSerial_ and completion_ tell late answers from current ones,
 * currentPurchaseTransactionId says whether a payment exists, and animating blocks closing during
 * slides.
 */
#include "economy/purchases/cardpay/YookassaBrowserGui.h"

#include <algorithm>
#include <cmath>

#include "core/Preferences.h"
#include "economy/purchases/LogMask.h"
#include "economy/purchases/cardpay/YookassaPurchasingModule.h"
#include "economy/purchases/cardpay/YookassaStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Corvanta::Core::Payments {
namespace {
constexpr const char* kYookassaBrowserGuiArea = "Yookassa";
using Platform::SceneObject;
using Platform::Purchasing::PurchaseFailureReason;
using Localization = YookassaPurchasingModule::Localization;

using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;
Platform::RectTransform& Rect(SceneObject& o) { return *o.GetComponent<Platform::RectTransform>(); }
// A radius of 0 leaves the image's default shape. Pass raycast as false for graphics that must not
// take touches.
Platform::Image* Shape(SceneObject& o, Platform::Color color, float radius = 0, bool raycast = true) {
  auto* i = o.AddComponent<Platform::Image>();
  i->SetColor(color);
  if (radius > 0) {
    i->SetShape(Platform::SpriteShape::RoundedRectangle);
    i->SetCornerRadius(radius);
  }
  i->SetRaycastTarget(raycast);
  return i;
}
// Labels never take raycasts, so a touch on a caption reaches the button or field behind it.
Platform::TextLabel* Label(SceneObject& o, const std::string& text, float size, Platform::Color color, bool bold = false) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(bold);
  l->SetWrap(true);
  l->SetRaycastTarget(false);
  return l;
}
// Fast at first, slow at the end: 0.5 gives 0.75. Callers clamp the input, because beyond 1 the
// curve turns back, 1.2 giving 0.96.
float EaseOut(float p) { return 1 - (1 - p) * (1 - p); }
// Expects a lower-case host as HostOf returns it, which keeps the brackets of an IPv6 address.
bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}
}  // namespace

// Shared by FinishRoutine, which waits on done, and the HTTP callback, which fills in response
// before setting done. While the page holds one in completion_, the purchase is finishing and a
// late answer to the create request is ignored.
struct YookassaBrowserGui::Completion {
  bool done = false;
  Platform::HttpResponse response;
  Platform::HttpRequestHandle handle;
};

// Builds the whole page in code and returns it hidden. The page keeps handles to its widgets
// instead of pointers, so each use checks that the widget still exists. webView may be null; the
// payment address then goes to openUrl.
YookassaBrowserGui* YookassaBrowserGui::Create(SceneObject* parent, const Layout& layout,
                                               std::unique_ptr<Platform::Services::IWebView> webView) {
  auto root = Ui(parent, kTemplateName);
  auto* canvas = root->AddComponent<Platform::Canvas>();
  canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetSortingLayerName("UIOverDialogs");
  canvas->SetSortingOrder(200);
  // The same 1080 by 1920 serves as the fallback size elsewhere in this file when there is no
  // panel or engine to ask.
  canvas->SetReferenceResolution({1080, 1920});
  auto* page = root->AddComponent<YookassaBrowserGui>();
  page->top = layout.top;
  page->animatedTop = layout.animatedTop;
  page->colorNormal = layout.colorNormal;
  page->colorError = layout.colorError;

  // The panel covers the screen; its top offset slides.
  auto panel = Ui(root.get(), "Panel");
  Rect(*panel).StretchToParent(0, 0, 0, 0);
  Shape(*panel, layout.panelColor);
  // Position and opacity are animated on the panel, the parent of all other widgets, so they move
  // and fade together.
  page->animatedPosition = SceneObject::HandleOf(panel->GetComponent<Platform::RectTransform>());
  page->animatedGroup = SceneObject::HandleOf(panel->AddComponent<Platform::CanvasGroup>());

  auto close = Ui(panel.get(), "CloseButton");
  Place(*close, 440, 880, 120, 120);
  // A radius of 60 on a square of 120 makes the button round.
  auto* closeImage = Shape(*close, {0.85f, 0.3f, 0.25f, 1}, 60);
  auto* closeButton = close->AddComponent<Platform::Button>();
  closeButton->SetTargetGraphic(closeImage);
  auto closeCaption = Ui(close.get(), "Caption");
  Rect(*closeCaption).StretchToParent(0, 0, 0, 0);
  Label(*closeCaption, "X", 64, {1, 1, 1, 1}, true)->SetAlignment(Platform::TextAlign::MiddleCenter);
  page->closeButton = SceneObject::HandleOf(closeButton);

  // This object marks the place of the web view: ShowYookassaConfirmation turns its corners into
  // the view's margins. Its caption shows the loaded page's title or address.
  auto target = Ui(panel.get(), "WebView");
  Place(*target, 0, -60, 1000, 1600);
  Shape(*target, {1, 1, 1, 1}, 0, false);
  page->webViewObjectTarget = SceneObject::HandleOf(target->GetComponent<Platform::RectTransform>());
  auto caption = Ui(target.get(), "Caption");
  Place(*caption, 0, 0, 900, 400);
  auto* captionLabel = Label(*caption, "", 44, layout.textColor);
  captionLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  page->webViewCaption = SceneObject::HandleOf(captionLabel);
  target->SetActive(false);

  auto messageObject = Ui(panel.get(), "Message");
  Place(*messageObject, 0, 300, 940, 300);
  auto* messageLabel = Label(*messageObject, "", 48, layout.textColor);
  messageLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  page->message = SceneObject::HandleOf(messageLabel);
  messageObject->SetActive(false);

  auto block = Ui(panel.get(), "EmailBlock");
  Place(*block, 0, 100, 1000, 700);
  page->emailBlock = SceneObject::HandleOf(block->GetComponent<Platform::RectTransform>());
  auto prompt = Ui(block.get(), "Prompt");
  Place(*prompt, 0, 220, 940, 200);
  auto* promptLabel = Label(*prompt, "", 48, layout.textColor);
  promptLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  page->emailPromptText = SceneObject::HandleOf(promptLabel);
  auto field = Ui(block.get(), "EmailInput");
  Place(*field, 0, 20, 900, 120);
  page->emailGraphic = SceneObject::HandleOf(Shape(*field, layout.colorNormal, 20));
  auto* input = field->AddComponent<Platform::InputField>();
  auto fieldText = Ui(field.get(), "Text");
  Rect(*fieldText).StretchToParent(30, 10, 30, 10);
  auto* fieldLabel = Label(*fieldText, "", 48, layout.textColor);
  // An address has to stay on one line, so the wrapping that Label turns on is switched off.
  fieldLabel->SetWrap(false);
  input->SetTextComponent(fieldLabel);
  auto placeholder = Ui(field.get(), "Placeholder");
  Rect(*placeholder).StretchToParent(30, 10, 30, 10);
  input->SetPlaceholder(Label(*placeholder, "email@example.com", 48, {0.6f, 0.6f, 0.6f, 1}));
  input->SetCharacterLimit(254);
  page->emailInput = SceneObject::HandleOf(input);
  auto next = Ui(block.get(), "NextButton");
  Place(*next, 0, -200, 500, 130);
  auto* nextImage = Shape(*next, layout.buttonColor, 40);
  auto* nextButton = next->AddComponent<Platform::Button>();
  nextButton->SetTargetGraphic(nextImage);
  auto nextCaption = Ui(next.get(), "Caption");
  Rect(*nextCaption).StretchToParent(0, 0, 0, 0);
  auto* nextLabel = Label(*nextCaption, "", 56, {1, 1, 1, 1}, true);
  nextLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  page->emailNextText = SceneObject::HandleOf(nextLabel);
  page->nextButton = SceneObject::HandleOf(nextButton);

  // The callbacks hold a handle and not the page pointer, so an event that arrives after the page
  // is destroyed does nothing.
  Platform::Handle<YookassaBrowserGui> handle = SceneObject::HandleOf(page);
  closeButton->onClick.Add([handle] {
    if (auto* p = handle.get()) p->Close();
  });
  nextButton->onClick.Add([handle] {
    if (auto* p = handle.get()) p->EmailSubmit();
  });
  input->onSubmit.Add([handle](const std::string&) {
    if (auto* p = handle.get()) p->EmailSubmit();
  });

  page->webViewObject = std::move(webView);
  page->isWebViewAvaliable = page->webViewObject != nullptr;
  if (auto* view = page->webViewObject.get()) {
    view->onError = [handle](const std::string& text) {
      if (auto* p = handle.get()) p->WebViewObjectError(text);
    };
    // HTTP errors and loading errors share one handler, which only logs them.
    view->onHttpError = view->onError;
    view->onLoaded = [handle](const std::string& url) {
      if (auto* p = handle.get()) p->WebViewLoaded(url);
    };
    view->onHooked = [handle](const std::string& url) {
      if (auto* p = handle.get()) p->WebViewHooked(url);
    };
  }
  // IsShown reads this flag, so back presses have no effect until ShowPurchasingGui activates the
  // page.
  root->SetActive(false);
  return page;
}

// store_ is a raw pointer and may be used only while the store's own token lives. Call this again
// after every wait instead of keeping the result.
YookassaStore* YookassaBrowserGui::store() const { return storeAlive_.expired() ? nullptr : store_; }

bool YookassaBrowserGui::IsShown() const { return gameObject().activeSelf(); }

// Unscaled time keeps the slides running when the game's time scale is zero. At 5 units of
// progress per second a slide takes about 0.2 seconds, or some 12 frames at 1/60.
float YookassaBrowserGui::FrameDelta() const {
  return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().unscaledDeltaTime : 1.0f / 60;
}

void YookassaBrowserGui::Update() {
  if (webViewObject) webViewObject->Update();
  // Back counts as the player closing the page, so the server is told closedByUser is true.
  if (Platform::Input::Current().backPressed()) FinishPurchasingAndClose(true);
}

// Clears what the previous purchase left behind before the new one starts. The new serial makes a
// late create answer for the old purchase fail its check, and dropping completion_ lets answers
// for this purchase through again.
void YookassaBrowserGui::ShowPurchasingGui(const std::optional<std::string>& email, YookassaStore* store) {
  store_ = store;
  storeAlive_ = store ? store->Alive() : std::weak_ptr<bool>();
  ++purchaseSerial_;
  completion_.reset();
  gameObject().SetActive(true);
  if (auto* m = message.get()) m->gameObject().SetActive(false);
  SetWebViewVisible(false);
  currentPurchaseTransactionId.reset();
  StartRoutine(ShowRoutine(email), "YookassaShow");
}

// The e-mail is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first wait.
Platform::Routine YookassaBrowserGui::ShowRoutine(std::optional<std::string> email) {
  animating = true;
  if (!email) {
    RequestEmail();
  } else {
    if (auto* block = emailBlock.get()) block->gameObject().SetActive(false);
    // Sent before the slide starts, so the network wait overlaps the animation.
    SendCreateRequest(*email);
  }
  float progress = 0;
  while (progress < 1) {
    SetAnimationProgress(progress);
    co_await Platform::NextFrame{};
    progress += 5 * FrameDelta();
  }
  animating = false;
  // The loop ends without drawing the last step, so the final position and full opacity are set
  // here.
  SetAnimationProgress(1);
}

// At 0 the panel is transparent at animatedTop, at 1 it is opaque at top. Halfway, the easing has
// already taken it three quarters of the way.
void YookassaBrowserGui::SetAnimationProgress(float p) {
  const float eased = EaseOut(std::clamp(p, 0.0f, 1.0f));
  if (auto* group = animatedGroup.get()) group->SetAlpha(eased);
  if (auto* rect = animatedPosition.get()) {
    // The panel's vertical offset slides from animatedTop (hidden) to top (shown).
    const float offset = animatedTop + (top - animatedTop) * eased;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, offset});
  }
}

void YookassaBrowserGui::RequestEmail() {
  if (auto* block = emailBlock.get()) {
    // An earlier EmailSlideOut left the block a full panel width to the left, so it has to be
    // moved back before it is shown.
    block->SetAnchoredPosition({0, block->anchoredPosition().y});
    block->gameObject().SetActive(true);
  }
  const std::string saved = Tillbrook::Game::Preferences::GetString(kEmailPreference, "");
  if (auto* input = emailInput.get()) input->SetTextWithoutNotify(saved);
  if (auto* t = emailPromptText.get()) t->SetText(Localization::EmailPrompt());
  if (auto* t = emailNextText.get()) t->SetText(Localization::Next());
  if (auto* g = emailGraphic.get()) g->SetColor(colorNormal);
  SetEmailBlockUsable(true);
  // The field takes focus only when there is nothing saved; a remembered address can be sent with
  // the next button straight away.
  if (saved.empty())
    if (auto* input = emailInput.get()) input->ActivateInputField();
}

// Disabling the field matters as much as disabling the button: EmailSubmit tests the field's flag,
// which also stops a second submit from the keyboard.
void YookassaBrowserGui::SetEmailBlockUsable(bool usable) {
  if (auto* b = nextButton.get()) b->SetInteractable(usable);
  if (auto* input = emailInput.get()) input->interactable = usable;
}

void YookassaBrowserGui::EmailSubmit() {
  auto* input = emailInput.get();
  if (!input || !input->interactable) return;
  const std::string email = input->text();
  // A refused address only colours the field, which stays usable for another try. The normal
  // colour returns with the next valid submit or the next RequestEmail.
  if (!YookassaStore::ValidateEmail(email)) {
    if (auto* g = emailGraphic.get()) g->SetColor(colorError);
    return;
  }
  // Saved before the payment is created, so the address is offered next time even if this purchase
  // fails.
  Tillbrook::Game::Preferences::SetString(kEmailPreference, email);
  if (auto* g = emailGraphic.get()) g->SetColor(colorNormal);
  SendCreateRequest(email);
  StartRoutine(EmailSlideOut(), "YookassaEmailSlide");
  SetEmailBlockUsable(false);
}

// Moves the e-mail block out to the left while the create request is under way, then deactivates
// it. Closing the page stops this routine.
Platform::Routine YookassaBrowserGui::EmailSlideOut() {
  float progress = 0;
  while (progress <= 1) {
    SetEmailRequestAnimationProgress(progress);
    co_await Platform::NextFrame{};
    progress += 5 * FrameDelta();
  }
  if (auto* block = emailBlock.get()) block->gameObject().SetActive(false);
}

void YookassaBrowserGui::SetEmailRequestAnimationProgress(float p) {
  auto* block = emailBlock.get();
  auto* panel = animatedPosition.get();
  if (!block) return;
  const float width = panel ? panel->rect().width : 1080;
  // Measured in panel widths, so the block ends fully shifted on any screen: with a width of 1080,
  // progress 0.5 gives -810 and 1 gives -1080.
  block->SetAnchoredPosition({-width * EaseOut(std::clamp(p, 0.0f, 1.0f)), block->anchoredPosition().y});
}

// Does nothing when the store is gone or has no current purchase. Otherwise it posts the product,
// player and e-mail and handles the answer in the callback, possibly many frames later.
void YookassaBrowserGui::SendCreateRequest(const std::string& email) {
  YookassaStore* s = store();
  if (!s || !s->currentPurchasing()) return;
  YookassaPaymentCreateRequest body;
  body.projectId = s->applicationId();
  body.playerId = s->playerId();
  body.productId = s->currentPurchasing()->storeSpecificId;
  body.email = email;
  body.language = Localization::locale();
  Platform::Handle<YookassaBrowserGui> self = SceneObject::HandleOf(this);
  // Copied now and compared when the answer comes, since the page object is reused and its being
  // alive does not prove that the same purchase is still running.
  const uint64_t serial = purchaseSerial_;
  s->Send(YookassaWebRequestFactory::CreateRequest(s->storeUrl(), "Payment/create", ToBody(body), s->token()),
          [self, serial](const Platform::HttpResponse& response) {
            YookassaBrowserGui* page = self.get();
            std::optional<YookassaPaymentCreateResponse> answer;
            YookassaFailure failure;
            // Parsed before the check for a closed page, so that the answer is logged in any case
            // and a payment created too late can be reported below.
            const bool ok = YookassaWebRequestFactory::ParseResponse(response, answer, failure);
            // The player closed the page before the answer came (or another purchase began): the
            // purchase has failed already, and the payment page must not open.
            if (!page || serial != page->purchaseSerial_ || page->completion_ || !page->IsShown()) {
              if (ok)
                Platform::Log::Info(kYookassaBrowserGuiArea,
                                    "Yookassa: a payment was created after the page closed; it is not shown");
              return;
            }
            YookassaStore* s = page->store();
            if (!ok) {
              // The player sees the general localized text, while the server's reason and message
              // go to the store. The page stays open until it is closed.
              page->ShowError(Localization::ErrorMessage());
              if (s) s->FailCurrentPurchase(failure.reason, failure.message);
              return;
            }
            // Stored before the page opens: from here on, closing asks the server for the result
            // instead of reporting a cancellation.
            page->currentPurchaseTransactionId = answer->transactionId;
            page->ShowYookassaConfirmation(answer->confirmationUrl, answer->returnUrl);
          });
}

// Makes a pattern that matches exactly the given text: a.b/ok? becomes ^a\.b\/ok\?$. Because of
// the anchors, an address with anything added at the end does not match.
std::string YookassaBrowserGui::StringToRegExp(const std::string& input) {
  static const std::string kSpecial = "\\^$.|?*+()[]{}!-:=#/,<>&'\"`~%@;";
  std::string out = "^";
  for (char c : input) {
    if (kSpecial.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  out += "$";
  return out;
}

std::string YookassaBrowserGui::HostOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::string authority = url.substr(scheme + 3);
  // The authority has to be cut off first; otherwise an @ in the path or query would be taken for
  // the end of a user name. The backslash is included because browsers treat it as a slash in web
  // addresses.
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  std::string host;
  if (!authority.empty() && authority[0] == '[') {
    // The colons inside an IPv6 address are not a port separator, so the text is kept up to the
    // bracket. Without a closing bracket, npos + 1 is 0 and the host comes out empty.
    host = authority.substr(0, authority.find(']') + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  // The unsigned char parameter is needed because tolower is undefined for negative values.
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  while (!host.empty() && host.back() == '.') host.pop_back();
  return host;
}

// An empty result means the page may open; any other text is the reason, written for the log.
// Plain http passes only for loopback, and https for loopback or a host covered by allowedHosts.
std::string YookassaBrowserGui::RefusalOfPaymentPage(const std::string& url, const std::vector<std::string>& allowedHosts) {
  if (std::string why = Platform::UrlRefusal(url); !why.empty()) return why;
  std::string scheme = url.substr(0, url.find("://"));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string host = HostOf(url);
  if (host.empty()) return "no host";
  if (scheme == "http") return IsLoopback(host) ? std::string() : "plain http off loopback";
  if (scheme != "https") return "not https";
  if (IsLoopback(host)) return {};
  for (std::string allowed : allowedHosts) {
    std::transform(allowed.begin(), allowed.end(), allowed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (allowed.empty()) continue;
    if (host == allowed) return {};
    // Subdomains are accepted only at a dot. With example.com allowed, pay.example.com has a dot
    // at index 15 - 11 - 1 = 3 and passes, while badexample.com has a d at index 2 and does not.
    if (host.size() > allowed.size() && host.compare(host.size() - allowed.size(), allowed.size(), allowed) == 0 &&
        host[host.size() - allowed.size() - 1] == '.')
      return {};
  }
  return "the host " + host + " is not allowed";
}

// The address is checked before either way of opening it. Without a store the list of hosts is
// empty, so only loopback addresses pass.
void YookassaBrowserGui::ShowYookassaConfirmation(const std::string& url, const std::string& returnUrl) {
  YookassaStore* s = store();
  if (std::string why = RefusalOfPaymentPage(url, s ? s->AllowedHosts() : std::vector<std::string>{}); !why.empty()) {
    Platform::Log::Error(kYookassaBrowserGuiArea, "Yookassa: the payment page is not opened: " + why);
    ShowError(Localization::ErrorMessage());
    if (s) s->FailCurrentPurchase(PurchaseFailureReason::PurchasingUnavailable, "The payment page is not allowed");
    return;
  }
  // The purchase is not failed here, since the player may pay outside the game. It stays open
  // until the page is closed, when FinishRoutine asks the server with the stored transaction id.
  if (!isWebViewAvaliable || !webViewObject) {
    if (openUrl) openUrl(url);
    ShowError(Localization::WebViewNotSupportedMessage);
    return;
  }
  const std::string pattern = StringToRegExp(returnUrl);
  Platform::Log::Info(kYookassaBrowserGuiArea, "Yookassa: hooking return url: " + pattern);
  if (auto* target = webViewObjectTarget.get()) {
    Platform::Vector3 corners[4];
    target->GetWorldCorners(corners);
    // The smallest and largest coordinates are used, so the order of the corners does not matter.
    // On a 1080 by 1920 screen, x from 40 to 1040 and y from 100 to 1700 give margins of 40 left,
    // 220 top, 40 right and 100 bottom.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
    const float width = Platform::Engine::HasCurrent() ? static_cast<float>(Platform::Engine::Current().screenWidth()) : 1080;
    const float height = Platform::Engine::HasCurrent() ? static_cast<float>(Platform::Engine::Current().screenHeight()) : 1920;
    const auto round = [](float v) { return static_cast<int>(std::nearbyint(std::fabs(v))); };  // halves to even
    webViewObject->SetMargins({round(minX), round(height - maxY), round(width - maxX), round(minY)});
  }
  SetWebViewVisible(true);
  // The pattern is set before loading, so that a page that goes to the return address at once is
  // still caught. The blank document replaces whatever the view held before.
  webViewObject->SetURLPattern("", "", pattern);
  webViewObject->LoadHTML(kBlankDocument, "");
  webViewObject->LoadURL(url);
}

// The web view and the object marking its place are switched together, so neither stays on screen
// without the other.
void YookassaBrowserGui::SetWebViewVisible(bool visible) {
  if (webViewObject) webViewObject->SetVisibility(visible);
  if (auto* target = webViewObjectTarget.get()) target->gameObject().SetActive(visible);
}

// An error in the web view does not end the purchase; the page stays open and the player can still
// close it.
void YookassaBrowserGui::WebViewObjectError(const std::string& text) {
  Platform::Log::Warning(kYookassaBrowserGuiArea, "Yookassa: WebView error: " + text);
}

void YookassaBrowserGui::WebViewLoaded(const std::string& url) {
  Platform::Log::Info(kYookassaBrowserGuiArea, "Yookassa: Loaded: " + url);
  if (auto* caption = webViewCaption.get()) {
    // The title is available only from LocalWebView; for other views, or when the title is empty
    // or a single dot, the caption shows the address.
    auto* local = dynamic_cast<Platform::Services::LocalWebView*>(webViewObject.get());
    const std::string title = local ? local->Title() : std::string();
    caption->SetText(title.empty() || title == "." ? url : title);
  }
}

// Reaching the return address only ends the visit to the payment page. Whether the purchase
// succeeded is decided by the answer to Payment/complete.
void YookassaBrowserGui::WebViewHooked(const std::string& url) {
  Platform::Log::Info(kYookassaBrowserGuiArea, "Yookassa: WebView hooked: " + url);
  FinishPurchasingAndClose(false);
}

// Changes only what is on screen; failing the purchase is up to the caller.
void YookassaBrowserGui::ShowError(const std::string& text) {
  SetWebViewVisible(false);
  if (auto* m = message.get()) {
    m->gameObject().SetActive(true);
    m->SetText(text);
  }
}

void YookassaBrowserGui::FinishPurchasingAndClose(bool closedByUser) {
  // animating stays set from the start of FinishRoutine to its end, so a second close cannot send
  // Payment/complete twice.
  if (animating || !IsShown()) return;
  StopAllRoutines();
  StartRoutine(FinishRoutine(closedByUser), "YookassaFinish");
}

// Hides the page and settles the purchase with the store. The request goes out before the slide,
// so the server can answer while the page fades.
Platform::Routine YookassaBrowserGui::FinishRoutine(bool closedByUser) {
  SetWebViewVisible(false);
  animating = true;
  Platform::Log::Info(kYookassaBrowserGuiArea,
                      std::string("Yookassa complete purchase: closedByUser=") + (closedByUser ? "True" : "False"));
  auto completion = std::make_shared<Completion>();
  completion_ = completion;
  YookassaStore* s = store();
  // Decided once, before the first wait, because the later branches must match whether a request
  // was really sent.
  const bool requested = currentPurchaseTransactionId.has_value() && s;
  if (requested) {
    // The weak pointer lets a late answer be dropped once the routine and the page have both let
    // go of the completion.
    std::weak_ptr<Completion> weak = completion;
    completion->handle =
        s->Send(YookassaWebRequestFactory::CreateRequest(
                    s->storeUrl(), "Payment/complete",
                    ToBody(YookassaPaymentCompleteRequest{*currentPurchaseTransactionId, closedByUser}), s->token()),
                [weak](const Platform::HttpResponse& response) {
                  if (auto c = weak.lock()) {
                    c->response = response;
                    c->done = true;
                  }
                });
  }
  float progress = 1;
  while (progress >= 0) {
    SetAnimationProgress(progress);
    co_await Platform::NextFrame{};
    progress -= 5 * FrameDelta();
  }
  if (requested) {
    auto answered = [completion] { return completion->done; };
    // The answer may be there already or may still be on its way. The page is faded out by now but
    // remains active, and the purchase stays unsettled until the answer comes.
    co_await Platform::Until{answered};
    std::optional<YookassaPaymentCompleteResponse> answer;
    YookassaFailure failure;
    const bool ok = YookassaWebRequestFactory::ParseResponse(completion->response, answer, failure);
    // The store is looked up again because it may have been destroyed during the waits; s must not
    // be used from here on.
    if (YookassaStore* st = store()) {
      // closedByUser plays no part here: if the server's answer reads as a completed payment, the
      // purchase completes even though the player closed the page.
      if (ok)
        st->CompleteCurrentPurchase(answer->receipt, answer->transactionId);
      else
        st->FailCurrentPurchase(failure.reason, failure.message);
    }
  } else if (YookassaStore* st = store()) {
    // Without a transaction id there is no payment to ask the server about, so the store is told
    // of a cancellation directly.
    st->FailCurrentPurchase(PurchaseFailureReason::UserCancelled, "Email is not provided");
  }
  animating = false;
  gameObject().SetActive(false);
}

}  // namespace Corvanta::Core::Payments

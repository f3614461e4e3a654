/*
 * Shows an HTML document as plain text on a sheet over the whole game. Create builds the hidden
 * sheet once and ties the web view's loaded report to ShowLoaded. Open clears the labels, hands
 * the document to the view and shows the sheet; when the view reports, ShowLoaded fills in the
 * title and the text that ReadableText extracts. While the sheet is shown, Update drives the view
 * and reads the back key and the first finger, either of which can lead to Close.
 */
#include "ui/settings/WebPageSheet.h"

#include <cctype>

#include "core/LocalizedText.h"
#include "platform/services/WebView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace FT = FrameworkTemplates;

namespace {

// Over the device's alerts (the consent prompt comes back under the page it opened).
constexpr int kSortingOrder = 1100;

// Changes byte for byte and keeps the length, so a position found in the lowered copy is valid in
// the original too. The cast to unsigned char is needed because tolower is undefined for negative
// values, which bytes of UTF-8 text can be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string WebPageSheet::ReadableText(const std::string& html) {
  std::string body = html;
  const std::string lower = Lower(html);
  // Only the body is read, which leaves the head and its title out. Without a body tag the whole
  // input is used; without "</body>" the text runs to the end; a body tag that is never closed by
  // ">" gives an empty text.
  if (const auto open = lower.find("<body"); open != std::string::npos) {
    const auto start = lower.find('>', open);
    const auto end = lower.find("</body>", open);
    body = start == std::string::npos ? std::string()
                                      : html.substr(start + 1, (end == std::string::npos ? html.size() : end) - start - 1);
  }
  std::string out;
  bool blank = false;
  // Ends the current line at most once: nothing is added at the very start or after a line break,
  // so nested blocks do not pile up empty lines. Spaces before the break are dropped.
  auto newline = [&out, &blank] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() != '\n') out += '\n';
    blank = false;
  };
  for (size_t i = 0; i < body.size();) {
    const char c = body[i];
    if (c == '<') {
      const auto close = body.find('>', i);
      // A "<" with no ">" after it ends the reading, and the rest is left out.
      if (close == std::string::npos) break;
      std::string tag = Lower(body.substr(i + 1, close - i - 1));
      const bool closing = !tag.empty() && tag.front() == '/';
      // The slash has to go before the name is cut at the first space or slash, or "/p" would give
      // an empty name. "br/" still gives "br".
      if (closing) tag.erase(0, 1);
      const std::string name = tag.substr(0, tag.find_first_of(" /"));
      if (name == "p" || name == "br" || name == "li" || name == "div" || name == "h1" || name == "h2" || name == "h3") newline();
      // A paragraph ends with a blank line, as a page sets paragraphs apart.
      if ((name == "p" || name == "h1" || name == "h2" || name == "h3") && closing && !out.empty()) out += '\n';
      if (name == "li" && !closing) out += "- ";
      i = close + 1;
      continue;
    }
    if (c == '&') {
      static const std::pair<const char*, const char*> kEntities[] = {{"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
                                                                      {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
      bool read = false;
      for (const auto& [entity, text] : kEntities)
        if (body.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          out += text;
          // Skipping the whole entity means its result is not read again: "&amp;lt;" comes out as
          // "&lt;" and not as "<". An "&" that starts none of the listed entities is kept as
          // ordinary text.
          i += std::char_traits<char>::length(entity);
          read = true;
          break;
        }
      if (read) {
        blank = false;
        continue;
      }
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != '\n' && !blank) out += ' ';
      // Set even when no space was written, and tags leave it alone, so "a <b> c" gives a single
      // space between the letters.
      blank = true;
      ++i;
      continue;
    }
    out += c;
    blank = false;
    ++i;
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

WebPageSheet* WebPageSheet::Create(Platform::SceneObject& parent) {
  auto root = FT::Ui(&parent, kObjectName);
  FT::MakeCanvas(*root, "UIOverDialogs", kSortingOrder);
  auto* sheet = root->AddComponent<WebPageSheet>();
  sheet->view_ = std::make_unique<Platform::Services::LocalWebView>();
  auto shade = FT::Ui(root.get(), "Shade");
  FT::Stretch(*shade);
  FT::Shape(*shade, {0, 0, 0, 0.55f});
  shade->SetTag("Locker");  // keeps the round's cards from the finger too
  auto page = FT::Ui(root.get(), "Page");
  FT::Stretch(*page, 40, 60, 40, 60);
  FT::Shape(*page, {1, 1, 1, 1}, 28)->SetOutline(6, {0.24f, 0.44f, 0.69f, 1});
  const Platform::Color ink{0.12f, 0.16f, 0.22f, 1};
  auto title = FT::Ui(page.get(), "Title");
  // The anchors set next replace this stretch with a band along the page's top edge: 50 in from
  // either side, 120 high and 40 down, so it ends 160 below the edge.
  FT::Stretch(*title, 50, 0, 50, 40);
  auto* titleRect = title->GetComponent<Platform::RectTransform>();
  titleRect->SetAnchors({0, 1}, {1, 1});
  titleRect->SetPivot({0.5f, 1});
  titleRect->SetSizeDelta({-100, 120});
  titleRect->SetAnchoredPosition({0, -40});
  auto* titleLabel = FT::Label(*title, "", 56, ink, true);
  titleLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  titleLabel->SetShrinkToFit(true);
  auto text = FT::Ui(page.get(), "Text");
  FT::Stretch(*text, 60, 220, 60, 190);
  auto* textLabel = FT::Label(*text, "", 36, ink);
  textLabel->SetAlignment(Platform::TextAlign::UpperLeft);
  textLabel->SetWrap(true);
  textLabel->SetShrinkToFit(true);
  auto closeObject = FT::Ui(page.get(), "Close");
  auto* closeRect = closeObject->GetComponent<Platform::RectTransform>();
  closeRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  closeRect->SetSizeDelta({360, 110});
  closeRect->SetAnchoredPosition({0, 110});
  auto* close = closeObject->AddComponent<Platform::Button>();
  close->SetTargetGraphic(FT::Shape(*closeObject, {0.24f, 0.44f, 0.69f, 1}, 30));
  auto caption = FT::Ui(closeObject.get(), "Caption");
  FT::Stretch(*caption);
  auto* closeLabel = FT::Label(*caption, "", 44, {1, 1, 1, 1}, true);
  closeLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  closeLabel->SetShrinkToFit(true);
  sheet->title_ = Platform::SceneObject::HandleOf(titleLabel);
  sheet->text_ = Platform::SceneObject::HandleOf(textLabel);
  sheet->closeLabel_ = Platform::SceneObject::HandleOf(closeLabel);
  sheet->close_ = Platform::SceneObject::HandleOf(close);
  // The callback holds a handle and not the bare pointer, and checks it on each report, so a
  // report that comes after the sheet is gone does nothing.
  sheet->view_->onLoaded = [handle = Platform::SceneObject::HandleOf(sheet)](const std::string&) {
    if (WebPageSheet* s = handle.get()) s->ShowLoaded();
  };
  root->SetActive(false);
  return sheet;
}

void WebPageSheet::Open(const std::string& html, const std::string& address) {
  address_ = address;
  pressed_ = false;
  // Cleared before loading, so the previous page's words do not show while the new one loads, and
  // a report that arrives during LoadHTML is not wiped out afterwards.
  if (auto* t = title_.get()) t->SetText("");
  if (auto* t = text_.get()) t->SetText("");
  // Taken now, in the language the player plays in.
  if (auto* t = closeLabel_.get()) t->SetText(Corvanta::Core::Utils::LocalizeFormat("standard_text_close", "Close"));
  view_->SetVisibility(true);
  view_->LoadHTML(html, address);
  gameObject().SetActive(true);
}

void WebPageSheet::ShowLoaded() {
  if (auto* t = title_.get()) t->SetText(view_->Title());
  if (auto* t = text_.get()) t->SetText(ReadableText(view_->Document()));
}

void WebPageSheet::Close() {
  view_->SetVisibility(false);
  // Goes together with hiding the sheet, so that Address is empty whenever no page is shown.
  address_.clear();
  pressed_ = false;
  gameObject().SetActive(false);
}

bool WebPageSheet::IsShown() const { return gameObject().activeSelf(); }

// Tests against the button's current rectangle. If the button is gone the answer is false, and the
// back key is still there to close the sheet.
bool WebPageSheet::OnClose(Platform::Vector2 screen) const {
  const auto* rect = close_.get() ? close_.get()->GetComponent<Platform::RectTransform>() : nullptr;
  return rect && Platform::RectTransformUtility::RectangleContainsScreenPoint(*rect, screen);
}

void WebPageSheet::Update() {
  if (!IsShown()) return;
  // The view is driven from here, so loading moves on only while the sheet is shown.
  view_->Update();
  const Platform::Input& input = Platform::Input::Current();
  if (input.backPressed()) {
    Close();
    return;
  }
  if (input.touchCount() == 0) return;
  const Platform::Touch& touch = input.GetTouch(0);
  if (touch.phase == Platform::TouchPhase::Began) {
    pressed_ = OnClose(touch.position);
  } else if (touch.phase == Platform::TouchPhase::Ended) {
    // The press is cleared on each lift, whether or not it closes the sheet. A finger that lands
    // on Close and slides off before lifting does nothing, and neither does one that lands
    // elsewhere and lifts on Close.
    const bool pressed = pressed_;
    pressed_ = false;
    if (pressed && OnClose(touch.position)) Close();
  } else if (touch.phase == Platform::TouchPhase::Canceled) {
    pressed_ = false;
  }
}

}  // namespace Tillbrook::Game

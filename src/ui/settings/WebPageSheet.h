#pragma once
// The in-app page the game shows its own packaged documents in (the privacy policy, the store's
// page): a web view over the whole game, dialogs and the device's alerts included, as a browser
// opened over the game would be, with the page's title, its text and a Close button. The document
// goes through the web view as any page does (loaded, then reported), and the sheet draws what the
// view holds: this build's web view draws nothing itself.
// Like the test store's sheet it reads the finger itself, so no touch lock of the game keeps the
// player from closing it, and its shade keeps the touches from what lies under it. A button is
// pressed by a finger that touches down and lifts on it; the back key closes it too.
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"

namespace Platform::Services {
class LocalWebView;
}

namespace Tillbrook::Game {

class WebPageSheet : public Platform::Component {
 public:
  static constexpr const char* kObjectName = "WebPageSheet";

  // Builds the sheet under `parent` (its own canvas over the dialogs and the alerts); hidden.
  static WebPageSheet* Create(Platform::SceneObject& parent);

  // Shows the document under its address (a page already shown is replaced).
  void Open(const std::string& html, const std::string& address);
  void Close();
  bool IsShown() const;
  // The address of the page shown (empty while hidden), the page as the web view holds it.
  const std::string& Address() const { return address_; }
  const Platform::Services::LocalWebView* webView() const { return view_.get(); }

  Platform::Button* closeButton() const { return close_.get(); }
  Platform::TextLabel* titleLabel() const { return title_.get(); }
  Platform::TextLabel* textLabel() const { return text_.get(); }

  std::string ClassName() const override { return "WebPageSheet"; }

  // A document's readable text: the body's text with its blocks on lines of their own, tags and the
  // title left out, the common entities read, runs of blanks made one.
  static std::string ReadableText(const std::string& html);

 protected:
  void Update() override;

 private:
  void ShowLoaded();
  bool OnClose(Platform::Vector2 screen) const;

  std::unique_ptr<Platform::Services::LocalWebView> view_;
  std::string address_;
  bool pressed_ = false;  // the finger touched down on Close
  Platform::Handle<Platform::Button> close_;
  Platform::Handle<Platform::TextLabel> title_, text_, closeLabel_;
};

}  // namespace Tillbrook::Game

#pragma once
// The pages of our own the game ships (the privacy policy, the store's page while this build has no
// platform store): the addresses they stand for and their documents per language, under
// Resources/Pages. An address of one of them opens its document in the in-app page over the game;
// any other address goes to the system browser as before. With no page for the language shown, the
// English one serves.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class WebPageSheet;

class PackagedPages : public Platform::Component {
 public:
  // Added on the application's object; reads the list of pages under the packaged data.
  static PackagedPages* Add(Platform::SceneObject& root, const std::filesystem::path& assetsDir);

  // The document that stands for the address, in the language given ("en" when it has none in
  // that one); none when the address is not one of our pages or its file cannot be read.
  std::optional<std::string> DocumentFor(const std::string& address, const std::string& language) const;
  // Shows the page of the address in the in-app page; false when the address is not one of ours.
  bool Show(const std::string& address);
  // The in-app page while it is shown; none otherwise.
  WebPageSheet* ShownSheet() const;

  std::string ClassName() const override { return "PackagedPages"; }

 private:
  struct Page {
    std::string address;
    std::string file;
  };
  std::filesystem::path folder_;
  std::vector<Page> pages_;
  Platform::Handle<WebPageSheet> sheet_;
};

// Opens an address for the player: one of our pages in the in-app page, any other in the system
// browser. False when neither could open it.
bool OpenPage(const std::string& url);

}  // namespace Tillbrook::Game

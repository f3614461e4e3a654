#pragma once
// The developer's sound pad: nine buttons show the sound keys, nine to a page in the keys' listing
// order, and a tap plays its key. Keys 1 to 9 tap the buttons, '+' turns to the previous page and
// '-' to the next. While the pad shows, the music is silent. Developer builds only; no screen holds
// it, a developer puts it where sounds are to be tried.
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "services/sound/SoundKey.h"

#ifdef TILLBROOK_DEV_TOOLS
namespace Tillbrook::Game {

class SoundpadContainer : public Platform::Component {
 public:
  static constexpr int kButtons = 9;
  std::string ClassName() const override { return "SoundpadContainer"; }

  // A pad of its own buttons under `parent`.
  static SoundpadContainer* Create(Platform::SceneObject& parent);

  std::vector<Platform::Handle<Platform::Button>> buttons;
  std::vector<Platform::Handle<Platform::TextLabel>> labels;

  int page() const { return page_; }
  int LastPage() const;
  void SetPage(int page);
  // Plays the key of button i (0 to 8) of the page; nothing for a hidden button.
  void Tap(int i);
  // '1'...'9', '+', '-'.
  void OnKey(char key);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();
  int page_ = 0;
};

}  // namespace Tillbrook::Game
#endif

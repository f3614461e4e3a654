#pragma once
// The purchase sheet of the store this build sells through, which charges nobody: as a platform
// store's own sheet does, it lies over the whole game (dialogs included, which stay as they are
// under it), names the product and its price, says that no money is taken, and takes Buy or Cancel.
// Like the store's page it is not the game's: it reads the finger itself, so no touch lock of the
// game keeps the player from answering, and its shade keeps the touches from what lies under it.
// A button is pressed by a finger that touches down and lifts on it. The back key is Cancel. It
// answers each purchase once; a purchase asked while another one's sheet is open answers the open
// one Cancel first.
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"

namespace Tillbrook::Game {

class TestStoreSheet : public Platform::Component {
 public:
  static constexpr const char* kObjectName = "TestStoreSheet";

  // Builds the sheet under `parent` (its own canvas over the dialogs); it starts hidden.
  static TestStoreSheet* Create(Platform::SceneObject& parent);

  void Ask(const std::string& productTitle, const std::string& price, std::function<void(bool buy)> answer);
  bool IsShown() const;

  Platform::Button* buyButton() const { return buy_.get(); }
  Platform::Button* cancelButton() const { return cancel_.get(); }
  Platform::TextLabel* titleLabel() const { return title_.get(); }
  Platform::TextLabel* textLabel() const { return text_.get(); }

  std::string ClassName() const override { return "TestStoreSheet"; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Answer(bool buy);
  // The button under a screen point: 1 Buy, 2 Cancel, 0 none.
  int ButtonAt(Platform::Vector2 screen) const;

  std::function<void(bool)> answer_;
  int pressed_ = 0;  // the button the finger touched down on
  Platform::Handle<Platform::Button> buy_, cancel_;
  Platform::Handle<Platform::TextLabel> title_, text_, buyLabel_, cancelLabel_;
};

}  // namespace Tillbrook::Game

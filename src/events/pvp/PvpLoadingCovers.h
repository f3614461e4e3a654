#pragma once
// The duel's own panels of the screen module's loading cover, drawn in code. The result cover comes
// up in the winner's colour when a duel is left for the map: the result dialog tells it to wait, and
// it then holds the cover (and so the map's loading) until the player leaves the dialog and the
// cover's `Continue` has played its "Loading" clip. Left without a dialog (a duel given up) it comes
// in the defeat's colour and goes on by itself. The start cover takes the duel dialog's two players
// and flies them onto the duel HUD's plates as it goes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/LoadingScreenCover.h"

namespace Platform {
class Image;
}

namespace Tillbrook::Game {

class LoadingScreenPvpResultCoverComponent : public LoadingScreenCoverComponent {
 public:
  static constexpr const char* LOADING = "Loading";
  static constexpr Platform::Color kVictoryColor{0.027451f, 0.35294f, 0.65098f, 1};
  static constexpr Platform::Color kDefeatColor{0.64706f, 0.043137f, 0.18824f, 1};

  // The cover's images that take the winner's colour.
  std::vector<Platform::Handle<Platform::Image>> _assets;

  // Set: the next showing waits for `Continue` before it reports the cover up.
  void WaitForContinue(bool isNeedWaiting) { _isNeedWaiting = isNeedWaiting; }
  bool IsNeedWaiting() const { return _isNeedWaiting; }
  void SetColor(Platform::Color color);
  Platform::Color ShownColor() const { return color_; }
  // True while the showing has come up and waits for `Continue`.
  bool IsWaiting() const { return static_cast<bool>(callback_) && up_; }

  Platform::Routine Show(std::function<void()> callback) override;
  // Plays "Loading", then reports the cover up (once).
  Platform::Routine Continue();

  std::string ClassName() const override { return "LoadingScreenPvpResultCoverComponent"; }

 private:
  bool _isNeedWaiting = false;
  bool up_ = false;
  Platform::Color color_ = kDefeatColor;
};

class LoadingScreenPvpStartCoverComponent;

// Puts the duel's panels in place of the cover's plain duel backstages. `hudAvatars` gives where the
// start cover's portraits land on the duel's HUD (the player's, the opponent's; none without a duel
// screen).
void InstallDuelCovers(LoadingScreenCover& cover,
                       std::function<std::pair<Platform::SceneObject*, Platform::SceneObject*>()> hudAvatars = {});

// The duel result cover of the cover now in use, if it holds one.
LoadingScreenPvpResultCoverComponent* CurrentDuelResultCover();
// The same for the duel's start cover.
LoadingScreenPvpStartCoverComponent* CurrentDuelStartCover();

}  // namespace Tillbrook::Game

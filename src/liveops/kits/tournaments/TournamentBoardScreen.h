#pragma once
// What the board-game screens (the dice board, the slot machine) share of their life: the scene
// that holds the screen and its hidden UI canvas until the screen is set up behind the loading
// cover, the main action queue taken over from the map, and the way back to the map (at once, or a
// moment after the rules told the player how to win what he lacks).
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseScreen.h"

namespace Tillbrook::Game {

class ActionManager;

class TournamentBoardScreen : public BaseScreen {
 public:
  // Registers `sceneName` (once): a root object with the screen component `Screen`, given its
  // services by `setup`, and its UI canvas, hidden until the screen is set up.
  template <class Screen>
  static void RegisterBoardScene(const char* sceneName, std::function<void(Screen&)> setup);

 protected:
  // The main queue, stopped and emptied: what the map left on it is not the board's. The caller
  // listens with its own queues, then starts it again.
  static ActionManager* TakeOverTheMainQueue();
  // Back to the map behind the loading cover (once).
  void BackToMap();
  // Back to the map a moment from now (the rules shown over the board go with it); once.
  void BackToMapSoon();
  bool Leaving() const { return leaving_; }
  // A new opening may leave again.
  void ResetLeaving() { leaving_ = false; }

 private:
  Platform::Routine LeaveSoon();
  static void RegisterScene(const char* sceneName, std::function<BaseScreen*(Platform::SceneObject&)> make);
  Platform::RoutineHandle leaveSoon_;
  bool leaving_ = false;
};

template <class Screen>
void TournamentBoardScreen::RegisterBoardScene(const char* sceneName, std::function<void(Screen&)> setup) {
  RegisterScene(sceneName, [setup = std::move(setup)](Platform::SceneObject& root) -> BaseScreen* {
    auto* screen = root.AddComponent<Screen>();
    if (setup) setup(*screen);
    return screen;
  });
}

}  // namespace Tillbrook::Game

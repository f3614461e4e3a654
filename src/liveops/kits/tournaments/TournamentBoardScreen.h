#pragma once
// What the board-game screens (the dice board, the slot machine) share of their life: the scene
// that holds the screen and its hidden UI canvas until the screen is set up behind the loading
// cover, the main action queue taken over from the map, the board's own offers (the tournament's
// offer and its last chance) in the start-of-screen queue while the board is open, and the way back
// to the map (at once, or a moment after the rules told the player how to win what he lacks).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseScreen.h"

namespace Tillbrook::Game {

class ActionManager;
class IStartViewPresenter;

class TournamentBoardScreen : public BaseScreen {
 public:
  // The board's offer presenters, made for the board's screen as it opens (none: the board offers
  // nothing).
  using OffersMaker = std::function<std::vector<std::shared_ptr<IStartViewPresenter>>()>;
  // Registers `sceneName` (once): a root object with the screen component `Screen`, given its
  // services by `setup`, and its UI canvas, hidden until the screen is set up.
  template <class Screen>
  static void RegisterBoardScene(const char* sceneName, std::function<void(Screen&)> setup);
  // The board's offer presenters while it is open.
  const std::vector<std::shared_ptr<IStartViewPresenter>>& Offers() const { return offers_; }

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
  // The board's offers join the start-of-screen queue, which shows the one that is due; a second
  // opening replaces the first's.
  void OpenOffers(const OffersMaker& make);
  // They leave the queue and are destroyed (the board closes).
  void CloseOffers();

 private:
  Platform::Routine LeaveSoon();
  static void RegisterScene(const char* sceneName, std::function<BaseScreen*(Platform::SceneObject&)> make);
  Platform::RoutineHandle leaveSoon_;
  std::vector<std::shared_ptr<IStartViewPresenter>> offers_;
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

#pragma once
// What the board-game screens (the dice board, the slot machine) share of their life: the scene
// that holds the screen and its hidden UI canvas until the screen is set up behind the loading
// cover, the main action queue taken over from the map with the board's effects' queue and the
// learning queue of its first-time tips listening to it, the board's own offers (the tournament's
// offer and its last chance) in the start-of-screen queue while the board is open, and the way back
// to the map (at once, or a moment after the rules told the player how to win what he lacks).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseScreen.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class ActionManager;
class FXAnimationManager;
class IStartViewPresenter;
class LearningActions;
class TutorialFactory;
template <class T>
class BaseAnimationManager;

// The board's offer presenters, made for the board's screen as it opens (none: the board offers
// nothing).
using TournamentBoardOffersMaker = std::function<std::vector<std::shared_ptr<IStartViewPresenter>>()>;

// What every board screen reaches of the game (the composition root's).
struct TournamentBoardServices {
  // The first-time tips' templates, and the touches that take a tip away (none: no tips).
  std::function<std::shared_ptr<TutorialFactory>()> tips;
  std::function<Platform::Event<Platform::SceneObject*, Platform::Vector3>*()> touches;
  // The board's own offers (the tournament's offer and its last chance).
  TournamentBoardOffersMaker offers;
};

class TournamentBoardScreen : public BaseScreen {
 public:
  using OffersMaker = TournamentBoardOffersMaker;
  ~TournamentBoardScreen() override;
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
  // Takes over the main queue and makes the board's queues anew: the effects' queue with `fx` as its
  // factory, the learning queue of the first-time tips over `overlay` (whose wait steps are
  // `waitForUI`'s; none: they wait for nothing), and the screen's own (`own`, given the main queue
  // or none, makes them listen and starts them); then the main queue starts again.
  void MakeQueues(const TournamentBoardServices& services, AnimationFactoryPtr fx,
                  Platform::Handle<Platform::SceneObject> overlay, std::function<AnimationPtr()> waitForUI,
                  const std::function<void(ActionManager*)>& own = nullptr);
  // The effects' and the learning queue go (the screen closes).
  void DestroyQueues();
  FXAnimationManager* FxQueue() const { return fxAnimationManager_.get(); }
  BaseAnimationManager<LearningActions>* LearningQueue() const { return learningAnimationManager_.get(); }
  // Back to the map behind the loading cover (once).
  void BackToMap();
  // Back to the map a moment from now, once the dialog shown over the board (the rules) is closed; once.
  void BackToMapSoon();
  bool Leaving() const { return leaving_; }
  // A refusal the sales were told of (the first of a session): the offer they show answers it; when
  // none is up or on its way a moment later, `explain` says why (the rules of the run), so that a
  // refused tap never passes without a word. Once at a time.
  void ExplainUnlessOffered(std::function<void()> explain);
  // A new opening may leave again.
  void ResetLeaving() { leaving_ = false; }
  // The board's offers join the start-of-screen queue, which shows the one that is due; a second
  // opening replaces the first's.
  void OpenOffers(const OffersMaker& make);
  // They leave the queue and are destroyed (the board closes).
  void CloseOffers();

 private:
  Platform::Routine LeaveSoon();
  Platform::Routine ExplainSoon(std::function<void()> explain);
  static void RegisterScene(const char* sceneName, std::function<BaseScreen*(Platform::SceneObject&)> make);
  Platform::RoutineHandle leaveSoon_;
  Platform::RoutineHandle explainSoon_;
  std::vector<std::shared_ptr<IStartViewPresenter>> offers_;
  std::unique_ptr<FXAnimationManager> fxAnimationManager_;
  std::unique_ptr<BaseAnimationManager<LearningActions>> learningAnimationManager_;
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

#pragma once
// The composition root of one round: it reads the round record, creates every manager of the
// round in a fixed order and hands each the others it needs, lets the deal give the first values,
// starts the animation queues and the level-start sequence on the main action queue in fast
// mode, routes touches to the card logic while the round runs, and tears it all down again.
//
// Managers that later work brings (coins, streak, end of round, mechanics, tutorials, boosters,
// the HUD, the predicted-result deal, undo) come through the virtual factories below; a factory
// that answers none leaves that part out, and every user checks for it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/balance/ChainSearch.h"
#include "game/balance/ICanOverrideCards.h"
#include "game/balance/PredictedDealServices.h"
#include "game/table/BaseCard.h"
#include "game/table/CardsFactory.h"
#include "game/table/FieldScale.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/table/FieldManager.h"
#include "round/table/ScopedAction.h"
#include "ui/framework/BaseScreen.h"
#include "ui/looks/CardLooks.h"

namespace Platform {
class Camera;
class SceneManager;
}  // namespace Platform

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class ActionManager;
class BackgroundFactory;
class BackgroundManager;
class CardStorage;
class CardViewLayer;
class CardsAnimationManager;
class DeckManager;
class DroppedCardsCounter;
class FXAnimationManager;
class GameBalanceManager;
class GameConfigsFactory;
class GamePatternManager;
class GameSessionModel;
class GameSessionStorage;
class ICardCoinsManager;
class ICardsPatternMechanic;
class IUndoManager;
class Layers;
class CardSelectionManager;
class IMechanicsFactory;
class MechanicAnimationManager;
class MechanicsAnimationFactory;
class MechanicsManager;
class OpenDeckManager;
class OverlayAnimationManager;
class RoundModel;
class RoutineManager;
class SceneLockManager;
class StartAnimationManager;
class UnlockedCardManager;
class UserProfileData;
class IAnimationFactory;
class LiveOpsGameManager;
class LiveOpsManager;
namespace input {
class PickController;
}

// What the application hands the round's screen. Left empty, each comes from the application
// object (the main action queue, the scene lock, the analytics module, the time module's frame
// event, the main camera).
struct GameScreenServices {
  // The split-test groups and the player's victory boxes the predicted-result deal draws on.
  PredictedDealServices deal;
  ActionManager* actionManager = nullptr;  // the main action queue
  input::PickController* pickController = nullptr;
  // The live-ops module: the running events' in-level parts; none: no event takes part.
  LiveOpsManager* liveOps = nullptr;
  SceneLockManager* sceneLockManager = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analyticsManager = nullptr;
  std::shared_ptr<UserProfileData> profile;
  // The resource module's card factory; cards without templates when none.
  std::shared_ptr<ICardsFactory> cardsFactory;
  // The round record; the current record of `sessions` when none.
  std::shared_ptr<GameSessionModel> gameSessionModel;
  std::shared_ptr<GameSessionStorage> sessions;
  Platform::Camera* camera = nullptr;
  // The configuration assets the bundles delivered (the add-cards tables of a planned deal); none:
  // a planned deal goes without them.
  GameConfigsFactory* configs = nullptr;
  // Raised once a frame (the time module's OnUpdate); card animations refresh shadows on it.
  Platform::Event<>* frameEvent = nullptr;
  // The views of the level's mechanics (the "Mechanics" package); none: mechanics play without views.
  std::shared_ptr<IMechanicsFactory> mechanicsFactory;
  // How the round's cards move: for real in the game as it ships (window and headless alike),
  // instantly for bots, benchmarks and rule tests.
  CardAnimationMode animationMode = CardAnimationMode::Real;
  Platform::Vector3 deckAnchor{1.6f, FieldScale::kDeckRowY, 0};
  Platform::Vector3 openDeckAnchor{-1.6f, FieldScale::kDeckRowY, 0};
  // The background templates; none: the round shows no picture behind its table.
  std::shared_ptr<BackgroundFactory> backgrounds;
  // The looks of the round's cards (the player's card back on every card), asked as the round's
  // table is made; none: the classic looks.
  std::function<CardLookStyle()> cardLooks;
  // The deal's chain searches' allowance; none: the device's (steps, and a quarter of a frame's
  // time). A bot gives steps alone, so that its round does not depend on how busy the machine is.
  std::optional<ChainSearchBudget> searchBudget;
};

class GameScreen : public BaseScreen {
 public:
  static constexpr const char* kSceneName = "RadevoGameScene";
  // The drawing order of the round's top overlay: above every card order a round hands out.
  static constexpr int kTopOverlayOrder = 30000;

  GameScreen();
  ~GameScreen() override;

  std::string ClassName() const override { return "GameScreen"; }
  Platform::SceneObject* topOverlay() const { return topOverlayObject_.get(); }
  // Whether the table's taps are held now (a touch then reaches no card).
  bool TapsHeld() const { return !tapLockers_.empty(); }
  // The round's scene: its screen object, for the screen module to set up when it becomes active.
  static void RegisterScene(Platform::SceneManager& scenes);

  void SetServices(GameScreenServices services);
  // The touch input the round's screen listens to (the HUD's tooltips close at its next touch).
  input::PickController* pickController() const { return services_.pickController; }

  // The screen's two routines; the screen framework runs Init, then DelayStart.
  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  // Init and DelayStart one after the other, for hosts without a screen framework.
  Platform::Routine Run();
  // What Init does once the base screen is set up: the round record, the field scale, every
  // manager of the round and the first values. False (with the reason logged) when there is no
  // level or no action queue. Called again, it does nothing.
  bool BuildRound();
  bool IsInitialized() const { return Initialized(); }
  bool IsStarted() const { return started_; }
  // The picture behind the table (blurred by the finale, dimmed by effects); none before a round.
  BackgroundManager* backgroundManager() const { return backgroundManager_.get(); }
  void Destroy() override;
  // No HUD of its own yet: nothing to lock or show.
  void LockUI(bool) override {}
  void ShowUI(const std::string&, bool) override {}
  void EnableHideUiManager(bool) override {}

  // The touch listener: the card under the finger goes to the card, the deal, the field and the
  // draw deck, in this order.
  void GeneralListenerOfTouchToObject(Platform::SceneObject* target, Platform::Vector3 screenPoint);
  // The same for a card directly (tools, bots and tests that tap by card).
  void TouchCard(const CardPtr& card);

  // The field scale for a camera width-to-height ratio.
  static float ScaleFactorForRatio(float ratio);

  // Where the card shows on the screen (pixels, origin lower-left): its view's place through the
  // round's camera; none when the card has no view.
  std::optional<Platform::Vector2> ScreenPointOf(const BaseCard& card) const;

  const std::shared_ptr<GameSessionModel>& gameSessionModel() const { return gameSessionModel_; }
  const std::shared_ptr<CardStorage>& cardStorage() const { return cardStorage_; }
  const std::shared_ptr<FieldManager>& fieldManager() const { return fieldManager_; }
  const std::shared_ptr<DeckManager>& deckManager() const { return deckManager_; }
  const std::shared_ptr<OpenDeckManager>& openDeckManager() const { return openDeckManager_; }
  const std::shared_ptr<UnlockedCardManager>& unlockedCardManager() const { return unlockedCardManager_; }
  const std::shared_ptr<GameBalanceManager>& gameBalanceManager() const { return gameBalanceManager_; }
  const std::shared_ptr<IUndoManager>& undoManager() const { return undoManager_; }
  const std::shared_ptr<CardsAnimationManager>& cardsAnimationManager() const { return cardsAnimationManager_; }
  const std::shared_ptr<FXAnimationManager>& fxAnimationManager() const { return fxAnimationManager_; }
  const std::shared_ptr<OverlayAnimationManager>& overlayAnimationManager() const { return overlayAnimationManager_; }
  const std::shared_ptr<MechanicAnimationManager>& mechanicAnimationManager() const { return mechanicAnimationManager_; }
  const std::shared_ptr<GamePatternManager>& patternManager() const { return patternManager_; }
  const std::shared_ptr<MechanicsManager>& mechanicsManager() const { return mechanicsManager_; }
  const std::shared_ptr<CardSelectionManager>& cardSelectionManager() const { return cardSelectionManager_; }
  const std::shared_ptr<StartAnimationManager>& startAnimationManager() const { return startAnimationManager_; }
  const std::shared_ptr<Layers>& layers() const { return layers_; }
  // The round without its views: the tap query and the parts above.
  const std::shared_ptr<RoundModel>& roundModel() const { return roundModel_; }
  CardViewLayer* cardViewLayer() const;
  ActionManager* actionManager() const { return actionManager_; }
  RoutineManager* routineManager() const;
  // True while any round queue plays an animation or holds an action it has not started.
  // A HUD tap (an undo) made while table taps still wait for their cards runs after them, in the
  // player's order: true when `step` was queued behind them; false when none wait (run it now).
  bool RunAfterHeldTaps(std::function<void()> step);
  virtual bool IsAnimating() const;

 protected:
  void OnDestroy() override;

  // Forgets the round that was torn down, so that Init sets the screen up for a new one.
  virtual void ResetAfterDestroy();

  // ---- the replaceable steps and factories ----
  virtual void PrepareConfig();
  virtual void ManagersDependencyInjection();
  virtual void PrepareLiveOpsEvents();
  virtual void InitAnimations();
  virtual void PrepareGame();
  virtual std::shared_ptr<IUndoManager> CreateUndoManager();
  virtual std::shared_ptr<GameBalanceManager> CreateGameBalanceManager();
  virtual std::shared_ptr<ICardCoinsManager> CreateCardCoonsManager() { return nullptr; }
  virtual std::shared_ptr<IAnimationFactory> CreateCardAnimationFactory();
  virtual std::shared_ptr<IAnimationFactory> CreateFXAnimationFactory();
  virtual std::shared_ptr<StartAnimationManager> CreateStartAnimationManager();
  // The level's door mechanic, when it has one.
  // The level's door mechanic as the pattern change sees it; none for a level without doors.
  virtual std::shared_ptr<ICardsPatternMechanic> GetPatternMechanic();
  // Coins a mechanic pays the player (the bee's reward): a screen with the coin ledger books them
  // and flies them from `from`; this screen has none and says so in the log.
  virtual void PayMechanicCoins(int32_t coins, const std::string& source, Platform::Vector3 from);
  virtual CardsAddingStyle GetBonusCardsAddingStyle() const { return CardsAddingStyle::Beginning; }
  virtual int32_t GetBackgroundId() const;
  // The HUD's wild-card button (none: a screen without one).
  virtual Platform::SceneObject* WildCardButtonObject() const { return nullptr; }
  // The background the first running live-ops event with a background of its own gives the round.
  std::optional<int32_t> SpecialLevelBackgroundId() const;
  // The round's background manager (the level's picture behind the table), made anew for each round.
  // The round of the level whose global id is 1 shows the story's background.
  static constexpr int32_t kNarrativeLevelId = 1;
  virtual std::shared_ptr<BackgroundManager> CreateBackground();
  virtual void StartGame();
  // The round's tutorial starts: after the mechanics' queue, before the card queue. Nothing here.
  virtual void StartTutorial() {}
  // Whether the round shows learning tips (and so completes their steps); nothing here.
  virtual bool ShowsLearningSteps() const { return false; }
  // Raised with the type of each of the round's learning steps as it completes (the screen's
  // tutorial raises it); the events' parts that wait for a tip hear it.
  Platform::Event<const std::string&> learningStepCompleted_;

  GameScreenServices services_;
  ActionManager* actionManager_ = nullptr;
  std::shared_ptr<GameSessionModel> gameSessionModel_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<IUndoManager> undoManager_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  std::shared_ptr<FieldManager> fieldManager_;
  std::shared_ptr<DeckManager> deckManager_;
  std::shared_ptr<DroppedCardsCounter> droppedCardsCounter_;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager_;
  std::shared_ptr<FXAnimationManager> fxAnimationManager_;
  std::shared_ptr<OverlayAnimationManager> overlayAnimationManager_;
  std::shared_ptr<MechanicAnimationManager> mechanicAnimationManager_;
  std::shared_ptr<StartAnimationManager> startAnimationManager_;
  std::shared_ptr<MechanicsManager> mechanicsManager_;
  std::shared_ptr<MechanicsAnimationFactory> mechanicsAnimationFactory_;
  std::shared_ptr<CardSelectionManager> cardSelectionManager_;
  std::shared_ptr<GamePatternManager> patternManager_;
  std::vector<std::shared_ptr<LiveOpsGameManager>> liveOpsGameManagers_;
  // The round's model; the manager members above are views onto its parts.
  std::shared_ptr<RoundModel> roundModel_;
  std::shared_ptr<BackgroundManager> backgroundManager_;

 private:
  std::shared_ptr<Platform::SceneObject> routineObject_;
  std::shared_ptr<Platform::SceneObject> tableObject_;
  std::shared_ptr<Platform::SceneObject> mechanicsObject_;   // the parent of the mechanics' views
  std::shared_ptr<Platform::SceneObject> backgroundObject_;  // the canvas behind the table, kept between rounds
  void ShowBackground(float ratio);
  // The scene objects of the round's layers: the table's containers under the card views' root, the
  // overlays with their drawing orders, the lock layer and the top overlay.
  void BuildLayerObjects(CardViewLayer& views);
  std::shared_ptr<Platform::SceneObject> topOverlayObject_;  // over every card: what flies over the table
  // Who holds the table's taps now (touches still reach onRoundTouch_, raised by every touch).
  std::set<const void*> tapLockers_;
  // A touch that came while the table could not take it yet (the free card under the finger was
  // turning face up or sliding along the deck's row, its touch off until it rests, or the table's
  // taps were held): asked again at its point every frame until the card takes it, or for at most
  // kHeldTapSeconds. Later touches wait behind it, so the taps land
  // in the player's order; so do the HUD's taps made meanwhile (an undo), as steps of their own.
  struct HeldTap {
    Platform::Vector3 point;
    double since = 0;
    std::function<void()> step;  // a HUD tap's own work, run in its turn; none for a table tap
  };
  static constexpr double kHeldTapSeconds = 1.0;
  std::deque<HeldTap> heldTaps_;
  Platform::RoutineHandle heldTapsRoutine_;
  bool MustHoldTap(Platform::SceneObject* target, Platform::Vector3 point) const;
  // The highest drawing order of the free cards under the point whose touch is off now (turning face
  // up, sliding along the deck's row); none when there is none.
  std::optional<int32_t> WaitingCardUnder(Platform::Vector3 screenPoint) const;
  void HoldTap(Platform::Vector3 point);
  Platform::Routine PlayHeldTaps();
  // Hands a picked object its tap (a mechanic view over a card, or the card).
  void DeliverTouch(Platform::SceneObject* target);
  Platform::Event<> onRoundTouch_;
  // What the round set up outside itself, each undone by its own owner: Destroy resets them in
  // a fixed order, and a screen that goes without Destroy still undoes them.
  Platform::Subscription touchSubscription_;  // the pick controller's touches reach the round
  ScopedAction raycastScope_;                 // the pick controller reports every hit
  ScopedAction analyticsScope_;               // the deal's analytics go to the services' module
  ScopedAction frameEventScope_;              // card animations refresh shadows on the frame event
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game

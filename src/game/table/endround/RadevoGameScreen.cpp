/*
 * Extends the general game screen with the undo, coin, streak and end-of-round managers of this
 * game. ManagersDependencyInjection builds them in dependency order after the base has made its
 * own, StartGame initialises them and wires the buttons before the base starts play, and Destroy
 * stops them ahead of the base. ResetAfterDestroy then drops them so the screen can be set up
 * again.
 */
#include "game/table/endround/RadevoGameScreen.h"

#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "economy/AccountantManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/animation/RoundAnimationManagers.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/CardCoinsManager.h"
#include "game/table/endround/EndGameHandlers.h"
#include "game/table/endround/GUIEndGameManager.h"
#include "game/table/endround/GUIUndoManager.h"
#include "game/table/endround/LeaveGameScreenHandler.h"
#include "game/table/endround/RadevoCoinsManager.h"
#include "game/table/endround/RoundEndAnimationFactory.h"
#include "game/table/endround/StreakAnimationManager.h"
#include "game/table/endround/UndoManager.h"
#include "game/table/Layers.h"
#include "resources/GameConfigsFactory.h"

namespace Tillbrook::Game {

void RadevoGameScreen::RegisterScene(Platform::SceneManager& scenes, std::function<void(RadevoGameScreen&)> wire) {
  // The wiring function is moved into the scene callback and so lives as long as the registration.
  // It runs once the component exists and may be empty.
  scenes.Register(kSceneName, [wire = std::move(wire)](Platform::Scene&) {
    auto object = Platform::SceneObject::Create("GameScreen");
    auto* screen = object->AddComponent<RadevoGameScreen>();
    if (wire) wire(*screen);
  });
}

RadevoGameScreen::RadevoGameScreen() = default;
RadevoGameScreen::~RadevoGameScreen() = default;

void RadevoGameScreen::ResetAfterDestroy() {
  GameScreen::ResetAfterDestroy();
  _radevoUndoManager.reset();
  _cardCoinsManager.reset();
  _coinsManager.reset();
  _streakManager.reset();
  _streakAnimationManager.reset();
  _endGameManager.reset();
  _undoButton.reset();
  _endGameButton.reset();
  _menu.reset();
  // Cleared last, so that the next Destroy tears down the newly built managers instead of skipping
  // them.
  _radevoDestroyed = false;
}

std::shared_ptr<IUndoManager> RadevoGameScreen::CreateUndoManager() {
  // Kept under its concrete type as well, because the undo button is given this pointer while the
  // caller receives the interface.
  _radevoUndoManager = std::make_shared<UndoManager>(_cardStorage, _actionManager);
  return _radevoUndoManager;
}

std::shared_ptr<ICardCoinsManager> RadevoGameScreen::CreateCardCoonsManager() {
  const LevelModelPtr level = _gameSessionModel ? _gameSessionModel->LevelModel : nullptr;
  // A balance supplied directly takes precedence over the one looked up in the configs.
  _cardCoinsManager =
      _round.cardCoinsBalance
          ? RadevoCardCoinsManager::Create(_gameSessionModel, _cardStorage, level, _round.cardCoinsBalance)
          : RadevoCardCoinsManager::Create(_gameSessionModel, _cardStorage, level, _round.configs);
  return _cardCoinsManager;
}

std::shared_ptr<IAnimationFactory> RadevoGameScreen::CreateFXAnimationFactory() {
  return std::make_shared<RoundEndFXAnimationFactory>(HostOf(routineManager()));
}

// Prices given from outside come first, then the glade's entry in the configs, with glade 1
// standing in when there is no session. An empty answer is valid: the end-game manager then falls
// back on the level's own price.
std::optional<RadevoPrices> RadevoGameScreen::GladePrices() const {
  if (_round.end.gladePrices) return _round.end.gladePrices;
  if (_round.configs)
    if (auto glades = _round.configs->GetConfig<GladesBalanceConfig>(); glades && glades->Count() > 0)
      return glades->GetPricesByGlade(_gameSessionModel ? _gameSessionModel->gladeId : 1);
  return std::nullopt;
}

void RadevoGameScreen::ManagersDependencyInjection() {
  // The base goes first because the session, action manager and undo manager used below are base
  // members that must be in place.
  GameScreen::ManagersDependencyInjection();
  if (!_gameSessionModel || !_actionManager) return;
  // A local copy, so filling in the missing services leaves _round.end as it was configured.
  RoundEndServices end = _round.end;
  if (!end.profile) end.profile = _services.profile;
  if (!end.sceneLockManager) end.sceneLockManager = _services.sceneLockManager;
  end.gladePrices = GladePrices();
  const LevelModelPtr level = _gameSessionModel->LevelModel;

  // The order from here on matters: the streak manager takes the coins manager, the streak
  // animations take the streak manager, and the end-game manager takes all three.
  _coinsManager = std::make_shared<RadevoCoinsManager>(_gameSessionModel, level ? level->prices : nullptr, _undoManager,
                                                       end.accountantManager, end.profile, _round.currencySafe,
                                                       end.gladePrices, _actionManager);
  StreakViews views = _round.streakViews;
  if (!views.currencySafe) views.currencySafe = _round.currencySafe;
  _streakManager = std::make_shared<RadevoStreakManager>(_gameSessionModel, _undoManager, _cardStorage, _coinsManager,
                                                         _layers, _actionManager, views, _gameSessionModel->bet);
  _streakAnimationManager = std::make_shared<StreakAnimationManager>(
      _undoManager, std::make_shared<HeadlessStreakAnimationFactory>(HostOf(routineManager()), _actionManager,
                                                                     _streakManager));
  // The services are moved away in this call, so anything that still needs them has to come before
  // it, as the coins manager does.
  _endGameManager = std::make_shared<RadevoEndGameManager>(_gameSessionModel, _cardStorage, _coinsManager,
                                                           _streakManager, _streakAnimationManager,
                                                           _cardsAnimationManager, _gameBalanceManager, _actionManager,
                                                           HostOf(routineManager()), std::move(end));
  _undoButton = std::make_shared<GUIUndoManager>();
  _endGameButton = std::make_shared<GUIEndGameManager>();
  _menu = std::make_shared<GameScreenMenuManager>(_endGameManager);
}

// The managers are tested for null because injection stops early without a session or an action
// manager. That also covers *_actionManager below: the streak animation manager exists just when
// the action manager did.
void RadevoGameScreen::StartGame() {
  if (_streakManager) _streakManager->Init();
  if (_streakAnimationManager) _streakAnimationManager->Init(*_actionManager);
  if (_endGameManager) _endGameManager->Init();
  if (_undoButton)
    _undoButton->InjectInto(_radevoUndoManager, _coinsManager, _actionManager, _cardStorage, _streakManager,
                            _services.profile);
  // The button stays unwired when the level's deck holds fewer than two cards.
  if (_endGameButton && _endGameManager && _endGameManager->IsButtonOfLeaveGameAvailable())
    _endGameButton->InjectInto(_endGameManager, _undoManager, _cardStorage, _gameSessionModel, _unlockedCardManager,
                               _openDeckManager, _actionManager);
  // Prepared before the base starts the game, so an active streak is ready when play begins.
  if (_streakManager && _streakManager->IsActive()) _streakManager->PrepareStartAnimation();
  GameScreen::StartGame();
}

bool RadevoGameScreen::IsAnimating() const {
  if (GameScreen::IsAnimating()) return true;
  // Actions still waiting for a streak animation count as animating too; otherwise the screen
  // would look idle between two of them.
  return _streakAnimationManager &&
         (_streakAnimationManager->IsPlaying() || !_streakAnimationManager->GetAwaitActions().empty());
}

void RadevoGameScreen::Destroy() {
  // The flag guards this class's managers alone; the base Destroy is called again on a repeated
  // call.
  if (!_radevoDestroyed) {
    _radevoDestroyed = true;
    // Users go before what they use: the buttons first, then the end-game manager, then the streak
    // and coin managers it was given.
    if (_undoButton) _undoButton->Destroy();
    if (_endGameButton) _endGameButton->Destroy();
    if (_endGameManager) _endGameManager->Destroy();
    if (_streakAnimationManager) _streakAnimationManager->Destroy();
    if (_streakManager) _streakManager->Destroy();
    if (_coinsManager) _coinsManager->Destroy();
  }
  GameScreen::Destroy();
}

}  // namespace Tillbrook::Game

/*
 * Sets up, runs and tears down one round of the game on screen. Run builds the round, waits for
 * the frame to end, then starts the action queue and the animation managers. Building makes the
 * managers in a fixed order, since later ones take the earlier ones as arguments. Touches pass
 * from the pick controller through TouchCard to the round model. Destroy takes things apart but
 * leaves the manager pointers in place, and a later Init clears them before building again, so one
 * screen object can play several rounds.
 */
#include "game/table/round/GameScreen.h"

#include "game/balance/AddCardsConfig.h"
#include "game/balance/PredictedDealFactory.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "resources/GameConfigsFactory.h"

#include <exception>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "game/animation/CardAnimationFactory.h"
#include "game/animation/RoundAnimationFactories.h"
#include "game/animation/RoundAnimationManagers.h"
#include "game/animation/StartAnimationManager.h"
#include "game/balance/BalanceAnalytics.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/FieldScale.h"
#include "game/table/GameSessionModel.h"
#include "game/table/round/CardView.h"
#include "game/table/round/DeckManager.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/round/GamePatternManager.h"
#include "game/table/round/ICardCoinsManager.h"
#include "game/table/round/ICardsPatternMechanic.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/round/PickController.h"
#include "game/table/round/RoundModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "GameScreen:";

// Runs a step and logs whatever it throws, so a failure in it does not keep the rest of the
// teardown from running.
template <class T>
void Guarded(const char* what, T&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Platform::Log::Error(kArea, std::string(what) + " failed: " + e.what());
  } catch (...) {
    Platform::Log::Error(kArea, std::string(what) + " failed");
  }
}
}  // namespace

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

void GameScreen::SetServices(GameScreenServices services) { _services = std::move(services); }

float GameScreen::ScaleFactorForRatio(float ratio) { return FieldScale::ForScreenRatio(ratio); }

// Null before the round is built and after ResetAfterDestroy, so callers have to test the result.
CardViewLayer* GameScreen::cardViewLayer() const {
  return _tableObject ? _tableObject->GetComponent<CardViewLayer>() : nullptr;
}

RoutineManager* GameScreen::routineManager() const {
  return _routineObject ? _routineObject->GetComponent<RoutineManager>() : nullptr;
}

// ---- initialisation ----

Platform::Routine GameScreen::Run() {
  co_await Init();
  co_await DelayStart();
}

void GameScreen::RegisterScene(Platform::SceneManager& scenes) {
  scenes.Register(kSceneName, [](Platform::Scene&) {
    auto object = Platform::SceneObject::Create("GameScreen");
    object->AddComponent<GameScreen>();
  });
}

Platform::Routine GameScreen::Init() {
  // The screen manager keeps a visited scene loaded and sets its screen up again.
  if (_destroyed) ResetAfterDestroy();
  co_await BaseScreen::Init();
  // Without a round there is nothing to scale or place, and the routine ends here.
  if (!BuildRound()) co_return;
  co_await Platform::EndOfFrame{};
  // The screen may have been destroyed during the wait, so this is tested again before anything is
  // touched.
  if (_destroyed) co_return;
  gameObject().transform().SetLocalScale(
      Platform::Vector3(FieldScale::SCALE_FACTOR, FieldScale::SCALE_FACTOR, FieldScale::SCALE_FACTOR));
  if (_layers) _layers->Init(_services.deckAnchor, _services.openDeckAnchor, FieldScale::SCALE_FACTOR);
}

// Safe to call again: once a card registry exists it builds nothing and reports that. It returns
// false when there is no level or no action queue, before any manager is made, which is why
// DelayStart can take a registry as proof of an action queue.
bool GameScreen::BuildRound() {
  if (_cardStorage || _destroyed) return _cardStorage != nullptr;
  PrepareConfig();
  if (!_gameSessionModel || !_gameSessionModel->LevelModel) {
    Platform::Log::Error(kArea, "no round record with a level to play; the screen stays empty");
    return false;
  }
  if (!_actionManager) {
    Platform::Log::Error(kArea, "no action queue; the screen stays empty");
    return false;
  }
  // Falls back in steps: the given or main camera's aspect, then the engine's screen size, then
  // 16:9. A 1920 by 1080 screen gives about 1.78. A height of 0 is not divided by and leaves the
  // 16:9 value.
  float ratio = 16.0f / 9.0f;
  Platform::Camera* camera = _services.camera ? _services.camera : Platform::Camera::main();
  if (camera) {
    ratio = camera->aspect();
  } else if (Platform::Engine::HasCurrent() && Platform::Engine::Current().screenHeight() > 0) {
    ratio = float(Platform::Engine::Current().screenWidth()) / float(Platform::Engine::Current().screenHeight());
  }
  FieldScale::SCALE_FACTOR = ScaleFactorForRatio(ratio);
  // The undoing is set up before the manager is installed, so the hook is taken back however the
  // round ends.
  _analyticsScope = ScopedAction([] { Analytics::SetAnalyticsManager(nullptr); });
  Analytics::SetAnalyticsManager(_services.analyticsManager);
  ManagersDependencyInjection();
  PrepareGame();
  return true;
}

Platform::Routine GameScreen::DelayStart() {
  if (!_cardStorage || _destroyed) co_return;
  co_await Platform::EndOfFrame{};
  if (_destroyed) co_return;
  // The queue runs before StartGame, which adds the StartLevel event to it.
  _actionManager->Start(true);
  StartGame();
  co_await Platform::EndOfFrame{};
  SetInitialized(true);
}

// A session handed in through the services wins over the last stored game. Both members are read
// afresh for each build, as Destroy clears the session.
void GameScreen::PrepareConfig() {
  _gameSessionModel = _services.gameSessionModel ? _services.gameSessionModel : GameSessionStorage::Instance().GetLastGame();
  _actionManager = _services.actionManager;
}

void GameScreen::ManagersDependencyInjection() {
  const LevelModelPtr level = _gameSessionModel->LevelModel;

  // The main queue becomes the round's log: its actions and every listener go.
  _actionManager->Drop();

  // Both helper objects are children of the screen's object. ResetAfterDestroy destroys them
  // separately, so a second round on the same screen starts with new ones.
  _routineObject = Platform::SceneObject::Create("RoundRoutines", &gameObject());
  _routineObject->AddComponent<RoutineManager>();
  _tableObject = Platform::SceneObject::Create("Table", &gameObject());
  auto* viewLayer = _tableObject->AddComponent<CardViewLayer>();

  // The round itself; the screen's members are views onto its parts, set as each part is made
  // so that the screen's factories (and those of screens built on it) can use the earlier ones.
  RoundModelSetup setup;
  setup.actionManager = _actionManager;
  setup.session = _gameSessionModel;
  setup.cardsFactory =
      std::make_shared<SceneCardsFactory>(_services.cardsFactory, Platform::SceneObject::HandleOf(viewLayer));
  setup.makeUndo = [this](const RoundModel& round) {
    _layers = round.layers();
    _cardStorage = round.cardStorage();
    return CreateUndoManager();
  };
  // CreateGameBalanceManager reads these three members, so they are filled in before it is called.
  // Its result is returned but not stored yet; makeCoins picks it up from the round.
  setup.makeDeal = [this](const RoundModel& round) {
    _undoManager = round.undoManager();
    _openDeckManager = round.openDeckManager();
    _unlockedCardManager = round.unlockedCardManager();
    return CreateGameBalanceManager();
  };
  setup.makeCoins = [this](const RoundModel& round) {
    _gameBalanceManager = round.gameBalanceManager();
    return CreateCardCoonsManager();
  };
  setup.bonusCardsAddingStyle = GetBonusCardsAddingStyle();
  setup.profile = _services.profile;
  _roundModel = std::make_shared<RoundModel>(std::move(setup));
  // From here the members are taken from the finished round.
  _gameBalanceManager = _roundModel->gameBalanceManager();
  _fieldManager = _roundModel->fieldManager();
  _deckManager = _roundModel->deckManager();
  _droppedCardsCounter = std::make_shared<DroppedCardsCounter>();
  _overlayAnimationManager =
      std::make_shared<OverlayAnimationManager>(_undoManager, std::make_shared<OverlayAnimationFactory>());
  // Comes before the live events are prepared, because their context passes the cards animation
  // manager on.
  InitAnimations();
  PrepareLiveOpsEvents();
  // Asked for after PrepareLiveOpsEvents, which has the events create their game managers. The
  // field and the balancer get the same list, so both apply the same overrides.
  const auto overrides = LiveOpsManager::Instance().GetGameManagersOfType<ICanOverrideCards>(true);
  _fieldManager->SetOverrideCardsManagers(overrides);
  _gameBalanceManager->SetOverrideCardsManagers(overrides);
  // Made last, as it takes the field manager, balancer and animation manager built above. Without
  // a scene lock manager it gets an empty handle and skips the touch lock.
  _patternManager = std::make_shared<GamePatternManager>(
      _actionManager, _gameBalanceManager, GetPatternMechanic(),
      _services.sceneLockManager ? Platform::SceneObject::HandleOf(_services.sceneLockManager)
                                 : Platform::Handle<SceneLockManager>(),
      _cardStorage, _fieldManager, _cardsAnimationManager, HostOf(routineManager()), _unlockedCardManager);
}

// The managers are made here but not yet tied to the action queue; StartGame does that through
// their Init. The dropped cards counter must exist already, since the cards animation manager
// takes it.
void GameScreen::InitAnimations() {
  _mechanicAnimationManager =
      std::make_shared<MechanicAnimationManager>(_undoManager, std::make_shared<MechanicsAnimationFactory>());
  _cardsAnimationManager = std::make_shared<CardsAnimationManager>(_cardStorage, _undoManager,
                                                                   CreateCardAnimationFactory(), _layers.get(),
                                                                   _droppedCardsCounter);
  _fxAnimationManager = std::make_shared<FXAnimationManager>(_undoManager, CreateFXAnimationFactory());
  _startAnimationManager = CreateStartAnimationManager();
}

std::shared_ptr<IUndoManager> GameScreen::CreateUndoManager() { return std::make_shared<DummyUndoManager>(); }

// Picks the deal by the session's balancer type. Each case that does not return its own manager
// ends in the plain GameBalanceManager at the bottom.
std::shared_ptr<GameBalanceManager> GameScreen::CreateGameBalanceManager() {
  const LevelModelPtr level = _gameSessionModel->LevelModel;
  switch (_gameSessionModel->TypeOfBalancer) {
    case GameBalancers::Random: {
      auto fixed = std::make_shared<GameBalanceConfig>();
      fixed->FIELD_PROB_RANDOM = 50;
      fixed->FIELD_PROB_HAND = 5;
      fixed->FIELD_PROB_FIELD = 45;
      fixed->HAND_PROB_RANDOM = 33;
      fixed->HAND_PROB_FIELD = 66;
      fixed->LockTriggers = true;
      // Replaces the balance settings in the level record itself, so anything else holding that
      // record sees them too. The manager made below gets them through the session.
      level->balance = fixed;
      break;
    }
    case GameBalancers::Default: break;
    default: {
      // A predicted outcome: the deal plans the round towards it.
      std::shared_ptr<AddCardsConfigsContainer> addCards;
      if (_services.configs) addCards = _services.configs->GetConfig<AddCardsConfigsContainer>();
      // A null result is not fatal: it is logged and the round goes on with the plain manager and
      // the level's settings.
      if (auto planned = CreatePredictedResultGameBalanceManager(_cardStorage, _unlockedCardManager, _openDeckManager,
                                                                 _undoManager, _gameSessionModel, addCards,
                                                                 _services.deal))
        return planned;
      Platform::Log::Error(kArea, "the predicted-result deal could not be made; the round plays the level's own deal");
      break;
    }
  }
  return std::make_shared<GameBalanceManager>(_cardStorage, _unlockedCardManager, _openDeckManager, _gameSessionModel);
}

std::shared_ptr<IAnimationFactory> GameScreen::CreateCardAnimationFactory() {
  return std::make_shared<CardAnimationFactory>(
      _cardStorage, _layers, _unlockedCardManager, _droppedCardsCounter, HostOf(routineManager()),
      _services.sceneLockManager ? Platform::SceneObject::HandleOf(_services.sceneLockManager)
                                 : Platform::Handle<SceneLockManager>());
}

std::shared_ptr<IAnimationFactory> GameScreen::CreateFXAnimationFactory() {
  return std::make_shared<FXAnimationFactory>(HostOf(routineManager()));
}

std::shared_ptr<StartAnimationManager> GameScreen::CreateStartAnimationManager() {
  return std::make_shared<StartAnimationManager>(_actionManager, _cardStorage);
}

// The first special background found wins, and the rest are not asked. With no session, as after
// Destroy, the answer is 0.
int32_t GameScreen::GetBackgroundId() const {
  for (const auto& special : LiveOpsManager::Instance().GetManagersOfType<IHasSpecialLevelBackground>(true))
    if (special && _gameSessionModel) return special->GetLevelBackgroundId(*_gameSessionModel);
  return _gameSessionModel && _gameSessionModel->LevelModel ? _gameSessionModel->LevelModel->backgroundId : 0;
}

// Brings the live events into the round: they create their managers, share out the free cards for
// their items, add mechanics to the level and are told that the level starts. The field must be
// dealt already, as the share depends on its count of free cards.
void GameScreen::PrepareLiveOpsEvents() {
  auto& liveOps = LiveOpsManager::Instance();
  LiveOpsRoundContext context;
  context.actionManager = _actionManager;
  context.undoManager = _undoManager;
  context.gameSessionModel = _gameSessionModel;
  context.cardStorage = _cardStorage;
  context.cardsAnimationManager = _cardsAnimationManager;
  context.gameBalanceManager = _gameBalanceManager;
  for (const auto& holder : liveOps.GetManagersOfType<IHasGameManager>(true)) {
    auto part = holder->CreateGameManager();
    if (part) part->Init(context);
  }

  const auto itemEvents = liveOps.GetGameManagersOfType<IHasItemsOnCards>(true);
  // An event without an items manager asks for 0 rather than being left out, which keeps positions
  // in this list in step with the loop below.
  std::vector<int32_t> wanted;
  for (const auto& e : itemEvents) wanted.push_back(e->ItemsManager() ? e->ItemsManager()->GetTotalCardsCount() : 0);
  const std::vector<int32_t> capacities =
      LiveOpsManager::ShareOutItemCards(wanted, _fieldManager ? _fieldManager->NumberOfFeatureFreeCards() : 0);

  // Counts the parts that carry items, to match them with their share. It goes up even for a part
  // that gets nothing: if the second of three has no items manager, the third still reads
  // capacities[2]. This relies on both queries listing the parts in the same order.
  size_t k = 0;
  for (const auto& part : liveOps.GetActiveGameManager()) {
    _liveOpsGameManagers.push_back(part);
    if (auto items = std::dynamic_pointer_cast<IHasItemsOnCards>(part)) {
      if (k < capacities.size() && items->ItemsManager())
        items->ItemsManager()->PrepareCards(_fieldManager ? _fieldManager->CurrentPatternId() : 0, capacities[k]);
      ++k;
    }
    // The mechanic is added to the level record, so it stays with that record when the round is
    // over.
    if (auto mechanics = std::dynamic_pointer_cast<IHasMechanics>(part); mechanics && mechanics->IsMechanicAvailable())
      if (auto model = mechanics->CreateMechanics(nullptr)) _gameSessionModel->LevelModel->mechanics.push_back(model);
  }
  for (const auto& handler : liveOps.GetManagersOfType<IHasLevelStartHandler>(true)) handler->OnLevelStart();
}

void GameScreen::PrepareGame() {
  if (_gameBalanceManager) _gameBalanceManager->PrepareCards(false);
}

// Connects the round to touches, frame events and the action queue. Undoings are kept in scope
// members, which Destroy resets.
void GameScreen::StartGame() {
  if (auto* pick = _services.pickController) {
    _touchSubscription = pick->onTouch.Subscribe([this](Platform::SceneObject* target, Platform::Vector3 point) {
      GeneralListenerOfTouchToObject(target, point);
    });
    // Each undoing is in place before its step, so a second start undoes the first one's.
    _raycastScope = ScopedAction([handle = Platform::SceneObject::HandleOf(pick)] {
      if (auto* p = handle.get()) p->SetRaycastMode(RaycastMode::Single);
    });
    pick->SetRaycastMode(RaycastMode::Multiple);
  }
  Platform::Event<>* frameEvent = _services.frameEvent;
  // Another round may have set its own event since; that one stays.
  _frameEventScope = ScopedAction([frameEvent] {
    if (BaseCardAnimation::FrameEvent() == frameEvent) BaseCardAnimation::SetFrameEvent(nullptr);
  });
  BaseCardAnimation::SetFrameEvent(frameEvent);
  // The animation managers are tied to the queue before StartLevel is added, so they are in place
  // when it arrives.
  if (_mechanicAnimationManager) _mechanicAnimationManager->Init(*_actionManager);
  if (_cardsAnimationManager) _cardsAnimationManager->Init(*_actionManager);
  if (_fxAnimationManager) _fxAnimationManager->Init(*_actionManager);
  if (_startAnimationManager) _startAnimationManager->Start();
  if (_overlayAnimationManager) _overlayAnimationManager->Init(*_actionManager);
  _actionManager->AddAction(std::make_shared<GameEventAction>(GameEventType::StartLevel));
  // Until this is set TouchCard ignores taps, so a touch cannot reach a round that is half set up.
  _started = true;
}

// ---- touches ----

void GameScreen::GeneralListenerOfTouchToObject(Platform::SceneObject* target, Platform::Vector3) {
  if (!target || _destroyed) return;
  if (target->CompareTag("Lock")) return;  // the lock mechanic's view takes it, when the level has one
  // Objects without a CardObject are not cards, and the touch ends here.
  auto* object = target->GetComponent<CardObject>();
  if (!object) return;
  TouchCard(object->card());
}

void GameScreen::TouchCard(const CardPtr& card) {
  if (!BaseCard::IsPresent(card) || _destroyed || !_started) return;
  // The argument is a reference that may point into a list the handlers change. The copy keeps the
  // card alive until Tap has returned.
  const CardPtr keep = card;  // the handlers below may move or replace it
  keep->OnTouch();
  if (_roundModel) _roundModel->Tap(keep);
}

// True while one of four queues is playing or has actions waiting; the start animation is not
// among them. A manager that was not made counts as idle.
bool GameScreen::IsAnimating() const {
  auto busy = [](const auto& queue) { return queue && (queue->IsPlaying() || !queue->GetAwaitActions().empty()); };
  return busy(_cardsAnimationManager) || busy(_fxAnimationManager) || busy(_overlayAnimationManager) ||
         busy(_mechanicAnimationManager);
}

// ---- teardown ----

void GameScreen::Destroy() {
  // Destroy can be reached by a direct call and again through OnDestroy, so the second call ends
  // here.
  if (_destroyed) return;
  // Set before the teardown, so that a touch or a resumed start routine arriving midway sees it
  // and stops.
  _destroyed = true;
  BaseScreen::Destroy();
  auto& liveOps = LiveOpsManager::Instance();
  // The events let go of their game managers while the round's parts still exist.
  for (const auto& holder : liveOps.GetManagersOfType<IHasGameManager>(true)) holder->DestroyGameManager();

  // The round's managers go before the animation managers and the registry below, and the registry
  // is destroyed near the end, after the parts that hold it.
  if (_roundModel) _roundModel->DestroyManagers();
  Guarded("destroying the animation queues", [this] {
    if (_cardsAnimationManager) _cardsAnimationManager->Destroy();
    if (_fxAnimationManager) _fxAnimationManager->Destroy();
    if (_mechanicAnimationManager) _mechanicAnimationManager->Destroy();
    if (_startAnimationManager) _startAnimationManager->Destroy();
  });
  if (_patternManager) _patternManager->Destroy();
  if (_overlayAnimationManager) _overlayAnimationManager->Destroy();
  if (_layers) _layers->Destroy();
  if (_droppedCardsCounter) _droppedCardsCounter->Destroy();

  // These are the parts collected in PrepareLiveOpsEvents. The screen's own pointers keep them
  // alive up to here, even though the holders have already been told to destroy them.
  for (const auto& part : _liveOpsGameManagers)
    if (part) part->Destroy();
  _liveOpsGameManagers.clear();

  // Touches stop reaching the round before its log stops; the round-wide hooks go last.
  _raycastScope.Reset();
  _touchSubscription.Reset();
  if (_actionManager) _actionManager->Stop();
  if (_cardStorage) _cardStorage->Destroy();
  // Resetting a scope runs its undoing: here the analytics manager is cleared, and next the frame
  // event if it is still this round's.
  _analyticsScope.Reset();
  _frameEventScope.Reset();
  // The session is released now, while the other manager pointers stay set until
  // ResetAfterDestroy. Code running in between has to test _destroyed and not the pointers.
  _gameSessionModel.reset();
  _started = false;
}

// Makes a destroyed screen ready for another build. The registry pointer matters most: while it is
// set, BuildRound takes the round as built and does nothing.
void GameScreen::ResetAfterDestroy() {
  // The handles may be empty, if no round was built or the objects are already gone.
  if (auto* o = _routineObject.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = _tableObject.get()) Platform::SceneObject::Destroy(o);
  _routineObject.reset();
  _tableObject.reset();
  _gameSessionModel.reset();
  _layers.reset();
  _cardStorage.reset();
  _undoManager.reset();
  _openDeckManager.reset();
  _unlockedCardManager.reset();
  _gameBalanceManager.reset();
  _fieldManager.reset();
  _deckManager.reset();
  _droppedCardsCounter.reset();
  _cardsAnimationManager.reset();
  _fxAnimationManager.reset();
  _overlayAnimationManager.reset();
  _mechanicAnimationManager.reset();
  _startAnimationManager.reset();
  _patternManager.reset();
  _liveOpsGameManagers.clear();
  _started = false;
  // Cleared at the end, when no member points to the old round's managers through this screen any
  // more except the round model, which the next build replaces.
  _destroyed = false;
}

void GameScreen::OnDestroy() { Destroy(); }

}  // namespace Tillbrook::Game

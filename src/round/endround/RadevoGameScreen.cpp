/*
 * Builds a round's screen on top of the base GameScreen by overriding its factory methods and
 * adding the coins, streak, undo, booster, end-of-round and HUD parts. ManagersDependencyInjection
 * creates those parts in dependency order, and StartGame wires and initialises them before the
 * base class starts the round. The card and effects factories are made before the HUD, so their
 * callbacks look up hud_ when they run. Destroy shuts the parts down once, guarded by a flag;
 * ResetAfterDestroy then releases them and clears the flag so that the screen can be built again.
 */
#include "round/endround/RadevoGameScreen.h"

#include <any>

#include "ui/backgrounds/GameBackgrounds.h"

#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/boosters/BetManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "platform/render/Camera.h"
#include "resources/GameConfigsFactory.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/animation/StartAnimationManager.h"
#include "round/boosters/AddCardsManager.h"
#include "round/boosters/BoosterAnimationFactory.h"
#include "round/boosters/BoostersGameplayManager.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/CoinAnimationFactory.h"
#include "round/endround/EndGameHandlers.h"
#include "round/endround/GUIEndGameManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RoundEndAnimationFactory.h"
#include "round/endround/RoundHudHooks.h"
#include "round/endround/StreakAnimationManager.h"
#include "round/endround/UndoManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

void RadevoGameScreen::RegisterScene(Platform::SceneManager& scenes, std::function<void(RadevoGameScreen&)> wire) {
  // The wire callback moves into the registered factory and runs right after the component is
  // added, so whatever it sets is in place before the caller goes on with the screen.
  scenes.Register(kSceneName, [wire = std::move(wire)](Platform::Scene&) {
    auto object = Platform::SceneObject::Create("GameScreen");
    auto* screen = object->AddComponent<RadevoGameScreen>();
    if (wire) wire(*screen);
  });
}

RadevoGameScreen::RadevoGameScreen() = default;
RadevoGameScreen::~RadevoGameScreen() = default;

// Releases what Destroy has shut down. The lazily made members (effects object, flying views, HUD,
// learning) must be emptied too, because their creation is skipped while they are set and a
// rebuilt round would reuse the old ones.
void RadevoGameScreen::ResetAfterDestroy() {
  GameScreen::ResetAfterDestroy();
  radevoUndoManager_.reset();
  cardCoinsManager_.reset();
  coinsManager_.reset();
  streakManager_.reset();
  streakAnimationManager_.reset();
  endGameManager_.reset();
  undoButton_.reset();
  endGameButton_.reset();
  menu_.reset();
  addCardsManager_.reset();
  addCardsButton_.reset();
  wildCardButton_.reset();
  boostersGameplayManager_.reset();
  coinAnimationManager_.reset();
  // The effects object is a child of the screen's object and may already be gone, so it is reached
  // through its handle.
  if (auto* o = effectsObject_.get()) Platform::SceneObject::Destroy(o);
  effectsObject_.reset();
  flyingViews_.reset();
  hud_.reset();
  learning_.reset();
  // Without this the next round's Destroy would skip its own parts.
  radevoDestroyed_ = false;
}

// The same object is kept under its concrete type, because StartGame passes it to the undo button,
// while the base class receives the interface.
std::shared_ptr<IUndoManager> RadevoGameScreen::CreateUndoManager() {
  radevoUndoManager_ = std::make_shared<UndoManager>(cardStorage_, actionManager_);
  return radevoUndoManager_;
}

std::shared_ptr<ICardCoinsManager> RadevoGameScreen::CreateCardCoonsManager() {
  const LevelModelPtr level = gameSessionModel_ ? gameSessionModel_->LevelModel : nullptr;
  // A balance supplied directly takes precedence over the one looked up in the configs.
  cardCoinsManager_ = round_.cardCoinsBalance
                          ? RadevoCardCoinsManager::Create(gameSessionModel_, cardStorage_, level, round_.cardCoinsBalance)
                          : RadevoCardCoinsManager::Create(gameSessionModel_, cardStorage_, level, round_.configs);
  return cardCoinsManager_;
}

std::shared_ptr<IAnimationFactory> RadevoGameScreen::CreateCardAnimationFactory() {
  auto factory = GameScreen::CreateCardAnimationFactory();
  // If the base class returns some other factory the cast gives null; the booster animations and
  // reward flights are then left out and that factory is returned unchanged.
  auto cards = std::dynamic_pointer_cast<CardAnimationFactory>(factory);
  // The effects object is shared by the card, effects and coin animations. Whichever of the three
  // creation steps runs first makes it, and the others find it.
  if (!effectsObject_) effectsObject_ = Platform::SceneObject::Create("Effects", &gameObject());
  if (cards) {
    auto boosters = std::make_shared<BoosterAnimationFactory>(cardStorage_, layers_, HostOf(routineManager()),
                                                              services_.sceneLockManager
                                                                  ? Platform::SceneObject::HandleOf(services_.sceneLockManager)
                                                                  : Platform::Handle<SceneLockManager>{},
                                                              false, effectsObject_->handle());
    // The background is made after the card queue: it is asked for when the dice plays.
    boosters->SetBackgroundFade([this](bool fadeOut, const void* holder) {
      if (BackgroundManager* background = backgroundManager()) background->FadeBackground(fadeOut, holder);
    });
    cards->SetBoosterAnimationFactory(std::move(boosters));
  }
  // A round without a HUD maker has no counter or meter to fly to, so the two hooks below stay
  // unset.
  if (!cards || !round_.makeHud) return factory;
  // A found prize flies to the HUD's coin counter; the HUD is asked when the prize flies.
  cards->SetRewardFlightCounter(
      [this]() -> IRewardFlightCounter* { return hud_ ? dynamic_cast<IRewardFlightCounter*>(hud_->CoinCounter()) : nullptr; });
  // A streak's reward cards leave from the meter's icon of the reward, small, and grow into the
  // deck. The HUD is asked when the reward plays: it is made after the card queue.
  cards->SetStreakRewardOrigin([this](GameRewardTypes kind) {
    // When the meter, its screen point or the table point is missing, this origin goes back
    // without templates instead of with a made-up position.
    TakeRewardedCardsAnimation::Origin origin;
    IStreakMeterAnchors* meter = hud_ ? hud_->Views().meter : nullptr;
    const std::optional<Platform::Vector2> screen = meter ? meter->RewardScreenPoint(kind) : std::nullopt;
    const std::optional<Platform::Vector3> at = screen ? TablePointUnder(*screen) : std::nullopt;
    if (!at) return origin;
    const Platform::Vector3 world = *at;
    constexpr float kCardScaleAtTheMeter = 0.4f;
    // One point serves three roles: the first card's template, the default for further cards, and
    // the end point when the reward is undone, so cards return to where they came from.
    origin.templatesForCards.push_back(RewardCardTemplate{world, 0.0f, kCardScaleAtTheMeter});
    origin.defaultCardRewardTemplate = origin.templatesForCards.front();
    origin.endPointForUndoReward = world;
    return origin;
  });
  return factory;
}

// Converts a HUD point in screen pixels to a point on the table, or gives nothing when there is no
// camera or deck layer to measure with.
std::optional<Platform::Vector3> RadevoGameScreen::TablePointUnder(Platform::Vector2 screen) const {
  const Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  if (!camera || !layers_ || !layers_->deck) return std::nullopt;
  // The deck's distance from the camera is used as the depth of the screen point. With a
  // perspective camera the same pixel maps to different world points at different depths, so the
  // deck's own depth keeps the result in line with the cards.
  const float depth = camera->WorldToScreenPoint(layers_->deck->origin).z;
  Platform::Vector3 world = camera->ScreenToWorldPoint(Platform::Vector3(screen.x, screen.y, depth));
  // Flattens the result onto the table plane.
  world.z = 0;
  return world;
}

std::shared_ptr<IAnimationFactory> RadevoGameScreen::CreateFXAnimationFactory() {
  if (!effectsObject_) effectsObject_ = Platform::SceneObject::Create("Effects", &gameObject());
  if (!flyingViews_) flyingViews_ = std::make_shared<FlyingPointsViews>();
  RoundEndFXAnimationFactory::Finales finales;
  FinaleServices& s = finales.services;
  if (services_.sceneLockManager) {
    // The finale holds a handle and not the pointer, so a lock manager destroyed before the finale
    // plays is skipped.
    auto lock = Platform::SceneObject::HandleOf(services_.sceneLockManager);
    s.lockTouch = [lock] {
      if (auto* l = lock.get()) l->LockTouch();
    };
  }
  // The HUD is made after the effects queue: the finales ask for it when they play.
  s.hideUi = [this](const std::string& owner) {
    if (!hud_) return;
    // Hiding comes first and the lock is read from the result. In the other order IsShown would
    // still answer true and the input would stay open under a hidden HUD.
    hud_->HideUI(owner);
    LockUI(!hud_->IsShown());
  };
  s.hideCardPlate = [this] {
    if (hud_) hud_->HideCardPlate();
  };
  s.blurBackground = [this] {
    if (BackgroundManager* background = backgroundManager()) background->BlurBackground();
  };
  // These come from the round's wiring alone, since the HUD that could supply a safe does not
  // exist yet. The coin counter is preferred as the target, then the safe; with neither,
  // coinTarget stays unset. The lambdas keep raw pointers, so both views must outlive the factory.
  ICurrencySafe* safe = round_.currencySafe;
  ICoinsCounterView* counter = round_.coinsCounter;
  if (counter)
    s.coinTarget = [counter] { return counter->GetIconPosition(); };
  else if (safe)
    s.coinTarget = [safe] { return safe->FlyingAnimationAnchor(); };
  // The two amounts are ignored: the safe is asked to refresh its coin view by itself.
  if (safe) s.countCoins = [safe](int32_t, int32_t) { safe->UpdateValueView(CurrencyTypes::Coin); };
  s.isDialogBackdropVisible = round_.isDialogBackdropVisible;
  // An unused card's extra pay-out takes the icon off the card (its disappearing clip plays).
  s.hideExtraFeature = [](const CardPtr& card) {
    if (BaseCard::IsPresent(card)) card->extraFeature().Hide();
  };
  // Read when the finale plays, so it gives the stars held at that moment and not those at
  // creation, when the streak manager is not made yet.
  s.starsWon = [this] { return streakManager() ? streakManager()->Stars() : 0; };
  s.flyingViews = flyingViews_;
  s.overlay = effectsObject_.get();
  s.popUps = [this]() -> std::shared_ptr<PoolableAnimationsFactory> { return hud_ ? hud_->PoolableAnimations() : nullptr; };
  s.popUpOverlay = [this]() -> Platform::SceneObject* { return hud_ ? hud_->Overlay() : nullptr; };
  // Without a HUD this gives null, meaning no HUD animation for the action.
  finales.hudEffects = [this](const BaseAction::ActionPtr& action) -> AnimationPtr {
    return hud_ ? hud_->EffectAnimation(action) : nullptr;
  };
  finales.mechanicsManager = mechanicsManager_;
  finales.cardStorage = cardStorage_;
  return std::make_shared<RoundEndFXAnimationFactory>(HostOf(routineManager()), std::move(finales));
}

// Prices wired into the round win over the glade configuration. An empty configuration is passed
// over, and without a session glade 1 is looked up.
std::optional<RadevoPrices> RadevoGameScreen::GladePrices() const {
  if (round_.end.gladePrices) return round_.end.gladePrices;
  if (round_.configs)
    if (auto glades = round_.configs->GetConfig<GladesBalanceConfig>(); glades && glades->Count() > 0)
      return glades->GetPricesByGlade(gameSessionModel_ ? gameSessionModel_->gladeId : 1);
  return std::nullopt;
}

void RadevoGameScreen::ManagersDependencyInjection() {
  GameScreen::ManagersDependencyInjection();
  // Without a session or an action queue none of the parts below is made, which is why StartGame
  // and Destroy test the members before using them.
  if (!gameSessionModel_ || !actionManager_) return;
  // Gaps are filled in a local copy, so the wiring in round_ stays as it was given.
  RoundEndServices end = round_.end;
  if (!end.profile) end.profile = services_.profile;
  if (!end.sceneLockManager) end.sceneLockManager = services_.sceneLockManager;
  end.gladePrices = GladePrices();
  // The HUD comes first: the streak, the coins and the end of the round report to its views.
  if (round_.makeHud && !hud_) hud_ = round_.makeHud(*this);
  // Views wired into the round keep priority, and the HUD fills in one by one those that are null.
  // A round can therefore replace the star counter, say, and still use the HUD's meter.
  ICurrencySafe* safe = round_.currencySafe;
  StreakViews views = round_.streakViews;
  if (hud_) {
    if (!end.hud) end.hud = hud_.get();
    if (!end.dialogs) end.dialogs = hud_->Dialogs();
    if (!safe) safe = hud_->CurrencySafe();
    const StreakViews hudViews = hud_->Views();
    if (!views.meter) views.meter = hudViews.meter;
    if (!views.starCounter) views.starCounter = hudViews.starCounter;
    if (!views.currencySafe) views.currencySafe = hudViews.currencySafe;
  }
  const LevelModelPtr level = gameSessionModel_->LevelModel;

  // The coins manager comes before the streak manager, and both before the end manager, because
  // each later one receives the earlier ones in its constructor.
  coinsManager_ = CreateCoinsManager(end, safe);
  // The discount is applied before any other manager is handed the coins manager.
  if (round_.discountPrices && coinsManager_) round_.discountPrices(*coinsManager_);
  // Last fallback, after the round's own views and the HUD's. It has to stand before the streak
  // manager is created, since that receives the finished set.
  if (!views.currencySafe) views.currencySafe = safe;
  streakManager_ = CreateStreakManager(views);
  if (streakManager_) streakManager_->SetLiveOps(services_.liveOps);
  auto rules = std::make_shared<HeadlessStreakAnimationFactory>(HostOf(routineManager()), actionManager_, streakManager_);
  // The undo of a purpose change that paid cards flies them back with the card queue's own flight.
  rules->SetRewardCardFlights([this](const BaseAction::ActionPtr& action) -> AnimationPtr {
    // The card queue and its factory are looked up when the undo plays. Null means that the cards
    // get no flight.
    const auto& queue = cardsAnimationManager();
    return queue && queue->animationFactory() ? queue->animationFactory()->CreateAnimationByAction(action) : nullptr;
  });
  // The factories are stacked from the inside out, each wrapper receiving the one before it. With
  // a star meter and a HUD the result is the HUD's factory around the star factory around these
  // rules; with neither, the rules are used alone.
  AnimationFactoryPtr streakFactory = rules;
  // A star meter given on its own plays the star rows; the HUD's meter plays every streak step itself.
  if (round_.streakStarMeter)
    streakFactory = std::make_shared<StreakAnimationFactory>(round_.streakStarMeter, std::move(streakFactory));
  if (hud_) streakFactory = hud_->StreakAnimationFactory(std::move(streakFactory));
  streakAnimationManager_ = std::make_shared<StreakAnimationManager>(undoManager_, std::move(streakFactory));
  CoinAnimationFactory::Services coins;
  coins.coinsCounter = round_.coinsCounter;
  // Unlike the finales' target, this safe may be the HUD's, because the HUD exists by now.
  if (safe) coins.fallbackTarget = [safe] { return safe->FlyingAnimationAnchor(); };
  AccountantManager* ledger = end.accountantManager;
  if (ledger) coins.updateCoinsView = [ledger] { ledger->UpdateCoinsView(nullptr); };
  // A weak reference, so the coin animations do not keep the profile alive; once it is gone the
  // count reads 0.
  std::weak_ptr<UserProfileData> profile = end.profile;
  coins.userCoins = [profile] {
    auto p = profile.lock();
    return p ? p->coins : 0;
  };
  if (!effectsObject_) effectsObject_ = Platform::SceneObject::Create("Effects", &gameObject());
  if (!flyingViews_) flyingViews_ = std::make_shared<FlyingPointsViews>();
  coins.overlay = effectsObject_.get();
  std::function<Platform::Vector3()> safeAnchor;
  if (safe) safeAnchor = [safe] { return safe->FlyingAnimationAnchor(); };
  coinAnimationManager_ = std::make_shared<CoinAnimationManager>(
      undoManager_, std::make_shared<RadevoCoinAnimationFactory>(std::move(coins), flyingViews_, HostOf(routineManager()),
                                                                 std::move(safeAnchor)));
  // The services are moved away here, so everything that reads them, such as the ledger and
  // profile above, must come earlier.
  endGameManager_ = CreateEndGameManager(std::move(end));
  undoButton_ = std::make_shared<GUIUndoManager>();
  // An undo tapped while table taps still wait for their cards undoes what they did, after them.
  undoButton_->SetWaitBehind([this, undo = std::weak_ptr<GUIUndoManager>(undoButton_)](double tappedAt) {
    // The button stores this callback, so it refers to itself weakly: a shared pointer would form
    // a cycle and the button would not be freed. The time of the original tap is passed on, so the
    // delayed click still carries it.
    return RunAfterHeldTaps([undo, tappedAt] {
      if (auto u = undo.lock()) u->ClickAt(tappedAt);
    });
  });
  addCardsManager_ = std::make_shared<AddCardsManager>(actionManager_, cardStorage_, gameBalanceManager_, gameSessionModel_,
                                                       layers_, services_.profile);
  addCardsButton_ = std::make_shared<GUIAddCardsManager>();
  wildCardButton_ = std::make_shared<GUIUseWildCardManager>();
  boostersGameplayManager_ = CreateBoostersGameplayManager();
  endGameButton_ = CreateEndGameButton();
  // Made after the end manager, which it receives; before that it would be given null.
  menu_ = std::make_shared<GameScreenMenuManager>(endGameManager_);
}

std::shared_ptr<RadevoCoinsManager> RadevoGameScreen::CreateCoinsManager(const RoundEndServices& end, ICurrencySafe* safe) {
  const LevelModelPtr level = gameSessionModel_ ? gameSessionModel_->LevelModel : nullptr;
  // Without a session or level the price list is null. The ledger, profile and glade prices come
  // from the completed services and not from round_.end, so the fallbacks are included.
  return std::make_shared<RadevoCoinsManager>(gameSessionModel_, level ? level->prices : nullptr, undoManager_,
                                              end.accountantManager, end.profile, safe, end.gladePrices, actionManager_);
}

std::shared_ptr<RadevoStreakManager> RadevoGameScreen::CreateStreakManager(const StreakViews& views) {
  // The bet falls back to 1 without a session, which leaves multiplied amounts unchanged.
  return std::make_shared<RadevoStreakManager>(gameSessionModel_, undoManager_, cardStorage_, coinsManager_, layers_,
                                               actionManager_, views, gameSessionModel_ ? gameSessionModel_->bet : 1);
}

std::shared_ptr<RadevoEndGameManager> RadevoGameScreen::CreateEndGameManager(RoundEndServices end) {
  return std::make_shared<RadevoEndGameManager>(gameSessionModel_, cardStorage_, coinsManager_, streakManager_,
                                                streakAnimationManager_, cardsAnimationManager_, gameBalanceManager_,
                                                actionManager_, HostOf(routineManager()), std::move(end));
}

std::shared_ptr<BoostersGameplayManager> RadevoGameScreen::CreateBoostersGameplayManager() {
  // No booster source means an empty list, so the manager exists in every round and StartGame
  // needs no special case.
  return std::make_shared<BoostersGameplayManager>(round_.boosters ? round_.boosters() : std::vector<BoosterType>{});
}

std::shared_ptr<GUIEndGameManager> RadevoGameScreen::CreateEndGameButton() { return std::make_shared<GUIEndGameManager>(); }

void RadevoGameScreen::StartGame() {
  // The boosters make room in the deck before the round is shown.
  if (boostersGameplayManager_) {
    BoosterRoundManagers managers;
    managers.addCardsManager = addCardsManager_;
    managers.cardStorage = cardStorage_;
    managers.fieldManager = fieldManager_;
    managers.cardSelectionManager = cardSelectionManager_;
    managers.gameSessionModel = gameSessionModel_;
    managers.actionManager = actionManager_;
    // The order counts: the behaviours are constructed after the managers have been injected, and
    // they change the level model before the streak, coin and end managers are initialised.
    boostersGameplayManager_->InjectInto(std::move(managers), cardsAnimationManager_);
    boostersGameplayManager_->ConstructBehaviours();
    boostersGameplayManager_->PrepareLevelModel();
  }
  if (streakManager_) streakManager_->Init();
  // The queue is dereferenced without a test here and in the next line, because these managers are
  // created only after ManagersDependencyInjection has found one.
  if (streakAnimationManager_) streakAnimationManager_->Init(*actionManager_);
  if (coinAnimationManager_) coinAnimationManager_->Init(*actionManager_);
  if (endGameManager_) endGameManager_->Init();
  if (undoButton_)
    undoButton_->InjectInto(radevoUndoManager_, coinsManager_, actionManager_, cardStorage_, streakManager_, services_.profile,
                            gameSessionModel_);
  // With a deck of one card or none the button is not given its managers.
  if (endGameButton_ && endGameManager_ && endGameManager_->IsButtonOfLeaveGameAvailable())
    endGameButton_->InjectInto(endGameManager_, undoManager_, cardStorage_, gameSessionModel_, unlockedCardManager_,
                               openDeckManager_, actionManager_);
  if (addCardsButton_)
    addCardsButton_->InjectInto(addCardsManager_, coinsManager_, actionManager_, undoManager_, cardStorage_, unlockedCardManager_,
                                services_.profile, openDeckManager_, gameSessionModel_);
  if (wildCardButton_)
    wildCardButton_->InjectInto(cardStorage_, actionManager_, layers_, coinsManager_, unlockedCardManager_, services_.profile,
                                gameSessionModel_);
  // The HUD receives the whole screen, so it comes after the managers and buttons it may ask for
  // have been set up.
  if (hud_) hud_->InjectInto(*this);
  if (startAnimationManager_) {
    // The streak's start step follows the level start's first draw.
    StartSequenceServices start;
    // The start sequence holds the streak and booster managers weakly. If they are gone when a
    // step runs, the streak counts as inactive and the other steps do nothing.
    std::weak_ptr<RadevoStreakManager> streak = streakManager_;
    start.streakIsActive = [streak] {
      auto s = streak.lock();
      return s && s->IsActive();
    };
    start.prepareStreak = [streak] {
      if (auto s = streak.lock()) s->PrepareStartAnimation();
    };
    std::weak_ptr<BoostersGameplayManager> boosters = boostersGameplayManager_;
    start.executeBoostersLevelStart = [boosters] {
      if (auto b = boosters.lock()) b->ExecuteBehavioursLevelStart();
    };
    // Must precede the base StartGame below, which sets the round going.
    startAnimationManager_->SetServices(std::move(start));
  }
  // Comes last because the base class starts play, and by then every part above has to be
  // initialised and listening.
  GameScreen::StartGame();
}

void RadevoGameScreen::StartTutorial() {
  // The learning part is made and subscribed to once. A second call reuses it, so a finished step
  // is not passed on twice.
  if (round_.makeLearning && !learning_) {
    learning_ = round_.makeLearning(*this);
    // The events' parts waiting for a tip (the fireworks) hear its steps through the screen.
    if (Platform::Event<const std::string&>* steps = learning_ ? learning_->StepCompleted() : nullptr)
      steps->Add([screen = Platform::SceneObject::HandleOf(this)](const std::string& type) {
        // The handle covers a step that completes after the screen has been destroyed: it is then
        // dropped.
        if (RadevoGameScreen* s = screen.get()) s->learningStepCompleted_.Invoke(type);
      });
  }
  // Started after the subscription, so a step completed during the start is heard too.
  if (learning_) learning_->StartLearning();
}

// Pays coins won by a card mechanic. Zero and negative amounts do nothing, and without a ledger
// the base class handles the payment.
void RadevoGameScreen::PayMechanicCoins(int32_t coins, const std::string& source, Platform::Vector3 from) {
  if (coins <= 0) return;
  AccountantManager* ledger = round_.end.accountantManager;
  if (!ledger) {
    GameScreen::PayMechanicCoins(coins, source, from);
    return;
  }
  // The coins are booked before the flight is queued, so the balance does not depend on the
  // animation being played.
  ledger->ChangeAmountCoins(coins, source, false);
  if (auto* log = actionManager()) {
    // The flight is for show: it carries the place where the coins start and the amount already
    // booked.
    CurrencyFlightData flight;
    flight.dropPosition = from;
    log->AddAction(std::make_shared<CurrencyAction>(Currency(0, coins), CurrencyAction::FLYING_COINS, std::any(std::move(flight)),
                                                    Priority::MINOR));
  }
}

void RadevoGameScreen::ShowUI(const std::string& dialogName, bool show) {
  if (hud_) {
    hud_->ShowUI(dialogName, show);
    // The lock follows what the HUD did: with its hiding switched off it stays shown and usable.
    LockUI(!hud_->IsShown());
  }
  // The round's tips hide with the HUD while a dialog covers the round.
  if (learning_) {
    // This runs whether or not there is a HUD, so the tips follow the dialog even in a round
    // without one.
    if (show)
      learning_->ShowHiddenTips();
    else
      learning_->HideTips();
  }
}

void RadevoGameScreen::LockUI(bool isLock) {
  // The state is stored even without a HUD, where there is no input to block.
  uiLocked_ = isLock;
  if (hud_) hud_->LockInput(isLock);
}

// Tries three sources in turn: the special level's background, then the one of the session's
// glade, then the base class's choice.
int32_t RadevoGameScreen::GetBackgroundId() const {
  if (const auto special = SpecialLevelBackgroundId()) return *special;
  if (round_.configs && gameSessionModel_)
    if (auto glades = round_.configs->GetConfig<GladesBalanceConfig>(); glades && glades->Count() > 0)
      return glades->GetLevelBackgroundIdByGlade(gameSessionModel_->gladeId);
  return GameScreen::GetBackgroundId();
}

// Null in a round without a HUD, so callers must test it.
Platform::SceneObject* RadevoGameScreen::WildCardButtonObject() const { return hud_ ? hud_->WildCardButton() : nullptr; }

void RadevoGameScreen::EnableHideUiManager(bool isEnable) {
  if (hud_) hud_->EnableHideUiManager(isEnable);
}

bool RadevoGameScreen::IsAnimating() const {
  if (GameScreen::IsAnimating()) return true;
  // Streak actions still waiting count as animating as well as those playing. Otherwise the screen
  // would look idle in the gap between two steps.
  return streakAnimationManager_ && (streakAnimationManager_->IsPlaying() || !streakAnimationManager_->GetAwaitActions().empty());
}

void RadevoGameScreen::Destroy() {
  // The flag is set before the work, so a repeated or nested call skips this block and goes
  // straight to the base class.
  if (!radevoDestroyed_) {
    radevoDestroyed_ = true;
    // The parts go down from the outside in: tips, HUD and buttons first, then the managers they
    // use. The end manager goes before the streak and coins managers it was built on, so it can
    // still reach them while it shuts down.
    if (learning_) learning_->Destroy();
    if (hud_) hud_->Destroy();
    if (undoButton_) undoButton_->Destroy();
    if (addCardsButton_) addCardsButton_->Destroy();
    if (wildCardButton_) wildCardButton_->Destroy();
    if (boostersGameplayManager_) boostersGameplayManager_->Destroy();
    if (addCardsManager_) addCardsManager_->Destroy();
    if (endGameButton_) endGameButton_->Destroy();
    if (endGameManager_) endGameManager_->Destroy();
    if (streakAnimationManager_) streakAnimationManager_->Destroy();
    if (coinAnimationManager_) coinAnimationManager_->Destroy();
    if (streakManager_) streakManager_->Destroy();
    if (coinsManager_) coinsManager_->Destroy();
  }
  // Runs on each call, outside the flag, and after this class's parts, which were built on the
  // base class's managers.
  GameScreen::Destroy();
}

void RadevoGameScreen::ShowBetHint(int32_t bet) {
  // The hint goes through the action queue as a minor overlay and is dropped when there is no
  // queue. The payload is stored as int32_t, so whoever reads it must cast to exactly that type.
  if (ActionManager* queue = actionManager())
    queue->AddAction(std::make_shared<OverlayAction>(std::any(bet), BetManager::BETS_HINT_POPUP, Priority::MINOR));
}

void RadevoGameScreen::ShowXpGain(const XpAnimationModel& gain) {
  // std::any stores a copy of the gain, so the caller's object need not live until the overlay
  // plays.
  if (ActionManager* queue = actionManager())
    queue->AddAction(std::make_shared<OverlayAction>(std::any(gain), FXAction::XP_GAIN, Priority::MINOR));
}

}  // namespace Tillbrook::Game

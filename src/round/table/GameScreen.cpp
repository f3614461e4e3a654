#include "round/table/GameScreen.h"

#include "platform/render/RenderComponent.h"

#include <algorithm>

#include "game/balance/AddCardsConfig.h"
#include "game/balance/PredictedDealFactory.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "resources/GameConfigsFactory.h"

#include <exception>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "game/balance/BalanceAnalytics.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/FieldScale.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/EventItems.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/CardAnimationAssets.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/CurtainCardViews.h"
#include "round/animation/FieldAnimations.h"
#include "round/animation/MechanicsAnimationFactory.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/animation/StartAnimationManager.h"
#include "round/mechanics/BaseLockMechanicsView.h"
#include "round/mechanics/CardSelection.h"
#include "round/mechanics/DoorMechanicRules.h"
#include "round/mechanics/DoorMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/table/CardView.h"
#include "round/table/DeckManager.h"
#include "round/table/GamePatternManager.h"
#include "round/table/ICardCoinsManager.h"
#include "round/table/ICardsPatternMechanic.h"
#include "round/table/RoundModel.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/PickController.h"

namespace Tillbrook::Game {

static_assert(GameScreen::kTopOverlayOrder == Layers::kTopOverlayOrder);
// The background draws on the layer the round's layers keep for what nothing picks.
static_assert(BackgroundManager::kUnselectableLayer == Layers::UNSELECTABLE_LAYER);

namespace {
constexpr const char* kArea = "GameScreen:";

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

// The door rules' signal handed on to the pattern change, which knows doors only by this face.
class DoorPatternSignal final : public ICardsPatternMechanic {
 public:
  explicit DoorPatternSignal(const std::shared_ptr<DoorMechanicRules>& door) : door_(door) {
    handler_ = door->OnPatternChange.Add([this](int32_t id) { OnPatternChange.Invoke(id); });
  }
  ~DoorPatternSignal() override {
    if (auto door = door_.lock()) door->OnPatternChange.Remove(handler_);
  }
  DoorPatternSignal(const DoorPatternSignal&) = delete;
  DoorPatternSignal& operator=(const DoorPatternSignal&) = delete;
  bool CheckActionType(const std::string& actionType) const override {
    auto door = door_.lock();
    return door && door->CheckActionType(actionType);
  }

 private:
  std::weak_ptr<DoorMechanicRules> door_;
  Platform::HandlerId handler_ = 0;
};
}  // namespace

void GameScreen::PayMechanicCoins(int32_t coins, const std::string& source, Platform::Vector3) {
  Platform::Log::Warning(kArea,
                         "no coin ledger in this round: " + std::to_string(coins) + " coins from " + source + " are not paid");
}

std::shared_ptr<ICardsPatternMechanic> GameScreen::GetPatternMechanic() {
  if (!mechanicsManager_) return nullptr;
  auto door = std::dynamic_pointer_cast<DoorMechanicRules>(mechanicsManager_->GetMechanicsModel(Mechanics::DOOR));
  if (!door) return nullptr;
  return std::make_shared<DoorPatternSignal>(door);
}

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

void GameScreen::SetServices(GameScreenServices services) { services_ = std::move(services); }

float GameScreen::ScaleFactorForRatio(float ratio) { return FieldScale::ForScreenRatio(ratio); }

CardViewLayer* GameScreen::cardViewLayer() const { return tableObject_ ? tableObject_->GetComponent<CardViewLayer>() : nullptr; }

std::optional<Platform::Vector2> GameScreen::ScreenPointOf(const BaseCard& card) const {
  CardViewLayer* views = cardViewLayer();
  Platform::SceneObject* object = views ? views->ObjectOf(card) : nullptr;
  if (!object) return std::nullopt;
  const Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  const Platform::Vector3 world = object->transform().position();
  if (!camera) return Platform::Vector2(world.x, world.y);
  const Platform::Vector3 screen = camera->WorldToScreenPoint(world);
  return Platform::Vector2(screen.x, screen.y);
}

RoutineManager* GameScreen::routineManager() const {
  return routineObject_ ? routineObject_->GetComponent<RoutineManager>() : nullptr;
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
  if (destroyed_) ResetAfterDestroy();
  co_await BaseScreen::Init();
  if (!BuildRound()) co_return;
  co_await Platform::EndOfFrame{};
  if (destroyed_) co_return;
  gameObject().transform().SetLocalScale(
      Platform::Vector3(FieldScale::SCALE_FACTOR, FieldScale::SCALE_FACTOR, FieldScale::SCALE_FACTOR));
  if (layers_) layers_->Init(services_.deckAnchor, services_.openDeckAnchor, FieldScale::SCALE_FACTOR);
}

bool GameScreen::BuildRound() {
  if (cardStorage_ || destroyed_) return cardStorage_ != nullptr;
  PrepareConfig();
  if (!gameSessionModel_ || !gameSessionModel_->LevelModel) {
    Platform::Log::Error(kArea, "no round record with a level to play; the screen stays empty");
    return false;
  }
  if (!actionManager_) {
    Platform::Log::Error(kArea, "no action queue; the screen stays empty");
    return false;
  }
  float ratio = 16.0f / 9.0f;
  Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  if (camera) {
    ratio = camera->aspect();
  } else if (Platform::Engine::HasCurrent() && Platform::Engine::Current().screenHeight() > 0) {
    ratio = float(Platform::Engine::Current().screenWidth()) / float(Platform::Engine::Current().screenHeight());
  }
  // Every card of the level inside the room the table has on this screen.
  const float halfHeight = camera && camera->orthographic() ? camera->orthographicSize() : 0.0f;
  FieldScale::SCALE_FACTOR = FieldScale::ForLevel(gameSessionModel_->LevelModel.get(), halfHeight, ratio, services_.deckAnchor.y);
  analyticsScope_ = ScopedAction([] { Analytics::SetAnalyticsManager(nullptr); });
  Analytics::SetAnalyticsManager(services_.analyticsManager);
  // The cards' objects are made with the round: the mode, the card clips and the settings are set before.
  ApplyCardAnimationAssets(services_.configs);
  CardAnimationConfigs::SetMode(services_.animationMode);
  ManagersDependencyInjection();
  ShowBackground(ratio);
  PrepareGame();
  return true;
}

std::shared_ptr<BackgroundManager> GameScreen::CreateBackground() {
  if (!services_.backgrounds) return nullptr;
  // The first level is the opening of the story and has its own picture.
  if (gameSessionModel_ && gameSessionModel_->globalLevelId == kNarrativeLevelId)
    return std::make_shared<NarrativeBackgroundManager>(services_.backgrounds);
  return std::make_shared<BackgroundManager>(services_.backgrounds);
}

void GameScreen::ShowBackground(float ratio) {
  backgroundManager_ = CreateBackground();
  if (!backgroundManager_) return;
  Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  if (!backgroundObject_) {
    // A canvas in front of the round's camera, far behind the cards and sorted before everything
    // the camera draws.
    backgroundObject_ = Platform::SceneObject::Create("Background", &gameObject());
    backgroundObject_->AddComponent<Platform::RectTransform>();
    auto* canvas = backgroundObject_->AddComponent<Platform::Canvas>();
    canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetSortingOrder(-30000);
    canvas->SetPlaneDistance(camera ? camera->farClipPlane() * 0.9f : 900.0f);
  }
  auto* canvas = backgroundObject_->GetComponent<Platform::Canvas>();
  if (canvas && camera) canvas->SetWorldCamera(camera);
  if (layers_) layers_->background = backgroundObject_->handle();
  backgroundManager_->Init(backgroundObject_.get(), GetBackgroundId(), ratio, canvas);
}

Platform::Routine GameScreen::DelayStart() {
  if (!cardStorage_ || destroyed_) co_return;
  co_await Platform::EndOfFrame{};
  if (destroyed_) co_return;
  actionManager_->Start(true);
  StartGame();
  co_await Platform::EndOfFrame{};
  SetInitialized(true);
}

void GameScreen::PrepareConfig() {
  gameSessionModel_ = services_.gameSessionModel;
  if (!gameSessionModel_ && services_.sessions) gameSessionModel_ = services_.sessions->GetLastGame();
  actionManager_ = services_.actionManager;
}

void GameScreen::ManagersDependencyInjection() {
  const LevelModelPtr level = gameSessionModel_->LevelModel;

  // The main queue becomes the round's log: its actions and every listener go.
  actionManager_->Drop();

  routineObject_ = Platform::SceneObject::Create("RoundRoutines", &gameObject());
  CardAnimationConfigs::Routines() = HostOf(routineObject_->AddComponent<RoutineManager>());
  tableObject_ = Platform::SceneObject::Create("Table", &gameObject());
  auto* viewLayer = tableObject_->AddComponent<CardViewLayer>();
  if (services_.cardLooks) viewLayer->SetLookStyle(services_.cardLooks());

  // The round itself; the screen's members are views onto its parts, set as each part is made
  // so that the screen's factories (and those of screens built on it) can use the earlier ones.
  RoundModelSetup setup;
  setup.actionManager = actionManager_;
  setup.session = gameSessionModel_;
  setup.cardsFactory = std::make_shared<SceneCardsFactory>(services_.cardsFactory, Platform::SceneObject::HandleOf(viewLayer));
  setup.makeUndo = [this](const RoundModel& round) {
    layers_ = round.layers();
    cardStorage_ = round.cardStorage();
    return CreateUndoManager();
  };
  setup.makeDeal = [this](const RoundModel& round) {
    undoManager_ = round.undoManager();
    openDeckManager_ = round.openDeckManager();
    unlockedCardManager_ = round.unlockedCardManager();
    return CreateGameBalanceManager();
  };
  setup.makeCoins = [this](const RoundModel& round) {
    gameBalanceManager_ = round.gameBalanceManager();
    return CreateCardCoonsManager();
  };
  setup.bonusCardsAddingStyle = GetBonusCardsAddingStyle();
  setup.profile = services_.profile;
  roundModel_ = std::make_shared<RoundModel>(std::move(setup));
  gameBalanceManager_ = roundModel_->gameBalanceManager();
  if (gameBalanceManager_ && services_.searchBudget) gameBalanceManager_->SetSearchBudget(*services_.searchBudget);
  fieldManager_ = roundModel_->fieldManager();
  deckManager_ = roundModel_->deckManager();
  droppedCardsCounter_ = std::make_shared<DroppedCardsCounter>();
  BuildLayerObjects(*viewLayer);

  // The mechanics listen to the log before any animation queue does, so every model has reacted
  // to an action before its animation is asked for.
  mechanicsObject_ = Platform::SceneObject::Create("Mechanics", &gameObject());
  MechanicsRoundContext mechanicsContext;
  mechanicsContext.gameSessionModel = gameSessionModel_;
  mechanicsContext.actionManager = actionManager_;
  mechanicsContext.undoManager = undoManager_;
  mechanicsContext.fieldManager = fieldManager_;
  if (fieldManager_) mechanicsContext.fieldEditor = std::make_shared<FieldCardsEditorOf<FieldManager>>(fieldManager_);
  mechanicsContext.deckManager = deckManager_;
  mechanicsContext.openDeckManager = openDeckManager_;
  mechanicsContext.cardStorage = cardStorage_;
  mechanicsContext.layers = layers_;
  mechanicsContext.routineManager = routineManager();
  mechanicsContext.unlockedCardManager = unlockedCardManager_;
  mechanicsContext.gameBalanceManager = gameBalanceManager_;
  mechanicsContext.payCoins = [this](int32_t coins, const std::string& source, Platform::Vector3 from) {
    PayMechanicCoins(coins, source, from);
  };
  if (fieldManager_) {
    mechanicsContext.onFieldDetectAction = &fieldManager_->OnDetectAction;
    std::weak_ptr<FieldManager> field = fieldManager_;
    mechanicsContext.openCardsByIds = [field](const std::vector<int32_t>& ids, Mechanics kind,
                                              const std::shared_ptr<BaseAction>& drop) {
      if (auto f = field.lock()) f->OpenCards(f->GetUnlockedCardsByIds(ids, -1, kind), drop);
    };
  }
  if (deckManager_) mechanicsContext.onDeckDetectAction = &deckManager_->OnDetectAction;
  if (services_.sceneLockManager) mechanicsContext.sceneLockManager = Platform::SceneObject::HandleOf(services_.sceneLockManager);
  if (deckManager_) {
    std::weak_ptr<DeckManager> deck = deckManager_;
    mechanicsContext.openCardToEmptyOpenDeck = [deck] {
      if (auto d = deck.lock()) d->OpenCardToEmptyOpenDeck();
    };
  }
  mechanicsContext.makeMoveField = [](const MoveFieldRequest& r) -> BaseAction::ActionPtr {
    MovingPatternAnimationData data;
    data.MoveFrom = r.moveFrom;
    data.MoveTo = r.moveTo;
    data.UnlockedCards = r.unlockedCards;
    data.Vector =
        r.vertical ? MovingPatternAnimationData::MovingVector::Vertical : MovingPatternAnimationData::MovingVector::Horizontal;
    data.FieldSize = r.fieldSize;
    if (auto* background = r.background.get())
      data.Background = Platform::SceneObject::HandleOf(background->GetComponent<Platform::RectTransform>());
    return std::make_shared<CardAction>(r.card, std::any(data), CardActionTypes::MOVE_FIELD, Priority::MINOR);
  };
  // The picture behind the table: the first object carrying a background component under the
  // screen's "Background" object (found by the component's name, so that this screen needs no
  // knowledge of how the picture is made).
  mechanicsContext.findBackground = [screen = gameObject().handle()] {
    Platform::Handle<Platform::SceneObject> found;
    Platform::SceneObject* root = screen.get() ? screen->Find("Background") : nullptr;
    std::vector<Platform::SceneObject*> open;
    if (root) open.push_back(root);
    while (!open.empty() && !found.get()) {
      Platform::SceneObject* o = open.front();
      open.erase(open.begin());
      for (const auto& c : o->components())
        if (c && c->ClassName() == "Background" && o->GetComponent<Platform::RectTransform>()) {
          found = o->handle();
          break;
        }
      for (const auto& child : o->children())
        if (child) open.push_back(child.get());
    }
    return found;
  };
  mechanicsContext.makeCurtainView = [](const CardPtr& card, Mechanics kind) { return CurtainCardView::Make(card, kind); };
  mechanicsContext.cardLandingOnOpenDeck = [] {
    return CardsInOpenDeckAnimationManager::Exists() && !CardsInOpenDeckAnimationManager::Instance().CardsInFlying().empty();
  };
  Platform::SceneObject* lockLayer = layers_ && layers_->lockLayer ? layers_->lockLayer.get() : mechanicsObject_.get();
  MechanicsParents parents{lockLayer, mechanicsObject_.get(), mechanicsObject_.get()};
  mechanicsManager_ = std::make_shared<MechanicsManager>(std::move(mechanicsContext), services_.mechanicsFactory, level, parents);

  overlayAnimationManager_ = std::make_shared<OverlayAnimationManager>(undoManager_, std::make_shared<OverlayAnimationFactory>());
  InitAnimations();
  CardSelectorServices selectors;
  selectors.cardStorage = cardStorage_;
  selectors.actionManager = actionManager_;
  selectors.field = std::make_shared<FieldCardsEditorOf<FieldManager>>(fieldManager_);
  cardSelectionManager_ = std::make_shared<CardSelectionManager>(mechanicsManager_, std::move(selectors));
  PrepareLiveOpsEvents();
  mechanicsManager_->CreateMechanics();
  cardSelectionManager_->Init();
  {
    // The bomb waits for the card queue before it explodes.
    std::weak_ptr<CardsAnimationManager> queue = cardsAnimationManager_;
    CardQueueWatch watch;
    watch.isBusy = [queue](const std::vector<std::string>& awaited) {
      auto q = queue.lock();
      if (!q) return false;
      if (q->IsPlaying()) return true;
      for (const auto& action : q->GetAwaitActions())
        if (action && std::find(awaited.begin(), awaited.end(), action->type) != awaited.end()) return true;
      return false;
    };
    watch.subscribeCompleted = [queue](std::function<void()> handler) -> Platform::HandlerId {
      auto q = queue.lock();
      if (!q) return 0;
      return q->onNotifierOfAnimationComplete.Add([handler = std::move(handler)](const BaseAction::ActionPtr&) { handler(); });
    };
    watch.unsubscribeCompleted = [queue](Platform::HandlerId id) {
      if (auto q = queue.lock()) q->onNotifierOfAnimationComplete.Remove(id);
    };
    mechanicsManager_->SetCardQueueWatch(std::move(watch));
  }
  mechanicsManager_->Init(cardsAnimationManager_);
  const auto overrides =
      services_.liveOps ? services_.liveOps->GetGameManagersOfType<ICanOverrideCards>(true) : OverrideCardsList{};
  fieldManager_->SetOverrideCardsManagers(overrides);
  gameBalanceManager_->SetOverrideCardsManagers(overrides);
  patternManager_ = std::make_shared<GamePatternManager>(
      actionManager_, gameBalanceManager_, GetPatternMechanic(),
      services_.sceneLockManager ? Platform::SceneObject::HandleOf(services_.sceneLockManager)
                                 : Platform::Handle<SceneLockManager>(),
      cardStorage_, fieldManager_, cardsAnimationManager_, HostOf(routineManager()), unlockedCardManager_);
}

void GameScreen::InitAnimations() {
  mechanicsAnimationFactory_ =
      std::make_shared<MechanicsAnimationFactory>(mechanicsManager_, cardStorage_, layers_, &DoorMechanicsView::CreateFlyingKey);
  if (topOverlayObject_) mechanicsAnimationFactory_->SetTopOverlay(topOverlayObject_->handle());
  mechanicAnimationManager_ = std::make_shared<MechanicAnimationManager>(undoManager_, mechanicsAnimationFactory_);
  // The card queue plays the mechanics' entrance steps through the mechanics factory.
  auto cardFactory =
      std::make_shared<MechanicsAwareCardAnimationFactory>(CreateCardAnimationFactory(), mechanicsAnimationFactory_);
  cardsAnimationManager_ =
      std::make_shared<CardsAnimationManager>(cardStorage_, undoManager_, cardFactory, layers_, droppedCardsCounter_);
  fxAnimationManager_ = std::make_shared<FXAnimationManager>(undoManager_, CreateFXAnimationFactory());
  startAnimationManager_ = CreateStartAnimationManager();
}

void GameScreen::BuildLayerObjects(CardViewLayer& views) {
  // What flies over the table (the bee) is drawn above every card, the flying ones too.
  if (!topOverlayObject_) {
    topOverlayObject_ = Platform::SceneObject::Create("TopOverlay", &gameObject());
    topOverlayObject_->AddComponent<Platform::SortingGroup>()->SetSortingOrder(kTopOverlayOrder);
  }
  if (!layers_) return;
  layers_->topOverlay = topOverlayObject_->handle();
  // The table's containers under its root, bottom to top; the field's layers are already there.
  const std::initializer_list<CardContainer*> table = {layers_->field.get(), layers_->cloud.get(), layers_->deck.get(),
                                                       layers_->openDeck.get()};
  for (CardContainer* container : table)
    if (container) views.ContainerObject(*container);
  layers_->lockLayer = Platform::SceneObject::Create("LockLayer", &views.gameObject())->handle();
  // The overlays draw as units above every card order of the round.
  const std::pair<CardContainer*, int32_t> overlays[] = {{layers_->overlay.get(), Layers::kOverlayOrder},
                                                         {layers_->phantomOverlay.get(), Layers::kPhantomOverlayOrder}};
  for (const auto& [container, order] : overlays) {
    if (!container) continue;
    Platform::SceneObject* object = views.ContainerObject(*container);
    auto* group = object->GetComponent<Platform::SortingGroup>();
    if (!group) group = object->AddComponent<Platform::SortingGroup>();
    group->SetSortingOrder(order);
  }
}

std::shared_ptr<IUndoManager> GameScreen::CreateUndoManager() { return std::make_shared<DummyUndoManager>(); }

std::shared_ptr<GameBalanceManager> GameScreen::CreateGameBalanceManager() {
  const LevelModelPtr level = gameSessionModel_->LevelModel;
  switch (gameSessionModel_->TypeOfBalancer) {
    case GameBalancers::Random: {
      auto fixed = std::make_shared<GameBalanceConfig>();
      fixed->FIELD_PROB_RANDOM = 50;
      fixed->FIELD_PROB_HAND = 5;
      fixed->FIELD_PROB_FIELD = 45;
      fixed->HAND_PROB_RANDOM = 33;
      fixed->HAND_PROB_FIELD = 66;
      fixed->LockTriggers = true;
      level->balance = fixed;
      break;
    }
    case GameBalancers::Default: break;
    default: {
      // A predicted outcome: the deal plans the round towards it.
      std::shared_ptr<AddCardsConfigsContainer> addCards;
      if (services_.configs) addCards = services_.configs->GetConfig<AddCardsConfigsContainer>();
      if (auto planned = CreatePredictedResultGameBalanceManager(cardStorage_, unlockedCardManager_, openDeckManager_,
                                                                 undoManager_, gameSessionModel_, addCards, services_.deal))
        return planned;
      Platform::Log::Error(kArea, "the predicted-result deal could not be made; the round plays the level's own deal");
      break;
    }
  }
  return std::make_shared<GameBalanceManager>(cardStorage_, unlockedCardManager_, openDeckManager_, gameSessionModel_);
}

std::shared_ptr<IAnimationFactory> GameScreen::CreateCardAnimationFactory() {
  auto factory = std::make_shared<CardAnimationFactory>(
      cardStorage_, layers_, unlockedCardManager_, droppedCardsCounter_, HostOf(routineManager()),
      services_.sceneLockManager ? Platform::SceneObject::HandleOf(services_.sceneLockManager)
                                 : Platform::Handle<SceneLockManager>());
  factory->SetCamera(services_.camera);
  if (gameSessionModel_) factory->SetLevelModel(gameSessionModel_->LevelModel);
  RoundTaps taps;
  const auto self = Platform::SceneObject::HandleOf(this);
  taps.lock = [self](const void* owner) {
    if (auto* s = self.get()) s->tapLockers_.insert(owner);
  };
  taps.unlock = [self](const void* owner) {
    if (auto* s = self.get()) s->tapLockers_.erase(owner);
  };
  taps.onTouch = &onRoundTouch_;
  factory->SetRoundTaps(std::move(taps));
  return factory;
}

std::shared_ptr<IAnimationFactory> GameScreen::CreateFXAnimationFactory() {
  return std::make_shared<FXAnimationFactory>(HostOf(routineManager()));
}

std::shared_ptr<StartAnimationManager> GameScreen::CreateStartAnimationManager() {
  return std::make_shared<StartAnimationManager>(actionManager_, cardStorage_, mechanicsManager_, gameSessionModel_);
}

std::optional<int32_t> GameScreen::SpecialLevelBackgroundId() const {
  if (services_.liveOps)
    for (const auto& special : services_.liveOps->GetManagersOfType<IHasSpecialLevelBackground>(true))
      if (special && gameSessionModel_) return special->GetLevelBackgroundId(*gameSessionModel_);
  return std::nullopt;
}

int32_t GameScreen::GetBackgroundId() const {
  if (const auto special = SpecialLevelBackgroundId()) return *special;
  return gameSessionModel_ && gameSessionModel_->LevelModel ? gameSessionModel_->LevelModel->backgroundId : 0;
}

void GameScreen::PrepareLiveOpsEvents() {
  if (!services_.liveOps) return;
  // The events' goals count this round's game events, and count back the drops it undoes.
  GameEventManager& goals = services_.liveOps->GameEvents();
  goals.InjectDependencies(undoManager_);
  goals.Resubscribe();
  const LiveOpsManager& liveOps = *services_.liveOps;
  LiveOpsRoundContext context;
  context.actionManager = actionManager_;
  context.undoManager = undoManager_;
  context.gameSessionModel = gameSessionModel_;
  context.cardStorage = cardStorage_;
  context.cardsAnimationManager = cardsAnimationManager_;
  context.gameBalanceManager = gameBalanceManager_;
  context.viewsParent = &gameObject();
  context.secondPassed = &TimeManager::SecondPassedEvent();
  context.cardSelectionManager = cardSelectionManager_;
  if (ShowsLearningSteps()) context.learningStepCompleted = &learningStepCompleted_;
  context.fadeBackground = [screen = Platform::SceneObject::HandleOf(this)](bool fadeOut, const void* holder) {
    GameScreen* s = screen.get();
    if (BackgroundManager* background = s ? s->backgroundManager() : nullptr) background->FadeBackground(fadeOut, holder);
  };
  context.wildCardButton = [screen = Platform::SceneObject::HandleOf(this)]() -> Platform::SceneObject* {
    GameScreen* s = screen.get();
    return s ? s->WildCardButtonObject() : nullptr;
  };
  for (const auto& holder : liveOps.GetManagersOfType<IHasGameManager>(true)) {
    auto part = holder->CreateGameManager();
    if (part) part->Init(context);
  }

  const auto itemEvents = liveOps.GetGameManagersOfType<IHasItemsOnCards>(true);
  std::vector<int32_t> wanted;
  for (const auto& e : itemEvents) wanted.push_back(e->ItemsManager() ? e->ItemsManager()->GetTotalCardsCount() : 0);
  const std::vector<int32_t> capacities =
      LiveOpsManager::ShareOutItemCards(wanted, fieldManager_ ? fieldManager_->NumberOfFeatureFreeCards() : 0);

  size_t k = 0;
  for (const auto& part : liveOps.GetActiveGameManager()) {
    liveOpsGameManagers_.push_back(part);
    if (auto items = std::dynamic_pointer_cast<IHasItemsOnCards>(part)) {
      if (k < capacities.size() && items->ItemsManager())
        items->ItemsManager()->PrepareCards(fieldManager_ ? fieldManager_->CurrentPatternId() : 0, capacities[k]);
      ++k;
    }
    if (auto mechanics = std::dynamic_pointer_cast<IHasMechanics>(part); mechanics && mechanics->IsMechanicAvailable())
      if (auto model = mechanics->CreateMechanics(mechanicsManager_.get()))
        gameSessionModel_->LevelModel->mechanics.push_back(model);
  }
  // The parts that show something of their own during the level start (their tips once the cards
  // are open), in the order the events run.
  if (startAnimationManager_) {
    std::vector<std::shared_ptr<IGameEventStartAnimation>> starts;
    for (const auto& part : liveOpsGameManagers_)
      if (auto start = std::dynamic_pointer_cast<IGameEventStartAnimation>(part)) starts.push_back(std::move(start));
    startAnimationManager_->CollectAnimations(std::move(starts));
  }
  for (const auto& handler : liveOps.GetManagersOfType<IHasLevelStartHandler>(true)) handler->OnLevelStart();
}

void GameScreen::PrepareGame() {
  if (gameBalanceManager_) gameBalanceManager_->PrepareCards(false);
}

void GameScreen::StartGame() {
  if (auto* pick = services_.pickController) {
    touchSubscription_ = pick->onTouch.Subscribe(
        [this](Platform::SceneObject* target, Platform::Vector3 point) { GeneralListenerOfTouchToObject(target, point); });
    // Each undoing is in place before its step, so a second start undoes the first one's.
    raycastScope_ = ScopedAction([handle = Platform::SceneObject::HandleOf(pick)] {
      if (auto* p = handle.get()) p->SetRaycastMode(RaycastMode::Single);
    });
    pick->SetRaycastMode(RaycastMode::Multiple);
  }
  Platform::Event<>* frameEvent = services_.frameEvent;
  // Another round may have set its own event since; that one stays.
  frameEventScope_ = ScopedAction([frameEvent] {
    if (BaseCardAnimation::FrameEvent() == frameEvent) BaseCardAnimation::SetFrameEvent(nullptr);
  });
  BaseCardAnimation::SetFrameEvent(frameEvent);
  if (mechanicAnimationManager_) {
    mechanicAnimationManager_->Init(*actionManager_);
    // The mechanics bound to the round before the queue listened (the bee hides itself then): their
    // steps play now rather than wait, keeping the queue busy, for the next step of their class.
    mechanicAnimationManager_->Start();
  }
  // The tutorial listens before the card queue, so it hears the level start's first card steps.
  StartTutorial();
  if (cardsAnimationManager_) cardsAnimationManager_->Init(*actionManager_);
  if (fxAnimationManager_) fxAnimationManager_->Init(*actionManager_);
  if (startAnimationManager_) startAnimationManager_->Start();
  if (overlayAnimationManager_) overlayAnimationManager_->Init(*actionManager_);
  actionManager_->AddAction(std::make_shared<GameEventAction>(GameEventType::StartLevel));
  started_ = true;
}

// ---- touches ----

void GameScreen::GeneralListenerOfTouchToObject(Platform::SceneObject* target, Platform::Vector3 point) {
  if (destroyed_) return;
  // Every touch counts for what waits for one (a bonus card hurries its giving), even on nothing.
  onRoundTouch_.Invoke();
  if (destroyed_) return;
  if (!heldTaps_.empty() || MustHoldTap(target, point)) {
    HoldTap(point);
    return;
  }
  DeliverTouch(target);
}

bool GameScreen::MustHoldTap(Platform::SceneObject* target, Platform::Vector3 point) const {
  if (!started_) return false;
  const std::optional<int32_t> waiting = WaitingCardUnder(point);
  // The table's taps are held for a moment (a bonus card gives its cards): the tap waits for them.
  if (!tapLockers_.empty()) return target != nullptr || waiting.has_value();
  if (!waiting) return false;
  if (!target) return true;
  const auto* object = target->GetComponent<CardObject>();
  const CardPtr hit = object ? object->card() : nullptr;
  // The ray met a card that has just stopped taking touches, its collider not yet off (the card
  // the tap held before this one has just drawn, still over the pile): the finger is on the
  // waiting card.
  if (hit && !hit->IsTouchEnabled()) return true;
  // The ray went through the waiting card to one drawn below it (a card it covered): the finger
  // is on the waiting card.
  return hit && *waiting > hit->GetOrderIndex();
}

std::optional<int32_t> GameScreen::WaitingCardUnder(Platform::Vector3 screenPoint) const {
  CardViewLayer* views = cardViewLayer();
  if (!views || !cardStorage_ || cardStorage_->IsDestroyed()) return std::nullopt;
  const Platform::Camera* camera = services_.camera ? services_.camera : Platform::Camera::main();
  const Platform::Vector3 world =
      camera ? camera->ScreenToWorldPoint(Platform::Vector3(screenPoint.x, screenPoint.y, 0)) : screenPoint;
  std::optional<int32_t> top;
  const Platform::Vector2 at(world.x, world.y);
  auto colliderOf = [&](const CardPtr& card) -> Platform::BoxCollider2D* {
    if (!BaseCard::IsPresent(card) || !card->IsActive()) return nullptr;
    Platform::SceneObject* object = views->ObjectOf(*card);
    return object ? object->GetComponent<Platform::BoxCollider2D>() : nullptr;
  };
  // The collider, not the card's touch flag: the view switches it a frame after the card.
  auto waits = [](const Platform::BoxCollider2D* collider) { return collider && !collider->enabled(); };
  auto raise = [&top](int32_t order) {
    if (!top || order > *top) top = order;
  };
  // A free card still on its way to its place (back from an undo, or dealt) is where it will rest:
  // a finger put there waits for it as for a card turning face up there.
  auto atHome = [&](const CardPtr& card, const Platform::BoxCollider2D& collider) {
    const auto layer = layers_ && card->Model() ? layers_->GetCardsLayer(card->Model()->layerId) : nullptr;
    if (!layer) return false;
    const Platform::Vector3 home = layer->ToWorld(Platform::Vector3(card->Model()->x, card->Model()->y, 0));
    const Platform::Vector3 now = card->WorldPosition();
    return collider.OverlapPoint(Platform::Vector2(at.x + now.x - home.x, at.y + now.y - home.y));
  };
  for (const auto& card : cardStorage_->GetCards(TypesOfCardPlaces::FIELD)) {
    if (!card || !card->Unlocked()) continue;
    const auto* collider = colliderOf(card);
    if (waits(collider) && (collider->OverlapPoint(at) || atHome(card, *collider))) raise(card->GetOrderIndex());
  }
  // A finger on the deck's pile is on its top card, which takes touches once the pile has settled
  // (a card returned to it, the row slid along).
  CardPtr deckTop;
  if (cardStorage_->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop) && waits(colliderOf(deckTop)))
    for (const auto& card : cardStorage_->GetCards(TypesOfCardPlaces::DECK))
      if (const auto* collider = colliderOf(card); collider && collider->OverlapPoint(at)) {
        raise(deckTop->GetOrderIndex());
        break;
      }
  return top;
}

bool GameScreen::RunAfterHeldTaps(std::function<void()> step) {
  if (destroyed_ || heldTaps_.empty() || !step) return false;
  heldTaps_.push_back({Platform::Vector3(), Platform::Engine::Current().time().time, std::move(step)});
  return true;
}

void GameScreen::HoldTap(Platform::Vector3 point) {
  heldTaps_.push_back({point, Platform::Engine::Current().time().time, {}});
  if (!heldTapsRoutine_.IsRunning()) heldTapsRoutine_ = StartRoutine(PlayHeldTaps());
}

Platform::Routine GameScreen::PlayHeldTaps() {
  while (!heldTaps_.empty()) {
    co_await Platform::NextFrame{};
    if (destroyed_ || !started_) {
      heldTaps_.clear();
      co_return;
    }
    while (!heldTaps_.empty()) {
      if (SceneLockManager* lock = services_.sceneLockManager; lock && lock->IsLockedTouch()) break;
      const HeldTap tap = heldTaps_.front();
      if (tap.step) {
        // Its turn: the table's taps before it have landed; the next one waits for the table as
        // this step leaves it.
        heldTaps_.pop_front();
        tap.step();
        if (destroyed_) co_return;
        break;
      }
      Platform::SceneObject* target = services_.pickController ? services_.pickController->TargetAt(tap.point) : nullptr;
      if (!MustHoldTap(target, tap.point)) {
        heldTaps_.pop_front();
        DeliverTouch(target);
        if (destroyed_) co_return;
        continue;
      }
      // A card that stays untouchable at rest (a special card's feature holds it) lets the tap go.
      if (Platform::Engine::Current().time().time - tap.since > kHeldTapSeconds) {
        heldTaps_.pop_front();
        continue;
      }
      break;
    }
  }
}

void GameScreen::DeliverTouch(Platform::SceneObject* target) {
  if (!target || destroyed_) return;
  // A mechanic view over a card (a closed basket) takes the touch instead of the card it holds.
  if (target->CompareTag(BaseLockMechanicsView::kTag)) {
    if (auto* view = target->GetComponent<BaseLockMechanicsView>()) view->OnTouch();
    return;
  }
  auto* object = target->GetComponent<CardObject>();
  if (!object) return;
  TouchCard(object->card());
}

void GameScreen::TouchCard(const CardPtr& card) {
  if (!BaseCard::IsPresent(card) || destroyed_ || !started_) return;
  // The table's taps are held (a bonus card gives its cards): the touch reaches no card.
  if (!tapLockers_.empty()) return;
  const CardPtr keep = card;  // the handlers below may move or replace it
  keep->OnTouch();
  if (roundModel_) roundModel_->Tap(keep);
}

bool GameScreen::IsAnimating() const {
  auto busy = [](const auto& queue) { return queue && (queue->IsPlaying() || !queue->GetAwaitActions().empty()); };
  // The deck's row may still be moving after the card that left it has landed: its top card takes
  // touches only once the row is in place.
  const bool deckMoving = CardsInDeckAnimationManager::Exists() && CardsInDeckAnimationManager::Instance().IsRelaying();
  return busy(cardsAnimationManager_) || busy(fxAnimationManager_) || busy(overlayAnimationManager_) ||
         busy(mechanicAnimationManager_) || deckMoving;
}

// ---- teardown ----

void GameScreen::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  BaseScreen::Destroy();
  if (services_.liveOps)
    for (const auto& holder : services_.liveOps->GetManagersOfType<IHasGameManager>(true)) holder->DestroyGameManager();

  if (roundModel_) roundModel_->DestroyManagers();
  Guarded("destroying the animation queues", [this] {
    if (cardsAnimationManager_) cardsAnimationManager_->Destroy();
    if (fxAnimationManager_) fxAnimationManager_->Destroy();
    if (mechanicAnimationManager_) mechanicAnimationManager_->Destroy();
    if (startAnimationManager_) startAnimationManager_->Destroy();
  });
  if (mechanicsManager_) mechanicsManager_->Destroy();
  if (patternManager_) patternManager_->Destroy();
  if (overlayAnimationManager_) overlayAnimationManager_->Destroy();
  if (layers_) layers_->Destroy();
  if (droppedCardsCounter_) droppedCardsCounter_->Destroy();

  for (const auto& part : liveOpsGameManagers_)
    if (part) part->Destroy();
  liveOpsGameManagers_.clear();

  // Touches stop reaching the round before its log stops; the round-wide hooks go last.
  heldTaps_.clear();
  heldTapsRoutine_.Stop();
  raycastScope_.Reset();
  touchSubscription_.Reset();
  if (actionManager_) actionManager_->Stop();
  if (cardStorage_) cardStorage_->Destroy();
  analyticsScope_.Reset();
  frameEventScope_.Reset();
  gameSessionModel_.reset();
  started_ = false;
}

void GameScreen::ResetAfterDestroy() {
  if (auto* o = routineObject_.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = tableObject_.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = mechanicsObject_.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = topOverlayObject_.get()) Platform::SceneObject::Destroy(o);
  topOverlayObject_.reset();
  routineObject_.reset();
  tableObject_.reset();
  mechanicsObject_.reset();
  mechanicsManager_.reset();
  mechanicsAnimationFactory_.reset();
  cardSelectionManager_.reset();
  gameSessionModel_.reset();
  layers_.reset();
  cardStorage_.reset();
  undoManager_.reset();
  openDeckManager_.reset();
  unlockedCardManager_.reset();
  gameBalanceManager_.reset();
  fieldManager_.reset();
  deckManager_.reset();
  droppedCardsCounter_.reset();
  cardsAnimationManager_.reset();
  fxAnimationManager_.reset();
  overlayAnimationManager_.reset();
  mechanicAnimationManager_.reset();
  startAnimationManager_.reset();
  patternManager_.reset();
  liveOpsGameManagers_.clear();
  started_ = false;
  destroyed_ = false;
}

void GameScreen::OnDestroy() { Destroy(); }

}  // namespace Tillbrook::Game

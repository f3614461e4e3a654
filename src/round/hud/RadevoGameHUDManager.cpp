/*
 * Builds the round's HUD from a template, binds its buttons, counters and meters to the round
 * screen, and takes it down again. RoundHud::Create makes the objects first and switches the
 * helper buttons off; InjectInto later goes through the parts and either binds one to its model or
 * deactivates it. RoundHud is the side the screen talks to: it holds the HUD by handles and looks
 * the manager up again at each call, so a call after the HUD is gone does nothing or returns an
 * empty result. Showing and hiding run through SetShown, which HideUI and ShowUI reach only while
 * hideEnabled_ is set. Destroy works from the outside in: dialogs, then the bound parts, then the
 * root object.
 */
#include "round/hud/RadevoGameHUDManager.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameConfigsFactory.h"
#include "ui/views/PoolableAnimations.h"

#include "ui/framework/PickController.h"

#include "ui/components/Tooltips.h"

#include "data/UserProfileData.h"
#include "economy/CoinsManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/table/BaseCard.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "round/animation/FlyingPoints.h"
#include "round/endround/GUIEndGameManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/UndoManager.h"
#include "round/hud/AddCardsForAdButton.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/GameHudFactory.h"
#include "round/hud/HudTexts.h"
#include "round/hud/RadevoStreakAnimationFactory.h"
#include "round/hud/RoundEndDialogs.h"
#include "services/SplitTests.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRadevoGameHUDManagerArea = "GameHUD:";
constexpr const char* kPoolableObjectsConfig = "Config/GameConfigs/GameHUDPoolableObjectsConfig";

// The undo and wild-card buttons are kept from players of the deficit tests' test groups until
// they have completed enough levels.
bool HelperUnlocked(const UserProfileData* profile, int32_t levels) {
  using Corvanta::Core::SplitTests::GetCohort;
  // A group number of 2 or more in either test is enough to apply the level limit. Such a player
  // with two completed levels gets undo, which asks for 2, but not yet the wild card, which asks
  // for 3.
  if (GetCohort("deficit") < 2 && GetCohort("deficit_relaunch") < 2) return true;
  // Without a profile the completed levels are unknown, and a limited player's button stays
  // locked.
  return profile && profile->CompleteLevelsAmount() >= levels;
}

// How far below the deck's middle its count sits, in the deck's own units: just clear of its cards.
constexpr float kDeckCountBelowDeck = BaseCard::HEIGHT_OF_CARD * 0.5f + 0.9f;

// A refused tap's notice: shown, or started again, at once with the miss sound; nothing waits for it.
class ShowHudNoticeAnimation : public BaseAnimation {
 public:
  ShowHudNoticeAnimation(Platform::Handle<GUIHudNotice> notice, std::string text)
      : notice_(std::move(notice)), text_(std::move(text)) {}
  std::string_view ClassName() const override { return "ShowHudNoticeAnimation"; }
  void OnInitialStart() override {
    // The notice may be gone by the time the animation starts. The sound still plays and the
    // animation still completes, so a queue that waits on it cannot hang here.
    if (GUIHudNotice* n = notice_.get()) n->Show(text_);
    DialogSounds::Play(SoundKey::CardMiss);
    OnCompleted();
  }

 private:
  Platform::Handle<GUIHudNotice> notice_;
  std::string text_;
};
}  // namespace

// ---- HUD manager ----

void GameHUDManager::InjectInto(RadevoGameScreen& screen) {
  // Each injection turns automatic hiding back on, whatever an earlier dialog left it at. While
  // the flag is off, HideUI, ShowUI and HideUIByDefault return without effect.
  hideEnabled_ = true;
  const auto& profile = screen.profile();
  const auto& coins = screen.coinsManager();
  if (GUIUndoButton* undo = guiUndoManager.get()) {
    // A price counts as present only when the coins manager, its counter and a valid model behind
    // the counter all exist. The same test guards the add-cards and wild-card buttons below.
    const bool priced = coins && coins->counterOfUndoAction && coins->counterOfUndoAction->IsModelValid();
    if (priced && HelperUnlocked(profile.get(), 2) && screen.undoButton())
      undo->InjectInto(screen.undoButton(), coins, profile, screen.ledger());
    else
      undo->gameObject().SetActive(false);
  }
  // The helper buttons only with a price for their helper; the wild card, as undo, also waits for
  // the deficit tests' players to have completed enough levels.
  if (GUIAddCardsButton* add = guiAddCardsManager.get()) {
    const bool priced = coins && coins->counterOfAddCards && coins->counterOfAddCards->IsModelValid();
    if (priced && screen.addCardsButton())
      add->InjectInto(screen.addCardsButton(), coins, profile, screen.ledger());
    else
      add->gameObject().SetActive(false);
  }
  if (GUIAddCardsForAdButton* adButton = guiAddCardsForAdManager.get()) {
    // The ad button needs both an ad placement and the manager that adds the cards. The rules
    // object is made anew for each injection, fully set up before the button receives it, and kept
    // as a member because DisableAddingCards and Destroy use it later.
    if (extraCardsAd_ && screen.addCardsManager()) {
      addCardsForAdRules_ = std::make_shared<GUIAddCardsForAdManager>();
      addCardsForAdRules_->SetPlacement(extraCardsAd_);
      addCardsForAdRules_->InjectInto(screen.addCardsManager(), coins, screen.actionManager(), screen.undoManager(),
                                      screen.cardStorage(), screen.unlockedCardManager(), profile, screen.openDeckManager(),
                                      screen.gameSessionModel());
      adButton->InjectInto(addCardsForAdRules_);
    } else {
      adButton->gameObject().SetActive(false);
    }
  }
  if (GUIWildCardButton* wild = guiUseWildCardManager.get()) {
    const bool priced = coins && coins->counterOfWildCard && coins->counterOfWildCard->IsModelValid();
    if (priced && HelperUnlocked(profile.get(), 3) && screen.wildCardButton()) {
      // The callback below keeps a plain pointer to the screen, so it may be called only while the
      // screen exists.
      RadevoGameScreen* s = &screen;
      wild->InjectInto(screen.wildCardButton(), coins, profile, screen.ledger(),
                       [s](Platform::Vector2 point) { return s->TablePointUnder(point); });
    } else {
      wild->gameObject().SetActive(false);
    }
  }
  if (GUIStreakStarMeterManager* star = guiStreakStarMeterManager.get()) star->Init();
  if (GUICurrencyStorageManager* safe = guiCurrencyStorageManager.get()) safe->Init(screen.ledger());
  if (GUIStarStorageManager* stars = guiStarStorageManager.get()) stars->Init(screen.streakManager(), screen.gameSessionModel());
  // The tooltips close at the next touch of the round's touch input.
  if (input::PickController* pick = screen.pickController()) {
    // The tooltips receive the addresses of the pick controller's two touch events, not copies, so
    // both the perspective and the orthographic touch must come from this same controller.
    const TouchEvents touches{&pick->onTouch, &pick->onTouchOrthographic};
    // An absent manager puts a null in the list, which the loop skips, so one missing tooltip does
    // not keep the other from being set up.
    for (Platform::SceneObject* tip : {guiStarStorageManager ? guiStarStorageManager->tooltip_.get() : nullptr,
                                       guiStreakMeterManager ? guiStreakMeterManager->tooltip_.get() : nullptr})
      if (tip)
        if (auto* tooltip = tip->GetComponent<GameTooltip>()) tooltip->Init(touches);
  }
  if (GUIStreakMeterView* meter = guiStreakMeterManager.get()) {
    if (screen.streakManager() && screen.streakManager()->IsActive())
      meter->InjectInto(screen.streakManager());
    else
      meter->gameObject().SetActive(false);
  }
  if (GUIEndGameButton* end = guiEndGameManager.get()) {
    if (screen.endGameManager() && screen.endGameManager()->IsButtonOfLeaveGameAvailable() && screen.endGameButton())
      end->InjectInto(screen.endGameButton());
    else
      end->gameObject().SetActive(false);
  }
  const auto& session = screen.gameSessionModel();
  // The menu button is hidden only when the level says so; with no session or no level model it
  // stays visible.
  const bool hideMenu = session && session->LevelModel && session->LevelModel->hideMenuButton;
  if (Platform::SceneObject* button = menuButton.get()) {
    button->SetActive(!hideMenu);
    // The HUD can be injected more than once, but the click handler must be added once. With two
    // handlers a single tap would toggle the panel open and at once closed again.
    if (!menuButtonClickBound_)
      if (auto* b = button->GetComponent<Platform::Button>()) {
        b->onClick.Add([this] {
          if (MenuPanel* panel = menuPanel.get()) panel->Toggle();
        });
        menuButtonClickBound_ = true;
      }
  }
  if (GUIRoundInfoView* info = roundInfo.get()) {
    // The callback holds its own share of the layers, so they stay alive for as long as the info
    // view keeps it.
    std::shared_ptr<Layers> layers = screen.layers();
    info->Init(session ? session->globalLevelId : 0, screen.cardStorage(), [layers]() -> std::optional<Platform::Vector3> {
      // Camera and deck are looked up at each call, so the count follows a deck that moves or
      // changes size. An empty result means that there is no position yet.
      const Platform::Camera* camera = Platform::Camera::main();
      if (!camera || !layers || !layers->deck) return std::nullopt;
      // The distance is given in unscaled deck units and has to be multiplied by the deck's scale.
      // At scale 1 the count sits half a card's height plus 0.9 below the middle, at scale 0.5
      // half of that.
      const Platform::Vector3 deck = layers->deck->origin;
      // The count sits under the deck's cards at whatever size the table draws them.
      return camera->WorldToScreenPoint(Platform::Vector3(deck.x, deck.y - kDeckCountBelowDeck * layers->deck->scale, deck.z));
    });
  }
  if (GUIHudNotice* n = notice.get()) n->Hide();
  if (MenuPanel* panel = menuPanel.get()) panel->InjectInto(screen.menu());
  if (GUICoinsCounterManager* counter = guiCoinsCounterManager.get())
    counter->InjectInto(screen.ledger(), profile, screen.actionManager());
  if (GUICardsPlateManager* plate = guiCardsPlateManager.get()) plate->Show();
  // Unlocking comes after the binding above, so the first tap let through meets buttons that
  // already have their models.
  if (GameScreenTapLocker* locker = tapLocker.get()) locker->Unlock();
}

void RadevoGameHUDManager::InjectInto(RadevoGameScreen& screen) {
  GameHUDManager::InjectInto(screen);
  if (Platform::SceneObject* s = shadow.get()) s->SetActive(false);
}

void GameHUDManager::SetShown(bool shown) {
  // The state is recorded even if some of the parts are missing, so it tells what was last asked
  // for and not what is on screen.
  shown_ = shown;
  // These three parts make up what is hidden and shown as a whole. The undo, add-cards, ad,
  // wild-card and end-of-round buttons are not touched here.
  for (Platform::SceneObject* part : {guiCoinsCounterManager ? &guiCoinsCounterManager->gameObject() : nullptr, menuButton.get(),
                                      guiStarStorageManager ? &guiStarStorageManager->gameObject() : nullptr})
    if (part) part->SetActive(shown);
  // An open menu panel would otherwise stay behind without the button that closes it. Showing the
  // HUD again does not reopen it.
  if (!shown)
    if (MenuPanel* panel = menuPanel.get()) panel->Close();
}

void GameHUDManager::HideUI(const std::string&) {
  if (hideEnabled_) SetShown(false);
}

// Skips the hideEnabled_ test, so it hides the HUD even while automatic hiding is switched off.
void GameHUDManager::ForceHideUI(const std::string&) { SetShown(false); }

void GameHUDManager::HideUIByDefault() {
  // Covers the buttons that SetShown leaves alone. A later ShowUI with true does not bring them
  // back.
  if (!hideEnabled_) return;
  if (GUIUndoButton* undo = guiUndoManager.get()) undo->gameObject().SetActive(false);
  if (GUIEndGameButton* end = guiEndGameManager.get()) end->gameObject().SetActive(false);
  if (GUIAddCardsButton* add = guiAddCardsManager.get()) add->gameObject().SetActive(false);
  if (GUIAddCardsForAdButton* ad = guiAddCardsForAdManager.get()) ad->gameObject().SetActive(false);
  if (GUIWildCardButton* wild = guiUseWildCardManager.get()) wild->gameObject().SetActive(false);
}

void GameHUDManager::ShowUI(const std::string& dialogName, bool show) {
  // With the flag off, requests to show are dropped as well as requests to hide, so the HUD keeps
  // the state it has.
  if (!hideEnabled_) return;
  if (show)
    SetShown(true);
  else
    HideUI(dialogName);
}

void GameHUDManager::DisableAddingCards() {
  if (GUIAddCardsButton* add = guiAddCardsManager.get()) add->DisableAddingCards();
  if (addCardsForAdRules_) {
    // Adding is disabled first and the visibility worked out after it, so that the button's new
    // state takes the change into account.
    addCardsForAdRules_->DisableAddingCards();
    addCardsForAdRules_->ChangeButtonVisibility();
  }
}

void GameHUDManager::Destroy() {
  if (GUIUndoButton* undo = guiUndoManager.get()) undo->Destroy();
  if (GUIAddCardsButton* add = guiAddCardsManager.get()) add->Destroy();
  // The ad button goes before the rules it was given, so it never outlives them in use.
  if (GUIAddCardsForAdButton* ad = guiAddCardsForAdManager.get()) ad->Destroy();
  if (addCardsForAdRules_) addCardsForAdRules_->Destroy();
  // Clearing the pointer makes a later DisableAddingCards skip the rules instead of calling
  // destroyed ones.
  addCardsForAdRules_.reset();
  if (GUIWildCardButton* wild = guiUseWildCardManager.get()) wild->Destroy();
  if (GUIStreakMeterView* meter = guiStreakMeterManager.get()) meter->Destroy();
  if (GUIEndGameButton* end = guiEndGameManager.get()) end->Destroy();
  if (GUICoinsCounterManager* counter = guiCoinsCounterManager.get()) counter->Destroy();
  if (GUIStreakStarMeterManager* star = guiStreakStarMeterManager.get()) star->Destroy();
  if (GUIStarStorageManager* stars = guiStarStorageManager.get()) stars->Destroy();
  if (MenuPanel* panel = menuPanel.get()) panel->Destroy();
  if (GUICardsPlateManager* plate = guiCardsPlateManager.get()) plate->Destroy();
  if (GUIRoundInfoView* info = roundInfo.get()) info->Destroy();
  // Flying items and pop-ups still in the air go with the HUD.
  if (Platform::SceneObject* overlay = Overlay.get()) overlay->DestroyChildren();
}

// ---- the HUD as the screen holds it ----

std::shared_ptr<RoundHud> RoundHud::Create(RadevoGameScreen& screen, GameHudFactory& factory) {
  Platform::SceneObject* made = factory.CreateHudElement(kTemplate, &screen.gameObject());
  auto* manager = made ? made->GetComponent<RadevoGameHUDManager>() : nullptr;
  if (!manager) {
    Platform::Log::Error(kRadevoGameHUDManagerArea,
                         std::string("the HUD template ") + kTemplate + " could not be made; the round has no HUD");
    // The template can be made and still lack the manager component. That object is removed again,
    // so no unbound HUD is left on the screen, and the caller gets null.
    if (made) Platform::SceneObject::Destroy(made);
    return nullptr;
  }
  // The HUD sorts by its layer with the round's cards and the dialogs in the screen's camera; as an
  // overlay it would draw over every dialog and its backdrop.
  if (auto* canvas = made->GetComponent<Platform::Canvas>(); canvas && UiServices::mainCamera.get()) {
    // Without a canvas or a main camera this block is skipped, and the HUD keeps the render mode
    // and layer of its template.
    canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(UiServices::mainCamera.get());
    made->SetLayer(DialogShadow::kLayerUI);
  }
  std::shared_ptr<RoundHud> hud(new RoundHud());
  hud->root_ = made->handle();
  hud->manager_ = Platform::SceneObject::HandleOf(manager);
  // The card plate has a template of its own and is made as a child of the HUD. If that fails the
  // round goes on without it, since InjectInto, HideCardPlate and Destroy check the handle.
  if (Platform::SceneObject* holder = factory.CreateHudElement(kCardHolder, made)) {
    manager->guiCardsPlateManager = Platform::SceneObject::HandleOf(holder->GetComponent<GUICardsPlateManager>());
  }
  // The meter stores the factory's address, so the factory has to live as long as the meter uses
  // it.
  if (GUIStreakMeterView* meter = manager->guiStreakMeterManager.get()) meter->factory = &factory;
  // Done before the first InjectInto, so no helper button shows before it is known whether it has
  // a price and is unlocked.
  manager->HideUIByDefault();
  // The HUD's pooled effect views, sized by their configuration and warmed up now.
  GameConfigsFactory* configs = screen.configs();
  hud->poolableAnimations_ = std::make_shared<PoolableAnimationsFactory>(
      kPoolableObjectsConfig, GameHudFactory::kAssetType, [configs]() -> std::shared_ptr<PoolableObjectsConfig> {
        // The configuration is fetched when the pool asks for it, through a plain pointer, so the
        // configs must still exist then. A screen without configs yields null.
        return configs ? configs->GetConfig<PoolableObjectsConfig>() : nullptr;
      });
  auto pool = Platform::SceneObject::Create("PooledViews", made);
  pool->AddComponent<Platform::RectTransform>();
  // The container and both built templates are handed over before InitPool, which starts the
  // warm-up and needs to know what to make and where to put it.
  hud->poolableAnimations_->SetPoolContainer(pool.get());
  hud->poolableAnimations_->AddBuiltTemplate(PoolableAnimationsFactory::BonusForUnusedCard);
  hud->poolableAnimations_->AddBuiltTemplate(PoolableAnimationsFactory::GameXpGain);
  hud->poolableAnimations_->InitPool(HostOf(manager));
  hud->dialogs_ = std::make_unique<RoundEndDialogs>(manager->guiCurrencyStorageManager, manager->guiStarStorageManager,
                                                    Platform::SceneObject::HandleOf(&screen));
  return hud;
}

// The qualified call spells out that no override in a derived class runs from a destructor. After
// an explicit Destroy it returns at once.
RoundHud::~RoundHud() { RoundHud::Destroy(); }

StreakViews RoundHud::Views() {
  // The result holds plain pointers that are valid only while the HUD lives, so ask again instead
  // of storing them. With the manager gone all fields stay at their defaults.
  StreakViews v;
  if (RadevoGameHUDManager* m = manager_.get()) {
    v.meter = m->guiStreakMeterManager.get();
    v.currencySafe = m->guiCurrencyStorageManager.get();
    v.starCounter = m->guiStarStorageManager.get();
  }
  return v;
}

ICurrencySafe* RoundHud::CurrencySafe() {
  RadevoGameHUDManager* m = manager_.get();
  return m ? m->guiCurrencyStorageManager.get() : nullptr;
}

IRoundEndDialogs* RoundHud::Dialogs() { return dialogs_.get(); }

AnimationFactoryPtr RoundHud::StreakAnimationFactory(AnimationFactoryPtr rules) {
  RadevoGameHUDManager* m = manager_.get();
  // Without a HUD the rules' own factory is returned unwrapped, so the streak still runs, just
  // without the HUD's views.
  if (!m) return rules;
  auto factory = std::make_shared<RadevoStreakAnimationFactory>(std::move(rules), m->guiStreakMeterManager,
                                                                m->guiStreakStarMeterManager, m->guiStarStorageManager);
  // The won stars fly over the HUD's overlay, on the HUD's own frame clock.
  if (!flyingStars_) flyingStars_ = std::make_shared<FlyingPointsViews>();
  // The flying star views are made at the first call and shared by the factories of later calls.
  factory->SetStarFlight(m->Overlay, flyingStars_, HostOf(m));
  return factory;
}

void RoundHud::InjectInto(RadevoGameScreen& screen) {
  if (RadevoGameHUDManager* m = manager_.get()) m->InjectInto(screen);
}

void RoundHud::ShowUI(const std::string& dialogName, bool show) {
  if (RadevoGameHUDManager* m = manager_.get()) m->ShowUI(dialogName, show);
}

void RoundHud::HideUI(const std::string& owner) {
  if (RadevoGameHUDManager* m = manager_.get()) m->HideUI(owner);
}

void RoundHud::HideCardPlate() {
  RadevoGameHUDManager* m = manager_.get();
  if (GUICardsPlateManager* plate = m ? m->guiCardsPlateManager.get() : nullptr) plate->Hide();
}

Platform::SceneObject* RoundHud::Overlay() {
  RadevoGameHUDManager* m = manager_.get();
  return m ? m->Overlay.get() : nullptr;
}

Platform::SceneObject* RoundHud::WildCardButton() {
  RadevoGameHUDManager* m = manager_.get();
  auto* button = m ? m->guiUseWildCardManager.get() : nullptr;
  return button ? &button->gameObject() : nullptr;
}

bool RoundHud::IsShown() const {
  const RadevoGameHUDManager* m = manager_.get();
  return m && m->uiShown();
}

void RoundHud::LockInput(bool isLock) {
  Platform::SceneObject* root = root_.get();
  if (!root) return;
  // The HUD canvas's raycaster: a group that lets every touch through while locked, so the
  // buttons still drawn under a dialog (undo, the boosters, the end of the round) take none.
  auto* group = root->GetComponent<Platform::CanvasGroup>();
  // The group is added at the first lock or unlock if the template has none, and reused
  // afterwards.
  if (!group) group = root->AddComponent<Platform::CanvasGroup>();
  // The sense is reversed: locking means that the group stops blocking raycasts, so touches pass
  // through the HUD.
  group->SetBlocksRaycasts(!isLock);
  RadevoGameHUDManager* m = manager_.get();
  GUICoinsCounterManager* counter = m ? m->guiCoinsCounterManager.get() : nullptr;
  // The coin counter's button is also switched by itself, in step with the group, so unlocking
  // must run through here to make it usable again.
  if (Platform::Button* button = counter ? counter->button.get() : nullptr) button->SetInteractable(!isLock);
}

AnimationPtr RoundHud::EffectAnimation(const BaseAction::ActionPtr& action) {
  RadevoGameHUDManager* m = manager_.get();
  // Null tells the caller that the HUD has no animation for this action. That holds for a missing
  // action, a missing manager, other action types and a streak action without matching data.
  if (!action || !m) return nullptr;
  // The deck keeps its cards while a drawn wild card lies open: the player is told to play it.
  if (action->type == FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD && m->notice)
    return std::make_shared<ShowHudNoticeAnimation>(m->notice, HudTexts::Localize("hud_wild_card_first"));
  // A wild-card notice also ends up here when the HUD has no notice view, and then yields null
  // like other unhandled types.
  if (action->type != StreakActionTypes::SHOW_STREAK_LENGTH_POPUP) return nullptr;
  const auto* data = action->DataAs<ShowStreakLengthPopUpData>();
  if (!data) return nullptr;
  return std::make_shared<ShowStreakLengthPopUp>(*data, m->guiStreakMeterManager);
}

void RoundHud::EnableHideUiManager(bool enable) {
  if (RadevoGameHUDManager* m = manager_.get()) m->EnableHideUiManager(enable);
}

void RoundHud::DisableAddingCards() {
  if (RadevoGameHUDManager* m = manager_.get()) m->DisableAddingCards();
}

IHudCoinCounter* RoundHud::CoinCounter() {
  RadevoGameHUDManager* m = manager_.get();
  return m ? m->guiCoinsCounterManager.get() : nullptr;
}

void RoundHud::Destroy() {
  if (destroyed_) return;
  // Set before the work starts, so a call that comes back here during the teardown, or later from
  // the destructor, finds nothing left to do.
  destroyed_ = true;
  // The dialogs go first because they were made with handles to the manager's safe and star
  // counter. The manager follows while its parts still exist, and the root comes last.
  if (dialogs_) dialogs_->Destroy();
  if (RadevoGameHUDManager* m = manager_.get()) m->Destroy();
  if (Platform::SceneObject* root = root_.get()) Platform::SceneObject::Destroy(root);
  // With the root handle cleared, a late LockInput returns early instead of adding a group to a
  // destroyed object.
  root_ = {};
}

}  // namespace Tillbrook::Game

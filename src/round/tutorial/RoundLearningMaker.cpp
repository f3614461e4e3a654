/*
 * Gathers what a round's tutorial needs from the screen and the wiring and returns a learning
 * manager built on it, or null when the rules or the action queue are absent. The round's managers
 * are copied into the context once, while the HUD, its buttons, the card views and the phantoms
 * are reached through closures that run when a tip or a behaviour asks. Those closures hold engine
 * handles or weak pointers, so a part that is gone by then gives a fallback answer instead of a
 * dead object. The manager also holds the container of the phantom cards.
 */
#include "round/tutorial/RoundLearningMaker.h"

#include "core/RoutineManager.h"
#include "game/table/CardContainer.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/StreakAnimationManager.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/table/CardView.h"
#include "round/tutorial/RoundLearning.h"

namespace Tillbrook::Game {

namespace {

// The tutorial's phantoms go with it from the container they hang in (world positions, over the table).
class RoundLearningWithPhantoms : public RadevoGameLearningManager {
 public:
  RoundLearningWithPhantoms(RoundLearningContext context, RoundTipPlaces places, std::shared_ptr<CardContainer> phantoms)
      : RadevoGameLearningManager(std::move(context), std::move(places)), phantoms_(std::move(phantoms)) {}
  // Ends the tutorial before its cards go, because a running demonstration still uses its
  // phantoms; the base destructor runs after this body, too late for that order. DestroyCards then
  // empties the whole container, even when it is the round's own phantom overlay.
  ~RoundLearningWithPhantoms() override {
    RadevoGameLearningManager::Destroy();
    if (phantoms_) phantoms_->DestroyCards();
  }

 private:
  // When the screen has no phantom overlay, this is the one lasting owner of the container:
  // makePhantom holds it weakly and would return null without it.
  std::shared_ptr<CardContainer> phantoms_;
};

}  // namespace

std::shared_ptr<IRoundLearning> MakeRoundLearning(RadevoGameScreen& screen, const RoundLearningWiring& wiring) {
  if (!wiring.rules || !screen.actionManager()) return nullptr;
  RoundLearningContext c;
  c.actions = screen.actionManager();
  c.undo = screen.undoManager();
  c.host = HostOf(screen.routineManager());
  c.cardQueue = screen.cardsAnimationManager();
  c.streakQueue = screen.streakAnimationManager();
  c.cards = screen.cardStorage();
  c.unlocked = screen.unlockedCardManager();
  c.openDeck = screen.openDeckManager();
  c.mechanics = screen.mechanicsManager();
  c.session = screen.gameSessionModel();
  c.rules = wiring.rules;
  auto hud = std::dynamic_pointer_cast<RoundHud>(screen.hud());
  Platform::Handle<RadevoGameHUDManager> manager =
      hud && hud->manager() ? Platform::SceneObject::HandleOf(hud->manager()) : Platform::Handle<RadevoGameHUDManager>{};
  // With no HUD manager the HUD counts as shown, so its absence does not hold tips back. A button
  // that is gone, by contrast, counts as not inited below.
  c.hudShown = [manager] {
    const RadevoGameHUDManager* m = manager.get();
    return !m || m->uiShown();
  };
  std::weak_ptr<GUIUseWildCardManager> wild = screen.wildCardButton();
  std::weak_ptr<GUIUndoManager> undo = screen.undoButton();
  std::weak_ptr<GUIAddCardsManager> extra = screen.addCardsButton();
  c.wildCardButtonInited = [wild] {
    auto w = wild.lock();
    return w && w->IsInited();
  };
  c.undoButtonInited = [undo] {
    auto u = undo.lock();
    return u && u->IsInited();
  };
  c.extraCardsButtonInited = [extra] {
    auto e = extra.lock();
    return e && e->IsInited();
  };
  c.pendingCoins = wiring.pendingCoins;
  c.currentGladeId = wiring.currentGladeId;
  c.completedLevels = wiring.completedLevels;
  c.cohort = wiring.cohort;
  c.send = wiring.send;

  RoundTipPlaces places;
  places.tips = wiring.tips;
  places.touches = wiring.touches;
  if (RadevoGameHUDManager* m = manager.get()) places.overlay = m->Overlay;
  places.hud = [manager](RoundTipPlaces::Hud where) -> Platform::SceneObject* {
    RadevoGameHUDManager* m = manager.get();
    if (!m) return nullptr;
    using H = RoundTipPlaces::Hud;
    auto object = [](auto handle) -> Platform::SceneObject* {
      auto* c = handle.get();
      return c ? &c->gameObject() : nullptr;
    };
    switch (where) {
      case H::CoinsAnchor: {
        // The anchor inside the coin storage is preferred; without it the tip points at the whole
        // widget, and at nothing when that is missing too.
        GUICurrencyStorageManager* safe = m->guiCurrencyStorageManager.get();
        return safe && safe->anchor_.get() ? safe->anchor_.get() : object(m->guiCurrencyStorageManager);
      }
      case H::StreakMeter: return object(m->guiStreakMeterManager);
      case H::OpenDeck: return object(m->guiCardsPlateManager);
      case H::WildCardButton: return object(m->guiUseWildCardManager);
      case H::UndoButton: return object(m->guiUndoManager);
      case H::ExtraCardsButton: return object(m->guiAddCardsManager);
    }
    return nullptr;
  };
  Platform::Handle<CardViewLayer> views =
      screen.cardViewLayer() ? Platform::SceneObject::HandleOf(screen.cardViewLayer()) : Platform::Handle<CardViewLayer>{};
  auto toScreen = wiring.screenPointOf;
  places.screenPointOfWorld = toScreen;
  // The drawn object's position wins over the card's own WorldPosition, which serves a card that
  // has no view. The result is empty when there is no projection to the screen or the projection
  // gives none.
  places.screenPointOf = [views, toScreen](const BaseCard& card) -> std::optional<Platform::Vector2> {
    if (!toScreen) return std::nullopt;
    CardViewLayer* layer = views.get();
    Platform::SceneObject* object = layer ? layer->ObjectOf(card) : nullptr;
    return toScreen(object ? object->transform().position() : card.WorldPosition());
  };
  // The tips' phantom cards are drawn in the round's phantom overlay, over the cards they copy; a
  // round without layers keeps them in a container of their own.
  std::shared_ptr<CardContainer> phantoms = screen.layers() ? screen.layers()->phantomOverlay : nullptr;
  if (!phantoms) phantoms = std::make_shared<BaseCardLayer>();
  std::weak_ptr<CardStorage> storage = screen.cardStorage();
  std::weak_ptr<CardContainer> container = phantoms;
  places.makePhantom = [storage, container](const BaseCard& card, bool blank) -> CardPtr {
    auto s = storage.lock();
    auto parent = container.lock();
    if (!s || !parent || !card.Model()) return nullptr;
    // The id, type and features are changed on a clone, so the round's card keeps its own. A blank
    // phantom gets an empty value and is not opened, so a deck card's phantom does not give away
    // the card.
    auto model = card.Model()->Clone();
    model->id = 0;  // a card of its own, never one of the round's
    model->cardType = CARD_TYPE::PHANTOM_CARD;
    model->features = Features{};
    if (blank) model->SetCardValue(std::make_shared<CardValueModel>());
    CardPtr phantom = s->CreateCard(model, parent);
    if (!phantom) return nullptr;
    phantom->PutInPlace(card.WorldPosition());
    phantom->SetScale(card.Scale());
    if (!blank) phantom->Open();
    phantom->TouchDisable();
    phantom->SetOrderIndex(100);
    return phantom;
  };
  return std::make_shared<RoundLearningWithPhantoms>(std::move(c), std::move(places), std::move(phantoms));
}

}  // namespace Tillbrook::Game

#include "app/GamePlayer.h"

#include "economy/market/TestStoreSheet.h"

#include <array>
#include <string_view>

#include "app/AdsWiring.h"
#include "app/AppManager.h"
#include "core/SceneLockManager.h"
#include "economy/market/PiggyBankDialogs.h"
#include "economy/market/TestStoreSheet.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "events/battlepass/GoldenTicketMediator.h"
#include "events/decor/DecorDialogs.h"
#include "events/decor/DecorScreen.h"
#include "events/slots/SlotsScreen.h"
#include "events/slotsforgold/SlotsForGoldDialog.h"
#include "events/vegetables/VegetablesViews.h"
#include "game/table/CardStorage.h"
#include "game/table/TapRules.h"
#include "game/table/UnlockedCardManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/table/CardView.h"
#include "tutorial/Tips.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {

void GamePlayer::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Step(kFrameSeconds);
}

std::string GamePlayer::ActiveScene() const {
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens ? screens->ActiveScene().value_or(std::string()) : std::string();
}

RadevoGameScreen* GamePlayer::Round() const {
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens ? dynamic_cast<RadevoGameScreen*>(screens->ActiveScreen()) : nullptr;
}

RadevoLevelMapScreen* GamePlayer::Map() const {
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens ? dynamic_cast<RadevoLevelMapScreen*>(screens->ActiveScreen()) : nullptr;
}

BaseDialog* GamePlayer::TopDialog() const {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  return dialogs ? dialogs->GetCurrentDialog() : nullptr;
}

bool GamePlayer::RoundWaitsForPlayer() const {
  RadevoGameScreen* round = Round();
  if (!round || !round->IsStarted() || !round->Initialized() || round->IsAnimating()) return false;
  if (SceneLockManager* lock = AppManager::sceneLockManager.get(); lock && lock->IsLockedTouch()) return false;
  // Back from another screen, the map is set up under the loading cover before the cover goes:
  // a tap meanwhile lands on the cover.
  if (ScreenManager* screens = AppManager::ScreenManager.get(); screens && screens->SceneSwitchInProcess()) return false;
  return true;
}

Platform::Button* GamePlayer::HarvestLessonButton() const {
  RadevoLevelMapScreen* map = Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  Platform::SceneObject* overlay = hud ? hud->Overlay.get() : nullptr;
  if (!overlay) return nullptr;
  for (auto* tip : overlay->GetComponentsInChildren<TipWithHint>())
    if (tip->gameObject().name() == TutorialFactory::TipOfButtonHarvest) {
      MapScreenFeature* feature = map->harvest();
      IMapHarvest* harvest = feature ? feature->Harvest() : nullptr;
      return harvest ? harvest->HarvestButton() : nullptr;
    }
  return nullptr;
}

bool GamePlayer::MapWaitsForPlayer() const {
  RadevoLevelMapScreen* map = Map();
  if (!map || !map->Initialized() || !map->playButton() || !map->playButton()->IsInteractable()) return false;
  if (SceneLockManager* lock = AppManager::sceneLockManager.get(); lock && lock->IsLockedTouch()) return false;
  // Back from another screen, the map is set up under the loading cover before the cover goes:
  // a tap meanwhile lands on the cover.
  if (ScreenManager* screens = AppManager::ScreenManager.get(); screens && screens->SceneSwitchInProcess()) return false;
  return true;
}

std::optional<Platform::Vector2> GamePlayer::ScreenPointOf(const BaseCard& card) const {
  RadevoGameScreen* round = Round();
  return round ? round->ScreenPointOf(card) : std::nullopt;
}

Platform::Vector2 GamePlayer::ScreenPointOf(const Platform::RectTransform& rect) {
  return Platform::RectTransformUtility::CentreOnScreen(rect);
}

void GamePlayer::TapAt(Platform::Vector2 screen) {
  Platform::PressPointer(window_, true, screen);
  Step();
  Platform::PressPointer(window_, false, screen);
  Step();
}

bool GamePlayer::TapCard(const CardPtr& card) {
  if (!card) return false;
  const auto point = ScreenPointOf(*card);
  if (!point) return false;
  TapAt(*point);
  return true;
}

bool GamePlayer::TapButton(Platform::Button& button) {
  auto* rect = button.gameObject().GetComponent<Platform::RectTransform>();
  if (!rect) return false;
  TapAt(ScreenPointOf(*rect));
  return true;
}

const char* GamePlayer::MoveName(Move move) {
  switch (move) {
    case Move::Wait: return "wait";
    case Move::Card: return "card";
    case Move::Deck: return "deck";
    case Move::Dialog: return "dialog";
    case Move::Map: return "map";
    case Move::GiveUp: return "give up";
  }
  return "?";
}

namespace {

// The buttons a player going on presses, best first.
constexpr std::array<std::string_view, 8> kGoingOn = {DialogButtonActionTypes::COLLECT,
                                                      DialogButtonActionTypes::CONTINUE,
                                                      DialogButtonActionTypes::OK,
                                                      DialogButtonActionTypes::YES,
                                                      DialogButtonActionTypes::APPLY,
                                                      DialogButtonActionTypes::COLLECT_2,
                                                      kStartGameAction,
                                                      DialogButtonActionTypes::CLOSE};

// Where the action stands in the going-on order (kGoingOn.size(): not a going-on action). The piggy
// bank's dialogs name their buttons in their own words.
size_t GoingOnRank(const std::string& action) {
  for (size_t i = 0; i < kGoingOn.size(); ++i)
    if (action == kGoingOn[i]) return i;
  if (const auto jar = PiggyBankDialogActionByName(action)) {
    if (*jar == PiggyBankDialogActions::Collect) return 0;
    if (*jar == PiggyBankDialogActions::Continue) return 1;
    if (*jar == PiggyBankDialogActions::CloseMainDialog || *jar == PiggyBankDialogActions::CloseInfoDialog)
      return kGoingOn.size() - 1;
  }
  return kGoingOn.size();
}

}  // namespace

bool GamePlayer::LeaveTheGarden() {
  // The garden's screen is left by its back button (it takes it once the screen has settled).
  if (auto* garden =
          AppManager::ScreenManager.get() ? dynamic_cast<DecorScreen*>(AppManager::ScreenManager->ActiveScreen()) : nullptr)
    if (auto* mediator = garden->mediator(); mediator && mediator->canExit() && !mediator->touchDisabled())
      if (DecorScreenHUD* hud = garden->hud())
        for (DialogButton* b : hud->Buttons())
          if (b->buttonAction() && b->buttonAction()->GetAction() == DialogButtonActionTypes::CLOSE && b->button()) {
            TapButton(*b->button());
            return true;
          }
  return false;
}

bool GamePlayer::LeaveTheSlotMachine() {
  auto* machine =
      AppManager::ScreenManager.get() ? dynamic_cast<SlotsScreen*>(AppManager::ScreenManager->ActiveScreen()) : nullptr;
  if (!machine || !machine->Initialized() || machine->Busy() || !machine->hud() ||
      AppManager::ScreenManager->SceneSwitchInProcess())
    return false;
  DialogButton* back = machine->hud()->backButton.get();
  Platform::Button* button = back ? back->button() : nullptr;
  if (!button || !button->IsInteractable()) return false;
  TapButton(*button);
  return true;
}

Platform::Button* GamePlayer::GoingOnButton(BaseDialog& dialog) {
  // A player going on with the levels closes the garden's welcome and the coin slots (each a choice
  // of its own), lets the golden ticket's offer go (a purchase is too) and leaves the vegetables'
  // garden as it is (a pour or a harvest is the player's own choice).
  const char* away = dialog.ClassName() == DecorWelcomeDialog::kClassName ||
                             dialog.ClassName() == SlotsForGoldDialog::kClassName ||
                             dialog.ClassName() == VegetablesDialog::kClassName
                         ? DialogButtonActionTypes::CLOSE
                     : dialog.ClassName() == GoldenTicketDialog::kClassName ? "CANCEL"
                                                                            : nullptr;
  if (away)
    for (DialogButton* b : dialog.gameObject().GetComponentsInChildren<DialogButton>(false))
      if (b->buttonAction() && b->buttonAction()->GetAction() == away && b->button() && b->button()->IsInteractable())
        return b->button();
  Platform::Button* fallback = nullptr;
  size_t best = kGoingOn.size();
  Platform::Button* chosen = nullptr;
  for (DialogButton* b : dialog.gameObject().GetComponentsInChildren<DialogButton>(false)) {
    Platform::Button* button = b->button();
    if (!button || !button->IsInteractable()) continue;
    if (!fallback) fallback = button;
    const size_t rank = GoingOnRank(b->buttonAction() ? b->buttonAction()->GetAction() : std::string());
    if (rank < best) {
      best = rank;
      chosen = button;
    }
  }
  if (chosen || fallback) return chosen ? chosen : fallback;
  // A chest reward dialog is opened with a tap on its chest before its collect button comes.
  if (auto* chest = dynamic_cast<ChestRewardDialog*>(&dialog); chest && chest->state() == ChestRewardDialog::State::WaitingForTap)
    if (Platform::SceneObject* tap = chest->TapToOpenButton.get(); tap && tap->activeInHierarchy())
      if (auto* button = tap->GetComponent<Platform::Button>(); button && button->IsInteractable()) return button;
  return nullptr;
}

Platform::Button* GamePlayer::GiveUpButton(RadevoGameScreen& round) {
  auto hud = std::dynamic_pointer_cast<RoundHud>(round.hud());
  GameHUDManager* m = hud ? hud->manager() : nullptr;
  if (!m) return nullptr;
  if (GUIEndGameButton* end = m->guiEndGameManager.get(); end && end->gameObject().activeInHierarchy())
    if (Platform::Button* b = end->button.get(); b && b->IsInteractable()) return b;
  MenuPanel* panel = m->menuPanel.get();
  if (!panel) return nullptr;
  if (panel->isOpen()) {
    Platform::Button* exit = panel->ButtonOf(MenuPanel::MenuButtons::Exit);
    return exit && exit->gameObject().activeInHierarchy() ? exit : nullptr;
  }
  Platform::SceneObject* menu = m->menuButton.get();
  return menu && menu->activeInHierarchy() ? menu->GetComponent<Platform::Button>() : nullptr;
}

std::vector<TipWithHint*> GamePlayer::MapTips() {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  Platform::SceneObject* tips = dialogs ? dialogs->gameObject().Find("MapTips") : nullptr;
  return tips ? tips->GetComponentsInChildren<TipWithHint>() : std::vector<TipWithHint*>{};
}

Platform::Button* GamePlayer::ShownTestStoreBuyButton() {
  AppManager* app = AppManager::Instance();
  if (!app) return nullptr;
  for (TestStoreSheet* sheet : app->gameObject().GetComponentsInChildren<TestStoreSheet>())
    if (sheet->IsShown()) return sheet->buyButton();
  return nullptr;
}

Platform::Button* GamePlayer::ShownTipShade() {
  for (TipWithHint* tip : MapTips()) {
    if (!tip->gameObject().activeInHierarchy() || tip->IsPlaying()) continue;
    LightPointer* pointer = tip->lightPointer.get();
    Platform::RectTransform* shade = pointer ? pointer->LeftTop.get() : nullptr;
    if (Platform::Button* button = shade ? shade->gameObject().GetComponent<Platform::Button>() : nullptr) return button;
  }
  return nullptr;
}

GamePlayer::Move GamePlayer::PlayStep() {
  // An ad on show is watched to its end and closed, as a player does.
  if (Platform::Ads::WindowAdScreen* ad = CurrentAdScreen(); ad && ad->IsShowing()) {
    Platform::SceneObject* close = ad->closeButton();
    if (auto* button = close && close->activeInHierarchy() ? close->GetComponent<Platform::Button>() : nullptr) {
      TapButton(*button);
      return Move::Dialog;
    }
    Step();
    return Move::Wait;
  }
  // The test store asks before each purchase: the player bought on purpose, so they confirm it.
  if (Platform::Button* buy = ShownTestStoreBuyButton()) {
    TapButton(*buy);
    return Move::Dialog;
  }
  // A tip over the map or a dialog waits for the player's touch before anything else is taken.
  if (Platform::Button* shade = ShownTipShade()) {
    TapButton(*shade);
    return Move::Map;
  }
  if (BaseDialog* dialog = TopDialog()) {
    // A new booster introduced in the level-start dialog is taken along first (Play waits for it).
    if (auto* start = dynamic_cast<LevelStartDialog*>(dialog))
      if (DialogButton* introduced = start->IntroducedBoosterButton(); introduced && introduced->button()) {
        TapButton(*introduced->button());
        return Move::Dialog;
      }
    if (Platform::Button* button = GoingOnButton(*dialog)) {
      TapButton(*button);
      return Move::Dialog;
    }
    Step();
    return Move::Wait;
  }
  // The harvest's lesson waits for the harvest button: the player gathers the harvest.
  if (Platform::Button* harvest = HarvestLessonButton()) {
    TapButton(*harvest);
    return Move::Map;
  }
  if (MapWaitsForPlayer()) {
    TapButton(*Map()->playButton());
    return Move::Map;
  }
  if (LeaveTheGarden()) return Move::Map;
  if (LeaveTheSlotMachine()) return Move::Map;
  // A tip of a round whose end is decided (an event's hint before the win's finale) holds the
  // finale until the player touches it away, clear of every button.
  if (RadevoGameScreen* ended = Round(); ended && ended->endGameManager() && ended->endGameManager()->gameFinished())
    for (TipWithHint* tip : ended->gameObject().GetComponentsInChildren<TipWithHint>())
      if (tip->gameObject().activeInHierarchy()) {
        TapAt({20, 20});
        return Move::Wait;
      }
  if (!RoundWaitsForPlayer()) {
    Step();
    return Move::Wait;
  }
  RadevoGameScreen* round = Round();
  if (round->endGameManager() && round->endGameManager()->gameFinished()) {
    Step();
    return Move::Wait;
  }
  if (auto unlocked = round->unlockedCardManager()) {
    for (const auto& card : unlocked->GetAvailableNeighborCardsForHand())
      if (card && card->IsTouchEnabled() && card->IsActive() && TapCard(card)) return Move::Card;
    // A net that holds only its own card tears with the open card before a draw is spent.
    if (auto storage = round->cardStorage(); storage && storage->HasAnyCards(TypesOfCardPlaces::OPEN_DECK))
      for (const auto& card : unlocked->GetAvailableLockedCards())
        if (card && card->Model() && HeldOnlyByItsNet(*card->Model()) && card->IsTouchEnabled() && card->IsActive() &&
            TapCard(card))
          return Move::Card;
  }
  if (auto storage = round->cardStorage()) {
    CardPtr top;
    if (storage->TryGetLastCard(TypesOfCardPlaces::DECK, top) && top->IsTouchEnabled() && TapCard(top)) return Move::Deck;
  }
  // Nothing to play: the end-round button, else the menu's exit, as a player ends the round.
  if (Platform::Button* button = GiveUpButton(*round)) {
    TapButton(*button);
    return Move::GiveUp;
  }
  if (!round->hud() && round->menu()) {
    round->menu()->Exit();
    Step();
    return Move::GiveUp;
  }
  Step();
  return Move::Wait;
}

}  // namespace Tillbrook::Game

/*
 * Subscribes to the engine's late frame phase and reports what it sees there as text lines. Each
 * frame it first writes the touches that began or ended, then builds one line of text describing
 * the table and writes it only if it differs from the text kept from the frame before. That text
 * serves both as output and as the comparison key, so a value that varies every frame would print
 * a line every frame. Positions pass through one conversion to window pixels, so touches, cards
 * and buttons can be compared directly.
 */
#include "app/TableTapLog.h"

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>

#include "app/GamePlayer.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/table/RoundModel.h"
#include "ui/framework/BaseDialog.h"

namespace Tillbrook::Game {

namespace {

class TableTapLogImpl final : public TableTapLog {
 public:
  TableTapLogImpl(Platform::Engine& engine, std::ostream& out) : engine_(engine), out_(out), player_(engine) {
    frame_ = engine.lateFramePhase.Subscribe([this] { Observe(); });
  }

 private:
  // Window pixels from the top-left corner, as a tool outside the game taps them.
  std::string At(Platform::Vector2 screen) const {
    std::ostringstream s;
    // Screen y grows upwards here and the log counts from the top, so y is flipped before
    // rounding: in a window 800 high, y = 100 is written as 700.
    s << std::lround(screen.x) << ':' << std::lround(static_cast<float>(engine_.screenHeight()) - screen.y);
    return s.str();
  }

  // Milliseconds of a steady clock: good for the time between two lines, without relation to the
  // time of day.
  static long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

  // Touches go out before the table, so a press and a table change seen in the same frame stand in
  // that order.
  void Observe() {
    for (const Platform::Touch& t : Platform::UiSystem::Get(engine_).input().touches()) {
      if (t.phase == Platform::TouchPhase::Began)
        out_ << "taplog " << Now() << " press " << At(t.position) << '\n';
      else if (t.phase == Platform::TouchPhase::Ended || t.phase == Platform::TouchPhase::Canceled)
        out_ << "taplog " << Now() << (t.phase == Platform::TouchPhase::Ended ? " lift " : " cancel ") << At(t.position) << '\n';
    }
    const std::string table = Table();
    if (table != last_) {
      last_ = table;
      out_ << "taplog " << Now() << " table " << table << '\n';
    }
    // A reader on a pipe would otherwise get the lines late, when the stream's buffer fills.
    out_.flush();
  }

  std::string Table() const {
    std::ostringstream s;
    if (BaseDialog* dialog = player_.TopDialog()) s << "dialog=" << dialog->ClassName() << ' ';
    RadevoGameScreen* round = player_.Round();
    // Outside a started round with card storage the line ends after the dialog, if there is one,
    // and the scene; none of the round's fields follow.
    if (!round || !round->IsStarted() || !round->cardStorage()) {
      s << "scene=" << player_.ActiveScene();
      return s.str();
    }
    const auto storage = round->cardStorage();
    CardPtr top;
    storage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top);
    s << "field=" << storage->CountCards(TypesOfCardPlaces::FIELD) << " deck=" << storage->CountCards(TypesOfCardPlaces::DECK)
      << " open=" << storage->CountCards(TypesOfCardPlaces::OPEN_DECK)
      << " top=" << (top && top->Model() ? std::to_string(top->Model()->id) : "-")
      << " moving=" << (round->IsAnimating() ? 1 : 0);
    if (auto actions = round->actionManager()) {
      const auto lastAction = actions->GetLastAction();
      s << " actions=" << actions->GetActionsCount() << " last=" << (lastAction ? lastAction->type : "-");
    }
    s << " cards=";
    bool first = true;
    if (auto unlocked = round->unlockedCardManager())
      for (const auto& card : unlocked->GetAvailableNeighborCardsForHand()) {
        // A skipped card leaves "first" untouched, so no stray comma is written for it.
        if (!card || !card->Model()) continue;
        // Where the card lies at rest: a card still flying back there is tapped where it lands.
        const auto point = round->ScreenPointOf(*card);
        const auto layer = round->layers() ? round->layers()->GetCardsLayer(card->Model()->layerId) : nullptr;
        const Platform::Camera* camera = Platform::Camera::main();
        if (!point || !layer || !camera) continue;
        const Platform::Vector3 home =
            camera->WorldToScreenPoint(layer->ToWorld(Platform::Vector3(card->Model()->x, card->Model()->y, 0)));
        const Platform::Vector2 rest(home.x, home.y);
        // Both axes must be off by less than one pixel: a card at 400.6:300 with rest 400:300
        // counts as home, one at 401:300 does not.
        const bool there = std::fabs(point->x - rest.x) < 1 && std::fabs(point->y - rest.y) < 1;
        // One entry reads id:x:y:flags, such as 17:412:530:th for a card that takes touches and
        // lies at rest; w means touches are off and f that it is still away from its place.
        s << (first ? "" : ",") << card->Model()->id << ':' << At(rest) << ':' << (card->IsTouchEnabled() ? 't' : 'w')
          << (there ? 'h' : 'f');
        first = false;
      }
    // Still true when there was no unlocked card manager or every card was skipped.
    if (first) s << '-';
    if (const Platform::Camera* camera = Platform::Camera::main(); camera && round->layers() && round->layers()->deck) {
      const Platform::Vector3 deck = camera->WorldToScreenPoint(round->layers()->deck->origin);
      s << " pile=" << At(Platform::Vector2(deck.x, deck.y));
      // A draw over a wild card on the open deck is refused with a notice: no tap for the deck then.
      CardPtr deckTop;
      if (storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop) &&
          JudgeDeckTap(*storage, deckTop) == TapRefusal::WildCardOnTop)
        s << ":wild";
    }
    auto hud = std::dynamic_pointer_cast<RoundHud>(round->hud());
    GameHUDManager* manager = hud ? hud->manager() : nullptr;
    // Writes "-" for a button that has no view, no rectangle or is not active in the hierarchy;
    // otherwise its position and t or w for whether it can be pressed.
    auto buttonAt = [&](const char* name, GUIButton* view) {
      Platform::Button* button = view ? view->button.get() : nullptr;
      auto* rect = button ? button->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
      s << ' ' << name << '=';
      if (!rect || !button->gameObject().activeInHierarchy())
        s << '-';
      else
        s << At(GamePlayer::ScreenPointOf(*rect)) << ':' << (button->IsInteractable() ? 't' : 'w');
    };
    buttonAt("undo", manager ? manager->guiUndoManager.get() : nullptr);
    buttonAt("end", manager ? manager->guiEndGameManager.get() : nullptr);
    return s.str();
  }

  // The engine and the stream are held by reference and must outlive the log.
  Platform::Engine& engine_;
  std::ostream& out_;
  GamePlayer player_;
  Platform::Subscription frame_;
  // Table() is never empty, so the first observed frame always writes a table line.
  std::string last_;
};

}  // namespace

// The caller must keep the returned pointer; dropping it ends the log.
std::unique_ptr<TableTapLog> TableTapLog::Start(Platform::Engine& engine, std::ostream& out) {
  return std::make_unique<TableTapLogImpl>(engine, out);
}

}  // namespace Tillbrook::Game

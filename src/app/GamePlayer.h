#pragma once
// Plays the running game the way a player does: it looks at what the screens show (the round's
// table, the map, the dialog on top) and acts only through the input, a pointer pressed and lifted
// at a screen point: a card is tapped where the camera shows it, a button where its rectangle is.
// Tests use it to tell stories of the assembled game, and the developer build's --autoplay uses its
// bot to play rounds one after another.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"

namespace Platform {
class Button;
class Display;
class Engine;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class BaseDialog;
class RadevoGameScreen;
class RadevoLevelMapScreen;
class TipWithHint;

class GamePlayer {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit GamePlayer(Platform::Engine& engine) : engine_(engine) {}
  // Plays in the display's window where it has one: each press and lift is queued as the window's
  // own mouse event and reaches the game through the window's event pump, as a player's does.
  GamePlayer(Platform::Engine& engine, Platform::Display* window) : engine_(engine), window_(window) {}

  // Frames on the engine's clock.
  void Step(int frames = 1);
  // Steps until the condition holds (true) or the frames run out (false).
  template <class F>
  bool StepUntil(F&& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // What is shown: the active scene's name, the round or the map when their screen is active, and
  // the dialog on top.
  std::string ActiveScene() const;
  RadevoGameScreen* Round() const;
  RadevoLevelMapScreen* Map() const;
  BaseDialog* TopDialog() const;
  // The round has started and waits for the player: no card moves and touches are free.
  bool RoundWaitsForPlayer() const;
  // The map has set itself up and waits for the player: its play button takes a tap and nothing
  // holds the touches (the first visit's zoom does until it ends).
  bool MapWaitsForPlayer() const;
  // The harvest button while the map's harvest lesson waits for it, else none.
  Platform::Button* HarvestLessonButton() const;
  // The tips shown over the map and its dialogs.
  static std::vector<TipWithHint*> MapTips();
  // The shade of a tip on show that waits for a touch on it, or none.
  static Platform::Button* ShownTipShade();
  // The test store's Buy while its purchase sheet is up; none otherwise.
  static Platform::Button* ShownTestStoreBuyButton();

  // Where a card and a UI rectangle are on the screen (pixels, origin lower-left); none when the
  // card has no view.
  std::optional<Platform::Vector2> ScreenPointOf(const BaseCard& card) const;
  static Platform::Vector2 ScreenPointOf(const Platform::RectTransform& rect);

  // A pointer pressed at the point in one frame and lifted in the next (in the window, when the
  // player plays in one).
  void TapAt(Platform::Vector2 screen);
  bool TapCard(const CardPtr& card);
  bool TapButton(Platform::Button& button);

  // The interactable button of the dialog that a player going on presses (collect, continue, OK,
  // yes, apply, close, in this order of preference; else its first button; a chest reward dialog
  // waiting for its tap: the chest), or none.
  // Taps the garden's back button once its screen has settled; false while it cannot be left yet.
  bool LeaveTheGarden();
  // Taps the slot machine's back button once its screen has settled (a player going on with the
  // levels leaves the machine the slot run's flows bring); false while it cannot be left yet.
  bool LeaveTheSlotMachine();
  static Platform::Button* GoingOnButton(BaseDialog& dialog);

  // The HUD's button a player giving up a round presses next: the end-round button when it shows,
  // else the menu's exit (the menu button first while the menu is closed); none without a HUD.
  static Platform::Button* GiveUpButton(RadevoGameScreen& round);

  enum class Move { Wait, Card, Deck, Dialog, Map, GiveUp };
  static const char* MoveName(Move move);
  // One decision of the bot: a player going on answers the top dialog with its going-on button,
  // plays a card one rank from the open card, else turns the deck, presses play on the map and,
  // with nothing left to play, ends the round. Wait when the game is busy.
  Move PlayStep();

 private:
  Platform::Engine& engine_;
  Platform::Display* window_ = nullptr;
};

}  // namespace Tillbrook::Game

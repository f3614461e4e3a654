#pragma once
// What the round needs to know of one kind of action, declared once beside the kind's type
// constant: how undo treats it, whether it takes part in the end of the round, and which playing
// card animations a new animation of the kind cuts short. The undo rules, the animation stop
// rules and the end of the round read these descriptors instead of keeping lists of their own.
//
// Registration: the translation unit that defines a kind's type constant (or its action class)
// registers its descriptors with an ActionKindRegistrar. That unit is one the linker keeps
// wherever an action of the kind can be made (it holds the action class's out-of-line members or
// an operation its owner calls), so a static library never drops a descriptor its actions need.
#include <string_view>
#include <vector>

namespace Tillbrook::Game {

struct ActionKind {
  std::string_view type = {};

  // ---- undo ----
  // Undo drops a logged action of the kind without taking it back, and walks on.
  bool neverUndone = false;
  // Taking the action back takes the action before it back too.
  bool undoWithPrevious = false;
  // A logged action of the kind makes the undo button available.
  bool makesUndoAvailable = false;
  // Undo never goes behind it (the level's set-up, a wild card taken, a start booster).
  bool undoEdge = false;
  // Undo takes it back, and it makes the button available, only as an ordinary drop (not one
  // made by a booster or an event).
  bool undoOnlyAsOrdinaryDrop = false;

  // ---- the end of the round ----
  // After a card action of the kind the round checks whether it is won.
  bool finishesRound = false;
  // The win waits until no animation of the kind plays or waits on the card and streak queues.
  bool roundEndWaitsForIt = false;
  // Why the kind is in one of the two lists above and not the other, where that is on purpose.
  std::string_view roundEndNote = {};

  // ---- animation stop rules ----
  // The playing card animations (by their action types) that a new animation of this kind cuts
  // short when both move a card in common; the second list when the new one is an undo.
  std::vector<std::string_view> stopsPlaying = {};
  std::vector<std::string_view> stopsPlayingOnUndo = {};
};

class ActionKinds {
 public:
  // The descriptor of the type, or none when no descriptor was registered for it.
  static const ActionKind* Find(std::string_view type);
  // The descriptor of the type; a kind that declares nothing for an unknown type.
  static const ActionKind& Of(std::string_view type);
  // Every registered descriptor, in no particular order.
  static std::vector<const ActionKind*> All();

  // Adds the descriptor (which must live for the whole program). A second descriptor for a type
  // already known is refused with an error in the log: a kind is declared once.
  static bool Register(const ActionKind& kind);
  // Takes a descriptor away again (tests that declare kinds of their own).
  static void Unregister(const ActionKind& kind);
};

// Registers descriptors during static initialisation.
struct ActionKindRegistrar {
  template <std::size_t N>
  explicit ActionKindRegistrar(const ActionKind (&kinds)[N]) {
    for (const auto& kind : kinds) ActionKinds::Register(kind);
  }
  explicit ActionKindRegistrar(const ActionKind& kind) { ActionKinds::Register(kind); }
};

}  // namespace Tillbrook::Game

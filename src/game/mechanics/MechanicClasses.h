#pragma once
// Which mechanic kinds this build can run. A level that names a kind without a class would be laid
// out and then never progress (a door level never brings its next pattern in), so the level check
// refuses it. A mechanic's class registers its kind from its own source file:
//
//   namespace { const Tillbrook::Game::MechanicClasses::Registration kDoor(Tillbrook::Game::Mechanics::DOOR); }
//
// The table starts empty: a kind is only ever accepted because code for it is linked in.
#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

class MechanicClasses {
 public:
  static bool Has(Mechanics kind);
  static void Register(Mechanics kind);
  static void Unregister(Mechanics kind);

  // Registers the kind for as long as the object lives (a static object in the mechanic's file, or
  // a test's scope).
  class Registration {
   public:
    explicit Registration(Mechanics kind) : kind_(kind) { Register(kind_); }
    ~Registration() { Unregister(kind_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    Mechanics kind_;
  };
};

}  // namespace Tillbrook::Game

#include "game/mechanics/MechanicClasses.h"

#include <array>
#include <cstddef>

namespace Tillbrook::Game {
namespace {

// One count per kind (NONE included, at 0), so that two registrations of one kind nest.
constexpr int kSlots = 20;

std::array<int, kSlots>& Counts() {
  static std::array<int, kSlots> counts{};  // a function static: registrations run during static start-up
  return counts;
}

int SlotOf(Mechanics kind) {
  const int slot = static_cast<int>(kind) + 1;
  return slot >= 0 && slot < kSlots ? slot : -1;
}

}  // namespace

bool MechanicClasses::Has(Mechanics kind) {
  const int slot = SlotOf(kind);
  return slot > 0 && Counts()[static_cast<std::size_t>(slot)] > 0;
}

void MechanicClasses::Register(Mechanics kind) {
  if (const int slot = SlotOf(kind); slot > 0) ++Counts()[static_cast<std::size_t>(slot)];
}

void MechanicClasses::Unregister(Mechanics kind) {
  if (const int slot = SlotOf(kind); slot > 0 && Counts()[static_cast<std::size_t>(slot)] > 0)
    --Counts()[static_cast<std::size_t>(slot)];
}

}  // namespace Tillbrook::Game

#pragma once
// The piggy bank in the started game: its module (under the application object), the catalogue's
// question for the jar's product, the round's victory that fills the jar, and the map's presenter
// that introduces the jar and offers it when it is full.
namespace Tillbrook::Game {

struct AppContext;

void WirePiggyBank(const AppContext& context);

}  // namespace Tillbrook::Game

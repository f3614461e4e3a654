#pragma once
// Joins the level start to the running application: the data module's level progress (made at
// every load of the player's records) and its player's profile go into the level start's services. The ledger, the balance
// module, the bet, the boosters and the coin prices are filled in by the application object when it prepares.
namespace Tillbrook::Game {

class DataManager;

struct LevelStartSetup {
  // Call once the application's tree is assembled, before its start-up runs.
  static void Install(DataManager& data);
};

}  // namespace Tillbrook::Game

#pragma once
// Joins the level start to the running application: the level progress over the level texts the
// bundles deliver (the game resource module's level assets feed it) and the player's profile of the
// data module go into the level start's services. The ledger, the balance module, the bet, the
// boosters and the coin prices are filled in by the application object when it prepares.
namespace Tillbrook::Game {

class DataManager;
class GameResourceManager;

struct LevelStartSetup {
  // Call once the application's tree is assembled, before its start-up runs.
  static void Install(GameResourceManager& resources, DataManager& data);
};

}  // namespace Tillbrook::Game

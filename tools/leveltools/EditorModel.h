#pragma once
// The level editor's model: one level record with the editing operations a designer needs before
// saving it as an ordinary level file. Mechanics are numbered as they are added, the prices and
// the star meter are derived from a few inputs, and card ids are checked for repeats.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "admin/bots/TestingLevelsConfig.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

// The whole price set from a level price p. Every share is multiplied before it is divided, so a
// step follows p (the second undo step of p = 1000 is 375) and a helper step is never free.
void UpdateEditorPrices(Prices& prices, int32_t priceOfLevel);
// The start price of the coins for an unused card: one hundredth of the level price.
int32_t UnusedCardsStartPrice(int32_t priceOfLevel);
// The star meter a new level starts with.
void ClearEditorStarMeter(StarMeterModel& starMeter);

// The card ids a designer types for a basket: whole numbers separated by any run of commas,
// spaces and semicolons ("1, 2;3" gives 1, 2, 3). False, with the piece named, on anything else.
bool ParseCardIdList(const std::string& text, std::vector<int32_t>& ids, std::string* error);

class EditorLevelModel {
 public:
  explicit EditorLevelModel(LevelModelPtr level);
  const LevelModelPtr& level() const { return level_; }

  Platform::Event<const std::shared_ptr<BaseMechanicsModel>&> OnMechanicsAdded;

  // Numbers the present mechanics 1, 2, ... in list order and appends the new one after them.
  void AddMechanics(const std::shared_ptr<BaseMechanicsModel>& mechanic);
  // The others keep their numbers until the next addition.
  void RemoveMechanics(const std::shared_ptr<BaseMechanicsModel>& mechanic);
  // Sets the level price and derives every other price from it.
  void SetPriceOfLevel(int32_t price);
  // A fresh level on the same layout: the balance, background, deck, purposes, mechanics, prices
  // (for the price 1000) and star meter reset; field cards, layers, patterns and the start
  // animation kept.
  void Clear();
  // Before saving: the first repeated id among the field and deck cards (a card without an id is
  // numbered by the round and skipped), or among the start-animation entries; a card of scale 0
  // gets scale 1. Empty when no id repeats, else the reason.
  std::string CheckDuplicatedCards();
  // The editor's right-edge and interface bounds are off for levels whose patterns move.
  bool DisableRightBound() const;
  bool DisableUIBound() const;
  void Destroy() { OnMechanicsAdded.Clear(); }

 private:
  LevelModelPtr level_;
};

// The streak purposes a designer edits: the runs of a level's streak meter, each paying its
// reward after its steps.
class StreakPurposes {
 public:
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  const std::shared_ptr<StreakPurpose>& Add(GameRewardTypes type, int32_t steps);
  void Remove(const std::shared_ptr<StreakPurpose>& purpose);
  void Clear() { purposes.clear(); }
};

// The editor's shared settings: the level being edited, the file it came from, the layer being
// edited, a test run's settings and the placement grid.
class LevelEditorParamsLinks {
 public:
  std::shared_ptr<EditorLevelModel> levelModel;
  std::string LastOpenedFile;
  Platform::Handle<Platform::SceneObject> Background;
  int32_t ActiveLayer = 1;
  int32_t LayersCount = 0;
  int32_t targetIterations = 0;
  int32_t numberOfUsers = 0;
  std::string pathToLevelsPackFolder;
  bool SaveScreenShot = false;
  std::string checkLockedCards;
  std::string pathToScreenShots;
  TestModeTypes CurrentMode = TestModeTypes::Game;
  bool UseLuckyIndex = false;
  int32_t selectedPatternOfDoor = 1;
  int32_t gridCell = 1;

  // A new level on the same layout: the first layer again, one layer, and the level reset.
  void Clear();
};

// The basket mechanic as the designer places it: its baskets, each on a card, and the cards that
// carry an item, typed as a list of ids. Saving puts each basket where its card lies and marks
// the cards.
class BasketMechanicsModelEditor : public BasketMechanicsModel {
 public:
  std::string cardsIdsRawString;
  Platform::Event<const std::shared_ptr<BasketModel>&> OnAddBasket;
  Platform::Event<const std::shared_ptr<BasketModel>&> OnRemoveBasket;

  void AddBasket(const std::shared_ptr<BasketModel>& basket);
  void RemoveBasket(const std::shared_ptr<BasketModel>& basket);
  // Each basket takes its card's place and turn, and its card is locked and closed by it (the first
  // card of the id; a basket without its card is skipped); the item cards are read from the typed
  // list and marked as used by the baskets. The problems found, each as a line (empty: none).
  std::vector<std::string> Save(std::vector<CardModelPtr>& cards);
  // The item cards from the typed list; false, with the reason, when it holds anything but ids
  // (the list is then left empty).
  bool SaveCardsIds(std::string* error = nullptr);
};

}  // namespace Tillbrook::Game

namespace Tillbrook::Utils {

// A rewrite of level records: the coins of an unused card follow the level price by the editor's
// one rule (UnusedCardsStartPrice), so a rewritten level and a new one agree.
class LevelsChanger {
 public:
  static void ChangePriceOfUnusedCards(Game::LevelModel& level);
  void Do() {}

  std::string pathToFolder;
  int32_t counterOfSessions = 0;
};

}  // namespace Tillbrook::Utils

#pragma once
// The layout of one level as read from its level file. The round's session record owns it and
// the round changes it in place.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/mechanics/BaseMechanicsModel.h"
#include "game/table/CardModel.h"
#include "game/table/LevelRecords.h"

namespace Tillbrook::Game {

class LevelModel {
 public:
  int32_t version = 0;
  bool IsLearningLevel = false;
  bool hideMenuButton = false;
  bool hideEndGameButton = false;
  std::vector<std::shared_ptr<LevelPatternModel>> patterns;
  MechanicsList mechanics;
  std::vector<std::shared_ptr<CardsLayerModel>> layers;
  std::vector<CardModelPtr> cards;  // every field card of every pattern, in file order
  std::vector<CardModelPtr> deck;   // first element the bottom card, last drawn first
  std::vector<StartCardAnimationModel> animation;
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  std::shared_ptr<GameBalanceConfig> balance = std::make_shared<GameBalanceConfig>();
  int32_t backgroundId = 0;
  std::shared_ptr<Prices> prices = std::make_shared<Prices>();
  std::shared_ptr<StarMeterModel> starMeterModel = std::make_shared<StarMeterModel>();

  // The field cards of one pattern, in file order (a new list).
  std::vector<CardModelPtr> GetCards(int32_t patternId) const;

  // The copy the session record's copy uses: learning flag, background, new copies of layers,
  // cards, deck, start entries, purposes and the balance; the same prices, star meter and
  // mechanic objects (in a new list). Version, the two hide flags and the patterns keep their
  // defaults.
  std::shared_ptr<LevelModel> Clone() const;
  // The same copy, its card records those of `spent` (an earlier copy, of any level, whose round
  // is over) that nothing else holds any more: each takes every field of its source card and a
  // value of its own, as a new copy would, so only their allocation is saved. `spent` is left
  // without cards.
  std::shared_ptr<LevelModel> CloneReusing(LevelModel& spent) const;
};

using LevelModelPtr = std::shared_ptr<LevelModel>;

// Whether a round of the level needs the mechanics' rules: a mechanic record, or a card of a
// mechanic's kind other than the wild and only-suit cards (the table's own rules play those).
bool NeedsMechanicRules(const LevelModel& level);

}  // namespace Tillbrook::Game

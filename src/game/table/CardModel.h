#pragma once
// One card of a level layout and, during the round, of the table. The level owns its card
// records and the table shares them (std::shared_ptr), so a change made by the round is seen by
// every holder.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/cards/CardEnums.h"
#include "game/mechanics/Features.h"
#include "game/table/CardValueModel.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

class CardModel {
 public:
  // Empty lists, no value, pattern -1, scale 1, default features, everything else 0 or false.
  explicit CardModel(int32_t id = 0);

  int32_t id;
  int32_t prepareIndex = 0;
  int32_t openIndex = 0;
  std::vector<int32_t> extraLockedBy;
  std::vector<int32_t> extraLocks;
  // Cards that cover this one. A card with an extra lock, or a net card, may list itself.
  std::vector<int32_t> lockedBy;
  std::vector<int32_t> locks;  // cards this one covers
  CARD_TYPE cardType = CARD_TYPE::REGULAR_CARD;
  CardValuePtr cardValue;
  bool open = false;  // the layout's flag; the round never changes it
  float x = 0, y = 0, rotation = 0;
  int32_t layerId = 0;
  int32_t patternId = -1;  // the field reads a negative pattern as 0
  float scale = 1;
  int32_t coins = 0;
  Features features;

  // Run-time only: never read from a level file, never written.
  std::vector<int32_t> removedLocks;       // covering cards already gone
  std::vector<int32_t> removedExtraLocks;  // extra locks already gone

  // Replaces the value record (the same object, no copy).
  void SetCardValue(CardValuePtr value) { cardValue = std::move(value); }

  bool isLockedBy(int32_t cardId) const;
  bool IsLocks(int32_t cardId) const;
  bool IsOpen() const { return open; }
  // Every covering card gone and no mechanic closing the card.
  // Inline: the field walks of the deal and the bots ask it of every card at every move.
  bool Unlocked() const { return removedLocks.size() == lockedBy.size() && !features.closedByFeatureState; }
  // A covering card is still there (a mechanic's closing aside).
  bool Covered() const { return removedLocks.size() < lockedBy.size(); }
  bool ExtraUnlocked() const { return removedExtraLocks.size() == extraLockedBy.size(); }
  // Only the card's own lock is left.
  bool LockedByItself() const;
  // Always in line: the deal asks it of every card it walks, and GCC's growth limits left it a call
  // in the plan's long walks.
  [[gnu::always_inline]] bool HasValue() const { return cardValue && cardValue->HasValues(); }
  // Exactly one of rank and suit is set.
  bool NeededToAddRankOrSuit() const;

  // (x, y) times the field scale; cached until the product changes.
  Platform::Vector3 GetDefaultPosition() const;

  // A deep copy: lists copied, features copied, a new value from suit and rank.
  std::shared_ptr<CardModel> Clone() const;
  // Takes every field of the source record of another table of the same level; its value is the
  // copy's own (through `map`).
  void CopyStateFrom(const CardModel& source, class TableCopyMap& map);

 private:
  mutable Platform::Vector3 cachedPosition_;
  mutable bool hasCachedPosition_ = false;
};

using CardModelPtr = std::shared_ptr<CardModel>;

}  // namespace Tillbrook::Game

#pragma once
// The mechanic models a level file can carry, as records: the fields their level-file entries
// fill, their kinds and the action types they react to. Field names are the level-file keys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/BaseMechanicsModel.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

// ---- Lock: areas of locks over parts of the field --------------------------------------------

struct LockModel {
  float x = 0, y = 0, rotation = 0;
  // "NONE" until set up; then the value name that opens the lock ("RED", "SPADES", "ACE", ...).
  std::string UnlockCondition = "NONE";
  // Run-time state.
  Platform::Vector2 position;
  bool Unlocked = false;
  int32_t UnlockedByCardId = -1;
};

struct LockedAreaModel {
  int32_t Id = 0;
  float x = 0, y = 0;
  float scaleX = 0, scaleY = 0;  // 0: the view's default size
  float rotation = 0;
  // "color", "suit", "rank" or "random" (drawn at set-up).
  std::string unlockCondition = "random";
  std::vector<std::shared_ptr<LockModel>> locks;
  bool Unlocked = false;  // run-time
};

class LockMechanicsModel : public BaseMechanicsModel {
 public:
  std::vector<std::shared_ptr<LockedAreaModel>> lockedAreas;

  Mechanics MechanicsType() const override { return Mechanics::LOCK; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

// ---- Door and key: a chain of doors in front of the level's patterns --------------------------

class DoorPatternModel {
 public:
  int32_t Id = 0;
  bool lastDoor = false;
  int32_t targetCountOfKey = 0;
  std::vector<int32_t> possibleKeyHolders;
  std::vector<int32_t> KeyCardsIds;
  std::string cardsIdsRawString;
  int32_t keysAmount_ = 0;  // run-time
  bool Unlocked = false;    // run-time

  int32_t Remains() const { return targetCountOfKey - keysAmount_; }
  // Re-reads KeyCardsIds from the editor's text: numbers split at ',', ' ' and ';', read in
  // order; empty pieces are skipped ("3,7;12" and "3, 7; 12" both give 3, 7, 12), and reading stops
  // at a piece that is not a whole number.
  void SaveCardsIds();
};

class DoorMechanicsModel : public BaseMechanicsModel {
 public:
  std::vector<std::shared_ptr<DoorPatternModel>> Doors;

  Mechanics MechanicsType() const override { return Mechanics::DOOR; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

// ---- Basket: item cards fill baskets that hold a card -----------------------------------------

class BasketModel {
 public:
  int32_t cardId = 0;  // the held card, also the basket's identity
  int32_t size = 0;    // items that open the basket
  float x = 0, y = 0, rotation = 0;
  // Run-time state.
  int32_t amount_ = 0;
  std::vector<int32_t> cardsProcessed_;
  bool unlocked_ = false;
  int32_t UnlockedByCardId = -1;

  int32_t Amount() const { return amount_; }
  bool Unlocked() const { return unlocked_; }
  int32_t Remains() const { return size - amount_; }
};

class BasketMechanicsModel : public BaseMechanicsModel {
 public:
  std::vector<std::shared_ptr<BasketModel>> baskets;
  std::vector<int32_t> CardsIds;  // cards that carry an item

  Mechanics MechanicsType() const override { return Mechanics::BASKET; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
  bool IsValid() const override { return !CardsIds.empty() && !baskets.empty(); }
};

// ---- Bee: one bee moving between bee cards ------------------------------------------------------

struct ValueRange {
  int32_t Min = 0;
  int32_t Max = 0;
  // 0 at or below Min, 1 at or above Max, linear in between.
  float GetProgressInRange(int32_t value) const;
};

class BeeMechanicsModel : public BaseMechanicsModel {
 public:
  ValueRange PatienceRange;  // the patience limit is drawn from [Min, Max)

  Mechanics MechanicsType() const override { return Mechanics::BEE; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

// ---- Mechanic cards listed by id ----------------------------------------------------------------

class BombCardMechanicModel : public BaseMechanicsModel {
 public:
  std::vector<int32_t> originCards;
  std::vector<int32_t> originCounters;  // entry i is the starting counter of originCards[i]

  Mechanics MechanicsType() const override { return Mechanics::BOMB_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

class MagnetCardMechanicModel : public BaseMechanicsModel {
 public:
  std::vector<int32_t> originCards;  // read and kept; the rules find magnets by card type

  Mechanics MechanicsType() const override { return Mechanics::MAGNET_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

class KeylockCardMechanicsModel : public BaseMechanicsModel {
 public:
  std::vector<int32_t> originCards;  // read and kept; the rules find keylocks by card type

  Mechanics MechanicsType() const override { return Mechanics::KEYLOCK_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

class MultirankCardMechanicModel : public BaseMechanicsModel {
 public:
  static constexpr const char* INCREASE = "increase";
  static constexpr const char* DECREASE = "decrease";
  std::vector<int32_t> originCards;
  std::vector<int32_t> operableCards;  // run-time

  Mechanics MechanicsType() const override { return Mechanics::MULTIRANK_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

class NetCardMechanicsModel : public BaseMechanicsModel {
 public:
  std::vector<int32_t> originCards;  // read and kept; the rules find nets by card type

  Mechanics MechanicsType() const override { return Mechanics::NET_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

// Analytics only; no keys of its own.
class OnlysuitCardMechanicModel : public BaseMechanicsModel {
 public:
  Mechanics MechanicsType() const override { return Mechanics::ONLYSUIT_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

// ---- Curtains over cards, opening and closing by counted turns -------------------------------

class CurtainModel {
 public:
  int32_t CardId = 0;
  bool ChangeValueByOpening = false;
  int32_t MaxTurnsActiveState = 0;
  int32_t MaxTurnsDeactiveState = 0;
  bool IsActiveByDefault = false;
  int32_t OpenCounter = 0;
  int32_t CloseCounter = 0;
  bool IsActive = false;  // run-time: open, the card is free

  // One counted turn: an open curtain stays open for MaxTurnsActiveState turns and closes on the
  // next; a closed one opens on the turn after MaxTurnsDeactiveState turns.
  void DoCount();
  // The exact inverse of DoCount.
  void DoUncount();
  void ForceOpen();
};

class CurtainsMechanicsModel : public BaseMechanicsModel {
 public:
  std::vector<std::shared_ptr<CurtainModel>> Models;

  Mechanics MechanicsType() const override { return Mechanics::CURTAINS; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
  bool IsValid() const override { return !Models.empty(); }
  virtual const char* ObjectTemplateName() const { return "CurtainsSimple"; }
};

class CurtainsRandomMechanicsModel : public CurtainsMechanicsModel {
 public:
  Mechanics MechanicsType() const override { return Mechanics::CURTAINS_RANDOM; }
  const char* ObjectTemplateName() const override { return "CurtainsRandom"; }
};

// ---- Moving patterns: the field slides as cards leave it ---------------------------------------

class MovingPatternMechanicsModel : public BaseMechanicsModel {
 public:
  float FieldSize = 0;

  Mechanics MechanicsType() const override { return Mechanics::MOVING_PATTERN; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

class VerticalMovingPatternMechanicsModel : public MovingPatternMechanicsModel {
 public:
  float endGameEdge_ = 3;  // run-time: where above the near edge the slide stops

  Mechanics MechanicsType() const override { return Mechanics::VERTICAL_MOVING_PATTERN; }
};

}  // namespace Tillbrook::Game

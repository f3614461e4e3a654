#pragma once
// Which cards a pack holds. The draw works with two kinds of shuffle bag kept in the album record:
// one rarity box per pack kind (it deals the rarities of the pack's drawn slots) and one card box
// per rarity (it deals that rarity's card keys). Boxes deal from the front and refill from the
// balance, in balance order, when they run empty: every card of a rarity comes once before any
// comes twice. Late in a run, once the epic or legendary cards have all been dealt, some of their
// slots deal a common or uncommon card the player does not own yet instead (while those boxes have
// not run empty themselves).
//
// A draw works on copies of the saved boxes: nothing of the record changes until SaveChangedBoxes
// hands the copies of the last draw over, so a pack drawn and never opened costs nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/CollectionUserData.h"

namespace Tillbrook::Game {

class CollectionBalanceConfig;

class CollectionCardsSelector {
 public:
  // The saved status of a card, as the album record holds it at drawing time.
  using StatusOf = std::function<AlbumCardStatus(const std::string& cardKey)>;

  CollectionCardsSelector(const CollectionBalanceConfig& balance, StatusOf status)
      : balance_(balance), status_(std::move(status)) {}

  // One card key per slot of the pack, in slot order. The working copies stay for SaveChangedBoxes.
  std::vector<std::string> GetCardsForPack(const CollectionUserData& record, int32_t packIndex);
  // Writes the last draw's boxes and counters into the record (the caller saves it).
  void SaveChangedBoxes(CollectionUserData& record) const;

 private:
  void CopyBoxes(const CollectionUserData& record);
  void RemoveRarityFromBox(int32_t packIndex, AlbumCardRarity rarity);
  // The rarity to deal instead and whether it must be a card not owned yet.
  std::pair<AlbumCardRarity, bool> TrySwapRarity(AlbumCardRarity rarity) const;
  bool CheckSwap(AlbumCardRarity current, AlbumCardRarity from, AlbumCardRarity to, int32_t every) const;
  std::string GetCardAndRemoveFromBox(AlbumCardRarity rarity);
  std::string GetNewCardAndRemoveFromBox(AlbumCardRarity rarity);

  const CollectionBalanceConfig& balance_;
  StatusOf status_;
  std::vector<std::vector<AlbumCardRarity>> rarityBoxes_;
  std::vector<std::vector<std::string>> cardBoxes_;
  std::vector<int32_t> givenRarityCount_;
  std::vector<bool> cardBoxesIsRefilled_;
};

}  // namespace Tillbrook::Game

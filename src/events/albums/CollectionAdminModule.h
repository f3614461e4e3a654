#pragma once
// The developer page over the album event (developer builds only): every card set to one status,
// packs given, a rarity's card box read, and the front of the card and rarity boxes shown.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/CollectionUserData.h"

namespace Tillbrook::Game {

class CollectionManager;

// Every card of every album gets `status`. Applied and Read count every album shown finished,
// except that only Read leaves the last album's finish shown too. False for a record of no album.
bool SetAllCardsStatus(CollectionUserData& record, AlbumCardStatus status);

class CollectionAdminContainer {
 public:
  static constexpr size_t kShownEntries = 20;

  explicit CollectionAdminContainer(std::function<CollectionManager*()> manager) : manager_(std::move(manager)) {}

  // Indexes into the record's boxes: the rarity's card box, the pack's rarity box, the rarity
  // whose box is read. An index past the record's lists addresses nothing.
  int32_t rarity = 0, pack = 0, rarityRead = 0;
  static const std::vector<std::string>& Rarities();  // "Common" ... "Legendary"
  static const std::vector<std::string>& Packs();     // "Pack 0", "Pack 1", "Pack 2"

  // The first 20 card keys of the chosen card box, and the first 20 rarities of the chosen pack's
  // rarity box, one a line.
  std::string UpdateCardBoxInfo() const;
  std::string UpdateRarityBoxInfo() const;
  std::string Status() const;

  // Every card of every album gets `status` (as the free function), saved.
  bool SetAllCardsStatus(AlbumCardStatus status);
  bool AddPack(int32_t packIndex);
  bool AddThreePacks();
  // Every card of the chosen rarity's box read, the box marked refilled (saved).
  bool SetRarityRead();

 private:
  CollectionUserData* Record() const;
  std::function<CollectionManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

#pragma once
// The albums' record: the "CollectionUserData" sub-record of the player's profile. It holds, for one
// run of the album event, the status of every card of every album, the shuffle bags the packs draw
// from (a card box per rarity, a rarity box per pack kind), the packs received and not yet opened,
// and whether the run's ending has been shown. The album event (events/albums/) owns the meaning of
// every field; their stored names and defaults are here so that the profile and its migration read
// and write them.
//
// A record without its pending-pack list (a new profile's, or one stored before the album event
// existed) is not a usable run: the event makes a fresh one at its start.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/EventRecords.h"

namespace Tillbrook::Game {

// A card's rarity; also the index of every per-rarity list. Random stands only in a pack's slot
// list: the slot takes the next rarity of the pack's rarity box.
enum class AlbumCardRarity : std::int32_t { Random = -1, Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };
inline constexpr std::int32_t kAlbumCardRarities = 5;

// None: not owned. Pending: won from a pack, not yet shown in its album. Applied: shown in its
// album. Read: looked at enlarged. Owned is anything above None.
enum class AlbumCardStatus : std::int32_t { None = 0, Pending = 1, Applied = 2, Read = 3 };

// The card keys a card box deals, front first ("<album>_<card>").
struct CardBox {
  std::vector<std::string> Cards;
  template <class V>
  void Fields(V& v) {
    TB_F(Cards);
  }
  bool operator==(const CardBox&) const = default;
};

// The rarities a rarity box deals, front first.
struct RarityBox {
  std::vector<AlbumCardRarity> Rarities;
  template <class V>
  void Fields(V& v) {
    TB_F(Rarities);
  }
  bool operator==(const RarityBox&) const = default;
};

// One album of the run: a status per card, in card order, and what the collection screen last
// showed of it.
struct AlbumData {
  std::vector<AlbumCardStatus> Cards;
  std::int32_t CardShownApplied = 0;
  bool IsFinishedShown = false;
  template <class V>
  void Fields(V& v) {
    TB_F(Cards);
    TB_FR(CardShownApplied, Clamped(0, kMaxStoredAmount));
    TB_F(IsFinishedShown);
  }
  bool operator==(const AlbumData&) const = default;
};

class CollectionUserData : public BaseEventDataItem {
  TB_DATA_ITEM(CollectionUserData)
 public:
  std::vector<AlbumData> Albums;                          // per album index, in configuration order
  std::vector<CardBox> CardBoxes;                         // per rarity: the run's card box
  std::vector<bool> CardBoxesIsRefilled;                  // per rarity: the box ran empty and refilled in this run
  std::vector<RarityBox> RarityBoxes;                     // per pack index: the run's rarity box
  std::optional<std::vector<std::int32_t>> PendingPacks;  // pack indices received, not opened, oldest first
  bool EndShown = false;                                  // the run's ending was shown or skipped
  std::vector<std::int32_t> GivenRarityCount;             // per rarity: slots dealt since its box first refilled

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_F(Albums);
    TB_F(CardBoxes);
    TB_F(CardBoxesIsRefilled);
    TB_F(RarityBoxes);
    TB_F(PendingPacks);
    TB_F(EndShown);
    TB_FR(GivenRarityCount, Clamped(0, kMaxStoredAmount));
  }
};

}  // namespace Tillbrook::Game

#pragma once
// Opening one album pack, and the pack shop that sells them for coins: what the pack dialog and
// the shop dialog do, apart from their looks.
//
// An opening draws the pack's cards when it is prepared (nothing is saved then), and takes the
// player's tap to open only once the pack has come into view, and only once: the tap turns the new
// cards pending, keeps the card selector's boxes, removes the pack's own entry from the pending
// packs and books the duplicates' coins, all in one write, so that however the game is stopped the
// pack is opened and paid once. A duplicate is a card owned before the pack, or one that came
// earlier in the same pack. Collecting ("Claim") is taken once, after the opening; it reports the
// pack opened and leaves the duplicates' coins to fly from their cards.
//
// The shop charges a pack's configured price, the same number its label shows and its check asks
// the ledger for, and opens the bought pack itself, not whichever pack waited longest.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CollectionUserData.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

class CollectionManager;

class PackOpening {
 public:
  enum class Step { Appearing, Idle, Opened, Claimed };

  // The oldest pending pack (the presenters' opening); none while no pack waits.
  static std::unique_ptr<PackOpening> FirstPending(CollectionManager& albums);
  // The pending entry `entry` (an index into the pending packs), a pack of kind `packIndex`.
  PackOpening(CollectionManager& albums, int32_t packIndex, int32_t entry, bool isFakeBadge);

  // Draws the cards and marks the duplicates (the manager's LastShownDupes too); saves nothing.
  void Prepare();
  // The pack came into view: from now on the tap opens it.
  void AppearFinished();
  // "Open" or "Claim"; anything else, and a step out of turn, does nothing (false).
  bool ActionHandler(const std::string& action);
  bool Open();
  bool Claim();

  Step step() const { return step_; }
  int32_t packIndex() const { return packIndex_; }
  bool isFakeBadge() const { return isFakeBadge_; }
  // One reward per card (type AlbumCard, count 1, the card key), in slot order.
  const std::vector<RewardData>& Rewards() const { return rewards_; }
  const std::vector<bool>& Dupes() const { return dupes_; }
  // The coins booked for each card at the opening (0 for a new card), as the flights show them.
  const std::vector<int32_t>& DupeCoins() const { return dupeCoins_; }

 private:
  // Removes this opening's own entry from the pending packs (the caller saves); false when the
  // pack is no longer pending.
  bool TakeOwnEntry(CollectionUserData& record) const;

  CollectionManager& albums_;
  int32_t packIndex_;
  int32_t entry_;
  bool isFakeBadge_;
  Step step_ = Step::Appearing;
  bool prepared_ = false;
  std::vector<RewardData> rewards_;
  std::vector<bool> dupes_;
  std::vector<int32_t> dupeCoins_;
};

// The pack shop: one product per pack kind.
class PackShop {
 public:
  struct Data {
    std::vector<int32_t> Prices;         // per pack: the coins charged, as the label shows them
    std::vector<int32_t> CardsAmounts;   // per pack: its cards
    std::vector<RarityBox> RarityInfos;  // per pack: its slots
  };
  // What a product's rarity information shows: nothing guaranteed (the first pack, or one whose
  // slots are all drawn), or the least count of each rarity.
  struct RarityInfo {
    bool notGuaranteed = false;
    std::vector<int32_t> minimumByRarity;  // per rarity
  };

  explicit PackShop(CollectionManager& albums) : albums_(albums) {}
  Data GetData() const;
  static RarityInfo RarityInfoOf(const RarityBox& slots, int32_t packIndex);
  // "Buy_<pack>" buys; "OpenInfo" turns every product to its other side. False for anything else.
  bool ActionHandler(const std::string& action);
  bool isInfoOpen() const { return infoOpen_; }
  // Charges the price and adds the pack in one write, then answers the bought pack's opening. Not
  // enough coins: nothing is charged, the market opens ("PackDialog") and none is answered.
  std::unique_ptr<PackOpening> TryBuyPack(int32_t packIndex);
  // The opening of the last pack bought through the actions.
  std::unique_ptr<PackOpening> TakeBought() { return std::move(bought_); }

 private:
  CollectionManager& albums_;
  bool infoOpen_ = false;
  std::unique_ptr<PackOpening> bought_;
};

}  // namespace Tillbrook::Game

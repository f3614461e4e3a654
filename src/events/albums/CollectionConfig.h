#pragma once
// The album event's configurations: the balance (the albums with the rarity of every card and their
// rewards, the collection's reward, the card boxes by rarity, the pack kinds with their slots, rarity
// boxes, shop prices and coin values, the duplicate coins and the limits of pack offers) and the view
// (the names and pictures of the collection, its albums, cards and pack kinds).
//
// Identifiers: an album index is an album's place in AlbumBalanceDatas, a card index a card's place
// in its album; a card key is "<album>_<card>" in decimal ("2_14"). A pack index indexes every
// per-pack list. A rarity indexes every per-rarity list.
//
// A balance the draws and the rewards cannot work with is refused (Problems): the event then stays
// closed. Album and collection rewards may hold coins, free helpers, boosters, album packs and card
// backs, the rewards the game's granters grant; any other kind would be shown and never paid, so a
// balance holding one is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/CollectionUserData.h"
#include "data/EventRecords.h"
#include "resources/BaseConfigAsset.h"
#include "tutorial/Narrative.h"

namespace Tillbrook::Game {

// The card key of a card: "<album>_<card>".
std::string CardKey(int32_t albumIndex, int32_t cardIndex);
// The album and card index a key names: split at "_", the first two parts as decimal numbers; none
// for a key that names no card.
std::optional<std::pair<int32_t, int32_t>> ParseCardKey(const std::string& cardKey);

struct AlbumBalanceData {
  std::vector<AlbumCardRarity> CardRarities;  // one per card, in card order
  std::vector<RewardData> Reward;
  template <class V>
  void Fields(V& v) {
    TB_F(CardRarities);
    TB_F(Reward);
  }
};

class CollectionBalanceConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CollectionBalanceConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t AbsentDaysToSkipEnding = 36500;
  std::vector<RarityBox> MustIncludeCardRaritiesByPack;  // per pack: the rarity of each slot, Random drawn
  std::vector<int32_t> PackShopPrices;                   // per pack: coins in the pack shop
  std::vector<int32_t> PackGoldEquivalents;              // per pack: coins paid instead outside the event
  std::vector<int32_t> DupesRewardsList;                 // per rarity: coins for a duplicate
  std::vector<RewardData> CollectionReward;
  std::vector<AlbumBalanceData> AlbumBalanceDatas;
  std::vector<CardBox> CardsKeysBoxesByRarity;  // per rarity: the keys a refilled card box deals, in order
  std::vector<RarityBox> RarityBoxesByPack;     // per pack: the rarities a refilled rarity box deals, in order
  // Shuffles a new run's boxes with the game's global generator, so a run that starts moves the
  // later draws of a seeded session; the shipped balance deals its boxes in their configured order.
  bool IsShufflingBoxes = false;
  int32_t TransactionLimit = 3;
  int64_t TransactionTimeLimitInDays = 30;

  template <class V>
  void Fields(V& v) {
    TB_F(AbsentDaysToSkipEnding);
    TB_F(MustIncludeCardRaritiesByPack);
    TB_F(PackShopPrices);
    TB_F(PackGoldEquivalents);
    TB_F(DupesRewardsList);
    TB_F(CollectionReward);
    TB_F(AlbumBalanceDatas);
    TB_F(CardsKeysBoxesByRarity);
    TB_F(RarityBoxesByPack);
    TB_F(IsShufflingBoxes);
    TB_F(TransactionLimit);
    TB_F(TransactionTimeLimitInDays);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CollectionBalanceConfig>& c);
  // What the draws and the rewards need and this balance lacks, one line each; empty when usable.
  std::vector<std::string> Problems() const;
  bool IsUsable() const { return Problems().empty(); }

  int32_t PacksCount() const { return static_cast<int32_t>(MustIncludeCardRaritiesByPack.size()); }
  // The number of cards a pack of the kind holds (its slots); 0 for a kind the balance lacks.
  int32_t CardsInPack(int32_t packIndex) const;
  // The configured rarity of a card; none for a key the balance does not have.
  std::optional<AlbumCardRarity> RarityOf(const std::string& cardKey) const;
  // Whether the game's granters grant a reward of this kind (the album and collection rewards).
  static bool IsGrantableReward(RewardTypes type);
};

struct CardView {
  std::string Icon;  // the card's picture (AlbumCardLooks)
  std::string Name_locKey;
  std::string Desc_locKey;
  template <class V>
  void Fields(V& v) {
    TB_F(Icon);
    TB_F(Name_locKey);
    TB_F(Desc_locKey);
  }
};

struct AlbumView {
  std::string Icon;
  std::string DesaturatedIcon;
  std::string Name_locKey;
  std::vector<CardView> Cards;
  template <class V>
  void Fields(V& v) {
    TB_F(Icon);
    TB_F(DesaturatedIcon);
    TB_F(Name_locKey);
    TB_F(Cards);
  }
};

struct PackView {
  std::string Icon;
  std::string Name_locKey;
  template <class V>
  void Fields(V& v) {
    TB_F(Icon);
    TB_F(Name_locKey);
  }
};

class CollectionViewConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CollectionViewConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::string Name_locKey;
  std::string CardBack;                // kept as delivered; nothing reads it
  std::vector<std::string> Frames;     // per rarity: the card frame's colour ("#RRGGBB")
  std::vector<std::string> GemFrames;  // per rarity: the gems' colour
  std::vector<AlbumView> Albums;
  std::vector<PackView> Packs;
  std::vector<std::string> Colors;  // per album: the header plate's colour

  template <class V>
  void Fields(V& v) {
    TB_F(Name_locKey);
    TB_F(CardBack);
    TB_F(Frames);
    TB_F(GemFrames);
    TB_F(Albums);
    TB_F(Packs);
    TB_F(Colors);
  }

  // The view of a card; none for a key the view does not have.
  const CardView* CardByKey(const std::string& cardKey) const;
  // The view of a pack kind (the key is its index as text); none for one the view does not have.
  const PackView* PackByKey(const std::string& packKey) const;
  const PackView* PackByIndex(int32_t packIndex) const;
};

// The album event's introduction story (its lines and speaker).
class NarrativeCollectionFtue : public NarrativeDialogConfig {
  TB_CONFIG_ASSET(NarrativeCollectionFtue)
};

}  // namespace Tillbrook::Game

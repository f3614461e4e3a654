/*
 * Reads card and pack keys, looks up their balance and view data, and decides whether a balance
 * can be played. Decimal and ParseCardKey turn text into indexes that are not negative, and the
 * lookups then test those against the lists. Check tests the values of single fields, while
 * Problems compares the lists with each other and relies on RarityOf to match boxes with albums.
 * The lookups answer null or none for an unknown key, so callers must handle that.
 */
#include "events/albums/CollectionConfig.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "economy/rewards/BaseRewardManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CollectionBalanceConfig)
TB_CONFIG_ASSET_JSON(CollectionViewConfig)
TB_CONFIG_ASSET_JSON(NarrativeCollectionFtue)

namespace {

// Accepts a whole text of digits only: "", "-1", "3x" and a number beyond int32_t give none.
// Leading zeros pass, so "02" is 2.
std::optional<int32_t> Decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Relies on the enum running from Common to Legendary without a gap; a value outside that range is
// no rarity a card can have.
bool IsCardRarity(AlbumCardRarity r) { return r >= AlbumCardRarity::Common && r <= AlbumCardRarity::Legendary; }

size_t RarityIndex(AlbumCardRarity r) { return static_cast<size_t>(static_cast<int32_t>(r)); }

}  // namespace

std::string CardKey(int32_t albumIndex, int32_t cardIndex) {
  return std::to_string(albumIndex) + "_" + std::to_string(cardIndex);
}

// "2_14" gives 2 and 14, and so does "2_14_x". "214", "2_" and "_3" give none. Whether such an
// album or card exists is left to the lookups.
std::optional<std::pair<int32_t, int32_t>> ParseCardKey(const std::string& cardKey) {
  const size_t split = cardKey.find('_');
  if (split == std::string::npos) return std::nullopt;
  const std::string_view key(cardKey);
  std::string_view cardPart = key.substr(split + 1);
  // Only the first two parts name the card.
  if (const size_t next = cardPart.find('_'); next != std::string_view::npos) cardPart = cardPart.substr(0, next);
  const auto album = Decimal(key.substr(0, split));
  const auto card = Decimal(cardPart);
  if (!album || !card) return std::nullopt;
  return std::make_pair(*album, *card);
}

void CollectionBalanceConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CollectionBalanceConfig>& c) {
  const auto noNegative = [](const std::vector<int32_t>& values) {
    return std::all_of(values.begin(), values.end(), [](int32_t v) { return v >= 0; });
  };
  // An empty list passes these three tests; whether the lists are long enough is for Problems to
  // say.
  c.That("PackShopPrices", &CollectionBalanceConfig::PackShopPrices, noNegative, "must hold no negative price");
  c.That("PackGoldEquivalents", &CollectionBalanceConfig::PackGoldEquivalents, noNegative, "must hold no negative coin value");
  c.That("DupesRewardsList", &CollectionBalanceConfig::DupesRewardsList, noNegative, "must hold no negative coin value");
  c.AtLeast("AbsentDaysToSkipEnding", &CollectionBalanceConfig::AbsentDaysToSkipEnding, 1);
  c.AtLeast("TransactionLimit", &CollectionBalanceConfig::TransactionLimit, 0);
  c.AtLeast("TransactionTimeLimitInDays", &CollectionBalanceConfig::TransactionTimeLimitInDays, int64_t{0});
}

// Helpers and boosters are recognised by their managers' own tests, so a kind those accept is
// accepted here too. Coins, album packs and card backs are named one by one.
bool CollectionBalanceConfig::IsGrantableReward(RewardTypes type) {
  return type == RewardTypes::coins || BaseRewardManager::IsRewardHelper(type) || GameBoostersManager::IsRewardBooster(type) ||
         type == RewardTypes::AlbumPack || type == RewardTypes::cardShirt;
}

// Gathers all the problems instead of stopping at the first, so later checks must cope with lists
// already found too short. Nothing is remembered: IsUsable walks the whole balance again on each
// call.
std::vector<std::string> CollectionBalanceConfig::Problems() const {
  std::vector<std::string> out;
  if (AlbumBalanceDatas.empty()) out.push_back("AlbumBalanceDatas: no album");
  // A reward with a count of zero or less is passed over, whatever its kind.
  const auto rewardsProblem = [&](const std::string& where, const std::vector<RewardData>& rewards) {
    for (const RewardData& r : rewards)
      if (r.Count > 0 && !IsGrantableReward(r.RewardType))
        out.push_back(where + ": a reward of kind " + std::to_string(static_cast<int32_t>(r.RewardType)) +
                      " that no granter pays");
  };
  rewardsProblem("CollectionReward", CollectionReward);
  for (size_t a = 0; a < AlbumBalanceDatas.size(); ++a) {
    const auto& album = AlbumBalanceDatas[a];
    if (album.CardRarities.empty()) out.push_back("album " + std::to_string(a) + ": no card");
    for (AlbumCardRarity r : album.CardRarities)
      if (!IsCardRarity(r)) out.push_back("album " + std::to_string(a) + ": a card without a rarity");
    rewardsProblem("album " + std::to_string(a), album.Reward);
  }
  // The card boxes must match the number of rarities exactly, while the list of duplicate coins
  // below may be longer.
  if (CardsKeysBoxesByRarity.size() != static_cast<size_t>(kAlbumCardRarities))
    out.push_back("CardsKeysBoxesByRarity: a card box for each of the " + std::to_string(kAlbumCardRarities) + " rarities");
  if (DupesRewardsList.size() < static_cast<size_t>(kAlbumCardRarities))
    out.push_back("DupesRewardsList: duplicate coins for each rarity");
  // Every key of a rarity's box is a card of that rarity, and every card is in its box.
  std::set<std::string> boxed;
  for (size_t r = 0; r < CardsKeysBoxesByRarity.size(); ++r)
    for (const std::string& key : CardsKeysBoxesByRarity[r].Cards) {
      // None here means that the key cannot be read or names a card the albums lack. Otherwise the
      // card's own rarity must equal the box's place: a key in box 2 has to name a card of rarity
      // index 2.
      const auto rarity = RarityOf(key);
      if (!rarity || RarityIndex(*rarity) != r)
        out.push_back("CardsKeysBoxesByRarity " + std::to_string(r) + ": '" + key + "' is no card of that rarity");
      // A key in the wrong box is noted as well, so its card is not reported a second time as
      // missing. A key listed twice is no problem here.
      boxed.insert(key);
    }
  // The opposite direction: a card in no box could not be dealt after a refill. Keys are compared
  // as text, so "02_14" in a box does not stand for card "2_14", although both parse to the same
  // card.
  for (size_t a = 0; a < AlbumBalanceDatas.size(); ++a)
    for (size_t card = 0; card < AlbumBalanceDatas[a].CardRarities.size(); ++card)
      if (!boxed.contains(CardKey(static_cast<int32_t>(a), static_cast<int32_t>(card))))
        out.push_back("card " + CardKey(static_cast<int32_t>(a), static_cast<int32_t>(card)) + " is in no card box");
  // Every pack kind has its rarity box, its price and its coin value; every slot can be dealt.
  const size_t packs = MustIncludeCardRaritiesByPack.size();
  if (packs == 0) out.push_back("MustIncludeCardRaritiesByPack: no pack kind");
  if (RarityBoxesByPack.size() != packs) out.push_back("RarityBoxesByPack: a rarity box for each pack kind");
  if (PackShopPrices.size() != packs) out.push_back("PackShopPrices: a price for each pack kind");
  if (PackGoldEquivalents.size() != packs) out.push_back("PackGoldEquivalents: a coin value for each pack kind");
  // The size is tested before the box is read because a short list has only been reported above,
  // not refused yet.
  const auto dealable = [&](AlbumCardRarity r) {
    return IsCardRarity(r) && RarityIndex(r) < CardsKeysBoxesByRarity.size() &&
           !CardsKeysBoxesByRarity[RarityIndex(r)].Cards.empty();
  };
  for (size_t p = 0; p < packs; ++p) {
    const auto& slots = MustIncludeCardRaritiesByPack[p].Rarities;
    if (slots.empty()) out.push_back("pack " + std::to_string(p) + ": no slot");
    // Only a pack with a drawn slot needs rarities in its box; one with fixed slots alone passes
    // with an empty box.
    const bool randomSlot = std::find(slots.begin(), slots.end(), AlbumCardRarity::Random) != slots.end();
    // Gives the reference below something to bind to when the pack has no rarity box, so the
    // missing box is treated as empty.
    const std::vector<AlbumCardRarity> none;
    const auto& box = p < RarityBoxesByPack.size() ? RarityBoxesByPack[p].Rarities : none;
    if (randomSlot && box.empty()) out.push_back("pack " + std::to_string(p) + ": a drawn slot and an empty rarity box");
    for (AlbumCardRarity r : slots)
      if (r != AlbumCardRarity::Random && !dealable(r))
        out.push_back("pack " + std::to_string(p) + ": a slot of a rarity with no cards");
    // All rarities in the box are tested, since a drawn slot can come to any of them.
    if (randomSlot)
      for (AlbumCardRarity r : box)
        if (!dealable(r)) out.push_back("pack " + std::to_string(p) + ": its rarity box deals a rarity with no cards");
  }
  return out;
}

// Fixed and drawn slots count alike, so the number is known before the draw.
int32_t CollectionBalanceConfig::CardsInPack(int32_t packIndex) const {
  if (packIndex < 0 || packIndex >= PacksCount()) return 0;
  return static_cast<int32_t>(MustIncludeCardRaritiesByPack[static_cast<size_t>(packIndex)].Rarities.size());
}

std::optional<AlbumCardRarity> CollectionBalanceConfig::RarityOf(const std::string& cardKey) const {
  const auto parsed = ParseCardKey(cardKey);
  if (!parsed) return std::nullopt;
  const auto [album, card] = *parsed;
  // ParseCardKey gives no negative index, so testing the upper end is enough here and for the card
  // below.
  if (album >= static_cast<int32_t>(AlbumBalanceDatas.size())) return std::nullopt;
  const auto& rarities = AlbumBalanceDatas[static_cast<size_t>(album)].CardRarities;
  if (card >= static_cast<int32_t>(rarities.size())) return std::nullopt;
  return rarities[static_cast<size_t>(card)];
}

// The view has its own lists, so a card with a rarity in the balance may still have no view. The
// pointer leads into Albums and holds only while that list is unchanged.
const CardView* CollectionViewConfig::CardByKey(const std::string& cardKey) const {
  const auto parsed = ParseCardKey(cardKey);
  if (!parsed || parsed->first >= static_cast<int32_t>(Albums.size())) return nullptr;
  const auto& cards = Albums[static_cast<size_t>(parsed->first)].Cards;
  return parsed->second < static_cast<int32_t>(cards.size()) ? &cards[static_cast<size_t>(parsed->second)] : nullptr;
}

// The key must be a plain number: "1" finds the second pack kind, while "" and "1x" give null.
const PackView* CollectionViewConfig::PackByKey(const std::string& packKey) const {
  const auto index = Decimal(packKey);
  return index ? PackByIndex(*index) : nullptr;
}

// Unlike the key lookup, this takes a number straight from the caller, so it tests for a negative
// index itself.
const PackView* CollectionViewConfig::PackByIndex(int32_t packIndex) const {
  return packIndex >= 0 && packIndex < static_cast<int32_t>(Packs.size()) ? &Packs[static_cast<size_t>(packIndex)] : nullptr;
}

}  // namespace Tillbrook::Game

/*
 * Deals a pack's cards slot by slot from working copies of the record's boxes. A slot first gets a
 * rarity, fixed or from the pack's rarity box, then that rarity is taken out and counted, perhaps
 * swapped, and a card is dealt from the final rarity's box. Each draw copies the record afresh, so
 * SaveChangedBoxes has to follow a draw before the next one, or the next starts from the same
 * boxes again.
 */
#include "events/albums/CollectionCardsSelector.h"

#include <algorithm>

#include "events/albums/CollectionConfig.h"

namespace Tillbrook::Game {

namespace {
// The result indexes the per-rarity lists without a further check, so only Common to Legendary may
// be passed.
size_t Index(AlbumCardRarity r) { return static_cast<size_t>(static_cast<int32_t>(r)); }
}  // namespace

void CollectionCardsSelector::CopyBoxes(const CollectionUserData& record) {
  rarityBoxes_.clear();
  for (const RarityBox& box : record.RarityBoxes) rarityBoxes_.push_back(box.Rarities);
  cardBoxes_.clear();
  for (const CardBox& box : record.CardBoxes) cardBoxes_.push_back(box.Cards);
  givenRarityCount_ = record.GivenRarityCount;
  cardBoxesIsRefilled_ = record.CardBoxesIsRefilled;
  // A record shorter than the balance (an older shape) deals as if its missing boxes were empty.
  const size_t rarities = balance_.CardsKeysBoxesByRarity.size();
  // Lists only grow here. With 3 saved card boxes and 5 in the balance, two empty boxes are added,
  // with a count of 0 and no refill flag.
  cardBoxes_.resize(std::max(cardBoxes_.size(), rarities));
  givenRarityCount_.resize(std::max(givenRarityCount_.size(), rarities), 0);
  cardBoxesIsRefilled_.resize(std::max(cardBoxesIsRefilled_.size(), rarities), false);
  rarityBoxes_.resize(std::max(rarityBoxes_.size(), balance_.RarityBoxesByPack.size()));
}

std::vector<std::string> CollectionCardsSelector::GetCardsForPack(const CollectionUserData& record, int32_t packIndex) {
  // Copying comes before the index test, so after a refused pack the copies match the record and
  // not an earlier draw.
  CopyBoxes(record);
  std::vector<std::string> cards;
  if (packIndex < 0 || packIndex >= balance_.PacksCount()) return cards;
  const auto pack = static_cast<size_t>(packIndex);
  for (AlbumCardRarity slot : balance_.MustIncludeCardRaritiesByPack[pack].Rarities) {
    AlbumCardRarity rarity = slot;
    if (rarity == AlbumCardRarity::Random) {
      if (pack >= rarityBoxes_.size() || rarityBoxes_[pack].empty()) continue;  // refused by the balance check
      rarity = rarityBoxes_[pack].front();
    }
    // This must run before TrySwapRarity, which reads the count raised here. A fixed slot passes
    // through too and uses up its rarity in the box.
    RemoveRarityFromBox(packIndex, rarity);
    const auto [dealt, mustBeNew] = TrySwapRarity(rarity);
    cards.push_back(mustBeNew ? GetNewCardAndRemoveFromBox(dealt) : GetCardAndRemoveFromBox(dealt));
  }
  return cards;
}

void CollectionCardsSelector::RemoveRarityFromBox(int32_t packIndex, AlbumCardRarity rarity) {
  auto& box = rarityBoxes_[static_cast<size_t>(packIndex)];
  // Only the first match goes; a fixed slot's rarity that the box does not hold leaves it as it
  // is.
  if (const auto it = std::find(box.begin(), box.end(), rarity); it != box.end()) box.erase(it);
  if (box.empty() && static_cast<size_t>(packIndex) < balance_.RarityBoxesByPack.size())
    box = balance_.RarityBoxesByPack[static_cast<size_t>(packIndex)].Rarities;
  // Counting starts after the rarity's card box has run empty once, and it counts the rarity
  // before any swap.
  if (cardBoxesIsRefilled_[Index(rarity)]) ++givenRarityCount_[Index(rarity)];
}

bool CollectionCardsSelector::CheckSwap(AlbumCardRarity current, AlbumCardRarity from, AlbumCardRarity to, int32_t every) const {
  return current == from && cardBoxesIsRefilled_[Index(from)] && !cardBoxesIsRefilled_[Index(to)] &&
         givenRarityCount_[Index(from)] % every == 0;
}

std::pair<AlbumCardRarity, bool> CollectionCardsSelector::TrySwapRarity(AlbumCardRarity rarity) const {
  struct Rule {
    AlbumCardRarity from, to;
    int32_t every;
  };
  static constexpr Rule kRules[] = {{AlbumCardRarity::Legendary, AlbumCardRarity::Common, 3},
                                    {AlbumCardRarity::Epic, AlbumCardRarity::Common, 5},
                                    {AlbumCardRarity::Legendary, AlbumCardRarity::Uncommon, 5},
                                    {AlbumCardRarity::Epic, AlbumCardRarity::Uncommon, 8}};
  // The first matching rule wins. Counted from the refill, legendary slots 3, 6 and 9 turn common
  // and 5 and 10 turn uncommon while both those boxes are still in their first round. Slot 15 fits
  // both rules and turns common, or uncommon once the common box has been refilled.
  for (const Rule& rule : kRules)
    if (CheckSwap(rarity, rule.from, rule.to, rule.every)) return {rule.to, true};
  return {rarity, false};
}

std::string CollectionCardsSelector::GetCardAndRemoveFromBox(AlbumCardRarity rarity) {
  auto& box = cardBoxes_[Index(rarity)];
  if (box.empty()) return {};  // refused by the balance check
  std::string card = box.front();
  box.erase(box.begin());
  // The refill comes with the last card, not with the next draw, and the flag set here is not
  // cleared again by this class.
  if (box.empty()) {
    box = balance_.CardsKeysBoxesByRarity[Index(rarity)].Cards;
    cardBoxesIsRefilled_[Index(rarity)] = true;
  }
  return card;
}

std::string CollectionCardsSelector::GetNewCardAndRemoveFromBox(AlbumCardRarity rarity) {
  std::string card;
  do {
    // Owned cards passed over leave the box as well. From "0_1", "0_4", "1_2", "1_5" with the
    // first two owned, "1_2" is dealt and "1_5" stays. If all four are owned, taking "1_5" refills
    // the box, which ends the loop, and that owned card is dealt.
    card = GetCardAndRemoveFromBox(rarity);
  } while (!card.empty() && !cardBoxesIsRefilled_[Index(rarity)] && status_(card) > AlbumCardStatus::None);
  return card;
}

// Overwrites all boxes, counts and flags, so it needs a draw made before it and the same record,
// with its boxes unchanged since.
void CollectionCardsSelector::SaveChangedBoxes(CollectionUserData& record) const {
  record.CardBoxes.resize(cardBoxes_.size());
  for (size_t i = 0; i < cardBoxes_.size(); ++i) record.CardBoxes[i].Cards = cardBoxes_[i];
  record.RarityBoxes.resize(rarityBoxes_.size());
  for (size_t i = 0; i < rarityBoxes_.size(); ++i) record.RarityBoxes[i].Rarities = rarityBoxes_[i];
  record.GivenRarityCount = givenRarityCount_;
  record.CardBoxesIsRefilled = cardBoxesIsRefilled_;
}

}  // namespace Tillbrook::Game

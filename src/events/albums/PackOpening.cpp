/*
 * Takes a pack from its drawn cards to the claim, and sells packs in the shop. Prepare fills three
 * parallel lists (rewards, duplicate flags, paid coins) that share one index per card, and step_
 * only moves forward, so both Prepare and AppearFinished must have run before Open succeeds. Open
 * changes the manager's record and the profile first and reports the cards afterwards, from the
 * state that leaves. A purchase ends by building an opening for the pack just added, so bought and
 * waiting packs go through the same steps.
 */
#include "events/albums/PackOpening.h"

#include <charconv>

#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/albums/CollectionAnalytics.h"
#include "events/albums/CollectionCardsSelector.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/CollectionRewards.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPackOpeningArea = "PackOpening";
}  // namespace

std::unique_ptr<PackOpening> PackOpening::FirstPending(CollectionManager& albums) {
  const auto& pending = albums.PendingPacks();
  if (pending.empty()) return nullptr;
  return std::make_unique<PackOpening>(albums, pending.front(), 0, false);
}

PackOpening::PackOpening(CollectionManager& albums, int32_t packIndex, int32_t entry, bool isFakeBadge)
    : albums_(albums), packIndex_(packIndex), entry_(entry), isFakeBadge_(isFakeBadge) {}

void PackOpening::Prepare() {
  const CollectionUserData* record = albums_.Record();
  if (!record || !albums_.Balance()) return;
  const std::vector<std::string> cards = albums_.Selector().GetCardsForPack(*record, packIndex_);
  rewards_.clear();
  dupes_.clear();
  for (size_t i = 0; i < cards.size(); ++i) {
    rewards_.push_back(RewardData{RewardTypes::AlbumCard, 1, cards[i]});
    // Both tests are needed: the status knows only cards owned before this pack, since nothing is
    // added until Open. With A, B, A drawn and only B owned, the flags become false, true, true.
    bool repeat = albums_.GetCardStatus(cards[i]) > AlbumCardStatus::None;
    for (size_t j = 0; j < i && !repeat; ++j) repeat = cards[j] == cards[i];
    dupes_.push_back(repeat);
  }
  // Sized here so that Open can write by card index; new cards keep the 0.
  dupeCoins_.assign(cards.size(), 0);
  albums_.LastShownDupes = dupes_;
  prepared_ = true;
}

void PackOpening::AppearFinished() {
  if (step_ == Step::Appearing) step_ = Step::Idle;
}

bool PackOpening::ActionHandler(const std::string& action) {
  if (action == "Open") return Open();
  if (action == "Claim") return Claim();
  return false;
}

// The list may have changed since the opening was made, so entry_ counts only while it still
// points at the same pack kind. For pack 2 with entry 2, the list 2, 0, 2 loses its last element;
// if the list has become 0, 2, the index is out of range and the search removes the 2 at position
// 1.
bool PackOpening::TakeOwnEntry(CollectionUserData& record) const {
  if (!record.PendingPacks) return false;
  auto& pending = *record.PendingPacks;
  // The entry this opening was made for, when it still holds this pack; else the oldest of its kind.
  if (entry_ >= 0 && entry_ < static_cast<int32_t>(pending.size()) && pending[static_cast<size_t>(entry_)] == packIndex_) {
    pending.erase(pending.begin() + entry_);
    return true;
  }
  for (auto it = pending.begin(); it != pending.end(); ++it)
    if (*it == packIndex_) {
      // Erasing invalidates the iterator, so the loop has to end here.
      pending.erase(it);
      return true;
    }
  return false;
}

bool PackOpening::Open() {
  if (step_ != Step::Idle || !prepared_) return false;
  const auto profile = albums_.ProfileNow();
  CollectionUserData* record = albums_.Record();
  if (!profile || !record) return false;
  {
    // The inner block ends the hold before the analytics below are sent.
    DataItem::NotifyHold hold(*profile);
    // Comes before any booking: when it fails, no card or coin has changed and the step stays
    // Idle.
    if (!TakeOwnEntry(*record)) {
      Platform::Log::Error(kPackOpeningArea,
                           "pack " + std::to_string(packIndex_) + " is no longer pending: it is not opened again");
      return false;
    }
    step_ = Step::Opened;
    // Duplicates are added too. Which cards get paid is decided by the flags from Prepare, because
    // after this loop a new card no longer looks unowned.
    for (size_t i = 0; i < rewards_.size(); ++i) albums_.AddCard(rewards_[i].Key);
    albums_.Selector().SaveChangedBoxes(*record);
    CollectionDupesRewardManager& dupes = albums_.DupesRewards();
    for (size_t i = 0; i < rewards_.size(); ++i) {
      if (!dupes_[i]) continue;
      // The payout is measured as the change in balance, so 500 coins before and 520 after store
      // 20 for this card. The rarity is set anew before each payout, as one rewards manager serves
      // all the duplicates.
      const int32_t was = profile->coins;
      dupes.SetCardRarity(static_cast<int32_t>(albums_.GetCardRarity(rewards_[i].Key)));
      dupes.ApplyRewards(nullptr, std::string("PackDialog"));
      dupeCoins_[i] = profile->coins - was;
    }
    record->Notify();
  }
  for (size_t i = 0; i < rewards_.size(); ++i) {
    const auto card = ParseCardKey(rewards_[i].Key);
    if (!card) continue;
    // The album's cards still unowned once this card was added: those unowned now, and the new
    // cards of the same album later in the pack.
    int32_t missing = 0;
    for (int32_t c = 0; c < albums_.CardsInAlbumCount(card->first); ++c)
      if (albums_.GetCardStatus(card->first, c) == AlbumCardStatus::None) ++missing;
    // In an album of 9 cards with 5 owned before, two new cards in the pack leave 2 unowned now:
    // the first reports 2 + 1 = 3 missing, the second reports 2.
    for (size_t j = i + 1; j < rewards_.size(); ++j) {
      const auto later = ParseCardKey(rewards_[j].Key);
      if (later && later->first == card->first && !dupes_[j]) ++missing;
    }
    albums_.SendAnalytics(CollectionAnalytics::GetAlbumCard(albums_.Model().currentEventId, card->first, card->second, dupes_[i],
                                                            missing,
                                                            static_cast<int32_t>(albums_.GetCardRarity(rewards_[i].Key))));
  }
  return true;
}

// Books nothing, as Open has already written cards and coins; a pack left unclaimed lacks only
// this report.
bool PackOpening::Claim() {
  if (step_ != Step::Opened) return false;
  step_ = Step::Claimed;
  albums_.SendAnalytics(CollectionAnalytics::OpenAlbumPack(packIndex_));
  return true;
}

// ---- the shop ----

PackShop::Data PackShop::GetData() const {
  Data data;
  const CollectionBalanceConfig* balance = albums_.Balance();
  if (!balance) return data;
  data.Prices = balance->PackShopPrices;
  data.RarityInfos = balance->MustIncludeCardRaritiesByPack;
  for (const RarityBox& slots : balance->MustIncludeCardRaritiesByPack)
    data.CardsAmounts.push_back(static_cast<int32_t>(slots.Rarities.size()));
  return data;
}

// A fixed rarity's number is its index, so it must lie below kAlbumCardRarities; Random slots
// promise nothing and are left out. Slots 1, 1, 3 and Random count two of rarity 1 and one of
// rarity 3. Pack 0 is marked not guaranteed even if it has fixed slots.
PackShop::RarityInfo PackShop::RarityInfoOf(const RarityBox& slots, int32_t packIndex) {
  RarityInfo info;
  info.minimumByRarity.assign(kAlbumCardRarities, 0);
  for (AlbumCardRarity r : slots.Rarities)
    if (r != AlbumCardRarity::Random) ++info.minimumByRarity[static_cast<size_t>(static_cast<int32_t>(r))];
  bool anyFixed = false;
  for (int32_t c : info.minimumByRarity) anyFixed = anyFixed || c > 0;
  info.notGuaranteed = packIndex == 0 || !anyFixed;
  return info;
}

bool PackShop::ActionHandler(const std::string& action) {
  if (action.find("Buy") != std::string::npos) {
    const size_t split = action.find('_');
    if (split == std::string::npos) return false;
    int32_t pack = 0;
    const char* begin = action.data() + split + 1;
    const char* end = action.data() + action.size();
    const auto [ptr, ec] = std::from_chars(begin, end, pack);
    // The number must fill the rest of the action: "Buy_2" asks for pack 2, while "Buy_" and
    // "Buy_2x" end here without a purchase.
    if (ec != std::errc() || ptr != end) return false;
    bought_ = TryBuyPack(pack);
    return bought_ != nullptr;
  }
  if (action == "OpenInfo") {
    infoOpen_ = !infoOpen_;
    return true;
  }
  return false;
}

std::unique_ptr<PackOpening> PackShop::TryBuyPack(int32_t packIndex) {
  const CollectionBalanceConfig* balance = albums_.Balance();
  const auto profile = albums_.ProfileNow();
  if (!balance || !profile || packIndex < 0 || packIndex >= static_cast<int32_t>(balance->PackShopPrices.size())) return nullptr;
  AccountantManager* ledger = albums_.GrantServices().ledger.get();
  if (!ledger) {
    Platform::Log::Error(kPackOpeningArea, "no coin ledger: pack " + std::to_string(packIndex) + " is not sold");
    return nullptr;
  }
  const int32_t price = balance->PackShopPrices[static_cast<size_t>(packIndex)];
  if (!ledger->CheckChangeCoins(-price)) {
    if (albums_.OpenMarket()) albums_.OpenMarket()("PackDialog");
    return nullptr;
  }
  {
    // The charge and the pack reach the storage together.
    DataItem::NotifyHold hold(*profile);
    ledger->ChangeAmountCoins(-price, "PackShop", true);
    albums_.AddPack(packIndex, "packShop");
  }
  // Takes the new pack to be the last pending entry: with two packs already waiting, its index is
  // 2.
  const auto entry = static_cast<int32_t>(albums_.PendingPacks().size()) - 1;
  return std::make_unique<PackOpening>(albums_, packIndex, entry, true);
}

}  // namespace Tillbrook::Game

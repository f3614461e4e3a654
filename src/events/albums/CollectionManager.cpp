/*
 * Runs the album event on the player's saved record: it starts and ends runs, stores won packs and
 * cards, answers what is collected or owed, and pays for albums, the collection and the ending.
 * InitParts has to run first, because it checks the balance and builds the selector and reward
 * managers used later. Packs wait in PendingPacks; a card goes from None to Pending when won, and
 * to Applied when its full album is paid. The record is looked up anew on each call and may be
 * null. Payments put their marks and rewards under one NotifyHold.
 */
#include "events/albums/CollectionManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "core/KeepUnit.h"
#include "core/ListExtender.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/Transaction.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "events/albums/AlbumScreens.h"
#include "events/albums/CollectionAnalytics.h"
#include "events/albums/CollectionCardsSelector.h"
#include "events/albums/CollectionRewards.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kCollectionManagerArea = "CollectionManager";
// Stands in for a missing list, so that PendingPacks() can return a reference without pointing at
// a temporary.
const std::vector<int32_t> kNoPacks;
}  // namespace

// The album as the economy's granters see it: packs go into the pending packs while the run is on.
class CollectionManager::PackGranter : public IAlbumPackGranter {
 public:
  // Keeps a plain reference to the manager, so the granter must not be used after the manager is
  // gone.
  explicit PackGranter(CollectionManager& albums) : albums_(albums) {}
  // The record is checked as well as the run, because AddPack drops a pack without a word when
  // there is no record to hold it.
  bool TakesPacks() const override { return albums_.IsCurrentMetaGameEventActive() && albums_.Record(); }
  void AddPacks(int32_t packIndex, int32_t count, const std::string& source) override {
    // The index travels as text in the reward's key and is parsed back in AddPacksAndTryShow, so
    // granted packs take the same path as packs from any other reward.
    albums_.AddPacksAndTryShow(RewardData{RewardTypes::AlbumPack, count, std::to_string(packIndex)}, source);
  }
  std::optional<int32_t> PackCoinValue(int32_t packIndex) const override { return albums_.GetPackGoldEquivalentById(packIndex); }
  bool IsOffersWithPacksActive() const override { return albums_.IsOffersWithPacksActive(); }

 private:
  CollectionManager& albums_;
};

CollectionManager::CollectionManager(CollectionServices services) : services_(std::move(services)) {}

CollectionManager::~CollectionManager() {
  // The granter points back at this manager, so it leaves the registry before the manager's
  // members are destroyed. Both pointers are null if InitParts never ran.
  if (registry_ && packGranter_) registry_->Unregister(packGranter_.get());
}

RewardServices CollectionManager::GrantServices() const {
  return services_.rewards ? *services_.rewards : RewardServices::Default();
}

void CollectionManager::InitParts() {
  // A balance that reports any problem is dropped whole after each problem is logged. From then on
  // a null balance_ means the event is closed, and the methods below test for it rather than for
  // single bad values.
  balance_ = services_.balance ? services_.balance() : nullptr;
  if (!balance_) {
    Platform::Log::Error(kCollectionManagerArea, "no album balance: the album event stays closed");
  } else if (const auto problems = balance_->Problems(); !problems.empty()) {
    for (const auto& p : problems) Platform::Log::Error(kCollectionManagerArea, "album balance refused: " + p);
    balance_.reset();
  }
  // Without a usable balance the selector deals from an empty one (nothing is drawn: no run starts).
  if (!balance_ && !noBalance_) noBalance_ = std::make_shared<const CollectionBalanceConfig>();
  // The selector asks for card statuses through this callback at the time it needs them, so it
  // sees the record as it is then and not a copy from start-up.
  selector_ = std::make_unique<CollectionCardsSelector>(balance_ ? *balance_ : *noBalance_,
                                                        [this](const std::string& key) { return GetCardStatus(key); });
  const RewardServices rewards = GrantServices();
  albumRewards_ = std::make_unique<AlbumRewardManager>(rewards, *this);
  collectionRewards_ = std::make_unique<CollectionRewardManager>(rewards, *this);
  dupesRewards_ = std::make_unique<CollectionDupesRewardManager>(rewards, *this);
  registry_ = rewards.albumPacks;
  AlbumScreens::RegisterTemplates();
  packGranter_ = std::make_shared<PackGranter>(*this);
  if (registry_) registry_->Register(packGranter_);
  // A record without its pending packs (new, or stored before the albums existed) starts fresh.
  if (CollectionUserData* record = Record(); record && balance_ && !record->PendingPacks) {
    // ResetRecord reads the balance without a check, which is why balance_ is part of the
    // condition above. An empty but present pack list does not lead here: only an absent one marks
    // a record that was never set up.
    ResetRecord(*record);
    record->Notify();
  }
}

std::shared_ptr<UserProfileData> CollectionManager::ProfileNow() const {
  return services_.profile ? services_.profile() : nullptr;
}

CollectionUserData* CollectionManager::Record() const {
  const auto profile = ProfileNow();
  return profile ? profile->CollectionUserData.get() : nullptr;
}

BaseEventDataItem* CollectionManager::EventRecord() const { return Record(); }

std::shared_ptr<const CollectionViewConfig> CollectionManager::View() const {
  return services_.view ? services_.view() : nullptr;
}

std::shared_ptr<const NarrativeCollectionFtue> CollectionManager::Story() const {
  return services_.story ? services_.story() : nullptr;
}

std::shared_ptr<IBaseDialogMediator> CollectionManager::GetMediator() {
  // shared_from_this needs the manager to be owned by a shared_ptr already; the registration at
  // the end of the unit creates it with make_shared.
  return AlbumScreens::Collection(shared_from_this(), true);
}

bool CollectionManager::IsCurrentMetaGameEventActive() const {
  // Without a balance no run counts as active, whatever the calendar says. This also stops the
  // granter from taking packs and the offers from showing.
  return balance_ && BaseCalendarEventManager::IsCurrentMetaGameEventActive();
}

// Rebuilds the record for a new run from the balance, which must be set. It does not notify, so
// the caller has to, and it empties PendingPacks, so anything owed for those packs must be worked
// out before the call.
void CollectionManager::ResetRecord(CollectionUserData& record) const {
  const CollectionBalanceConfig& b = *balance_;
  record.Albums.clear();
  for (const AlbumBalanceData& album : b.AlbumBalanceDatas) {
    AlbumData data;
    // One status per configured rarity: an album with rarities for nine cards starts with nine
    // cards at None. Card indexes in the record and in the balance therefore match.
    data.Cards.assign(album.CardRarities.size(), AlbumCardStatus::None);
    record.Albums.push_back(std::move(data));
  }
  // The boxes are copied first and shuffled in the copy, so the configured order stays untouched.
  // Shuffling works inside each box, so a card never moves to a box of another rarity.
  record.CardBoxes = b.CardsKeysBoxesByRarity;
  record.RarityBoxes = b.RarityBoxesByPack;
  if (b.IsShufflingBoxes) {
    for (CardBox& box : record.CardBoxes) Corvanta::Core::Extensions::ListExtender::Shuffle(box.Cards);
    for (RarityBox& box : record.RarityBoxes) Corvanta::Core::Extensions::ListExtender::Shuffle(box.Rarities);
  }
  record.CardBoxesIsRefilled.assign(b.CardsKeysBoxesByRarity.size(), false);
  record.GivenRarityCount.assign(b.CardsKeysBoxesByRarity.size(), 0);
  // Set to an empty list rather than left absent, because an absent list would make InitParts
  // reset the record again at the next start.
  record.PendingPacks = std::vector<int32_t>{};
  record.EndShown = false;
}

void CollectionManager::InitEvent(const std::string& eventId) {
  const auto profile = ProfileNow();
  CollectionUserData* record = Record();
  if (!profile || !record || !balance_) {
    BaseCalendarEventManager::InitEvent(eventId);
    return;
  }
  // The run's start, the payment for the last run's unopened packs and the fresh record reach the
  // storage together.
  DataItem::NotifyHold hold(*profile);
  BaseCalendarEventManager::InitEvent(eventId);
  int32_t coins = 0;
  // Adds up the coin value of the packs left unopened; a pack the balance has no value for adds 0.
  // With PackGoldEquivalents {10, 25} and pending packs {0, 1, 1, 7} this gives 10 + 25 + 25 + 0 =
  // 60 coins.
  for (int32_t pack : record->PendingPacks.value_or(std::vector<int32_t>{})) coins += GetPackGoldEquivalentById(pack).value_or(0);
  if (coins > 0) {
    SimpleRewardManager granter(GrantServices(), {RewardData{RewardTypes::coins, coins, {}}}, "CollectionUnopenedPacks");
    granter.ApplyRewards(nullptr, std::string("CollectionUnopenedPacks"));
  }
  // Comes after the payment because it clears the pack list the payment was counted from.
  ResetRecord(*record);
  record->Notify();
}

void CollectionManager::ActivateEvent(const std::string& eventId) {
  const CollectionUserData* record = Record();
  // Holds back a new run while the last one still owes its ending. That is so only for a record
  // that was set up, with enough albums complete and EndShown not yet set; CollectEnding and
  // ForceStopEvent set that flag and so open the way. The early return skips the base activation
  // on every check until then.
  if (record && record->PendingPacks && IsPlayerPlayedEnough() && !record->EndShown) {
    // Announced once per app run: the stop lets the ending show; the next checks just wait for it.
    if (!endingOwedAnnounced_) {
      endingOwedAnnounced_ = true;
      Platform::Log::Info(kCollectionManagerArea, "the last run's ending is owed: run " + eventId + " waits for it");
      StopEvent();
    }
    return;
  }
  BaseCalendarEventManager::ActivateEvent(eventId);
}

void CollectionManager::ForceStopEvent() {
  if (CollectionUserData* record = Record()) {
    // Only marks the ending as shown and grants nothing. Afterwards NeedToShowEndingFlow is false,
    // so CollectEnding refuses as well.
    record->EndShown = true;
    record->Notify();
  }
}

int32_t CollectionManager::AbsentDaysToSkipEnding() const {
  // Falls back to the default of a freshly built config, so callers get a usable number even when
  // the balance was refused.
  return balance_ ? balance_->AbsentDaysToSkipEnding : CollectionBalanceConfig{}.AbsentDaysToSkipEnding;
}

bool CollectionManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = ProfileNow();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

void CollectionManager::KnowledgeWasGot(Knowledge knowledge) {
  const auto profile = ProfileNow();
  if (!profile || HasKnowledge(knowledge)) return;
  // The learning record is created with the first knowledge gained. Knowledge the player already
  // has returns above and leaves the profile untouched.
  if (!profile->learningProgressData) profile->learningProgressData = std::make_shared<LearningProgressData>();
  profile->learningProgressData->KnowledgeWasGot(knowledge);
}

bool CollectionManager::NeedToShowFtue() const { return !HasKnowledge(Knowledge::COLLECTION_FTUE_END); }

bool CollectionManager::NeedToShowStartingFlow() const {
  return AreResourcesAvailable() && IsCurrentMetaGameEventActive() && NeedToShowFtue() && !NeedToShowEndingFlow();
}

bool CollectionManager::NeedToShowProgressFlow() const { return HasAnyPendingAlbum() || IsCollectionRewardPending(); }

bool CollectionManager::NeedToShowEndingFlow() const {
  const CollectionUserData* record = Record();
  // The base class decides whether the run is over and an ending is due; EndShown makes sure it is
  // given once per run, until ResetRecord clears the flag.
  return balance_ && record && BaseCalendarEventManager::NeedToShowEndingFlow() && !record->EndShown;
}

// Enough means two full albums. Cards still Pending count as well, so an album that is full but
// not yet paid is included.
bool CollectionManager::IsPlayerPlayedEnough() const {
  int32_t complete = 0;
  for (int32_t a = 0; a < AlbumsCount(); ++a)
    if (IsAlbumCollectedOrPendingCollected(a)) ++complete;
  return complete >= 2;
}

// ---- albums and cards ----

int32_t CollectionManager::AlbumsCount() const { return balance_ ? static_cast<int32_t>(balance_->AlbumBalanceDatas.size()) : 0; }

int32_t CollectionManager::CardsInAlbumCount(int32_t albumIndex) const {
  if (!balance_ || albumIndex < 0 || albumIndex >= AlbumsCount()) return 0;
  return static_cast<int32_t>(balance_->AlbumBalanceDatas[static_cast<size_t>(albumIndex)].CardRarities.size());
}

AlbumCardRarity CollectionManager::GetCardRarity(const std::string& cardKey) const {
  return balance_ ? balance_->RarityOf(cardKey).value_or(AlbumCardRarity::Common) : AlbumCardRarity::Common;
}

int32_t CollectionManager::GetCardDupeCoins(const std::string& cardKey) const {
  if (!balance_) return 0;
  // The rarity's numeric value is the index into the list. With DupesRewardsList {5, 10, 20},
  // rarity 1 pays 10 and rarity 3 pays 0. A negative value becomes a huge size_t and also ends at
  // 0.
  const auto rarity = static_cast<size_t>(static_cast<int32_t>(GetCardRarity(cardKey)));
  return rarity < balance_->DupesRewardsList.size() ? balance_->DupesRewardsList[rarity] : 0;
}

// Returns a pointer into the live record, or null with a logged error. It stays valid only while
// the record's album list is not rebuilt, so use it at once and do not keep it across a reset.
AlbumData* CollectionManager::Album(int32_t albumIndex) const {
  CollectionUserData* record = Record();
  if (!record || record->Albums.empty()) {
    Platform::Log::Error(kCollectionManagerArea, "Collection is empty!!");
    return nullptr;
  }
  if (albumIndex < 0 || albumIndex >= static_cast<int32_t>(record->Albums.size())) {
    Platform::Log::Error(kCollectionManagerArea, "No album with index: " + std::to_string(albumIndex));
    return nullptr;
  }
  return &record->Albums[static_cast<size_t>(albumIndex)];
}

AlbumCardStatus* CollectionManager::Card(int32_t albumIndex, int32_t cardIndex) const {
  AlbumData* album = Album(albumIndex);
  if (!album) return nullptr;
  if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(album->Cards.size())) {
    Platform::Log::Error(kCollectionManagerArea,
                         "No card with index: " + std::to_string(cardIndex) + " in album: " + std::to_string(albumIndex));
    return nullptr;
  }
  return &album->Cards[static_cast<size_t>(cardIndex)];
}

AlbumCardStatus CollectionManager::GetCardStatus(int32_t albumIndex, int32_t cardIndex) const {
  const AlbumCardStatus* card = Card(albumIndex, cardIndex);
  return card ? *card : AlbumCardStatus::None;
}

AlbumCardStatus CollectionManager::GetCardStatus(const std::string& cardKey) const {
  const auto parsed = ParseCardKey(cardKey);
  return parsed ? GetCardStatus(parsed->first, parsed->second) : AlbumCardStatus::None;
}

void CollectionManager::SetCardStatus(int32_t albumIndex, int32_t cardIndex, AlbumCardStatus status) {
  if (AlbumCardStatus* card = Card(albumIndex, cardIndex)) {
    *card = status;
    // Record() is not null here, since Card() has just found the card through it.
    Record()->Notify();
  }
}

void CollectionManager::SetCardStatus(const std::string& cardKey, AlbumCardStatus status) {
  if (const auto parsed = ParseCardKey(cardKey)) SetCardStatus(parsed->first, parsed->second, status);
}

void CollectionManager::AddCard(const std::string& cardKey) {
  // Only a card the player lacks becomes Pending. A duplicate keeps its status, so an already
  // applied card cannot turn Pending again and make its album payable a second time.
  if (GetCardStatus(cardKey) == AlbumCardStatus::None) SetCardStatus(cardKey, AlbumCardStatus::Pending);
}

void CollectionManager::SaveAppliedCards(int32_t albumIndex, const std::vector<AlbumCardStatus>& statuses) {
  if (AlbumData* album = Album(albumIndex)) {
    album->Cards = statuses;
    Record()->Notify();
  }
}

void CollectionManager::SaveAppliedAlbumsProgress(const std::vector<AlbumData>& albums) {
  CollectionUserData* record = Record();
  if (!record) return;
  // Albums are matched by position, so the copies must be in the record's order. Each one replaces
  // the whole saved album, cards included; a surplus on either side is left alone.
  for (size_t i = 0; i < albums.size() && i < record->Albums.size(); ++i) record->Albums[i] = albums[i];
  record->Notify();
}

std::vector<int32_t> CollectionManager::GetOpenedAlbums() const {
  std::vector<int32_t> out;
  const CollectionUserData* record = Record();
  if (!record) return out;
  for (size_t a = 0; a < record->Albums.size(); ++a) {
    const auto& cards = record->Albums[a].Cards;
    if (std::any_of(cards.begin(), cards.end(), [](AlbumCardStatus s) { return s > AlbumCardStatus::None; }))
      out.push_back(static_cast<int32_t>(a));
  }
  return out;
}

bool CollectionManager::IsAlbumCollectedOrPendingCollected(int32_t albumIndex) const {
  const CollectionUserData* record = Record();
  if (!record || albumIndex < 0 || albumIndex >= static_cast<int32_t>(record->Albums.size())) return false;
  const auto& cards = record->Albums[static_cast<size_t>(albumIndex)].Cards;
  // Relies on None being the lowest status. {Pending, None, Pending} is not collected, {Applied,
  // Pending, Pending} is. The empty check matters because all_of is true for an empty list.
  return !cards.empty() && std::all_of(cards.begin(), cards.end(), [](AlbumCardStatus s) { return s > AlbumCardStatus::None; });
}

// A full album with at least one Pending card is one whose reward is still owed. Once
// CollectAlbumReward turns those cards to Applied this becomes false, which is what keeps an album
// from being paid twice.
bool CollectionManager::IsAlbumPendingCollected(int32_t albumIndex) const {
  if (!IsAlbumCollectedOrPendingCollected(albumIndex)) return false;
  const auto& cards = Record()->Albums[static_cast<size_t>(albumIndex)].Cards;
  return std::find(cards.begin(), cards.end(), AlbumCardStatus::Pending) != cards.end();
}

bool CollectionManager::IsAllCardsCollected() const {
  // Without this check a missing balance would skip the loop and report a complete collection.
  if (AlbumsCount() == 0) return false;
  for (int32_t a = 0; a < AlbumsCount(); ++a)
    if (!IsAlbumCollectedOrPendingCollected(a)) return false;
  return true;
}

bool CollectionManager::HasAnyPendingAlbum() const { return GetFirstPendingAlbum() >= 0; }

int32_t CollectionManager::GetFirstPendingAlbum() const {
  for (int32_t a = 0; a < AlbumsCount(); ++a)
    if (IsAlbumPendingCollected(a)) return a;
  return -1;
}

bool CollectionManager::IsCollectionRewardPending() const {
  const CollectionUserData* record = Record();
  if (!record) return false;
  const bool unshown =
      std::any_of(record->Albums.begin(), record->Albums.end(), [](const AlbumData& a) { return !a.IsFinishedShown; });
  // Owed while all cards are collected and at least one album is not marked IsFinishedShown.
  // Paying sets that mark on all albums, so the prize comes once.
  return unshown && IsAllCardsCollected();
}

int32_t CollectionManager::AlbumsCompleted() const {
  const CollectionUserData* record = Record();
  if (!record) return 0;
  int32_t n = 0;
  for (const AlbumData& a : record->Albums)
    if (a.CardShownApplied == static_cast<int32_t>(a.Cards.size())) ++n;
  return n;
}

// ---- packs ----

const std::vector<int32_t>& CollectionManager::PendingPacks() const {
  const CollectionUserData* record = Record();
  return record && record->PendingPacks ? *record->PendingPacks : kNoPacks;
}

void CollectionManager::AddPack(int32_t packIndex, const std::string& from) {
  CollectionUserData* record = Record();
  if (!record) return;
  if (!record->PendingPacks) record->PendingPacks = std::vector<int32_t>{};
  record->PendingPacks->push_back(packIndex);
  record->Notify();
  // The price is only reported to the analytics; nothing is charged here. A pack from any other
  // source, or one without a configured price, is reported with price 0.
  const bool shop = from == "packShop";
  const int32_t price = shop && balance_ && packIndex >= 0 && packIndex < static_cast<int32_t>(balance_->PackShopPrices.size())
                            ? balance_->PackShopPrices[static_cast<size_t>(packIndex)]
                            : 0;
  SendAnalytics(CollectionAnalytics::GetAlbumPack(from, price, packIndex));
}

void CollectionManager::AddPackAndTryShow(int32_t packIndex, const std::string& from) {
  AddPack(packIndex, from);
  OnPackAdded.Invoke();
}

void CollectionManager::AddPacksAndTryShow(const RewardData& reward, const std::string& from) {
  const auto pack = AlbumPackRegistry::ParsePackIndex(reward.Key);
  if (!pack) {
    Platform::Log::Error(kCollectionManagerArea, "album pack key '" + reward.Key + "' from " + from + " names no pack");
    return;
  }
  const auto profile = ProfileNow();
  {
    // All the packs of one reward in one write.
    std::optional<DataItem::NotifyHold> hold;
    if (profile) hold.emplace(*profile);
    for (int32_t i = 0; i < reward.Count; ++i) AddPack(*pack, from);
  }
  // Raised once per reward, after the hold's scope has closed, so three packs in one reward lead
  // to one call and listeners find all three in the list.
  OnPackAdded.Invoke();
}

void CollectionManager::ClearPendingPacks() {
  if (CollectionUserData* record = Record()) {
    record->PendingPacks = std::vector<int32_t>{};
    record->Notify();
  }
}

std::optional<int32_t> CollectionManager::GetPackGoldEquivalentById(int32_t packIndex) const {
  if (!balance_ || packIndex < 0 || packIndex >= static_cast<int32_t>(balance_->PackGoldEquivalents.size())) return std::nullopt;
  return balance_->PackGoldEquivalents[static_cast<size_t>(packIndex)];
}

// ---- offers ----

bool CollectionManager::IsOffersWithPacksActive() const {
  if (!balance_) return false;
  return IsCurrentMetaGameEventActive() && AreResourcesAvailable() &&
         !HasReachedTransactionLimit(balance_->TransactionLimit, balance_->TransactionTimeLimitInDays * kMsPerDay) &&
         !IsAllCardsCollected();
}

bool CollectionManager::HasReachedTransactionLimit(int32_t limit, int64_t periodMs) const {
  const auto profile = ProfileNow();
  if (!profile || !profile->PaymentHistory) return false;
  const double now = static_cast<double>(Now());
  int32_t count = 0;
  // Counts the transactions no older than the period. With a limit of 3 and a period of 7 days,
  // purchases 1, 2 and 9 days ago count as 2, so the limit is not reached. A profile without a
  // payment history never reaches it.
  for (const auto& stored : profile->PaymentHistory->completedTransactions)
    if (now - Corvanta::Core::Payments::Transaction::FromJson(stored).timestamp <= static_cast<double>(periodMs)) ++count;
  return count >= limit;
}

// ---- paying ----

bool CollectionManager::CollectAlbumReward(int32_t albumIndex, const IRewardDropContainer* container) {
  const auto profile = ProfileNow();
  CollectionUserData* record = Record();
  if (!profile || !record || !IsAlbumPendingCollected(albumIndex)) return false;
  {
    DataItem::NotifyHold hold(*profile);
    AlbumData& album = record->Albums[static_cast<size_t>(albumIndex)];
    // The cards are marked under the same hold as the payment, so the storage does not get the
    // reward without the marks or the marks without the reward.
    for (AlbumCardStatus& s : album.Cards)
      if (s == AlbumCardStatus::Pending) s = AlbumCardStatus::Applied;
    // One reward manager serves all albums, so it must be told the album before each ApplyRewards.
    albumRewards_->SetAlbumIndex(albumIndex);
    albumRewards_->ApplyRewards(container);
    record->Notify();
  }
  // Whole hours, rounded down: a timer of 7500 seconds is reported as 2.
  const int64_t hours = GetCurrentMetaGameEventTimer() / 3600;
  SendAnalytics(CollectionAnalytics::AlbumCompleted(Model().currentEventId, albumIndex, AlbumsCompleted(), hours));
  return true;
}

bool CollectionManager::CollectCollectionReward(const IRewardDropContainer* container) {
  const auto profile = ProfileNow();
  CollectionUserData* record = Record();
  // Refused once the ending is due, because CollectEnding then pays what the player is still owed
  // and sets the same marks.
  if (!profile || !record || !IsCollectionRewardPending() || NeedToShowEndingFlow()) return false;
  {
    DataItem::NotifyHold hold(*profile);
    for (AlbumData& a : record->Albums) a.IsFinishedShown = true;
    collectionRewards_->ApplyRewards(container);
    record->Notify();
  }
  SendAnalytics(CollectionAnalytics::CollectionCompleted(Model().currentEventId, AlbumsCompleted()));
  return true;
}

bool CollectionManager::CollectEnding(const IRewardDropContainer* container) {
  const auto profile = ProfileNow();
  CollectionUserData* record = Record();
  if (!profile || !record || !NeedToShowEndingFlow()) return false;
  {
    DataItem::NotifyHold hold(*profile);
    // Gathered while the ending is still due; the marks follow.
    const std::vector<RewardData> owed = collectionRewards_->AccumulatedRewards();
    SimpleRewardManager granter(GrantServices(), owed, collectionRewards_->AnalyticsRewardFrom());
    granter.ApplyRewards(container);
    for (AlbumData& a : record->Albums) a.IsFinishedShown = true;
    // Both marks are set: IsFinishedShown closes the collection's prize, and EndShown closes the
    // ending and lets ActivateEvent start the next run.
    record->EndShown = true;
    record->Notify();
  }
  SendAnalytics(CollectionAnalytics::CollectionFinish(Model().currentEventId, AlbumsCompleted()));
  return true;
}

namespace {
const LiveOpsEventRegistration kCollection("Collection",
                                           [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                             CollectionServices s = context.Services<CollectionServices>();
                                             // A profile source given in the services wins; the
                                             // context's own is used only when there is none.
                                             if (!s.profile) s.profile = context.profile;
                                             return std::make_shared<CollectionManager>(std::move(s));
                                           });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CollectionManager)

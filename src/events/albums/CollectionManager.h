#pragma once
// The album event ("Collection"): a calendar event in which the player collects cards into albums.
// Cards come only in packs. A pack arrives as a reward (the wheel, other events, market products and
// offers), as the introduction's free pack or from the pack shop, and waits among the record's
// pending packs until it is opened (PackOpening). An album pays its reward once all its cards are
// owned and the player collects it; the whole collection pays once every album is complete; when
// the run is over, its ending pays whatever is still owed.
//
// The manager owns the record (CollectionUserData), the balance, the card selector and the three
// granters, and registers itself with the game's reward services as the album's pack granter: from
// then on every granted pack goes to it (the economy sits below the events and knows only the
// interface).
//
// Every change of the record is saved at once, and every payment in the same write as the mark
// that says it was paid: a reward collected, the ending shown, a pack opened with its duplicate
// coins, packs of a finished run paid as coins before a new run clears them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CollectionUserData.h"
#include "data/Knowledge.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/albums/CollectionConfig.h"
#include "liveops/BaseCalendarEventManager.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class AlbumRewardManager;
class CollectionCardsSelector;
class CollectionDupesRewardManager;
class CollectionRewardManager;
class IBaseDialogMediator;
class UserProfileData;

// What the album event is made with (the composition root sets the game's; tests their own).
struct CollectionServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<std::shared_ptr<const CollectionBalanceConfig>()> balance;
  std::function<std::shared_ptr<const CollectionViewConfig>()> view;
  std::function<std::shared_ptr<const NarrativeCollectionFtue>()> story;
  // The granters' services; none: the game's (RewardServices::Default).
  std::optional<RewardServices> rewards;
  // Opens the market when the coins do not reach a pack's price, with the source.
  std::function<void(const std::string& source)> openMarket;
};

class CollectionManager : public BaseCalendarEventManager, public std::enable_shared_from_this<CollectionManager> {
 public:
  static constexpr const char* kBundle = "collection";
  static constexpr const char* kSkinBundle = "collection_skin_default";
  static constexpr const char* kBadgeTip = "CollectionBadgeHint";
  static constexpr int32_t kStartingPackIndex = 0;
  static constexpr int64_t kMsPerDay = 86'400'000;

  explicit CollectionManager(CollectionServices services);
  ~CollectionManager() override;

  // --- the event base ---
  void InitParts() override;
  // The collection dialog, which the starting, progress and ending flows show.
  std::shared_ptr<IBaseDialogMediator> GetMediator();
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Collection; }
  EventDurationType DurationType() const override { return EventDurationType::None; }
  std::vector<std::string> EssentialBundles() const override { return {kBundle, kSkinBundle}; }
  BaseEventDataItem* EventRecord() const override;
  // A new run: packs left from the last run are paid as their coin value, then the record starts
  // over (statuses, boxes, pending packs), all in one write.
  void InitEvent(const std::string& eventId) override;
  // A run whose ending the player has not seen is never wiped: the event stops instead, and the
  // ending shows; the next check starts the run.
  void ActivateEvent(const std::string& eventId) override;
  void ForceStopEvent() override;
  int32_t AbsentDaysToSkipEnding() const override;
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  bool IsPlayerPlayedEnough() const override;
  std::string GetLinkToMainBadgeTip() const { return kBadgeTip; }
  bool NeedToShowFtue() const;
  bool HasKnowledge(Knowledge knowledge) const;
  void KnowledgeWasGot(Knowledge knowledge);

  // --- the record and the balance ---
  CollectionUserData* Record() const;
  // The balance while it is usable (none: the event stays closed).
  const CollectionBalanceConfig* Balance() const { return balance_.get(); }
  std::shared_ptr<const CollectionViewConfig> View() const;
  // The introduction's story (none: the game's own lines).
  std::shared_ptr<const NarrativeCollectionFtue> Story() const;
  std::shared_ptr<UserProfileData> ProfileNow() const;

  // --- albums and cards ---
  int32_t AlbumsCount() const;
  int32_t CardsInAlbumCount(int32_t albumIndex) const;
  AlbumCardRarity GetCardRarity(const std::string& cardKey) const;
  int32_t GetCardDupeCoins(const std::string& cardKey) const;
  AlbumCardStatus GetCardStatus(const std::string& cardKey) const;
  AlbumCardStatus GetCardStatus(int32_t albumIndex, int32_t cardIndex) const;
  void SetCardStatus(const std::string& cardKey, AlbumCardStatus status);
  void SetCardStatus(int32_t albumIndex, int32_t cardIndex, AlbumCardStatus status);
  // None becomes Pending; any other status stays (the caller saves).
  void AddCard(const std::string& cardKey);
  void SaveAppliedCards(int32_t albumIndex, const std::vector<AlbumCardStatus>& statuses);
  void SaveAppliedAlbumsProgress(const std::vector<AlbumData>& albums);
  std::vector<int32_t> GetOpenedAlbums() const;
  bool IsAlbumCollectedOrPendingCollected(int32_t albumIndex) const;
  bool IsAlbumPendingCollected(int32_t albumIndex) const;
  bool IsAllCardsCollected() const;
  bool HasAnyPendingAlbum() const;
  int32_t GetFirstPendingAlbum() const;
  bool IsCollectionRewardPending() const;
  // Albums whose collection screen has shown every card applied.
  int32_t AlbumsCompleted() const;

  // --- packs ---
  const std::vector<int32_t>& PendingPacks() const;
  void AddPack(int32_t packIndex, const std::string& from);
  void AddPackAndTryShow(int32_t packIndex, const std::string& from);
  void AddPacksAndTryShow(const RewardData& reward, const std::string& from);
  void ClearPendingPacks();
  std::optional<int32_t> GetPackGoldEquivalentById(int32_t packIndex) const;
  // Raised after packs were added through AddPackAndTryShow or AddPacksAndTryShow.
  Platform::Event<> OnPackAdded;
  // For each card of the pack last prepared for opening: a duplicate.
  std::vector<bool> LastShownDupes;
  CollectionCardsSelector& Selector() const { return *selector_; }

  // --- offers ---
  bool IsOffersWithPacksActive() const;
  bool HasReachedTransactionLimit(int32_t limit, int64_t periodMs) const;

  // --- paying ---
  // The album's reward, with its pending cards turned applied, in one write. False (nothing paid)
  // unless the album's reward waits.
  bool CollectAlbumReward(int32_t albumIndex, const IRewardDropContainer* container);
  // The collection's reward, with every album's completion marked shown, in one write. False
  // unless the reward is owed.
  bool CollectCollectionReward(const IRewardDropContainer* container);
  // The ending: what is still owed, with the ending marked shown, in one write. False unless the
  // ending is due.
  bool CollectEnding(const IRewardDropContainer* container);
  AlbumRewardManager& AlbumRewards() const { return *albumRewards_; }
  CollectionRewardManager& CollectionRewards() const { return *collectionRewards_; }
  CollectionDupesRewardManager& DupesRewards() const { return *dupesRewards_; }
  RewardServices GrantServices() const;
  const std::function<void(const std::string&)>& OpenMarket() const { return services_.openMarket; }

  // Whether the run is on (the model says so, the bundles are present) and the balance is usable.
  bool IsCurrentMetaGameEventActive() const override;

 private:
  class PackGranter;
  // The record's shape for the balance, every card None and the boxes refilled (the caller saves).
  void ResetRecord(CollectionUserData& record) const;
  AlbumData* Album(int32_t albumIndex) const;
  AlbumCardStatus* Card(int32_t albumIndex, int32_t cardIndex) const;

  CollectionServices services_;
  std::shared_ptr<const CollectionBalanceConfig> balance_;
  std::shared_ptr<const CollectionBalanceConfig> noBalance_;
  std::unique_ptr<CollectionCardsSelector> selector_;
  std::unique_ptr<AlbumRewardManager> albumRewards_;
  std::unique_ptr<CollectionRewardManager> collectionRewards_;
  std::unique_ptr<CollectionDupesRewardManager> dupesRewards_;
  std::shared_ptr<PackGranter> packGranter_;
  std::shared_ptr<AlbumPackRegistry> registry_;
  bool endingOwedAnnounced_ = false;
};

}  // namespace Tillbrook::Game

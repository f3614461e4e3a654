#pragma once
// Reward granters: a feature that hands a reward list to the player derives a granter from
// BaseRewardManager (or uses SimpleRewardManager with a list), gives it to the view that shows the
// rewards, and the view calls ApplyRewards when the player collects them.
//
// How to grant (for views and features):
//
//   SimpleRewardManager granter(RewardServices::Default(), rewards, "GladeMiddleReward");
//   granter.ApplyRewards(&dialog);           // the dialog implements IRewardDropContainer
//   // or granter.ApplyRewards(nullptr, "OtherSource") to book without any flight
//
// ApplyRewards books every reward of the list whose count is above 0, in list order, by type:
//   coins            the configured amount scaled to the player's price level, through the ledger;
//                    a coin flight ("FLYING_COINS") from the container's coin position when there is
//                    a container (none without);
//   free helpers     freeLevels, freeUndo, freeWildCard, freeExtraCards through the ledger;
//   boosters         the six booster types into the booster stock;
//   AlbumPack        to the album's registered granter (economy/rewards/AlbumPacks.h): into the album
//                    while it takes packs, else each pack's coin value as coins; a key that names no
//                    pack is logged and skipped, the other rewards still granted;
//   cardShirt        the card back of the key, owned and put on, through the card-back module;
//   any other type   left to the feature's own granter (override HandleReward); the base logs it.
// Then it runs the feature's completion step and starts a cloud save of the progress. An empty list
// does nothing at all. Nothing is booked twice by one call; a granter may be asked again for a new
// list (SimpleRewardManager grants its one list once).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class CoinPricesRewardsManager;
class AlbumPackRegistry;
class CardShirtsManager;
class GameBoostersManager;

// The flight record of an event's currency: its kind, where it starts and what runs when it lands.
struct TournamentCurrencyFlightData {
  LiveOpsEventType eventType{};
  Platform::Vector3 dropPosition;
  std::function<void()> onArrived;
};

// What a granter books through. Any of them may be missing: a reward that needs a missing one is
// not granted, and that is logged as an error.
struct RewardServices {
  Platform::Handle<AccountantManager> ledger;
  Platform::Handle<CoinPricesRewardsManager> prices;  // without it coin rewards are not scaled
  Platform::Handle<GameBoostersManager> boosters;
  // Where the album event's pack granter is registered (none: album packs are not granted).
  std::shared_ptr<AlbumPackRegistry> albumPacks;
  Platform::Handle<CardShirtsManager> cardShirts;
  std::function<ActionManager*()> actionQueue;  // where the flights are queued (the main queue)
  std::function<void()> saveProgressOnCloud;    // after each grant; nothing while none is wired

  RewardServices& WithLedger(AccountantManager* l);
  RewardServices& WithPrices(CoinPricesRewardsManager* p);
  RewardServices& WithBoosters(GameBoostersManager* b);
  RewardServices& WithAlbumPacks(std::shared_ptr<AlbumPackRegistry> registry);
  RewardServices& WithCardShirts(CardShirtsManager* s);

  // The application's services, set once by the composition root.
  static const RewardServices& Default();
  static void SetDefault(RewardServices services);
};

class BaseRewardManager {
 public:
  explicit BaseRewardManager(RewardServices services);
  virtual ~BaseRewardManager() = default;
  BaseRewardManager(const BaseRewardManager&) = delete;
  BaseRewardManager& operator=(const BaseRewardManager&) = delete;

  // Releases the services; a granter destroyed before its view calls ApplyRewards grants nothing.
  virtual void Destroy();
  // The template of the dialog that shows the rewards.
  virtual std::string RewardDialogName() const = 0;
  // The source name the rewards are booked under when ApplyRewards is given none.
  virtual std::string AnalyticsRewardFrom() const = 0;
  virtual std::vector<RewardData> GetRewards() = 0;

  // Grants the list (see the top of this file). `source`: the source name to book under instead of
  // AnalyticsRewardFrom().
  void ApplyRewards(const IRewardDropContainer* container = nullptr, std::optional<std::string> source = std::nullopt);

  static bool IsRewardHelper(RewardTypes type);

  // Queues a coin flight ("FLYING_COINS", MINOR) from the drop position; when it lands the coin
  // views refresh to the balance and `completed` runs.
  void ShowFlyingCoins(int32_t coins, const std::string& source, Platform::Vector3 dropPosition, std::function<void()> completed);
  // Queues an event-currency flight ("FLYING_TOURNAMENT_CURRENCY", MINOR) of the event's kind.
  void ShowFlyingTournamentCurrency(int32_t count, const std::string& source, LiveOpsEventType eventType,
                                    Platform::Vector3 dropPosition, std::function<void()> completed);

 protected:
  // Every reward of the list with a count above 0, in order.
  virtual void RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                             const std::string& source);
  virtual void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source);
  // The feature's completion step, after every reward was handled.
  virtual void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) = 0;

  // Books a configured coin reward (scaled) with its flight; answers the coins booked.
  int32_t GrantCoins(int32_t configuredCoins, const IRewardDropContainer* container, const std::string& source);
  void GrantAlbumPack(const RewardData& reward, const IRewardDropContainer* container, const std::string& source);

  AccountantManager* ledger() const;
  ActionManager* actionQueue() const;
  const RewardServices& services() const { return services_; }

 private:
  RewardServices services_;
};

}  // namespace Tillbrook::Game

/*
 * Grants a list of rewards by passing each one to the module that keeps its kind: coins and free
 * helpers to the ledger, boosters, card backs and album packs to their own modules. ApplyRewards
 * drives it, from the list through HandleReward to the completion hook and the cloud save. The
 * modules are reached through services_, and a missing one costs only its own rewards, which are
 * logged and skipped. Coins are booked first and shown afterwards, so the flight on screen carries
 * no money itself.
 */
#include "economy/rewards/BaseRewardManager.h"

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/RewardPack.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "RewardManager:";

RewardServices& DefaultServices() {
  static RewardServices services;
  return services;
}

template <class T>
Platform::Handle<T> HandleOrNone(T* module) {
  // Null gives an empty handle, so passing null to a With method takes that module out again.
  return module ? Platform::SceneObject::HandleOf(module) : Platform::Handle<T>();
}
}  // namespace

// A reward without a key would leave the joining space at the end, which is why trailing spaces
// are cut off. The text is used in this granter's log lines.
std::string GetTypeKeyString(const RewardData& reward) {
  std::string text(RewardTypeName(reward.RewardType));
  text += ' ';
  text += reward.Key;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

RewardServices& RewardServices::WithLedger(AccountantManager* l) {
  ledger = HandleOrNone(l);
  return *this;
}
RewardServices& RewardServices::WithPrices(CoinPricesRewardsManager* p) {
  prices = HandleOrNone(p);
  return *this;
}
RewardServices& RewardServices::WithBoosters(GameBoostersManager* b) {
  boosters = HandleOrNone(b);
  return *this;
}
RewardServices& RewardServices::WithAlbumPacks(std::shared_ptr<AlbumPackRegistry> registry) {
  albumPacks = std::move(registry);
  return *this;
}
RewardServices& RewardServices::WithCardShirts(CardShirtsManager* s) {
  cardShirts = HandleOrNone(s);
  return *this;
}

const RewardServices& RewardServices::Default() { return DefaultServices(); }
// Managers take their services by value, so a new default reaches those built from it afterwards,
// not the ones that already exist.
void RewardServices::SetDefault(RewardServices services) { DefaultServices() = std::move(services); }

BaseRewardManager::BaseRewardManager(RewardServices services) : services_(std::move(services)) {}

// Empties the services, so a later grant finds no ledger or module and takes the logged "not
// granted" path.
void BaseRewardManager::Destroy() { services_ = RewardServices(); }

AccountantManager* BaseRewardManager::ledger() const { return services_.ledger.get(); }

// The queue is asked for at each use instead of being kept, and may be absent; callers test for
// null.
ActionManager* BaseRewardManager::actionQueue() const { return services_.actionQueue ? services_.actionQueue() : nullptr; }

bool BaseRewardManager::IsRewardHelper(RewardTypes type) {
  return type == RewardTypes::freeLevels || type == RewardTypes::freeUndo || type == RewardTypes::freeWildCard ||
         type == RewardTypes::freeExtraCards;
}

void BaseRewardManager::ApplyRewards(const IRewardDropContainer* container, std::optional<std::string> source) {
  // Fetched once, so the grants and OnApplyRewardsComplete see the same list. An empty list ends
  // here, without the hook or a save.
  const std::vector<RewardData> rewards = GetRewards();
  if (rewards.empty()) return;
  // Only a missing source falls back to AnalyticsRewardFrom; an empty string that was passed in is
  // kept.
  const std::string from = source ? *source : AnalyticsRewardFrom();
  RewardHandler(rewards, container, from);
  OnApplyRewardsComplete(rewards, container);
  // Saved last, after the grants and the completion hook, so that the save can include what both
  // of them changed.
  if (services_.saveProgressOnCloud) services_.saveProgressOnCloud();
}

void BaseRewardManager::RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                                      const std::string& source) {
  // Counts of zero or less are dropped here, because HandleReward passes the count on without
  // testing it.
  for (const RewardData& reward : rewards)
    if (reward.Count > 0) HandleReward(reward, container, source);
}

// The first matching branch takes the reward. A missing module is logged with reward and source
// and doesn't stop the rewards after it; the type none is passed over silently, and other types
// get a warning because nothing is booked for them here.
void BaseRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) {
  const RewardTypes type = reward.RewardType;
  if (type == RewardTypes::coins) {
    GrantCoins(reward.Count, container, source);
  } else if (IsRewardHelper(type)) {
    if (AccountantManager* l = ledger())
      l->ChangeFreeHelper(type, reward.Count, source);
    else
      Platform::Log::Error(kArea, "no coin ledger; " + GetTypeKeyString(reward) + " from " + source + " not granted");
  } else if (GameBoostersManager::IsRewardBooster(type)) {
    if (GameBoostersManager* boosters = services_.boosters.get())
      boosters->AddBoosterFromReward(reward, source, true);
    else
      Platform::Log::Error(kArea, "no boosters module; " + GetTypeKeyString(reward) + " from " + source + " not granted");
  } else if (type == RewardTypes::AlbumPack) {
    GrantAlbumPack(reward, container, source);
  } else if (type == RewardTypes::cardShirt) {
    if (CardShirtsManager* shirts = services_.cardShirts.get())
      shirts->UnlockShirt(reward.Key);
    else
      Platform::Log::Error(kArea, "no card-back module; " + GetTypeKeyString(reward) + " from " + source + " not granted");
  } else if (type != RewardTypes::none) {
    Platform::Log::Warning(kArea, GetTypeKeyString(reward) + " from " + source +
                                      " is granted by its feature's own granter; this granter books nothing for it");
  }
}

// Returns the change the ledger booked, or 0 without a ledger. The argument is the configured
// amount, so callers must not scale it beforehand.
int32_t BaseRewardManager::GrantCoins(int32_t configuredCoins, const IRewardDropContainer* container, const std::string& source) {
  AccountantManager* l = ledger();
  if (!l) {
    Platform::Log::Error(kArea, "no coin ledger; " + std::to_string(configuredCoins) + " coins from " + source + " not granted");
    return 0;
  }
  const CoinPricesRewardsManager* prices = services_.prices.get();
  if (!prices) Platform::Log::Warning(kArea, "no coin prices; a coin reward is booked as configured, unscaled");
  const int32_t coins = prices ? services_.prices.get()->GetCoinReward(configuredCoins) : configuredCoins;
  const Currency booked = l->ChangeAmountCoins(coins, source, false);
  // The flight shows the booked difference rather than the amount asked for. Without a container
  // there is no place to start from, and the coins are booked without a flight.
  if (container)
    ShowFlyingCoins(booked.GetDiff(), source, container->CoinsRewardPosition(), container->OnFlyingAnimationCompleted());
  return booked.GetDiff();
}

void BaseRewardManager::GrantAlbumPack(const RewardData& reward, const IRewardDropContainer* container,
                                       const std::string& source) {
  // The shared pointer keeps the granter alive until this method ends, even if the album lets go
  // of it meanwhile.
  const std::shared_ptr<IAlbumPackGranter> album = services_.albumPacks ? services_.albumPacks->Get() : nullptr;
  if (!album) {
    Platform::Log::Error(kArea, "no album; " + GetTypeKeyString(reward) + " from " + source + " not granted");
    return;
  }
  const std::optional<int32_t> pack = AlbumPackRegistry::ParsePackIndex(reward.Key);
  // The coin value doubles as the test that the album knows the kind, and it is asked for before
  // TakesPacks. A key such as "abc" or an unknown number is therefore refused during the event
  // too, not only when coins are paid.
  const std::optional<int32_t> value = pack ? album->PackCoinValue(*pack) : std::nullopt;
  if (!value) {
    Platform::Log::Error(
        kArea, "album pack key '" + reward.Key + "' from " + source + " names no pack of the album balance; the pack is skipped");
    return;
  }
  // With the event running the packs go in as packs. Otherwise 3 packs worth 50 coins each go to
  // GrantCoins as 150 configured coins, and are scaled and shown like any coin reward.
  if (album->TakesPacks()) {
    album->AddPacks(*pack, reward.Count, source);
    return;
  }
  // Outside the album event each pack is paid as its coin value.
  GrantCoins(*value * reward.Count, container, source);
}

void BaseRewardManager::ShowFlyingCoins(int32_t coins, const std::string& /*source*/, Platform::Vector3 dropPosition,
                                        std::function<void()> completed) {
  ActionManager* queue = actionQueue();
  // Without a queue the ledger's view is refreshed and completed is called at once, so a caller
  // waiting for the end of the flight still goes on.
  if (!queue) {
    Platform::Log::Warning(kArea, "no action queue; the coin flight is not shown");
    if (AccountantManager* l = ledger()) l->UpdateCoinsView(nullptr);
    if (completed) completed();
    return;
  }
  CurrencyFlightData flight;
  flight.dropPosition = dropPosition;
  // Captures a copy of the ledger's handle and not this, because the flight may land after the
  // manager is gone. The handle is asked again on arrival, and a ledger that has gone by then is
  // skipped while completed still runs.
  flight.onArrived = [ledger = services_.ledger, completed = std::move(completed)] {
    if (AccountantManager* l = ledger.get()) l->UpdateCoinsView(nullptr);
    if (completed) completed();
  };
  queue->AddAction(std::make_shared<CurrencyAction>(Currency(0, coins), CurrencyAction::FLYING_COINS, std::any(std::move(flight)),
                                                    Priority::MINOR));
}

// Shows the flight only and books nothing. Unlike the coin flight it leaves the ledger's view
// alone; without a queue completed is called straight away.
void BaseRewardManager::ShowFlyingTournamentCurrency(int32_t count, const std::string& /*source*/, LiveOpsEventType eventType,
                                                     Platform::Vector3 dropPosition, std::function<void()> completed) {
  ActionManager* queue = actionQueue();
  if (!queue) {
    Platform::Log::Warning(kArea, "no action queue; the event currency flight is not shown");
    if (completed) completed();
    return;
  }
  queue->AddAction(std::make_shared<CurrencyAction>(
      Currency(0, count), CurrencyAction::FLYING_TOURNAMENT_CURRENCY,
      std::any(TournamentCurrencyFlightData{eventType, dropPosition, std::move(completed)}), Priority::MINOR));
}

}  // namespace Tillbrook::Game

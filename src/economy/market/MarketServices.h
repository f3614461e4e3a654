#pragma once
// What the market's screens reach of the application: the purchase module, the scene lock, the
// game server's connection, analytics, the player's profile, the application's routine host and
// the main action queue. The composition root fills it once the modules exist and clears it when
// the session ends; every reader copes with an empty entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/buffs/BuffsManager.h"
#include "economy/market/MarketGiftWidget.h"
#include "platform/engine/Routine.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
class HACustomEvent;
}  // namespace Corvanta::Analytics
namespace Corvanta::Core::Payments {
class MarketConfig;
class ProductOrderConfig;
class ProductBadgesConfig;
}  // namespace Corvanta::Core::Payments

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class BackendServer;
class IMarketAdOffer;
class IMarketOfferWall;
class IOfferableProductSource;
class MarketManager;
class SceneLockManager;
class UserProfileData;

struct MarketServices {
  static std::function<MarketManager*()> market;
  static std::function<SceneLockManager*()> locks;
  static std::function<BackendServer*()> server;
  static std::function<Corvanta::Analytics::BaseAnalyticsManager*()> analytics;
  static std::function<std::shared_ptr<UserProfileData>()> profile;
  static std::function<ActionManager*()> mainQueue;
  // The coin ledger (the dialogs' coin counters follow its changes).
  static std::function<AccountantManager*()> ledger;
  // Starts a routine on the application's routine host (an empty handle when there is none).
  static std::function<Platform::RoutineHandle(Platform::Routine)> startOnHost;
  static std::function<std::shared_ptr<Corvanta::Core::Payments::MarketConfig>()> marketConfig;
  static std::function<std::shared_ptr<Corvanta::Core::Payments::ProductOrderConfig>()> orderConfig;
  static std::function<std::shared_ptr<Corvanta::Core::Payments::ProductBadgesConfig>()> badgesConfig;
  // The name of the active screen's scene.
  static std::function<std::string()> activeScene;
  // The buff marks of a product (none: no product is marked).
  static std::function<std::vector<BuffViewData>(const std::string&)> buffMarks;
  // The features the market shows as offer cards.
  static std::function<std::vector<std::shared_ptr<IOfferableProductSource>>()> offerSources;
  // The lootbox for an ad the market lists as a card (none: no such card).
  static std::function<std::shared_ptr<IMarketAdOffer>()> adOffer;
  // The offer wall the market lists as a tile (none: no such tile).
  static std::function<std::shared_ptr<IMarketOfferWall>()> offerWall;
  // The main sale's gifts as the market shows them (none: no gifts' line).
  static std::function<std::optional<MarketGiftShown>()> marketGift;
  // The market closed and nothing was bought in it (the sales' trigger).
  static std::function<void()> onClosedWithoutPurchase;

  static MarketManager* Market() { return market ? market() : nullptr; }
  static SceneLockManager* Locks() { return locks ? locks() : nullptr; }
  static BackendServer* Server() { return server ? server() : nullptr; }
  static ActionManager* MainQueue() { return mainQueue ? mainQueue() : nullptr; }
  static AccountantManager* Ledger() { return ledger ? ledger() : nullptr; }
  static std::shared_ptr<UserProfileData> Profile() { return profile ? profile() : nullptr; }
  static int32_t Coins();
  static void Send(const Corvanta::Analytics::HACustomEvent& event);
  // The tap guards' clock in milliseconds (0 without an engine): the buy guards count on it, so that a
  // clock set back or a time scale never lets a tap through twice.
  static int64_t MonotonicMs();
  static void Reset();
};

}  // namespace Tillbrook::Game

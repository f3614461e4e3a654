/*
 * Holds the market's links to the rest of the application as static functions that start empty,
 * and answers a few common questions through them. A reader asks for a module at the moment of use
 * and gets a null, a zero or no action when the link is not set. The links are process-wide state,
 * so whoever sets them must call Reset before the modules behind them go away.
 */
#include "economy/market/MarketServices.h"

#include "data/UserProfileData.h"
#include "economy/market/OfferableProductSource.h"
#include "platform/engine/Engine.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/components/TapClock.h"

namespace Tillbrook::Game {

std::function<MarketManager*()> MarketServices::market;
std::function<SceneLockManager*()> MarketServices::locks;
std::function<BackendServer*()> MarketServices::server;
std::function<Corvanta::Analytics::BaseAnalyticsManager*()> MarketServices::analytics;
std::function<std::shared_ptr<UserProfileData>()> MarketServices::profile;
std::function<AccountantManager*()> MarketServices::ledger;
std::function<std::vector<std::shared_ptr<IOfferableProductSource>>()> MarketServices::offerSources;
std::function<std::shared_ptr<IMarketAdOffer>()> MarketServices::adOffer;
std::function<std::shared_ptr<IMarketOfferWall>()> MarketServices::offerWall;
std::function<std::optional<MarketGiftShown>()> MarketServices::marketGift;
std::function<void()> MarketServices::onClosedWithoutPurchase;
std::function<ActionManager*()> MarketServices::mainQueue;
std::function<Platform::RoutineHandle(Platform::Routine)> MarketServices::startOnHost;
std::function<std::shared_ptr<Corvanta::Core::Payments::MarketConfig>()> MarketServices::marketConfig;
std::function<std::shared_ptr<Corvanta::Core::Payments::ProductOrderConfig>()> MarketServices::orderConfig;
std::function<std::shared_ptr<Corvanta::Core::Payments::ProductBadgesConfig>()> MarketServices::badgesConfig;
std::function<std::string()> MarketServices::activeScene;
std::function<std::vector<BuffViewData>(const std::string&)> MarketServices::buffMarks;

int32_t MarketServices::Coins() {
  // The shared pointer is kept for the whole call, so the profile tested is the one read. No
  // profile counts as 0 coins.
  const auto p = Profile();
  return p ? p->Coins() : 0;
}

void MarketServices::Send(const Corvanta::Analytics::HACustomEvent& event) {
  // Two things can be missing, the link and the manager it returns; in either case the event is
  // dropped.
  if (auto* a = analytics ? analytics() : nullptr) a->Send(event);
}

int64_t MarketServices::MonotonicMs() {
  if (!Platform::Engine::HasCurrent()) return 0;
  // Whole-number division: a started millisecond does not count.
  return TapClock::NowTicks() / TapClock::kTicksPerMillisecond;
}

void MarketServices::Reset() {
  // Setting a link to null also destroys what its function captured. A link added to the struct
  // needs its line here, or it outlives the session.
  market = nullptr;
  locks = nullptr;
  server = nullptr;
  analytics = nullptr;
  profile = nullptr;
  ledger = nullptr;
  offerSources = nullptr;
  adOffer = nullptr;
  offerWall = nullptr;
  marketGift = nullptr;
  onClosedWithoutPurchase = nullptr;
  mainQueue = nullptr;
  startOnHost = nullptr;
  marketConfig = nullptr;
  orderConfig = nullptr;
  badgesConfig = nullptr;
  activeScene = nullptr;
  buffMarks = nullptr;
}

}  // namespace Tillbrook::Game

#pragma once
// The market's card of a reward for an ad (the lootbox): how many views are left in the period,
// or, when none are, the card greyed with its button off and a countdown to the next period. The
// card is given the offer the ads module makes; its watch button plays the ad, and after a watched
// ad the market's step runs (the reward is drawn and shown) while the card still exists.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/market/MarketProductViews.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace Tillbrook::Game {

// What the card reads of the ads module's lootbox placement.
class IMarketAdOffer {
 public:
  virtual ~IMarketAdOffer() = default;
  // The card is listed (an ad is ready; the period's views may be used up).
  virtual bool IsAvailable() const = 0;
  virtual std::int32_t ViewsLeft() const = 0;
  // No view is left in the period.
  virtual bool IsTimerVisible() const = 0;
  virtual std::int64_t SecondsToNextPeriod() const = 0;
  // Plays the ad; `onWatched` runs once after a rewarded view.
  virtual void TryWatch(std::function<void()> onWatched) = 0;
  // Draws the reward of the view just rewarded and shows it.
  virtual void ShowReward() = 0;
};

class AdsMarketProductView : public BaseMarketProductView {
 public:
  // The card's id in the market's lists (it sells no store product).
  static constexpr const char* kCardId = "ads_lootbox";

  Platform::Handle<Platform::TextLabel> _timer, _counter;
  Platform::Handle<Platform::Image> _buttonIcon, _claimBack;

  // Binds the card and refreshes it.
  void SetAdMediator(std::shared_ptr<IMarketAdOffer> offer, std::function<void()> onSuccess);
  // The watch button.
  void OnClick();
  void UpdateView();
  // "HH:MM:SS" of whole hours (not folded into days), minutes and seconds; empty below 0.
  static std::string TimerText(std::int64_t seconds);
  void Destroy() override;
  bool IsGreyed() const { return greyed_; }
  std::string ClassName() const override { return "AdsMarketProductView"; }

 private:
  void OnFinished();
  void UpdateTime();
  void SetGrey(bool grey);

  std::shared_ptr<IMarketAdOffer> offer_;
  std::function<void()> onSuccess_;
  Platform::RoutineHandle countdown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool greyed_ = false;
  bool looksTaken_ = false;
  Platform::Color backColor_{1, 1, 1, 1}, iconColor_{1, 1, 1, 1};
};

// What the market's offer-wall tile reads of the offer-wall module.
class IMarketOfferWall {
 public:
  virtual ~IMarketOfferWall() = default;
  // The tile is listed.
  virtual bool CanBeShownInMarket() const = 0;
  // Online with a wall loaded: a tap opens it.
  virtual bool CanOpenNow() const = 0;
  virtual void Open() = 0;
  virtual void ShowNoConnection() = 0;
  // The tile was listed (the wall's "offered" report).
  virtual void OnListed() = 0;
  // Raised with whether a tap would open the wall now.
  virtual Platform::Event<bool>& ConnectionStatusChanged() = 0;
  // The market has appeared with the tile listed: the tile's first-time hint at `anchor` (small:
  // the tile shares its row with the chest for a video), while the wall can be opened and until
  // the player has seen it.
  virtual void IntroduceInMarket(Platform::Handle<Platform::SceneObject> anchor, bool isSmall) = 0;
};

// The market's tile of the offer wall: coins for advertisers' offers. Its button looks enabled while
// the wall can be opened and disabled otherwise; a tap opens the wall, or, when it cannot be opened,
// shows the no-connection dialog and takes the disabled look until the next connection report.
class OfferWallProductView : public BaseMarketProductView {
 public:
  static constexpr const char* kCardId = "offer_wall";

  void SetOfferWall(std::shared_ptr<IMarketOfferWall> wall);
  void OnClick();
  void SetConnectionStatus(bool isOnline);
  bool IsEnabledLook() const { return enabled_; }
  void Destroy() override;
  std::string ClassName() const override { return "OfferWallProductView"; }

 private:
  std::shared_ptr<IMarketOfferWall> wall_;
  Platform::Subscription connection_;
  bool enabled_ = false;
  bool looksTaken_ = false;
  Platform::Color buttonColor_{1, 1, 1, 1};
};

}  // namespace Tillbrook::Game

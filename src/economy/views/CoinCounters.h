#pragma once
// The player's coin counter as the map's and the round's HUDs and the market's dialogs show it: the
// balance (less the coins whose flight has not landed yet), the coin that flights land on, and a
// tap that opens the market. What flies to it finds it through the two faces below, so that the
// round's flights and pay-outs need no HUD of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Button;
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class UserProfileData;

// The HUD's coin counter: where coin flights land, and the count they add to it as they land.
class IHudCoinCounter {
 public:
  virtual ~IHudCoinCounter() = default;
  virtual Platform::Vector3 CoinCounterPosition() const = 0;
  // Counts the shown number to the player's coins.
  virtual void RefreshCoins() = 0;
};

// The coin counter the prize flies to, as the HUD shows it.
class IRewardFlightCounter {
 public:
  virtual ~IRewardFlightCounter() = default;
  // The object the prize flies under (the counter's parent on the HUD).
  virtual Platform::SceneObject* FlightParent() = 0;
  // Where the counter's coin is, in the world of the HUD.
  virtual Platform::Vector3 IconPosition() const = 0;
  // The counter's own count clip (nothing while it plays).
  virtual void ShowCountAnimation() = 0;
};

// Whether the market holds a reward for an ad that can be watched now (the lootbox of the ads
// module, every one of its limits asked): the HUDs' counters show their ad mark while it does.
struct AdRewardMarkSource {
  std::function<bool()> isAvailable;
  // Calls back with the new answer each time it may have changed.
  std::function<Platform::Subscription(std::function<void(bool)>)> subscribe;
};

// The coin counter of a HUD. A tap on it opens the market: it queues "SHOW_MARKET" on the queue it
// was given (the main action queue), so the market opens behind what that queue plays first.
class GUICoinsCounterManager : public Corvanta::Core::Structure::BaseComponent,
                               public IHudCoinCounter,
                               public IRewardFlightCounter {
 public:
  Platform::Handle<Platform::TextLabel> value_;
  Platform::Handle<Platform::SceneObject> icon_;
  // The counter's clips: "Count", the coin's pulse when something lands on it.
  Platform::Handle<Platform::ClipPlayer> animation_;
  // The counter's tap area (none: the counter takes no taps).
  Platform::Handle<Platform::Button> button;
  // The mark of a reward for an ad in the market (none: the counter shows no such mark).
  Platform::Handle<Platform::SceneObject> adMark;

  // The one source every counter's ad mark follows; set by the composition root, cleared with it.
  static void SetAdRewardMarkSource(AdRewardMarkSource source);
  // That source, for the HUD icons that follow it too (a market icon turned gift).
  static const AdRewardMarkSource& AdRewardMarks();
  // Makes the ad mark on the counter's object: a small red plate with the localized "Video" at
  // `position` from the counter's top right corner, hidden until the source says a video waits.
  void BuildAdMark(Platform::Vector2 position, float size);
  bool AdMarkShown() const;

  void InjectInto(AccountantManager* ledger, std::shared_ptr<UserProfileData> profile, ActionManager* actionQueue = nullptr);
  void Destroy();
  virtual void OnClick();
  Platform::Vector3 CoinCounterPosition() const override;
  // What flies to the counter flies under the counter's parent, to its coin.
  Platform::SceneObject* FlightParent() override { return gameObject().parent(); }
  Platform::Vector3 IconPosition() const override { return CoinCounterPosition(); }
  // Plays "Count" unless it plays already.
  void ShowCountAnimation() override;
  void RefreshCoins() override;
  int64_t shownCoins() const { return shown_; }
  // Coins booked whose flight to the counter has not landed yet: the counter leaves them out
  // until they are released (when the flight lands, or is cut short).
  void HoldBack(int64_t coins) {
    held_ += coins;
    RefreshCoins();
  }
  void ReleaseHeld() {
    held_ = 0;
    RefreshCoins();
  }
  std::string ClassName() const override { return "GUICoinsCounterManager"; }

 private:
  Platform::Handle<AccountantManager> ledger_;
  std::weak_ptr<UserProfileData> profile_;
  void ShowAdMark(bool shown);
  Platform::Subscription changed_, view_, adMarkChanged_;
  ActionManager* actionQueue_ = nullptr;
  Platform::HandlerId click_ = 0;
  int64_t shown_ = 0;
  int64_t held_ = 0;
};

// The coin counter inside a dialog (the market's own): it shows the balance, and a tap on it does
// nothing (the dialog it sits in is the market, or stands over it).
class DialogCoinsCounterManager : public GUICoinsCounterManager {
 public:
  void OnClick() override {}
  std::string ClassName() const override { return "DialogCoinsCounterManager"; }
};

}  // namespace Tillbrook::Game

#pragma once
// The player status on the map: its badge on the HUD (level, rank, XP bar), the start-of-screen
// presenter that plays pending XP into the badge when it stays below the next level and opens the
// status dialog when it reaches one, and the badge's tap, which opens the dialog. The badge follows
// every change of the status record.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/MapScreenFeature.h"
#include "map/status/PlayerStatusDialog.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Tillbrook::Game {

class PlayerStatusBadge;
class PlayerStatusDialogMediator;
class PlayerStatusManager;
class PoolableAnimationsFactory;
class RadevoLevelMapHUD;

// The badge's spotlight over one visit of the map: queued at most once, and the badge's tap waits
// while it is queued.
struct PlayerStatusFtueState {
  bool wasFtueShown = false;
  bool isFtueQueued = false;
};

// Queues the spotlight on the badge (it teaches the badge once touched); `then` runs once it is over,
// shown or not. False, and nothing queued, without a queue or a badge on screen, over a dialog, or
// while the start of screen shows its presenters.
bool QueueBadgeSpotlight(PlayerStatusManager& status, PlayerStatusBadge& badge,
                         const std::shared_ptr<PlayerStatusFtueState>& state, std::function<void()> then);

class PlayerStatusPresenter : public BasePresenterWithAutoshow {
 public:
  static constexpr float kBadgeProgressSeconds = 0.6f;
  PlayerStatusPresenter(PlayerStatusManager& status, Platform::Handle<PlayerStatusBadge> badge, RewardServices rewards,
                        PlayerStatusProfileCard card = {},
                        std::shared_ptr<PlayerStatusFtueState> ftue = std::make_shared<PlayerStatusFtueState>());
  ~PlayerStatusPresenter() override { *alive_ = false; }
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Complete() override;
  void Destroy() override { xpGain_.Reset(); }
  std::string ClassName() const override { return "Tillbrook.Game.PlayerStatusPresenter"; }

 private:
  // XP earned while the map is on show: the badge plays it in, or the dialog comes when it reaches
  // the next level, once per visit unless a tap on the badge showed the presenter again.
  void OnXpGain();

  Platform::Handle<PlayerStatusManager> status_;
  Platform::Subscription xpGain_;
  bool isShowing_ = false;
  Platform::Handle<PlayerStatusBadge> badge_;
  RewardServices rewards_;
  PlayerStatusProfileCard card_;
  std::shared_ptr<PlayerStatusFtueState> ftue_;
  // Read by the badge's completion, which may outlive the presenter.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class PlayerStatusMapFeature : public MapScreenFeature {
 public:
  // The icon of a rank by its number (none: the badge shows no icon).
  using RankIconSource = std::function<std::optional<RewardSprite>(int32_t rank)>;
  PlayerStatusMapFeature(RadevoLevelMapHUD& hud, PlayerStatusManager* status, RewardServices rewards,
                         RankIconSource rankIcon = nullptr, PlayerStatusProfileCard card = {});
  ~PlayerStatusMapFeature() override;
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override;
  void Destroy() override;
  PlayerStatusBadge* badge() const;
  void UpdateBadge();
  // The rank's name in the language chosen.
  void OnLanguageChanged() override { UpdateBadge(); }
  // The badge's tap: the dialog, unless it is open already or the badge's spotlight is queued (the
  // spotlight first when it is due). Every tap asks for the dialog's intro.
  void OpenDialog();
  const PlayerStatusFtueState& ftue() const { return *ftue_; }
  // The main HUD's pool of XP pop-ups ("MainXpGain") and the overlay they show under.
  static constexpr const char* kMainHudAssetType = "MainHUD";
  static constexpr int32_t kXpGainPoolSize = 3;
  const std::shared_ptr<PoolableAnimationsFactory>& xpGainPool() const { return xpGainPool_; }
  Platform::SceneObject* overlay() const { return overlay_.get(); }

 private:
  Platform::Handle<PlayerStatusManager> status_;
  Platform::Handle<PlayerStatusBadge> badge_;
  RewardServices rewards_;
  RankIconSource rankIcon_;
  PlayerStatusProfileCard card_;
  std::shared_ptr<PlayerStatusDialogMediator> tapMediator_;
  std::shared_ptr<PlayerStatusFtueState> ftue_ = std::make_shared<PlayerStatusFtueState>();
  std::shared_ptr<PoolableAnimationsFactory> xpGainPool_;
  Platform::Handle<Platform::SceneObject> overlay_;
  std::shared_ptr<Platform::SceneObject> layer_;
  std::shared_ptr<Platform::SceneObject> poolContainer_;
  Platform::Subscription recordChanged_;
  Platform::Subscription tapped_;
};

}  // namespace Tillbrook::Game

#pragma once
// The offer wall: an outside service that shows the player advertisers' offers and pays coins for the
// completed ones. The module starts the service's client when its pack is there, places the player in
// a segment by the install's campaign and media source, unlocks the wall by that segment's
// restrictions, keeps one wall loaded, shows it on demand and asks the service for the coins earned.
//
// Coins come back as a reward waiting under its transaction id in the player's profile until the
// player claims it. A payment is counted once: an answer whose transaction id was claimed (the last
// one or one of those kept before it) or is the one waiting adds nothing, and the claim books the
// coins and marks the id claimed in one write of the profile, so a process killed in between keeps
// both or neither. The service's number of coins is not trusted: it is rounded and must lie within a
// sane positive range.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ConditionCheckers.h"
#include "core/BaseAppModule.h"
#include "data/Knowledge.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/OfferWall.h"
#include "resources/BaseConfigAsset.h"
#include "ui/components/MetaGameEventManager.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {
class UserProfileData;

struct OfferWallRestrictionSettings {
  std::int32_t minLevelThreshold = 80;
  std::int32_t minLevelZeroPaymentAttemptThreshold = 60;
  bool nonPayer = true;  // not read
  std::int32_t gladeCompleted = 0;
  std::int32_t playedDaysCount = 0;
  template <class V>
  void Fields(V& v) {
    TB_F(minLevelThreshold);
    TB_F(minLevelZeroPaymentAttemptThreshold);
    TB_F(nonPayer);
    TB_F(gladeCompleted);
    TB_F(playedDaysCount);
  }
};

struct OfferWallSegment {
  std::string segmentName = "default";
  std::string placementId = "Default";
  std::vector<std::string> suitableAdCompanies;
  std::vector<std::string> suitableMediaSources;
  OfferWallRestrictionSettings restrictionSettings;
  template <class V>
  void Fields(V& v) {
    TB_F(segmentName);
    TB_F(placementId);
    TB_F(suitableAdCompanies);
    TB_F(suitableMediaSources);
    TB_F(restrictionSettings);
  }
  // Some listed company occurs in the campaign (or the list and the campaign are both empty), and
  // the same for the media sources.
  bool IsSegmentSuitable(const std::string& adCompany, const std::string& mediaSource) const;
};

class OfferWallConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(OfferWallConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<OfferWallSegment> segments;
  OfferWallSegment defaultSegment;
  template <class V>
  void Fields(V& v) {
    TB_F(segments);
    v("_defaultSegment", defaultSegment);
  }
  const OfferWallSegment& GetSuitableSegment(const std::string& adCompany, const std::string& mediaSource) const;
};

enum class OfferWallSource { Shop = 0, Map = 1, Debug = 2 };
const char* OfferWallSourceName(OfferWallSource source);

// The offer wall's map badge shows it as a feature of the map HUD's badge column: "started" while
// the wall is unlocked, "stopped" otherwise; it has no timer.
class OfferWallManager final : public Corvanta::Core::Structure::BaseAppModule,
                               public Platform::OfferWall::IOfferWallListener,
                               public IMetaGameEventManager {
 public:
  // The most coins one answer of the service may add.
  static constexpr std::int32_t kMaxCoinsPerAnswer = 100'000;
  static constexpr const char* kPackName = "offerwall_map";
  static constexpr const char* kRewardSource = "OfferWall";
  static constexpr const char* kBadgeTemplateName = "OfferWallBadge";

  struct Services {
    Platform::OfferWall::IOfferWallService* service = nullptr;
    std::function<std::shared_ptr<UserProfileData>()> profile;
    std::function<bool()> packAvailable;
    std::function<bool()> online;
    std::function<bool()> isMapScene;
    std::function<std::shared_ptr<const OfferWallConfig>()> config;
    // The install's campaign and media source (empty when the attribution has none).
    std::function<std::pair<std::string, std::string>()> attribution;
    // The deployment's application id and security token: never content, never logged.
    std::string appId;
    std::string securityToken;
    // Books coins through the ledger; false when they could not be booked.
    std::function<bool(std::int32_t coins, const std::string& source)> grantCoins;
    // Shows the waiting reward; the dialog's collect calls ClaimReward. `closed` runs when it is gone.
    std::function<void(std::int32_t coins, std::function<void()> closed)> showReward;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
    std::function<std::int64_t()> nowMs;  // the game clock
    // Introduces the map badge to the player; `done` runs once, with true when the player has seen
    // the hint and false when it could not be shown (no badge on the map). None: the badge needs
    // no introduction.
    std::function<void(std::function<void(bool seen)> done)> introduceBadge;
    // Introduces the market's tile, with its hint at `anchor` (the small hint beside the chest for
    // a video); `done` as for the badge.
    std::function<void(Platform::Handle<Platform::SceneObject> anchor, bool isSmall, std::function<void(bool seen)> done)>
        introduceMarket;
    // The dialog that says the wall cannot be reached now.
    std::function<void()> showNoConnection;
  };

  std::string ClassName() const override { return "OfferWallManager"; }
  void Configure(Services services) { services_ = std::move(services); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;

  // The service's coins as a whole number of coins, or none when they must not be paid (not a
  // number, infinite, below one coin after rounding); more than kMaxCoinsPerAnswer pays that many.
  static std::optional<std::int32_t> SaneDeltaOfCoins(double delta);

  void ShowOfferWall(OfferWallSource source);
  void RequestOfferWall();
  void RequestVirtualCurrency();
  bool CheckOfferWallAvailable();
  void OnEnterLevelMap();
  // True when the answer added a payment to the waiting reward.
  bool AccumulateRewards(const Platform::OfferWall::CoinsResponse& response);
  // Shows the waiting reward (once at a time); `closed` runs when its dialog is gone.
  void ShowRewardDialog(std::function<void()> closed);
  // Books the waiting coins and marks their transaction claimed, in one write; false when nothing
  // waits or the ledger refused.
  bool ClaimReward();

  bool IsActive() const { return isActive_; }
  bool IsOnline() const { return services_.online && services_.online(); }
  bool IsOwLoaded() const { return loaded_; }
  bool IsMainScene() const { return services_.isMapScene && services_.isMapScene(); }
  bool IsOwUnlocked() const;
  bool IsRewardPending() const;
  // The map badge and the market's tile: offline too, once their first-time hint was seen.
  bool CanBeShownInMap() const { return IsMainScene() && IsOwUnlocked() && (IsOnline() || IsBadgeFtuePassed()); }
  bool CanBeShownInMarket() const { return IsMainScene() && IsOwUnlocked() && (IsOnline() || IsMarketFtuePassed()); }
  bool IsBadgeFtuePassed() const;
  bool IsMarketFtuePassed() const;
  // Online and a wall loaded: a tap opens it.
  bool CanOpenNow() const { return IsOnline() && loaded_; }
  // The badge's first-time hint, asked by the map's start-of-screen queue in its turn (the badge is
  // on the map and nothing covers it then); the knowledge is recorded once the player has seen it,
  // so that it is not offered again. `then` runs when the hint is over or was not asked.
  bool NeedsBadgeIntroduction() const {
    return isActive_ && IsOwUnlocked() && !IsBadgeFtuePassed() && loaded_ && IsOnline() && !badgeHintShowing_;
  }
  void ShowFtueBadge(std::function<void()> then = nullptr);
  // The market's tile's first-time hint, asked by the market once it has appeared: shown while the
  // wall can be opened and the hint was not seen; its knowledge is recorded once the player saw it.
  void ShowFtueMarket(Platform::Handle<Platform::SceneObject> anchor, bool isSmall);
  void ResetFtue();
  void ShowDialogNoConnection();
  // The market listed the wall's tile.
  void OnShownInMarket() { SendShowEvent(OfferWallSource::Shop); }

  // The map badge's feature.
  std::string GetBadgeName() const override { return kBadgeTemplateName; }
  int64_t GetCurrentMetaGameEventTimer() override { return 0; }
  bool IsCurrentMetaGameEventActive() const override { return isActive_ && IsOwUnlocked(); }
  const OfferWallSegment& UserSegment() const { return segment_; }
  // The player's segment's conditions, each checked now.
  const std::vector<std::unique_ptr<Corvanta::Ads::ConditionCheckers::IConditionChecker>>& SegmentConditions() const {
    return segmentConditions_;
  }

  Platform::Event<> RewardPendingEvent;
  Platform::Event<bool> ConnectionStatusChangeEvent;  // online and a wall loaded

  // IOfferWallListener (the service answers on the main thread).
  void OnOfferWallAvailability(bool available) override;
  void OnRequestError(const std::string& error) override;
  void OnShowStarted() override {}
  void OnShowFinished() override;
  void OnCoins(const Platform::OfferWall::CoinsResponse& response) override;
  void OnCoinsError(const std::string&) override {}

 protected:
  void Update() override;

 private:
  void Refresh();
  void OnRewardReceivedAfterAd(const Platform::OfferWall::CoinsResponse& response);
  void SendShowEvent(OfferWallSource source);
  void SendWatchEvent(OfferWallSource source);
  std::shared_ptr<UserProfileData> Profile() const { return services_.profile ? services_.profile() : nullptr; }

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  OfferWallSegment segment_;
  std::vector<std::unique_ptr<Corvanta::Ads::ConditionCheckers::IConditionChecker>> segmentConditions_;
  bool conditionsBuilt_ = false;
  bool isActive_ = false;
  bool isOwAvailable_ = false;
  bool firstMapEnter_ = true;
  bool loaded_ = false;
  bool rewardShowing_ = false;
  bool badgeHintShowing_ = false;
  bool marketHintShowing_ = false;
  void Learned(Knowledge knowledge);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game

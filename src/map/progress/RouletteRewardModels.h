#pragma once
// One model per prize of a wheel table: what the sector says, what the prize dialog says, what an
// advertisement adds and how the prize is granted. The amounts are fixed when the model is built
// (coins from the level price of that moment); the module builds new models for every free spin.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "data/RouletteRecords.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class AccountantManager;
class UserHarvestData;
class CollectionManager;
class GameBoostersManager;
class RouletteConfig;
struct RouletteRewardInfo;

// What the prizes are granted through. A service that is absent grants nothing of its kind (said
// in the log).
struct RouletteGrants {
  Platform::Handle<AccountantManager> ledger;
  Platform::Handle<GameBoostersManager> boosters;
  Platform::Handle<CollectionManager> collections;
  // Makes the running harvest ready at once; none while the game has no harvest.
  std::function<bool()> speedUpHarvest;
  // The profile's price of the last opened level (coin prizes scale with it).
  std::function<std::int32_t()> levelPrice;
  // Unix seconds (the harvest prize's analytics record).
  std::function<std::int64_t()> nowInSeconds;
};

class RouletteRewardModel {
 public:
  RouletteRewardModel(RouletteRewardType type, const RouletteRewardInfo& info, const RouletteConfig& config, bool isPaid,
                      std::shared_ptr<const RouletteGrants> grants);
  virtual ~RouletteRewardModel() = default;

  RouletteRewardType RewardType() const { return rewardType_; }
  std::int32_t AdsRewardAmount() const { return adsRewardAmount_; }
  bool IsPaid() const { return isPaid_; }
  const std::string& CongratsTextKey() const { return congratsTextKey_; }

  virtual std::int32_t RewardAmount() const { return 0; }
  // Doubles the prize for a watched advertisement (only the kinds that have the bonus).
  virtual void ApplyAdWatchedBonus() = 0;
  virtual std::string GetRouletteSectorText() const = 0;
  // A text with a "{0}" place and the number the dialog puts there.
  virtual std::string GetRewardCongratulationText(std::int32_t& amount) const = 0;
  // Grants the prize (coin prizes are booked by the module).
  virtual void Apply() = 0;
  // Grants the advertisement's bonus alone, for an ad whose reward came after the prize was
  // granted (coin prizes are booked by the module); nothing for the kinds without the bonus.
  virtual void ApplyAdBonus() {}
  // The prize for analytics as JSON text; empty for the kinds that tell nothing.
  virtual std::string GetAsString() const { return {}; }
  // Whether the advertisement bonus exists for this kind.
  virtual bool HasAdBonus() const { return false; }

  // The source booked with the prize.
  std::string GetBoosterSource() const { return isPaid_ ? "Market_PaidWheelOfFortune" : "WheelOfFortune"; }

 protected:
  static void LogInvalidAdBonus();
  // The prize's text in the form its amount takes.
  std::string KeyText(std::int64_t count) const;

  RouletteRewardType rewardType_;
  std::int32_t adsRewardAmount_ = 0;
  std::int32_t count_ = 0;
  std::string congratsTextKey_;
  bool isPaid_ = false;
  std::shared_ptr<const RouletteGrants> grants_;
};

// Coins: roundTo × ceiling(price × Count / roundTo), price = the level price capped by the
// configuration's maximum; roundTo is the paid or the free wheel's step.
class CoinsRouletteRewardModel : public RouletteRewardModel {
 public:
  CoinsRouletteRewardModel(RouletteRewardType type, const RouletteRewardInfo& info, const RouletteConfig& config, bool isPaid,
                           std::shared_ptr<const RouletteGrants> grants);
  static std::int32_t CoinsFor(std::int32_t levelPrice, std::int32_t count, const RouletteConfig& config, bool isPaid);

  std::int32_t RewardAmount() const override { return coins_; }
  void ApplyAdWatchedBonus() override { adsRewardAmount_ = coins_; }
  std::string GetRouletteSectorText() const override;
  std::string GetRewardCongratulationText(std::int32_t& amount) const override;
  void Apply() override {}
  std::string GetAsString() const override;
  bool HasAdBonus() const override { return rewardType_ != RouletteRewardType::Jackpot; }

 private:
  std::int32_t coins_ = 0;
};

// Free levels, free extra cards, free wild cards, free undos: the count through the ledger, and
// the advertisement's second count under "AdvertisementWheel".
class FreeHelperRouletteRewardModel : public RouletteRewardModel {
 public:
  FreeHelperRouletteRewardModel(RouletteRewardType type, const RouletteRewardInfo& info, const RouletteConfig& config,
                                bool isPaid, std::shared_ptr<const RouletteGrants> grants, RewardTypes helper);
  std::int32_t RewardAmount() const override { return count_; }
  void ApplyAdWatchedBonus() override { adsRewardAmount_ = count_; }
  std::string GetRouletteSectorText() const override { return "x" + std::to_string(count_); }
  std::string GetRewardCongratulationText(std::int32_t& amount) const override;
  void Apply() override;
  void ApplyAdBonus() override;
  std::string GetAsString() const override;
  bool HasAdBonus() const override { return true; }
  RewardTypes Helper() const { return helper_; }

 private:
  RewardTypes helper_;
};
class FreeRoundsRouletteRewardModel : public FreeHelperRouletteRewardModel {
 public:
  FreeRoundsRouletteRewardModel(RouletteRewardType t, const RouletteRewardInfo& i, const RouletteConfig& c, bool p,
                                std::shared_ptr<const RouletteGrants> g)
      : FreeHelperRouletteRewardModel(t, i, c, p, std::move(g), RewardTypes::freeLevels) {}
};
class AddCardsRouletteRewardModel : public FreeHelperRouletteRewardModel {
 public:
  AddCardsRouletteRewardModel(RouletteRewardType t, const RouletteRewardInfo& i, const RouletteConfig& c, bool p,
                              std::shared_ptr<const RouletteGrants> g)
      : FreeHelperRouletteRewardModel(t, i, c, p, std::move(g), RewardTypes::freeExtraCards) {}
};
class WildCardsRouletteRewardModel : public FreeHelperRouletteRewardModel {
 public:
  WildCardsRouletteRewardModel(RouletteRewardType t, const RouletteRewardInfo& i, const RouletteConfig& c, bool p,
                               std::shared_ptr<const RouletteGrants> g)
      : FreeHelperRouletteRewardModel(t, i, c, p, std::move(g), RewardTypes::freeWildCard) {}
};
class UndoRouletteRewardModel : public FreeHelperRouletteRewardModel {
 public:
  UndoRouletteRewardModel(RouletteRewardType t, const RouletteRewardInfo& i, const RouletteConfig& c, bool p,
                          std::shared_ptr<const RouletteGrants> g)
      : FreeHelperRouletteRewardModel(t, i, c, p, std::move(g), RewardTypes::freeUndo) {}
};

// The running harvest becomes ready at once.
class HarvestRouletteRewardModel : public RouletteRewardModel {
 public:
  using RouletteRewardModel::RouletteRewardModel;
  // The harvest's running speed-up factor at that second, or -1 when no harvest runs (no record,
  // or its timer never started): the prize is drawn only while a harvest runs at factor 1 or less.
  static float SpeedUpFactor(const UserHarvestData* harvest, std::int64_t nowSeconds);
  // The prize itself: a speed-up ending now with factor 0, which makes the running harvest ready at
  // once and leaves the factor at 1 afterwards. False when no harvest runs.
  static bool SpeedUp(UserHarvestData* harvest, std::int64_t nowSeconds);
  void ApplyAdWatchedBonus() override { LogInvalidAdBonus(); }
  std::string GetRouletteSectorText() const override;
  std::string GetRewardCongratulationText(std::int32_t& amount) const override;
  void Apply() override;
  std::string GetAsString() const override;
};

// A level bonus that the round does not pay: the sector says "0X".
class LevelBonusRouletteRewardModel : public RouletteRewardModel {
 public:
  using RouletteRewardModel::RouletteRewardModel;
  void ApplyAdWatchedBonus() override { LogInvalidAdBonus(); }
  std::string GetRouletteSectorText() const override { return "0X"; }
  std::string GetRewardCongratulationText(std::int32_t& amount) const override;
  void Apply() override {}
  std::string GetAsString() const override;
};

// Minutes of a pre-level booster.
class BoosterRouletteRewardModel : public RouletteRewardModel {
 public:
  using RouletteRewardModel::RouletteRewardModel;
  void ApplyAdWatchedBonus() override { LogInvalidAdBonus(); }
  std::string GetRouletteSectorText() const override;
  std::string GetRewardCongratulationText(std::int32_t& amount) const override;
  void Apply() override;
  RewardTypes BoosterRewardType() const;
};

// One album pack (common, rare, legendary); outside the album event its coin value is paid.
class PackRouletteRewardModel : public RouletteRewardModel {
 public:
  using RouletteRewardModel::RouletteRewardModel;
  void ApplyAdWatchedBonus() override { LogInvalidAdBonus(); }
  std::string GetRouletteSectorText() const override { return "x1"; }
  std::string GetRewardCongratulationText(std::int32_t& amount) const override;
  void Apply() override;
  std::int32_t PackIndex() const;
};

// The model class of the kind; none for None and for numbers outside the list.
std::shared_ptr<RouletteRewardModel> CreateRouletteReward(RouletteRewardType type, const RouletteRewardInfo& info,
                                                          const RouletteConfig& config, bool isPaid,
                                                          std::shared_ptr<const RouletteGrants> grants);

// The key of the prize text of a kind, for a prize configured without one; its text holds "{0}"
// for the amount.
std::string DefaultCongratulationKey(RouletteRewardType type);

}  // namespace Tillbrook::Game

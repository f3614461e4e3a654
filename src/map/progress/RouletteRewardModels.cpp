/*
 * Turns an entry of a wheel table into an object of the class its kind calls for, works out its
 * amount and carries out its grant. CreateRouletteReward picks the class; the base constructor
 * takes the count and text key from the entry, and coin kinds compute their coins at that moment
 * too. Apply reaches the ledger, boosters, album or harvest through the RouletteGrants given at
 * construction, and logs an error when it cannot grant. An ad's bonus is granted along with a free
 * helper prize only if ApplyAdWatchedBonus ran before Apply; after that, ApplyAdBonus grants it
 * alone.
 */
#include "map/progress/RouletteRewardModels.h"

#include "data/HarvestRecords.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/StringUtils.h"
#include "economy/AccountantManager.h"
#include "economy/rewards/AlbumPacks.h"
#include "game/boosters/GameBoostersManager.h"
#include "map/progress/RouletteConfig.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kRouletteRewardModelsArea = "RouletteManager:";
using Utils = Corvanta::Core::Utils::CStringUtils;

// A null key leaves the amount out, and value is then ignored. The ordered JSON type keeps
// insertion order, so rewardType comes first in the text.
std::string Record(RouletteRewardType type, const char* key, std::int32_t value) {
  nlohmann::ordered_json j;
  j["rewardType"] = RouletteRewardTypeName(type);
  if (key) j[key] = value;
  return j.dump();
}
}  // namespace

// grants_ is never null after this: a null argument is replaced by an empty RouletteGrants. The
// methods below therefore test only its members, not the pointer. The configuration goes unused
// here, but stays in the signature that the derived classes inherit or forward to.
RouletteRewardModel::RouletteRewardModel(RouletteRewardType type, const RouletteRewardInfo& info, const RouletteConfig&,
                                         bool isPaid, std::shared_ptr<const RouletteGrants> grants)
    : rewardType_(type),
      count_(info.RewardData.Count),
      congratsTextKey_(info.LocalizationKey),
      isPaid_(isPaid),
      grants_(grants ? std::move(grants) : std::make_shared<RouletteGrants>()) {}

// Reached from the kinds without an ad bonus. It only logs, so their adsRewardAmount_ stays 0.
void RouletteRewardModel::LogInvalidAdBonus() {
  Platform::Log::Error(kRouletteRewardModelsArea, "Invalid reward type for ad multiplier.");
}

std::string RouletteRewardModel::KeyText(std::int64_t count) const {
  // A prize configured without a text of its own reads its kind's.
  return Utils::LocalizeCount(congratsTextKey_.empty() ? DefaultCongratulationKey(rewardType_) : congratsTextKey_, count);
}

std::string DefaultCongratulationKey(RouletteRewardType type) {
  using T = RouletteRewardType;
  switch (type) {
    case T::Jackpot: return "wof_prize_jackpot";
    case T::FreeRoundsSmall:
    case T::FreeRoundsMedium: return "wof_prize_free_rounds";
    case T::AddCardsMedium: return "wof_prize_add_cards";
    case T::WildCardMedium: return "wof_prize_wild_card";
    case T::UndoMedium: return "wof_prize_undo";
    case T::HarvestSpeedUp: return "wof_prize_harvest";
    case T::LevelBonusMultiplierSmall:
    case T::LevelBonusMultiplierMedium: return "wof_prize_level_bonus";
    case T::BoosterTornadoTime: return "wof_prize_booster_tornado";
    case T::BoosterWcTime: return "wof_prize_booster_wild_cards";
    case T::BoosterDiceTime: return "wof_prize_booster_extra_cards";
    // Takes in the coin kinds and whatever has no case above, so a new kind that is not paid in
    // coins needs its own case to avoid the coin text. The album packs land here as well, but
    // their dialog text does not go through KeyText.
    default: return "wof_prize_coins";
  }
}

// ---- coins ----

CoinsRouletteRewardModel::CoinsRouletteRewardModel(RouletteRewardType type, const RouletteRewardInfo& info,
                                                   const RouletteConfig& config, bool isPaid,
                                                   std::shared_ptr<const RouletteGrants> grants)
    : RouletteRewardModel(type, info, config, isPaid, std::move(grants)) {
  // Reads the member because the parameter has already been moved into the base. Without a price
  // source the price is 0, and so is the prize.
  const std::int32_t price = grants_->levelPrice ? grants_->levelPrice() : 0;
  coins_ = CoinsFor(price, count_, config, isPaid);
}

std::int32_t CoinsRouletteRewardModel::CoinsFor(std::int32_t levelPrice, std::int32_t count, const RouletteConfig& config,
                                                bool isPaid) {
  // A configured step of 0 or less becomes 1, which keeps the division below defined.
  const std::int32_t roundTo = std::max(1, isPaid ? config.PaidRoundTo : config.RegularRoundTo);
  const std::int64_t price = std::max(0, std::min(levelPrice, config.MaxLevelPrice));
  // price is 64 bits wide, so the multiplication by count cannot overflow; the clamp then turns a
  // negative count into 0 coins.
  const std::int64_t product = std::clamp<std::int64_t>(price * count, 0, INT32_MAX);
  const float steps = std::ceil(static_cast<float>(product) / static_cast<float>(roundTo));
  const double coins = static_cast<double>(roundTo) * steps;
  // Rounding up can carry a product near the limit past INT32_MAX, so the comparison is made in
  // double, before the cast. A capped result need not be a multiple of roundTo.
  return coins >= INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(coins);
}

std::string CoinsRouletteRewardModel::GetRouletteSectorText() const {
  return Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(coins_);
}

std::string CoinsRouletteRewardModel::GetRewardCongratulationText(std::int32_t& amount) const {
  // The prize without the ad's bonus, which is kept apart in adsRewardAmount_. GetAsString reports
  // the same plain amount.
  amount = coins_;
  return KeyText(coins_);
}

std::string CoinsRouletteRewardModel::GetAsString() const { return Record(rewardType_, "coinsAmount", coins_); }

// ---- free helpers ----

FreeHelperRouletteRewardModel::FreeHelperRouletteRewardModel(RouletteRewardType type, const RouletteRewardInfo& info,
                                                             const RouletteConfig& config, bool isPaid,
                                                             std::shared_ptr<const RouletteGrants> grants, RewardTypes helper)
    : RouletteRewardModel(type, info, config, isPaid, std::move(grants)), helper_(helper) {}

std::string FreeHelperRouletteRewardModel::GetRewardCongratulationText(std::int32_t& amount) const {
  amount = count_;
  return KeyText(count_);
}

void FreeHelperRouletteRewardModel::Apply() {
  AccountantManager* ledger = grants_->ledger.get();
  if (!ledger) {
    Platform::Log::Error(kRouletteRewardModelsArea,
                         std::string("no ledger; the prize ") + RouletteRewardTypeName(rewardType_) + " is not granted");
    return;
  }
  // Prize and bonus are two ledger bookings with different sources. A count of 3 on the free wheel
  // with a watched ad books 3 under "WheelOfFortune" and then 3 under "AdvertisementWheel".
  ledger->ChangeFreeHelper(helper_, count_, GetBoosterSource());
  ApplyAdBonus();
}

void FreeHelperRouletteRewardModel::ApplyAdBonus() {
  AccountantManager* ledger = grants_->ledger.get();
  if (!ledger) {
    Platform::Log::Error(kRouletteRewardModelsArea,
                         std::string("no ledger; the ad's bonus of ") + RouletteRewardTypeName(rewardType_) + " is not granted");
    return;
  }
  // The amount is 0 until ApplyAdWatchedBonus sets it, so Apply without an ad books nothing here.
  // It is not reset afterwards: every further call books the bonus again, so a caller must call
  // this once at most for an ad that came after Apply.
  if (adsRewardAmount_ > 0) ledger->ChangeFreeHelper(helper_, adsRewardAmount_, "AdvertisementWheel");
}

std::string FreeHelperRouletteRewardModel::GetAsString() const { return Record(rewardType_, "amount", count_); }

// ---- harvest ----

std::string HarvestRouletteRewardModel::GetRouletteSectorText() const { return Utils::Localize("roulette_sector_harvest"); }

std::string HarvestRouletteRewardModel::GetRewardCongratulationText(std::int32_t& amount) const {
  amount = 1;
  return Utils::FormatTemplate(KeyText(1), {"0", "0"});
}

float HarvestRouletteRewardModel::SpeedUpFactor(const UserHarvestData* harvest, std::int64_t nowSeconds) {
  // The negative answer keeps "no harvest runs" apart from a real factor, which RouletteManager
  // relies on when it decides whether the prize can be drawn.
  if (!harvest || !harvest->IsEnabled()) return -1.0f;
  return static_cast<float>(harvest->SpeedModifier().GetValue(nowSeconds));
}

bool HarvestRouletteRewardModel::SpeedUp(UserHarvestData* harvest, std::int64_t nowSeconds) {
  if (!harvest || !harvest->IsEnabled()) return false;
  HarvestSpeedModifier modifier;
  modifier.endTime = nowSeconds;
  modifier.speedUpTimes = 0;
  harvest->ApplySpeedUpModifier(modifier, nowSeconds);
  return true;
}

void HarvestRouletteRewardModel::Apply() {
  // A missing callback and one that answers false end the same way: an error in the log and no
  // grant.
  if (!grants_->speedUpHarvest || !grants_->speedUpHarvest())
    Platform::Log::Error(kRouletteRewardModelsArea, "no harvest runs; the harvest speed-up is not granted");
}

std::string HarvestRouletteRewardModel::GetAsString() const {
  nlohmann::ordered_json j;
  j["rewardType"] = RouletteRewardTypeName(rewardType_);
  // The record repeats the values SpeedUp uses, an end time of now and a factor of 0. The clock is
  // read when the text is made, so it matches the grant only if both happen in the same second;
  // without a clock the time is 0.
  const std::int64_t now = grants_->nowInSeconds ? grants_->nowInSeconds() : 0;
  j["modifierInfo"] = {{"endTime", now}, {"speedUpTimes", 0}};
  return j.dump();
}

// ---- level bonus ----

std::string LevelBonusRouletteRewardModel::GetRewardCongratulationText(std::int32_t& amount) const {
  // The amount is 0 because this kind's Apply grants nothing; the sector's "0X" agrees with it.
  amount = 0;
  return KeyText(0);
}

std::string LevelBonusRouletteRewardModel::GetAsString() const { return Record(rewardType_, nullptr, 0); }

// ---- boosters ----

std::string BoosterRouletteRewardModel::GetRouletteSectorText() const {
  return Utils::FormatTemplate(Utils::Localize("wof_sector_minutes"), {std::to_string(count_)});
}

RewardTypes BoosterRouletteRewardModel::BoosterRewardType() const {
  switch (rewardType_) {
    case RouletteRewardType::BoosterTornadoTime: return RewardTypes::boosterTornadoTime;
    case RouletteRewardType::BoosterWcTime: return RewardTypes::boosterWildCardsTime;
    // Meant for BoosterDiceTime, but it catches every other kind too: a new booster kind without a
    // case here would be granted as extra cards.
    default: return RewardTypes::boosterExtraCardsTime;
  }
}

std::string BoosterRouletteRewardModel::GetRewardCongratulationText(std::int32_t& amount) const {
  amount = count_;
  return Utils::FormatTemplate(KeyText(count_), {std::to_string(count_)});
}

void BoosterRouletteRewardModel::Apply() {
  GameBoostersManager* boosters = grants_->boosters.get();
  if (!boosters) {
    Platform::Log::Error(kRouletteRewardModelsArea,
                         std::string("no booster module; the prize ") + RouletteRewardTypeName(rewardType_) + " is not granted");
    return;
  }
  RewardData reward;
  reward.RewardType = BoosterRewardType();
  reward.Count = count_;
  boosters->AddBoosterFromReward(reward, GetBoosterSource(), true);
}

// ---- album packs ----

std::int32_t PackRouletteRewardModel::PackIndex() const {
  // PackCommon has no case of its own and takes index 0 through the default. The index selects
  // both the pack that is added and its coin value.
  switch (rewardType_) {
    case RouletteRewardType::PackRare: return 1;
    case RouletteRewardType::PackLegendary: return 2;
    default: return 0;
  }
}

std::string PackRouletteRewardModel::GetRewardCongratulationText(std::int32_t& amount) const {
  // With amount 1 the dialog's text reads "x1", like the sector. The text is fixed, so a text key
  // configured for a pack has no effect here.
  amount = 1;
  return "x{0}";
}

void PackRouletteRewardModel::Apply() {
  const std::shared_ptr<IAlbumPackGranter> album = grants_->albumPacks ? grants_->albumPacks->Get() : nullptr;
  // An album that exists but takes no packs at the moment goes on to the coin value below, so a
  // prize is paid as a pack or as coins, never as both.
  if (album && album->TakesPacks()) {
    album->AddPacks(PackIndex(), 1, "wheelOfFortune");
    return;
  }
  // Outside the album event a pack is worth its coin value: the prize is never lost.
  const auto coins = album ? album->PackCoinValue(PackIndex()) : std::nullopt;
  AccountantManager* ledger = grants_->ledger.get();
  // The optional is tested before it is read. A value of 0 or less counts as no value, and a
  // missing ledger also leads to the error below.
  if (coins && *coins > 0 && ledger) {
    // These coins are booked here, unlike those of the coin prizes, whose Apply is empty and which
    // the module books.
    ledger->ChangeAmountCoins(*coins, GetBoosterSource(), true);
    return;
  }
  Platform::Log::Error(kRouletteRewardModelsArea, std::string("the album pack ") + RouletteRewardTypeName(rewardType_) +
                                                      " has neither an album nor a coin value; nothing is granted");
}

std::shared_ptr<RouletteRewardModel> CreateRouletteReward(RouletteRewardType type, const RouletteRewardInfo& info,
                                                          const RouletteConfig& config, bool isPaid,
                                                          std::shared_ptr<const RouletteGrants> grants) {
  using T = RouletteRewardType;
  // There is no default on purpose of the listing: None and numbers outside the enum both reach
  // the null return, which callers must check for. A kind added to the enum yields no model until
  // it gets a case here.
  switch (type) {
    case T::Jackpot:
    case T::CoinsMedium:
    case T::CoinsSmall:
    case T::CoinsBig: return std::make_shared<CoinsRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::FreeRoundsSmall:
    case T::FreeRoundsMedium: return std::make_shared<FreeRoundsRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::LevelBonusMultiplierSmall:
    case T::LevelBonusMultiplierMedium:
      return std::make_shared<LevelBonusRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::HarvestSpeedUp: return std::make_shared<HarvestRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::AddCardsMedium: return std::make_shared<AddCardsRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::WildCardMedium: return std::make_shared<WildCardsRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::UndoMedium: return std::make_shared<UndoRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::BoosterTornadoTime:
    case T::BoosterWcTime:
    case T::BoosterDiceTime: return std::make_shared<BoosterRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::PackCommon:
    case T::PackRare:
    case T::PackLegendary: return std::make_shared<PackRouletteRewardModel>(type, info, config, isPaid, grants);
    case T::None: break;
  }
  return nullptr;
}

}  // namespace Tillbrook::Game

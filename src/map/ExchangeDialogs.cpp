#include "map/ExchangeDialogs.h"

#include <any>

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/Currency.h"
#include "map/WheelMapSteps.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "RadevoExchange:";
using Money = Tillbrook::Utils::StringUtils;

}  // namespace

// ---- the chest ----

RadevoConvertChestRewardManager::RadevoConvertChestRewardManager(RewardServices services, std::vector<RewardData> rewards,
                                                                 std::shared_ptr<RadevoConvertResultsData> results)
    : BaseRewardManager(std::move(services)), rewards_(std::move(rewards)), results_(std::move(results)) {}

std::vector<RewardData> RadevoConvertChestRewardManager::GetRewards() {
  // Once applied, a second collect grants nothing.
  return results_ && results_->rewardsApplied ? std::vector<RewardData>{} : rewards_;
}

void RadevoConvertChestRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  if (!results_) return;
  results_->rewardsApplied = true;
  results_->Save();
}

RadevoRewardsDialogMediator::RadevoRewardsDialogMediator(std::shared_ptr<RadevoConvertChestRewardManager> rewardManager,
                                                         std::string rewardFrom)
    : ChestRewardDialogMediator(std::move(rewardManager), std::optional<std::string>(std::move(rewardFrom)), kChestType, false,
                                std::nullopt, std::nullopt) {}

// ---- the exchange dialog ----

ExchangeProgressDialogMediator::ExchangeProgressDialogMediator(std::function<ActionManager*()> actionQueue,
                                                               std::shared_ptr<RadevoConvertResultsData> exchangeData,
                                                               std::function<void(Platform::Vector3)> showStarsCallback,
                                                               std::function<void()> onCompleteRadevoExchange)
    : actionQueue_(std::move(actionQueue)),
      exchangeData_(std::move(exchangeData)),
      showStarsCallback_(std::move(showStarsCallback)),
      onCompleteRadevoExchange_(std::move(onCompleteRadevoExchange)) {}

std::vector<std::string> ExchangeProgressDialogMediator::Lines() const {
  std::vector<std::string> lines;
  if (!exchangeData_) return lines;
  const auto& r = *exchangeData_;
  if (static_cast<int32_t>(r.vipStatus) >= 1)
    lines.push_back("VIP status " + std::to_string(static_cast<int32_t>(r.vipStatus)) + ": " +
                    Money::ConvertToMoneyFormat(r.vipStatusCoins) + " coins");
  if (r.vipPoints >= 1)
    lines.push_back(Money::ConvertToMoneyFormat(r.vipPoints) + " VIP points: " + Money::ConvertToMoneyFormat(r.vipPointsCoins) +
                    " coins");
  if (r.levels >= 1)
    lines.push_back(Money::ConvertToMoneyFormat(r.levels) + " levels: " + Money::ConvertToMoneyFormat(r.stars) + " stars");
  return lines;
}

InfoDialog::Data ExchangeProgressDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = "Your progress moves to the farm";
  for (const auto& line : Lines()) d.text += (d.text.empty() ? "" : "\n") + line;
  return d;
}

void ExchangeProgressDialogMediator::ActionHandler(const std::string& action) {
  if (action != "OK" || started_) return;
  started_ = true;
  Rewards();
  CloseDialog();
}

void ExchangeProgressDialogMediator::Rewards() {
  if (!exchangeData_) return;
  ActionManager* queue = actionQueue_ ? actionQueue_() : nullptr;
  // The coins were booked with the conversion: the flights only show them arrive.
  for (int32_t coins : {exchangeData_->vipStatusCoins, exchangeData_->vipPointsCoins}) {
    if (coins <= 0 || !queue) continue;
    CurrencyFlightData flight;
    queue->AddAction(std::make_shared<CurrencyAction>(Currency(0, coins), CurrencyAction::FLYING_COINS,
                                                      std::any(std::move(flight)), Priority::MINOR));
  }
  if (exchangeData_->stars >= 1) {
    if (showStarsCallback_) showStarsCallback_({});
    if (onCompleteRadevoExchange_) onCompleteRadevoExchange_();
  }
}

// ---- the solver ----

bool RadevoConvertAnimationsSolveManager::NeedToShow() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->RadevoConvertResultsData && profile->RadevoConvertResultsData->ConvertComplete;
}

void RadevoConvertAnimationsSolveManager::ShowAnimations() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (!NeedToShow()) {
    OnComplete.Invoke();
    return;
  }
  const auto results = profile->RadevoConvertResultsData;
  // The glade's stars, once.
  if (!results->gladeStarsAdded) {
    const auto map = services_.currentMap ? services_.currentMap() : nullptr;
    std::shared_ptr<UserGladeData> glade = map ? map->GetGladeById(profile->CurrentGladeId()) : nullptr;
    if (!glade && map && !map->Glades.empty()) glade = map->Glades.front();
    if (glade) {
      int32_t remains = 0;
      glade->AddStars(results->gladeStars, remains);
    } else {
      Platform::Log::Warning(kArea, "no glade to take the converted glade stars");
    }
    results->gladeStarsAdded = true;
    results->Save();
  }
  // The wheel's stars, once: the badge fills from 0.
  if (!results->rouletteStarsAdded) {
    const auto wheel = profile->UserRouletteData;
    if (RouletteBadge* badge = services_.badge.get(); badge && wheel) badge->SetProgress(0, wheel->StarsToComplete());
    if (RouletteManager* roulette = services_.roulette.get())
      roulette->AddStars(results->rouletteStars);
    else if (wheel)
      wheel->AddStars(results->rouletteStars);
    results->rouletteStarsAdded = true;
    results->Save();
  }
  ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr;
  if (!queue) {
    Platform::Log::Error(kArea, "no action queue; the exchange is marked shown without its dialogs");
    OnCompleteRadevoConvert();
    return;
  }
  if (!results->rewardsApplied && !services_.chestRewards.empty()) {
    queue->AddAction(std::make_shared<FXAction>(std::any(0.5f), FXAction::TIME_INTERVAL, Priority::MAJOR));
    ShowDialogAnimation::Data chest;
    chest.mediator = std::make_shared<RadevoRewardsDialogMediator>(
        std::make_shared<RadevoConvertChestRewardManager>(RewardServices::Default(), services_.chestRewards, results),
        "RadevoConvert");
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(chest)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  }
  if (results->stars > 0) {
    ShowDialogAnimation::Data exchange;
    // The exchanged levels' stars fly to their glade as the dialog lets them go.
    auto showStars = [show = services_.showStars, stars = results->gladeStars](Platform::Vector3) {
      if (show && stars > 0) show(stars);
    };
    exchange.mediator = std::make_shared<ExchangeProgressDialogMediator>(services_.actionQueue, results, std::move(showStars),
                                                                         [weak = weak_from_this()] {
                                                                           if (auto self = weak.lock())
                                                                             self->OnCompleteRadevoConvert();
                                                                         });
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(exchange)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  } else {
    // Nothing to exchange (the cap left no level): the results are shown once the chest is.
    TimeIntervalCallbackAnimation::Data done;
    done.callback = [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->OnCompleteRadevoConvert();
    };
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(done)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
  }
}

void RadevoConvertAnimationsSolveManager::OnCompleteRadevoConvert() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (profile && profile->RadevoConvertResultsData) {
    auto& r = *profile->RadevoConvertResultsData;
    DataItem::NotifyHold hold(r);
    r.ConvertComplete = false;
    r.stars = 0;
    r.Save();
  }
  OnComplete.Invoke();
}

// ---- the presenter ----

RadevoProgressExchangeAnimationSolvePresenter::RadevoProgressExchangeAnimationSolvePresenter(
    std::shared_ptr<RadevoConvertAnimationsSolveManager> solver, bool needsToShow)
    : solver_(std::move(solver)), needsToShowView_(needsToShow) {}

RadevoProgressExchangeAnimationSolvePresenter::~RadevoProgressExchangeAnimationSolvePresenter() { Destroy(); }

void RadevoProgressExchangeAnimationSolvePresenter::Show() {
  needsToShowView_ = false;
  if (!solver_) {
    Complete();
    return;
  }
  if (!complete_) complete_ = solver_->OnComplete.Add([this] { Complete(); });
  solver_->ShowAnimations();
}

void RadevoProgressExchangeAnimationSolvePresenter::Destroy() {
  if (solver_ && complete_) solver_->OnComplete.Remove(complete_);
  complete_ = 0;
}

}  // namespace Tillbrook::Game

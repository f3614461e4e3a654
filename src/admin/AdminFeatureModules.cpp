/*
 * Turns the choices made on the developer pages into calls on the operations in
 * AdminFeatureServices, and turns their answers into text for the page. The selections are public
 * indexes that can be changed from outside, so they are checked at the moment of use, and an
 * action whose operation is not set does not act. The wheel and notification pages have nothing to
 * select until Refresh has filled their lists. The modules keep the services by reference, so that
 * object must outlive them.
 */
#include "admin/AdminFeatureModules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "admin/AdminModules.h"
#include "admin/AdminPanelController.h"
#include "admin/AdminRows.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kAdminFeatureModulesArea = "AdminPanel";

// Gives the address of the entry, or null for a negative index or one past the end, so a selection
// left over from a longer list finds nothing. The pointer is good only until the list changes.
template <class T>
const T* At(const std::vector<T>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

// ---- the wheel ------------------------------------------------------------------------------------

const std::vector<std::string>& WheelOfFortuneTestModule::WheelTypes() {
  static const std::vector<std::string> types{"Standard", "Paid"};
  return types;
}

// Both prize lists are fetched here once; a later change of wheel only copies from them.
// ChangedType comes last because it fills the shown list from the two just read.
void WheelOfFortuneTestModule::Refresh() {
  standard_ = services_.wheelRewards ? services_.wheelRewards(false) : std::vector<int32_t>{};
  paid_ = services_.wheelRewards ? services_.wheelRewards(true) : std::vector<int32_t>{};
  ChangedType();
}

// Has to run after each change of wheelType. Until then the shown prizes and effects are still
// those of the other wheel.
void WheelOfFortuneTestModule::ChangedType() {
  const bool paid = wheelType == 1;
  rewards_ = paid ? paid_ : standard_;
  // The same index would name another prize on the other wheel, or none at all, so the choice
  // starts again at the first.
  reward = 0;
  // The second stop effect belongs to the free wheel only.
  stopEffects_ = paid ? std::vector<std::string>{"1", "3"} : std::vector<std::string>{"1", "2", "3"};
  // Effect "3" is at index 2 on the free wheel and at index 1 on the paid one, so a kept index
  // would change its meaning.
  stopFx = 0;
}

// The names keep the order of rewards_, so one index serves both lists. Without a naming operation
// the prize's number is shown.
std::vector<std::string> WheelOfFortuneTestModule::RewardNames() const {
  std::vector<std::string> names;
  for (int32_t r : rewards_) names.push_back(services_.wheelRewardName ? services_.wheelRewardName(r) : std::to_string(r));
  return names;
}

// Nothing is returned before the first Refresh, for a wheel without prizes, or for an index
// outside the list.
std::optional<int32_t> WheelOfFortuneTestModule::CurrentSelectedReward() const {
  const int32_t* r = At(rewards_, reward);
  return r ? std::optional<int32_t>(*r) : std::nullopt;
}

// The effect is passed by its text, not by its position: on the paid wheel stopFx 1 selects "3",
// so 3 is sent.
bool WheelOfFortuneTestModule::OnApply() {
  const auto chosen = CurrentSelectedReward();
  const std::string* fx = At(stopEffects_, stopFx);
  if (!chosen || !fx || !services_.showWheel) return false;
  // The text comes from the fixed digits set in ChangedType, so the conversion cannot fail.
  return services_.showWheel(wheelType == 1, *chosen, std::stoi(*fx));
}

bool WheelOfFortuneTestModule::SetPendingReward() {
  const auto chosen = CurrentSelectedReward();
  // The pending prize is the free wheel's: a paid prize chosen is not one of its kinds.
  if (!chosen || wheelType != 0 || !services_.setPendingWheelReward) return false;
  return services_.setPendingWheelReward(*chosen);
}

// ---- the store ------------------------------------------------------------------------------------

std::string ConvertToUsd(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The number must reach the end of the text, so "12abc" is refused. Empty text needs its own
  // test, because there the end is reached without a number. Infinity and NaN, which strtod also
  // reads, are refused last.
  if (text.empty() || !end || *end != '\0' || !std::isfinite(value)) return {};
  char out[64];
  // 10 gives "USD 3.22", and 100 gives "USD 32.20", which the trimming below shortens to "USD
  // 32.2".
  std::snprintf(out, sizeof out, "USD %.2f", std::round(value * 0.322 * 100) / 100);
  std::string s = out;
  // Written as the number is: no trailing zeros of the decimals.
  while (s.back() == '0') s.pop_back();
  // The dot stops the loop above, so "USD 3220.00" keeps the zero before it and ends as "USD 3220"
  // once the dot is gone.
  if (s.back() == '.') s.pop_back();
  return s;
}

void PricesTestModule::Refresh() {
  text.clear();
  gridField = services_.priceGrid ? services_.priceGrid() : std::string();
  succeeds = services_.testStoreSucceeds && services_.testStoreSucceeds();
}

// An empty field skips the catalogue check and is stored as it is, reported as "default". The
// check is also skipped when no isPriceGrid operation is set.
bool PricesTestModule::SetGridId() {
  if (!services_.setPriceGrid) return false;
  // An unknown grid would leave the store with no products at its next start.
  if (!gridField.empty() && services_.isPriceGrid && !services_.isPriceGrid(gridField)) {
    text = "No price grid \"" + gridField + "\" in the catalogue: nothing stored";
    Platform::Log::Error(kAdminFeatureModulesArea, text);
    return false;
  }
  services_.setPriceGrid(gridField);
  text = "Price grid \"" + (gridField.empty() ? std::string("default") : gridField) +
         "\" stored: the store uses it from the next start";
  return true;
}

void PricesTestModule::OnChangedSucessToggle(bool on) {
  if (services_.setTestStoreSucceeds) services_.setTestStoreSucceeds(on);
  // The state is read back instead of copied from `on`, so the toggle shows what the test store
  // reports.
  succeeds = services_.testStoreSucceeds && services_.testStoreSucceeds();
}

// ---- notifications --------------------------------------------------------------------------------

void NotificationTestModule::Refresh() {
  options_ = services_.notifications ? services_.notifications() : std::vector<AdminFeatureServices::Notification>{};
  // The new list may be shorter than the last one. A selection still in range is kept, otherwise
  // it returns to the first; with an empty list the send finds nothing at index 0.
  if (selected < 0 || static_cast<size_t>(selected) >= options_.size()) selected = 0;
}

bool NotificationTestModule::OnClickSendNotification() {
  const auto* n = At(options_, selected);
  if (!n || !services_.sendNotification) {
    message = "No notification to send";
    return false;
  }
  if (!services_.sendNotification(n->header, n->text)) {
    message = "The device's notification service took none (notifications off?)";
    Platform::Log::Error(kAdminFeatureModulesArea, message);
    return false;
  }
  message = "Sent: arrives in a second";
  return true;
}

// ---- story points ---------------------------------------------------------------------------------

int32_t StarsToNextStoryPoint(int32_t progress, int32_t toComplete, int32_t middle) {
  // With the middle at 5 and the end at 10, progress 3 gives 2, progress 5 gives 5, and progress
  // 10 or more gives 0.
  int32_t target = middle;
  // Reaching the middle exactly already aims at the end. With a strict comparison the answer there
  // would be 0 and the glade would look finished.
  if (progress >= target) target = toComplete;
  return std::max(0, target - progress);
}

// Finds the player's current glade through the profile's map and glade ids, works out the missing
// stars and lets the panel controller add them. The glade's own progress is only read here.
bool NarrativeAdminContainer::GoToNextNarrativeDialog() {
  // Asked once and kept for the life of this object, including the -1 that stands for no story
  // configuration.
  if (!maxGladeWithNarrative_) maxGladeWithNarrative_ = services_.gladesWithStory ? services_.gladesWithStory() : -1;
  const auto profile = profile_ ? profile_() : nullptr;
  const auto& services = controller_.services();
  std::shared_ptr<UserGladeData> glade;
  if (profile && services.maps)
    for (const auto& map : services.maps())
      if (map && map->Id == profile->CurrentProgressMapId())
        for (const auto& g : map->Glades)
          if (g && g->Id == profile->CurrentGladeId()) {
            glade = g;
            break;
          }
  // A missing profile, missing maps and ids that match nothing all end here.
  if (!glade) {
    message = "Glade is null";
    Platform::Log::Warning(kAdminFeatureModulesArea, message);
    return false;
  }
  // The limit is compared with the glade's id, so a glade whose id equals it still passes. With
  // -1, ids from 0 up stop here.
  if (glade->Id > *maxGladeWithNarrative_) {
    message = "No more glades with narrative left";
    Platform::Log::Warning(kAdminFeatureModulesArea, message);
    return false;
  }
  const auto middle = services_.middleStoryPoint ? services_.middleStoryPoint(glade->Id) : std::nullopt;
  // Without a known middle point half of the glade's stars is used, rounded down: 7 stars give a
  // middle of 3.
  const int32_t stars =
      StarsToNextStoryPoint(glade->starsProgress, glade->starsToComplete, middle.value_or(glade->starsToComplete / 2));
  if (stars < 1) {
    message = "The glade is at its last story point";
    return false;
  }
  message = std::to_string(stars) + " stars to the next story point";
  return controller_.AddStarsToTotal(stars);
}

// ---- offers ---------------------------------------------------------------------------------------

const std::vector<std::pair<std::string, AdminFeatureServices::OfferStart>>& OfferStarterTestModule::Offers() {
  // The SaleCategories numbers: personal 2, personal pack 3, tournament 4, dynamic 5.
  static const std::vector<std::pair<std::string, AdminFeatureServices::OfferStart>> offers{
      {"DynamicBasedOnFTO", {"BasedOnFirstTimeOffer", 5, 130, ""}},
      {"DynamicBasedOnFarmerPack", {"BasedOnFarmersPack", 5, 170, ""}},
      {"FarmerPack", {"FarmersPack", 3, 0, ""}},
      {"SlotsOffer", {"SlotsOffer", 4, 0, "Slots"}},
      {"DiceOffer", {"DiceOffer", 4, 0, "Dices"}},
      {"FTOWith2Prices", {"FirstTimeOffer2Price", 2, 0, ""}},
  };
  // `selected` is an index into this list, so reordering the entries changes which offer a given
  // number starts.
  return offers;
}

std::string OfferStarterTestModule::DeficitThresholdText() const {
  return "Current deficit threshold: " + std::to_string(services_.deficitThreshold ? services_.deficitThreshold() : 0);
}

std::string OfferStarterTestModule::NonPayerFlashOfferPriceText() const {
  char text[64];
  // %g writes the price without trailing zeros, and a missing operation shows as 0.
  std::snprintf(text, sizeof text, "LastNonPayerFlashOfferPrice = %g",
                services_.lastNonPayerFlashOfferPrice ? services_.lastNonPayerFlashOfferPrice() : 0.0f);
  return text;
}

bool OfferStarterTestModule::StartOffer() {
  const auto* offer = At(Offers(), selected);
  if (!offer || !services_.startOffer) {
    message = "No offer chosen";
    return false;
  }
  std::string why;
  // The operation fills `why` when it refuses, and the reason goes into both the page's message
  // and the log.
  if (!services_.startOffer(offer->second, why)) {
    message = offer->first + " not started: " + why;
    Platform::Log::Warning(kAdminFeatureModulesArea, message);
    return false;
  }
  message = offer->first + " started";
  return true;
}

// ---- offer wall -----------------------------------------------------------------------------------

void OfferWallTestModule::UpdateView() {
  const auto state = services_.offerWall ? services_.offerWall() : std::nullopt;
  if (!state) {
    status = "No offer wall in this game";
    return;
  }
  auto flag = [](bool b) { return b ? "True" : "False"; };
  // The text is built anew each time, so nothing of an earlier state stays in it.
  status = std::string("OwAvailable: ") + flag(state->available) + "\nRewardPending: " + flag(state->rewardPending) +
           "\nOW conditions:\nSeg: " + state->segment + ", PlId: " + state->placement + "\n";
  for (const auto& [name, result] : state->conditions) status += name + ": " + flag(result) + "\n";
}

// Shared path of the four plain operations. The status is refreshed whether or not the action ran;
// true means that it was called, as the action itself returns nothing.
bool OfferWallTestModule::Do(const std::function<void()>& action) {
  if (!services_.offerWall || !services_.offerWall() || !action) {
    UpdateView();
    return false;
  }
  action();
  UpdateView();
  return true;
}

bool OfferWallTestModule::RequestOW() { return Do(services_.requestOfferWall); }
bool OfferWallTestModule::RequestVCS() { return Do(services_.requestVirtualCurrency); }
bool OfferWallTestModule::ShowOW() { return Do(services_.showOfferWall); }
bool OfferWallTestModule::ResetFtue() { return Do(services_.resetOfferWallFtue); }

// Does not go through Do, because this operation reports whether it stored the reward. The number
// of coins is drawn again at each call.
bool OfferWallTestModule::SetFakeReward() {
  if (!services_.setFakeOfferWallReward || !services_.randomCoins) return false;
  const bool set = services_.setFakeOfferWallReward(services_.randomCoins());
  UpdateView();
  return set;
}

// ---- prediction -----------------------------------------------------------------------------------

std::string PredictionSystemText(const std::optional<AdminFeatureServices::RoundPrediction>& round,
                                 const UserProfileData* profile, const std::function<std::string(int32_t)>& balancerName,
                                 const std::function<bool(int32_t)>& isPositive, const std::function<bool(int32_t)>& isNegative) {
  std::string text;
  if (round) {
    text += "Base level prediction is " + round->basePrediction + "\n\n";
    if (!round->currentPrediction.empty()) text += "Current prediction is " + round->currentPrediction + "\n\n";
    text += "PredictionLocker is " + round->locker + "\n\n";
  } else {
    text += "No round is played now\n\n";
  }
  // The bag part does not depend on the round: it is written outside a round too, and left out
  // without a profile or with an empty bag.
  if (profile && !profile->lastBalanceBag.empty()) {
    // The two counts are independent. An outcome that is neither kind is in neither count, so 10
    // variants can show 4 positive and 3 negative. A test that is not set leaves its count at 0.
    int64_t positive = 0, negative = 0;
    for (GameBalancers b : profile->lastBalanceBag) {
      if (isPositive && isPositive(static_cast<int32_t>(b))) ++positive;
      if (isNegative && isNegative(static_cast<int32_t>(b))) ++negative;
    }
    text += "There are " + std::to_string(profile->lastBalanceBag.size()) + " variants. Positive " + std::to_string(positive) +
            ". Negative " + std::to_string(negative) + "\n";
    for (GameBalancers b : profile->lastBalanceBag)
      text += (balancerName ? balancerName(static_cast<int32_t>(b)) : std::to_string(static_cast<int32_t>(b))) + ", ";
  }
  return text;
}

}  // namespace Tillbrook::Game

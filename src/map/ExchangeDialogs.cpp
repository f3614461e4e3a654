/*
 * Plays out the results of a finished progress conversion on the map. The solver reads the
 * profile's results record, credits the glade's and the wheel's stars, then queues a chest dialog
 * and an exchange dialog, or a plain callback when there are no stars to exchange. These steps
 * share that one record: each marks what it has done there and saves it, so a repeated run skips
 * finished steps. The presenter listens to the solver's OnComplete and completes itself from it.
 * The templates at the end build the objects, handles and named clips that the dialog classes
 * play, so clip names must agree on both sides.
 */
#include "map/ExchangeDialogs.h"

#include <any>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/Currency.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/WheelMapSteps.h"
#include "map/progress/RouletteManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/framework/UiServices.h"
#include "ui/views/ClipOps.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kExchangeDialogsArea = "RadevoExchange:";
using Money = Tillbrook::Utils::StringUtils;

}  // namespace

// ---- the chest ----

RadevoConvertChestRewardManager::RadevoConvertChestRewardManager(RewardServices services, std::vector<RewardData> rewards,
                                                                 std::shared_ptr<RadevoConvertResultsData> results)
    : BaseRewardManager(std::move(services)), rewards_(std::move(rewards)), results_(std::move(results)) {}

// The guard is the flag that OnApplyRewardsComplete sets on the shared record. With no record
// there is nothing to check, and the full list is returned on each call.
std::vector<RewardData> RadevoConvertChestRewardManager::GetRewards() {
  // Once applied, a second collect grants nothing.
  return results_ && results_->rewardsApplied ? std::vector<RewardData>{} : rewards_;
}

// Saved at once, because the solver reads the same flag when it decides whether to queue the
// chest: after this a later visit leaves the chest out.
void RadevoConvertChestRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  if (!results_) return;
  results_->rewardsApplied = true;
  results_->Save();
}

// Puts the dialog in its closed-chest state before the base class takes over: texts visible, the
// tap-to-collect part hidden and deaf to taps until the gifts have been shown.
void RadevoRewardsDialog::OnShown() {
  if (Platform::SceneObject* collect = tapToCollect.get()) {
    if (auto* b = collect->GetComponent<Platform::Button>()) b->SetInteractable(false);
    collect->SetActive(false);
  }
  if (Platform::SceneObject* c = content.get()) c->SetActive(true);
  if (Platform::SceneObject* h = header.get()) h->SetActive(true);
  ChestRewardDialog::OnShown();
}

// The jump clip and the delayed "Finish" animation both start here. The texts and both buttons
// leave the screen at once, so nothing can be tapped while the chest opens.
void RadevoRewardsDialog::OpenChest() {
  ClipOps::Play(clips.get(), "Jump");
  if (Platform::SceneObject* tap = TapToOpenButton.get()) tap->SetActive(false);
  ReplaceChestRoutine(FinishAfterTheJump());
  // The collect button is out of play until the tap-to-collect part takes its place.
  if (Platform::SceneObject* c = collectButton.get()) {
    if (auto* b = c->GetComponent<Platform::Button>()) {
      // The handlers are dropped as well as the button disabled, so a click raised on it from
      // elsewhere no longer reaches what was attached before.
      b->onClick.Clear();
      b->SetInteractable(false);
      b->SetEnabled(false);
    }
    c->SetActive(false);
  }
  if (Platform::SceneObject* c = content.get()) c->SetActive(false);
  if (Platform::SceneObject* h = header.get()) h->SetActive(false);
}

// Waits a fixed kFinishDelay and does not watch the "Jump" clip, so changing that clip's length in
// the template calls for a look at the delay too.
Platform::Routine RadevoRewardsDialog::FinishAfterTheJump() {
  co_await Platform::Seconds{kFinishDelay};
  StartChestAnimation("Finish", false, nullptr);
}

// Swaps the collect button for the tap-to-collect part. The hiding comes after the base call, so
// these three parts end up hidden whatever the base does with them.
void RadevoRewardsDialog::OnShowGiftsAnimationComplete() {
  ChestRewardDialog::OnShowGiftsAnimationComplete();
  for (const auto& part : {collectButton, content, header})
    if (Platform::SceneObject* o = part.get()) o->SetActive(false);
  if (Platform::SceneObject* collect = tapToCollect.get()) {
    // Activated before its clip is played, since the clip player sits on this same object.
    collect->SetActive(true);
    if (auto* b = collect->GetComponent<Platform::Button>()) b->SetInteractable(true);
    ClipOps::Play(ClipOps::Find(*collect), "Appear");
  }
}

void RadevoRewardsDialog::Destroy() { ChestRewardDialog::Destroy(); }

RadevoRewardsDialogMediator::RadevoRewardsDialogMediator(std::shared_ptr<RadevoConvertChestRewardManager> rewardManager,
                                                         std::string rewardFrom)
    : ChestRewardDialogMediator(std::move(rewardManager), std::optional<std::string>(std::move(rewardFrom)), kChestType, false,
                                std::nullopt, std::nullopt) {}

// ---- the exchange dialog ----

void ExchangeSlot::Init(int32_t from, int32_t to) {
  // The left count runs down to 0 while the right one runs up from 0: Init(12, 300) shows 12
  // falling to 0 beside 0 rising to 300. The target is kept even when a counter is absent.
  countTo_ = to;
  if (AnimatedCounter* left = leftCounter.get()) {
    left->SetFrom(from);
    left->SetTo(0);
  }
  if (AnimatedCounter* right = rightCounter.get()) {
    right->SetFrom(0);
    right->SetTo(to);
  }
}

// Coins start from the gained amount on the right; without that counter they start from the middle
// of the line itself.
Platform::Vector3 ExchangeSlot::GetSpawnPosition() const {
  const AnimatedCounter* right = rightCounter.get();
  return right ? right->gameObject().transform().position() : gameObject().transform().position();
}

// Only plays the clip. In the template that is a 0.3 second fade, so the line's object stays
// active and its position can still be read.
void ExchangeSlot::Hide() { ClipOps::Play(animation.get(), "Hide"); }

// Statuses count from 1 and icons from 0, so status 3 lights only icon 2. A status beyond the last
// icon lights none, while the counters are still set.
void VipExchangedSlot::Init(int32_t from, int32_t to) {
  for (size_t i = 0; i < statusIcons.size(); ++i)
    if (Platform::SceneObject* icon = statusIcons[i].get()) icon->SetActive(from == int32_t(i) + 1);
  ExchangeSlot::Init(from, to);
}

// Rebuilds the list of shown lines and closes the tap gate on each showing, then lets the Align
// routine open the gate again.
void ExchangeProgressDialog::Show() {
  TypedBaseDialog::Show();
  activeSlots_.clear();
  completed_ = false;
  // A line takes part only when something was given up: with levels = 0 its slot is switched off
  // and left out of activeSlots_, so it takes no room in the layout and does not count towards the
  // clip choice. The test is on `from`, not on the gain.
  const auto line = [&](const Platform::Handle<ExchangeSlot>& handle, int32_t from, int32_t to) {
    ExchangeSlot* slot = handle.get();
    if (!slot) return;
    const bool shown = from >= 1;
    slot->gameObject().SetActive(shown);
    if (!shown) return;
    slot->Init(from, to);
    activeSlots_.push_back(handle);
  };
  line(vipStatusSlot_, data_.vipStatus, data_.vipStatusCoins);
  line(vipPointsSlot_, data_.vipPoints, data_.vipPointsCoins);
  line(levelsSlot_, data_.levels, data_.stars);
  // The lines shown sit one under another about the middle.
  constexpr float kLineStep = 150;
  // Centres the lines about y = 40. Three lines give top = 150 and land at 190, 40 and -110; two
  // give top = 75 and land at 115 and -35; a single line sits at 40.
  const float top = kLineStep * (float(activeSlots_.size()) - 1) / 2;
  for (size_t i = 0; i < activeSlots_.size(); ++i)
    if (auto* rect = activeSlots_[i].get()->gameObject().GetComponent<Platform::RectTransform>())
      rect->SetAnchoredPosition({0, 40 + top - kLineStep * float(i)});
  static const char* const kAlign[] = {"OneLine", "TwoLines", "ThreeLines"};
  // One line picks index 0, "OneLine", and three pick "ThreeLines"; the cap keeps a longer list
  // inside the array. With no lines the name is empty and no array element is read.
  alignClip_ = activeSlots_.empty() ? std::string() : kAlign[std::min<size_t>(activeSlots_.size(), 3) - 1];
  // A routine left from an earlier showing must not open the tap gate of this one.
  alignRoutine_.Stop();
  alignRoutine_ = StartRoutine(Align(alignClip_), "ExchangeProgressDialog.Align");
}

// The clip name is taken by value so that the coroutine's frame owns it: a reference could dangle
// or change while the routine is suspended.
Platform::Routine ExchangeProgressDialog::Align(std::string clip) {
  Platform::ClipPlayer* player = alignAnimation_.get();
  // If there is no player or the clip does not start, the wait is skipped and the dialog becomes
  // tappable at once, so a missing clip cannot leave the player stuck.
  if (player && ClipOps::Play(player, clip)) {
    // One frame passes before the first IsPlaying test. From here on the player is fetched through
    // its handle after each wait, because a pointer taken before a suspension may no longer be
    // valid.
    co_await Platform::NextFrame{};
    while (ClipOps::IsPlaying(alignAnimation_.get())) co_await Platform::NextFrame{};
    if (Platform::ClipPlayer* p = alignAnimation_.get()) p->Stop();
  }
  // Opens the gate that OnClick checks; the button becomes interactable in the same step, so the
  // look and the logic agree.
  completed_ = true;
  if (Platform::ClipPlayer* tap = tapToContinueButton_.get())
    if (auto* b = tap->GetComponent<Platform::Button>()) b->SetInteractable(true);
}

// Taps before the lines are laid out are ignored. Clearing completed_ first makes a second tap
// fall through, so "OK" goes out once per showing.
void ExchangeProgressDialog::OnClick() {
  if (!completed_) return;
  completed_ = false;
  if (Platform::ClipPlayer* tap = tapToContinueButton_.get()) {
    if (auto* b = tap->GetComponent<Platform::Button>()) b->SetInteractable(false);
    ClipOps::Play(tap, "Disappear");
  }
  InvokeAction("OK");
}

// The routine is stopped before the base tears the dialog down, so that it cannot resume on parts
// that are gone.
void ExchangeProgressDialog::Destroy() {
  alignRoutine_.Stop();
  TypedBaseDialog::Destroy();
}

ExchangeProgressDialogMediator::ExchangeProgressDialogMediator(std::function<ActionManager*()> actionQueue,
                                                               std::shared_ptr<RadevoConvertResultsData> exchangeData,
                                                               std::function<void(Platform::Vector3)> showStarsCallback,
                                                               std::function<void()> onCompleteRadevoExchange)
    : actionQueue_(std::move(actionQueue)),
      exchangeData_(std::move(exchangeData)),
      showStarsCallback_(std::move(showStarsCallback)),
      onCompleteRadevoExchange_(std::move(onCompleteRadevoExchange)) {}

// Copies the amounts out of the record. Landing coins later set the record's amounts to 0, which
// must not change the lines already on screen. Without a record the data keeps its defaults.
ExchangeProgressDialogData ExchangeProgressDialogMediator::GetData() {
  ExchangeProgressDialogData d;
  if (!exchangeData_) return d;
  const auto& r = *exchangeData_;
  d.vipStatus = static_cast<int32_t>(r.vipStatus);
  d.vipStatusCoins = r.vipStatusCoins;
  d.vipPoints = r.vipPoints;
  d.vipPointsCoins = r.vipPointsCoins;
  d.levels = r.levels;
  d.stars = r.stars;
  return d;
}

// started_ is not reset, so one mediator runs its rewards once however often "OK" arrives; a
// second run would fly the same coins again.
void ExchangeProgressDialogMediator::ActionHandler(const std::string& action) {
  if (action != "OK" || started_) return;
  started_ = true;
  rewardRoutine_.Stop();
  // The routine manager hosts the routine when it is active. Otherwise the dialog hosts it, and
  // with neither the handle stays empty and nothing runs.
  if (RoutineManager* routines = UiServices::routineManager.get(); routines && routines->isActiveAndEnabled())
    rewardRoutine_ = routines->StartRoutineOnHost(Rewards());
  else
    rewardRoutine_ = Dialog() ? Dialog()->StartRoutine(Rewards(), "ExchangeProgressDialog.Rewards") : Platform::RoutineHandle();
}

void ExchangeProgressDialogMediator::Destroy() {
  rewardRoutine_.Stop();
  BaseDialogMediator::Destroy();
}

// Queues one coin flight from the slot, or from the zero position without one. `landed` must run
// in either case, because it clears the amount in the record; with no queue it is called at once,
// before Fly returns.
void ExchangeProgressDialogMediator::Fly(int32_t coins, ExchangeSlot* slot, std::function<void()> landed) {
  ActionManager* queue = actionQueue_ ? actionQueue_() : nullptr;
  if (!queue) {
    if (landed) landed();
    return;
  }
  CurrencyFlightData flight;
  flight.dropPosition = slot ? slot->GetSpawnPosition() : Platform::Vector3{};
  flight.onArrived = std::move(landed);
  queue->AddAction(std::make_shared<CurrencyAction>(Currency(0, coins), CurrencyAction::FLYING_COINS, std::any(std::move(flight)),
                                                    Priority::MINOR));
}

Platform::Routine ExchangeProgressDialogMediator::Rewards() {
  // The mediator is kept by its dialog's step until the dialog has closed, which this routine does
  // last; its destruction stops the routine.
  if (!exchangeData_) co_return;
  // A shared copy, captured by the landing callbacks as well: a flight may land after the dialog
  // and this mediator are gone, and the record must still be there to be cleared and saved.
  const auto record = exchangeData_;
  // The coins were booked with the conversion: the flights show them arrive, and each landing
  // clears its amount so that a later visit does not fly them again.
  const auto clear = [record](int32_t RadevoConvertResultsData::*amount) {
    // The member pointer picks the amount to clear, so both flights share this code:
    // clear(&RadevoConvertResultsData::vipStatusCoins) gives a callback that zeroes only that
    // field and saves.
    return [record, amount] {
      record.get()->*amount = 0;
      record->Save();
    };
  };
  ExchangeProgressDialog* dialog = Dialog();
  // Remembered before the flight starts, because the amount cannot be asked again afterwards:
  // without an action queue the landing has already set it to 0 by the time Fly returns.
  const bool statusFlew = record->vipStatusCoins > 0;
  if (statusFlew) {
    Fly(record->vipStatusCoins, dialog ? dialog->GetVipStatusCoin() : nullptr, clear(&RadevoConvertResultsData::vipStatusCoins));
    // Hidden only after Fly has read the slot's position.
    if (ExchangeSlot* slot = dialog ? dialog->GetVipStatusCoin() : nullptr) slot->Hide();
  }
  if (record->vipPointsCoins > 0) {
    // The pause separates two flights, so it is skipped when no status coins flew.
    if (statusFlew) co_await Platform::Seconds{kBetweenFlights};
    // Fetched again because the dialog may have gone during the pause.
    dialog = Dialog();
    Fly(record->vipPointsCoins, dialog ? dialog->GetVipPointsCoin() : nullptr, clear(&RadevoConvertResultsData::vipPointsCoins));
    if (ExchangeSlot* slot = dialog ? dialog->GetVipPointsCoin() : nullptr) slot->Hide();
  }
  // With no stars gained, the levels line fades, and the dialog closes without calling either
  // callback. The solver queues this dialog only for a record whose stars are above 0.
  if (record->stars < 1) {
    if (ExchangeSlot* slot = Dialog() ? Dialog()->GetStars() : nullptr) slot->Hide();
    co_await Platform::Seconds{kBeforeClose};
    CloseDialog();
    co_return;
  }
  // Reads the live amount: when the points had no queue to fly in, their landing has already
  // zeroed it and there is nothing to wait for.
  if (record->vipPointsCoins > 0) co_await Platform::Seconds{kBetweenFlights};
  ExchangeSlot* levels = Dialog() ? Dialog()->GetStars() : nullptr;
  if (showStarsCallback_) showStarsCallback_(levels ? levels->GetSpawnPosition() : Platform::Vector3{});
  // Completion is reported while the dialog is still open: the solver clears ConvertComplete and
  // raises OnComplete here, and the close follows after kBeforeClose seconds. The stars callback
  // goes first, ahead of whatever OnComplete sets going.
  if (onCompleteRadevoExchange_) onCompleteRadevoExchange_();
  if (levels) levels->Hide();
  co_await Platform::Seconds{kBeforeClose};
  CloseDialog();
}

// ---- the solver ----

bool RadevoConvertAnimationsSolveManager::NeedToShow() const {
  // ConvertComplete is the switch for the whole playback: it is on while results wait to be shown,
  // and OnCompleteRadevoConvert turns it off.
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->RadevoConvertResultsData && profile->RadevoConvertResultsData->ConvertComplete;
}

// Credits stars first and shows dialogs second. The credits are saved under their own flags, so if
// the visit ends before the dialogs finish, the next one shows them again without adding the stars
// twice.
void RadevoConvertAnimationsSolveManager::ShowAnimations() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (!NeedToShow()) {
    // Whoever waits on OnComplete is released even when there is nothing to show.
    OnComplete.Invoke();
    return;
  }
  const auto results = profile->RadevoConvertResultsData;
  // The glade's stars, once.
  if (!results->gladeStarsAdded) {
    const auto map = services_.currentMap ? services_.currentMap() : nullptr;
    std::shared_ptr<UserGladeData> glade = map ? map->GetGladeById(profile->CurrentGladeId()) : nullptr;
    // The current glade takes the stars when the map has it, otherwise the map's first one does.
    if (!glade && map && !map->Glades.empty()) glade = map->Glades.front();
    if (glade) {
      int32_t remains = 0;
      glade->AddStars(results->gladeStars, remains);
    } else {
      Platform::Log::Warning(kExchangeDialogsArea, "no glade to take the converted glade stars");
    }
    // Set even when no glade was found, so neither the credit nor the warning is repeated on the
    // next visit.
    results->gladeStarsAdded = true;
    results->Save();
  }
  // The wheel's stars, once: the badge fills from 0.
  if (!results->rouletteStarsAdded) {
    const auto wheel = profile->UserRouletteData;
    if (RouletteBadge* badge = services_.badge.get(); badge && wheel) badge->SetProgress(0, wheel->StarsToComplete());
    // Exactly one route may add the stars: the manager if it is there, otherwise the wheel's
    // record directly. Using both would count them twice.
    if (RouletteManager* roulette = services_.roulette.get())
      roulette->AddStars(results->rouletteStars);
    else if (wheel)
      wheel->AddStars(results->rouletteStars);
    results->rouletteStarsAdded = true;
    results->Save();
  }
  ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr;
  if (!queue) {
    Platform::Log::Error(kExchangeDialogsArea, "no action queue; the exchange is marked shown without its dialogs");
    // With no queue no dialog can report back, so completion is raised here; otherwise the
    // presenter would wait for ever.
    OnCompleteRadevoConvert();
    return;
  }
  // The flag is on the saved record, so a chest collected on an earlier visit is not offered again
  // even if the exchange dialog was never finished.
  if (!results->rewardsApplied && !services_.chestRewards.empty()) {
    queue->AddAction(std::make_shared<FXAction>(std::any(0.5f), FXAction::TIME_INTERVAL, Priority::MAJOR));
    ShowDialogAnimation::Data chest;
    // The reward manager receives the same record the solver reads, which is how applying the
    // rewards marks the chest as done.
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

// Ends the playback for good: with ConvertComplete off, NeedToShow is false on later visits. The
// coin amounts are left alone, since flights may still be under way and each landing clears its
// own.
void RadevoConvertAnimationsSolveManager::OnCompleteRadevoConvert() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (profile && profile->RadevoConvertResultsData) {
    auto& r = *profile->RadevoConvertResultsData;
    // Lives to the end of this block, so the hold covers both changes and the save and is released
    // before OnComplete is raised.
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

// The handler added in Show captures a bare `this`, so it has to be removed before the object
// goes.
RadevoProgressExchangeAnimationSolvePresenter::~RadevoProgressExchangeAnimationSolvePresenter() { Destroy(); }

// Subscribes before starting the solver, because ShowAnimations can raise OnComplete before it
// returns. The check on complete_ keeps a repeated Show from adding a second handler.
void RadevoProgressExchangeAnimationSolvePresenter::Show() {
  needsToShowView_ = false;
  if (!solver_) {
    Complete();
    return;
  }
  if (!complete_) complete_ = solver_->OnComplete.Add([this] { Complete(); });
  solver_->ShowAnimations();
}

// Can be called more than once: the id is reset, so the destructor's call after an explicit one
// removes nothing.
void RadevoProgressExchangeAnimationSolvePresenter::Destroy() {
  if (solver_ && complete_) solver_->OnComplete.Remove(complete_);
  complete_ = 0;
}

// ---- the templates ----

namespace ExchangeDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::AnimationCurve;
using Platform::SceneObject;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;

constexpr Platform::Color kGold{0.98f, 0.78f, 0.2f, 1}, kStar{1, 0.86f, 0.25f, 1}, kWhite{1, 1, 1, 1};

// A clip of `seconds` that fades the player's own object's group from `from` to `to`.
std::shared_ptr<Platform::ClipAsset> Fade(const std::string& name, float seconds, float from, float to) {
  auto clip = Platform::ClipAsset::Create(name, seconds, Platform::ClipWrap::Once);
  clip->AddCurve("", "CanvasGroup", "alpha", AnimationCurve::Linear(0, from, seconds, to));
  return clip;
}

Platform::Image* Plate(SceneObject& o, Platform::SpriteShape shape, Platform::Color color, float corner = 0) {
  auto* image = o.AddComponent<Platform::Image>();
  image->SetShape(shape);
  image->SetColor(color);
  if (corner > 0) image->SetCornerRadius(corner);
  // Plates are decoration and must not catch taps meant for the buttons.
  image->SetRaycastTarget(false);
  return image;
}

// A count: its label, driven by a counter that counts over `seconds`.
AnimatedCounter* Count(SceneObject& line, const std::string& name, float x, float seconds) {
  auto o = Ui(&line, name);
  Place(*o, x, 0, 220, 90);
  auto* counter = o->AddComponent<AnimatedCounter>();
  counter->label = Platform::SceneObject::HandleOf(Label(*o, "0", 52, RewardViewLooks::kInk));
  counter->countSeconds = seconds;
  return counter;
}

// A line: what was given up (its icon `what` on the left), an arrow, what it became (its icon on the
// right), on a light plate.
template <class TSlot>
TSlot* Line(SceneObject& lines, const std::string& name, const std::string& caption, Platform::Color gain,
            Platform::SpriteShape gainShape, float width, float seconds) {
  // All places are measured from the line's centre. With the default width of 820 the caption sits
  // at -290, the left count at -90, the arrow at 0, the right count at 180 and the gain icon at
  // 340.
  auto o = Ui(&lines, name);
  Place(*o, 0, 0, width, 130);
  Plate(*o, Platform::SpriteShape::RoundedRectangle, {1, 1, 1, 0.55f}, 28);
  // The "Hide" clip below animates this group's alpha, so group and player must stay on the same
  // object.
  o->AddComponent<Platform::CanvasGroup>();
  auto* slot = o->AddComponent<TSlot>();
  auto title = Ui(o.get(), "Caption");
  Place(*title, -width * 0.5f + 120, 0, 200, 60);
  Label(*title, caption, 30, RewardViewLooks::kInk);
  slot->leftCounter = Platform::SceneObject::HandleOf(Count(*o, "From", -width * 0.5f + 320, seconds));
  auto arrow = Ui(o.get(), "Arrow");
  Place(*arrow, 0, 0, 90, 60);
  Label(*arrow, "=>", 48, RewardViewLooks::kInk);
  slot->rightCounter = Platform::SceneObject::HandleOf(Count(*o, "To", width * 0.5f - 230, seconds));
  auto icon = Ui(o.get(), "Gain");
  Place(*icon, width * 0.5f - 70, 0, 70, 70);
  Plate(*icon, gainShape, gain);
  auto* clips = o->AddComponent<Platform::ClipPlayer>();
  clips->AddClip(Fade("Hide", 0.3f, 1, 0));
  slot->animation = Platform::SceneObject::HandleOf(clips);
  return slot;
}

std::shared_ptr<SceneObject> BuildExchange(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 900, 400, 1080), h = t.Float("height", 820, 400, 1900);
  const float seconds = t.Float("countSeconds", 0.8f, 0, 5);
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<ExchangeProgressDialog>();
  auto title = Ui(panel.get(), "Header");
  Place(*title, 0, h * 0.5f - 80, w - 80, 80);
  Label(*title, t.String("title", "Your progress moves to the farm"), 46, RewardViewLooks::kInk);
  // The lines fade in together, longer the more there are.
  auto lines = Ui(panel.get(), "Lines");
  Place(*lines, 0, 0, w, h - 260);
  lines->AddComponent<Platform::CanvasGroup>();
  auto* align = lines->AddComponent<Platform::ClipPlayer>();
  // With the default step of 0.3 the fades last 0.3, 0.45 and 0.6 seconds. Show picks the clips by
  // these names, and the continue button stays off until the chosen one ends.
  const float step = t.Float("alignSeconds", 0.3f, 0, 3);
  align->AddClip(Fade("OneLine", step, 0, 1));
  align->AddClip(Fade("TwoLines", step * 1.5f, 0, 1));
  align->AddClip(Fade("ThreeLines", step * 2, 0, 1));
  view->alignAnimation_ = Platform::SceneObject::HandleOf(align);
  const float lineWidth = w - 80;
  auto* status =
      Line<VipExchangedSlot>(*lines, "VipStatus", "VIP status", kGold, Platform::SpriteShape::Ellipse, lineWidth, seconds);
  // A badge per status, its number on it, each a shade deeper.
  auto badges = Ui(&status->gameObject(), "Status");
  // The same spot as the left count, which is switched off below in favour of the badge.
  Place(*badges, -lineWidth * 0.5f + 320, 0, 90, 90);
  for (int i = 1; i <= t.Int("statuses", 6, 1, 12); ++i) {
    auto badge = Ui(badges.get(), "Level_" + std::to_string(i));
    Place(*badge, 0, 0, 90, 90);
    // Each badge is 0.08 darker than the one before: 1 for the first, 0.92 for the second, 0.6 for
    // the sixth.
    const float shade = 1 - 0.08f * float(i - 1);
    Plate(*badge, Platform::SpriteShape::Diamond, {0.55f * shade, 0.3f * shade, 0.75f * shade, 1});
    Label(*badge, std::to_string(i), 40, kWhite);
    badge->SetActive(false);
    // Appended in order, so badge "Level_3" lands at index 2, where VipExchangedSlot::Init looks
    // for status 3.
    status->statusIcons.push_back(badge->handle());
  }
  // The status itself is shown by its badge, not counted.
  if (AnimatedCounter* from = status->leftCounter.get()) from->gameObject().SetActive(false);
  // The cast gives a handle of the base slot type, which the dialog uses for all three lines; Init
  // still reaches the VIP version if it is virtual.
  view->vipStatusSlot_ = Platform::SceneObject::HandleOf(static_cast<ExchangeSlot*>(status));
  view->vipPointsSlot_ = Platform::SceneObject::HandleOf(
      Line<ExchangeSlot>(*lines, "VipPoints", "VIP points", kGold, Platform::SpriteShape::Ellipse, lineWidth, seconds));
  view->levelsSlot_ = Platform::SceneObject::HandleOf(
      Line<ExchangeSlot>(*lines, "Levels", "Levels", kStar, Platform::SpriteShape::TriangleUp, lineWidth, seconds));
  // Tap to continue: the lower band, usable once the lines are laid out.
  auto tap = Ui(panel.get(), "TapToContinue");
  Place(*tap, 0, -h * 0.5f + 90, w - 120, 110);
  // Built by hand and not with Plate, which turns raycasts off: this image has to receive the
  // taps.
  auto* plate = tap->AddComponent<Platform::Image>();
  plate->SetShape(Platform::SpriteShape::RoundedRectangle);
  plate->SetCornerRadius(36);
  plate->SetColor(t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}));
  tap->AddComponent<Platform::CanvasGroup>();
  auto* button = tap->AddComponent<Platform::Button>();
  button->SetTargetGraphic(plate);
  button->SetInteractable(false);
  Platform::Handle<ExchangeProgressDialog> self = Platform::SceneObject::HandleOf(view);
  // The click goes through a handle, so one that arrives after the dialog is destroyed does
  // nothing.
  button->onClick.Add([self] {
    if (ExchangeProgressDialog* d = self.get()) d->OnClick();
  });
  auto caption = Ui(tap.get(), "Label");
  caption->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*caption, t.String("continueText", "Tap to continue"), 42, kWhite);
  tap->AddComponent<DialogButton>();
  auto* tapClips = tap->AddComponent<Platform::ClipPlayer>();
  tapClips->AddClip(Fade("Disappear", 0.2f, 1, 0));
  // The dialog keeps only the clip player and finds the button through it, so both must be on this
  // object.
  view->tapToContinueButton_ = Platform::SceneObject::HandleOf(tapClips);
  return root;
}

// Extends the common chest dialog with the texts, the jump and the tap-to-collect part. The view
// is created inside Build through the callback, which hands its pointer out to this function.
std::shared_ptr<SceneObject> BuildChest(const RM::ObjectTemplate& t, SceneObject* parent) {
  RadevoRewardsDialog* view = nullptr;
  auto root = ChestRewardDialogTemplates::Build(t, parent, [&view](SceneObject& o) {
    view = o.AddComponent<RadevoRewardsDialog>();
    return view;
  });
  SceneObject* panel = root->Find("Panel");
  SceneObject* chest = panel ? panel->Find("Chest") : nullptr;
  // Without the view, the panel or the chest there is nothing to attach the extras to, so the
  // common dialog is returned as it is.
  if (!view || !panel || !chest) return root;
  const float h = t.Float("height", 1200, 200, 1900);
  view->header = panel->Find("Header") ? panel->Find("Header")->handle() : Platform::Handle<SceneObject>();
  // What the chest holds, said under the sub-header before it opens; both go as it opens.
  SceneObject* sub = panel->Find("HeaderSub");
  auto content = Ui(sub ? sub : panel, "Content");
  Place(*content, 0, sub ? -70.0f : h * 0.5f - 240, 800, 60);
  Label(*content,
        Corvanta::Core::Utils::LocalizeFormat(t.String("contentKey", "radevo_chest_content"),
                                              t.String("contentText", "Your old map's progress brought you a chest")),
        34, RewardViewLooks::kInk);
  // When there is a sub-header, `content` points at it and the new text is its child, so switching
  // that one object hides both.
  view->content = (sub ? sub : content.get())->handle();
  // The jump: the chest rises and lands back where it was.
  auto* clips = chest->AddComponent<Platform::ClipPlayer>();
  auto jump = Platform::ClipAsset::Create("Jump", 0.4f, Platform::ClipWrap::Once);
  // With the default height of 1200 and rise of 70 the chest goes from 216 up to 286 at 0.15 s,
  // dips to 209 at 0.3 s and settles at 216 at 0.4 s. The curve sets absolute positions, so `y`
  // has to match the chest's resting place.
  const float y = h * 0.18f, rise = t.Float("jumpHeight", 70, 0, 300);
  const auto up = AnimationCurve::Smooth({{0, y}, {0.15f, y + rise}, {0.3f, y - rise * 0.1f}, {0.4f, y}});
  jump->AddCurve("", "RectTransform", "anchoredPosition.y", up);
  clips->AddClip(jump);
  view->clips = Platform::SceneObject::HandleOf(clips);
  // Once the rewards are out, a tap anywhere on the lower band collects.
  auto collect = Ui(panel, "TapToCollect");
  Place(*collect, 0, -h * 0.5f + 100, 600, 120);
  auto* plate = collect->AddComponent<Platform::Image>();
  plate->SetShape(Platform::SpriteShape::RoundedRectangle);
  plate->SetCornerRadius(36);
  plate->SetColor({0.36f, 0.69f, 0.26f, 1});
  collect->AddComponent<Platform::CanvasGroup>();
  auto* button = collect->AddComponent<Platform::Button>();
  button->SetTargetGraphic(plate);
  button->SetAction("APPLY");
  collect->AddComponent<DialogButtonAction>("APPLY");
  auto caption = Ui(collect.get(), "Label");
  caption->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*caption,
        Corvanta::Core::Utils::LocalizeFormat(t.String("collectTapKey", "radevo_chest_collect_tap"),
                                              t.String("collectTapText", "Tap to collect")),
        44, kWhite);
  collect->AddComponent<DialogButton>();
  auto* collectClips = collect->AddComponent<Platform::ClipPlayer>();
  collectClips->AddClip(Fade("Appear", 0.25f, 0, 1));
  // Starts hidden; OnShowGiftsAnimationComplete activates it and plays "Appear".
  collect->SetActive(false);
  view->tapToCollect = collect->handle();
  return root;
}

}  // namespace

// Has to run before either dialog is built from its template; the builders are filed under the
// dialogs' own class names.
void Register() {
  RM::ObjectTemplates::Register("Dialog", ExchangeProgressDialog::kClassName, BuildExchange);
  RM::ObjectTemplates::Register("Dialog", RadevoRewardsDialog::kClassName, BuildChest);
}

}  // namespace ExchangeDialogTemplates

}  // namespace Tillbrook::Game

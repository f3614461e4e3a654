/*
 * Puts the slot event on the level map: a badge, the flows that start from it, and the dialog that
 * hands over bought free spins. The registration at the end initialises the badge slot and creates
 * the presenters for a manager. A tap or a flow reaches the progress presenter's Show, which lets
 * ShowFreeSpinRewardDialog settle a waiting refill before the slots open. Payments and returns
 * from the market use the same function, and the flags _purchased, _showSlotsAfterPurchase and
 * _offerSelected decide which of them reopens the slots. Callbacks can outlive their objects, so
 * they go through weak pointers, handles or the alive_ flag.
 */
#include "events/slotsforgold/SlotsForGoldMap.h"

#include <utility>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketDialog.h"
#include "economy/rewards/views/RewardDialog.h"
#include "events/slotsforgold/SlotsForGoldDialog.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;
constexpr const char* kSlotsForGoldMapArea = "SlotsForGold::";
constexpr const char* kFreeSpinRewardDialog = "FreeSpinRewardDialog";

// Answers null for a missing slot, an empty one, or a badge of another type, so callers test a
// single pointer.
SlotsForGoldBadge* SlotsForGoldMapBadgeIn(BaseBadgeContainer* slot) {
  return slot ? dynamic_cast<SlotsForGoldBadge*>(slot->Badge()) : nullptr;
}
}  // namespace

// --- the badge ---

std::shared_ptr<SceneObject> SlotsForGoldBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "SlotsForGoldBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<SlotsForGoldBadge>();
  // The slot is looked up among the parents at the moment of the tap, and the handle yields null
  // once the badge is gone. Build therefore needs no knowledge of the container.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    SlotsForGoldBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<SlotsForGoldBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, {0.55f, 0.16f, 0.12f, 1}, 24)->SetOutline(4, {0.98f, 0.80f, 0.20f, 1});
  // Three small reels.
  for (int i = 0; i < 3; ++i) {
    auto reel = FT::Ui(content.get(), "Reel" + std::to_string(i));
    // The centres fall at -32, 0 and 32; with a width of 28 that leaves a gap of 4 between
    // neighbouring reels.
    FT::Place(*reel, -32 + i * 32.0f, 22, 28, 40);
    FT::Shape(*reel, {1, 0.97f, 0.9f, 1}, 6, false);
    auto seven = FT::Ui(reel.get(), "Seven");
    FT::Stretch(*seven);
    FT::Label(*seven, "7", 28, {0.85f, 0.15f, 0.15f, 1}, true)->SetRaycastTarget(false);
  }
  auto amount = FT::Ui(content.get(), "Jackpot");
  FT::Place(*amount, 0, -18, 116, 26);
  auto* amountLabel = FT::Label(*amount, "", 20, {1, 0.92f, 0.5f, 1}, true);
  amountLabel->SetRaycastTarget(false);
  // The label starts empty and is reached later through this handle; InitBadge writes the first
  // amount into it.
  badge->JackpotAmountText = SceneObject::HandleOf(amountLabel);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -44, 116, 22);
  auto* timeLabel = FT::Label(*time, "", 17, {1, 1, 1, 1});
  timeLabel->SetRaycastTarget(false);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  auto sign = FT::Ui(root.get(), "Sign");
  FT::Place(*sign, 48, 48, 36, 36);
  FT::Shape(*sign, {0.20f, 0.70f, 0.25f, 1}, 18, false);
  FT::Label(*sign, "!", 26, {1, 1, 1, 1}, true)->SetRaycastTarget(false);
  badge->Sign = sign->handle();
  // Hidden until UpdateSign decides, so that a fresh badge does not flash the mark.
  sign->SetActive(false);
  return root;
}

void SlotsForGoldBadge::Show() { gameObject().SetActive(true); }
void SlotsForGoldBadge::Hide() { gameObject().SetActive(false); }

// The mark is due while the opening step is still to be learned, or while free spins are left. An
// expired manager counts as no mark.
bool SlotsForGoldBadge::IsSignActive() const {
  const auto m = manager.lock();
  return m && (m->NeedToShowStartingFlow() || m->GetAvailableFreeSpin() > 0);
}

void SlotsForGoldBadge::UpdateSign(bool isActive) {
  // The argument can switch the mark on but cannot force it off: UpdateSign(false) still shows it
  // while IsSignActive holds.
  if (SceneObject* s = Sign.get()) s->SetActive(isActive || IsSignActive());
}

bool SlotsForGoldBadge::signShown() const {
  const SceneObject* s = Sign.get();
  return s && s->activeSelf();
}

void SlotsForGoldBadge::UpdateJackpotAmount(int32_t amount) {
  FT::SetText(JackpotAmountText, StringUtils::ConvertToMoneyFormat(amount));
}

// --- the slot ---

void SlotsForGoldBadgeContainer::Init(const std::shared_ptr<SlotsForGoldManager>& manager, TimeManager* timeManager) {
  // Stored before the base Init runs, because InitBadge works from manager_.
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // A name already in the registry is skipped, so initialising the slot again does not register
  // the template twice. Without a manager the name is empty and nothing is registered.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return SlotsForGoldBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

SlotsForGoldBadge* SlotsForGoldBadgeContainer::slotsBadge() const {
  // The cast only satisfies the helper's parameter type; the lookup itself changes nothing in the
  // slot.
  return SlotsForGoldMapBadgeIn(const_cast<SlotsForGoldBadgeContainer*>(this));
}

void SlotsForGoldBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  // Read after the base call, which is the step that deals with the badge itself. With no slots
  // badge or no live manager, the remaining wiring is skipped.
  SlotsForGoldBadge* badge = slotsBadge();
  const auto m = manager_.lock();
  if (!badge || !m) return;
  badge->manager = manager_;
  badge->UpdateSign(m->GetAvailableFreeSpin() > 0);
  // Made here if needed, so that the badge shows an amount straight away and does not wait for the
  // next change.
  m->EnsureJackpotManager();
  if (JackpotManager* j = m->GetJackpotManager()) badge->UpdateJackpotAmount(j->JackpotAmount());
  // InitBadge may run again on the same slot; without removing the earlier subscription, a change
  // would update the badge twice. Zero in jackpot_ stands for no subscription.
  if (jackpot_) m->OnChangedJackpot.Remove(jackpot_);
  jackpot_ = m->OnChangedJackpot.Add([h = SceneObject::HandleOf(this)](int32_t amount) {
    if (SlotsForGoldBadgeContainer* slot = h.get()) slot->UpdateJackpotAmount(amount);
  });
}

void SlotsForGoldBadgeContainer::UpdateJackpotAmount(int32_t amount) {
  if (SlotsForGoldBadge* b = slotsBadge()) b->UpdateJackpotAmount(amount);
}

void SlotsForGoldBadgeContainer::Destroy() {
  // An expired manager has taken its event with it, so there is nothing to remove from in that
  // case.
  if (const auto m = manager_.lock(); m && jackpot_) m->OnChangedJackpot.Remove(jackpot_);
  jackpot_ = 0;
  BaseCalendarEventBadgeContainer::Destroy();
}

// --- the flows ---

SlotsForGoldStartingPresenter::SlotsForGoldStartingPresenter(const std::shared_ptr<SlotsForGoldManager>& manager,
                                                             BaseBadgeContainer* slot,
                                                             std::shared_ptr<BaseEventProgressPresenter> progress)
    : BadgeTipStartingPresenter(manager, slot, std::move(progress)), slots_(manager) {}

void SlotsForGoldStartingPresenter::TrackLearningProgress(Knowledge knowledge) {
  const auto m = slots_.lock();
  if (!m) return;
  // Learned first, because the sign depends on it: once the opening step is known, the starting
  // flow no longer asks for the mark, and UpdateSign leaves it on only for free spins.
  m->Learn(knowledge);
  m->SendTutorialStep("SLOTS_FOR_GOLD_OPEN");
  if (SlotsForGoldBadge* badge = SlotsForGoldMapBadgeIn(BadgeContainer())) badge->UpdateSign();
}

ActionManager* SlotsForGoldStartingPresenter::TipQueue() const {
  const auto m = slots_.lock();
  return m && m->services().actions ? m->services().actions() : nullptr;
}

// With the manager or its view config gone, the tip keeps its knowledge and text key and gets an
// empty hint resource.
BadgeTip SlotsForGoldStartingPresenter::Tip() const {
  const auto m = slots_.lock();
  const auto view = m ? m->ViewConfig() : nullptr;
  return {Knowledge::SLOTS_FOR_GOLD_OPEN, view ? view->resourceLinks.ShowWidgetTutorialHint : std::string(),
          "slots_for_gold_badge_hint"};
}

// The dialog factory holds the manager weakly, so this presenter does not prolong its life; a
// factory call after that yields no dialog.
SlotsForGoldProgressPresenter::SlotsForGoldProgressPresenter(const std::shared_ptr<SlotsForGoldManager>& manager,
                                                             BaseBadgeContainer* slot)
    : BaseEventProgressPresenter(manager, slot,
                                 [weak = std::weak_ptr<SlotsForGoldManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   const auto m = weak.lock();
                                   return m ? m->GetMediator(false) : nullptr;
                                 }),
      slots_(manager) {
  // Heard after the buffs module has started the purchase's buff (it listened first, at start-up).
  if (manager && manager->services().latePayments)
    payments_ = manager->services().latePayments([this, alive = std::weak_ptr<bool>(alive_)](const std::string&) {
      if (!alive.expired()) OnPaymentSuccessCallback();
    });
}

void SlotsForGoldProgressPresenter::OnBadgeClick(const std::string& eventName) {
  // Set before the base call, so that a Show triggered by this tap can tell it from a flow that
  // started by itself.
  _isBadgeClicked = true;
  BaseEventProgressPresenter::OnBadgeClick(eventName);
}

void SlotsForGoldProgressPresenter::Show() {
  const auto m = slots_.lock();
  // Read and cleared in one step, so a tap counts for a single Show. The three flags below are
  // reset as well, which keeps an earlier market visit from affecting this one.
  const bool fromBadge = std::exchange(_isBadgeClicked, false);
  _purchased = false;
  _showSlotsAfterPurchase = false;
  _offerSelected = false;
  // A bought refill waiting is granted first: by itself the flow ends with it, a tap opens the
  // slots after it.
  if (m && ShowFreeSpinRewardDialog(m, [this, fromBadge, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (fromBadge)
          BaseEventProgressPresenter::Show();
        else
          Complete();
      }))
    return;
  BaseEventProgressPresenter::Show();
}

void SlotsForGoldProgressPresenter::OnPaymentSuccessCallback() {
  const auto m = slots_.lock();
  // A payment for some other product leaves the buff inactive and is ignored. While _purchased is
  // set, a further success is ignored too, as the first is still being settled.
  if (!m || !m->IsFreeSpinBuffActive() || _purchased) return;
  // Set before the call, because the callback can run inside it when the dialog cannot be shown,
  // and ShowIfFromBank then has to clear the flag.
  _purchased = true;
  ShowFreeSpinRewardDialog(m, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) ShowIfFromBank();
  });
}

void SlotsForGoldProgressPresenter::ShowIfFromBank() {
  // The purchase is settled: the next one shows its own dialog.
  _purchased = false;
  // The request to reopen is consumed here, so if ShowAgainAfterBank has already acted on it, the
  // slots do not open a second time.
  if (!std::exchange(_showSlotsAfterPurchase, false)) return;
  if (const auto m = slots_.lock()) m->ShowSlots(false);
}

void SlotsForGoldProgressPresenter::ShowAgainAfterBank() {
  if (_offerSelected) {
    // An offer picked there: the market hands over to the offer's own dialog. While the market is
    // still the dialog on top, look again once the queue has moved on; while the offer's dialog is,
    // once it has gone.
    DialogsManager* dialogs = DialogFramework::Dialogs();
    BaseDialog* current = dialogs ? dialogs->GetCurrentDialog() : nullptr;
    if (!current) return;
    const auto m = slots_.lock();
    ActionManager* queue = m && m->services().actions ? m->services().actions() : nullptr;
    std::weak_ptr<bool> alive = alive_;
    if (current->ClassName() == MarketDialog::kClassName) {
      if (!queue) return;
      TimeIntervalCallbackAnimation::Data again;
      // No waiting time is meant: the action takes its turn in the queue, and the check is
      // repeated when it runs.
      again.delay = 0;
      again.callback = [this, alive] {
        if (alive.expired()) return;
        // Without a purchase the second look leaves the offer branch and can reopen the slots.
        // With one, _offerSelected stays set and the dialog then on top is examined again.
        if (!_purchased) _offerSelected = false;
        ShowAgainAfterBank();
      };
      queue->AddAction(std::make_shared<FXAction>(std::any(std::move(again)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
      return;
    }
    // The handler on a previously watched dialog is removed while its id and handle are still
    // known; both are overwritten next.
    if (BaseDialog* old = _offerDialog.get(); old && _offerGone) old->onDisappearAnimationCompleted.Remove(_offerGone);
    _offerDialog = Platform::SceneObject::HandleOf(current);
    _offerGone = current->onDisappearAnimationCompleted.Add([this, alive](BaseDialog* gone) {
      if (alive.expired()) return;
      // The handler detaches itself and clears the offer state before calling back, so the next
      // pass skips the offer branch and goes on to the reopening check.
      if (gone) gone->onDisappearAnimationCompleted.Remove(_offerGone);
      _offerGone = 0;
      _offerDialog = {};
      _offerSelected = false;
      ShowAgainAfterBank();
    });
    return;
  }
  // A refill bought there reopens the slots once its dialog has gone (or has reopened them already).
  if (_purchased || !std::exchange(_showSlotsAfterPurchase, false)) return;
  if (const auto m = slots_.lock()) m->ShowSlots(false);
}

// Payments are unsubscribed first, then the watched offer dialog lets go of its handler, since
// that dialog may live longer than this presenter.
void SlotsForGoldProgressPresenter::Destroy() {
  payments_.Reset();
  if (BaseDialog* offer = _offerDialog.get(); offer && _offerGone) offer->onDisappearAnimationCompleted.Remove(_offerGone);
  _offerGone = 0;
  BaseEventProgressPresenter::Destroy();
}

// --- the bought free spins ---

FreeSpinsRewardManager::FreeSpinsRewardManager(RewardServices services, std::weak_ptr<SlotsForGoldManager> manager)
    : BaseRewardManager(std::move(services)), _manager(std::move(manager)) {}

std::vector<RewardData> FreeSpinsRewardManager::GetRewards() {
  // The list is kept until the grant completes, so repeated calls show the same amount. The
  // fallback of 5 applies when the manager or its config is gone.
  if (_rewards.empty()) {
    const auto m = _manager.lock();
    const auto config = m ? m->Config() : nullptr;
    _rewards = {RewardData{RewardTypes::freeSpin, config ? config->freeSpinsForPurchase : 5, {}}};
  }
  return _rewards;
}

void FreeSpinsRewardManager::HandleReward(const RewardData&, const IRewardDropContainer*, const std::string&) {
  // The spins are added with the buff's end (OnApplyRewardsComplete), in one write.
}

void FreeSpinsRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  const auto m = _manager.lock();
  const auto profile = m ? m->ProfileRecord() : nullptr;
  // The active buff is the proof of a refill still owed. Ending it and adding the spins under one
  // hold avoids saving a state with both the buff and the spins, or with neither.
  if (m && profile && m->IsFreeSpinBuffActive()) {
    DataItem::NotifyHold hold(*profile);
    m->DeactivateFreeSpinBuff();
    m->RefillFreeSpins();
    profile->NotifyAboutUpdating();
  }
  // The callback is moved to a local and the member emptied before the call, so that it cannot run
  // twice and a new one set from inside it is not overwritten.
  if (auto cb = std::move(_onRewardAppliedCallback)) {
    _onRewardAppliedCallback = nullptr;
    cb();
  }
  _rewards.clear();
}

void FreeSpinsRewardManager::Destroy() {
  // Drops the pending callback without running it, so nothing continues after the manager has been
  // torn down.
  _onRewardAppliedCallback = nullptr;
  BaseRewardManager::Destroy();
}

// True means the function has taken charge of after: it runs later, or at once if no dialog
// appears. False means there was nothing to show and after is not called, so the caller goes on
// itself. A buff outliving its run is ended without a grant.
bool ShowFreeSpinRewardDialog(const std::shared_ptr<SlotsForGoldManager>& manager, std::function<void()> after) {
  if (!manager || !manager->IsFreeSpinBuffActive()) return false;
  if (!manager->IsCurrentMetaGameEventActive()) {
    manager->DeactivateFreeSpinBuff();
    return false;
  }
  // Its dialog shows already (the payment heard, then the flow): this one waits for it to go. A
  // dialog gone without its disappearance (a screen switch) leaves nothing waiting.
  if (!manager->refillDialog.get()) manager->refillDialogWaiters.reset();
  // A second request joins the dialog already showing. If a payment and a Show arrive together,
  // one dialog appears and both callbacks run when it goes.
  if (const auto& waiters = manager->refillDialogWaiters) {
    if (after) waiters->push_back(std::move(after));
    return true;
  }
  auto granter = std::make_shared<FreeSpinsRewardManager>(
      manager->services().rewards ? *manager->services().rewards : RewardServices::Default(), manager);
  auto mediator = std::make_shared<RewardDialogMediator<>>(granter, kFreeSpinRewardDialog, std::nullopt);
  // Held by the manager, because the local pointer ends with this function while the dialog is
  // still up.
  manager->Keep(mediator);
  mediator->ShowDialog();
  BaseDialog* dialog = mediator->GetDialog();
  if (!dialog) {
    Platform::Log::Error(kSlotsForGoldMapArea, "the free spins' reward dialog could not be shown");
    // Still answers true after running the callback, since a false here would make the caller
    // carry out the same step a second time.
    if (after) after();
    return true;
  }
  // The list is shared by the manager, which adds later waiters, and the handler below, which runs
  // them.
  auto waiters = std::make_shared<std::vector<std::function<void()>>>();
  if (after) waiters->push_back(std::move(after));
  manager->refillDialogWaiters = waiters;
  manager->refillDialog = dialog->gameObject().handle();
  dialog->onDisappearAnimationCompleted.Add([waiters, weak = std::weak_ptr<SlotsForGoldManager>(manager)](BaseDialog*) {
    // Compared by identity, so that a dialog going late cannot discard the list of a newer one.
    if (const auto m = weak.lock(); m && m->refillDialogWaiters == waiters) m->refillDialogWaiters.reset();
    // The list is detached before the callbacks run. One of them may ask for the refill dialog
    // again, and it then finds no old list to join or alter.
    auto run = std::move(*waiters);
    waiters->clear();
    for (auto& f : run)
      if (f) f();
  });
  return true;
}

// --- the buff's view of the slots ---

void SlotsForGoldBuffEvent::Bind(const std::shared_ptr<SlotsForGoldManager>& manager) {
  manager_ = manager;
  if (!manager) return;
  // Start and stop raise the same signal without saying which occurred; a listener calls IsRunning
  // to learn the current state.
  started_ = manager->OnStartedNewMetaGameEvent.Subscribe([this](const std::string&) { StartedOrStopped.Invoke(); });
  stopped_ = manager->OnEventWasStopped.Subscribe([this](const std::string&) { StartedOrStopped.Invoke(); });
}

bool SlotsForGoldBuffEvent::IsRunning() const {
  const auto m = manager_.lock();
  return m && m->IsCurrentMetaGameEventActive();
}

namespace {
// The variable exists for its initialiser, which declares the badge slot during static
// initialisation.
[[maybe_unused]] const bool kSlotsForGoldMapSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<SlotsForGoldBadgeContainer>(SlotsForGoldBadgeContainer::kSlotName);
  return true;
}();

const EventPresenterTypes::Registration kSlotsForGoldMapFlows(
    "SlotsForGold", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto slots = std::dynamic_pointer_cast<SlotsForGoldManager>(manager);
      // A manager of another type gets an empty set, with no presenters in it.
      if (!slots) return set;
      auto* slot = GUILevelMapHUD::BadgeSlot<SlotsForGoldBadgeContainer>(context.hud, SlotsForGoldBadgeContainer::kSlotName);
      // The HUD may have no such slot; the presenters are still created and receive a null slot.
      if (slot) slot->Init(slots, context.timeManager);
      auto progress = std::make_shared<SlotsForGoldProgressPresenter>(slots, slot);
      // The manager keeps this presenter weakly, so the returned set is what keeps it alive, and
      // ActivePresenter answers null after the set is released.
      slots->SetPresenter(progress);
      set.progress = progress;
      set.starting = std::make_shared<SlotsForGoldStartingPresenter>(slots, slot, set.progress);
      // The slots have no ending flow.
      set.ending = std::make_shared<BaseEventEndingPresenter>(manager, slot, nullptr);
      return set;
    });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsForGoldMap)

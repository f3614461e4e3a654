#include "events/slots/SlotsPresenters.h"

#include <utility>

#include "core/KeepUnit.h"
#include "events/slots/IntroducingSlotsDialog.h"
#include "events/slots/SlotsBadge.h"
#include "events/slots/SlotsManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapHUD.h"

namespace Tillbrook::Game {
namespace {
EventMediatorMaker NoDialog() {
  return []() -> std::shared_ptr<IBaseDialogMediator> { return nullptr; };
}
}  // namespace

SlotsStartingPresenter::SlotsStartingPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer,
                                               std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(slots, badgeContainer, NoDialog(), std::move(progress)), slots_(slots) {
  // A tap on the badge under its spotlight opens the machine through the progress flow.
  if (badgeContainer)
    badgeClick_ = badgeContainer->OnBadgeClick.Subscribe([this](const std::string&) {
      if (spotlight_.UnderWay()) badgeTapped_ = true;
    });
}

void SlotsStartingPresenter::Show() {
  const auto m = slots_.lock();
  if (!m) {
    Complete();
    return;
  }
  introducing_ = true;
  badgeTapped_ = false;
  spotlight_.Cancel();
  // The splash first; the run counts as introduced once it has gone (a quit over it shows it again).
  ShowDialogAndCompleteOnClose(std::make_shared<IntroducingSlotsDialogMediator>());
}

void SlotsStartingPresenter::Complete() {
  // The spotlight under way ends the flow itself.
  if (spotlight_.UnderWay()) return;
  const auto m = slots_.lock();
  if (!std::exchange(introducing_, false) || !m) {
    BaseEventStartingPresenter::Complete();
    return;
  }
  m->TrackLearningProgress(Knowledge::SLOTS_INTRODUCING_DIALOG);
  m->MarkIntroShowed();
  if (!TournamentBadgeSpotlight::IsDue(*m, Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET)) return OpenAndFinish();
  std::weak_ptr<SlotsManager> weak = m;
  spotlight_.Start(
      *m, Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET, "slots_badge_hint", badgeContainer_,
      [weak](Knowledge k) {
        if (const auto s = weak.lock()) s->TrackLearningProgress(k);
      },
      [this] { OpenAndFinish(); });
}

void SlotsStartingPresenter::OpenAndFinish() {
  if (const auto m = slots_.lock(); m && !std::exchange(badgeTapped_, false)) m->OpenBoard();
  BaseEventStartingPresenter::Complete();
}

void SlotsStartingPresenter::Destroy() {
  // A screen going away takes the spotlight's wait with it; the lesson waits for the next run.
  spotlight_.Cancel();
  badgeClick_.Reset();
  BaseEventStartingPresenter::Destroy();
}

SlotsProgressPresenter::SlotsProgressPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer)
    : BaseEventProgressPresenter(slots, badgeContainer, NoDialog()), slots_(slots) {}

void SlotsProgressPresenter::Show() {
  const auto m = slots_.lock();
  // The invitation is answered: it does not come again until the points move.
  if (m && m->OpenBoard())
    if (IEventBrowserConditions* browse = m->BrowserConditions()) browse->SaveBrowseValues();
  Complete();
}

SlotsEndingPresenter::SlotsEndingPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer)
    : BaseEventEndingPresenter(slots, badgeContainer, NoDialog()), slots_(slots) {}

void SlotsEndingPresenter::Show() {
  if (const auto m = slots_.lock()) {
    m->ApplyCollectedCurrencies();
    m->TryToGetRewards();
  }
  Complete();
}

namespace {
const EventPresenterTypes::Registration kSlotsPresentersFlows(
    "Slots", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto slots = std::dynamic_pointer_cast<SlotsManager>(manager);
      if (!slots) return set;
      // The badge in the HUD's slot; its tap reaches the progress flow, which opens the machine.
      return BadgeFlows<SlotsBadgeContainer, SlotsStartingPresenter, SlotsProgressPresenter, SlotsEndingPresenter>(slots,
                                                                                                                   context);
    });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsPresenters)

#include "events/slots/SlotsPresenters.h"

#include "core/KeepUnit.h"
#include "events/slots/SlotsManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"

namespace Tillbrook::Game {
namespace {
EventMediatorMaker NoDialog() {
  return []() -> std::shared_ptr<IBaseDialogMediator> { return nullptr; };
}
}  // namespace

SlotsStartingPresenter::SlotsStartingPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer,
                                               std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(slots, badgeContainer, NoDialog(), std::move(progress)), slots_(slots) {}

void SlotsStartingPresenter::Show() {
  if (const auto m = slots_.lock()) {
    m->TrackLearningProgress(Knowledge::SLOTS_INTRODUCING_DIALOG);
    m->MarkIntroShowed();
    m->OpenBoard();
  }
  Complete();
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
const EventPresenterTypes::Registration kFlows("Slots", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                           const EventPresentersContext&) {
  EventPresenterSet set;
  auto slots = std::dynamic_pointer_cast<SlotsManager>(manager);
  if (!slots) return set;
  set.progress = std::make_shared<SlotsProgressPresenter>(slots, nullptr);
  set.starting = std::make_shared<SlotsStartingPresenter>(slots, nullptr, set.progress);
  set.ending = std::make_shared<SlotsEndingPresenter>(slots, nullptr);
  return set;
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsPresenters)

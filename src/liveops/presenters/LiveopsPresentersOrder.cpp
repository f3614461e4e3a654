/*
 * Decides which popups compete at one opening of the map, and in what order. The constructor makes
 * the markers and the registered events' presenters, while Place and AddOffer take in those built
 * elsewhere. GetPresentersInOrder then picks one of three flows by comparing the levels played
 * with shownIndex, a count shared by the whole process, and the flow appends presenters to a
 * single list. That count moves only when the ShownUpdate marker is shown, so building a list does
 * not by itself mark the flow as seen. Event presenters are gathered in table order and then
 * stably sorted, which leaves the tables to settle ties.
 */
#include "liveops/presenters/LiveopsPresentersOrder.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "liveops/BaseCalendarEventManager.h"
#include "liveops/EventTypeNames.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "LiveopsPresentersOrderManager:";

// The full flows shown since the process started.
int32_t shownIndex = 0;

using T = LiveOpsEventType;
// The event table: the order of each list (the progress list's rows, the starting list's and the
// ending list's differ).
const std::vector<LiveOpsEventType>& ProgressRows() {
  // PvpCompetition has no row here because AddEventPresenters moves its progress presenter to a
  // fixed place. A type without a row never reaches the progress list, even when its set holds a
  // progress presenter.
  static const std::vector<LiveOpsEventType> rows{
      T::Slots,        T::Decor,     T::Dices,        T::GemHunt,       T::SquirrelMarket, T::Vegetables, T::Racing,
      T::SlotsForGold, T::Fireworks, T::AdventureBox, T::SimpleMission, T::MasterLeague,   T::Collection};
  return rows;
}
const std::vector<LiveOpsEventType>& StartingRows() {
  // The sorter reorders these by time and scene, so for StartingEventsPresenters the row order
  // decides only between equal keys. GetAllPresenters uses the row order as it is.
  static const std::vector<LiveOpsEventType> rows{
      T::SlotsForGold, T::GemHunt, T::SquirrelMarket, T::Vegetables,    T::Racing,       T::Slots,      T::Dices,
      T::Fireworks,    T::Decor,   T::AdventureBox,   T::SimpleMission, T::MasterLeague, T::Collection, T::PvpCompetition};
  return rows;
}
const std::vector<LiveOpsEventType>& EndingRows() {
  static const std::vector<LiveOpsEventType> rows{
      T::GemHunt,   T::SquirrelMarket, T::Vegetables,   T::Racing,        T::SlotsForGold, T::Slots,      T::Dices,
      T::Fireworks, T::Decor,          T::AdventureBox, T::SimpleMission, T::MasterLeague, T::Collection, T::PvpCompetition};
  return rows;
}

// Asks a presenter whether it is due now. Presenters with autoshow answer through NeedToAutoshow,
// and the others through NeedsToShowView.
bool WantsToShow(IStartViewPresenter& presenter) {
  if (auto* autoshow = dynamic_cast<IPresenterWithAutoshow*>(&presenter)) return autoshow->NeedToAutoshow();
  return presenter.NeedsToShowView();
}

// Compares by identity, not by class: two presenters of the same class count as different.
bool Holds(const std::vector<std::shared_ptr<IStartViewPresenter>>& list, const IStartViewPresenter* p) {
  return std::any_of(list.begin(), list.end(), [p](const auto& q) { return q.get() == p; });
}

// A stable sort by keys read once per presenter (the keys read the clock: one read each keeps the
// comparison consistent).
template <class P, class Key>
std::vector<std::shared_ptr<P>> SortedBy(const std::vector<std::shared_ptr<P>>& presenters, Key key) {
  // The key type comes from decltype, which does not evaluate front(), so an empty input is fine
  // here.
  std::vector<std::pair<decltype(key(*presenters.front())), std::shared_ptr<P>>> keyed;
  for (const auto& p : presenters)
    if (p) keyed.emplace_back(key(*p), p);
  // Compares the keys alone. Comparing whole pairs would settle ties by pointer address and lose
  // the table order that the stable sort keeps.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<P>> out;
  for (auto& [k, p] : keyed) out.push_back(std::move(p));
  return out;
}

// A presenter that does one thing when its turn comes and completes; named for the queue's logs.
class MarkerPresenter : public EmptyPresenter {
 public:
  explicit MarkerPresenter(std::string name) : EmptyPresenter(0.0f), name_(std::move(name)) {}
  // Carries the same prefix as the other class names. PlaceOf knows none of the markers' names, so
  // Place cannot put a presenter over a marker.
  std::string ClassName() const override { return "Tillbrook.Game." + name_; }

 private:
  std::string name_;
};

std::shared_ptr<EmptyPresenter> Marker(std::string name, std::function<void()> onShow) {
  auto p = std::make_shared<MarkerPresenter>(std::move(name));
  p->SetShowAction(std::move(onShow));
  return p;
}
}  // namespace

std::optional<MapPresenterSlot> PlaceOf(std::string_view name) {
  // Keeps what follows the last dot: "Tillbrook.Game.RoulettePresenter" becomes
  // "RoulettePresenter". A name without a dot is used whole.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  using S = MapPresenterSlot;
  // The match is on the exact class name, so renaming a presenter's class without changing its row
  // here loses its place. LockHud, UnlockHud, ShownUpdate and WelcomeBack have no row, as the
  // constructor fills them itself.
  static const std::vector<std::pair<std::string_view, MapPresenterSlot>> places{
      {"PiggyBankPresenter", S::PiggyBank},
      {"LoginFBPresenter", S::LoginFb},
      {"ViralPresenter", S::Viral},
      {"ProgressiveDailyPresenter", S::DailyGift},
      {"LevelStartDialogPresenter", S::LevelStartDialog},
      {"BigSalePresenter", S::BigSale},
      {"LeaguesPresenter", S::Leagues},
      {"AdventureBoxNewMissionPresenter", S::AdventureBoxNewMission},
      {"GameBoostersPresenter", S::Boosters},
      {"AlbumPackPresenter", S::AlbumPack},
      {"PvpCompetitionProgressPresenter", S::PvpCompetitionProgress},
      {"CustomizationPresenter", S::Customization},
      {"PlayerStatusPresenter", S::PlayerStatus},
      {"RoulettePresenter", S::Roulette},
      {"WelcomeFriendPresenter", S::WelcomeFriend},
      {"NarrativeWelcomePresenter", S::NarrativeWelcome},
      {"PlayButtonHintPresenter", S::PlayButtonHint},
      {"DecorEndOfFtuePresenter", S::DecorEndOfFtue},
  };
  for (const auto& [cls, slot] : places)
    if (cls == name) return slot;
  return std::nullopt;
}

// --- the sorter ---

std::vector<std::shared_ptr<BaseEventStartingPresenter>> LiveopsPresentersSorter::OrderedStartingEventsPresenters(
    const std::vector<std::shared_ptr<BaseEventStartingPresenter>>& presenters) {
  if (presenters.empty()) return {};
  // Tuples compare field by field and false sorts before true. With 30 minutes left in another
  // scene, 2 hours left here and 5 hours left here, the keys start (false, true), (true, false),
  // (true, false), so the 30-minute event leads and the 2-hour one beats the 5-hour one. Exactly
  // one hour still counts as ending within the hour.
  return SortedBy(presenters, [](const BaseEventStartingPresenter& p) {
    const int64_t left = p.TimeUntilEventEnd();
    return std::make_tuple(left > kOneHourMs, p.IsSendingToOtherScene(), left, p.IsPrimaryEvent());
  });
}

std::vector<std::shared_ptr<BaseEventProgressPresenter>> LiveopsPresentersSorter::OrderedProgressEventsPresenters(
    const std::vector<std::shared_ptr<BaseEventProgressPresenter>>& presenters) {
  // Filters before sorting: an event with exactly one hour left is dropped, as is a null entry.
  std::vector<std::shared_ptr<BaseEventProgressPresenter>> lasting;
  for (const auto& p : presenters)
    if (p && p->TimeUntilEventEnd() > kOneHourMs) lasting.push_back(p);
  if (lasting.empty()) return {};
  return SortedBy(lasting, [](const BaseEventProgressPresenter& p) {
    return std::make_tuple(p.IsSendingToOtherScene(), p.TimeUntilEventEnd(), p.IsPrimaryEvent());
  });
}

std::vector<std::shared_ptr<BaseEventEndingPresenter>> LiveopsPresentersSorter::OrderedEndingEventsPresenters(
    const std::vector<std::shared_ptr<BaseEventEndingPresenter>>& presenters) {
  if (presenters.empty()) return {};
  // Uses the whole run length, not the time left, because an ending flow concerns an event that
  // may already have stopped and would then read 0.
  return SortedBy(presenters, [](const BaseEventEndingPresenter& p) {
    return std::make_tuple(p.IsSendingToOtherScene(), p.EventDuration());
  });
}

// --- the order ---

LiveopsPresentersOrderManager::LiveopsPresentersOrderManager(Facts facts, LiveOpsManager* liveOps, EventPresentersContext context)
    : facts_(std::move(facts)) {
  // Without a live-ops module the event rows stay empty, but the markers below are still made.
  if (liveOps)
    for (const LiveOpsEventType type : AllLiveOpsEventTypes()) {
      // A type may have no registered maker or an empty one. Either way it brings nothing to the
      // order.
      const EventPresentersMaker* maker = EventPresenterTypes::Find(LiveOpsEventTypeName(type));
      if (!maker || !*maker) continue;
      // The presenters need a calendar manager, so a type whose manager is missing or of another
      // kind is skipped.
      auto manager = std::dynamic_pointer_cast<BaseCalendarEventManager>(liveOps->GetManagerByType(type));
      if (!manager) continue;
      EventPresenterSet set = (*maker)(manager, context);
      // Records the presenters in made_ before the set is moved away below. The list holds copies
      // of the pointers, so the set is still whole when AddEventPresenters takes it.
      for (const std::shared_ptr<IStartViewPresenter>& p :
           {std::shared_ptr<IStartViewPresenter>(set.starting), std::shared_ptr<IStartViewPresenter>(set.progress),
            std::shared_ptr<IStartViewPresenter>(set.ending)})
        if (p) made_.push_back(p);
      AddEventPresenters(type, std::move(set));
    }
  // The marker captures its own copy of the callback, so it does not reach back into this manager
  // when it runs. With no callback given it does nothing to the HUD.
  fixed_[MapPresenterSlot::LockHud] = Marker("LockHudPresenter", [lock = facts_.lockHud] {
    if (lock) lock(true);
  });
  fixed_[MapPresenterSlot::UnlockHud] = Marker("UnlockHudPresenter", [lock = facts_.lockHud] {
    if (lock) lock(false);
  });
  // Counts when its turn in the queue comes, not when the list is built. An opening that ends
  // before this marker is shown is not counted as a full flow.
  fixed_[MapPresenterSlot::ShownUpdate] = Marker("ShownUpdatePresenter", [] { ++shownIndex; });
  fixed_[MapPresenterSlot::WelcomeBack] =
      Marker("WelcomeBackPresenter", [] { Platform::Log::Info(kArea, "WelcomeBack is shown"); });
  for (const auto slot :
       {MapPresenterSlot::LockHud, MapPresenterSlot::UnlockHud, MapPresenterSlot::ShownUpdate, MapPresenterSlot::WelcomeBack})
    made_.push_back(fixed_[slot]);
}

// Only releases the references. Destroy is called on the made presenters by DestroyAllPresenters,
// not here.
LiveopsPresentersOrderManager::~LiveopsPresentersOrderManager() = default;

// A presenter placed here does not enter made_, so DestroyAllPresenters forgets it without
// destroying it.
bool LiveopsPresentersOrderManager::Place(const std::shared_ptr<IStartViewPresenter>& presenter) {
  if (!presenter) return false;
  const auto slot = PlaceOf(presenter->ClassName());
  if (!slot) return false;
  auto& place = fixed_[*slot];
  // Placing the same presenter twice succeeds. A different one is refused, which also happens to a
  // built duel presenter when the constructor has already filled PvpCompetitionProgress from the
  // event's set.
  if (place && place != presenter) {
    Platform::Log::Warning(kArea, presenter->ClassName() + " finds its place taken; it keeps its own");
    return false;
  }
  place = presenter;
  return true;
}

// The order of calls matters: AppendPiggyBankOrOffer takes the first offer that wants to show.
// Null is dropped here so that the loops over offers_ can dereference every entry.
void LiveopsPresentersOrderManager::AddOffer(std::shared_ptr<IStartViewPresenter> offer) {
  if (offer) offers_.push_back(std::move(offer));
}

// Replaces any set already held for the type. Sets added from outside the constructor are not
// recorded in made_, so their Destroy is not called by this manager.
void LiveopsPresentersOrderManager::AddEventPresenters(LiveOpsEventType type, EventPresenterSet set) {
  // The duel's progress has its own place among the fixed presenters.
  if (type == LiveOpsEventType::PvpCompetition && set.progress) {
    // Takes the slot without the check Place makes, so it replaces whatever was there.
    fixed_[MapPresenterSlot::PvpCompetitionProgress] = set.progress;
    set.progress.reset();
  }
  events_[type] = std::move(set);
}

std::vector<std::shared_ptr<BaseEventStartingPresenter>> LiveopsPresentersOrderManager::StartingEventsPresenters() const {
  std::vector<std::shared_ptr<BaseEventStartingPresenter>> out;
  for (const auto type : StartingRows())
    if (auto it = events_.find(type); it != events_.end() && it->second.starting) out.push_back(it->second.starting);
  return LiveopsPresentersSorter::OrderedStartingEventsPresenters(out);
}

std::vector<std::shared_ptr<BaseEventProgressPresenter>> LiveopsPresentersOrderManager::ProgressEventsPresenters() const {
  std::vector<std::shared_ptr<BaseEventProgressPresenter>> out;
  for (const auto type : ProgressRows())
    if (auto it = events_.find(type); it != events_.end() && it->second.progress) out.push_back(it->second.progress);
  return LiveopsPresentersSorter::OrderedProgressEventsPresenters(out);
}

std::vector<std::shared_ptr<BaseEventEndingPresenter>> LiveopsPresentersOrderManager::EndingEventsPresenters() const {
  std::vector<std::shared_ptr<BaseEventEndingPresenter>> out;
  for (const auto type : EndingRows())
    if (auto it = events_.find(type); it != events_.end() && it->second.ending) out.push_back(it->second.ending);
  return LiveopsPresentersSorter::OrderedEndingEventsPresenters(out);
}

// Uses find because operator[] would insert an empty entry, which a const method cannot do.
std::shared_ptr<IStartViewPresenter> LiveopsPresentersOrderManager::Fixed(MapPresenterSlot slot) const {
  const auto it = fixed_.find(slot);
  return it == fixed_.end() ? nullptr : it->second;
}

// An empty slot adds nothing, so the flows can name every place without checking which presenters
// exist. A presenter already on the list is not added again and keeps its earlier position.
void LiveopsPresentersOrderManager::Append(std::vector<std::shared_ptr<IStartViewPresenter>>& list, MapPresenterSlot slot) const {
  if (auto p = Fixed(slot); p && !Holds(list, p.get())) list.push_back(std::move(p));
}

void LiveopsPresentersOrderManager::AppendOnce(std::vector<std::shared_ptr<IStartViewPresenter>>& list,
                                               MapPresenterSlot slot) const {
  // Append already skips a presenter that is on the list, so the two calls have the same effect.
  Append(list, slot);
}

// Adds every ending in sorted order without asking whether it is due.
void LiveopsPresentersOrderManager::AppendEndings(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const {
  for (const auto& p : EndingEventsPresenters())
    if (!Holds(list, p.get())) list.push_back(p);
}

// Adds at most one presenter: the piggy bank when it wants to show, otherwise the first offer that
// does.
void LiveopsPresentersOrderManager::AppendPiggyBankOrOffer(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const {
  if (auto piggy = Fixed(MapPresenterSlot::PiggyBank); piggy && WantsToShow(*piggy)) {
    Append(list, MapPresenterSlot::PiggyBank);
    return;
  }
  for (const auto& offer : offers_)
    if (WantsToShow(*offer)) {
      if (!Holds(list, offer.get())) list.push_back(offer);
      return;
    }
}

void LiveopsPresentersOrderManager::AppendSecondOffer(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const {
  int wanting = 0;
  // Only offers that want to show are counted. If A does not and B and C do, C is added here; B is
  // the one AppendPiggyBankOrOffer takes when the piggy bank does not want to show.
  for (const auto& offer : offers_)
    if (WantsToShow(*offer) && ++wanting == 2) {
      if (!Holds(list, offer.get())) list.push_back(offer);
      return;
    }
}

// Adds at most one event, and a due starting flow wins over any progress flow. When forced, a
// progress flow need not be due by itself, only able to show.
void LiveopsPresentersOrderManager::AppendFreshEvent(std::vector<std::shared_ptr<IStartViewPresenter>>& list, bool forced) const {
  for (const auto& p : StartingEventsPresenters())
    if (p->NeedToAutoshow()) {
      list.push_back(p);
      return;
    }
  for (const auto& p : ProgressEventsPresenters()) {
    if (!forced && p->NeedToAutoshow()) {
      list.push_back(p);
      return;
    }
    if (forced && p->CanShowForceProgressFlow()) {
      // The flag makes the presenter's own NeedToAutoshow accept a flow that is not otherwise due.
      // It stays on the presenter, so building a list has an effect beyond the list; LastOrder
      // reads the result again without repeating it.
      p->SetForceShowToTrue();
      list.push_back(p);
      return;
    }
  }
}

// Leaves out the ShownUpdate marker, so returning from other screens any number of times does not
// raise the count.
void LiveopsPresentersOrderManager::BackFromOtherScreenFlow(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const {
  Append(list, MapPresenterSlot::Boosters);
  Append(list, MapPresenterSlot::AlbumPack);
  AppendOnce(list, MapPresenterSlot::PvpCompetitionProgress);
  AppendEndings(list);
}

void LiveopsPresentersOrderManager::BeforeFirstGameFlow(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const {
  const auto since = facts_.sinceLastPlayedMs ? facts_.sinceLastPlayedMs() : std::nullopt;
  // Seven days are 7 * 86,400,000 = 604,800,000 ms, and exactly that long is enough. With no known
  // last play there is no welcome back.
  if (since && *since >= int64_t{DAYS_FOR_WELCOME_BACK} * 86'400'000) Append(list, MapPresenterSlot::WelcomeBack);
  Append(list, MapPresenterSlot::BigSale);
  AppendEndings(list);
  AppendPiggyBankOrOffer(list);
  AppendSecondOffer(list);
  AppendOnce(list, MapPresenterSlot::PvpCompetitionProgress);
  Append(list, MapPresenterSlot::AlbumPack);
  // Stands before the fresh event, so the flow counts as shown once the queue gets here, whatever
  // becomes of the event's popup.
  Append(list, MapPresenterSlot::ShownUpdate);
  AppendFreshEvent(list, true);
  // The customization's introduction decides its own conditions (logged in, what the player knows).
  if (auto customization = Fixed(MapPresenterSlot::Customization); customization && WantsToShow(*customization))
    Append(list, MapPresenterSlot::Customization);
}

void LiveopsPresentersOrderManager::AfterGameFlow(std::vector<std::shared_ptr<IStartViewPresenter>>& list, int32_t n) const {
  Append(list, MapPresenterSlot::DailyGift);
  Append(list, MapPresenterSlot::BigSale);
  Append(list, MapPresenterSlot::PlayerStatus);
  Append(list, MapPresenterSlot::Roulette);
  AppendPiggyBankOrOffer(list);
  AppendEndings(list);
  Append(list, MapPresenterSlot::ShownUpdate);
  // After the first level only one due event is added. From the second on, all starting and then
  // all listed progress presenters go in, without a check here of whether they are due.
  if (n == 1) {
    AppendFreshEvent(list, false);
  } else {
    for (const auto& p : StartingEventsPresenters())
      if (!Holds(list, p.get())) list.push_back(p);
    for (const auto& p : ProgressEventsPresenters())
      if (!Holds(list, p.get())) list.push_back(p);
  }
  AppendOnce(list, MapPresenterSlot::PvpCompetitionProgress);
  Append(list, MapPresenterSlot::AlbumPack);
  // From the fourth level on, the first of these two that wants to show is added, and the break
  // keeps the other out.
  if (n > 3)
    for (const MapPresenterSlot other : {MapPresenterSlot::Viral, MapPresenterSlot::LoginFb})
      if (auto p = Fixed(other); p && WantsToShow(*p)) {
        Append(list, other);
        break;
      }
  Append(list, MapPresenterSlot::Boosters);
  Append(list, MapPresenterSlot::LevelStartDialog);
}

std::vector<std::shared_ptr<IStartViewPresenter>> LiveopsPresentersOrderManager::GetPresentersInOrder() {
  std::vector<std::shared_ptr<IStartViewPresenter>> list;
  // A missing fact counts as no levels played.
  const int32_t n = facts_.levelsPlayed ? facts_.levelsPlayed() : 0;
  // LockHud opens the list and UnlockHud closes it in every flow, so whatever is added between
  // them runs while the level-start button is locked.
  for (const MapPresenterSlot first :
       {MapPresenterSlot::LockHud, MapPresenterSlot::NarrativeWelcome, MapPresenterSlot::WelcomeFriend,
        MapPresenterSlot::PlayButtonHint, MapPresenterSlot::DecorEndOfFtue})
    Append(list, first);
  // Must be tested before n: with n = 0 and one full flow already shown, the map takes the back
  // flow instead of repeating the one before the first game.
  if (IsAlreadySeenFlowAndNotPlayedSince(n))
    BackFromOtherScreenFlow(list);
  else if (n != 0)
    AfterGameFlow(list, n);
  else
    BeforeFirstGameFlow(list);
  for (const MapPresenterSlot last :
       {MapPresenterSlot::Leagues, MapPresenterSlot::AdventureBoxNewMission, MapPresenterSlot::UnlockHud})
    Append(list, last);
  presentersOrder_ = list;
  return list;
}

std::vector<std::shared_ptr<IStartViewPresenter>> LiveopsPresentersOrderManager::GetAllPresenters() const {
  std::vector<std::shared_ptr<IStartViewPresenter>> all;
  using S = MapPresenterSlot;
  for (const S slot : {S::DailyGift,        S::WelcomeBack,
                       S::PiggyBank,        S::PlayerStatus,
                       S::Roulette,         S::LockHud,
                       S::UnlockHud,        S::ShownUpdate,
                       S::LevelStartDialog, S::BigSale,
                       S::WelcomeFriend,    S::Leagues,
                       S::DecorEndOfFtue,   S::AdventureBoxNewMission,
                       S::Boosters,         S::NarrativeWelcome,
                       S::PlayButtonHint,   S::PvpCompetitionProgress,
                       S::Customization,    S::AlbumPack})
    Append(all, slot);
  // Walks the tables directly instead of calling the sorted getters, since the progress sorter
  // drops events with an hour or less left and this list must hold them too.
  for (const auto type : StartingRows())
    if (auto it = events_.find(type); it != events_.end() && it->second.starting && !Holds(all, it->second.starting.get()))
      all.push_back(it->second.starting);
  for (const auto type : ProgressRows())
    if (auto it = events_.find(type); it != events_.end() && it->second.progress && !Holds(all, it->second.progress.get()))
      all.push_back(it->second.progress);
  for (const auto type : EndingRows())
    if (auto it = events_.find(type); it != events_.end() && it->second.ending && !Holds(all, it->second.ending.get()))
      all.push_back(it->second.ending);
  for (const auto& offer : offers_)
    if (!Holds(all, offer.get())) all.push_back(offer);
  Append(all, S::Viral);
  Append(all, S::LoginFb);
  return all;
}

// Leaves the manager empty: the markers are not made again, so later lists hold only what is added
// afterwards. The count of shown flows is untouched.
void LiveopsPresentersOrderManager::DestroyAllPresenters() {
  // The built presenters placed here belong to their features (the queue destroys them as it lets
  // them go); the markers and the events' presenters are this manager's.
  for (const auto& p : made_) p->Destroy();
  made_.clear();
  fixed_.clear();
  events_.clear();
  offers_.clear();
  presentersOrder_.clear();
}

int32_t LiveopsPresentersOrderManager::ShownIndex() { return shownIndex; }

bool LiveopsPresentersOrderManager::IsAlreadySeenFlowAndNotPlayedSince(int32_t levelsPlayed) {
  // With n = 0 and a count of 0, -1 >= 0 is false and a full flow runs. Once shown, 0 >= 0 is true
  // and the back flow follows. Starting a level makes n = 1, 0 >= 1 is false, and a full flow is
  // due again.
  return shownIndex - 1 >= levelsPlayed;
}

void LiveopsPresentersOrderManager::ResetRunState() { shownIndex = 0; }

}  // namespace Tillbrook::Game

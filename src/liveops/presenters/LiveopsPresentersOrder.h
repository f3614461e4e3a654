#pragma once
// The order of the popups that compete when the map opens: the events' starting, progress and
// ending flows, the offers and the piggy bank, the daily gift, the wheel, the level-start dialog and
// the introductions. Each opening of the map takes one of three flows:
//   before the first game  (no level started in this play day yet),
//   after a game           (n levels started in the play day, more than the full flows shown),
//   back from another screen (as many full flows shown in this process as levels started: nothing
//                             new was played since).
// Within a flow every presenter has its fixed place; a few rules pick one of a group (one fresh
// event, the piggy bank or an offer, the first of the other presenters). The built presenters take
// their places by their class (PlaceOf); an event fills its row of the event table when its type
// registers its presenters (EventPresenterTypes) — nothing here names an event's classes.
//
// The count of full flows shown lives for the process (it is not saved): ResetRunState starts it
// again, as a new process would.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeTable.h"
#include "data/DataTypes.h"
#include "liveops/presenters/EventPresenters.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class IStartViewPresenter;
class IPresenterWithAutoshow;
class LiveOpsManager;
class TimeManager;

// The fixed places of the order.
enum class MapPresenterSlot {
  LockHud,
  NarrativeWelcome,
  WelcomeFriend,
  PlayButtonHint,
  DecorEndOfFtue,
  Leagues,
  AdventureBoxNewMission,
  UnlockHud,
  Boosters,
  AlbumPack,
  PvpCompetitionProgress,
  WelcomeBack,
  BigSale,
  PiggyBank,
  ShownUpdate,
  Customization,
  DailyGift,
  PlayerStatus,
  Roulette,
  LevelStartDialog,
  Viral,
  LoginFb,
};

// The place of a presenter class (its name without namespace, "PlayerStatusPresenter"); none for a
// presenter the order does not know, which keeps its own place ahead of the order.
std::optional<MapPresenterSlot> PlaceOf(std::string_view presenterClassName);

// What one event type brings to the order: any of its three flows.
struct EventPresenterSet {
  std::shared_ptr<BaseEventStartingPresenter> starting;
  std::shared_ptr<BaseEventProgressPresenter> progress;
  std::shared_ptr<BaseEventEndingPresenter> ending;
};
// What an event's presenters are made with on the map: its manager, the map's HUD and the clock
// that drives the HUD's badges.
struct EventPresentersContext {
  Platform::SceneObject* hud = nullptr;
  TimeManager* timeManager = nullptr;
};
using EventPresentersMaker =
    std::function<EventPresenterSet(const std::shared_ptr<BaseCalendarEventManager>&, const EventPresentersContext&)>;
struct EventPresentersTag;
// Keyed by the event type's name (LiveOpsEventTypeName): "Dices", "SimpleMission".
using EventPresenterTypes = TypeTable<EventPresentersMaker, EventPresentersTag>;

class LiveopsPresentersSorter {
 public:
  static constexpr int64_t kOneHourMs = 3'600'000;
  // Ending within the hour first, then same-screen events, soonest end, non-primary first.
  static std::vector<std::shared_ptr<BaseEventStartingPresenter>> OrderedStartingEventsPresenters(
      const std::vector<std::shared_ptr<BaseEventStartingPresenter>>& presenters);
  // Only events with more than an hour left; then as the starting ones.
  static std::vector<std::shared_ptr<BaseEventProgressPresenter>> OrderedProgressEventsPresenters(
      const std::vector<std::shared_ptr<BaseEventProgressPresenter>>& presenters);
  // Same-screen events first, then the shortest runs.
  static std::vector<std::shared_ptr<BaseEventEndingPresenter>> OrderedEndingEventsPresenters(
      const std::vector<std::shared_ptr<BaseEventEndingPresenter>>& presenters);
};

class LiveopsPresentersOrderManager {
 public:
  static constexpr int32_t DAYS_FOR_WELCOME_BACK = 7;
  static constexpr int64_t DAY_CHANGE_TIME = 32'400'000;

  struct Facts {
    // The profile's count of levels started in the play day.
    std::function<int32_t()> levelsPlayed;
    // Ms since the player last played (none: the welcome back is never due).
    std::function<std::optional<int64_t>()> sinceLastPlayedMs;
    // Locks (true) or unlocks the HUD's level-start button while the automatic popups run.
    std::function<void(bool)> lockHud;
  };

  // The event rows are filled from the registered event types whose managers the live-ops module
  // has (none: no event presenters).
  LiveopsPresentersOrderManager(Facts facts, LiveOpsManager* liveOps, EventPresentersContext context);
  ~LiveopsPresentersOrderManager();
  LiveopsPresentersOrderManager(const LiveopsPresentersOrderManager&) = delete;
  LiveopsPresentersOrderManager& operator=(const LiveopsPresentersOrderManager&) = delete;

  // Takes a built presenter into its place; false (nothing kept) when its class has none or the
  // place is taken.
  bool Place(const std::shared_ptr<IStartViewPresenter>& presenter);
  // An offer, in the offers' own order.
  void AddOffer(std::shared_ptr<IStartViewPresenter> offer);
  // An event type's presenters (the constructor adds the registered ones; tests add their own).
  void AddEventPresenters(LiveOpsEventType type, EventPresenterSet set);

  // The presenters that may show by themselves at this opening, in order.
  std::vector<std::shared_ptr<IStartViewPresenter>> GetPresentersInOrder();
  const std::vector<std::shared_ptr<IStartViewPresenter>>& LastOrder() const { return presentersOrder_; }
  // Every presenter the manager holds: the fixed ones, the events', the offers.
  std::vector<std::shared_ptr<IStartViewPresenter>> GetAllPresenters() const;
  // The offers, in their own order.
  const std::vector<std::shared_ptr<IStartViewPresenter>>& Offers() const { return offers_; }
  // The presenters this manager made (the owner queues them and lets them go).
  const std::vector<std::shared_ptr<IStartViewPresenter>>& MadePresenters() const { return made_; }
  // Destroys the presenters it made and forgets the placed ones.
  void DestroyAllPresenters();

  std::vector<std::shared_ptr<BaseEventStartingPresenter>> StartingEventsPresenters() const;
  std::vector<std::shared_ptr<BaseEventProgressPresenter>> ProgressEventsPresenters() const;
  std::vector<std::shared_ptr<BaseEventEndingPresenter>> EndingEventsPresenters() const;

  // The full flows shown in this process.
  static int32_t ShownIndex();
  static bool IsAlreadySeenFlowAndNotPlayedSince(int32_t levelsPlayed);
  static void ResetRunState();

 private:
  std::shared_ptr<IStartViewPresenter> Fixed(MapPresenterSlot slot) const;
  void Append(std::vector<std::shared_ptr<IStartViewPresenter>>& list, MapPresenterSlot slot) const;
  void AppendEndings(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const;
  void AppendPiggyBankOrOffer(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const;
  void AppendSecondOffer(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const;
  void AppendFreshEvent(std::vector<std::shared_ptr<IStartViewPresenter>>& list, bool forced) const;
  void AppendOnce(std::vector<std::shared_ptr<IStartViewPresenter>>& list, MapPresenterSlot slot) const;
  void BackFromOtherScreenFlow(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const;
  void BeforeFirstGameFlow(std::vector<std::shared_ptr<IStartViewPresenter>>& list) const;
  void AfterGameFlow(std::vector<std::shared_ptr<IStartViewPresenter>>& list, int32_t n) const;

  Facts facts_;
  std::map<MapPresenterSlot, std::shared_ptr<IStartViewPresenter>> fixed_;
  // Event rows by type, in the order each list of the event table gives.
  std::map<LiveOpsEventType, EventPresenterSet> events_;
  std::vector<std::shared_ptr<IStartViewPresenter>> offers_;
  std::vector<std::shared_ptr<IStartViewPresenter>> presentersOrder_;
  // The presenters this manager made (the markers and the registered events').
  std::vector<std::shared_ptr<IStartViewPresenter>> made_;
};

}  // namespace Tillbrook::Game

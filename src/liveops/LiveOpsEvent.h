#pragma once
// How an event type joins the game: its folder (src/events/<type>/) holds its manager over the
// manager base (liveops/LiveopsEventManager.h, or liveops/BaseCalendarEventManager.h for the calendar
// events), which names its LiveOpsEventType and its record, and registers the manager's maker from
// its own source file; the live-ops module makes one manager of every registered type when it
// starts and runs it by the calendar. No list of event types exists anywhere else.
//
//   const LiveOpsEventRegistration kTournament("Tournament", [](const LiveOpsEventContext& c) {
//     return std::make_shared<TournamentEvent>(c);
//   });
//   TB_KEEP_UNIT(TournamentEvent)     // at the end of the file (core/KeepUnit.h)
//
// The event's action kinds register beside their constants (core/ActionKind.h), its map steps in
// MapSteps (map/MapSteps.h), its card steps in CardSteps and its tips in TipSteps, each from the
// event's own files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServiceBag.h"
#include "core/TypeTable.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

class ActionManager;
class LiveOpsManager;
class LiveopsEventManager;
class UserProfileData;

// What the application hands every event manager it makes (and the module keeps for its own
// queries).
struct LiveOpsEventContext {
  // The live-ops module the manager is made for (other events' capabilities are asked through it).
  LiveOpsManager* liveOps = nullptr;
  // The main action queue, for the event's map steps and dialogs (asked when needed).
  std::function<ActionManager*()> actions{};
  // The player's records (each event keeps its own record there), asked when they are needed.
  std::function<std::shared_ptr<UserProfileData>()> profile{};
  // Whether a bundle is present; none: every bundle is present.
  std::function<bool(const std::string&)> isBundlePresent{};
  // Asks for the download of missing bundles; the asker is told of each bundle, once, whether it
  // arrived (at once or later, on the main thread). None: a missing bundle is never downloaded.
  using BundleArrival = std::function<void(const std::string& bundle, bool arrived)>;
  std::function<void(const std::vector<std::string>&, BundleArrival)> loadBundles{};
  // The analytics events of the runs; none: not sent.
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send{};
  // The play-session index the start requirements count (0 without one).
  std::function<int64_t()> sessionIndex{};
  // Each event type's own services, as the composition root provides them; none: every event
  // takes its services' defaults.
  std::shared_ptr<const ServiceBag> services{};
  // The services of type T, or T's defaults.
  template <class T>
  T Services() const {
    return services ? services->Or<T>() : T{};
  }
};

// Makes the type's manager; none leaves the type out of this run (logged by the module).
using LiveOpsEventMaker = std::function<std::shared_ptr<LiveopsEventManager>(const LiveOpsEventContext&)>;
struct LiveOpsEventTag;
using LiveOpsEventTypes = TypeTable<LiveOpsEventMaker, LiveOpsEventTag>;
using LiveOpsEventRegistration = LiveOpsEventTypes::Registration;

}  // namespace Tillbrook::Game

#pragma once
// What the application frame needs of the loading tracker: it is told when each module's Init begins
// and ends, reports the loading progress and says when start-up is complete. The tracker itself is a
// system-log reporter and lives with the other reporters above the ground floor.
#include "platform/engine/Event.h"

namespace Corvanta::Core::Structure {
class IAppModule;
}

namespace Corvanta::Core::Trackers {

class ILoadingTracker {
 public:
  virtual ~ILoadingTracker() = default;

  virtual void OnModuleInitStart(Corvanta::Core::Structure::IAppModule* module) = 0;
  virtual void OnModuleInitComplete(Corvanta::Core::Structure::IAppModule* module) = 0;
  // True once every module's Init has ended.
  virtual bool LoadingComplete() const = 0;

  // The loading value between 0 and 1, raised as it moves.
  Platform::Event<float> OnLoading;
};

}  // namespace Corvanta::Core::Trackers

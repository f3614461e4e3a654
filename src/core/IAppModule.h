#pragma once
// The contract of every long-lived manager of the game (a "module"): the application object starts
// all of them together and lets each one begin its Init only once the modules it depends on report
// themselves initialized.
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace Corvanta::Core::Structure {

class IAppModule {
 public:
  virtual ~IAppModule() = default;

  // The modules that must be initialized before this module's Init may begin. Built anew on every
  // read; an empty list means none. A null entry is a reference that was never wired.
  virtual std::vector<IAppModule*> dependencies() const = 0;
  // The module's own progress, 0 to 1, read by the loading bar.
  virtual float LoadedPercent() const = 0;
  // Ready: modules that depend on this one may begin.
  virtual bool IsInitialized() const = 0;
  // Runs once, synchronously, when start-up begins.
  virtual void Prepare() = 0;
  // The module's initialization; an invalid Routine means "no routine", the call did all the work.
  virtual Platform::Routine Init() = 0;
  // The module's name in loading records and in the weight map of the loading bar.
  virtual std::string analyticsName() const = 0;
  // Before the application object starts the module again mid-run (the player's records were
  // replaced under it): drop what the last Init built, so that the next Init starts clean, and read
  // as not initialized. A module that is never restarted need not care.
  virtual void ResetForRestart() {}
};

}  // namespace Corvanta::Core::Structure

#pragma once
// The two gates the server holds over a start: a ban and a forced update. Each reads the summary
// once, after the summary module's start, and, when it shuts the gate, never reports itself
// initialized, so the start-scene loader keeps the loading screen. The ban shows nothing; the
// forced update shows its dialog over the loading screen (through the shower the composition root
// gives it), whose buttons open the store address.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::Summary {

class BundlesSummaryManager;

// A version of two to four non-negative parts, read from the first "digits(.digits)+" of a text.
struct AppVersion {
  std::vector<int32_t> parts;
  static std::optional<AppVersion> Find(const std::string& text);
  // Part by part from the left; a part the text lacks counts below 0 (1.2 < 1.2.0).
  friend bool operator<(const AppVersion& a, const AppVersion& b);
};

class BanManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  void SetSummaryManager(BundlesSummaryManager* summary);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  // Whether the summary bans this installation at `nowMs` (Unix milliseconds).
  static bool IsBanned(const BundlesSummaryManager* summary, int64_t nowMs);
  std::string ClassName() const override { return "BanManager"; }
  // The gate is shut: this run's start stays on the loading screen.
  bool Holding() const { return holding_; }

 private:
  Platform::Handle<BundlesSummaryManager> summary_;
  bool holding_ = false;
};

class ForceUpdateManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // Shows the update dialog with the store address (already checked to be one the game may open).
  using DialogShower = std::function<void(const std::string& storeUrl)>;

  void SetSummaryManager(BundlesSummaryManager* summary);
  void SetDialogShower(DialogShower shower) { shower_ = std::move(shower); }
  void AddDependency(Corvanta::Core::Structure::IAppModule* module) { extra_.push_back(module); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  // The store address when the summary's minimum version is above `appVersion`, else nothing.
  static std::optional<std::string> UpdateRequired(const BundlesSummaryManager* summary, const std::string& appVersion);
  std::string ClassName() const override { return "ForceUpdateManager"; }
  // The gate is shut: this run's start stays on the loading screen under the update dialog.
  bool Holding() const { return holding_; }

 private:
  bool holding_ = false;
  Platform::Handle<BundlesSummaryManager> summary_;
  DialogShower shower_;
  std::vector<Corvanta::Core::Structure::IAppModule*> extra_;
};

}  // namespace Corvanta::Core::Summary

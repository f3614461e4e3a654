#pragma once
// A start-up repair of old profiles: the app rater counts the player's days from when it arrived
// for that player. A player who already had completed levels when it arrived starts the count at
// the rater's start day (the played days less that day are set aside, once); a player without a
// completed level counts from the first day.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"

namespace Tillbrook::Game {

class UserProfileData;

class ProfileTroubleshooter final : public Corvanta::Core::Structure::BaseAppModule {
 public:
  struct Services {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    // The rater's start day (`daysForStartAppRater`); none while no configuration was delivered.
    std::function<std::optional<int32_t>()> daysForStartAppRater;
  };
  void Configure(Services services) { services_ = std::move(services); }
  // The data module, the market and the resource module, in that order.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "ProfileTroubleshooter"; }
  Platform::Routine Init() override;

  // The repair on one profile (each change is the profile's own, written at once).
  static void Repair(UserProfileData& profile, std::optional<int32_t> daysForStartAppRater);

 private:
  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
};

}  // namespace Tillbrook::Game

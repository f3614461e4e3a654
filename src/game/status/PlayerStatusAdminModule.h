#pragma once
// The developer page over the player's status XP (developer builds only): XP and pending XP set,
// XP dropped, and the player put just short of the status change so that it can be watched.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>

namespace Tillbrook::Game {

class PlayerStatusManager;

class PlayerStatusAdminContainer {
 public:
  static constexpr int32_t kReadyXp = 49'000;
  static constexpr int32_t kReadyPendingXp = 3'000;

  explicit PlayerStatusAdminContainer(std::function<PlayerStatusManager*()> manager) : manager_(std::move(manager)) {}

  std::string PlayerXpInput, PendingXpInput;

  void Refresh();
  std::string Status() const;
  // Strict fields: the first that is no whole number stops the action before it wrote anything
  // (false, logged). XP becomes the first, the pending XP the second (saved).
  bool SetPlayerXp();
  // XP becomes 0 (saved); the pending XP stays.
  bool DropAllXp();
  bool SetLastStageReadyToChange();

 private:
  bool SetXp(int32_t xp, int32_t pending);
  std::function<PlayerStatusManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

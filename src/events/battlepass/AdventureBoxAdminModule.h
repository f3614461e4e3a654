#pragma once
// The developer page over the battle pass (developer builds only): points added, the missions of a
// slot advanced, completed or started anew, every mission near or at its target, the missions or
// the whole pass reset, the golden ticket switched, the ticket offer's wait cleared.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class AdventureBoxManager;

class AdventureBoxTestModule {
 public:
  static constexpr int64_t kTicketBaitWaitMs = 345'600'000;  // four days

  explicit AdventureBoxTestModule(std::function<AdventureBoxManager*()> manager) : manager_(std::move(manager)) {}

  // Into Slots(): the mission slot the slot actions work on.
  int32_t slot = 0;
  static const std::vector<std::string>& Slots();  // "0", "1", "2"

  std::string UpdateMissionsStatusText() const;
  bool HasPremium() const;
  // Each false (nothing changed) while the battle pass has no record, or for a slot without a
  // mission.
  bool AddPoints();
  // The slot's mission a quarter of its target further, never past it.
  bool AddProgress();
  bool CompleteMission();
  bool AlmostDone();
  bool CompleteAll();
  bool StartNextMission();
  bool ResetMissions();
  bool ResetMissionsHard();
  bool OnToggleGoldenTicket(bool value);
  bool ResetFtue();
  bool ClearTicketBaitTimeout();
  // The stage before the last of the current tier (-1 without a battle pass), and the points set
  // just below it with every stage up to it claimed.
  int32_t GetLastStage() const;
  bool GoToLastStage();

 private:
  // The mission of `s` when the slot holds one.
  bool HasMission(int32_t s) const;
  bool SetAllBelowTarget(float fraction);
  std::function<AdventureBoxManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif

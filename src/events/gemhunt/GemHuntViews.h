#pragma once
// The gem hunt on the map: its slot on the HUD with the badge that tells the player's gems, place
// and the time left of the run. The slot's start lets the event's gems onto the cards of rounds.
#include <cstdint>
#include <memory>
#include <string>

#include "liveops/presenters/EventBadges.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/components/Badges.h"

namespace Tillbrook::Game {

class GemHuntManager;
class ProgressBar;

// Two states: before the player is in the contest (the participation reward not paid yet) a bar of
// the gems gathered in the run (on the board and still pending) toward the entry threshold; once in,
// "#place", the place on the board ("-" before one), over the gems gathered.
class GemHuntTournamentBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "GemHuntBadge";
  Platform::Handle<Platform::TextLabel> _placeText, _gemsText;
  Platform::Handle<Platform::SceneObject> _preparedState, _startedState;
  Platform::Handle<ProgressBar> _preparedBar;
  std::weak_ptr<GemHuntManager> manager;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  void UpdateTime(int64_t seconds) override;
  void UpdateSign() override {}
  void UpdateValuesView();
  // The bar toward the entry threshold shows (the player is not in the contest yet).
  bool IsPreparedStateShown() const;
  std::string ClassName() const override { return "GemHuntTournamentBadge"; }
};

class GemHuntBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "gemHuntBadgeContainer";
  void Init(const std::shared_ptr<GemHuntManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  std::string ClassName() const override { return "GemHuntBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<GemHuntManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The gem hunt's badge in the win dialog: the gem bag the win streak had and the one the next level
// brings (its gems), risen ("Upgrade"), kept at the top ("StayOn") or fallen ("Downgrade"); a tap
// tells every bag of the streak.
class GemHuntLevelEndBadge : public BaseEventBadgeEndLevel {
 public:
  static constexpr const char* STAY_ON = "StayOn";
  static constexpr const char* UPGRADE = "Upgrade";
  static constexpr const char* DOWNGRADE = "Downgrade";
  Platform::Handle<Platform::TextLabel> _bagText, _gemsText, _stateText;
  // The gems of a bag by its level (none: no gems shown).
  std::function<int32_t(int32_t level)> bagGems;
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  // Drawn in code without clips: the win dialog shows and hides it as it is.
  void Show() override { gameObject().SetActive(true); }
  void Hide() override { gameObject().SetActive(false); }
  // The state the badge plays ("StayOn", "Upgrade", "Downgrade").
  const std::string& State() const { return state_; }
  std::string Shown() const;
  std::string ClassName() const override { return "GemHuntLevelEndBadge"; }
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, std::function<int32_t(int32_t)> bagGems);

 private:
  void Write(int32_t level);
  int32_t previous_ = 0, current_ = 0;
  std::string state_;
};
// Registers the win dialog's badge of the gem hunt (again is harmless).
void RegisterGemHuntLevelEndBadge(std::function<int32_t(int32_t level)> bagGems);

namespace GemHuntTemplates {
// The gems' mark on the row of a duel's result: a gem, drawn on its own.
inline constexpr const char* kPvpValueItem = "GemHuntPvpValueItem";
// Registers the mark under `name` as a main HUD element (again is harmless).
void RegisterPvpValueItem(const std::string& name);
}  // namespace GemHuntTemplates

}  // namespace Tillbrook::Game

#pragma once
// The endless levels on the map. The badge sits in the HUD's endless slot: locked until the
// contest is unlocked, then the round's time left, the player's place and the bar of the current
// progress chest; a tap opens the dialog (while locked it says where the contest opens). The
// presenter is the map's entry point: after the entry pass it unlocks the badge once (the unlock
// step marks the player as being in the post-game), opens the dialog when a chest is due, the
// place changed much, the round is over or new glades arrived, and fills the badge's bar with the
// stars a round won.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "events/endless/EndlessLevelsManager.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class RadevoLevelMapScreen;

namespace EndlessLevelsActionTypes {
inline constexpr const char* SHOW_ENDLESS_LEVELS_UNLOCK = "SHOW_ENDLESS_LEVELS_UNLOCK";
}  // namespace EndlessLevelsActionTypes

// The HUD's slot of the endless levels; the badge of a visit is built inside it.
class EndlessLevelsBadgeContainer : public BaseBadgeContainer {
 public:
  static constexpr const char* kSlotName = "endlessLevelsBadgeContainer";
  std::string ClassName() const override { return "EndlessLevelsBadgeContainer"; }
};

class EndlessLevelsBadge : public Platform::Component, public IEndlessLevelsBadge {
 public:
  static constexpr const char* kSlot = EndlessLevelsBadgeContainer::kSlotName;
  static constexpr float kBarWidth = 100;
  Platform::Handle<Platform::SceneObject> _lockedObjects, _unlockedObjects, _placePlate, _lockedTooltip;
  Platform::Handle<Platform::TextLabel> _timerText, _placeText;
  Platform::Handle<Platform::Image> _progressFill;
  bool isDialogOpen = false;

  static EndlessLevelsBadge* Build(Platform::SceneObject& parent, std::shared_ptr<EndlessLevelsManager> manager);
  std::string ClassName() const override { return "EndlessLevelsBadge"; }

  void Lock() override;
  void UpdateProgressBar() override;
  void UpdateTimer();
  void OnClick();
  void ShowDialog();
  void ForceUpdateBadge();
  // The stars of a round into the bar, once per badge.
  void PlayGetStarsAnimation();
  // The unlock look, then `done` (the badge's own routine).
  void PlayUnlock(std::function<void()> done);
  void SetBadgeClickEnabled(bool enabled) { disabledClick_ = !enabled; }
  bool IsActive() const { return isActive_; }
  float ShownProgress() const { return shownProgress_; }
  const std::shared_ptr<EndlessLevelsManager>& manager() const { return manager_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SetState(bool active);
  void SetBar(float fraction);
  void CheckTime();

  std::shared_ptr<EndlessLevelsManager> manager_;
  bool isActive_ = false;
  bool disabledClick_ = false;
  bool filled_ = false;
  bool unlocking_ = false;
  float shownProgress_ = 0;
};

// The unlock of the badge in the map's queue: the record is marked unlocked once the badge has
// played it; a badge that is not shown leaves it for the next visit.
class EndlessLevelsIUnlockAnimation : public BaseAnimation {
 public:
  // `unlocked` runs once the record is marked unlocked (the introduction follows the unlock).
  explicit EndlessLevelsIUnlockAnimation(Platform::Handle<EndlessLevelsBadge> badge, std::function<void()> unlocked = {})
      : badge_(std::move(badge)), unlocked_(std::move(unlocked)) {}
  std::string_view ClassName() const override { return "EndlessLevelsIUnlockAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<EndlessLevelsBadge> badge_;
  std::function<void()> unlocked_;
};

// The map's entry steps of the endless levels.
class EndlessLevelsPresenter {
 public:
  EndlessLevelsPresenter(std::shared_ptr<EndlessLevelsManager> manager, ActionManager* actions)
      : manager_(std::move(manager)), actions_(actions) {}
  void TryToShowProgress();
  // `gladeBar` answers the progress bar of the glade the map shows (the new glades' tip points there).
  void TryShowNewGladesHint(EndlessLevelsHints::Target gladeBar = {});
  void ShowUnlockAnimation();
  // The introduction at the badge, once per player (learned when seen), then the dialog.
  void TryShowFtueHint();
  void ShowDialog();

 private:
  std::shared_ptr<EndlessLevelsManager> manager_;
  ActionManager* actions_;
};

// One map visit's part of the endless levels: the badge in its slot, the entry steps and the unlock
// step of the map's queue.
class EndlessLevelsMapFeature : public MapScreenFeature {
 public:
  EndlessLevelsMapFeature(RadevoLevelMapScreen& screen, std::shared_ptr<EndlessLevelsManager> manager, ActionManager* actions);
  void OnEntryPass(MapEntryPoint point, const MapEntryPass& pass) override;
  void Destroy() override;
  EndlessLevelsBadge* Badge() const { return badge_.get(); }

 private:
  std::shared_ptr<EndlessLevelsManager> manager_;
  EndlessLevelsPresenter presenter_;
  Platform::Handle<RadevoLevelMapScreen> screen_;
  Platform::Handle<EndlessLevelsBadge> badge_;
  bool done_ = false;
};

}  // namespace Tillbrook::Game

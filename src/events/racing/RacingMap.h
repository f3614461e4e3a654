#pragma once
// The racing event on the map and in the win dialog. The badge sits in the HUD's racing slot with
// the player's place (a mark on it until the start hint or the dialog was seen in a run), counting
// up or down when the place changes. The map's three flows: the start hint at the badge (the flow
// ends when the dialog its tap opens has closed), the dialog when a race is decided or a gift is due
// (a tap on the badge opens it too, but not while the run's end waits), and after the run's end the
// dialog again when the race decided something or has moves to show (it pays there), then the hint
// that the badge goes, which closes the race. After a won level the win dialog shows a small badge
// with the place before the round, turning to the place after it.
#include <cstdint>
#include <memory>
#include <string>

#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Routine.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/components/Badges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class RacingManager;

class RacingBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* COUNTER_UPGRADE = "COUNTER_UPGRADE";
  static constexpr const char* COUNTER_DOWNGRADE = "COUNTER_DOWNGRADE";
  Platform::Handle<Platform::TextLabel> _placeText;
  Platform::Handle<Platform::SceneObject> _sign, _counter;
  std::weak_ptr<RacingManager> manager;

  // The badge under the parent; its tap reports `action` (none: the map slot's tap).
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, const std::string& action = {});
  void Show() override;
  void Hide() override;
  void UpdateSign() override;
  void SetPlace(int32_t place);
  // The counter turns from one place to the other ("COUNTER_UPGRADE" to a better place, else
  // "COUNTER_DOWNGRADE").
  Platform::Routine AnimatePlaceChangeRoutine(int32_t placeFrom, int32_t placeTo);
  int32_t ShownPlace() const { return shownPlace_; }
  bool SignShown() const;
  const std::string& LastCounterClip() const { return lastClip_; }
  std::string ClassName() const override { return "RacingBadge"; }

 private:
  int32_t shownPlace_ = 0;
  int32_t placeTo_ = 0;
  std::string lastClip_;
};

class RacingBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "racingEventBadgeContainer";
  void Init(const std::shared_ptr<RacingManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  std::string ClassName() const override { return "RacingBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<RacingManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

class RacingLevelEndBadge : public BaseEventBadgeEndLevel {
 public:
  Platform::Handle<RacingBadge> _racingBadge;
  Platform::Handle<Platform::TextLabel> _timerText;
  std::weak_ptr<RacingManager> manager;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, std::weak_ptr<RacingManager> manager);
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void UpdateTime(int64_t seconds) override;
  void Show() override { gameObject().SetActive(true); }
  void Hide() override { gameObject().SetActive(false); }
  const EventBadgeInDialogData& data() const { return data_; }
  std::string ClassName() const override { return "RacingLevelEndBadge"; }

 protected:
  void Update() override;

 private:
  Platform::Routine Progress();
  EventBadgeInDialogData data_;
  int64_t shownSeconds_ = -1;
};

class RacingProgressPresenter : public BaseEventProgressPresenter {
 public:
  RacingProgressPresenter(const std::shared_ptr<RacingManager>& manager, BaseBadgeContainer* slot);
  void Show() override;
  void Complete() override;
  void OnBadgeClick(const std::string& eventName) override;
  std::string ClassName() const override { return "Tillbrook.Game.RacingProgressPresenter"; }

 private:
  std::weak_ptr<RacingManager> racing_;
};

class RacingStartingPresenter : public BadgeTipStartingPresenter {
 public:
  RacingStartingPresenter(const std::shared_ptr<RacingManager>& manager, BaseBadgeContainer* slot,
                          std::shared_ptr<RacingProgressPresenter> progress);
  void TrackLearningProgress(Knowledge knowledge) override;
  std::string ClassName() const override { return "Tillbrook.Game.RacingStartingPresenter"; }

 protected:
  ActionManager* TipQueue() const override;
  BadgeTip Tip() const override;

 private:
  std::weak_ptr<RacingManager> racing_;
};

class RacingEndingPresenter : public BaseEventEndingPresenter {
 public:
  RacingEndingPresenter(const std::shared_ptr<RacingManager>& manager, BaseBadgeContainer* slot);
  ~RacingEndingPresenter() override;
  void Show() override;
  void Complete() override;
  void ShowBadgeHideHint();
  void OnHideHintShown();
  // The slot's badge goes and the last race closes.
  void HideBadge();
  std::string ClassName() const override { return "Tillbrook.Game.RacingEndingPresenter"; }

 private:
  std::weak_ptr<RacingManager> racing_;
  bool dialogShown_ = false, hinting_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace RacingMapTemplates {
// The badge's and the level-end badge's templates.
void Register(const std::shared_ptr<RacingManager>& manager);
}  // namespace RacingMapTemplates

}  // namespace Tillbrook::Game

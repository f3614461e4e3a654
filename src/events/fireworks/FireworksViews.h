#pragma once
// The fireworks as the player sees them: on the map a badge with three rockets, lit as many as the
// player holds; in a level the box of fireworks that comes up at the first launch, and each firework
// flying from it to its card and bursting there (FireworksMechanicsView.h). Everything is drawn in code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Math.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class FireworksManager;

// The badge's clips by the count before and after.
struct FireworksBadgeAnimationController {
  static constexpr const char* IDLE = "Idle";
  static constexpr const char* UPGRADE_0_1 = "Upgrade_0_1";
  static constexpr const char* UPGRADE_1_2 = "Upgrade_1_2";
  static constexpr const char* UPGRADE_2_3 = "Upgrade_2_3";
  static constexpr const char* RESET_CLIP = "Reset";
  static constexpr const char* STATE_ = "STATE_";
  static std::string StateClip(int32_t n) { return STATE_ + std::to_string(n); }
  // "Reset" for a drop, the state clip for no change, else the upgrade into `current`.
  static std::string GetClipByProgress(int32_t previous, int32_t current);
  // The win dialog's steps: the state of the count before, "Appear", then the step into the new
  // count (the new count after a win; 0, written back, otherwise).
  static std::vector<std::string> LevelEndClips(EventBadgeInDialogData& data, bool isWin);
};

class FireworksBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "FireworksBadge";
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  // Lights the rockets of the count; `clip` is the badge's step as it plays it.
  void SetState(int32_t count, const std::string& clip);
  int32_t ShownCount() const { return shown_; }
  const std::string& LastClip() const { return clip_; }
  // The attention sign: the run's introduction is still to be seen.
  void UpdateSign() override;
  std::weak_ptr<FireworksManager> manager;
  std::string ClassName() const override { return "FireworksBadge"; }

  Platform::Handle<Platform::SceneObject> _rockets[3];
  Platform::Handle<Platform::SceneObject> _sign;
  Platform::Handle<Platform::TextLabel> _countText;
  bool SignShown() const;

 private:
  int32_t shown_ = -1;
  std::string clip_;
};

class FireworksEventBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "fireworksEventBadgeContainer";
  void Init(const std::shared_ptr<FireworksManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  FireworksBadge* FireworksBadgeView() const;
  std::string ClassName() const override { return "FireworksEventBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<FireworksManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The fireworks in the win dialog: the rockets held before the round, then lit up to the new count.
class FireworksLevelEndBadge : public BaseEventBadgeEndLevel {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, std::function<int64_t()> secondsLeft);
  // Works out the new count: one more after a win (at most three), none otherwise.
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void UpdateSign() {}
  // The rockets lit now, and the steps played so far.
  int32_t ShownCount() const { return shown_; }
  const std::vector<std::string>& PlayedClips() const { return played_; }
  const EventBadgeInDialogData& Data() const { return _eventBadgeInDialogData; }
  std::string ClassName() const override { return "FireworksLevelEndBadge"; }

  Platform::Handle<Platform::SceneObject> _rockets[3];
  Platform::Handle<Platform::TextLabel> _countText, _timerText;
  std::function<int64_t()> secondsLeft;

 protected:
  void Update() override;

 private:
  void Light(int32_t count);
  EventBadgeInDialogData _eventBadgeInDialogData;
  bool _isWin = false;
  int32_t shown_ = 0;
  std::vector<std::string> played_;
};

// The fireworks' information dialog ("FireworksMainDialog"): how the streak lights the rockets, the
// rockets held and the run's time left; it closes by itself when the run's time runs out.
struct FireworksMainDialogData {
  bool IsFirstShow = false;
  int32_t progress = 0;
  // The run's seconds left.
  std::function<int64_t()> secondsLeft;
};

class FireworksMainDialog : public TypedBaseDialog<FireworksMainDialogData> {
 public:
  static constexpr const char* kClassName = "FireworksMainDialog";
  static constexpr int32_t maxProgress = 3;
  std::string ClassName() const override { return kClassName; }
  // The steps lit, and "{progress}/3".
  int32_t LitSteps() const;
  std::string ProgressText() const;
  std::string TimerText() const;
  // The time left is shown; at none the dialog asks to close.
  void UpdateTimer();

  Platform::Handle<Platform::SceneObject> _steps[maxProgress];
  Platform::Handle<Platform::TextLabel> _progressText, _timerText;

 protected:
  void OnSetData() override;
  void Update() override;

 private:
  bool closing_ = false;
};

class FireworksMainDialogMediator : public BaseDialogMediator<FireworksMainDialog, FireworksMainDialogData> {
 public:
  FireworksMainDialogMediator(std::weak_ptr<FireworksManager> manager, bool autoShow) : manager_(std::move(manager)) {
    AutoShow = autoShow;
  }
  // Any answer closes it.
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  FireworksMainDialogData GetData() override;
  // The introduction, once closed, is not due again in this run.
  void OnClose() override;

 private:
  std::weak_ptr<FireworksManager> manager_;
};

// The run's flows on the map: the introduction, shown by itself once a run, and the dialog a tap on
// the badge opens; either, completed, records the introduction as seen.
class FireworksStartingPresenter : public BaseEventStartingPresenter {
 public:
  FireworksStartingPresenter(const std::shared_ptr<FireworksManager>& manager, FireworksEventBadgeContainer* badge,
                             std::shared_ptr<BaseEventProgressPresenter> progress);
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.FireworksStartingPresenter"; }

 private:
  std::weak_ptr<FireworksManager> fireworks_;
  Platform::Handle<FireworksEventBadgeContainer> badge_;
};

class FireworksProgressPresenter : public BaseEventProgressPresenter {
 public:
  FireworksProgressPresenter(const std::shared_ptr<FireworksManager>& manager, FireworksEventBadgeContainer* badge);
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.FireworksProgressPresenter"; }

 private:
  std::weak_ptr<FireworksManager> fireworks_;
};

// The dialog and the win dialog's badge of a fireworks manager, registered once the map has one.
namespace FireworksDialogTemplates {
void Register(const std::shared_ptr<FireworksManager>& manager);
}

}  // namespace Tillbrook::Game

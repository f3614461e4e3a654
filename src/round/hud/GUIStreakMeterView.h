#pragma once
// The streak meter of the round's HUD: a row of points, one per card of the current purpose, the
// icon of the purpose's reward with its "x2"/"x3" badge, a border that grows with the progress, and
// the anchor where the streak pop-ups appear. It keeps no streak state: the streak animations set
// it from the states their actions carry, and it asks the streak manager only for the current
// multiplier and to report taps.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/endround/RoundHudHooks.h"
#include "round/endround/StreakModel.h"
#include "ui/components/Buttons.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class GameHudFactory;
class RadevoStreakManager;

// One point of the meter.
class PointOfStreak : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* GOT = "Got";
  static constexpr const char* EMPTY = "Empty";
  static constexpr const char* Next = "Next";
  static constexpr const char* HidePrevious = "HidePrevious";

  Platform::Handle<Platform::Image> plate_;
  Platform::Handle<Platform::TextLabel> value_;

  void SetValue(const CardValueModel* cardValue);
  void ShowEmpty();
  void ShowGot(const CardValueModel* cardValue, std::function<void()> callback = nullptr);
  void ShowNext();
  void HidePrev();
  void ShowSilentGetting(const CardValueModel* cardValue);
  void Destroy();

  // The last state shown ("Got", "Empty", "Next").
  const std::string& state() const { return state_; }
  std::string valueText() const;
  std::string ClassName() const override { return "PointOfStreak"; }

 private:
  std::string state_ = EMPTY;
};

// The icon of a reward kind with its multiplier badge.
class StreakReward : public Corvanta::Core::Structure::BaseComponent {
 public:
  enum class Triggers { HideIcon = 0, ShowIcon = 1 };
  Platform::Handle<Platform::SceneObject> badge_;
  Platform::Handle<Platform::TextLabel> badgeText_;

  void Show(Triggers type);
  void ShowBadge(const std::string& text);
  void HideBadge();
  bool badgeShown() const;
  std::string ClassName() const override { return "StreakReward"; }
};

// The progress border: its width grows with the purpose's progress.
class StreakBorder : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::Image> image_;
  float maxWidth = 600;

  void ShowProgress(int32_t next, int32_t max, std::function<void()> callback = nullptr);
  void Hide(std::function<void()> callback = nullptr);
  float progress() const { return progress_; }
  std::string ClassName() const override { return "StreakBorder"; }

 private:
  float progress_ = 0;
};

// A pooled pop-up of the meter (congratulation, completion, run length).
class StreakPopUp : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kShowSeconds = 1.2f;
  Platform::Handle<Platform::TextLabel> textField_;

  void Show(const std::string& text, std::function<void()> callback = nullptr);
  void ForceHide();
  const std::string& text() const { return text_; }
  std::string ClassName() const override { return "StreakPopUp"; }

 private:
  Platform::Routine ShowRoutine();
  void Finish();
  std::string text_;
  std::function<void()> onCompleteCallback_;
  Platform::RoutineHandle routine_;
};

class GUIStreakMeterView : public GUIButton, public IStreakMeterAnchors {
 public:
  static constexpr const char* pointOfStreak = "PointOfStreak";

  Platform::Handle<Platform::SceneObject> ContainerOfPoints;
  Platform::Handle<Platform::SceneObject> popupAnchor;
  Platform::Handle<Platform::SceneObject> Overlay;
  Platform::Handle<StreakBorder> streakBorder_;
  std::map<GameRewardTypes, Platform::Handle<StreakReward>> rewardEntries_;
  std::vector<Platform::Handle<PointOfStreak>> points;
  Platform::Handle<StreakReward> newReward;
  Platform::Handle<StreakPopUp> LastActiveStreakPopUp;
  GameHudFactory* factory = nullptr;

  void InjectInto(std::shared_ptr<RadevoStreakManager> streakManager);
  // The meter's explanation, switched on by a tap on the meter; it closes at the next touch.
  Platform::Handle<Platform::SceneObject> tooltip_;
  void ShowTooltip();
  void SetNewPurpose(const StreakPurposeState& newPurpose);
  void SetPreviousPurpose(const StreakPurposeState& previousPurpose);
  // Points below the state's steps shown (empty, or their counted value when `withValues`), the
  // others hidden.
  void PreparePoints(const StreakPurposeState& state, bool withValues);
  StreakReward* GetStreakReward(GameRewardTypes rewardType) const;
  void TryShowRewardBadge();
  void OnClick() override;
  void ShowProgress(int32_t next, int32_t max);
  void HideProgress();
  // A pop-up from the HUD's pooled views at the pop-up anchor; none when the template is missing.
  StreakPopUp* ShowPopUp(const std::string& templateName, const std::string& text);
  void RemovePoints();
  void Destroy() override;

  // IStreakMeterAnchors
  Platform::Vector2 PopupAnchor() const override;
  Platform::Vector3 RewardPosition(GameRewardTypes rewardType) const override;
  std::optional<Platform::Vector2> RewardScreenPoint(GameRewardTypes rewardType) const override;

  int32_t ActivePoints() const;
  std::string ClassName() const override { return "GUIStreakMeterView"; }

 private:
  void EnsurePoints(int32_t steps, bool deactivateNew);
  std::weak_ptr<RadevoStreakManager> streakManager_;
};

}  // namespace Tillbrook::Game

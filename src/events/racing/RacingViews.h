#pragma once
// The widgets of the racing dialog, drawn in code (placeholder looks, readable at phone size): one
// track per racer (its avatar with rank and online mark, a lane to the finish with the racer's
// vehicle and score, and the podium chest of its place), the stage's target, the league sign and
// the league change scene, the place counter of the badges, and the two reward layers (the progress
// gift's chest and the podium's rewards). They show what the dialog gives them and never change
// racing data: the layers report their collect as the dialog's actions.
//
// A vehicle is a snail whose clips ("Fade-in", "Fade-out", "Happy", "Idle", "Run", "Sad", "Tap") are
// timed by a skeleton player; the pose of each frame follows the clip and its time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatarView.h"
#include "data/EventRecords.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTypes.h"

namespace Platform {
class Button;
class Image;
class SkeletonData;
class SkeletonPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class BaseDialog;
class PlayerAvatar;

// The pose of a vehicle at a moment of one of its clips: offsets and scale of the body, a tilt, the
// shell's lift, and the whole vehicle's opacity.
struct RacingVehiclePose {
  float bodyY = 0;
  float stretchX = 1;
  float squashY = 1;
  float tilt = 0;  // degrees
  float shellLift = 0;
  float alpha = 1;
};
// The pose of `clip` at `normalizedTime` (0 to 1 of the clip; a loop repeats).
RacingVehiclePose RacingVehiclePoseAt(const std::string& clip, float normalizedTime);

class RacingVehicleView : public Platform::Component {
 public:
  static constexpr const char* FADE_IN = "Fade-in";
  static constexpr const char* FADE_OUT = "Fade-out";
  static constexpr const char* HAPPY = "Happy";
  static constexpr const char* IDLE = "Idle";
  static constexpr const char* RUN = "Run";
  static constexpr const char* SAD = "Sad";
  static constexpr const char* TAP = "Tap";

  Platform::Handle<Platform::SkeletonPlayer> _animation;
  Platform::Handle<Platform::TextLabel> _scoreText;
  Platform::Handle<Platform::SceneObject> _body, _shell, _visual;
  std::vector<Platform::Handle<Platform::Image>> _images;

  // A vehicle of that shell colour under the parent.
  static RacingVehicleView* Build(Platform::SceneObject& parent, Platform::Color shell);
  // The clips of every vehicle.
  static std::shared_ptr<const Platform::SkeletonData> Skeleton();

  void Init(int32_t currentScore);
  // 0 shows no number; an instant change is white at once, another fades a hidden number in.
  void SetCurrentScore(int32_t currentScore, bool instant);
  // Plays a clip (a duration other than -1 scales it to last that long); a clip that does not loop
  // is followed by the idle loop from a random offset. Nothing while the vehicle is hidden.
  Platform::Routine ShowAnimation(std::string clipName, bool loop, float duration);
  Platform::Routine Fade(bool fadeIn);
  void OnVehicleTap();
  void SetVisible(bool visible);
  bool IsShown() const;
  const std::string& shownScore() const;
  // The clip on the vehicle now (empty when none).
  std::string CurrentClip() const;
  std::string ClassName() const override { return "RacingVehicleView"; }

 protected:
  void Update() override;

 private:
  float alpha_ = 1;
};

class RacingProfileView : public Platform::Component {
 public:
  Platform::Handle<PlayerAvatar> _avatar;
  Platform::Handle<Platform::Image> _connectionStatusView;
  Platform::Handle<Platform::TextLabel> _nameText, _rankText;
  void Init(const PlayerAvatarData& avatarData, int32_t currentPlace, bool online, const AvatarContextSource& pictures);
  bool ShownOnline() const { return online_; }
  std::string ClassName() const override { return "RacingProfileView"; }

 private:
  bool online_ = false;
};

// A podium chest on a track.
class RacingRewardView : public Platform::Component {
 public:
  static constexpr const char* OPEN = "Open";
  static constexpr const char* PREPARE_AWARDING = "PrepareAwarding";
  static constexpr const char* DEFAULT = "Default";
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* DISAPPEAR = "Disappear";
  Platform::Handle<Platform::Button> _dialogButton;
  Platform::Handle<Platform::SceneObject> _lid;
  // Nothing while hidden; the button takes taps for every clip but "Open".
  Platform::Routine ShowAnimation(std::string clip);
  void ShowDefaultState();
  void SetTooltip(std::vector<RewardData> rewards) { rewards_ = std::move(rewards); }
  const std::vector<RewardData>& rewards() const { return rewards_; }
  const std::string& lastClip() const { return lastClip_; }
  std::string ClassName() const override { return "RacingRewardView"; }

 private:
  std::vector<RewardData> rewards_;
  std::string lastClip_;
};

class RacingTrackView : public Platform::Component {
 public:
  static constexpr int32_t MAX_RUN_REPEATS = 5;
  static constexpr float kLaneWidth = 560;

  Platform::Handle<RacingProfileView> _racingProfileView;
  Platform::Handle<RacingVehicleView> _racingVehicle;
  Platform::Handle<Platform::Image> _progressBar;
  std::vector<Platform::Handle<RacingRewardView>> _rewardsView;
  Platform::Handle<Platform::SceneObject> _openedMark;
  Platform::Handle<RacingRewardView> _lastActiveRewardView;
  Platform::Handle<Platform::SceneObject> _chestSpot;

  // A track under the parent (its vehicle's shell colour; the chests report `tooltipActions`).
  static RacingTrackView* Build(Platform::SceneObject& parent, const std::string& name, float y, Platform::Color shell,
                                bool player);

  void Init(int32_t targetScore, int32_t currentScore, const PlayerAvatarData& avatarData, int32_t currentPlace, bool online,
            bool victoryRewardClaimed, const AvatarContextSource& pictures);
  // The bar moves to the total in `duration` s while the vehicle runs (one "Run" per step, five at
  // most), then its score shows and `onCompleted` runs.
  Platform::Routine ShowProgress(int32_t totalScore, int32_t targetScore, int32_t stepsCount, float duration,
                                 std::function<void()> onCompleted);
  Platform::Routine ShowFinishAnimation(int32_t currentPlace);
  Platform::Routine ShowTrackUpdating(int32_t newPlace);
  Platform::Routine ShowLoseAnimation();
  Platform::Routine FadeVehicle(bool fadeIn);
  void SetVehicleVisibility(bool visible);
  Platform::Vector3 GetSpawnPointsPosition() const;
  Platform::Vector3 RewardsTooltipAnchor() const;
  float Progress() const;
  std::string ClassName() const override { return "RacingTrackView"; }

 protected:
  void Update() override;
};

class RacingStageView : public Platform::Component {
 public:
  Platform::Handle<Platform::TextLabel> _targetProgressText, _rulesText;
  void Init(int32_t winAmountForCurrentStage);
  std::string ClassName() const override { return "RacingStageView"; }
};

// The league signs, drawn in code by league, and the league change scene.
namespace RacingLeagueSigns {
// The colours of the signs by league (the last for every later league).
Platform::Color ColorOf(int32_t league);
// A sign of the league in the container (its children replaced), its text the league's name.
void Build(Platform::SceneObject& container, int32_t league, const std::string& text);
}  // namespace RacingLeagueSigns

class RacingLeaguesLayer : public Platform::Component {
 public:
  static constexpr const char* CHANGE_LEAGUE_ANIM = "ChangeLeague";
  static constexpr const char* CHANGE_LEAGUE_END_ANIM = "EndLeagueChange";
  static constexpr const char* LEAGUE_NAME_KEY = "racing_league_";
  Platform::Handle<Platform::SceneObject> beforeContainer, afterContainer;
  Platform::Handle<Platform::TextLabel> beforeText, afterText, _textOnSign;
  Platform::Handle<Platform::Button> _tapButton;
  int32_t leaguesAmount = 2;

  // The sign of a league: the league past the last full one shows the last full one's sign.
  void InitLeagueSign(int32_t leagueIndex, Platform::SceneObject& container);
  void Init(int32_t leagueBefore, int32_t leagueAfter);
  void ShowAnimation();
  // The tap during the scene: once, the new league shows.
  void ShowEndAnimation();
  void HideAfterContainer();
  bool IsPlaying() const { return playing_; }
  std::string ClassName() const override { return "RacingLeaguesLayer"; }

 private:
  Platform::Routine Change();
  Platform::Routine End();
  bool playing_ = false;
  bool isEndPressed_ = false;
  Platform::RoutineHandle routine_;
};

// A place counter: "1st" to "5th" discs.
class RacingPlaceView : public Platform::Component {
 public:
  Platform::Handle<Platform::TextLabel> _placeText;
  void SetPlace(int32_t place);
  Platform::Routine ShowPlaceChanging(int32_t place);
  int32_t place() const { return lastPlace_; }
  std::string ClassName() const override { return "RacingPlaceView"; }

 private:
  int32_t lastPlace_ = 0;
};

// The progress gift's chest: it flies in, waits for the tap that opens it, shows its rewards and
// waits for the collect, which the dialog hears as "CollectProgressReward".
class RacingProgressRewardLayer : public Platform::Component, public IRewardDropContainer {
 public:
  static constexpr const char* SHOW_REWARD = "ShowReward_";
  Platform::Handle<Platform::SceneObject> _dynamicChest, _spawnPoint, _rewardsRow;
  Platform::Handle<Platform::Button> _collectButton, _tapToOpenButton;
  Platform::Handle<Platform::SkeletonPlayer> _chestAnimation;
  std::vector<Platform::Handle<Platform::TextLabel>> _rewardItems;
  Platform::Handle<BaseDialog> _dialog;
  bool IsPlaying = false;

  void Show(const std::vector<RewardData>& rewards);
  void ShowOpenChestAnimation();
  // The collect: the layer is done and the dialog hears "CollectProgressReward".
  void OnCollectReward();
  // The collect button's tap, which the dialog reports itself: the layer is done.
  void Collected();
  Platform::Routine Hide();
  void Destroy();
  Platform::Vector3 CoinsRewardPosition() const override;
  Platform::Vector3 TournamentCurrencyRewardPosition() const override;
  const std::vector<RewardData>& rewards() const { return rewards_; }
  int shownSlots() const { return shownSlots_; }
  std::string ClassName() const override { return "RacingProgressRewardLayer"; }

 protected:
  void OnDestroy() override { Destroy(); }

 private:
  Platform::Routine Appear();
  Platform::Routine Gifts();
  std::vector<RewardData> rewards_;
  Platform::RoutineHandle routine_, giftRoutine_;
  int shownSlots_ = 0;
};

// The podium's rewards: shown at once, collected by the tap the dialog hears as
// "CollectVictoryReward".
class RacingVictoryRewardLayer : public Platform::Component, public IRewardDropContainer {
 public:
  static constexpr const char* SHOW_REWARD = "ShowReward_";
  Platform::Handle<Platform::Button> _collectButton;
  Platform::Handle<Platform::TextLabel> _titleText;
  std::vector<Platform::Handle<Platform::TextLabel>> _rewardItems;
  Platform::Handle<BaseDialog> _dialog;
  bool IsPlaying = false;

  void Show(const std::vector<RewardData>& rewards, int32_t place);
  void OnCollectReward();
  void Collected();
  Platform::Routine Hide();
  void Destroy();
  Platform::Vector3 CoinsRewardPosition() const override;
  const std::vector<RewardData>& rewards() const { return rewards_; }
  int shownSlots() const { return shownSlots_; }
  std::string ClassName() const override { return "RacingVictoryRewardLayer"; }

 protected:
  void OnDestroy() override { Destroy(); }

 private:
  Platform::Routine Gifts();
  std::vector<RewardData> rewards_;
  Platform::RoutineHandle routine_;
  int shownSlots_ = 0;
};

namespace RacingLooks {
inline constexpr Platform::Color kInk{0.24f, 0.16f, 0.08f, 1};
inline constexpr Platform::Color kGo{0.36f, 0.69f, 0.26f, 1};
// The shell colour of the player's vehicle and of the rivals' (by their place in the record).
Platform::Color PlayerShell();
Platform::Color RivalShell(size_t index);
// The reward slots the layers show: min(slots, rewards); a reward of no count leaves its slot hidden.
int FillRewardSlots(const std::vector<Platform::Handle<Platform::TextLabel>>& slots, const std::vector<RewardData>& rewards);
}  // namespace RacingLooks

}  // namespace Tillbrook::Game

#pragma once
// The duel's result dialog: who won and why, both scores counting up while the winner's stars light
// and the duel chest grows a level with each, the chest moving to the winner, the rewards; a tap
// then flies the stars, the coins and the event currencies to the winner's card (or the HUD's
// counters), and the dialog goes back to the map. Its controller shows it forced over the map that
// loads behind the duel's result cover (without a cover, over the map as it is).
//
// Buttons report the names of PvpCompetitionResultDialogActions: "Skip" jumps to the end of the
// count, "Collect" (a victory) and "Continue" (a defeat) start the flights, "GoToFarm" is reported
// by the dialog itself once they have flown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatar.h"
#include "data/GameResult.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "liveops/LiveOpsInterfaces.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class CanvasGroup;
class ClipPlayer;
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;
class GameSessionModel;
class PvpChest;
class PvpCompetitionManager;
class PvpDuelEnding;
class PlayerAvatarWithName;
class UIHideComponent;

// One value row of the rewards panel (the stars, the coins, an event's currency): its amount and
// the point its flight starts from.
class PvpResultValueRow : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> _value, _name;
  Platform::Handle<Platform::ClipPlayer> _animation;  // "Hide"
  LiveOpsEventType eventType = LiveOpsEventType::None;
  bool isStars = false;
  void SetValue(int32_t value);
  int32_t Value() const { return value_; }
  Platform::Vector3 GetTargetPoint() const;
  std::string ClassName() const override { return "PvpResultValueRow"; }

 private:
  int32_t value_ = 0;
};

// A counter in the dialog's header of an event's currency that flies to the HUD: it counts up as
// the currency lands.
class PvpHeaderCurrencyCounter : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> _value;
  void Init(LiveOpsEventType eventType, int32_t from);
  void CountTo(int32_t to, float seconds);
  int32_t Shown() const { return shown_; }
  std::string ClassName() const override { return "PvpHeaderCurrencyCounter"; }

 private:
  Platform::Routine Count(int32_t from, int32_t to, float seconds);
  int32_t shown_ = 0;
  Platform::RoutineHandle routine_;
};

// A running event that pays for duels, as the result dialog shows it: its currency's row is marked
// with the main HUD element its value item names (a plain row when there is none).
struct PvpValueManager {
  LiveOpsEventType eventType = LiveOpsEventType::None;
  std::string valueItem;
};

struct PvpCompetitionResultDialogData {
  bool IsFirstShow = false;
  // The running events that pay for duels, each with a value of this duel, in the events' order.
  std::vector<PvpValueManager> ValueManagers;
  std::vector<PvpResultRow> Values;
  GameResultTypes ResultType = GameResultTypes::NONE;
  GameResultReasonTypes ReasonType = GameResultReasonTypes::NONE;
  Platform::Handle<UIHideComponent> CoinsCounterManager;
  int32_t MaxScore = 0;
  int32_t PlayerScore = 0;
  int32_t OpponentScore = 0;
  PlayerAvatarData PlayerData;
  PlayerAvatarData OpponentData;
  std::vector<int32_t> StarGrades;
  int32_t Stars = 0;
  bool IsActivatedTutorial = false;
  // Shown over the duel's result cover (the map behind it is not seen): no backdrop of its own.
  bool OverCover = false;
};

class PvpCompetitionResultDialog : public TypedBaseDialog<PvpCompetitionResultDialogData> {
 public:
  using Data = PvpCompetitionResultDialogData;
  static constexpr const char* kClassName = "PvpCompetitionResultDialog";
  static constexpr const char* kPlusOne = "<color=#008900> +1</color>";

  std::vector<Platform::Handle<Platform::SceneObject>> _victoryParts, _defeatParts;
  Platform::Handle<PlayerAvatarWithName> _playerAvatar, _opponentAvatar, _tutorialOpponentAvatar;
  Platform::Handle<Platform::TextLabel> _playerVictories, _opponentVictories;
  Platform::Handle<Platform::SceneObject> _rewardValuesContainerLine1, _rewardValuesContainerLine2;
  std::vector<Platform::Handle<PvpResultValueRow>> _defaultCurrencyItems;
  Platform::Handle<Platform::CanvasGroup> _rewardContainerCanvasGroup;
  Platform::Handle<Platform::TextLabel> _rewardDescriptionTextField, _header, _reason, _rewardsHeader;
  Platform::Handle<Platform::TextLabel> _playerScore, _opponentScore;
  std::vector<Platform::Handle<Platform::Image>> _starAnimations;
  Platform::Handle<Platform::SceneObject> _chestContainer;
  Platform::Handle<PvpChest> _chest;
  float _counterAnimationMaxDuration = 3;
  Platform::Handle<Platform::SceneObject> _countersContainer;
  Platform::Handle<DialogButton> _skipButton, _collectButton, _continueButton;
  Platform::Handle<Platform::TextLabel> _tapScreenTextField;
  Platform::Handle<DialogButton> _tapToScreen;

  std::string ClassName() const override { return kClassName; }
  bool SupportDialogShadow() const override { return !data_.OverCover; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void Destroy() override;

  void SkipAnimation();
  void CollectValues();
  void ChangeButtons();
  void ShowCurrencyCounterAnimation(const PvpResultRow& value, PvpHeaderCurrencyCounter& counter);

  // Where the showing stands, for the tests.
  enum class Step { Counting, Moving, Shown, Collecting };
  Step step() const { return step_; }
  int32_t ShownPlayerScore() const;
  int32_t ShownOpponentScore() const;
  int32_t LitStars() const { return nextStar_; }
  bool ChestAtPlayer() const { return chestAtPlayer_; }
  std::string HeaderText() const;
  std::string ReasonText() const;
  std::string TapText() const;
  const std::map<LiveOpsEventType, Platform::Handle<PvpHeaderCurrencyCounter>>& HeaderCounters() const { return counters_; }
  PvpResultValueRow* Row(bool stars, LiveOpsEventType eventType) const;

 protected:
  void OnSetData() override {}

 private:
  bool IsVictory() const;
  void ScoreUpdate();
  void CountEnd();
  void SetScores(int32_t player, int32_t opponent);
  void LightStar(int32_t index);
  void PlaceChest(bool atWinner, float k);
  Platform::Routine CountSequence();
  Platform::Routine ChestSequence();
  // Back to the map once the flights have landed.
  Platform::Routine LeaveAfter(float seconds);
  Platform::Routine Fly(Platform::Vector3 from, Platform::Handle<Platform::SceneObject> to, float delay, Platform::Color color,
                        std::function<void()> started, std::function<void()> landed);
  void FlyToPlayer();
  void FlyToOpponent();
  std::vector<Platform::Handle<PvpResultValueRow>> rows_;
  std::map<LiveOpsEventType, Platform::Handle<PvpHeaderCurrencyCounter>> counters_;
  int32_t playerCounter_ = 0, opponentCounter_ = 0, nextStar_ = 0;
  bool chestStarted_ = false, chestAtPlayer_ = false;
  Step step_ = Step::Counting;
  Platform::Vector3 chestHome_{};
  Platform::RoutineHandle _animationRoutine, _chestAnimationRoutine;
  std::vector<Platform::RoutineHandle> flights_;
};

// The controller: the dialog's record from the duel's result, the duel event and the running
// events; its buttons; the way back to the map.
class PvpCompetitionResultDialogMediator : public BaseDialogMediator<PvpCompetitionResultDialog, PvpCompetitionResultDialogData> {
 public:
  // What the duel's end gives it.
  struct Data {
    GameResultTypes ResultType = GameResultTypes::NONE;
    GameResultReasonTypes ReasonType = GameResultReasonTypes::NONE;
    int32_t MaxScore = 0;
    int32_t PlayerScore = 0;
    int32_t OpponentScore = 0;
    int32_t Stars = 0;
    std::shared_ptr<::Tillbrook::Game::GameSessionModel> GameSessionModel;
    std::vector<PvpResultRow> RewardList;
  };
  // The record of a completed duel's ending, with the level's cards and the two scores of the duel
  // on screen.
  static Data FromEnding(const PvpDuelEnding& ending, std::shared_ptr<::Tillbrook::Game::GameSessionModel> session,
                         int32_t maxScore, int32_t playerScore, int32_t opponentScore);

  struct Services {
    // The player's own card (picture, name, country, social id, rank).
    std::function<PlayerAvatarData()> playerCard;
    // The round's way to the map (none: the map is the screen already).
    std::function<void()> leaveGame;
    // The HUD's coin counter's hiding (none: no counter).
    Platform::Handle<UIHideComponent> coinsCounter;
  };

  PvpCompetitionResultDialogMediator(std::weak_ptr<PvpCompetitionManager> manager, Services services, Data data,
                                     bool autoShow = true);
  void ShowDialog() override;
  void ActionHandler(const std::string& action) override;
  PvpCompetitionResultDialogData GetData() override;
  // The result cover this dialog holds up (none once it has let it go).
  LoadingScreenPvpResultCoverComponent* HeldCover() const { return cover_.get(); }

 protected:
  // However the dialog goes, the cover it holds goes on to the map.
  void OnClose() override { LetCoverGo(); }

 private:
  void LetCoverGo();
  std::weak_ptr<PvpCompetitionManager> manager_;
  Services services_;
  Data _data;
  Platform::Handle<LoadingScreenPvpResultCoverComponent> cover_;
  // Where the dialogs' layer was drawn before it came over the cover.
  struct LayerPlace {
    Platform::CanvasRenderMode mode;
    std::string layer;
    int order;
  };
  std::optional<LayerPlace> dialogsLayer_;
};

}  // namespace Tillbrook::Game

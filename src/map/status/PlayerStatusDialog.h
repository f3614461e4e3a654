#pragma once
// The status dialog: the rank's name with the level's numeral inside the rank, and the strip of the
// rank's level cards (reached levels, the level in progress with its XP gauge, the levels ahead with
// their chests; the card that opens the next rank shows that rank). Pending XP plays into the strip
// level by level: each level reached opens its chest (or, when its rewards hold a cosmetic such as a
// card back, the rank reward layer), and the player's collect grants what it shows and moves the
// level's XP in one write. The header folds over each level change; a completed rank flies its new
// badge from the big badge to the small one, folds the reached cards and grows the next rank's in.
// XP that does not finish a level moves when its gauge has played. Input is off while it plays.
//
//   auto mediator = std::make_shared<PlayerStatusDialogMediator>(status, RewardServices::Default());
//   mediator->ShowDialog();
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatarView.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/RewardLayers.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Routine.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/IBaseDialogMediator.h"

namespace Platform {
class TextLabel;
class Button;
class CanvasGroup;
class ClipPlayer;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class AnimatedHorizontalList;
class PlayerStatusManager;
class Tooltip;

// What the status dialog's buttons report: the value names are the action strings.
enum class PlayerStatusDialogActions {
  CollectRankReward = 0,
  CollectBoxReward = 1,
  OpenInfoDialog = 2,
  ShowIconTooltip = 3,
  ConnectToFacebook = 4,
  BigRankClicked = 5,
  EditProfile = 6
};
const char* EnumName(PlayerStatusDialogActions action);
// The value of an action string; none for a text that names no value.
std::optional<PlayerStatusDialogActions> PlayerStatusDialogActionByName(const std::string& action);

class PlayerStatusButtonAction : public EnumableCustomButtonAction<PlayerStatusDialogActions> {
 public:
  std::string ClassName() const override { return "PlayerStatusButtonAction"; }
};

// One tip of the dialog's intro: what it teaches, its template, its action type, where it points.
struct PlayerStatusTip {
  Knowledge knowledge = Knowledge::NONE;
  std::string templateName;
  std::string actionType;
  Platform::Handle<Platform::SceneObject> target;
};

// The dialog's record: where the replay starts, and the status's tables as callbacks.
struct PlayerStatusDialogData {
  int32_t currentLevel = 0;
  int32_t currentXp = 0;  // inside the shown level
  int32_t pendingXp = 0;
  int32_t maxLevel = 0;
  std::function<int32_t(int32_t level)> maxXp;  // the span from a level to the next
  std::function<std::vector<RewardData>(int32_t level)> CurrentReward;
  std::function<int32_t(int32_t level)> currentRankIndex;
  std::function<int32_t(int32_t level)> currentRankLevel;
  std::function<int32_t(int32_t rank)> levelByRank;
  std::function<std::string(int32_t rank)> rankName;
  // The icon of a rank (none: the badges name the rank by its number).
  std::function<std::optional<RewardSprite>(int32_t rank)> rankIcon;
  std::function<void(int32_t amount)> gotPendingXp;
  // The level was reached and its chest collected: grant and move `span` together.
  std::function<void(int32_t level, int32_t span)> claimLevel;
  std::string userName;
  bool IsFirstShow = false;
  // The intro: the tip at the level strip, then the one at the player's card, each until learned.
  bool isFtue = false;
  std::function<bool(Knowledge)> hasKnowledge;
  std::function<void()> clearTappedOnBadge;
  std::function<bool()> socialLoggedIn;
  // The player's social picture while it is the chosen picture and the player is logged in.
  std::function<std::optional<PlayerAvatarData>()> socialAvatar;
  // Queues a tip at the target; `ended` runs once it is over. False when no tip could be queued.
  std::function<bool(const PlayerStatusTip& tip, std::function<void()> ended)> showTip;
};

// The player's card on the dialog: the name shown, and the profile editor its button opens. Filled
// by the composition root; an empty editor leaves the button without an effect.
struct PlayerStatusProfileCard {
  std::function<std::string()> userName;
  std::function<std::shared_ptr<IBaseDialogMediator>()> makeEditor;
  // Logged in to the social network (its profile then names the player: no editing tip, no
  // connect button).
  std::function<bool()> socialLoggedIn;
  // The player's social picture while it is the chosen picture and the player is logged in
  // (asked at kSocialPictureSize), else none.
  std::function<std::optional<PlayerAvatarData>()> socialAvatar;
  // Starts the social network's login.
  std::function<void()> connectSocial;
  // Calls back each time a social account gets linked; gives the call that stops it.
  std::function<std::function<void()>(std::function<void()>)> onSocialLinked;
  // The icon of a rank for the card's rank badges (none: the badges show the rank's number).
  std::function<std::optional<RewardSprite>(int32_t rank)> rankIcon;
  // The player's picture on the badge: the chosen avatar's address, and the social id while logged
  // in to the social network; none: the badge shows the portrait of the name.
  std::function<PlayerAvatarData()> badgeAvatar;
};

// The layer of a level whose rewards hold a cosmetic: the rank's title over the rewards, with the
// top level's words at the top level and the regular words otherwise. Its collect grants them.
class PlayerStatusSimpleRewardLayer : public SimpleRewardLayer {
 public:
  Platform::Handle<Platform::TextLabel> _rankNameText;
  Platform::Handle<Platform::SceneObject> _lastLevelText;
  Platform::Handle<Platform::SceneObject> _regularRewardText;

  std::string ClassName() const override { return "PlayerStatusSimpleRewardLayer"; }
  using SimpleRewardLayer::OnSetData;
  void OnSetData(const std::vector<RewardData>& rewards, bool isMaxLevel, const std::string& rankName);
  std::string RankName() const;
};

// One card of the strip.
struct RankCardData {
  bool IsProgress = false;
  bool IsAchieved = false;
  int32_t Level = 0;  // the level's place inside its rank
  int32_t Index = 0;  // the status level
  std::vector<RewardData> Rewards;
  int32_t CurXp = 0;
  int32_t TotalXp = 0;
  bool OpensRank = false;
};

class PlayerStatusDialog : public TypedBaseDialog<PlayerStatusDialogData> {
 public:
  static constexpr const char* kClassName = "PlayerStatusDialog";
  static constexpr float SMOOTH_SCROLL_DURATION = 1.0f;
  static constexpr float CHANGE_SIZE_DURATION = 0.2f;
  // Each step of the chained fold of a completed rank's cards.
  static constexpr float CHAIN_CHANGE_SIZE_DURATION = 0.2f;
  static constexpr float PROGRESS_DURATION = 0.5f;
  static constexpr float NORMAL_SIZE = 220;
  static constexpr float INCREASED_SIZE = 245;
  static constexpr float PAUSE_AFTER_CARDS_APPEAR = 0.2f;
  // The title of a rank's reward layer: the key is this followed by the rank.
  static constexpr const char* rankRewardLocKey = "player_status_reward_dialog_";
  static constexpr const char* START_CHANGE = "StartChange";
  static constexpr const char* END_CHANGE = "EndChange";
  static constexpr const char* CHANGE_BIG = "ChangeBig";
  static constexpr const char* CHANGE_SMALL = "ChangeSmall";
  static constexpr const char* HIDE = "Hide";

  Platform::Handle<Platform::TextLabel> headerText_;
  Platform::Handle<Platform::TextLabel> levelText_;
  Platform::Handle<Platform::TextLabel> bigRankText_;
  // The rank's badges: a small one beside the header, the big one under the strip, and the one that
  // flies from the big to the small one when the rank changes (their glyphs on top).
  Platform::Handle<Platform::Image> miniRankImage_, bigRankImage_, flyingRankImage_;
  Platform::Handle<Platform::TextLabel> miniRankGlyph_, flyingRankGlyph_;
  Platform::Handle<Platform::ClipPlayer> levelLentaAnimation_, miniRankAnimation_, bigRankAnimation_, changeRankAnimation_;
  Platform::Handle<PlayerStatusSimpleRewardLayer> rankRewardLayer_;
  static constexpr int32_t kSocialPictureSize = 162;
  Platform::Handle<Platform::TextLabel> userNameText_;
  // Beside the name: the social network's picture while it is the player's.
  Platform::Handle<PlayerAvatar> avatar_;
  Platform::Handle<Platform::Button> connectButton_;
  Platform::Handle<AnimatedHorizontalList> strip_;
  Platform::Handle<Platform::SceneObject> chestLayer_;
  Platform::Handle<Platform::TextLabel> chestTitle_;
  Platform::Handle<Platform::TextLabel> chestRewards_;
  std::vector<Platform::Handle<Platform::Button>> dialogButtons_;

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return isButtonsActive_; }
  void Show() override;
  void Destroy() override;
  // The chest layer's collect: grants the reached level's chest with its XP.
  void CollectBoxReward();
  // The rank reward layer's collect: grants what it shows with the level's XP, and hides it.
  void CollectRankReward();
  void SetUserName(const std::string& name);
  std::string UserName() const;
  // The social login's button shows while the player is not logged in.
  void SetSocialLoggedIn(bool loggedIn);
  // Shows the social picture beside the name, or hides it with none.
  void SetSocialAvatar(const std::optional<PlayerAvatarData>& avatar);
  PlayerAvatar* socialAvatar() const;
  bool IsConnectShown() const;

  // For tools and tests.
  const std::vector<RankCardData>& cards() const { return cards_; }
  bool IsPlaying() const { return routine_.IsRunning(); }
  bool IsChestShown() const;
  bool IsRankRewardShown() const;
  PlayerStatusSimpleRewardLayer* rankRewardLayer() const { return rankRewardLayer_.get(); }
  // The rank the badges show (the small and the big one), -1 before the data.
  int32_t ShownBadgeRank() const { return badgeRank_; }
  int32_t ShownLevel() const { return data_.currentLevel; }
  std::string HeaderText() const;
  // The strip position of the level in progress.
  int CurrentScrollTarget() const;
  void FillCard(int index, Platform::SceneObject& view) const;

 protected:
  void OnSetData() override;

 private:
  bool IsMaxLevel() const { return data_.currentLevel >= data_.maxLevel; }
  int32_t RankInData() const;
  void SetLevel();
  void SetMiniRank();
  void SetBigRank();
  void SetFlyingRank();
  void BuildCards();
  void UpdateScrollView();
  void SetButtonsInteractable(bool on);
  Platform::Routine ShowingRoutine();
  Platform::Routine IntroRoutine();
  // Shows the tip and waits until it is over; at once when it cannot be shown.
  Platform::Routine TipRoutine(Knowledge knowledge, const char* templateName, const char* actionType,
                               Platform::SceneObject* target);
  Platform::SceneObject* EditProfileButton() const;
  Platform::Routine ProgressRoutine();
  Platform::Routine GaugeRoutine(int card, int32_t from, int32_t to);
  Platform::Routine ChestRoutine(int32_t level, int32_t span);
  Platform::Routine RankRewardRoutine(int32_t level, int32_t span, std::vector<RewardData> rewards);
  Platform::Routine BadgeChangeRoutine();
  Platform::Routine HeaderChangeRoutine();
  Platform::Routine AppearRoutine();

  std::vector<RankCardData> cards_;
  int32_t firstShownLevel_ = 0;
  Platform::RoutineHandle routine_;
  bool isButtonsActive_ = true;
  bool chestCollected_ = false;
  int32_t chestLevel_ = -1, chestSpan_ = 0;
  int32_t badgeRank_ = -1;
  // The level being paid is on the rank reward layer, not in the chest.
  bool claimOnRankLayer_ = false;
};

struct PlayerStatusInfoDialogData {
  int32_t PlayerRank = 0;
  bool IsFirstShow = false;
  // The rank's name and its first level, by rank (for the rows' tooltips).
  std::function<std::string(int32_t rank)> rankName;
  std::function<int32_t(int32_t rank)> levelByRank;
};

// The small dialog that explains the ranks: one row per rank from the first shown rank on (the
// starting rank a new player holds included), the rows
// reached so far opaque and the later ones faded, a mark on the player's own rank, and between the
// rows an arrow that is green for a step taken and blue for one ahead. A tap on a row shows its
// tooltip (the rank and the level it starts at), one at a time.
class PlayerStatusInfoDialog : public TypedBaseDialog<PlayerStatusInfoDialogData> {
 public:
  static constexpr const char* kClassName = "PlayerStatusInfoDialog";
  static constexpr float kNotReachedAlpha = 0.5f;

  std::vector<Platform::Handle<Platform::SceneObject>> achievedIcons_;
  std::vector<Platform::Handle<Platform::CanvasGroup>> ranksCanvasGroups_;
  std::vector<Platform::Handle<Platform::SceneObject>> greenArrows_;
  std::vector<Platform::Handle<Platform::SceneObject>> blueArrows_;
  // One per row, the row of rank firstRank_ + position.
  std::vector<Platform::Handle<Tooltip>> _tooltips;
  // The rank of the first row and of the lists' first entries; an arrow leads from a row's rank to
  // the next one's.
  int32_t firstRank_ = 1;

  std::string ClassName() const override { return kClassName; }
  // Shows the tooltip of that position (its text set with the data) and hides the others; a
  // position without a tooltip hides them all.
  void ShowRankTooltip(int32_t position);
  // The text of the tooltip of that position.
  std::string RankTooltipText(int32_t position) const;

 protected:
  void OnSetData() override;
};

// Any of the information dialog's actions closes it.
class PlayerStatusInfoDialogMediator : public BaseDialogMediator<PlayerStatusInfoDialog, PlayerStatusInfoDialogData> {
 public:
  PlayerStatusInfoDialogMediator(PlayerStatusManager& status, bool autoShow);
  void ActionHandler(const std::string& action) override;

 protected:
  PlayerStatusInfoDialogData GetData() override;

 private:
  Platform::Handle<PlayerStatusManager> status_;
};

// Builds the dialog's record from the status and answers its buttons: the chest's collect grants
// the level's rewards through a reward granter; the information button, and the big rank badge from
// the first rank on, open the ranks' explanation over the dialog.
class PlayerStatusDialogMediator : public BaseDialogMediator<PlayerStatusDialog, PlayerStatusDialogData> {
 public:
  PlayerStatusDialogMediator(PlayerStatusManager& status, RewardServices rewards, PlayerStatusProfileCard card = {});
  ~PlayerStatusDialogMediator() override;
  void ActionHandler(const std::string& action) override;
  void Destroy() override;
  PlayerStatusInfoDialogMediator* infoMediator() const { return info_.get(); }

 protected:
  std::string GetName() const override { return PlayerStatusDialog::kClassName; }
  PlayerStatusDialogData GetData() override;

 private:
  void OpenInfoDialog();
  void ReleaseInfoDialog();
  void EditProfile();
  void ReleaseEditor();
  // The card as it now is: the name, and the connect button while not logged in.
  void OnAvatarChanged();
  void StopWatchingSocialLink();

  Platform::Handle<PlayerStatusManager> status_;
  RewardServices rewards_;
  PlayerStatusProfileCard card_;
  std::shared_ptr<PlayerStatusInfoDialogMediator> info_;
  std::shared_ptr<IBaseDialogMediator> editor_;
  std::function<void()> stopSocialLinked_;
  // Read by the editor's completion, which may outlive the mediator.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace PlayerStatusDialogTemplates {
void Register();
}  // namespace PlayerStatusDialogTemplates

}  // namespace Tillbrook::Game

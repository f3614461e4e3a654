#pragma once
// What a tournament's views are made of, by name: the templates of its flying points, counters and
// pop-ups and the dialogs it opens (welcome, introduction of the leaderboard, the leaderboard, the
// information and the reward dialogs), and the scene of the event's own screen. Every name is
// outside input that picks a template or a dialog, so a name that is not a plain template name
// (letters, digits, '_' and '-', at most kMaxNameLength) is refused when the configuration loads and
// the default name takes its place.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "liveops/BaseEventRewardManager.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct TournamentResourceConfig {
  std::string CheckResourcesLink;
  std::string TournamentPointsOnCardLink;
  std::string FlyingTournamentPoints;
  std::string GameHUDFlyingTournamentPoints;
  std::string WelcomeDialogLink;
  std::string IntroducingLeaderboardDialogLink;
  std::string LeaderboardDialogLink;
  std::string InfoTournamentDialogLink;
  std::string TournamentSimpleRewardDialog;
  std::string TournamentLeaderboardRewardDialog;
  std::string TournamentProgressRewardDialog;
  std::string GemChestDialogLink;
  std::string TournamentPointCounterWrapper;
  std::string TournamentVictoryUpgradeContainer;
  std::string TournamentCompleteDialogLink;
  std::string TournamentBadgeHint;
  std::string TournamentCurrencyIcon;
  std::string PvpValueItem;
  std::string TournamentVictoryResult;
  std::string TournamentMainScreenPointerContainer;
  std::string StreakTournamentCurrencyIcon;
  std::string AdsWinIconSuffix;
  std::string TournamentPopupOnCard;

  template <class V>
  void Fields(V& v) {
    TB_F(CheckResourcesLink);
    TB_F(TournamentPointsOnCardLink);
    TB_F(FlyingTournamentPoints);
    TB_F(GameHUDFlyingTournamentPoints);
    TB_F(WelcomeDialogLink);
    TB_F(IntroducingLeaderboardDialogLink);
    TB_F(LeaderboardDialogLink);
    TB_F(InfoTournamentDialogLink);
    TB_F(TournamentSimpleRewardDialog);
    TB_F(TournamentLeaderboardRewardDialog);
    TB_F(TournamentProgressRewardDialog);
    TB_F(GemChestDialogLink);
    TB_F(TournamentPointCounterWrapper);
    TB_F(TournamentVictoryUpgradeContainer);
    TB_F(TournamentCompleteDialogLink);
    TB_F(TournamentBadgeHint);
    TB_F(TournamentCurrencyIcon);
    TB_F(PvpValueItem);
    TB_F(TournamentVictoryResult);
    TB_F(TournamentMainScreenPointerContainer);
    TB_F(StreakTournamentCurrencyIcon);
    TB_F(AdsWinIconSuffix);
    TB_F(TournamentPopupOnCard);
  }
  // Every name field with its name, in the order above.
  std::vector<std::pair<const char*, std::string*>> Names();
};

inline constexpr size_t kMaxNameLength = 64;
// A plain template name (an empty one is allowed: "none").
bool IsTemplateName(const std::string& name);

// The per-event view configuration; each tournament has its own subclass.
class TournamentViewConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  TournamentResourceConfig ResourceConfig;
  std::string TARGET_TOURNAMENT_SCENE;

  template <class V>
  void Fields(V& v) {
    TB_F(ResourceConfig);
    TB_F(TARGET_TOURNAMENT_SCENE);
  }

 protected:
  // Names that are not template names go back to the defaults' names; `report` tells of each.
  void CheckNames(const TournamentViewConfig& defaults, const std::function<void(const std::string& field)>& report);
};

}  // namespace Tillbrook::Game

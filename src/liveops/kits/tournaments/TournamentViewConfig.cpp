/*
 * Checks the names in a tournament's view configuration and swaps each unacceptable one for its
 * default. CheckNames() walks two lists from Names(), its own and the defaults', side by side, and
 * IsTemplateName() decides on each entry.
 */
#include "liveops/kits/tournaments/TournamentViewConfig.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

// The pointers lead into this object, so writing through them changes its fields, and they must
// not outlive it. The fixed order lets two configurations be compared index by index.
std::vector<std::pair<const char*, std::string*>> TournamentResourceConfig::Names() {
  return {{"CheckResourcesLink", &CheckResourcesLink},
          {"TournamentPointsOnCardLink", &TournamentPointsOnCardLink},
          {"FlyingTournamentPoints", &FlyingTournamentPoints},
          {"GameHUDFlyingTournamentPoints", &GameHUDFlyingTournamentPoints},
          {"WelcomeDialogLink", &WelcomeDialogLink},
          {"IntroducingLeaderboardDialogLink", &IntroducingLeaderboardDialogLink},
          {"LeaderboardDialogLink", &LeaderboardDialogLink},
          {"InfoTournamentDialogLink", &InfoTournamentDialogLink},
          {"TournamentSimpleRewardDialog", &TournamentSimpleRewardDialog},
          {"TournamentLeaderboardRewardDialog", &TournamentLeaderboardRewardDialog},
          {"TournamentProgressRewardDialog", &TournamentProgressRewardDialog},
          {"GemChestDialogLink", &GemChestDialogLink},
          {"TournamentPointCounterWrapper", &TournamentPointCounterWrapper},
          {"TournamentVictoryUpgradeContainer", &TournamentVictoryUpgradeContainer},
          {"TournamentCompleteDialogLink", &TournamentCompleteDialogLink},
          {"TournamentBadgeHint", &TournamentBadgeHint},
          {"TournamentCurrencyIcon", &TournamentCurrencyIcon},
          {"PvpValueItem", &PvpValueItem},
          {"TournamentVictoryResult", &TournamentVictoryResult},
          {"TournamentMainScreenPointerContainer", &TournamentMainScreenPointerContainer},
          {"StreakTournamentCurrencyIcon", &StreakTournamentCurrencyIcon},
          {"AdsWinIconSuffix", &AdsWinIconSuffix},
          {"TournamentPopupOnCard", &TournamentPopupOnCard}};
}

bool IsTemplateName(const std::string& name) {
  if (name.size() > kMaxNameLength) return false;
  // The ranges are spelled out so the answer does not depend on the locale. A name of 64
  // characters passes and one of 65 fails; a space, dot or slash fails at any length.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

void TournamentViewConfig::CheckNames(const TournamentViewConfig& defaults,
                                      const std::function<void(const std::string& field)>& report) {
  // Names() is not const, so it needs a copy of the defaults; the copy must live as long as
  // `theirs` points into it.
  TournamentResourceConfig fallback = defaults.ResourceConfig;
  auto mine = ResourceConfig.Names();
  auto theirs = fallback.Names();
  for (size_t i = 0; i < mine.size(); ++i) {
    if (IsTemplateName(*mine[i].second)) continue;
    // The report carries the field's name, not the refused text.
    report(std::string("ResourceConfig.") + mine[i].first);
    *mine[i].second = *theirs[i].second;
  }
  if (!IsTemplateName(TARGET_TOURNAMENT_SCENE)) {
    report("TARGET_TOURNAMENT_SCENE");
    TARGET_TOURNAMENT_SCENE = defaults.TARGET_TOURNAMENT_SCENE;
  }
}

}  // namespace Tillbrook::Game

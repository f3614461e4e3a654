/*
 * Gives the dice tournament's two view configs their starting values and repairs bad values in
 * them. The checks work in place: a field that fails is reported by name through the ConfigCheck
 * and takes its value from c.defaults(), so one bad entry does not cost the rest of the config. In
 * the timer config the order of the checks matters, because later ranges depend on limits settled
 * earlier.
 */
#include "events/dice/DicesViewConfig.h"

#include "events/dice/DicesLevelEndCounter.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(DicesViewConfig)
TB_CONFIG_ASSET_JSON(DicesGameplayTimerConfig)

DicesViewConfig::DicesViewConfig() {
  ResourceConfig.WelcomeDialogLink = "TournamentWelcomeDialog";
  ResourceConfig.IntroducingLeaderboardDialogLink = "TournamentIntroducingLeaderboardDialog";
  ResourceConfig.LeaderboardDialogLink = "TournamentLeaderboardDialog";
  ResourceConfig.InfoTournamentDialogLink = "TournamentInfoDialog";
  ResourceConfig.TournamentLeaderboardRewardDialog = "DicesTournamentRewardDialog";
  ResourceConfig.TournamentBadgeHint = "DicesBadgeTip";
  ResourceConfig.PvpValueItem = DicesTemplates::kPvpValueItem;
  TARGET_TOURNAMENT_SCENE = "DicesScene";
}

void DicesViewConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesViewConfig>& c) {
  // Covers the form of the names only; the emptiness test below then runs on whatever names this
  // leaves.
  CheckNames(c.defaults(), [&c](const std::string& field) { c.Report(field.c_str(), "must be a plain template name"); });
  // The dialogs a run opens must be named.
  auto must = [&](const char* field, std::string& name, const std::string& fallback) {
    // Only the five dialog links go through this test, so an empty badge hint or PvpValueItem is
    // not reported by it.
    if (!name.empty()) return;
    c.Report(field, "must name a dialog");
    name = fallback;
  };
  const TournamentResourceConfig& d = c.defaults().ResourceConfig;
  must("ResourceConfig.WelcomeDialogLink", ResourceConfig.WelcomeDialogLink, d.WelcomeDialogLink);
  must("ResourceConfig.IntroducingLeaderboardDialogLink", ResourceConfig.IntroducingLeaderboardDialogLink,
       d.IntroducingLeaderboardDialogLink);
  must("ResourceConfig.LeaderboardDialogLink", ResourceConfig.LeaderboardDialogLink, d.LeaderboardDialogLink);
  must("ResourceConfig.InfoTournamentDialogLink", ResourceConfig.InfoTournamentDialogLink, d.InfoTournamentDialogLink);
  must("ResourceConfig.TournamentLeaderboardRewardDialog", ResourceConfig.TournamentLeaderboardRewardDialog,
       d.TournamentLeaderboardRewardDialog);
}

void DicesGameplayTimerConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesGameplayTimerConfig>& c) {
  const DicesGameplayTimerConfig& d = c.defaults();
  auto limit = [&](const char* field, int32_t& value, int32_t fallback, int32_t max) {
    // Both ends are allowed: with a max of 10000, 0 and 10000 stay, while -1 and 10001 are
    // reported and replaced.
    if (value >= 0 && value <= max) return;
    c.Report(field, "must be from 0 to " + std::to_string(max));
    value = fallback;
  };
  limit("turnMaxLimit", turnMaxLimit, d.turnMaxLimit, kMaxLimit);
  limit("timerMaxLimit", timerMaxLimit, d.timerMaxLimit, kMaxLimit);
  // The bound here is turnMaxLimit as settled two lines up, not kMaxLimit, so the full limits must
  // be checked first. With turnMaxLimit at 5, a turnFtueLimit of 8 is reported as "must be from 0
  // to 5".
  limit("turnFtueLimit", turnFtueLimit, d.turnFtueLimit, turnMaxLimit);
  limit("timerFtueLimit", timerFtueLimit, d.timerFtueLimit, timerMaxLimit);
  // With INT32_MAX as the bound, only a negative level can fail.
  limit("ftueLevelId", ftueLevelId, d.ftueLevelId, INT32_MAX);
  auto name = [&](const char* field, std::string& value, const std::string& fallback) {
    if (IsTemplateName(value)) return;
    c.Report(field, "must be a plain template name");
    value = fallback;
  };
  name("PointsOnCardTemplateTurn", PointsOnCardTemplateTurn, d.PointsOnCardTemplateTurn);
  name("PointsOnCardTemplateTimer", PointsOnCardTemplateTimer, d.PointsOnCardTemplateTimer);
  name("ftueIntroduceHintTemplateTurn", ftueIntroduceHintTemplateTurn, d.ftueIntroduceHintTemplateTurn);
  name("ftueIntroduceHintTemplateTimer", ftueIntroduceHintTemplateTimer, d.ftueIntroduceHintTemplateTimer);
  name("ftueIntroduceHintTemplateWildCard", ftueIntroduceHintTemplateWildCard, d.ftueIntroduceHintTemplateWildCard);
}

}  // namespace Tillbrook::Game

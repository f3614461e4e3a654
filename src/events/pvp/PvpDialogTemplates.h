#pragma once
// The templates of the duel dialogs ("Dialog": PvpCompetitionDialog, PvpCompetitionResultDialog,
// PointsStreakPvpCompetitionSaverDialog), drawn from shapes and text; their numbers come from the
// duel bundle's template files.
namespace Tillbrook::Game::PvpDialogTemplates {

// Registers the builders (again is harmless).
void Register();

}  // namespace Tillbrook::Game::PvpDialogTemplates

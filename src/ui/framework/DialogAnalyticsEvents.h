#pragma once
// The analytics events of dialogs: "openDialog" when a dialog is first on screen, "closeDialog" when it
// is closed, and "usersChoice" for the player's answer in one. Features that send them with extra
// fields (a tab, a context, the level's mechanics) use the same classes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class OpenDialogEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  // The tab form; the base mediator passes no tab and no context. "tabSwitch" and "context" are
  // added only when neither none nor empty.
  OpenDialogEvent(const std::string& dialog, bool autoShow, const std::optional<std::string>& from,
                  const std::optional<std::string>& tab = std::nullopt, const std::optional<std::string>& context = std::nullopt);
  // The level form: "mechanics" lists the level's mechanic type names, then the names of its card
  // types other than REGULAR_CARD (each once), sorted in ascending text order. See
  // DialogEventsLevelForm.h for building the lists from a round.
  OpenDialogEvent(const std::string& dialog, bool autoShow, const std::optional<std::string>& from,
                  const std::vector<std::string>& mechanicNames, const std::vector<std::string>& cardTypeNames);
};

class CloseDialogEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  // `time` is when the dialog was opened (Unix ms); the event stores now minus that. "level" is the
  // number of levels the player has completed.
  CloseDialogEvent(const std::string& dialog, bool autoShow, int64_t time);
  // The tab form: "tabSwitch" whenever the tab is not none (an empty text is sent).
  CloseDialogEvent(const std::string& dialog, bool autoShow, int64_t time, const std::optional<std::string>& tab);
  // The level form: "from" and the mechanic type names of the level, in list order, unsorted.
  CloseDialogEvent(const std::string& dialog, bool autoShow, int64_t time, const std::string& from,
                   const std::vector<std::string>& mechanicNames);

  // "level": the player's completed levels as the composition root's source gives them (0 without).
  static int32_t CompletedLevels();
};

// The player's answer in a dialog: "usersChoice" with "target" (the dialog) and "choice".
class UsersChoiceEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  UsersChoiceEvent(const std::string& target, const std::string& choice);
};

}  // namespace Tillbrook::Game

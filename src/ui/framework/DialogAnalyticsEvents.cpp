/*
 * Fills in the parameters of the dialog events. Each constructor passes the event name to the base
 * and adds its fields, so an event is complete once constructed. The longer close forms delegate
 * to the short one and append their own fields after the common ones. The clock and the completed
 * level count are read at construction, so a close event has to be created at the moment of
 * closing.
 */
#include "ui/framework/DialogAnalyticsEvents.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

using Corvanta::Analytics::AnalyticsRecord;
using Corvanta::Analytics::AnalyticsValue;

// Lists of names go out as records whose name field carries the text.
AnalyticsValue NameList(const std::vector<std::string>& names) {
  std::vector<AnalyticsRecord> records;
  records.reserve(names.size());
  for (const auto& n : names) records.push_back(AnalyticsRecord{n, {}, {}});
  return AnalyticsValue(std::move(records));
}

// A missing text becomes an empty one, so the field is present in the event either way.
AnalyticsValue Text(const std::optional<std::string>& s) { return AnalyticsValue(s.value_or(std::string())); }

}  // namespace

OpenDialogEvent::OpenDialogEvent(const std::string& dialog, bool autoShow, const std::optional<std::string>& from,
                                 const std::optional<std::string>& tab, const std::optional<std::string>& context)
    : HACustomEvent("openDialog") {
  AddParams("name", AnalyticsValue(dialog));
  AddParams("from", Text(from));
  AddParams("auto", AnalyticsValue(autoShow));
  if (tab && !tab->empty()) AddParams("tabSwitch", AnalyticsValue(*tab));
  if (context && !context->empty()) AddParams("context", AnalyticsValue(*context));
}

OpenDialogEvent::OpenDialogEvent(const std::string& dialog, bool autoShow, const std::optional<std::string>& from,
                                 const std::vector<std::string>& mechanicNames, const std::vector<std::string>& cardTypeNames)
    : HACustomEvent("openDialog") {
  AddParams("name", AnalyticsValue(dialog));
  AddParams("from", Text(from));
  AddParams("auto", AnalyticsValue(autoShow));
  // Card names are checked against everything gathered so far, while repeats already within the
  // mechanic names stay. Mechanics B and A with cards REGULAR_CARD, A and C give A, B, C.
  std::vector<std::string> names = mechanicNames;
  for (const auto& card : cardTypeNames) {
    if (card == "REGULAR_CARD") continue;
    if (std::find(names.begin(), names.end(), card) == names.end()) names.push_back(card);
  }
  // Sorting after the merge makes the result independent of the order in which the level lists its
  // mechanics and cards.
  std::sort(names.begin(), names.end());
  AddParams("mechanics", NameList(names));
}

// The source is an optional hook, so it is tested before the call.
int32_t CloseDialogEvent::CompletedLevels() { return UiServices::completedLevels ? UiServices::completedLevels() : 0; }

CloseDialogEvent::CloseDialogEvent(const std::string& dialog, bool autoShow, int64_t time) : HACustomEvent("closeDialog") {
  AddParams("name", AnalyticsValue(dialog));
  AddParams("auto", AnalyticsValue(autoShow));
  // A dialog opened at 1000 and closed at 4500 reports 3500.
  AddParams("time", AnalyticsValue(static_cast<int64_t>(TimeManager::Now() - time)));
  AddParams("level", CompletedLevels());
}

CloseDialogEvent::CloseDialogEvent(const std::string& dialog, bool autoShow, int64_t time, const std::optional<std::string>& tab)
    : CloseDialogEvent(dialog, autoShow, time) {
  // Unlike the open event, which leaves out an empty tab, this form tests only whether a tab was
  // given.
  if (tab) AddParams("tabSwitch", AnalyticsValue(*tab));
}

CloseDialogEvent::CloseDialogEvent(const std::string& dialog, bool autoShow, int64_t time, const std::string& from,
                                   const std::vector<std::string>& mechanicNames)
    : CloseDialogEvent(dialog, autoShow, time) {
  AddParams("from", AnalyticsValue(from));
  AddParams("mechanics", NameList(mechanicNames));
}

UsersChoiceEvent::UsersChoiceEvent(const std::string& target, const std::string& choice) : HACustomEvent("usersChoice") {
  AddParams("target", target);
  AddParams("choice", choice);
}

}  // namespace Tillbrook::Game

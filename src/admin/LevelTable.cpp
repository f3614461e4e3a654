/*
 * Reads level layouts a few ids per call, filters them into a paged table, and moves the player's
 * progress so that a chosen kind of level comes next. In the table, loading fills two maps by id,
 * a filter pass picks matching rows from one of them, and a redraw turns one page of those rows
 * into text. A changed filter reruns the last two stages from page 0, while paging only redraws.
 * The level-start half shares the layout source but not the loaded maps: it reads layouts itself,
 * so it works before the table has loaded.
 */
#include "admin/LevelTable.h"

#include <algorithm>

#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kLevelTableArea = "AdminPanel:";

std::string NameOf(Mechanics m) { return m == Mechanics::NONE ? "-" : std::string(MechanicUtils::GetValueName(m)); }

// Entry 0 is the "NONE" row, so values are shifted by one: entry 3 gives value 2. An index past
// the list also ends as NONE.
Mechanics FromEntry(int32_t index) {
  const int32_t v = index - 1;
  return IsKnownMechanics(v) ? static_cast<Mechanics>(v) : Mechanics::NONE;
}
}  // namespace

bool LayoutHas(const LevelModel& level, Mechanics m) {
  const auto all = MechanicsOf(level);
  return std::find(all.begin(), all.end(), m) != all.end();
}

const std::vector<std::string>& MechanicEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> e{"NONE"};
    // Stops at the first unknown value, so the list relies on the mechanics being numbered from 0
    // without gaps; FromEntry relies on the same order.
    for (int32_t v = 0; IsKnownMechanics(v); ++v) e.emplace_back(MechanicUtils::GetValueName(static_cast<Mechanics>(v)));
    return e;
  }();
  return entries;
}

// ---- the level table ----

bool LevelTableContainer::LoadStep() {
  if (loaded_) return true;
  for (int32_t i = 0; i < STEPS_PER_FRAME; ++i) {
    // Both limits are inclusive. Ids 0 to 2000, one pass for the phase switch and ids 0 to 500
    // take 2503 passes, so at 15 a call the 167th call returns true.
    const int32_t max = pvpPhase_ ? kMaxPvpLevelId : kMaxLevelId;
    if (nextId_ > max) {
      if (!pvpPhase_) {
        pvpPhase_ = true;
        nextId_ = 0;
        continue;
      }
      loaded_ = true;
      // A filter changed while loading saw only the layouts read so far, so the rows are built
      // again from the full maps.
      RefilterToFirstPage();
      return true;
    }
    const auto& read = pvpPhase_ ? source_.pvp : source_.regular;
    if (read)
      if (auto model = read(nextId_)) (pvpPhase_ ? pvpLevelModels_ : levelModels_)[nextId_] = std::move(model);
    ++nextId_;
  }
  return false;
}

void LevelTableContainer::LoadAll() {
  while (!LoadStep()) {}
}

const std::map<int32_t, std::shared_ptr<LevelModel>>& LevelTableContainer::Source() const {
  // Hard rounds play the regular layouts (the hard schedule picks regular levels); only duels have
  // layouts of their own.
  return gameType_ == GameType::PvP ? pvpLevelModels_ : levelModels_;
}

// The filters all have to pass, and rows come out in ascending id because the source is an ordered
// map.
void LevelTableContainer::UpdateFiltered() {
  filtered_.clear();
  for (const auto& [id, model] : Source()) {
    if (!model) continue;
    // The list is asked for the chosen game type even where the layouts are shared with regular
    // play. Without a callback nothing counts as listed, so OnlyExceptions gives an empty table.
    const bool listed = source_.isException && source_.isException(gameType_, id);
    if (exceptionsFilter_ == ExceptionsFilter::Normal && listed) continue;
    if (exceptionsFilter_ == ExceptionsFilter::OnlyExceptions && !listed) continue;
    if (mechanics1_ != Mechanics::NONE && !LayoutHas(*model, mechanics1_)) continue;
    if (mechanics2_ != Mechanics::NONE && !LayoutHas(*model, mechanics2_)) continue;
    filtered_.emplace_back(id, model);
  }
}

void LevelTableContainer::Redraw() {
  lines_.clear();
  const size_t first = static_cast<size_t>(page_) * static_cast<size_t>(linesCount_);
  for (size_t i = first; i < filtered_.size() && lines_.size() < static_cast<size_t>(linesCount_); ++i) {
    const auto& [id, model] = filtered_[i];
    LevelTableLine line;
    line.id = id;
    line.isInExceptions = source_.isException && source_.isException(gameType_, id);
    // Only two mechanics get a column, though the filters look at the whole set. The erase below
    // works on this copy, so a duel layout can still be found by its moving pattern.
    std::vector<Mechanics> m = MechanicsOf(*model);
    // A duel layout's moving pattern is its frame, not a mechanic worth a column.
    if (gameType_ == GameType::PvP)
      if (auto it = std::find(m.begin(), m.end(), Mechanics::VERTICAL_MOVING_PATTERN); it != m.end()) m.erase(it);
    line.mechanics1 = NameOf(m.size() > 0 ? m[0] : Mechanics::NONE);
    line.mechanics2 = NameOf(m.size() > 1 ? m[1] : Mechanics::NONE);
    line.cards = static_cast<int32_t>(model->cards.size());
    lines_.push_back(std::move(line));
  }
  const size_t last = std::min(first + static_cast<size_t>(linesCount_), filtered_.size());
  // The first number counts from zero and the last is exclusive: with 40 rows and 15 lines, page 2
  // reads "30-40/40".
  pageText_ = std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(filtered_.size());
}

// The page goes back to 0 before drawing, since the old page could lie past the end of a shorter
// result.
void LevelTableContainer::RefilterToFirstPage() {
  UpdateFiltered();
  page_ = 0;
  Redraw();
}

void LevelTableContainer::ChangeGameTypeFilter(GameType value) {
  gameType_ = value;
  RefilterToFirstPage();
}

void LevelTableContainer::ChangeExceptionFilter(ExceptionsFilter value) {
  exceptionsFilter_ = value;
  RefilterToFirstPage();
}

void LevelTableContainer::ChangeMechanics1(int32_t index) {
  if (index > 0) {
    mechanics1_ = FromEntry(index);
  } else if (mechanics2_ == Mechanics::NONE) {
    mechanics1_ = Mechanics::NONE;
  } else {
    // The second filter moves up: the pair stays filled from the first.
    mechanics1_ = mechanics2_;
    mechanics2_ = Mechanics::NONE;
  }
  RefilterToFirstPage();
}

// With the first filter empty the choice goes there instead, so picking only a second mechanic
// still fills the pair from the front.
void LevelTableContainer::ChangeMechanics2(int32_t index) {
  if (mechanics1_ == Mechanics::NONE)
    mechanics1_ = FromEntry(index);
  else
    mechanics2_ = FromEntry(index);
  RefilterToFirstPage();
}

void LevelTableContainer::NextPage() {
  // Moves only if the next page has a row: with 30 rows and 15 lines, page 1 is the last, as 30 <
  // 30 fails.
  if (static_cast<size_t>(page_ + 1) * static_cast<size_t>(linesCount_) < filtered_.size()) ++page_;
  Redraw();
}

void LevelTableContainer::PreviousPage() {
  if (page_ > 0) --page_;
  Redraw();
}

// ---- the level-start page ----

void LevelStartTestModule::LoadValues() {
  auto read = [](const char* key) {
    // A missing key reads as -1 and, like a stored value that is no longer known, becomes NONE.
    // Loading does not jump.
    const int32_t v = Preferences::GetInt(key, -1);
    return IsKnownMechanics(v) ? static_cast<Mechanics>(v) : Mechanics::NONE;
  };
  selected1_ = read(kSelectedMechanicsKey);
  selected2_ = read(kSelectedMechanics2Key);
}

void LevelStartTestModule::ApplySelectedNextLevelMechanics(int32_t index1, int32_t index2) {
  selected1_ = FromEntry(index1);
  selected2_ = FromEntry(index2);
  // Saved before the search, so the choice is kept even when no level fits.
  Preferences::SetInt(kSelectedMechanicsKey, static_cast<int32_t>(selected1_));
  Preferences::SetInt(kSelectedMechanics2Key, static_cast<int32_t>(selected2_));
  SetNextLevelWithMechanic();
}

bool LevelStartTestModule::CheckLevelFits(const LevelModel* level, int32_t id) const {
  if (!level) return false;
  if (selected1_ != Mechanics::NONE && !LayoutHas(*level, selected1_)) return false;
  if (selected2_ != Mechanics::NONE && !LayoutHas(*level, selected2_)) return false;
  // Only the regular list matters here, because the jump reads regular layouts alone.
  return !(source_.isException && source_.isException(GameType::Regular, id));
}

bool LevelStartTestModule::SetNextLevelWithMechanic() {
  auto profile = profile_ ? profile_() : nullptr;
  if (!profile || !source_.regular) return false;
  const int32_t s = profile->LastPlayedLevelIndex();
  for (int32_t id = s + 1; id <= s + kJumpRange; ++id) {
    auto layout = source_.regular(id);
    if (CheckLevelFits(layout.get(), id)) {
      // The profile holds the last level played, so the target is one less: from 40, a first fit
      // at 57 stores 56 and 57 comes next.
      MoveTo(id - 1);
      return true;
    }
  }
  Platform::Log::Error(kLevelTableArea, "Hasn't found level with " + NameOf(selected1_) + " and " + NameOf(selected2_) + " in " +
                                            std::to_string(kJumpRange) + " levels");
  return false;
}

void LevelStartTestModule::MoveTo(int32_t lastPlayedLevelIndex) {
  auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return;
  // Clamped at 0, so stepping back from the start stays there. The index is set before the
  // notification so that whoever reacts to it reads the new place.
  profile->SetLastPlayedLevelIndex(std::max(0, lastPlayedLevelIndex));
  profile->NotifyAboutUpdating();
}

void LevelStartTestModule::NextLevel() {
  if (auto p = profile_ ? profile_() : nullptr) MoveTo(p->LastPlayedLevelIndex() + 1);
}

void LevelStartTestModule::PreviousLevel() {
  if (auto p = profile_ ? profile_() : nullptr) MoveTo(p->LastPlayedLevelIndex() - 1);
}

void LevelStartTestModule::DropLevelTo0() { MoveTo(0); }

// This pair is separate from the sought one: it is not saved to preferences and does not move the
// player. Both values are passed on together, even if one changed.
void LevelStartTestModule::OnMechanicsForcedChanged(int32_t index1, int32_t index2) {
  firstMechanic_ = FromEntry(index1);
  secondMechanic_ = FromEntry(index2);
  if (controls_.setForcedMechanics) controls_.setForcedMechanics(firstMechanic_, secondMechanic_);
}

std::string LevelStartTestModule::CurrentIdText() const {
  auto p = profile_ ? profile_() : nullptr;
  return "Current level: " + std::to_string(p ? p->LastPlayedLevelIndex() : 0);
}

}  // namespace Tillbrook::Game

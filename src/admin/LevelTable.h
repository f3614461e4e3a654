#pragma once
// The level pages of the panel: the table of every regular and duel layout, filtered by game type,
// by the level-exception list and by up to two mechanics, a page at a time; and the level-start
// page, whose jump makes the next level the first one ahead that has the sought mechanics.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/GameResult.h"
#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

class LevelModel;
class UserProfileData;

enum class ExceptionsFilter : int32_t { All = 0, Normal = 1, OnlyExceptions = 2 };

// Where the pages read layouts: the regular layout of a level number and the duel layout of an
// index (none where there is none), and the exception lists.
struct LevelLayoutSource {
  std::function<std::shared_ptr<LevelModel>(int32_t id)> regular;
  std::function<std::shared_ptr<LevelModel>(int32_t id)> pvp;
  std::function<bool(GameType type, int32_t id)> isException;
};

// The level start of the map (the level-start module's): how a level starts ("Default",
// "MapScreen", "Dialog" by index), its lessons shown again, and the mechanics forced into the next level.
struct LevelStartControls {
  std::function<int32_t()> style;
  std::function<void(int32_t)> setStyle;
  std::function<void()> resetFtue;
  std::function<void(Mechanics, Mechanics)> setForcedMechanics;
};

bool LayoutHas(const LevelModel& level, Mechanics m);

// Drop-down entries of mechanics: "NONE" first, then every mechanic by value; entry i is the
// mechanic of value i - 1.
const std::vector<std::string>& MechanicEntries();

struct LevelTableLine {
  int32_t id = 0;
  bool isInExceptions = false;  // shown in red
  std::string mechanics1, mechanics2;
  int32_t cards = 0;
  std::string special = "-";
};

class LevelTableContainer {
 public:
  static constexpr int32_t kMaxLevelId = 2000;
  static constexpr int32_t kMaxPvpLevelId = 500;
  static constexpr int32_t STEPS_PER_FRAME = 15;

  LevelTableContainer(LevelLayoutSource source, int32_t linesCount) : source_(std::move(source)), linesCount_(linesCount) {}

  // Reads STEPS_PER_FRAME more ids; true once everything is read (the table is then filled).
  bool LoadStep();
  bool loaded() const { return loaded_; }
  // Reads every id at once (tests, and the headless runs that have no frames to spread it over).
  void LoadAll();

  void ChangeGameTypeFilter(GameType value);
  void ChangeExceptionFilter(ExceptionsFilter value);
  // Drop-down entry indices (0: none); the two filters behave as one ordered pair.
  void ChangeMechanics1(int32_t index);
  void ChangeMechanics2(int32_t index);
  void NextPage();
  void PreviousPage();

  GameType gameType() const { return gameType_; }
  ExceptionsFilter exceptionsFilter() const { return exceptionsFilter_; }
  Mechanics mechanics1() const { return mechanics1_; }
  Mechanics mechanics2() const { return mechanics2_; }
  int32_t page() const { return page_; }
  int32_t linesCount() const { return linesCount_; }
  size_t filteredCount() const { return filtered_.size(); }
  const std::vector<LevelTableLine>& lines() const { return lines_; }
  // "{first}-{last}/{count}".
  const std::string& pageText() const { return pageText_; }

 private:
  void UpdateFiltered();
  void Redraw();
  void RefilterToFirstPage();
  const std::map<int32_t, std::shared_ptr<LevelModel>>& Source() const;

  LevelLayoutSource source_;
  int32_t linesCount_;
  int32_t nextId_ = 0;
  bool pvpPhase_ = false;
  bool loaded_ = false;
  std::map<int32_t, std::shared_ptr<LevelModel>> levelModels_, pvpLevelModels_;
  std::vector<std::pair<int32_t, std::shared_ptr<LevelModel>>> filtered_;
  std::vector<LevelTableLine> lines_;
  std::string pageText_ = "0-0/0";
  int32_t page_ = 0;
  GameType gameType_ = GameType::Regular;
  ExceptionsFilter exceptionsFilter_ = ExceptionsFilter::All;
  Mechanics mechanics1_ = Mechanics::NONE, mechanics2_ = Mechanics::NONE;
};

class LevelStartTestModule {
 public:
  static constexpr const char* kSelectedMechanicsKey = "LevelStartSelectedMechanics";
  static constexpr const char* kSelectedMechanics2Key = "LevelStartSelectedMechanics2";
  static constexpr int32_t kJumpRange = 750;

  LevelStartTestModule(LevelLayoutSource source, std::function<std::shared_ptr<UserProfileData>()> profile,
                       LevelStartControls controls = {})
      : source_(std::move(source)), profile_(std::move(profile)), controls_(std::move(controls)) {}

  // The forced mechanics (drop-down entry indices) go to the next level; none for index 0.
  void OnMechanicsForcedChanged(int32_t index1, int32_t index2);
  Mechanics firstMechanic() const { return firstMechanic_; }
  Mechanics secondMechanic() const { return secondMechanic_; }
  const LevelStartControls& controls() const { return controls_; }

  // The panel's first frame: the sought mechanics from their keys (absent: none).
  void LoadValues();
  Mechanics SelectedMechanics1() const { return selected1_; }
  Mechanics SelectedMechanics2() const { return selected2_; }
  // Saves the sought mechanics (drop-down entry indices) and jumps.
  void ApplySelectedNextLevelMechanics(int32_t index1, int32_t index2);
  // The first level after the player's place, within the next 750, that fits becomes the next one
  // played; false (logged) when none fits.
  bool SetNextLevelWithMechanic();
  // A layout fits when it has both sought mechanics and no exception list holds its number: the
  // regular sequence skips every listed level, so a listed level found here would be passed over.
  bool CheckLevelFits(const LevelModel* level, int32_t id) const;
  void NextLevel();
  void PreviousLevel();
  void DropLevelTo0();
  std::string CurrentIdText() const;

 private:
  void MoveTo(int32_t lastPlayedLevelIndex);
  LevelLayoutSource source_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  LevelStartControls controls_;
  Mechanics firstMechanic_ = Mechanics::NONE, secondMechanic_ = Mechanics::NONE;
  Mechanics selected1_ = Mechanics::NONE, selected2_ = Mechanics::NONE;
};

}  // namespace Tillbrook::Game

#pragma once
// The one rule book of teaching: which knowledge teaches each card mechanic, which knowledge a
// level's learning step teaches, which in-round tips show only one at a time, the tip delays, and
// what a round records as learned when it ends. The player's progress is the profile's
// learningProgressData; every change of it saves the profile at once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/Knowledge.h"
#include "game/mechanics/Mechanics.h"
#include "resources/DataServices.h"

namespace Tillbrook::Game {

class LearningProgressData;
class UserProfileData;

class LearningRules : public ILearningRulesService {
 public:
  static constexpr float DELAY_OF_TIMED_TIP = 0.1f;
  static constexpr float RADEVO_WILD_CARD_DELAY = 3.0f;
  static constexpr float RADEVO_DELAY = 3.0f;
  static constexpr float RADEVO_LONG_HELP_DELAY = 5.0f;
  static constexpr float RADEVO_UNDO_DELAY = 3.0f;
  static constexpr float RADEVO_STREAK_DELAY = 0.66f;

  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;

  // The profile is asked anew at every call, so a profile restored from a backup is the one read.
  explicit LearningRules(ProfileSource profile);

  // The profile's progress record (none without a profile).
  std::shared_ptr<LearningProgressData> Data() const;

  bool WasKnowledgeGot(Knowledge knowledge) const;
  bool IsStackableKnowledge(Knowledge knowledge) const;
  // The knowledge that teaches the mechanic, in its order, without what is got unless asked;
  // never empty: [NONE] when nothing is left (or the mechanic teaches nothing).
  std::vector<Knowledge> GetKindOfKnowledge(Mechanics mechanicType, bool includeGottenKnowleges) const;
  // Whether any knowledge of the mechanic is still to be got.
  bool HasKnowledgeToLearn(Mechanics mechanicType) const;
  int32_t GetStepByLevel(int32_t level) const;
  void StartStepByLevel(int32_t level) { startedLevel_ = GetStepByLevel(level); }
  std::vector<Knowledge> GetActualKnowledge(int32_t level) const;
  std::vector<Knowledge> GetCommonRadevoKnowledge(Mechanics mechanicType) const;
  void SaveByLevelCompletion(Knowledge knowledge);
  // The round plays the mechanic's tutorial level: all the mechanic's knowledge is recorded when
  // the round's step finishes, so the mechanic's later levels are played as they are (without it
  // every one of them would be swapped for the tutorial level again). NONE teaches nothing.
  void StartMechanicLesson(Mechanics mechanic);
  // Records what the round taught: its step's knowledge, the tips shown and taken away, the step.
  // What the round learned is then forgotten, so the next round records only its own.
  void FinishStep();

  // Records, checks and forgets one knowledge (the features' introductions).
  void AddKnowledge(Knowledge knowledge);
  void DropKnowledge(Knowledge knowledge);

 private:
  void Save() const;

  ProfileSource profile_;
  int32_t startedLevel_ = 0;
  std::vector<Knowledge> knowledgeWhichWereLearned_;
  std::map<int32_t, std::vector<Knowledge>> definedSteps_;
  std::map<int32_t, int32_t> matchedLevelsAndSteps_;
  std::vector<Knowledge> stackableKnowledge_;
  std::map<Mechanics, std::vector<Knowledge>> mechanicKnowledge_;
};

}  // namespace Tillbrook::Game

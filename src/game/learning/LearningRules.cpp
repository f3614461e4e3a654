/*
 * Holds the tables that tie levels, steps and card mechanics to knowledge, and answers from them
 * what the player has still to learn. Most questions filter a table's entry through the progress
 * record that Data fetches from the current profile. What a round teaches is gathered in memory by
 * StartMechanicLesson and SaveByLevelCompletion and reaches the record in FinishStep.
 * StartStepByLevel has to come before FinishStep, which works on the step it stored. AddKnowledge
 * and DropKnowledge skip this gathering and change the record directly.
 */
#include "game/learning/LearningRules.h"

#include <algorithm>

#include "data/UserProfileData.h"

namespace Tillbrook::Game {

using K = Knowledge;

// BOMB_CARD belongs to its mechanic's knowledge but not to the stackable list, so
// IsStackableKnowledge answers false for it. A mechanic without an entry in the last table counts
// as having nothing to learn.
LearningRules::LearningRules(ProfileSource profile)
    : profile_(std::move(profile)),
      definedSteps_{{1, {K::RADEVO_DROP_FIRST_CARD}}},
      matchedLevelsAndSteps_{{1, 1}},
      stackableKnowledge_{K::RADEVO_DROP_FIRST_CARD,
                          K::RADEVO_GET_CARD_FROM_DECK,
                          K::RADEVO_SAFE,
                          K::RADEVO_STREAK_STAR,
                          K::RADEVO_DOUBLE_STREAK,
                          K::RADEVO_STREAK,
                          K::RADEVO_UNDO,
                          K::RADEVO_WILD_CARD_USING,
                          K::RADEVO_EXTRA_CARDS,
                          K::RADEVO_USE_BOOSTERS,
                          K::RADEVO_USE_BOOSTERS_MORE,
                          K::RADEVO_NEXT_CARD,
                          K::RADEVO_GET_CARD_FROM_DECK_MORE,
                          K::RADEVO_AVAILABLE_WILD_CARD,
                          K::MULTIRANK_CARD_MECHANIC,
                          K::MAGNET_CARD_MECHANIC,
                          K::LOCK_MECHANIC,
                          K::DOOR_MECHANIC,
                          K::BEE_MECHANIC_START,
                          K::BEE_MECHANIC_LAST_CARD,
                          K::KEYLOCK_KEY_CARD_MECHANIC,
                          K::KEYLOCK_LOCK_CARD_MECHANIC,
                          K::NET_CARD,
                          K::NET_REMOVING,
                          K::ONLYSUIT_CARD_MECHANIC,
                          K::BASKET_MECHANIC,
                          K::BOMB_USE_WILD,
                          K::BOMB_DEFUSE_WILD,
                          K::BOMB_DEFUSE,
                          K::WILD_CARD_MECHANIC,
                          K::MOVING_PATTERN_MECHANIC,
                          K::CURTAIN_MECHANIC,
                          K::CURTAIN_RANDOM_MECHANIC},
      mechanicKnowledge_{
          {Mechanics::LOCK, {K::LOCK_MECHANIC}},
          {Mechanics::BASKET, {K::BASKET_MECHANIC}},
          {Mechanics::DOOR, {K::DOOR_MECHANIC}},
          {Mechanics::MULTIRANK_CARD, {K::MULTIRANK_CARD_MECHANIC}},
          {Mechanics::MAGNET_CARD, {K::MAGNET_CARD_MECHANIC}},
          {Mechanics::BEE, {K::BEE_MECHANIC_START, K::BEE_MECHANIC_LAST_CARD}},
          {Mechanics::BOMB_CARD, {K::BOMB_CARD, K::BOMB_DEFUSE, K::BOMB_DEFUSE_WILD, K::BOMB_USE_WILD}},
          {Mechanics::KEYLOCK_CARD, {K::KEYLOCK_KEY_CARD_MECHANIC, K::KEYLOCK_LOCK_CARD_MECHANIC}},
          {Mechanics::ONLYSUIT_CARD, {K::ONLYSUIT_CARD_MECHANIC}},
          {Mechanics::NET_CARD, {K::NET_CARD, K::NET_REMOVING}},
          {Mechanics::WILD_CARD, {K::WILD_CARD_MECHANIC}},
          {Mechanics::CURTAINS, {K::CURTAIN_MECHANIC}},
          {Mechanics::MOVING_PATTERN, {K::MOVING_PATTERN_MECHANIC}},
          {Mechanics::CURTAINS_RANDOM, {K::CURTAIN_RANDOM_MECHANIC}},
      } {}

// Creates the record on first use, so this const method can change the profile. It does not save
// the new record; null comes back only without a source or a profile.
std::shared_ptr<LearningProgressData> LearningRules::Data() const {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return nullptr;
  if (!profile->learningProgressData) profile->learningProgressData = std::make_shared<LearningProgressData>();
  return profile->learningProgressData;
}

void LearningRules::Save() const {
  // The progress record does not pass its changes on to the profile: the profile is saved here.
  if (const auto profile = profile_ ? profile_() : nullptr) profile->NotifyAboutUpdating();
}

// Without a profile nothing counts as got, so GetKindOfKnowledge then lists everything the
// mechanic teaches.
bool LearningRules::WasKnowledgeGot(Knowledge knowledge) const {
  const auto data = Data();
  return data && data->Has(knowledge);
}

bool LearningRules::IsStackableKnowledge(Knowledge knowledge) const {
  return std::find(stackableKnowledge_.begin(), stackableKnowledge_.end(), knowledge) != stackableKnowledge_.end();
}

std::vector<Knowledge> LearningRules::GetKindOfKnowledge(Mechanics mechanicType, bool includeGottenKnowleges) const {
  const auto it = mechanicKnowledge_.find(mechanicType);
  if (it == mechanicKnowledge_.end()) return {K::NONE};
  // With BOMB_DEFUSE already got and got knowledge left out, the bomb mechanic gives BOMB_CARD,
  // BOMB_DEFUSE_WILD and BOMB_USE_WILD.
  std::vector<Knowledge> out;
  for (Knowledge k : it->second)
    if (includeGottenKnowleges || !WasKnowledgeGot(k)) out.push_back(k);
  if (out.empty()) out.push_back(K::NONE);
  return out;
}

bool LearningRules::HasKnowledgeToLearn(Mechanics mechanicType) const {
  // The list is never empty, so the NONE placeholder has to be skipped; a test for emptiness would
  // find something to learn in every mechanic.
  for (Knowledge k : GetKindOfKnowledge(mechanicType, false))
    if (k != K::NONE) return true;
  return false;
}

int32_t LearningRules::GetStepByLevel(int32_t level) const {
  const auto it = matchedLevelsAndSteps_.find(level);
  return it == matchedLevelsAndSteps_.end() ? 0 : it->second;
}

// Level 1 maps to step 1 and gives RADEVO_DROP_FIRST_CARD until that step is completed; level 2
// has no entry, gets step 0 and gives nothing. Without a profile the step's knowledge is still
// returned.
std::vector<Knowledge> LearningRules::GetActualKnowledge(int32_t level) const {
  const int32_t step = GetStepByLevel(level);
  if (step == 0) return {};
  const auto data = Data();
  if (data) {
    const auto& done = data->HaveCompletedSteps();
    if (std::find(done.begin(), done.end(), step) != done.end()) return {};
  }
  const auto it = definedSteps_.find(step);
  return it == definedSteps_.end() ? std::vector<Knowledge>{} : it->second;
}

std::vector<Knowledge> LearningRules::GetCommonRadevoKnowledge(Mechanics mechanicType) const {
  std::vector<Knowledge> out = GetKindOfKnowledge(mechanicType, false);
  for (Knowledge k :
       {K::RADEVO_GET_CARD_FROM_DECK, K::RADEVO_UNDO, K::RADEVO_USE_BOOSTERS, K::RADEVO_WILD_CARD_USING, K::RADEVO_EXTRA_CARDS})
    if (!WasKnowledgeGot(k)) out.push_back(k);
  // The mechanic's part holds at most one NONE, so a single erase is enough: [NONE, RADEVO_UNDO]
  // becomes [RADEVO_UNDO]. Unlike in GetKindOfKnowledge, the result can be empty.
  if (const auto it = std::find(out.begin(), out.end(), K::NONE); it != out.end()) out.erase(it);
  return out;
}

// Keeps the knowledge in memory until FinishStep, once however often it is reported; nothing is
// saved here.
void LearningRules::SaveByLevelCompletion(Knowledge knowledge) {
  if (std::find(knowledgeWhichWereLearned_.begin(), knowledgeWhichWereLearned_.end(), knowledge) ==
      knowledgeWhichWereLearned_.end())
    knowledgeWhichWereLearned_.push_back(knowledge);
}

void LearningRules::StartMechanicLesson(Mechanics mechanic) {
  if (mechanic == Mechanics::NONE) return;
  for (Knowledge k : GetKindOfKnowledge(mechanic, true))
    if (k != K::NONE) SaveByLevelCompletion(k);
}

// Without a profile this returns before the clearing, so the gathered knowledge stays for a later
// call.
void LearningRules::FinishStep() {
  const auto data = Data();
  if (!data) return;
  // The sizes from before the changes show at the end whether a list grew, so a round that added
  // nothing does not save the profile.
  const auto got = data->HaveGotKnowledge().size();
  const auto steps = data->HaveCompletedSteps().size();
  // The stored step is looked up like a level number, as the step table is keyed by level.
  for (Knowledge k : GetActualKnowledge(startedLevel_)) data->KnowledgeWasGot(k);
  for (Knowledge k : knowledgeWhichWereLearned_) data->KnowledgeWasGot(k);
  knowledgeWhichWereLearned_.clear();
  // The step is marked after its knowledge was read, because GetActualKnowledge returns nothing
  // for a completed step.
  data->LearningStepWasCompleted(startedLevel_);
  if (data->HaveGotKnowledge().size() != got || data->HaveCompletedSteps().size() != steps) Save();
}

void LearningRules::AddKnowledge(Knowledge knowledge) {
  const auto data = Data();
  if (!data || data->Has(knowledge)) return;
  data->KnowledgeWasGot(knowledge);
  Save();
}

void LearningRules::DropKnowledge(Knowledge knowledge) {
  const auto data = Data();
  if (!data || !data->Has(knowledge)) return;
  data->Drop(knowledge);
  Save();
}

}  // namespace Tillbrook::Game

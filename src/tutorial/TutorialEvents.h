#pragma once
// The analytics events of teaching: one tip approved or one introduction finished ("learning"),
// and the start and the end of the opening tutorial.
#include <cstdint>
#include <string>

#include "data/Knowledge.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class LearningEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  LearningEvent(Knowledge name, int32_t level) : HACustomEvent("learning") {
    AddParams("name", std::string(KnowledgeName(name)));
    AddParams("level", level);
  }
};

class TutorialStartEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  TutorialStartEvent() : HACustomEvent("tutorialStart") {}
};

class TutorialCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  TutorialCompleteEvent() : HACustomEvent("tutorialCompletion") {}
};

// The opening tutorial ends when the seventh round played is left.
inline constexpr int32_t kTutorialCompletionPlayedLevels = 7;
inline bool IsOpeningTutorialGlobalLevel(int32_t globalLevel) { return globalLevel == 1; }

}  // namespace Tillbrook::Game

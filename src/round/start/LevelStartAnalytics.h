#pragma once
// The analytics of a round's start: the level-start event, the round context the helper tap events
// carry, and the skill-factor event sent once after the fiftieth played level.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {
class GameSessionModel;
class UserProfileData;
}  // namespace Tillbrook::Game

namespace Tillbrook::Game::Analytics {

// "levelStart". The list of mechanics travels as the text of a JSON array of names (the analytics
// values hold no lists of texts).
class LevelStartEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  // `profile` may be none (its two values are then 0); `opponentDifficulty` is the difficulty name
  // of the duel's last opponent, sent only for a duel round.
  LevelStartEvent(const GameSessionModel& gameSessionModel, const std::string& from, bool retry, const UserProfileData* profile,
                  const std::optional<std::string>& opponentDifficulty = std::nullopt);
};

// "skillFactor", without parameters.
class SkillFactorEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  static constexpr int32_t LEVEL_TRIGGER = 50;
  static constexpr float MIN_THRESHOLD = 0.1f;
  static constexpr float MAX_THRESHOLD = 0.38f;

  SkillFactorEvent() : HACustomEvent("skillFactor") {}

  // When the player has played exactly LEVEL_TRIGGER levels and the share of missed turns per
  // level lies within the thresholds: logs it and sends the event. True when sent.
  static bool TrySend(const UserProfileData& profile, const std::function<void(const Corvanta::Analytics::HACustomEvent&)>& send);
};

// The round as the tap events of helpers report it.
struct GameSessionContext {
  int32_t cardsInHand = 0;
  int32_t cardsOnField = 0;
  bool isReplay = false;
  std::map<std::string, int32_t> usedHelpers;

  GameSessionContext() = default;
  // Copies the values of the record; no record gives zeros and no helpers.
  explicit GameSessionContext(const GameSessionModel* gameSessionModel);
};

}  // namespace Tillbrook::Game::Analytics

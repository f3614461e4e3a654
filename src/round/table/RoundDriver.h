#pragma once
// Plays a round without a window: loads a level file, builds the game screen over the main action
// queue in fast mode with the real animation queues, runs the level start, then taps cards and
// the deck by id and reads the table after each step. Frames advance on a manual clock; after a
// tap the driver runs frames until every queue is idle and touches are free again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "game/balance/ChainSearch.h"
#include "game/table/BaseCard.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Event.h"
#include "round/animation/CardAnimationConfigs.h"

namespace Platform {
class Engine;
class SceneObject;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;
class GameScreen;
class GameSessionModel;
class LiveOpsManager;
class SceneLockManager;
class UserProfileData;
class IMechanicsFactory;
namespace input {
class PickController;
}

struct RoundDriverOptions {
  uint32_t seed = 1;
  GameBalancers balancer = GameBalancers::Default;
  float frameSeconds = 0.1f;  // one frame of the manual clock
  int32_t maxSettleFrames = 600;
  // Rule tests and bots play with instant card moves; the real ones run on the same frames.
  CardAnimationMode animationMode = CardAnimationMode::Instant;
  std::shared_ptr<UserProfileData> profile;
  // Adds the round's screen component to the object (a screen derived from GameScreen that brings
  // more of the round); a plain GameScreen when empty.
  std::function<GameScreen*(Platform::SceneObject&)> makeScreen;
  // The views of the level's mechanics; none: the mechanics play without views.
  std::shared_ptr<IMechanicsFactory> mechanicsFactory;
  // The live-ops module whose running events take part in the round; none: no event does.
  LiveOpsManager* liveOps = nullptr;
  // The deal's chain searches' allowance (GameScreenServices::searchBudget); none: the device's.
  std::optional<ChainSearchBudget> searchBudget;
};

// One card as the table shows it.
struct TableCard {
  int32_t id = 0;
  std::string value;  // "7H", "KS", "??" for no value yet
  bool faceUp = false;
  bool free = false;       // nothing covers it
  bool playable = false;   // a tap would play it now (a field card drops, the deck's top draws)
  bool touchable = false;  // its touch collider is on
};

struct TableState {
  std::vector<TableCard> field;  // registry order
  std::vector<TableCard> deck;   // bottom first
  std::optional<TableCard> openCard;
  int32_t openDeckCount = 0;
  int32_t cloudCount = 0;
  int32_t nextPatternCount = 0;
  bool touchLocked = false;
  int64_t logCount = 0;
  bool Cleared() const { return field.empty() && nextPatternCount == 0; }
};

enum class TapOutcome { Delivered, NoRound, TouchLocked, UnknownCard, NotTouchable, Busy };

struct TapResult {
  TapOutcome outcome = TapOutcome::Delivered;
  std::vector<std::string> actions;  // the types logged by the tap, in log order
  bool Logged(const std::string& type) const;
  bool delivered() const { return outcome == TapOutcome::Delivered; }
};

class RoundDriver {
 public:
  explicit RoundDriver(RoundDriverOptions options = {});
  ~RoundDriver();
  RoundDriver(const RoundDriver&) = delete;
  RoundDriver& operator=(const RoundDriver&) = delete;

  bool LoadLevelFile(const std::filesystem::path& path, std::string* error = nullptr);
  bool LoadLevelText(const std::string& text, const std::string& name, std::string* error = nullptr);
  // A level already read and checked; the round plays on `level` itself and changes it.
  void LoadLevel(LevelModelPtr level, const std::string& name);
  // Builds the screen and plays the level start to its end; false when no level is loaded or the
  // start never settles.
  bool Start();

  // Taps a card of the round by id (field or deck), as a finger would: refused while touches are
  // locked or when the card takes no touch; then runs frames until the round is quiet.
  TapResult TapCard(int32_t cardId);
  // Taps the deck's top card.
  TapResult TapDeck();
  // The same through the touch input: a touch-down at the card's place on screen.
  TapResult TouchAt(int32_t cardId);
  // One move of a greedy player: a playable field card (the first in table order), else a draw.
  // Nothing when neither is left.
  std::optional<TapResult> PlayGreedyStep();

  // Runs frames until every queue is idle and touches are free (at most maxSettleFrames).
  bool Settle();
  void StepFrames(int32_t frames);

  TableState Table() const;
  std::string DescribeTable() const;
  // The log as "TYPE[card ids]" entries, in log order.
  std::vector<std::string> LogLines() const;

  GameScreen* screen() const;
  ActionManager& actionManager() const { return *actionManager_; }
  const std::shared_ptr<GameSessionModel>& session() const { return session_; }
  SceneLockManager* sceneLock() const;
  input::PickController* pickController() const;
  Platform::Event<>& frameEvent() { return frameEvent_; }

 private:
  TapResult Deliver(const CardPtr& card, bool throughTouch);
  TableCard Describe(const CardPtr& card) const;

  RoundDriverOptions options_;
  std::unique_ptr<Platform::Engine> ownEngine_;
  std::unique_ptr<ActionManager> actionManager_;
  Platform::Event<> frameEvent_;
  std::shared_ptr<Platform::SceneObject> appObject_;
  std::shared_ptr<Platform::SceneObject> screenObject_;
  std::shared_ptr<GameSessionModel> session_;
  bool started_ = false;
};

#ifdef TILLBROOK_DEV_TOOLS
// The developer tool behind tillbrook's scripted-round flags: plays the level file with the
// taps ("deck" or "d" for the deck, a card id for a card, "greedy" for the rest of the round by
// the greedy player) and writes the table after the start and after each step to `out`.
// False (with the reason written) when the level cannot be played.
bool RunScriptedRound(const std::string& levelPath, const std::vector<std::string>& taps, std::ostream& out, uint32_t seed = 1);
#endif

}  // namespace Tillbrook::Game

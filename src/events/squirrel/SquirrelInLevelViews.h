#pragma once
// The squirrel market's views in a level, drawn in code: the streak game's progress bar between the
// streak meter and the table, the steps of each phase (lit as streak purposes count) with the
// phase's reward at its end, and before them the basket with the squirrel's points of the level.
// The squirrel turns sad when a nearly complete streak breaks and cheers a won level that collected
// points.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ProgressBarPhases.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class SpriteRenderer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class SquirrelGameProgressView : public Platform::Component {
 public:
  static constexpr const char* kName = "SquirrelGameProgressView";
  // The bar for the level's phases under the round's views (none without a parent or phases).
  static SquirrelGameProgressView* Create(Platform::SceneObject* viewsParent, const std::vector<PhaseData>& phases,
                                          float multiplier);
  // `points` steps are lit; the basket shows `collected`.
  void ShowPoints(int32_t points, int32_t collected);
  void OnInterruptedStreakProgress();
  void KeepAtTheLeftEdge();
  void LateUpdate() override;
  void OnVictoryAnimation();
  int32_t LitSteps() const { return lit_; }
  const std::string& Mood() const { return mood_; }
  std::string BasketText() const;

  std::vector<Platform::Handle<Platform::SpriteRenderer>> _steps;
  std::vector<Platform::Handle<Platform::SpriteRenderer>> _rewards;
  std::vector<int32_t> _phaseTotals;
  Platform::Handle<Platform::TextLabel> _basket;
  Platform::Handle<Platform::SpriteRenderer> _face;

 private:
  int32_t lit_ = 0;
  std::string mood_ = "Idle";
};

// The light behind the wild-card button while a caterpillar waits on a card the wild card could
// save: a warm ring round the button that breathes; it comes and goes with the turn game's state.
class SquirrelWcLight : public Platform::Component {
 public:
  static constexpr const char* kName = "SquirrelWcLight";
  // The light round the button (none without a button); it starts dark.
  static SquirrelWcLight* Create(Platform::SceneObject* button);
  // Nothing when the light already is in that state.
  void ChangeState(bool isVisible);
  bool IsVisible() const { return _isVisible; }
  // How many times the light came on.
  int32_t Appearances() const { return appearances_; }
  void Update() override;

 private:
  bool _isVisible = false;
  int32_t appearances_ = 0;
  float phase_ = 0;
};

}  // namespace Tillbrook::Game

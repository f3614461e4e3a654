#pragma once
// The mechanic icons of the level-start dialogs: two rows (left and right) of small icons of the
// level's special mechanics, each idling with its own phase so that the rows ripple. The dialog
// sets the parents and delays and calls Init once with the level it opens for.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "game/mechanics/MechanicsPreviewPlan.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class LevelModel;

// One icon: it idles from the phase it was given.
class MechanicsPreviewItem : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kIdleSeconds = 1.2f;
  static constexpr float kIdleLift = 4.0f;
  std::string ClassName() const override { return "MechanicsPreviewItem"; }
  void PlayIdleAnimation(float offset) { time_ = offset; }
  float IdleTime() const { return time_; }

 protected:
  void Update() override;

 private:
  float time_ = 0;
  float baseY_ = 0;
  bool placed_ = false;
};

class MechanicsPreview : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "MechanicsPreview"; }

  Platform::SceneObject* parentLeft = nullptr;
  Platform::SceneObject* parentRight = nullptr;
  float delayBetweenMechanics = 0.15f;
  float delayBetweenRightLeft = 0.1f;
  // The distance between neighbouring icons of a row: the left row grows leftwards from its parent,
  // the right row rightwards.
  static constexpr float kIconDiameter = 84.0f;
  float iconSpacing = 96.0f;
  // The icon templates of the level-start view configuration, by kind (main and right-row ones).
  using IconTemplate = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject* parent)>;
  std::vector<std::pair<Mechanics, IconTemplate>> icons;
  std::vector<std::pair<Mechanics, IconTemplate>> alternativeIcons;
  // The developer panel's forced kinds; empty: the level's own list.
  std::vector<Mechanics> forcedMechanics;

  void Init(const LevelModel& levelModel);
  // The icons made, in the order they were made.
  const std::vector<MechanicsPreviewIcon>& Shown() const { return shown_; }
  // Icon templates drawn with the widget looks: a badge with the kind's short name.
  static std::vector<std::pair<Mechanics, IconTemplate>> DefaultIcons();

 private:
  std::vector<MechanicsPreviewIcon> shown_;
};

}  // namespace Tillbrook::Game

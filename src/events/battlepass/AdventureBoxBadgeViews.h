#pragma once
// What the battle pass's map badge shows beside its stage: the small cards that pop up after a
// level (one per mission that moved, the gain with its sign and a bar filling from the old progress
// to the new), the goals bar (the points toward the next stage, a gift when a reward waits), and the
// farewell clip when the battle pass is over for good. The badge's steps run through the map's main
// action queue as map steps, so they wait for dialogs and the HUD's other steps; a step without a
// badge on screen completes at once.
//
// A mission's icon is drawn the same way on the mission cards of the dialog and on the popup cards:
// the kind's glyph, or for a card-filtered task three small cards reading rank and suit.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "events/battlepass/AdventureBoxMissions.h"
#include "events/battlepass/AdventureBoxRewards.h"
#include "events/battlepass/AdventureBoxViewRules.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class AdventureBoxBadge;
class AdventureBoxBadgeContainer;

// A mission's icon: the glyph of its kind, or the small cards of its filter (their faces' labels).
struct MissionIconParts {
  Platform::Handle<Platform::TextLabel> glyph;
  Platform::Handle<Platform::SceneObject> cards;
  std::vector<Platform::Handle<Platform::TextLabel>> faces;
};
// Draws `parts` under `parent`, `size` points square.
MissionIconParts BuildMissionIcon(Platform::SceneObject& parent, float size);
void SetMissionIcon(const MissionIconParts& parts, const MissionData& mission);
// The glyph of a task kind without a filter.
std::string MissionGlyph(GameEventType kind);

// One popup card of the badge.
class PopupCardView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* COUNTER_COMPLETE = "Counter_complete";
  static constexpr const char* COUNTER_NO_COMPLETE = "Counter_no_complete";
  static constexpr float kBarSeconds = 0.3f;
  static constexpr float kAfterClipSeconds = 0.2f;
  MissionIconParts missionIcon;
  Platform::Handle<Platform::TextLabel> _textMissionProgress;
  Platform::Handle<Platform::Image> _progressSlider;
  // The clip's length: the card comes in, holds, and goes (its bar fills at the half-way mark).
  float clipSeconds = 1.2f;

  // The card's count from the entry's last shown progress to its current one; `done` (the last
  // card's) runs 0.2 s after the clip has ended.
  Platform::Routine ShowProgress(MissionProgressData entry, std::function<void()> done);
  // The clip's marks: PREPARING_COMPLETED fills the bar to the current progress.
  void OnEvent(LabelsOfAnimation label);
  bool IsClipPlaying() const { return clipPlaying_; }
  const std::string& LastClip() const { return lastClip_; }
  const MissionProgressData& Data() const { return data_; }
  std::string ClassName() const override { return "PopupCardView"; }

 private:
  Platform::Routine PlayClip(std::string clip);
  MissionProgressData data_;
  std::string lastClip_;
  bool clipPlaying_ = false;
  Platform::RoutineHandle clip_;
};

// The goals widget: the points toward the next stage, and a gift while a reward waits.
class GoalsStatusView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> giftIcon;
  Platform::Handle<Platform::Image> progressSlider;
  void SetData(const BattlePassProgressState& state);
  std::optional<float> LastProgress() const { return lastProgress_; }
  std::string ClassName() const override { return "GoalsStatusView"; }

 private:
  Platform::Routine Run(std::vector<GoalsBarMove> moves);
  std::optional<float> lastProgress_;
  Platform::RoutineHandle routine_;
};

// Posts the badge's steps on the main action queue.
class WidgetAnimator {
 public:
  void InjectDependencies(AdventureBoxBadgeContainer* container);
  // The popup cards of the missions that moved.
  void ShowProgress(const std::vector<MissionProgressData>& datas) const;
  // The farewell clip; `played` runs when it is over (at once without a badge).
  void ShowEndEvent(std::function<void()> played = nullptr) const;
  void ShowStartAnimation(const MissionsData& missions) const;
  // The slot's badge while the map shows it.
  AdventureBoxBadge* Badge() const;

 private:
  Platform::Handle<AdventureBoxBadgeContainer> _badgeContainer;
};

}  // namespace Tillbrook::Game

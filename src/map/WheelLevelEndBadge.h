#pragma once
// The star wheel's badge in the round's win dialog: the wheel's stars before the round, counting
// to the stars after it (at most the wheel's target) in 0.75 s of game time, with a shine when the
// round added any. A tap reports the wheel's module name, which opens the wheel's info dialog.
#include <cstdint>
#include <memory>
#include <string>

#include "round/hud/LevelEndBadges.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class WheelOfFortuneLevelEndBadge : public BaseEventBadgeEndLevel {
 public:
  static constexpr const char* kTemplateName = "WheelOfFortuneLevelEndBadge";
  static constexpr const char* PROGRESS_SHINE = "ProgressShine";
  static constexpr float kCountSeconds = 0.75f;

  Platform::Handle<Platform::Image> progressSlider;
  Platform::Handle<Platform::TextLabel> sliderText;

  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void UpdateTime(int64_t) override {}
  void Show() override {}
  // Leaves with the dialog's collect.
  void Hide() override { gameObject().SetActive(false); }
  int32_t shownValue() const { return shown_; }
  bool shining() const { return shining_; }
  bool counting() const { return counting_; }
  std::string ClassName() const override { return "WheelOfFortuneLevelEndBadge"; }

  // The badge's template (placeholder looks); its button reports `action`.
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, const std::string& action);

 protected:
  void Update() override;

 private:
  void ShowValue(int32_t value);
  EventBadgeInDialogData data_;
  int32_t target_ = 0;
  int32_t shown_ = 0;
  float time_ = 0;
  bool counting_ = false;
  bool shining_ = false;
};

}  // namespace Tillbrook::Game

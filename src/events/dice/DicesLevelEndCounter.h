#pragma once
// The dice tickets on the round's win dialog: a badge that shows the balance before the level and
// the tickets it brought, then counts the balance up to what it becomes when the round's result is
// booked.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/hud/LevelEndBadges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DicesLevelEndCounter : public BaseEventBadgeEndLevel {
 public:
  static constexpr float kCountSeconds = 0.6f;
  Platform::Handle<Platform::TextLabel> _balanceText, _gainText;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void Show() override { gameObject().SetActive(true); }
  void Hide() override { gameObject().SetActive(false); }
  int32_t ShownBalance() const { return shown_; }
  std::string ClassName() const override { return "DicesLevelEndCounter"; }

 private:
  Platform::Routine Count();
  void ShowBalance(int32_t value);
  EventBadgeInDialogData data_;
  int32_t shown_ = 0;
};

namespace DicesLevelEndCounterTemplates {
// Registers the badge's template under its name (again is harmless).
void Register(const std::string& name);
}  // namespace DicesLevelEndCounterTemplates

}  // namespace Tillbrook::Game

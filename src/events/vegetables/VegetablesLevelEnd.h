#pragma once
// The vegetables at a won level's end: the drops a card left in the deck pays, shown under its coins
// as the finale moves it off, and the win dialog's drops counter, which shows the drops held before
// the level and what it brought, then counts the drops up to what the player holds now.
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

class VegetablesLevelEndCounter : public BaseEventBadgeEndLevel {
 public:
  static constexpr const char* kTemplate = "VegetablesLevelEndCounter";
  static constexpr float kCountSeconds = 0.6f;
  Platform::Handle<Platform::TextLabel> _balanceText, _gainText;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void Show() override { gameObject().SetActive(true); }
  void Hide() override { gameObject().SetActive(false); }
  int32_t ShownBalance() const { return shown_; }
  std::string GainText() const;
  std::string ClassName() const override { return "VegetablesLevelEndCounter"; }

 private:
  Platform::Routine Count();
  void ShowBalance(int32_t value);
  EventBadgeInDialogData data_;
  int32_t shown_ = 0;
};

namespace VegetablesLevelEndTemplates {
// The win dialog's counter and the finale's drops element (again is harmless).
void Register();
}  // namespace VegetablesLevelEndTemplates

}  // namespace Tillbrook::Game

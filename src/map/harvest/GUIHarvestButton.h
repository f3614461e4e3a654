#pragma once
// The harvest button on the map's HUD: the countdown to the next harvest, or, once it is ready,
// the coins it pays; a tap asks the harvest manager to collect. A tap that comes too early shows a
// hint, and every collection floats its coins up from the button. The countdown is worked out
// every frame from the record's end second, so the button needs no timer of its own.
//
// GUIHarvestButton is the general button (hidden while the timer does not run, one floating
// message per reward); GUIRadevoHarvestButton the map's (always shown, a change of state plays a
// short transition, one message with the total, a tooltip for the early tap).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReactiveProperty.h"
#include "data/HarvestRecords.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Button;
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class BuffStickerAnimationView;
class BuffsManager;

class RadevoHarvestManager;
class CropsAssetFactory;

class GUIHarvestButton : public Platform::Component {
 public:
  static constexpr float MESSAGE_FINAL_POS = 3.5f;  // in units of the message's own height
  static constexpr float MESSAGE_FLY_DURATION = 4.0f;
  static constexpr float MESSAGE_FADE_TIME = 1.5f;
  static constexpr float MESSAGE_FADE_DURATION = 1.5f;
  static constexpr float MESSAGE_FLY_INTERVAL = 0.5f;
  static constexpr const char* kHintText = "Your harvest haven`t ready yet!";

  std::string ClassName() const override { return "GUIHarvestButton"; }

  Platform::Handle<Platform::Button> button;
  Platform::Handle<Platform::TextLabel> timerText;
  Platform::Handle<Platform::Image> background;
  Platform::Handle<Platform::SceneObject> rewardMessageContainer_;
  Platform::Handle<Platform::SceneObject> speedUpIcon;
  // While it answers true taps are ignored (the HUD's lock).
  std::function<bool()> Locked;

  // Binds the button to the manager; `now` is the harvest's clock.
  void InjectInto(RadevoHarvestManager* harvestManager, std::shared_ptr<const CropsAssetFactory> cropsAssetFactory,
                  std::function<int64_t()> now);
  void OnClick();
  virtual void SetButtonState(HARVEST_PROGRESS progress);
  virtual void ShowRewards(const std::vector<std::shared_ptr<HarvestReward>>& rewards);
  virtual void ShowHint();
  virtual void Destroy();
  // The harvest lesson: the button shows itself ready, the harvest opened at once for the player
  // to gather (no state event is raised).
  virtual void ShowOnLearning();

  // What the button shows now.
  std::string TimerText() const;
  std::vector<std::string> Messages() const;
  bool ReadyLook() const { return ready_; }

 protected:
  void Update() override;
  void OnDestroy() override { Destroy(); }
  void FloatMessage(const std::string& text, float delay);
  void ShowReady(bool ready);

  RadevoHarvestManager* harvestManager_ = nullptr;
  std::shared_ptr<const CropsAssetFactory> cropsAssetFactory_;
  std::function<int64_t()> now_;
  bool ready_ = false;
  Corvanta::ReactiveProperty<HARVEST_PROGRESS>::Handle progressSubscription_;
  Platform::HandlerId collected_ = 0, early_ = 0, click_ = 0;
};

class GUIRadevoHarvestButton : public GUIHarvestButton {
 public:
  enum class BUTTON_STATE { NONE = 0, LOCKED = 1, UNLOCKED = 2 };
  std::string ClassName() const override { return "GUIRadevoHarvestButton"; }
  // Builds the button's placeholder look under the HUD's root (bottom left of the screen).
  static GUIRadevoHarvestButton* Create(Platform::SceneObject& parent);
  // The running harvest buff beside the button: its bonus and the time it has left, shown while it runs.
  void ShowBuff(BuffsManager* buffs);
  Platform::Handle<Platform::SceneObject> buffBadge;
  Platform::Handle<Platform::TextLabel> buffTimer;
  // The buff's sticker on the button: dim while the buff can be bought, bright while it runs.
  Platform::Handle<BuffStickerAnimationView> buffSticker;

  Platform::Handle<Platform::TextLabel> titleText_;
  Platform::Handle<Platform::TextLabel> coinValue_;
  Platform::Handle<Platform::SceneObject> tooltip_;

  void SetButtonState(HARVEST_PROGRESS progress) override;
  void ShowRewards(const std::vector<std::shared_ptr<HarvestReward>>& rewards) override;
  void ShowHint() override;
  void Destroy() override;
  // The title and the ready state's texts in the language shown now (the countdown follows by itself).
  void RefreshTexts();

  BUTTON_STATE CurrentState() const { return currentState_; }
  BUTTON_STATE PreviousState() const { return prevState_; }
  // The clip the last change played first ("HarvestButtonChangeStateToTimerState", ...).
  const std::string& LastTransition() const { return lastTransition_; }
  bool TooltipShown() const;

 private:
  Platform::Routine StateRoutine(HARVEST_PROGRESS progress);
  BUTTON_STATE currentState_ = BUTTON_STATE::NONE;
  BUTTON_STATE prevState_ = BUTTON_STATE::NONE;
  std::string lastTransition_;
  Platform::RoutineHandle stateRoutine_;
  Platform::RoutineHandle tooltipRoutine_;
};

}  // namespace Tillbrook::Game

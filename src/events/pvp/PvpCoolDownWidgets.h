#pragma once
// The small views of the defeat cool-down: the play button's cool-down state with its countdown
// (PvpButtonTimerState, on the duel dialog's play button), the pop-up inside the duel dialog that
// ends the cool-down free or for coins (PvpResetTimerPopup; its buttons and the purchase are the
// dialog controller's), and a button's disconnected look (PvpButtonConnectionState). The countdown
// they run is CountdownTimer: whole seconds left as minutes and seconds, an event each second and a
// call at the end.
//
// The countdown reads the game's clock each frame rather than counting frames: a dialog hidden
// under another (its objects switched off) shows the right time again when it comes back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class CountdownTimer : public Corvanta::Core::Structure::BaseComponent {
 public:
  // The texts that show the time left ("09:59").
  std::vector<Platform::Handle<Platform::TextLabel>> texts;
  // Raised with the whole seconds left each time they change, 0 included.
  Platform::Event<int64_t> OnSecondLeft;
  // The clock, in milliseconds (the game's clock unless a test gives its own).
  std::function<int64_t()> now;

  // Counts `seconds` down from now (whole seconds, rounded up; nothing below 0); `onEnd` runs once
  // when it reaches 0.
  void StartTimer(double seconds, std::function<void()> onEnd);
  // Stops without the end call.
  void StopTimer();
  bool IsRunning() const { return running_; }
  int64_t SecondsLeft() const { return shown_; }
  void Destroy();
  std::string ClassName() const override { return "CountdownTimer"; }

 protected:
  void Update() override;
  void OnDestroy() override { Destroy(); }

 private:
  int64_t Now() const;
  void Show(int64_t seconds);
  bool running_ = false;
  int64_t endMs_ = 0;
  int64_t shown_ = -1;
  std::function<void()> onEnd_;
};

// What the cool-down widgets read of the duel record and the configuration.
struct PvpCoolDownSource {
  std::function<int64_t()> defeatTime;          // the record's DefeatTime (0: no cool-down)
  std::function<int32_t()> defeatTimerSeconds;  // the configuration's DefeatTimerInSeconds
  std::function<int64_t()> now;                 // the game's clock, ms
};

class PvpButtonTimerState : public Corvanta::Core::Structure::BaseComponent {
 public:
  // The texts of the countdown; each with the key of its label (empty: none) that it shows again
  // when the cool-down is over.
  std::vector<Platform::Handle<Platform::TextLabel>> _timerTexts;
  std::vector<std::string> _timerTextKeys;
  Platform::Handle<CountdownTimer> _countdownTimer;
  Platform::Handle<Platform::SceneObject> _buttonTimerState;    // shown while locked; may be absent
  Platform::Handle<Platform::SceneObject> _buttonRegularState;  // shown while not locked; may be absent
  PvpCoolDownSource source;

  // Locked: the countdown of the cool-down left (the regular state when less than a second is left);
  // not locked: the regular state.
  void SetTimerState(bool locked);
  void UpdateButtonState(bool locked);
  void OnSecondLeft(int64_t seconds);
  void OnTimerComplete();
  bool IsRunning() const { return _isRunning; }
  void Destroy();
  std::string ClassName() const override { return "PvpButtonTimerState"; }

 protected:
  void Awake() override;
  void OnDestroy() override { Destroy(); }

 private:
  int64_t RemainingMs() const;
  void OnFocus(bool focused);
  bool _isRunning = false;
  Platform::HandlerId secondHandler_ = 0;
  Platform::Subscription focus_;
};

class PvpResetTimerPopup : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::vector<Platform::Handle<Platform::SceneObject>> _coinImages;
  std::vector<Platform::Handle<Platform::TextLabel>> _priceTextList;
  Platform::Handle<Platform::ClipPlayer> _animation;               // "Appear", "Disappear"
  std::vector<Platform::Handle<Platform::ClipPlayer>> _mainParts;  // the dialog's parts that step back

  // The price of the reset: the free label and no coin icons for 0, else the price with its icons.
  void Init(int32_t price);
  Platform::Routine Show();
  Platform::Routine Hide();
  Platform::Routine ShowResetTimerPopup();
  Platform::Routine CloseResetTimerPopup();
  std::string PriceText() const;
  bool CoinsShown() const;
  std::string ClassName() const override { return "PvpResetTimerPopup"; }
};

class PvpButtonConnectionState : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> _disconnectedState;
  void SetConnectionState(bool isConnected);
  std::string ClassName() const override { return "PvpButtonConnectionState"; }
};

// The dialog parts that step back for a pop-up inside a dialog: every part plays `clip`, and the
// routine ends when the first has played it (at once without parts or clips).
Platform::Routine PlayPartsClip(std::vector<Platform::Handle<Platform::ClipPlayer>> parts, std::string clip);
// Plays a clip of one part and ends with it (at once without the part or the clip).
Platform::Routine PlayClip(Platform::Handle<Platform::ClipPlayer> part, std::string clip);

}  // namespace Tillbrook::Game

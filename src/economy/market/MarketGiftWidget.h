#pragma once
// The market's line on the main sale's gifts: how many gifts a purchase can still open and how long
// the sale runs, with a clock hand that steps once a second. It shows only while the sale's gifts are
// in play; the market hands it the gift record when it shows and the time left as it ticks.
#include <cstdint>
#include <functional>
#include <string>

#include "core/BaseComponent.h"
#include "data/SaleRecords.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// What the market shows of the main sale's gifts (none in the market's data: no line).
struct MarketGiftShown {
  MarketGiftData data;
  bool showGift = false;
  std::function<int64_t()> secondsLeft;
};

// The time left as the gift views write it.
std::string MarketGiftTimerText(int64_t seconds);

class MarketGiftWidget : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kTextKey = "market_gift_widget_text";
  // The hand turns by this much at each second, so a look tells the sale is running.
  static constexpr float kHandStepDegrees = 30;
  static constexpr const char* kTimeOutClip = "TimeOut";

  Platform::Handle<Platform::TextLabel> text;
  Platform::Handle<Platform::TextLabel> timerText;
  Platform::Handle<Platform::SceneObject> timerAnimation;
  // Plays the time-out clip once when the time left reaches 0.
  Platform::Handle<Platform::ClipPlayer> clips;

  // Shown only with `showGift`; then the count of gifts left is written.
  void Init(const MarketGiftData& data, bool showGift);
  // Writes the time left and steps the hand; at 0 the hand rests and the time-out clip plays, once.
  void UpdateTimer(int64_t seconds);
  // Keeps the timer going once a second from `secondsLeft` while the widget is shown.
  void Run(std::function<int64_t()> secondsLeft);
  void Stop() { tick_.Stop(); }
  void OnDestroy() override { tick_.Stop(); }
  std::string ClassName() const override { return "MarketGiftWidget"; }

  std::string Text() const;
  std::string TimerText() const;
  bool TimedOut() const { return timedOut_; }

 private:
  Platform::Routine Tick(std::function<int64_t()> secondsLeft);
  Platform::RoutineHandle tick_;
  int steps_ = 0;
  bool timedOut_ = false;
};

}  // namespace Tillbrook::Game

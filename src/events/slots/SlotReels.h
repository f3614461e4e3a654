#pragma once
// The slot tournament's three reels. Each reel is a strip of copies of one sector (an icon per symbol
// the machine can pay, keyed by the reward's type-and-key text) under a clipped window. A run puts
// fresh copies on top of the sector that shows now and eases the strip down until the wanted symbol
// of the top copy sits in the window's middle: the symbol showing before the spin scrolls away, the
// copies stream past blurred, the strip slows into the stop with a click, and the next run starts
// from the symbol that shows. The machine picks the symbols and the timings; the reel only shows.
//
// The reels' names live in their own namespace: the coin slots' reels of the map's dialog are
// another machine with names of their own in the game's namespace.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/rewards/views/RewardViewItem.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderComponent.h"

namespace Tillbrook::Game {

// The timing of one reel's run: when it starts after the spin, how long it rolls, how many copies of
// its sector stream past.
struct SlotLineAnimationConfig {
  float delayStart = 0;
  float duration = 1.5f;
  int32_t spinsCount = 5;
};

// One symbol on a reel, drawn in code: a tile with the reward's picture. Its displays: at rest,
// blurred while the strip streams past, sharp again as the strip slows, lit when it won (after a
// delay), shaded when another symbol won.
class SlotItemIcon : public Platform::Drawable {
 public:
  static constexpr const char* kReset = "SlotItemReset";
  static constexpr const char* kSpin = "SlotItemSpin";
  static constexpr const char* kSpinEnd = "SlotItemSpinEnd";
  static constexpr const char* kShow = "SlotItemShow";
  static constexpr const char* kShade = "SlotItemShade";

  std::string key;
  RewardSprite look;

  // Back to rest: colour, scale, no shine and no blur; a win display still waiting is dropped.
  void ResetView();
  void ShowSpinAnimation() { Play(kSpin); }
  void ShowSpinEndAnimation() { Play(kSpinEnd); }
  void ShowShadowAnimation() { Play(kShade); }
  // The win display after `delay` seconds of game time.
  void ShowWinAnimation(float delay);

  // The display playing now, and whether a win display waits for its delay.
  const std::string& Clip() const { return clip_; }
  bool WinPending() const { return winDelay_ >= 0; }

  void Update() override;
  void Draw(Platform::DrawContext& ctx) const override;
  std::string ClassName() const override { return "SlotItemIcon"; }

 private:
  void Play(const char* clip);
  std::string clip_ = kReset;
  float clipTime_ = 0, winDelay_ = -1;
};

namespace Slots {

// A symbol a reel carries: its key (a reward's type-and-key text, or a plain symbol's name) and its
// picture.
struct SlotSymbol {
  std::string key;
  RewardSprite look;
  // The reward's own symbol, drawn with the reward's picture.
  static SlotSymbol Of(const RewardData& reward);
  // A plain symbol of points-only spins ("seven", "bell", "cherry"), or of a key the machine names
  // without a reward; drawn with a look of its own.
  static SlotSymbol Plain(const std::string& key);
};

// The course of one reel's run in time and height, without a view: the reel asks it each frame
// where its strip stands and which of its steps are due. Times count from the call that starts the
// run; the strip's height is the strip's anchored y (its top against the window's top).
struct SlotReelRun {
  // The copies blur this long after the strip starts to move.
  static constexpr float kSpinShownAfter = 0.3f;
  // The copies sharpen at this share of the run's length (counted from the call, not the delay).
  static constexpr float kSpinEndShare = 0.8f;
  // The stop's click comes this long before the run's length is over (counted from the call).
  static constexpr float kStopSoundLead = 0.4f;

  float delay = 0, duration = 1.5f;
  float fromY = 0, toY = 0;

  float MoveStartAt() const { return delay; }
  float SpinShownAt() const { return delay + kSpinShownAfter; }
  float SpinEndAt() const { return duration * kSpinEndShare; }
  float StopSoundAt() const { return duration - kStopSoundLead; }
  float StopAt() const { return delay + duration; }
  // The strip's height `elapsed` seconds after the call, eased by `ease` (0 to 1 over 0 to 1).
  float StripYAt(float elapsed, const Platform::AnimationCurve& ease) const;

  // The strip's height that brings an icon (its anchored y in the top sector) to the window's
  // middle.
  static float StopY(float iconY, float windowHeight) { return -(iconY + windowHeight * 0.5f); }
  // The anchored y of the icon at `index` in a sector, icons `iconHeight` tall from the sector's top.
  static float IconY(int32_t index, float iconHeight) { return -(static_cast<float>(index) + 0.5f) * iconHeight; }
};

// One copy of the reel's symbols: an icon per symbol, top to bottom, and an extra icon above the
// first (a copy of the last symbol) that shows only on the strip's top copy, so that the window is
// never empty above a symbol at the strip's top.
class SlotsSector : public Platform::Component {
 public:
  struct Item {
    std::string key;
    Platform::Handle<SlotItemIcon> icon;
  };
  std::vector<Item> slotItemsMap;
  Platform::Handle<SlotItemIcon> lastFakeItem;
  float iconHeight = 200;

  static SlotsSector* Build(Platform::SceneObject& strip, const std::vector<SlotSymbol>& symbols, float width, float iconHeight);
  float Height() const { return iconHeight * static_cast<float>(slotItemsMap.size()); }
  // The icon's index for a key, or -1.
  int32_t IndexOf(const std::string& key) const;
  SlotItemIcon* IconAt(int32_t index) const;
  Platform::Vector2 GetItemPosition(const std::string& key) const;
  // A key, uniformly among those not in `excludeList`; empty when all are excluded.
  std::string GetRandomItem(const std::vector<std::string>& excludeList, Platform::RandomGenerator& random) const;
  void ShowSpinAnimation();
  void ShowSpinEndAnimation();
  void ShowShadow();
  void ResetView();
  void ShowFake(bool shown);
  std::string ClassName() const override { return "SlotsSector"; }
};

// One reel: the window with its strip of sectors.
class SlotLine : public Platform::Component {
 public:
  Platform::Handle<Platform::SceneObject> container;
  Platform::AnimationCurve _animationCurve;
  std::vector<Platform::Handle<SlotsSector>> _sectors;  // top to bottom
  Platform::Handle<SlotsSector> _targetSector;
  float MaskSize = 320;

  // A reel `width` wide at `x` in `parent`, its window `windowHeight` tall, one sector of
  // `symbols` on its strip showing the first symbol.
  static SlotLine* Build(Platform::SceneObject& parent, const std::string& name, float x, float width, float windowHeight,
                         float iconHeight, const std::vector<SlotSymbol>& symbols);

  // Runs the reel to `rewardType`'s symbol: it starts after `delay`, stops `duration` later, with
  // `spins` new copies streaming past; `callback` once when it has stopped. An unknown key logs an
  // error and stops on the sector's first symbol.
  void ShowSlotAnimation(const std::string& rewardType, float delay, float duration, int32_t spins, bool isThirdLine,
                         std::function<void()> callback);
  // Shows the symbol at once, without a run (the machine's state when the screen opens).
  void ShowSymbol(const std::string& rewardType);
  void ResetView();
  std::string GetRandomItem(const std::vector<std::string>& excludeList) const;
  SlotItemIcon* GetIcon(const std::string& rewardType) const;
  void ShowWinAnimation(const std::string& rewardType, float delay);
  // The won symbol's display is over: the top copy comes back to rest.
  void onGotEvent();

  bool Running() const { return running_; }
  float StripY() const { return stripY_; }
  const SlotReelRun& run() const { return run_; }
  // The key in the window's middle (the last run's symbol, or the one shown at once).
  const std::string& ShownKey() const { return shownKey_; }
  const std::vector<SlotSymbol>& symbols() const { return symbols_; }

  void Update() override;
  std::string ClassName() const override { return "SlotLine"; }

 private:
  void Advance(float dt);
  void PrepareStrip(int32_t spins);
  void Layout();
  void PlaceStrip();
  void ForEachSector(const std::function<void(SlotsSector&)>& f) const;

  std::vector<SlotSymbol> symbols_;
  float width_ = 200, iconHeight_ = 200;
  float stripY_ = 0, elapsed_ = 0;
  SlotReelRun run_;
  bool running_ = false, spinShown_ = false, spinEnded_ = false, stopSounded_ = false, isThirdLine_ = false;
  std::string shownKey_;
  std::function<void()> _callback;
};

}  // namespace Slots
}  // namespace Tillbrook::Game

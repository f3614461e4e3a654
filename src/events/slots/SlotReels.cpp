/*
 * Builds, moves and draws the reels. A line is a masked window over a strip, the strip holds
 * sectors stacked top to bottom, and a sector carries an icon for each symbol. ShowSlotAnimation
 * adds sector copies above the one in view and sets up a run that carries the strip down to the
 * new top sector. Update feeds frame time to Advance, which starts the icons' clips, plays the
 * stop sound and finally calls back. Icons keep a clip and its time, from which Draw derives the
 * picture. Stacking, running and placing all share stripY_.
 */
#include "events/slots/SlotReels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/KeepUnit.h"
#include "economy/rewards/RewardPack.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "services/sound/SoundKey.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::Rect;
using Platform::SceneObject;
using Platform::Vector2;

constexpr const char* kSlotReelsArea = "Slots:";
// Durations in seconds. kPulse has to stay the longest: SlotItemIcon::Update redraws the clips
// that come to rest for only about that long, so a longer fade would freeze before its end.
constexpr float kBlurFade = 0.25f, kShadeFade = 0.2f, kPulse = 0.45f;

// Without a current engine the reels still advance, by a fixed sixtieth of a second.
float SlotReelsDeltaTime() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60; }

Color SlotReelsShade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Multiplies the colour's own alpha instead of replacing it, so a translucent colour stays
// translucent.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

void FillSymbol(Platform::DrawContext& ctx, Platform::SpriteShape shape, const Rect& r, Color c) {
  using S = Platform::SpriteShape;
  const Vector2 mid = r.center();
  switch (shape) {
    case S::Ellipse: ctx.FillEllipse(r, c); return;
    case S::Rectangle: ctx.FillRect(r, c); return;
    case S::RoundedRectangle: ctx.FillRoundedRect(r, r.width * 0.2f, c); return;
    case S::Diamond: {
      const Vector2 p[4] = {{mid.x, r.y}, {r.x + r.width, mid.y}, {mid.x, r.y + r.height}, {r.x, mid.y}};
      ctx.FillPolygon(p, 4, c);
      return;
    }
    case S::TriangleUp: {
      // y grows upward here: the base lies at r.y and the tip at r.y + r.height.
      const Vector2 p[3] = {{r.x, r.y}, {r.x + r.width, r.y}, {mid.x, r.y + r.height}};
      ctx.FillPolygon(p, 3, c);
      return;
    }
    case S::TriangleDown: {
      const Vector2 p[3] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {mid.x, r.y}};
      ctx.FillPolygon(p, 3, c);
      return;
    }
  }
}

// The reel's stop: fast out of the start, a small overshoot past the symbol, settling back on it.
Platform::AnimationCurve ReelStop() { return Platform::AnimationCurve({{0, 0, 0, 1.7f}, {0.86f, 1.025f, 0, 0}, {1, 1, 0, 0}}); }

}  // namespace

// --- a symbol ---

void SlotItemIcon::Play(const char* clip) {
  clip_ = clip;
  clipTime_ = 0;
  MarkChanged();
}

void SlotItemIcon::ResetView() {
  // A negative winDelay_ means that no win is waiting. Without this line a win scheduled earlier
  // could still start on an icon that has been reset.
  winDelay_ = -1;
  Play(kReset);
}

void SlotItemIcon::ShowWinAnimation(float delay) {
  winDelay_ = std::max(0.0f, delay);
  if (winDelay_ == 0) {
    winDelay_ = -1;
    Play(kShow);
  }
}

void SlotItemIcon::Update() {
  const float dt = SlotReelsDeltaTime();
  // The countdown runs inside the test, so the clip starts in the frame in which the delay runs
  // out; setting -1 then keeps it from starting again.
  if (winDelay_ >= 0 && (winDelay_ -= dt) <= 0) {
    winDelay_ = -1;
    Play(kShow);
  }
  clipTime_ += dt;
  // Only the displays that move need a new picture: the blur while it streams, the fades, the glow.
  if (clip_ == kSpin || clip_ == kShow || clipTime_ < kPulse + dt) MarkChanged();
}

void SlotItemIcon::Draw(Platform::DrawContext& ctx) const {
  const Rect* box = ctx.rect();
  if (!box) return;
  const Rect r = *box;
  const Vector2 mid = r.center();
  float blur = 0, dark = 1, scale = 1, glow = 0;
  if (clip_ == kSpin) blur = std::min(1.0f, clipTime_ / kBlurFade);
  if (clip_ == kSpinEnd) blur = std::max(0.0f, 1 - clipTime_ / kBlurFade);
  if (clip_ == kShade) dark = 1 - 0.5f * std::min(1.0f, clipTime_ / kShadeFade);
  if (clip_ == kShow) {
    const float t = std::min(1.0f, clipTime_ / kPulse);
    // The tile swells once, from 1 to 1.14 at half of kPulse and back to 1, because t stops at 1.
    // The glow uses the unclamped time and keeps swinging between 0.2 and 1, so it never reaches
    // the 0 that would hide it.
    scale = 1 + 0.14f * std::sin(std::numbers::pi_v<float> * t);
    glow = 0.6f + 0.4f * std::sin(clipTime_ * 6);
  }
  const float w = r.width * scale, h = r.height * scale;
  const Rect tile{mid.x - w * 0.46f, mid.y - h * 0.46f, w * 0.92f, h * 0.92f};
  if (glow > 0) ctx.FillRoundedRect({tile.x - 10, tile.y - 10, tile.width + 20, tile.height + 20}, 30, {1, 0.86f, 0.25f, glow});
  ctx.FillRoundedRect(tile, 24, SlotReelsShade({0.99f, 0.97f, 0.90f, 1}, dark));
  if (glow > 0) ctx.StrokeRoundedRect(tile, 24, 6, {0.95f, 0.62f, 0.10f, 1});
  const float s = std::min(tile.width, tile.height) * 0.62f;
  const Rect symbol{mid.x - s * 0.5f, mid.y - s * 0.5f, s, s};
  const Color colour = SlotReelsShade(look.color, dark);
  if (blur > 0) {
    // Streaming past: the picture smeared along the reel, fainter copies above and below.
    for (int k = -2; k <= 2; ++k) {
      // At full blur five copies sit 0.28 of the symbol's size apart, the middle one at half alpha
      // and the others at 0.3. Each is 1.3 times as tall, and the shift by 0.15 keeps the
      // stretched copy centred on its offset.
      const float off = static_cast<float>(k) * s * 0.28f * blur;
      FillSymbol(ctx, look.shape, {symbol.x, symbol.y + off - s * 0.15f * blur, s, s * (1 + 0.3f * blur)},
                 WithAlpha(colour, k == 0 ? 1 - 0.5f * blur : 0.3f * blur));
    }
  } else {
    FillSymbol(ctx, look.shape, symbol, colour);
  }
  // The letter fades with the blur and is dropped from 0.6 on. As a spin starts that is after 0.15
  // s, since the blur takes 0.25 s to build up.
  if (!look.glyph.empty() && blur < 0.6f) {
    Platform::TextStyle style;
    style.fontSize = s * 0.42f;
    style.color = WithAlpha(SlotReelsShade({1, 1, 1, 1}, dark), 1 - blur);
    style.bold = true;
    style.wrap = false;
    ctx.DrawText(symbol, look.glyph, style);
  }
}

namespace Slots {

// --- the run's course ---

float SlotReelRun::StripYAt(float elapsed, const Platform::AnimationCurve& ease) const {
  // The delay test comes first, so a run with neither delay nor duration still answers fromY at
  // time 0. The duration test below keeps the division from meeting a zero.
  if (elapsed <= delay) return fromY;
  if (duration <= 0 || elapsed >= delay + duration) return toY;
  const float t = (elapsed - delay) / duration;
  const float k = ease.empty() ? t : ease.Evaluate(t);
  // The ease may exceed 1: a value of 1.025 on a travel of 2000 puts the strip 50 past toY before
  // it settles back.
  return fromY + (toY - fromY) * k;
}

// --- the symbols ---

SlotSymbol SlotSymbol::Of(const RewardData& reward) {
  // The key comes from the same function that SlotMachine::ChooseReelStops uses for a reward,
  // which is how a stop finds its icon. Without a sprite the look keeps its defaults.
  SlotSymbol symbol{GetTypeKeyString(reward), {}};
  if (const auto sprite = RewardImageMapConfig::Placeholder()->TryGetSprite(reward)) symbol.look = *sprite;
  return symbol;
}

SlotSymbol SlotSymbol::Plain(const std::string& key) {
  using S = Platform::SpriteShape;
  if (key == "seven") return {key, {S::Diamond, {0.86f, 0.16f, 0.18f, 1}, "7"}};
  if (key == "bell") return {key, {S::TriangleUp, {0.96f, 0.72f, 0.12f, 1}, "B"}};
  if (key == "cherry") return {key, {S::Ellipse, {0.70f, 0.08f, 0.22f, 1}, "C"}};
  // An unknown key shows its first letter. An empty key gives an empty glyph, which Draw skips.
  return {key, {S::RoundedRectangle, {0.45f, 0.45f, 0.55f, 1}, key.substr(0, 1)}};
}

// --- a sector ---

SlotsSector* SlotsSector::Build(SceneObject& strip, const std::vector<SlotSymbol>& symbols, float width, float iconHeight) {
  auto root = FT::Ui(&strip, "SlotsSector");
  // Without symbols the sector still takes the height of one icon, so stacking never meets a
  // sector of no height because its list is empty.
  const float height = iconHeight * static_cast<float>(std::max<size_t>(1, symbols.size()));
  FT::Place(*root, 0, 0, width, height);
  auto* sector = root->AddComponent<SlotsSector>();
  sector->iconHeight = iconHeight;
  auto icon = [&](const SlotSymbol& symbol, const std::string& name, int32_t index) {
    auto o = FT::Ui(root.get(), name);
    // Icons from the sector's top down; the sector's centre is its rectangle's middle.
    FT::Place(*o, 0, height * 0.5f + SlotReelRun::IconY(index, iconHeight), width, iconHeight);
    auto* item = o->AddComponent<SlotItemIcon>();
    item->key = symbol.key;
    item->look = symbol.look;
    return SceneObject::HandleOf(item);
  };
  for (size_t i = 0; i < symbols.size(); ++i) {
    const std::string& key = symbols[i].key;
    sector->slotItemsMap.push_back({key, icon(symbols[i], "SlotItem " + key, static_cast<int32_t>(i))});
  }
  if (!symbols.empty()) {
    // A copy of the last symbol, placed one icon above the sector's top. When the reel stops on
    // the first symbol, its overshoot would otherwise uncover an empty strip there. It stays
    // hidden except on the topmost sector.
    sector->lastFakeItem = icon(symbols.back(), "LastFakeItem", -1);
    sector->ShowFake(false);
  }
  return sector;
}

int32_t SlotsSector::IndexOf(const std::string& key) const {
  // With duplicate keys the first one wins, so a reel stops on the upper of two equal symbols.
  for (size_t i = 0; i < slotItemsMap.size(); ++i)
    if (slotItemsMap[i].key == key) return static_cast<int32_t>(i);
  return -1;
}

SlotItemIcon* SlotsSector::IconAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= slotItemsMap.size()) return nullptr;
  return slotItemsMap[static_cast<size_t>(index)].icon.get();
}

Vector2 SlotsSector::GetItemPosition(const std::string& key) const {
  // An unknown key gets the first icon's position, so there is always a place to stop.
  return {0, SlotReelRun::IconY(std::max(0, IndexOf(key)), iconHeight)};
}

std::string SlotsSector::GetRandomItem(const std::vector<std::string>& excludeList, Platform::RandomGenerator& random) const {
  std::vector<std::string> keys;
  for (const Item& item : slotItemsMap)
    if (std::find(excludeList.begin(), excludeList.end(), item.key) == excludeList.end()) keys.push_back(item.key);
  // When the exclusions leave nothing, the answer is an empty key and no random number is drawn.
  if (keys.empty()) return {};
  return keys[static_cast<size_t>(random.Range(0, static_cast<int32_t>(keys.size())))];
}

void SlotsSector::ShowSpinAnimation() {
  for (const Item& item : slotItemsMap)
    if (SlotItemIcon* icon = item.icon.get()) icon->ShowSpinAnimation();
  if (SlotItemIcon* fake = lastFakeItem.get()) fake->ShowSpinAnimation();
}

void SlotsSector::ShowSpinEndAnimation() {
  for (const Item& item : slotItemsMap)
    if (SlotItemIcon* icon = item.icon.get()) icon->ShowSpinEndAnimation();
  if (SlotItemIcon* fake = lastFakeItem.get()) fake->ShowSpinEndAnimation();
}

void SlotsSector::ShowShadow() {
  // Darkens the extra icon only. ShowWinAnimation deals with the regular icons one by one, since
  // the winner among them must stay bright.
  if (SlotItemIcon* fake = lastFakeItem.get()) fake->ShowShadowAnimation();
}

void SlotsSector::ResetView() {
  for (const Item& item : slotItemsMap)
    if (SlotItemIcon* icon = item.icon.get()) icon->ResetView();
  if (SlotItemIcon* fake = lastFakeItem.get()) fake->ResetView();
}

void SlotsSector::ShowFake(bool shown) {
  if (SlotItemIcon* fake = lastFakeItem.get()) fake->gameObject().SetActive(shown);
}

// --- a reel ---

SlotLine* SlotLine::Build(SceneObject& parent, const std::string& name, float x, float width, float windowHeight,
                          float iconHeight, const std::vector<SlotSymbol>& symbols) {
  auto window = FT::Ui(&parent, name);
  FT::Place(*window, x, 0, width, windowHeight);
  FT::Shape(*window, {0.97f, 0.94f, 0.86f, 1}, 18, false);
  window->AddComponent<Platform::RectMask>();
  auto strip = FT::Ui(window.get(), "Strip");
  // The strip has no height of its own and starts at the window's top edge, so its children hang
  // down from that point.
  FT::Place(*strip, 0, windowHeight * 0.5f, width, 0);
  auto* line = window->AddComponent<SlotLine>();
  line->container = strip->handle();
  line->MaskSize = windowHeight;
  line->width_ = width;
  line->iconHeight_ = iconHeight;
  line->symbols_ = symbols;
  line->_animationCurve = ReelStop();
  line->_sectors.push_back(SceneObject::HandleOf(SlotsSector::Build(*strip, symbols, width, iconHeight)));
  // Shading over the window's top and bottom edges: the reel reads as a drum.
  for (const float y : {windowHeight * 0.5f - windowHeight * 0.09f, -windowHeight * 0.5f + windowHeight * 0.09f}) {
    // The bands lie flush with the window's edges: in a window 300 high each is 54 tall and
    // centred at 123 or -123, reaching exactly 150 or -150. They are created after the strip so
    // that they come later among the window's children.
    auto edge = FT::Ui(window.get(), "Edge");
    FT::Place(*edge, 0, y, width, windowHeight * 0.18f);
    FT::Shape(*edge, {0.25f, 0.12f, 0.05f, 0.28f}, 0, false);
  }
  if (!symbols.empty()) line->ShowSymbol(symbols.front().key);
  return line;
}

void SlotLine::ForEachSector(const std::function<void(SlotsSector&)>& f) const {
  for (const auto& s : _sectors)
    if (SlotsSector* sector = s.get()) f(*sector);
}

void SlotLine::Layout() {
  // The strip's vertical layout: sectors top to bottom in their order, the first at the strip's top.
  float top = 0;
  for (const auto& s : _sectors) {
    SlotsSector* sector = s.get();
    if (!sector) continue;
    const float h = sector->Height();
    // Sectors are placed by their centres: two of height 400 go to -200 and -600.
    if (auto* rect = sector->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition({0, top - h * 0.5f});
    top -= h;
  }
}

void SlotLine::PlaceStrip() {
  // stripY_ is the height of the strip's top above the window's top edge. At 0 the two coincide; a
  // larger value lifts the strip and brings lower sectors into view.
  SceneObject* strip = container.get();
  if (auto* rect = strip ? strip->GetComponent<Platform::RectTransform>() : nullptr)
    rect->SetAnchoredPosition({0, MaskSize * 0.5f + stripY_});
}

void SlotLine::PrepareStrip(int32_t spins) {
  SceneObject* strip = container.get();
  if (!strip) return;
  // The sector that shows now stays, alone at the strip's top; the strip moves so that it still
  // shows the same symbol.
  Platform::Handle<SlotsSector> first =
      _targetSector.get() ? _targetSector : (_sectors.empty() ? _targetSector : _sectors.back());
  // Sums the heights above the sector that stays. With one sector of 400 above it, that sector
  // moves up by 400 inside the strip once the other is gone, so stripY_ drops by 400 and the
  // picture stands still.
  float above = 0;
  for (const auto& s : _sectors) {
    SlotsSector* sector = s.get();
    if (!sector) continue;
    if (sector == first.get()) break;
    above += sector->Height();
  }
  for (const auto& s : _sectors)
    if (SlotsSector* sector = s.get(); sector && sector != first.get()) SceneObject::Destroy(&sector->gameObject());
  _sectors.clear();
  stripY_ -= above;
  if (!first.get()) first = SceneObject::HandleOf(SlotsSector::Build(*strip, symbols_, width_, iconHeight_));
  // Copies may now be stacked directly above this sector, where its extra icon would overlap the
  // last icon of the next one.
  first.get()->ShowFake(false);
  _sectors.push_back(first);
  // New copies go on top, each raising the strip by its height: the window sees no jump.
  for (int32_t i = 0; i < spins; ++i) {
    SlotsSector* copy = SlotsSector::Build(*strip, symbols_, width_, iconHeight_);
    _sectors.insert(_sectors.begin(), SceneObject::HandleOf(copy));
    // Three copies of height 400 raise the strip by 1200, which is the extra distance the run has
    // to travel down.
    stripY_ += copy->Height();
  }
  // With no copies this is the sector that stayed, so ShowSymbol keeps the same target.
  _targetSector = _sectors.front();
  _targetSector.get()->ShowFake(true);
  Layout();
  PlaceStrip();
}

void SlotLine::ShowSlotAnimation(const std::string& rewardType, float delay, float duration, int32_t spins, bool isThirdLine,
                                 std::function<void()> callback) {
  // Replaces the callback of a run that is still going, which is then not called.
  _callback = std::move(callback);
  PrepareStrip(std::max(0, spins));
  ForEachSector([](SlotsSector& s) { s.ResetView(); });
  SlotsSector* target = _targetSector.get();
  shownKey_ = rewardType;
  // The reel still has to stop somewhere, so an unknown key is logged and the first symbol takes
  // its place.
  if (target && target->IndexOf(rewardType) < 0) {
    Platform::Log::Error(kSlotReelsArea, "Couldn't find type (" + rewardType + ") in slotItemsMap");
    shownKey_ = target->slotItemsMap.empty() ? std::string() : target->slotItemsMap.front().key;
  }
  const float iconY = target ? target->GetItemPosition(shownKey_).y : 0;
  // Built after PrepareStrip, because the run must start from the raised stripY_. Negative times
  // count as 0.
  run_ = SlotReelRun{std::max(0.0f, delay), std::max(0.0f, duration), stripY_, SlotReelRun::StopY(iconY, MaskSize)};
  elapsed_ = 0;
  isThirdLine_ = isThirdLine;
  spinShown_ = spinEnded_ = stopSounded_ = false;
  // Must come before the call below, since Advance returns at once while the line is not running.
  running_ = true;
  // A run of no length stops at once.
  Advance(0);
}

void SlotLine::ShowSymbol(const std::string& rewardType) {
  // Ends a run in progress without calling its callback, so whoever waits for that run hears
  // nothing.
  running_ = false;
  _callback = nullptr;
  SlotsSector* shown = _targetSector.get() ? _targetSector.get() : (_sectors.empty() ? nullptr : _sectors.front().get());
  if (!shown) return;
  // PrepareStrip keeps the target sector, so a line that has never run needs one named here first.
  if (!_targetSector.get()) _targetSector = _sectors.front();
  // Only the showing sector stays.
  PrepareStrip(0);
  shown = _targetSector.get();
  shownKey_ = shown->IndexOf(rewardType) < 0 && !shown->slotItemsMap.empty() ? shown->slotItemsMap.front().key : rewardType;
  stripY_ = SlotReelRun::StopY(shown->GetItemPosition(shownKey_).y, MaskSize);
  PlaceStrip();
  ResetView();
}

void SlotLine::Update() { Advance(SlotReelsDeltaTime()); }

void SlotLine::Advance(float dt) {
  if (!running_) return;
  elapsed_ += dt;
  // Each stage has its own flag and fires once. One long frame may pass several thresholds, and
  // the stages then follow in this order within the same call.
  if (!spinShown_ && elapsed_ >= run_.SpinShownAt()) {
    spinShown_ = true;
    ForEachSector([](SlotsSector& s) { s.ShowSpinAnimation(); });
  }
  if (!spinEnded_ && elapsed_ >= run_.SpinEndAt()) {
    spinEnded_ = true;
    ForEachSector([](SlotsSector& s) { s.ShowSpinEndAnimation(); });
  }
  if (!stopSounded_ && elapsed_ >= run_.StopSoundAt()) {
    stopSounded_ = true;
    DialogSounds::Play(isThirdLine_ ? SoundKey::EventSlotsStopLast : SoundKey::EventSlotsStop);
  }
  stripY_ = run_.StripYAt(elapsed_, _animationCurve);
  PlaceStrip();
  if (elapsed_ < run_.StopAt()) return;
  running_ = false;
  // Sets the exact end instead of trusting the curve. It also covers a run of no length, for which
  // StripYAt has just answered fromY.
  stripY_ = run_.toY;
  PlaceStrip();
  // The callback is taken out of the member and running_ is already false, so it may start the
  // next run from inside; clearing the member afterwards would wipe that run's callback.
  if (auto done = std::exchange(_callback, nullptr)) done();
}

void SlotLine::ResetView() {
  ForEachSector([](SlotsSector& s) { s.ResetView(); });
}

std::string SlotLine::GetRandomItem(const std::vector<std::string>& excludeList) const {
  // Which sector is asked does not matter, because all are built from the same symbols_. The draw
  // uses the global source.
  const SlotsSector* first = _sectors.empty() ? nullptr : _sectors.back().get();
  return first ? first->GetRandomItem(excludeList, Platform::Random::Global()) : std::string();
}

SlotItemIcon* SlotLine::GetIcon(const std::string& rewardType) const {
  const SlotsSector* target = _targetSector.get();
  if (!target) return nullptr;
  // An unknown key answers the first icon; a sector without icons answers null.
  return target->IconAt(std::max(0, target->IndexOf(rewardType)));
}

void SlotLine::ShowWinAnimation(const std::string& rewardType, float delay) {
  SlotsSector* target = _targetSector.get();
  if (!target) return;
  target->ShowShadow();
  // An unknown key gives -1, which matches no icon, so all of them are darkened. The others darken
  // at once, while the winner waits for its delay.
  const int32_t won = target->IndexOf(rewardType);
  for (size_t i = 0; i < target->slotItemsMap.size(); ++i)
    if (SlotItemIcon* icon = target->slotItemsMap[i].icon.get()) {
      if (static_cast<int32_t>(i) == won)
        icon->ShowWinAnimation(delay);
      else
        icon->ShowShadowAnimation();
    }
}

void SlotLine::onGotEvent() {
  // Resets the target sector alone, which is the one ShowWinAnimation changed.
  if (SlotsSector* target = _targetSector.get()) target->ResetView();
}

}  // namespace Slots
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotReels)

/*
 * Builds, draws and runs the dice board's screen. Init makes the scene's parts, DelayStart sets up
 * the queues and then calls Show, which creates the field manager and gives it hooks for the
 * throw, the buttons, the bet and the tips. A press goes from the HUD through OnButton to the
 * field manager; the turn's steps come back as queued actions, which two factories turn into
 * animations that call the screen's methods and end through a done callback. Update advances the
 * dice, the flights and the waits, and LateUpdate redraws the board. Destroy takes the parts down
 * and resets the flags, so that the same screen can be opened again.
 */
#include "events/dice/DicesScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/dice/DicesActionTypes.h"
#include "events/dice/DicesConfig.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesRewardDialogs.h"
#include "events/dice/IntroducingDicesDialog.h"
#include "events/dice/TournamentViews.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/LeaguesDialogs.h"
#include "liveops/kits/tournaments/TournamentBoardTips.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "map/LevelStartManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/DrawContext.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "services/sound/SoundKey.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;
using Tillbrook::Utils::StringUtils;

constexpr const char* kDicesScreenArea = "Dices:";
constexpr Color kDicesScreenInk{0.29f, 0.18f, 0.07f, 1};
constexpr Color kDicesScreenPanel{0.99f, 0.95f, 0.84f, 0.96f};
constexpr Color kDicesScreenFrame{0.54f, 0.35f, 0.17f, 1};

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Scales the colour and leaves its alpha as it is; a k below 1 darkens.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

DialogButton* HudButton(SceneObject& parent, const std::string& action, Vector2 anchor, float x, float y, float w, float h,
                        Color color, const std::string& caption, float fontSize, Platform::TextLabel** labelOut = nullptr) {
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(parent, action, 0, 0, w, h, color, fontSize, &label);
  // The button is made at 0, 0 and then placed again against the anchor, so x and y are offsets
  // from the anchor's point and not from the parent's middle.
  FT::Place(b->gameObject(), anchor, x, y, w, h);
  if (label) label->SetText(caption);
  if (labelOut) *labelOut = label;
  return b;
}

// --- the board's own animations ---

// An animation the board's screen plays: it completes when the screen's part says it is done, and
// at once when the screen has gone.
class DicesScreenAnimation : public BaseAnimation {
 public:
  // The screen is looked up through its host handle when the animation starts, not when it was
  // made: the action may have waited in a queue while the screen was taken down. Completing at
  // once then lets the queue go on.
  void OnInitialStart() final {
    auto* screen = dynamic_cast<DicesScreen*>(screen_.get());
    if (!screen) {
      OnCompleted();
      return;
    }
    // The screen may keep this callback for many frames, in a flight or in the list of waits. The
    // weak pointer makes a late call harmless once the animation has gone, and keeps the callback
    // from owning the animation that waits for it.
    const std::weak_ptr<BaseAnimation> self = weak_from_this();
    Play(*screen, [self] {
      if (const auto s = self.lock()) s->OnCompleted();
    });
  }

 protected:
  explicit DicesScreenAnimation(DicesScreen& screen) : screen_(HostOf(&screen)) {}
  virtual void Play(DicesScreen& screen, std::function<void()> done) = 0;

 private:
  RoutineHostHandle screen_;
};

// The pointer hops to the step's cell; at once when it stands there already.
class DicesPointerStepAnimation : public DicesScreenAnimation {
 public:
  DicesPointerStepAnimation(DicesScreen& screen, int32_t cell) : DicesScreenAnimation(screen), cell_(cell) {}
  std::string_view ClassName() const override { return "DicesPointerStepAnimation"; }

 protected:
  void Play(DicesScreen& screen, std::function<void()> done) override { screen.StepTo(cell_, std::move(done)); }

 private:
  int32_t cell_;
};

// The points of a step pop up over its cell as the pointer lands there, and count on the HUD.
class AddPointsForStepAnimation : public DicesScreenAnimation {
 public:
  static constexpr const char* POINTS_POPUP = "PointsPopUp";
  AddPointsForStepAnimation(DicesScreen& screen, DicesStepData data) : DicesScreenAnimation(screen), data_(data) {}
  std::string_view ClassName() const override { return "AddPointsForStepAnimation"; }

 protected:
  void Play(DicesScreen& screen, std::function<void()> done) override {
    // Counts on from the number the HUD shows and not from the record, so a step adds just its own
    // points: 120 shown and a step of 5 give 125.
    if (DicesScreenHUD* hud = screen.hud()) hud->ShowPoints(hud->ShownPoints() + data_.points);
    const Vector2 at = screen.CellPoint(data_.cellIndex);
    // The done callback goes to the pop-up, so the step ends when the text has gone, not when the
    // counter has changed. The text rises by 90 on its way.
    screen.PopUp(at, "+" + std::to_string(data_.points), DicesScreen::kPopUpTime, at + Vector2{0, 90}, std::move(done));
  }

 private:
  DicesStepData data_;
};

// The strip after a scoring turn: the points fly to the player's plate, which counts them, then the
// plate moves to its new place.
class DicesLeaderboardUpdateAnimation : public DicesScreenAnimation {
 public:
  explicit DicesLeaderboardUpdateAnimation(DicesScreen& screen) : DicesScreenAnimation(screen) {}
  std::string_view ClassName() const override { return "DicesLeaderboardUpdateAnimation"; }

 protected:
  void Play(DicesScreen& screen, std::function<void()> done) override { screen.UpdateLeaderboard(std::move(done)); }
};

// The board's interface is ready once no dialog covers it and the strip has shown the player's
// move (the board hides none of its own); `settled`: and nothing of a turn plays any more (the
// wait before a tip).
class WaitForTheBoardAnimation : public DicesScreenAnimation {
 public:
  WaitForTheBoardAnimation(DicesScreen& screen, bool settled) : DicesScreenAnimation(screen), settled_(settled) {}
  std::string_view ClassName() const override { return "WaitForTheBoardAnimation"; }

 protected:
  void Play(DicesScreen& screen, std::function<void()> done) override { screen.WhenUncovered(std::move(done), settled_); }

 private:
  bool settled_;
};

// A cell's reward shows on the cell the pointer landed on and flies to the HUD; the turn grants it
// once it has arrived.
class DicesCellRewardAnimation : public DicesScreenAnimation {
 public:
  DicesCellRewardAnimation(DicesScreen& screen, int32_t cell, RewardData reward)
      : DicesScreenAnimation(screen), cell_(cell), reward_(std::move(reward)) {}
  std::string_view ClassName() const override { return "DicesCellRewardAnimation"; }

 protected:
  void Play(DicesScreen& screen, std::function<void()> done) override {
    DialogSounds::Play(SoundKey::EventDicesPrize);
    screen.FlyReward(reward_, screen.CellPoint(cell_), std::move(done));
  }

 private:
  int32_t cell_;
  RewardData reward_;
};

// A lap's reward rises from the board's middle and flies to the HUD.
class DicesRoundRewardAnimation : public DicesScreenAnimation {
 public:
  DicesRoundRewardAnimation(DicesScreen& screen, std::vector<RewardData> rewards)
      : DicesScreenAnimation(screen), rewards_(std::move(rewards)) {}
  std::string_view ClassName() const override { return "DicesRoundRewardAnimation"; }

 protected:
  void Play(DicesScreen& screen, std::function<void()> done) override {
    // Without a reward nothing would fly and nothing would call done, and the animation would
    // never complete.
    if (rewards_.empty()) {
      done();
      return;
    }
    // Only the first reward of the list is shown flying.
    screen.FlyReward(rewards_.front(), screen.BoardCentre(), std::move(done));
  }

 private:
  std::vector<RewardData> rewards_;
};

// Pip places on a face, in the face's own two axes (-1 to 1).
const std::vector<Vector2>& Pips(int32_t face) {
  static const std::array<std::vector<Vector2>, 7> pips = {{
      {},
      {{0, 0}},
      {{-0.5f, -0.5f}, {0.5f, 0.5f}},
      {{-0.5f, -0.5f}, {0, 0}, {0.5f, 0.5f}},
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0}, {0.5f, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
  }};
  // Entry 0 is an empty face, so faces 1 to 6 index the table directly. The clamp keeps other
  // numbers inside it: 9 draws six pips, -1 draws none.
  return pips[static_cast<size_t>(std::clamp(face, 0, 6))];
}

}  // namespace

// --- the pointer ---

void DicesCellPointer::SetPosition(Vector3 p) {
  position_ = p;
  jumping_ = false;
}

// Only notes the hop: Update moves the pointer and runs the callback on the frame it lands. The
// hop starts from where the pointer stands now.
void DicesCellPointer::JumpTo(Vector3 target, std::function<void()> callback) {
  callback_ = std::move(callback);
  from_ = position_;
  to_ = target;
  time_ = 0;
  jumping_ = true;
}

void DicesCellPointer::Update() {
  if (!jumping_) return;
  time_ += Platform::Engine::Current().time().deltaTime;
  // Held at 1, so a long frame ends the hop on the target and does not carry the pointer past it.
  const float t = std::min(1.0f, time_ / kJumpTime);
  position_ = Vector3::Lerp(from_, to_, t);
  // Replaces the interpolated height by an arc. 4t(1 - t) is 0 at both ends and 1 in the middle: a
  // quarter of the way (t = 0.25) the pointer is 0.75 of kJumpHeight above its start, at half way
  // the full height.
  position_.y = from_.y + 4 * kJumpHeight * t * (1 - t);
  if (t < 1) return;
  // The target is set exactly, without the rounding of the interpolation: StepTo compares x and z
  // for equality to see whether the pointer already stands on a cell.
  position_ = to_;
  jumping_ = false;
  // The callback is taken out before it runs, since it may start the next hop and JumpTo stores a
  // new one. jumping_ is cleared before it for the same reason: cleared afterwards, it would stop
  // that new hop.
  if (auto done = std::exchange(callback_, nullptr)) done();
}

// --- the cells ---

Vector3 Dices3DFieldCellsContainer::GetCellTransform(int32_t cellIndex) {
  // A number outside the ring falls back to cell 1, so callers get a place on the board for any
  // input, 0 included.
  if (cellIndex < 1 || cellIndex > DicesConfig::CELLS_COUNT) cellIndex = 1;
  // A square ring of seven cells a side: cell 1 at the near corner, going up the left side.
  const int32_t i = cellIndex - 1;
  const float s = kCellSize, h = 3 * kCellSize;
  // A side takes six cells and leaves its last corner to the next side, so no corner is given
  // twice. In x and z, with s the cell size: cell 1 is at (-3s, -3s), cell 7 (i = 6) at (-3s, 3s),
  // cell 13 at (3s, 3s), cell 19 at (3s, -3s), and cell 24 at (-2s, -3s), next to cell 1 again.
  if (i < 6) return {-h, 0, -h + s * static_cast<float>(i)};
  if (i < 12) return {-h + s * static_cast<float>(i - 6), 0, h};
  if (i < 18) return {h, 0, h - s * static_cast<float>(i - 12)};
  return {h - s * static_cast<float>(i - 18), 0, -h};
}

// --- the board's painter ---

void DicesBoardView::Refresh() {
  // The camera takes its measures from the rectangle as it is now, so a change of the screen's
  // size is followed at the next refresh. ToLocal and the drawing both use this camera, which
  // keeps pop-ups and flights on the cells they belong to.
  if (auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    const Platform::Rect r = rect->rect();
    // The board sits a little below the middle, under the strip.
    camera.SetScreen(r.height, {r.center().x, r.center().y + r.height * 0.02f});
  }
  MarkChanged();
}

void DicesBoardView::Draw(Platform::DrawContext& ctx) const {
  const float s = Dices3DFieldCellsContainer::kCellSize;
  // Seven cells reach 3.5 cell sizes from the middle to either side; the 0.08 leaves a rim of wood
  // around them.
  const float edge = 3.5f * s + 0.08f, depth = 0.22f;
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    const Vector2 points[4] = {camera.ToScreen(a), camera.ToScreen(b), camera.ToScreen(c), camera.ToScreen(d)};
    ctx.FillPolygon(points, 4, color);
  };
  // The board's slab: its two sides towards the camera, then its top.
  const Color wood{0.62f, 0.40f, 0.20f, 1};
  // What is filled later covers what was filled before, so the order of the calls is the picture's
  // depth: slab, meadow, cells with their gifts, shadows of the dice, then the pointer and the
  // dice.
  quad({-edge, 0, -edge}, {edge, 0, -edge}, {edge, -depth, -edge}, {-edge, -depth, -edge}, Shade(wood, 0.8f));
  quad({-edge, 0, -edge}, {-edge, 0, edge}, {-edge, -depth, edge}, {-edge, -depth, -edge}, Shade(wood, 0.65f));
  quad({-edge, 0, -edge}, {edge, 0, -edge}, {edge, 0, edge}, {-edge, 0, edge}, wood);
  // The meadow inside the ring.
  const float inner = 2.5f * s;
  quad({-inner, 0.001f, -inner}, {inner, 0.001f, -inner}, {inner, 0.001f, inner}, {-inner, 0.001f, inner},
       {0.45f, 0.70f, 0.32f, 1});
  // The cells.
  for (int32_t i = 1; i <= DicesConfig::CELLS_COUNT; ++i) {
    const Vector3 c = Dices3DFieldCellsContainer::GetCellTransform(i);
    // Half a cell's drawn width: 0.45 to each side leaves a gap of a tenth of a cell between
    // neighbours, where the wood shows.
    const float k = s * 0.45f;
    // The later tests win: a reward's colour covers the first cell's blue, and a jackpot's covers
    // a reward's. Cells count from 1 and the two arrays from 0, hence i - 1.
    Color color = i % 2 ? Color{0.97f, 0.91f, 0.76f, 1} : Color{0.92f, 0.84f, 0.66f, 1};
    if (i == 1) color = {0.60f, 0.80f, 0.95f, 1};
    if (rewardCells[static_cast<size_t>(i - 1)]) color = {0.99f, 0.80f, 0.32f, 1};
    if (jackpotCells[static_cast<size_t>(i - 1)]) color = {0.93f, 0.45f, 0.35f, 1};
    quad(c + Vector3{-k, 0.002f, -k}, c + Vector3{k, 0.002f, -k}, c + Vector3{k, 0.002f, k}, c + Vector3{-k, 0.002f, k}, color);
    if (rewardCells[static_cast<size_t>(i - 1)] || jackpotCells[static_cast<size_t>(i - 1)]) {
      // A gift on the cell: a small box with its ribbon.
      const float g = s * 0.16f;
      const Vector3 top = c + Vector3{0, 0.16f, 0};
      // Only the front, the left side and the lid are filled, as with the slab: the other sides
      // face away from the camera. The ribbon lies on the lid and so comes last.
      quad(c + Vector3{-g, 0, -g}, c + Vector3{g, 0, -g}, top + Vector3{g, 0, -g}, top + Vector3{-g, 0, -g},
           {0.80f, 0.25f, 0.30f, 1});
      quad(c + Vector3{-g, 0, -g}, c + Vector3{-g, 0, g}, top + Vector3{-g, 0, g}, top + Vector3{-g, 0, -g},
           {0.65f, 0.18f, 0.24f, 1});
      quad(top + Vector3{-g, 0, -g}, top + Vector3{g, 0, -g}, top + Vector3{g, 0, g}, top + Vector3{-g, 0, g},
           {0.92f, 0.35f, 0.38f, 1});
      quad(top + Vector3{-g * 0.25f, 0.001f, -g}, top + Vector3{g * 0.25f, 0.001f, -g}, top + Vector3{g * 0.25f, 0.001f, g},
           top + Vector3{-g * 0.25f, 0.001f, g}, {0.99f, 0.85f, 0.30f, 1});
    }
  }
  // What stands on the board, far first: the pointer and the two dice, with their shadows below.
  struct Item {
    float depth;
    int kind;  // 0 pointer, 1 and 2 the dice
  };
  std::vector<Item> items;
  const DicesCellPointer* p = pointer.get();
  if (p) items.push_back({camera.Depth(p->position()), 0});
  // The kind is the die's index plus one, because 0 stands for the pointer; the drawing loop takes
  // the one off again.
  if (dice)
    for (int d = 0; d < 2; ++d) items.push_back({camera.Depth(dice->shown()[static_cast<size_t>(d)].position), d + 1});
  // A greater depth is farther from the camera. Sorted this way, the nearer of two things that
  // overlap is drawn over the farther one, whichever way the pointer passes the dice.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  const float ppu = camera.PixelsPerUnit();
  if (dice)
    for (const DiceShown& die : dice->shown()) {
      // Both shadows go down before either die is drawn, so the shadow of one die never darkens
      // the other.
      if (!die.shadowShown) continue;
      const Vector2 at = camera.ToScreen(die.shadow);
      const float w = 0.42f * ppu * die.shadowLook.scale;
      ctx.FillEllipse({at.x - w * 0.5f, at.y - w * 0.3f, w, w * 0.6f}, {0.1f, 0.08f, 0.05f, 0.45f * die.shadowLook.alpha});
    }
  for (const Item& item : items) {
    if (item.kind > 0) {
      DrawDie(ctx, dice->shown()[static_cast<size_t>(item.kind - 1)]);
      continue;
    }
    const Vector3 base = p->position();
    // The shadow stays on the board at height 0 while the body below is drawn from the pointer's
    // own height, so a hop shows as a gap between the two.
    const Vector2 ground = camera.ToScreen({base.x, 0, base.z});
    const float w = 0.3f * ppu;
    ctx.FillEllipse({ground.x - w * 0.5f, ground.y - w * 0.28f, w, w * 0.56f}, {0.1f, 0.08f, 0.05f, 0.35f});
    const Vector2 foot = camera.ToScreen(base + Vector3{0, 0.02f, 0});
    const Vector2 tip = camera.ToScreen(base + Vector3{0, 0.42f, 0});
    const Vector2 body[3] = {{foot.x - w * 0.42f, foot.y}, {foot.x + w * 0.42f, foot.y}, tip};
    ctx.FillEllipse({foot.x - w * 0.42f, foot.y - w * 0.16f, w * 0.84f, w * 0.32f}, {0.20f, 0.45f, 0.80f, 1});
    ctx.FillPolygon(body, 3, {0.25f, 0.55f, 0.92f, 1});
    ctx.FillEllipse({tip.x - w * 0.26f, tip.y - w * 0.22f, w * 0.52f, w * 0.52f}, {0.35f, 0.65f, 0.98f, 1});
  }
  // The board only draws; an empty hit area leaves presses to the buttons and the trophy.
  ctx.SetHitArea({0, 0, 0, 0});
}

void DicesBoardView::DrawDie(Platform::DrawContext& ctx, const DiceShown& die) const {
  // Half the die's edge. The die's position is the point on which it stands, so the middle lies
  // this much higher.
  const float h = 0.17f;
  const Vector3 centre = die.position + Vector3{0, h, 0};
  const Vector3 eye = camera.TowardsCamera();
  const float ppu = camera.PixelsPerUnit();
  for (int32_t face = 1; face <= 6; ++face) {
    // A cube's faces that look towards the camera never cover one another, so leaving out the ones
    // turned away is enough and the faces need no sorting. The small limit also drops a face seen
    // almost edge on, which would be a sliver.
    const Vector3 n = GameDice::FaceNormal(face);
    const Vector3 normal = die.turn.Apply(n);
    const float facing = Dot(normal, eye);
    if (facing <= 0.02f) continue;
    // Two axes that lie in the face. They start as x and z, right for a face whose normal is y;
    // for a normal along x the first becomes y, for one along z the second does. Neither may run
    // along the normal, or the face would shrink to a line.
    Vector3 u{1, 0, 0}, v{0, 0, 1};
    if (std::fabs(n.x) > 0.5f) u = {0, 1, 0};
    if (std::fabs(n.z) > 0.5f) v = {0, 1, 0};
    const Vector3 wu = die.turn.Apply(u) * h, wv = die.turn.Apply(v) * h, wn = normal * h;
    const Vector2 corners[4] = {camera.ToScreen(centre + wn - wu - wv), camera.ToScreen(centre + wn + wu - wv),
                                camera.ToScreen(centre + wn + wu + wv), camera.ToScreen(centre + wn - wu + wv)};
    // A face looking straight up gets 0.72 + 0.28 = 1; faces looking sideways or down get 0.72.
    // The turned normal is used, so the light changes while the die rolls.
    const float light = 0.72f + 0.28f * std::clamp(normal.y, 0.0f, 1.0f);
    ctx.FillPolygon(corners, 4, Shade({0.99f, 0.98f, 0.95f, 1}, light));
    // Pips are drawn as circles, so they shrink as the face turns away: full size at a facing of
    // 1, 0.6 + 0.4 x 0.5 = 0.8 of it at 0.5.
    const float pip = 0.055f * ppu * (0.6f + 0.4f * facing);
    for (const Vector2& at : Pips(face)) {
      // The 1.01 lifts the pips just off the face. The 1.1 spreads them: a pip at 0.5 lies 0.55 of
      // the half edge from the face's middle.
      const Vector2 q = camera.ToScreen(centre + wn * 1.01f + wu * (at.x * 1.1f) + wv * (at.y * 1.1f));
      ctx.FillEllipse({q.x - pip * 0.5f, q.y - pip * 0.5f, pip, pip},
                      face == 1 ? Color{0.80f, 0.15f, 0.15f, 1} : kDicesScreenInk);
    }
  }
}

// --- the league trophy ---

TournamentLeagues3DContainer* TournamentLeagues3DContainer::Build(SceneObject& parent) {
  auto root = FT::Ui(&parent, "TournamentLeagues3DContainer");
  FT::Place(*root, 0, 0, 120, 150);
  auto* trophy = root->AddComponent<TournamentLeagues3DContainer>();
  // A cup per league, in the league's own metal: its bowl, its stem and its foot.
  static constexpr std::array<Color, 5> kMetal{{{0.62f, 0.42f, 0.22f, 1},
                                                {0.80f, 0.50f, 0.25f, 1},
                                                {0.78f, 0.80f, 0.84f, 1},
                                                {0.98f, 0.80f, 0.22f, 1},
                                                {0.55f, 0.88f, 0.98f, 1}}};
  // All the cups are made here, hidden, and Show switches one on. The index is the league's number
  // as Show casts it, so the colours must keep the order of LeagueType's values.
  for (size_t i = 0; i < kMetal.size(); ++i) {
    auto cup = FT::Ui(root.get(), "League" + std::to_string(i));
    FT::Stretch(*cup);
    auto bowl = FT::Ui(cup.get(), "Bowl");
    FT::Place(*bowl, 0, 28, 96, 84);
    FT::Shape(*bowl, kMetal[i], 40, true)->SetOutline(4, Shade(kMetal[i], 0.6f));
    auto stem = FT::Ui(cup.get(), "Stem");
    FT::Place(*stem, 0, -30, 22, 44);
    FT::Shape(*stem, Shade(kMetal[i], 0.85f), 6, true);
    auto foot = FT::Ui(cup.get(), "Foot");
    FT::Place(*foot, 0, -58, 76, 22);
    FT::Shape(*foot, Shade(kMetal[i], 0.75f), 8, true)->SetOutline(3, Shade(kMetal[i], 0.5f));
    auto star = FT::Ui(cup.get(), "Star");
    FT::Place(*star, 0, 30, 34, 34);
    FT::Shape(*star, {1, 1, 1, 0.85f}, 17, false);
    trophy->imageMap_[i] = cup->handle();
    cup->SetActive(false);
  }
  // The press finds the trophy through a handle, so one that arrives after the trophy has gone
  // does nothing.
  root->AddComponent<Platform::Button>()->onClick.Add([h = SceneObject::HandleOf(trophy)] {
    if (TournamentLeagues3DContainer* t = h.get()) t->ShowLeaguesDialog();
  });
  return trophy;
}

// Show and ShowLeaguesDialog do nothing until this has run. It also unlocks the trophy, so a lock
// that should hold must be set again afterwards, as DicesScreen::Show does.
void TournamentLeagues3DContainer::Init(std::function<std::shared_ptr<IBaseDialogMediator>()> makeLeaguesDialog) {
  make_ = std::move(makeLeaguesDialog);
  locked_ = false;
  isInited_ = true;
}

void TournamentLeagues3DContainer::Show(LeagueType leagueType) {
  if (!isInited_) return;
  shown_ = leagueType;
  // A league outside the row of cups shows the nearest end of the row, so one cup is chosen for
  // any value.
  const int32_t index = std::clamp(static_cast<int32_t>(leagueType), 0, static_cast<int32_t>(imageMap_.size()) - 1);
  for (size_t i = 0; i < imageMap_.size(); ++i)
    if (SceneObject* o = imageMap_[i].get()) o->SetActive(static_cast<int32_t>(i) == index);
}

void TournamentLeagues3DContainer::ShowLeaguesDialog() {
  if (!isInited_ || locked_ || !make_) return;
  // One leagues' dialog at a time: the one opened before is still on its way or on screen.
  if (BaseDialog* open = mediator_ ? mediator_->GetDialog() : nullptr; open && !open->IsClosed()) return;
  ActionManager* queue = UiServices::mainActionManager.get();
  mediator_ = make_();
  // The maker may have no dialog to give (the event has gone, or has no leagues). Nothing is
  // queued then, and the next press asks again.
  if (!mediator_ || !queue) return;
  ShowDialogAnimation::Data data;
  data.mediator = mediator_;
  data.debugFrom = ClassName();
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void TournamentLeagues3DContainer::Destroy() {
  // The maker is dropped together with the flag, so a press that still arrives finds nothing to
  // open.
  make_ = nullptr;
  mediator_.reset();
  isInited_ = false;
}

// --- the HUD ---

DicesScreenHUD* DicesScreenHUD::Build(SceneObject& canvas) {
  auto root = FT::Ui(&canvas, "DicesUiContent");
  FT::Stretch(*root);
  auto* hud = root->AddComponent<DicesScreenHUD>();
  // The top bar: back, the tickets, the run's points, the time left.
  auto top = FT::Ui(root.get(), "TopBar");
  FT::Place(*top, {0.5f, 1}, 0, -90, 1060, 160);
  FT::Shape(*top, kDicesScreenPanel, 40, false)->SetOutline(6, kDicesScreenFrame);
  // The HUD keeps its parts as handles, and its methods look each one up when they need it.
  hud->backButton = SceneObject::HandleOf(HudButton(*top, kBackAction, {0, 0.5f}, 100, 0, 170, 110, {0.85f, 0.45f, 0.20f, 1},
                                                    StringUtils::Localize("dices_board_back"), 40));
  hud->infoButton =
      SceneObject::HandleOf(HudButton(*top, kInfoAction, {1, 0.5f}, -60, 0, 90, 90, {0.3f, 0.52f, 0.72f, 1}, "i", 52));
  auto tickets = FT::Ui(top.get(), "Tickets");
  FT::Place(*tickets, -60, 28, 380, 60);
  hud->_ticketsText = SceneObject::HandleOf(FT::Label(*tickets, "", 42, kDicesScreenInk, true));
  auto points = FT::Ui(top.get(), "PointCounter");
  FT::Place(*points, -60, -32, 380, 56);
  hud->_pointsText = SceneObject::HandleOf(FT::Label(*points, "", 38, kDicesScreenInk));
  hud->pointCounter = points->handle();
  auto timer = FT::Ui(top.get(), "Timer");
  FT::Place(*timer, 250, 0, 300, 60);
  hud->_timerText = SceneObject::HandleOf(FT::Label(*timer, "", 34, {0.40f, 0.30f, 0.20f, 1}));
  // The bottom: the bet and its price, the throw (or the way to more tickets).
  auto bottom = FT::Ui(root.get(), "BottomBar");
  FT::Place(*bottom, {0.5f, 0}, 0, 170, 1060, 300);
  FT::Shape(*bottom, kDicesScreenPanel, 40, false)->SetOutline(6, kDicesScreenFrame);
  auto price = FT::Ui(bottom.get(), "BetValue");
  FT::Place(*price, 0, 100, 900, 64);
  hud->_betValueText = SceneObject::HandleOf(FT::Label(*price, "", 40, kDicesScreenInk, true));
  hud->betValue = price->handle();
  Platform::TextLabel* betLabel = nullptr;
  hud->bet = SceneObject::HandleOf(
      HudButton(*bottom, kBetAction, {0.5f, 0.5f}, -250, -40, 330, 150, {0.3f, 0.52f, 0.72f, 1}, "X1", 56, &betLabel));
  hud->_betButtonValueText = SceneObject::HandleOf(betLabel);
  hud->buttonThrow =
      SceneObject::HandleOf(HudButton(*bottom, kThrowAction, {0.5f, 0.5f}, 200, -40, 440, 150, {0.36f, 0.69f, 0.26f, 1},
                                      StringUtils::Localize("dices_board_throw_button"), 56));
  // In the throw's place while the tickets pay no throw: a level to win more.
  hud->buttonGetMore =
      SceneObject::HandleOf(HudButton(*bottom, kGetMoreAction, {0.5f, 0.5f}, 200, -40, 440, 150, {0.93f, 0.62f, 0.22f, 1},
                                      StringUtils::Localize("dices_board_get_more"), 36));
  // This button and the throw share one place, so exactly one of them may be active. The throw
  // starts, and ShowThrow swaps them.
  hud->buttonGetMore.get()->gameObject().SetActive(false);
  // Pop-ups and flights go over everything.
  auto overlay = FT::Ui(root.get(), "Overlay");
  FT::Stretch(*overlay);
  hud->Overlay = overlay->handle();
  // Comes after the last button is made: it goes through the handles as they are now, and a button
  // made later would not be heard.
  hud->Subscribe();
  return hud;
}

// The one list that both the subscription and the lock go through: a new button left out of it
// would neither report its presses nor be held during a turn. An entry is null when its button has
// gone, so callers test each.
std::vector<DialogButton*> DicesScreenHUD::Buttons() const {
  return {buttonThrow.get(), bet.get(), backButton.get(), infoButton.get(), buttonGetMore.get()};
}

// All the buttons report through the one OnButtonAction, told apart by their action strings. The
// subscriptions are stored in the HUD beside the callbacks that use it.
void DicesScreenHUD::Subscribe() {
  for (DialogButton* b : Buttons())
    if (b) subscriptions_.push_back(b->OnClicked.Subscribe([this](const std::string& action) { OnButtonAction.Invoke(action); }));
}

void DicesScreenHUD::UpdateBetView(int32_t currentBet, int32_t betCurrencyValue) {
  FT::SetText(_betButtonValueText, "X" + std::to_string(currentBet));
  FT::SetText(_betValueText, LocalizeFormat("dices_board_bet", "Bet x{0} · {1} tickets",
                                            {std::to_string(currentBet), StringUtils::ConvertToMoneyFormat(betCurrencyValue)}));
}

void DicesScreenHUD::ShowThrow(bool canThrow) {
  if (DialogButton* b = buttonThrow.get()) b->gameObject().SetActive(canThrow);
  if (DialogButton* m = buttonGetMore.get()) m->gameObject().SetActive(!canThrow);
}

bool DicesScreenHUD::ThrowShown() const {
  const DialogButton* b = buttonThrow.get();
  return b && b->gameObject().activeSelf();
}

// Holds one flag only, with no count of who asked. A caller that frees the buttons must therefore
// have made sure that no other reason for the lock remains.
void DicesScreenHUD::LockButtons(bool isLock) {
  locked_ = isLock;
  for (DialogButton* b : Buttons())
    if (Platform::Button* button = b ? b->button() : nullptr) button->SetInteractable(!isLock);
}

void DicesScreenHUD::ShowTickets(int32_t tickets) {
  FT::SetText(_ticketsText, LocalizeFormat("dices_board_tickets", "Tickets: {0}", {std::to_string(tickets)}));
}

void DicesScreenHUD::ShowPoints(int32_t points) {
  // Kept beside the text, since a step's animation adds its points to the number shown.
  shownPoints_ = points;
  FT::SetText(_pointsText, LocalizeFormat("dices_board_points", "Points: {0}", {std::to_string(points)}));
}

// Time below zero is shown as 0 seconds.
void DicesScreenHUD::UpdateTime(int64_t seconds) {
  FT::SetText(
      _timerText,
      LocalizeFormat("decor_time_left", "Ends in {0}",
                     {StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)))}));
}

// --- the factories ---

AnimationPtr DicesFieldAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  // The class of the action, not its type string, decides what belongs to the field's queue: a
  // timed callback is handled below only when it comes as a DicesFieldAction. Other actions get an
  // empty animation.
  if (!screen_ || !action || !dynamic_cast<const DicesFieldAction*>(action.get())) return std::make_shared<DummyAnimation>();
  const std::string& type = action->Type();
  // A type whose data is not of the expected kind falls through the tests to the empty animation
  // at the end, so an action with unexpected data gets no part of the board to move.
  if (type == DicesActionTypes::DICES_POINTER_STEP)
    if (const auto* d = action->DataAs<DicesStepData>())
      return std::make_shared<DicesPointerStepAnimation>(*screen_, d->cellIndex);
  if (type == DicesActionTypes::DICES_STEP_REWARD)
    if (const auto* d = action->DataAs<DicesStepData>()) return std::make_shared<AddPointsForStepAnimation>(*screen_, *d);
  if (type == DicesActionTypes::DICES_ROUND_REWARD)
    if (const auto* d = action->DataAs<std::vector<RewardData>>())
      return std::make_shared<DicesRoundRewardAnimation>(*screen_, *d);
  if (type == FXAction::TIME_INTERVAL_CALLBACK)
    if (const auto* d = action->DataAs<TimeIntervalCallbackAnimation::Data>())
      return std::make_shared<TimeIntervalCallbackAnimation>(*d, screen_->Host());
  return std::make_shared<DummyAnimation>();
}

// The board's own answers come first and the shared factory takes whatever is left, including a
// known type whose data does not fit. Once Destroy has cleared the screen, the board's tests all
// fail.
AnimationPtr FXDicesAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  // The level start that "get more tickets" asked for: later steps wait until its dialogs are done.
  if (screen_ && action && action->Type() == LevelStartManager::SHOW_LEVEL_START)
    if (const auto* d = action->DataAs<ShowDialogAnimation::Data>())
      return std::make_shared<ShowQueuedDialogAnimation>(*d, nullptr);
  // The wait is not for a settled board here. It runs in the effects queue, which Playing counts,
  // so a wait until nothing plays would be waiting for itself and never end.
  if (screen_ && action && action->Type() == FXAction::WAIT_FOR_UI && dynamic_cast<const FXAction*>(action.get()))
    return std::make_shared<WaitForTheBoardAnimation>(*screen_, false);
  if (screen_ && action && action->Type() == DicesActionTypes::SHOW_LEADERBOARD_UPDATE)
    return std::make_shared<DicesLeaderboardUpdateAnimation>(*screen_);
  if (screen_ && action && action->Type() == DicesActionTypes::DICES_CELL_REWARD)
    if (const auto* d = action->DataAs<std::pair<int32_t, RewardData>>())
      return std::make_shared<DicesCellRewardAnimation>(*screen_, d->first, d->second);
  return shared_ ? shared_->CreateAnimationByAction(action) : std::make_shared<DummyAnimation>();
}

void FXDicesAnimationFactory::Destroy() {
  // Cleared first, so no animation made from now on can refer to the screen.
  screen_ = nullptr;
  if (shared_) shared_->Destroy();
}

// --- the screen ---

void DicesScreen::RegisterScene(DicesScreenServices services) {
  DicesRewardDialogTemplates::Register();
  IntroducingDicesDialogTemplates::Register();
  // The services are copied into the callback, so each screen made for the scene gets its own copy
  // and the caller's need not live on.
  RegisterBoardScene<DicesScreen>(kSceneName, [services](DicesScreen& screen) { screen.services_ = services; });
}

DicesScreen::~DicesScreen() = default;

std::shared_ptr<DicesManager> DicesScreen::Dices() const { return services_.dices ? services_.dices() : nullptr; }

RoutineHostHandle DicesScreen::Host() { return HostOf(this); }

Platform::Routine DicesScreen::Init() {
  {
    auto base = BaseScreen::Init();
    co_await base;
  }
  if (!ShowOwnUi()) co_return;
  // A visit after an earlier one builds anew.
  if (SceneObject* old = boardHolder_.get()) SceneObject::Destroy(old);
  if (DicesScreenHUD* old = hud_.get()) SceneObject::Destroy(&old->gameObject());
  const auto dices = Dices();
  config_ = services_.config ? services_.config() : nullptr;
  DicesBoardServices board = services_.board ? services_.board() : DicesBoardServices{};
  // The record itself is asked for, not just the function that gives it: without one there is no
  // run, and the board would have no cell and no balance to show.
  if (!dices || !config_ || !board.record || !board.record()) {
    // Set before the wait, because DelayStart, Update and LateUpdate look at this flag to leave a
    // board that was never built alone. Destroy clears it for the next visit.
    IsInitBroken = true;
    Platform::Log::Error(kDicesScreenArea, "the board cannot open: no running dice run; back to the map");
    co_await Platform::Seconds{0.2f};
    BackToMap();
    co_return;
  }
  BuildBoard();
  co_await Platform::NextFrame{};
}

void DicesScreen::BuildBoard() {
  SceneObject& ui = uiRoot_.get()->gameObject();
  auto holder = FT::Ui(&ui, "Dices3dContent");
  FT::Stretch(*holder);
  FT::Shape(*holder, {0.30f, 0.55f, 0.75f, 1}, 0, false);
  boardHolder_ = holder->handle();
  auto boardObject = FT::Ui(holder.get(), "Board");
  FT::Stretch(*boardObject);
  auto* view = boardObject->AddComponent<DicesBoardView>();
  view->SetRaycastTarget(false);
  view_ = SceneObject::HandleOf(view);
  auto pointerObject = SceneObject::Create("DicesCellPointer", holder.get());
  pointer_ = SceneObject::HandleOf(pointerObject->AddComponent<DicesCellPointer>());
  view->pointer = pointer_;
  // The view keeps a plain pointer to a member of the screen, so it must not draw after the screen
  // has gone. The assignment to player_ further down changes the object in place and leaves this
  // pointer good.
  view->dice = &player_;
  trophy_ = SceneObject::HandleOf(TournamentLeagues3DContainer::Build(*holder));
  // Cells outside the ring are passed over: their index would fall outside the two arrays.
  for (const DiceCellReward& cell : config_->_cellRewards)
    if (cell.cellIndex >= 1 && cell.cellIndex <= DicesConfig::CELLS_COUNT) {
      // More than one reward makes a jackpot whatever the type says, so a cell of another type
      // with two rewards gets the jackpot's colour too.
      const bool jackpot = cell.cellRewardType == DiceCellRewardType::Jackpot || cell.rewards.size() > 1;
      (jackpot ? view->jackpotCells : view->rewardCells)[static_cast<size_t>(cell.cellIndex - 1)] = true;
    }
  strip_ = SceneObject::HandleOf(BaseTournamentLeaderboard::Build(ui, -330, 1060, 300));
  // This callback and the HUD's below hold the screen itself. They rely on Destroy, which removes
  // the strip and the HUD with the rest of the visit.
  strip_.get()->OnClick.Add([this] { ShowLeaderboard(); });
  strip_.get()->OnShowPlaceRewardClick.Add([this](Vector2 at, int32_t place) { ShowPlaceRewards(at, place); });
  hud_ = SceneObject::HandleOf(DicesScreenHUD::Build(ui));
  hud_.get()->OnButtonAction.Add([this](const std::string& action) { OnButton(action); });
  // Only possible once the HUD is built, since the flights and pop-ups are drawn in its overlay.
  flights_.SetOverlay(hud_.get()->Overlay);
  // The dice wait in the middle before the first throw, 6 and 6 up (the board's promise).
  player_ = DiceThrowPlayer{};
  player_.ShowAtRest({-0.3f, 0, 0.1f}, {0.3f, 0, -0.1f});
}

Platform::Routine DicesScreen::DelayStart() {
  co_await Platform::EndOfFrame{};
  // From here Update and LateUpdate may run. Update also waits for the field manager, which Show
  // makes last of all.
  SetInitialized(true);
  if (IsInitBroken) co_return;
  // The board's first-time tips wait for the board to settle.
  MakeQueues(
      services_.common, std::make_shared<FXDicesAnimationFactory>(*this, std::make_shared<FXAnimationFactory>(HostOf(this))),
      hud_.get() ? hud_.get()->Overlay : Platform::Handle<SceneObject>{},
      [self = SceneObject::HandleOf(this)]() -> AnimationPtr {
        // This wait may be asked for later, so the screen is found through its handle; without a
        // screen there is no wait.
        DicesScreen* screen = self.get();
        return screen ? std::make_shared<WaitForTheBoardAnimation>(*screen, true) : nullptr;
      },
      [this](ActionManager* queue) {
        // A manager from before is taken down first, so that two of them never answer the same
        // steps. The new one is tied to the action queue before it starts; without a queue it
        // starts with nothing to play.
        if (dicesFieldAnimationManager_) dicesFieldAnimationManager_->Destroy();
        dicesFieldAnimationManager_ =
            std::make_unique<DicesFieldAnimationManager>(nullptr, std::make_shared<DicesFieldAnimationFactory>(*this));
        if (queue) dicesFieldAnimationManager_->Init(*queue);
        dicesFieldAnimationManager_->Start();
      });
  // An offer due as the board opens comes before the board's first tip, which waits for it to go.
  OpenOffers(services_.common.offers);
  // The queues must stand before this: the field manager made in Show posts its steps and tips to
  // them.
  Show();
}

void DicesScreen::Show() {
  BaseScreen::Show();
  DicesBoardServices services = services_.board ? services_.board() : DicesBoardServices{};
  DicesUserData* record = services.record ? services.record() : nullptr;
  // The board seen is the event introduced: its starting flow is over for the run. The player's
  // first look at the board ever shows the introduction's splash over it.
  if (record) {
    if (services.isLearned && services.learn && !services.isLearned(Knowledge::DICES_INTRODUCING_DIALOG)) {
      // Booked as learned before the splash is on screen, so the splash comes up once even if the
      // player leaves at that moment. It is only prepared here and opens near the end of Show,
      // over a board that is already filled.
      services.learn(Knowledge::DICES_INTRODUCING_DIALOG);
      intro_ = std::make_shared<IntroducingDicesDialogMediator>();
    }
    // The record is changed and reported on the run's first look only; later visits leave it as it
    // is.
    if (!record->introShowed) {
      record->introShowed = true;
      record->Notify();
    }
  }
  if (services.lookedAt) services.lookedAt();
  // A throw the tickets cannot pay: the first of the session is told on (the sales may answer it
  // with an offer; without one the rules say how tickets are won, and the board stays); every later
  // one shows the rules and goes back to the map.
  services.notEnoughTickets = [this, told = std::move(services.notEnoughTickets)](bool firstTime) {
    // The callback that stood in this field before: it was moved into the lambda as the lambda was
    // made, so this calls the game's own answer and not the wrapper again.
    if (told) told(firstTime);
    if (!firstTime) {
      RefuseAThrowWithoutTickets();
      return;
    }
    ExplainUnlessOffered([this] { ShowRules(true); });
  };
  DicesFieldManager::ViewHooks hooks;
  hooks.fieldQueue = true;
  // Without tips the hook stays empty. The two lesson functions are copied here because the
  // services are moved into the field manager further down.
  if (services_.common.tips)
    hooks.teach = [this, isLearned = services.isLearned, learned = services.tipLearned](const std::vector<Knowledge>& lessons,
                                                                                        float pause, std::function<void()> shown,
                                                                                        std::function<void()> ended) {
      Teach(lessons, pause, isLearned, learned, std::move(shown), std::move(ended));
    };
  hooks.showThrow = [this](bool can) {
    if (DicesScreenHUD* h = hud_.get()) h->ShowThrow(can);
  };
  hooks.lockButtons = [this](bool lock) {
    // Two locks meet here, the field's during a turn and the screen's own, set by LockUI. Either
    // one holds the buttons, so the end of a turn cannot free them once the run is over.
    if (DicesScreenHUD* h = hud_.get()) h->LockButtons(lock || locked_);
    if (TournamentLeagues3DContainer* t = trophy_.get()) lock || locked_ ? t->Lock() : t->Unlock();
  };
  hooks.updateBet = [this](int32_t bet, int32_t price) {
    if (DicesScreenHUD* h = hud_.get()) h->UpdateBetView(bet, price);
  };
  hooks.playThrow = [this](int32_t first, int32_t second) { PlayThrow(first, second); };
  // The services and the hooks are moved away here; what is needed after this line, such as the
  // record, was taken out before.
  field_ = std::make_unique<DicesFieldManager>(std::move(services), config_, std::move(hooks));
  // A record without a cell yet starts on cell 1. From here on shownCell_ follows the pointer on
  // screen and changes only as it lands.
  shownCell_ = record && record->currentCellIndex >= 1 ? record->currentCellIndex : 1;
  if (DicesCellPointer* p = pointer_.get()) cells_.Init(*p, shownCell_);
  if (DicesScreenHUD* h = hud_.get()) {
    h->ShowTickets(record ? record->currentCollectedCurrency : 0);
    h->ShowPoints(record ? record->currentCollectedPoints : 0);
  }
  // Comes after the HUD and the pointer show the record, since the hooks it may call write over
  // those values.
  field_->Show();
  if (TournamentLeagues3DContainer* trophy = trophy_.get()) {
    // The trophy keeps this maker for the whole visit, so it holds the event weakly and looks up
    // the leagues at each press. A run that has gone gives no dialog.
    const std::weak_ptr<DicesManager> weak = Dices();
    trophy->Init([weak]() -> std::shared_ptr<IBaseDialogMediator> {
      const auto d = weak.lock();
      if (!d || !d->Leagues()) return nullptr;
      return std::make_shared<LeaguesInfoDialogMediator>([weak]() -> std::shared_ptr<UserLeagueData> {
        const auto t = weak.lock();
        return t && t->Leagues() ? t->Leagues()->Data() : nullptr;
      });
    });
    const auto d = Dices();
    const auto league = d && d->Leagues() ? d->Leagues()->Data() : nullptr;
    trophy->Show(league ? league->currentLeague : LeagueType::Wood);
    // Init has just unlocked the trophy, so a lock taken by the field's Show above is put back on.
    if (field_->ButtonsLocked() || locked_) trophy->Lock();
  }
  ShowStrip();
  DialogFramework::SendAnalytics(OpenDialogEvent("DicesScreen", false, DialogFramework::ActiveSceneName()));
  Platform::Log::Info(kDicesScreenArea, "the board opens on cell " + std::to_string(shownCell_));
  if (intro_) intro_->ShowForcedDialog();
  const auto dices = Dices();
  // A run with less than a second left opens with its buttons held; the next Update then pays it
  // and shows its ending.
  LockUI(!dices || dices->GetCurrentMetaGameEventTimer() < 1);
}

std::vector<LeaderboardItemData> DicesScreen::Rows() const {
  const auto dices = Dices();
  return dices ? MakeLeaderboardDialogData(*dices, false).rows : std::vector<LeaderboardItemData>{};
}

void DicesScreen::ShowStrip() {
  BaseTournamentLeaderboard* strip = strip_.get();
  const auto dices = Dices();
  BaseTournamentDataItem* record = dices ? dices->TournamentRecord() : nullptr;
  if (!strip || !record) return;
  // The strip gets the place and points the player saw last, to start from there. They are read
  // before the record is told that the board was shown; turned round, the strip could start from
  // the new place and have no move to show.
  strip->Show(Rows(), record->lastShownLBPlace, record->lastShownLBPoints);
  record->OnShowInLeaderboard();
  record->Notify();
}

void DicesScreen::UpdateLeaderboard(std::function<void()> done) {
  // Counts as playing until the plate has moved, which keeps a tip from coming up in between. It
  // is cleared before done is called, so whatever done starts finds the strip at rest.
  updatingStrip_ = true;
  UpdateStripAfterScoring(
      strip_,
      [this]() -> BaseTournamentDataItem* {
        const auto d = Dices();
        // The record and the rows are passed as functions and asked for anew, because the run may
        // change or go while the points are in flight.
        return d ? d->TournamentRecord() : nullptr;
      },
      [this] { return Rows(); }, flights_, CellPoint(shownCell_), StripPoint(), kFlightTime,
      [this, done = std::move(done)] {
        updatingStrip_ = false;
        done();
      });
}

Vector2 DicesScreen::CellPoint(int32_t cellIndex) const {
  const DicesBoardView* view = view_.get();
  // A point 0.3 above the cell, as the view's camera shows it, so that texts and rewards start
  // over the cell and not on its floor.
  return view ? view->ToLocal(Dices3DFieldCellsContainer::GetCellTransform(cellIndex) + Vector3{0, 0.3f, 0}) : Vector2{};
}

Vector2 DicesScreen::StripPoint() const {
  const BaseTournamentLeaderboard* strip = strip_.get();
  auto* rect = strip ? strip->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  const Platform::Canvas* canvas = uiRoot_.get();
  auto* canvasRect = canvas ? canvas->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  if (!rect || !canvasRect) return {};
  // The strip's position counts down from the canvas's top edge, and half the height turns it into
  // an offset from the middle: a canvas 1920 high with the strip at -330 gives 960 - 330 = 630.
  return {0, canvasRect->rect().height * 0.5f + rect->anchoredPosition().y};
}

void DicesScreen::PopUp(Vector2 at, const std::string& text, float seconds, Vector2 to, std::function<void()> onGone) {
  flights_.PopUp(at, text, seconds, to, std::move(onGone));
}

Vector2 DicesScreen::BoardCentre() const {
  const DicesBoardView* view = view_.get();
  return view ? view->ToLocal({0, 0.6f, 0}) : Vector2{};
}

void DicesScreen::FlyReward(const RewardData& reward, Vector2 from, std::function<void()> onArrived) {
  // Tickets fly to the tickets, anything else to the top bar's corner.
  const Platform::Canvas* canvas = uiRoot_.get();
  auto* canvasRect = canvas ? canvas->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  // These numbers repeat places in DicesScreenHUD::Build and must change with them: the top bar is
  // 90 below the edge and the ticket counter at (-60, 28) inside it. On a canvas 1920 high, top is
  // 960 - 90 = 870, so tickets fly to (-60, 898) and other rewards to (330, 870).
  const float top = canvasRect ? canvasRect->rect().height * 0.5f - 90 : 800;
  const Vector2 to = reward.RewardType == RewardTypes::tournamentCurrency ? Vector2{-60, top + 28} : Vector2{330, top};
  flights_.FlyReward(reward, from, to, 1.0f, std::move(onArrived));
}

void DicesScreen::StepTo(int32_t cellIndex, std::function<void()> callback) {
  DicesCellPointer* p = pointer_.get();
  const Vector3 target = Dices3DFieldCellsContainer::GetCellTransform(cellIndex);
  // Without a pointer the step still calls back, or its animation would never end.
  if (!p) {
    callback();
    return;
  }
  const Vector3 at = p->position();
  // Exact comparison works because both values come from GetCellTransform: a hop ends on its
  // target without rounding. A step to the cell the pointer is on plays no hop and no sound.
  if (at.x == target.x && at.z == target.z) {
    p->SetPosition(target);
    shownCell_ = cellIndex;
    callback();
    return;
  }
  DialogSounds::Play(SoundKey::EventDicesStep);
  p->JumpTo(target, [this, cellIndex, callback = std::move(callback)] {
    // Changed on landing and before the callback, since what follows, such as the flight to the
    // strip, starts from this cell.
    shownCell_ = cellIndex;
    callback();
  });
}

void DicesScreen::PlayThrow(int32_t first, int32_t second) {
  const DiceThrowAnimationData* recorded = throws_.GetRandomAnimation(Platform::Random::Global());
  // The random part is only the way the dice roll; the numbers they end on are the two passed in.
  // If there is no recorded throw the dice stay where they are, and the sound and the wait go on
  // as usual.
  if (recorded) player_.PlayThrow(*recorded, first, second);
  DialogSounds::Play(SoundKey::EventDicesDiceThrow);
  dropSound_ = 0.55f;
  // The pointer waits for the dice to come to rest.
  throwWait_ = throws_.rollAnimationWaitTime;
  // Steps already posted must not move the pointer while the dice roll, so the field's queue
  // stands still until Update starts it again. Update does so on the frame the wait runs out, so
  // the wait time has to be above 0.
  if (dicesFieldAnimationManager_) dicesFieldAnimationManager_->Stop();
  Platform::Log::Info(kDicesScreenArea, "the dice are thrown: " + std::to_string(first) + " and " + std::to_string(second));
}

namespace {
// A queue between two actions plays nothing but still has some waiting, so both are asked. A
// missing queue counts as idle.
template <class Queue>
bool Queued(const Queue& queue) {
  return queue && (queue->IsPlaying() || !queue->GetAwaitActions().empty());
}
}  // namespace

// The learning queue is left out: a tip waits there until this returns false, and counting it
// would make the tip wait for itself.
bool DicesScreen::Playing() const {
  // The turn's steps still to show count too: one may be logged behind a wait that is ending, or
  // posted and not yet handled by the queue.
  const ActionManager* log = UiServices::mainActionManager.get();
  return throwWait_ > 0 || !flights_.Empty() || updatingStrip_ || (log && log->WaitingCount() > 0) ||
         Queued(dicesFieldAnimationManager_) || Queued(FxQueue());
}

bool DicesScreen::Busy() const {
  // A tip on its way holds the board; one on screen waits for the player, the board is not busy.
  return Playing() || (field_ && field_->ButtonsLocked()) || (Queued(LearningQueue()) && TipsWaiting() == 0);
}

// Counts the tips that are visible now. One still queued counts as 0, which is how Busy tells a
// tip on its way from one that waits for the player.
int32_t DicesScreen::TipsWaiting() const {
  const DicesScreenHUD* h = hud_.get();
  const SceneObject* overlay = h ? h->Overlay.get() : nullptr;
  if (!overlay) return 0;
  int32_t shown = 0;
  for (const TipWithHint* tip : overlay->GetComponentsInChildren<TipWithHint>())
    if (tip->gameObject().activeInHierarchy()) ++shown;
  return shown;
}

void DicesScreen::OnButton(const std::string& action) {
  // The screen's own lock refuses any press. The field's lock is checked further on, action by
  // action: here for going back, and inside ShowRules and GetMoreTickets for those two.
  if (locked_ || !field_) return;
  if (action == DicesScreenHUD::kThrowAction) {
    field_->DiceThrow();
  } else if (action == DicesScreenHUD::kBetAction) {
    field_->OnBetButtonClick();
  } else if (action == DicesScreenHUD::kBackAction) {
    if (!field_->ButtonsLocked()) BackToMap();
  } else if (action == DicesScreenHUD::kInfoAction) {
    ShowRules();
  } else if (action == DicesScreenHUD::kGetMoreAction) {
    GetMoreTickets();
  }
}

bool DicesScreen::Covered() const {
  const DialogsManager* dialogs = UiServices::dialogsManager.get();
  const BaseTournamentLeaderboard* strip = strip_.get();
  return (dialogs && (dialogs->CheckLockScreenConditions() || dialogs->IsAnyActiveDialogAvailable())) ||
         (strip && strip->IsMoving());
}

// Never calls back at once, even on an open board: Update does it when it next finds the board
// uncovered. Waits still in the list when the screen is destroyed are dropped without a call.
void DicesScreen::WhenUncovered(std::function<void()> done, bool settled) { uncovered_.emplace_back(std::move(done), settled); }

void DicesScreen::ShowPlaceRewards(Vector2 at, int32_t place) {
  const auto dices = Dices();
  const auto config = dices ? dices->Config() : nullptr;
  DicesScreenHUD* h = hud_.get();
  SceneObject* overlay = h ? h->Overlay.get() : nullptr;
  if (!config || !overlay) return;
  // One tooltip at a time: a press on another place replaces the one shown and starts its time
  // again.
  if (SceneObject* old = placeRewards_.get()) SceneObject::Destroy(old);
  const std::vector<RewardData> rewards = config->GetRewardsByPlace(place);
  // Three rewards need 40 + 3 x 130 = 430. One reward, or none, would give 170 and gets the least
  // width of 300, which leaves room for the title.
  const float item = 130, width = std::max(300.0f, 40 + item * static_cast<float>(std::max<size_t>(rewards.size(), 1)));
  auto tip = FT::Ui(overlay, "DicesRewardsTooltip");
  // Under the plate, kept inside the screen.
  const Platform::Canvas* canvas = uiRoot_.get();
  auto* canvasRect = canvas ? canvas->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  const float half = canvasRect ? canvasRect->rect().width * 0.5f : 540;
  const float top = canvasRect ? canvasRect->rect().height * 0.5f : 960;
  // Keeps the whole tooltip 10 inside the screen's sides: on a canvas 1080 wide, one 300 wide has
  // its middle held between -380 and 380.
  const float x = std::clamp(at.x, -half + width * 0.5f + 10, half - width * 0.5f - 10);
  FT::Place(*tip, x, top + at.y - 260, width, 240);
  FT::Shape(*tip, kDicesScreenPanel, 26, false)->SetOutline(5, kDicesScreenFrame);
  auto title = FT::Ui(tip.get(), "Place");
  FT::Place(*title, 0, 84, width - 20, 50);
  FT::Label(*title, LocalizeFormat("dices_strip_place_rewards", "Place {0}", {std::to_string(place)}), 36, kDicesScreenInk, true)
      ->SetRaycastTarget(false);
  for (size_t i = 0; i < rewards.size(); ++i) {
    auto slot = FT::Ui(tip.get(), "Reward" + std::to_string(i));
    // Spreads the slots evenly around the middle: two rewards stand at -65 and 65, three at -130,
    // 0 and 130.
    FT::Place(*slot, (static_cast<float>(i) - static_cast<float>(rewards.size() - 1) * 0.5f) * item, -24, item - 10, 150);
    if (RewardViewItem* view = RewardViewLooks::Item(*slot, {item - 10, 150})) {
      view->SetData(rewards[i]);
      if (const auto sprite = RewardImageMapConfig::Placeholder()->TryGetSprite(rewards[i])) view->SetSprite(*sprite, true);
    }
  }
  placeRewards_ = tip->handle();
  placeRewardsLeft_ = 2.5f;
  shownRewardsPlace_ = place;
}

void DicesScreen::GetMoreTickets() {
  if (waitingForLevelStart_ || Leaving() || !services_.startALevel || (field_ && field_->ButtonsLocked())) return;
  // Raised before the call, because a callback that ran inside startALevel would otherwise clear
  // the flag first and leave it raised for the rest of the visit.
  waitingForLevelStart_ = true;
  // Destroy gives the screen a new token for the next visit. A callback from an earlier visit
  // finds its own token gone and leaves the new visit's flag alone.
  const std::weak_ptr<bool> alive = alive_;
  const bool opens = services_.startALevel([this, alive] {
    if (const auto a = alive.lock(); a && *a) waitingForLevelStart_ = false;
  });
  // When no level start opens, nothing is awaited, and the button must work again.
  if (!opens) waitingForLevelStart_ = false;
  Platform::Log::Info(kDicesScreenArea, opens ? "get more tickets: the level start opens" : "get more tickets: no level start");
}

void DicesScreen::EndTheRun() {
  if (runEnded_) return;
  // Update sees the time run out on each frame after the end, so this flag keeps the paying and
  // the ending to one time a visit.
  runEnded_ = true;
  LockUI(true);
  const auto dices = Dices();
  if (!dices) {
    BackToMap();
    return;
  }
  // Paid before the ending is made: the ending shows only for a run whose place has been paid.
  dices->TryToGetRewards();
  ending_ = MakeDicesEndingPresenter(dices, nullptr);
  // With nothing to show, such as a run that brought no result, the player goes straight back to
  // the map.
  if (!ending_ || !ending_->NeedToAutoshow()) {
    ending_.reset();
    BackToMap();
    return;
  }
  Platform::Log::Info(kDicesScreenArea, "the run ends on the board: its ending shows here");
  const std::weak_ptr<bool> alive = alive_;
  // Registered before Show, so an ending that is over at once is still heard. The token stops the
  // call from reaching a visit that has closed.
  ending_->WaitComplete([this, alive](IStartViewPresenter*) {
    if (const auto a = alive.lock(); !a || !*a) return;
    Platform::Log::Info(kDicesScreenArea, "the run's ending is over on the board");
    BackToMap();
  });
  ending_->Show();
}

void DicesScreen::Teach(const std::vector<Knowledge>& lessons, float pause, std::function<bool(Knowledge)> isLearned,
                        std::function<void(Knowledge)> learned, std::function<void()> shown, std::function<void()> ended) {
  ActionManager* queue = UiServices::mainActionManager.get();
  const DicesScreenHUD* h = hud_.get();
  if (!queue || !h) {
    // The asker is told that the lessons are over even when none could be shown, so it does not
    // wait for them.
    if (ended) ended();
    return;
  }
  const auto anchor = [](const Platform::Handle<DialogButton>& b) {
    const DialogButton* button = b.get();
    return button ? button->gameObject().handle() : Platform::Handle<SceneObject>{};
  };
  std::vector<BoardTip> tips;
  for (Knowledge k : lessons) {
    BoardTip tip;
    tip.knowledge = k;
    tip.waitForScreen = true;
    if (k == Knowledge::DICES_SPOTLIGHT_ON_THROW_BUTTON) {
      tip.type = LearningActionTypes::SHOW_THROW_HINT;
      tip.templateName = DicesHUDResourcesLinks::DicesThrowHint;
      tip.anchor = anchor(h->buttonThrow);
    } else if (k == Knowledge::DICES_SPOTLIGHT_ON_BET_BUTTON) {
      tip.type = LearningActionTypes::SHOW_BET_HINT;
      tip.templateName = DicesHUDResourcesLinks::DicesBetButtonHint;
      tip.anchor = anchor(h->bet);
    } else if (k == Knowledge::DICES_SPOTLIGHT_ON_LEADERBOARD) {
      tip.type = LearningActionTypes::SHOW_LEADERBOARD_HINT;
      tip.templateName = DicesHUDResourcesLinks::DicesLeaderboardHint;
      if (const BaseTournamentLeaderboard* strip = strip_.get()) tip.anchor = strip->gameObject().handle();
    } else {
      // A lesson with no place on this board makes no tip, and so is not taught here.
      continue;
    }
    tips.push_back(std::move(tip));
  }
  // A tip at a part not on screen (the throw hidden for want of tickets) shows nothing and is not
  // learned: its lesson waits for a visit that shows it.
  QueueBoardTips(*queue, tips, isLearned, std::move(learned), std::move(shown), std::move(ended), pause);
}

void DicesScreen::ShowRules(bool overHeldButtons) {
  const auto dices = Dices();
  const auto view = dices ? dices->ViewConfig() : nullptr;
  const std::string name = view ? view->ResourceConfig.InfoTournamentDialogLink : std::string();
  // The flag lets the rules open while the field holds the buttons, as after a refused throw; a
  // press on the info button waits for the turn to end. Without a dialog name there is nothing to
  // open.
  if (!dices || name.empty() || !field_ || (!overHeldButtons && field_->ButtonsLocked())) return;
  rules_ =
      std::make_shared<TournamentInfoDialogMediator>(dices->TypeName(), name, false, nullptr, false, TournamentRulesText(*dices));
  rules_->ShowForcedDialog();
}

void DicesScreen::RefuseAThrowWithoutTickets() {
  // A second refusal while the screen is already on its way out must not open the rules again.
  if (Leaving()) return;
  ShowRules(true);
  BackToMapSoon();
}

void DicesScreen::ShowLeaderboard() {
  const auto dices = Dices();
  if (!dices || locked_ || !field_ || field_->ButtonsLocked()) return;
  const auto view = dices->ViewConfig();
  const std::string name = view ? view->ResourceConfig.LeaderboardDialogLink : std::string();
  leaderboard_ = std::make_shared<TournamentLeaderboardDialogMediator>(
      dices, name.empty() ? std::string(TournamentLeaderboardDialog::kClassName) : name, false);
  leaderboard_->ShowForcedDialog();
}

// The other side of the lockButtons hook: it joins the same two locks, so freeing the screen in
// the middle of a turn leaves the buttons held until the field lets go.
void DicesScreen::LockUI(bool isLock) {
  locked_ = isLock;
  if (DicesScreenHUD* h = hud_.get()) h->LockButtons(isLock || (field_ && field_->ButtonsLocked()));
  if (TournamentLeagues3DContainer* t = trophy_.get()) isLock || (field_ && field_->ButtonsLocked()) ? t->Lock() : t->Unlock();
}

void DicesScreen::Update() {
  // Gone (a scene switch destroyed it) or never set up.
  if (!Initialized() || IsInitBroken || !field_) return;
  const float dt = Platform::Engine::Current().time().deltaTime;
  player_.Advance(dt);
  // These countdowns fire on one frame only. With 0.01 left, a frame of 0.016 gives -0.006 and
  // plays the sound; on the next frame the first test fails and nothing is taken off.
  if (dropSound_ > 0 && (dropSound_ -= dt) <= 0) DialogSounds::Play(SoundKey::EventDicesDiceDrop);
  if (throwWait_ > 0 && (throwWait_ -= dt) <= 0 && dicesFieldAnimationManager_) dicesFieldAnimationManager_->Start();
  flights_.Advance(dt);
  if (placeRewardsLeft_ > 0 && (placeRewardsLeft_ -= dt) <= 0) {
    if (SceneObject* tip = placeRewards_.get()) SceneObject::Destroy(tip);
    placeRewards_.reset();
    shownRewardsPlace_ = 0;
  }
  if (!uncovered_.empty() && !Covered()) {
    // Worked out once, before any callback runs, so that all the waits of this frame are judged by
    // the same state.
    const bool settled = !Playing();
    std::vector<std::function<void()>> ready;
    // The list is emptied before anything is called, because a finished wait can let the next step
    // start a new one, and adding to the list during the loop would upset it. Waits for a settled
    // board are put back in their order, new ones join behind them, and all are looked at again on
    // a later frame.
    auto waiting = std::exchange(uncovered_, {});
    for (auto& [f, untilSettled] : waiting) {
      if (untilSettled && !settled)
        uncovered_.emplace_back(std::move(f), true);
      else if (f)
        ready.push_back(std::move(f));
    }
    for (auto& f : ready) f();
  }
  const auto dices = Dices();
  // The balance is read on every frame, so tickets from any source show without an event. The
  // points are not: they count up as the steps land.
  if (DicesScreenHUD* h = hud_.get(); h && dices && dices->TournamentRecord())
    h->ShowTickets(dices->TournamentRecord()->currentCollectedCurrency);
  // The run's time left, once a second; its end while the board is open is paid and shown here.
  if (dices) {
    const int64_t left = dices->GetCurrentMetaGameEventTimer();
    // Destroy sets lastSecond_ to -1, so the first frame of a new visit writes the time whatever
    // it is.
    if (left != lastSecond_) {
      if (DicesScreenHUD* h = hud_.get()) h->UpdateTime(left);
      lastSecond_ = left;
    }
    // Last in Update, since it may send the player back to the map.
    if (left < 1 && !runEnded_ && !Leaving()) EndTheRun();
  }
}

void DicesScreen::LateUpdate() {
  if (!Initialized() || IsInitBroken) return;
  if (DicesBoardView* v = view_.get()) {
    v->Refresh();
    // The trophy stands in the meadow's far corner, on the board as the camera shows it.
    if (TournamentLeagues3DContainer* t = trophy_.get())
      if (auto* rect = t->gameObject().GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition(v->ToLocal({0.8f, 0.35f, 0.8f}));
  }
}

void DicesScreen::Destroy() {
  if (field_) {
    // A field manager shows that Show ran. Only then are the look away and the closing event sent,
    // as partners of those sent on opening; a board that failed to open sends neither. The
    // services are fetched again because Show moved its own into the field manager.
    field_->Destroy();
    DicesBoardServices services = services_.board ? services_.board() : DicesBoardServices{};
    if (services.lookedAway) services.lookedAway();
    DialogFramework::SendAnalytics(CloseDialogEvent("DicesScreen", false, TimeOpened()));
  }
  field_.reset();
  DestroyQueues();
  if (dicesFieldAnimationManager_) dicesFieldAnimationManager_->Destroy();
  dicesFieldAnimationManager_.reset();
  flights_.Clear();
  intro_.reset();
  rules_.reset();
  leaderboard_.reset();
  if (ending_) {
    // The listeners go first, so that taking the ending down cannot report it as complete and call
    // BackToMap on a closing screen.
    ending_->RemoveEventListeners();
    ending_->Destroy();
  }
  ending_.reset();
  CloseOffers();
  // Dropped without being called: the animations behind them belonged to the queues taken down
  // above.
  uncovered_.clear();
  placeRewards_.reset();
  placeRewardsLeft_ = 0;
  shownRewardsPlace_ = 0;
  *alive_ = false;
  // The old token, set to false, goes with its last owner; callbacks of this visit find it gone,
  // and the next visit has its own.
  alive_ = std::make_shared<bool>(true);
  waitingForLevelStart_ = false;
  runEnded_ = false;
  if (DicesCellPointer* p = pointer_.get()) p->Destroy();
  if (TournamentLeagues3DContainer* t = trophy_.get()) t->Destroy();
  trophy_.reset();
  if (DicesScreenHUD* h = hud_.get()) SceneObject::Destroy(&h->gameObject());
  if (BaseTournamentLeaderboard* s = strip_.get()) SceneObject::Destroy(&s->gameObject());
  if (SceneObject* holder = boardHolder_.get()) SceneObject::Destroy(holder);
  hud_.reset();
  view_.reset();
  strip_.reset();
  pointer_.reset();
  boardHolder_.reset();
  // The countdowns are stopped as well, or the next visit would start with a wait or a sound left
  // from this one.
  throwWait_ = 0;
  dropSound_ = -1;
  updatingStrip_ = false;
  ResetLeaving();
  lastSecond_ = -1;
  IsInitBroken = false;
  BaseScreen::Destroy();
  // The canvas itself is kept and only hidden: the next Init builds the board's parts under it
  // again.
  if (Platform::Canvas* canvas = uiRoot_.get()) canvas->gameObject().SetActive(false);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesScreen)

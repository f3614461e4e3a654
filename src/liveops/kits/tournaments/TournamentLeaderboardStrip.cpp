/*
 * Picks and orders the leaderboard rows to show, plays the player's move between two places, and
 * handles taps and drags on the strip. Show() and UpdateLeaderboardPositions() both go through
 * Begin(), which stores the rows, plans the move and fills the plates. Update() then advances
 * progress_, and Layout() turns it, together with scroll_, into plate positions. Rows, plates and
 * slots share one index: rows_[i] is drawn by plates_[i], and StripMove counts in the same
 * numbers. A change to scroll_, progress_ or shownPoints_ reaches the plates through Layout().
 */
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "services/sound/SoundKey.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

constexpr Platform::Color kInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kPlateColor{0.98f, 0.93f, 0.80f, 1};
constexpr Platform::Color kPlayerColor{0.55f, 0.82f, 0.42f, 1};
constexpr Platform::Color kTournamentLeaderboardStripFrame{0.54f, 0.35f, 0.17f, 1};

// RowsToShow() and Plan() must sort by this same rule, because the indexes that Plan() finds are
// used directly on the rows RowsToShow() returned.
bool ByPlace(const LeaderboardItemData& a, const LeaderboardItemData& b) {
  if (a.Place != b.Place) return a.Place < b.Place;
  return a.Name < b.Name;
}

// Slow at both ends: the plate lifts, travels and settles.
float Ease(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// --- the move ---

std::vector<LeaderboardItemData> StripMove::RowsToShow(const std::vector<LeaderboardItemData>& all) {
  std::vector<LeaderboardItemData> scoring, competitors;
  const LeaderboardItemData* player = nullptr;
  for (const auto& row : all) {
    // The player is held apart, so neither the points filter nor the cut to ten can drop him. The
    // pointer refers into `all`, which stays untouched until he is added back below.
    if (row.IsPlayer) {
      player = &row;
      continue;
    }
    competitors.push_back(row);
    if (row.Points > 0) scoring.push_back(row);
  }
  std::vector<LeaderboardItemData> shown;
  // Ten or more scoring competitors are all shown, however many there are. With nine, the list
  // falls back to the ten best-placed, some of whom may have no points.
  if (scoring.size() > 9) {
    shown = std::move(scoring);
  } else {
    std::sort(competitors.begin(), competitors.end(), ByPlace);
    if (competitors.size() > 10) competitors.resize(10);
    shown = std::move(competitors);
  }
  if (player) shown.push_back(*player);
  std::stable_sort(shown.begin(), shown.end(), ByPlace);
  return shown;
}

StripMove StripMove::Plan(const std::vector<LeaderboardItemData>& rows, int32_t lastShownPlace, int32_t lastShownPoints) {
  StripMove move;
  std::vector<LeaderboardItemData> now = rows;
  std::stable_sort(now.begin(), now.end(), ByPlace);
  auto player = [](const LeaderboardItemData& r) { return r.IsPlayer; };
  const auto at = std::find_if(now.begin(), now.end(), player);
  // Without a player row both indexes stay 0, so Moves() is false and nothing is animated.
  if (at == now.end()) return move;
  move.newIndex = static_cast<int32_t>(at - now.begin());
  move.oldIndex = move.newIndex;
  // A player never shown before starts where he is.
  if (lastShownPlace <= 0) return move;
  // Only this local copy gets the old place; sorting it again shows where the player stood. With
  // places 1 to 5, the player now 2nd and last shown 6th, the order becomes 1, 3, 4, 5, 6:
  // newIndex is 1 and oldIndex is 4.
  at->Place = lastShownPlace;
  at->Points = lastShownPoints;
  std::stable_sort(now.begin(), now.end(), ByPlace);
  move.oldIndex = static_cast<int32_t>(std::find_if(now.begin(), now.end(), player) - now.begin());
  return move;
}

float StripMove::SlotOf(int32_t index, float progress) const {
  // The player's slot runs from oldIndex to newIndex on the eased progress, and the other plates
  // take their positions from his slot rather than from the time. Moving from 4 to 1 at progress
  // 0.5, he stands at 2.5; row 4 has already settled at 4, row 3 is halfway at 2.5, and row 2
  // still waits at 1.
  const float p = Ease(std::clamp(progress, 0.0f, 1.0f));
  const float player = static_cast<float>(oldIndex) + static_cast<float>(newIndex - oldIndex) * p;
  if (index == newIndex) return player;
  const float slot = static_cast<float>(index);
  if (newIndex < oldIndex && index > newIndex && index <= oldIndex) {
    // Passed on the way up: it stood one slot higher until the player's plate went by.
    return slot - 1 + std::clamp(slot - player, 0.0f, 1.0f);
  }
  if (newIndex > oldIndex && index >= oldIndex && index < newIndex) {
    // Passed on the way down: it stood one slot lower until the plate went by.
    return slot + 1 - std::clamp(player - slot, 0.0f, 1.0f);
  }
  // Rows outside the stretch he crosses keep their slot for the whole move.
  return slot;
}

// --- the view ---

BaseTournamentLeaderboard* BaseTournamentLeaderboard::Build(SceneObject& parent, float y, float width, float height) {
  auto root = FT::Ui(&parent, "TournamentLeaderboard");
  FT::Place(*root, {0.5f, 1}, 0, y, width, height);
  FT::Shape(*root, {0.36f, 0.25f, 0.14f, 0.85f}, 28, true);
  root->AddComponent<Platform::RectMask>();
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  auto* strip = root->AddComponent<BaseTournamentLeaderboard>();
  // The tap handlers hold a handle instead of a raw pointer and check it on each tap, so a tap
  // finds either a live strip or nothing.
  root->AddComponent<Platform::Button>()->onClick.Add([h = SceneObject::HandleOf(strip)] {
    if (BaseTournamentLeaderboard* s = h.get()) s->OnClick.Invoke();
  });
  strip->content_ = content->handle();
  strip->width_ = width;
  // This has to be set before the first MakePlate() call, which sizes the plates and their text by
  // it. A height of 338 gives a scale of 1.
  strip->scale_ = (height - 16) / kPlateHeight;
  // The player's pinned plates at the two edges, over the rows; a tap brings the strip back to him.
  const float edge = width * 0.5f - kPlateWidth * strip->scale_ * 0.5f;
  for (auto [plate, name, x] :
       {std::tuple{&strip->left_, "UserPlayerLeft", -edge}, std::tuple{&strip->right_, "UserPlayerRight", edge}}) {
    *plate = strip->MakePlate(name, root.get());
    SceneObject* o = plate->root.get();
    if (auto* rect = o->GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition({x, 0});
    if (Platform::Image* image = plate->plate.get()) image->SetOutline(6, {0.98f, 0.86f, 0.25f, 1});
    o->AddComponent<Platform::Button>()->onClick.Add([h = SceneObject::HandleOf(strip)] {
      if (BaseTournamentLeaderboard* s = h.get()) s->ScrollToUser();
    });
    o->SetActive(false);
  }
  return strip;
}

BaseTournamentLeaderboard::Plate BaseTournamentLeaderboard::MakePlate(const std::string& name, SceneObject* parent) {
  auto o = FT::Ui(parent, name);
  // Slots are w apart but a plate is 10 narrower, which leaves the gap between neighbours.
  const float w = kPlateWidth * scale_, h = kPlateHeight * scale_;
  FT::Place(*o, 0, 0, w - 10, h);
  Plate p;
  p.root = o->handle();
  // Each plate takes its own taps.
  auto* image = FT::Shape(*o, kPlateColor, 18, true);
  image->SetOutline(3, kTournamentLeaderboardStripFrame);
  p.plate = SceneObject::HandleOf(image);
  auto place = FT::Ui(o.get(), "Place");
  FT::Place(*place, 0, h * 0.26f, w - 20, h * 0.34f);
  p.place = SceneObject::HandleOf(FT::Label(*place, "", h * 0.28f, kInk, true));
  // The labels let taps through, so the plate beneath them receives the tap.
  p.place.get()->SetRaycastTarget(false);
  auto label = FT::Ui(o.get(), "Name");
  FT::Place(*label, 0, -h * 0.06f, w - 20, h * 0.22f);
  p.name = SceneObject::HandleOf(FT::Label(*label, "", h * 0.16f, kInk));
  p.name.get()->SetRaycastTarget(false);
  auto points = FT::Ui(o.get(), "Points");
  FT::Place(*points, 0, -h * 0.32f, w - 20, h * 0.24f);
  p.points = SceneObject::HandleOf(FT::Label(*points, "", h * 0.18f, kInk, true));
  p.points.get()->SetRaycastTarget(false);
  return p;
}

BaseTournamentLeaderboard::Plate& BaseTournamentLeaderboard::PlateFor(size_t index) {
  // Plates are made on demand and kept for later boards, so the pool grows but does not shrink.
  // The returned reference holds only until the next growth of plates_, which may move the
  // elements.
  while (plates_.size() <= index) {
    const size_t i = plates_.size();
    Plate p = MakePlate("Plate" + std::to_string(i), content_.get());
    // The handler remembers the plate's index, not its row, so a reused plate answers for
    // whichever row it shows at the time of the tap.
    if (SceneObject* o = p.root.get())
      o->AddComponent<Platform::Button>()->onClick.Add([h = SceneObject::HandleOf(this), i] {
        if (BaseTournamentLeaderboard* s = h.get()) s->PlateTapped(i);
      });
    plates_.push_back(p);
  }
  return plates_[index];
}

void BaseTournamentLeaderboard::Fill(Plate& p, const LeaderboardItemData& row) {
  if (Platform::Image* image = p.plate.get()) image->SetColor(row.IsPlayer ? kPlayerColor : kPlateColor);
  FT::SetText(p.place, "#" + std::to_string(row.Place));
  FT::SetText(p.name, row.IsPlayer ? Utils::StringUtils::Localize("dices_strip_you") : row.Name);
  // The player's counter shows shownPoints_, which may lag behind his row's points while flights
  // are still landing.
  FT::SetText(p.points, std::to_string(row.IsPlayer ? shownPoints_ : row.Points));
}

void BaseTournamentLeaderboard::PlateTapped(size_t index) {
  // The rows may have become fewer since this plate was made, so the index is checked against the
  // current ones.
  if (locked_ || index >= rows_.size()) return;
  if (rows_[index].IsPlayer) {
    OnClick.Invoke();
    return;
  }
  Platform::Vector2 at{};
  if (SceneObject* o = index < plates_.size() ? plates_[index].root.get() : nullptr)
    if (auto* rect = o->GetComponent<Platform::RectTransform>())
      if (auto* root = gameObject().GetComponent<Platform::RectTransform>())
        at = root->anchoredPosition() + rect->anchoredPosition();
  OnShowPlaceRewardClick.Invoke(at, rows_[index].Place);
}

SceneObject* BaseTournamentLeaderboard::PlateObject(size_t index) const {
  return index < plates_.size() ? plates_[index].root.get() : nullptr;
}

SceneObject* BaseTournamentLeaderboard::PinnedObject(Pinned side) const {
  return side == Pinned::Left ? left_.root.get() : side == Pinned::Right ? right_.root.get() : nullptr;
}

void BaseTournamentLeaderboard::ScrollBy(float plates) {
  // Between the first row and the last one, counted from the player's slot.
  const float player = static_cast<float>(move_.newIndex);
  // Since newIndex lies within the rows, the lower limit is never above the upper one. With 11
  // rows and the player in slot 3, scroll_ stays between -3 and 7; with no rows both limits are 0.
  const float last = static_cast<float>(rows_.empty() ? 0 : rows_.size() - 1);
  scroll_ = std::clamp(scroll_ + plates, -player, last - player);
  Layout();
}

void BaseTournamentLeaderboard::OnBeginDrag(Platform::PointerEventData& d) {
  auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  Platform::Vector2 local;
  // Measuring from the press point, not the current one, also counts the distance the finger
  // covered before the drag was recognised.
  if (!rect || !Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, d.pressPosition, local)) return;
  dragStartX_ = local.x;
  dragStartScroll_ = scroll_;
}

void BaseTournamentLeaderboard::OnDrag(Platform::PointerEventData& d) {
  auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  Platform::Vector2 local;
  if (locked_ || moving_ || !rect || !Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, d.position, local)) return;
  // The rows follow the finger.
  scroll_ = dragStartScroll_;
  // The offset is worked out anew from the start of the drag each time, so clamping at an end
  // leaves no error behind when the finger turns back. At scale 1, a finger 120 units to the left
  // gives a scroll of +0.5 plate.
  ScrollBy(-(local.x - dragStartX_) / (kPlateWidth * scale_));
}

void BaseTournamentLeaderboard::CheckPlayerPosition(float playerX) {
  const float w = kPlateWidth * scale_;
  // This is the same distance at which Build() places the pinned plates, so the copy appears where
  // the player's plate starts to be cut off. With a width of 1000 and a scale of 1 that is 380
  // from the middle, or about 1.6 plates of scrolling.
  const float edge = width_ * 0.5f - w * 0.5f;
  pinned_ = playerX < -edge ? Pinned::Left : playerX > edge ? Pinned::Right : Pinned::None;
  const auto player = std::find_if(rows_.begin(), rows_.end(), [](const auto& r) { return r.IsPlayer; });
  for (Pinned side : {Pinned::Left, Pinned::Right}) {
    Plate& p = side == Pinned::Left ? left_ : right_;
    SceneObject* o = p.root.get();
    if (!o) continue;
    const bool shown = pinned_ == side && player != rows_.end();
    o->SetActive(shown);
    // Filling on each call keeps the copy's points in step with the counter.
    if (shown) Fill(p, *player);
  }
}

void BaseTournamentLeaderboard::Begin(const std::vector<LeaderboardItemData>& all, int32_t lastShownPlace,
                                      int32_t lastShownPoints) {
  rows_ = StripMove::RowsToShow(all);
  move_ = StripMove::Plan(rows_, lastShownPlace, lastShownPoints);
  const auto player = std::find_if(rows_.begin(), rows_.end(), [](const auto& r) { return r.IsPlayer; });
  targetPoints_ = player != rows_.end() ? player->Points : 0;
  // New rows put the strip back on the player, dropping any earlier scroll.
  scroll_ = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    Plate& p = PlateFor(i);
    // The player's plate may get an outdated counter here, as Show() sets shownPoints_ after
    // Begin(); the Layout() call that follows writes the right one.
    Fill(p, rows_[i]);
    if (SceneObject* o = p.root.get()) o->SetActive(true);
  }
  // Layout() visits only plates that have a row, so surplus plates from a longer list must be
  // hidden here.
  for (size_t i = rows_.size(); i < plates_.size(); ++i)
    if (SceneObject* o = plates_[i].root.get()) o->SetActive(false);
  // The player's plate is drawn over those it passes.
  if (move_.newIndex < static_cast<int32_t>(plates_.size()))
    if (SceneObject* o = plates_[static_cast<size_t>(move_.newIndex)].root.get()) o->SetAsLastSibling();
}

void BaseTournamentLeaderboard::Show(const std::vector<LeaderboardItemData>& all, int32_t lastShownPlace,
                                     int32_t lastShownPoints) {
  Begin(all, lastShownPlace, lastShownPoints);
  // The counter starts at the row's full points here, whereas UpdateLeaderboardPositions() leaves
  // it where it is for AddShownPoints() to raise.
  shownPoints_ = targetPoints_;
  moving_ = move_.Moves();
  // With nothing to move, progress_ is 1, so each plate stands in its final slot at once. No
  // completion event is raised in that case.
  progress_ = moving_ ? 0 : 1;
  wait_ = moving_ ? _replaceAnimationDelay : 0;
  clicks_ = 0;
  Layout();
}

void BaseTournamentLeaderboard::UpdateLeaderboardPositions(const std::vector<LeaderboardItemData>& all, int32_t lastShownPlace,
                                                           int32_t lastShownPoints) {
  const int32_t shown = shownPoints_;
  Begin(all, lastShownPlace, lastShownPoints);
  shownPoints_ = shown;
  if (!move_.Moves()) {
    progress_ = 1;
    moving_ = false;
    Layout();
    // This is raised inside the call itself, so a listener must be ready before it.
    // OnReplaceAnimationComplete belongs to a played move and is not raised here.
    OnUpdateUserPlaceComplete.Invoke();
    return;
  }
  moving_ = true;
  progress_ = 0;
  wait_ = 0;
  clicks_ = 0;
  Layout();
}

void BaseTournamentLeaderboard::AddShownPoints(int32_t points) {
  shownPoints_ += points;
  Layout();
}

int32_t BaseTournamentLeaderboard::ShownPlayerPlace() const {
  for (const auto& r : rows_)
    if (r.IsPlayer) return r.Place;
  return 0;
}

void BaseTournamentLeaderboard::Layout() {
  const float w = kPlateWidth * scale_;
  // The strip follows the player's plate: it stays in the middle.
  const float centre = PlayerSlot() + scroll_;
  for (size_t i = 0; i < rows_.size() && i < plates_.size(); ++i) {
    const float slot = move_.SlotOf(static_cast<int32_t>(i), progress_);
    // At width 1000 and scale 1, plates stay active up to 740 from the middle: three slots away is
    // 720 and active, four is 960 and hidden.
    const float x = (slot - centre) * w;
    SceneObject* o = plates_[i].root.get();
    if (!o) continue;
    // Plates beyond the strip's ends are not drawn (the mask cuts the ones half in).
    o->SetActive(std::fabs(x) < width_ * 0.5f + w);
    const bool lifted = rows_[i].IsPlayer && moving_;
    if (auto* rect = o->GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition({x, lifted ? 6.0f : 0.0f});
    if (rows_[i].IsPlayer) FT::SetText(plates_[i].points, std::to_string(shownPoints_));
  }
  // With the slots subtracted this is -scroll_ * w, so scrolling towards the last row takes the
  // player's plate out on the left.
  CheckPlayerPosition((PlayerSlot() - centre) * w);
}

void BaseTournamentLeaderboard::Update() {
  if (!moving_) return;
  const float dt = Platform::Engine::Current().time().deltaTime;
  if (wait_ > 0) {
    // The frame that ends the wait does not advance the move; that starts with the next one.
    wait_ -= dt;
    return;
  }
  // The lower bound keeps a zero or negative setting from breaking the division below.
  const float duration = std::max(0.05f, _replaceAnimationDuration);
  progress_ = std::min(1.0f, progress_ + dt / duration);
  // One click per place passed, spread evenly over the move.
  const int32_t passed = move_.Passed();
  // For three places passed, the clicks fall at progress 0, 1/3 and 2/3. The loop catches up when
  // one slow frame crosses several of these points, and the first test keeps a zero `passed` out
  // of the division.
  while (clicks_ < passed && progress_ >= static_cast<float>(clicks_) / static_cast<float>(passed)) {
    ++clicks_;
    DialogSounds::Play(SoundKey::ChangePlaceClick);
  }
  Layout();
  if (progress_ >= 1) Finish();
}

void BaseTournamentLeaderboard::Finish() {
  // Clearing this before Layout() sets the lifted plate down, and IsMoving() already reads false
  // when OnUpdateUserPlaceComplete is raised.
  moving_ = false;
  // A counter still short of the row's points is brought up to them, but one already beyond is not
  // lowered.
  shownPoints_ = std::max(shownPoints_, targetPoints_);
  Layout();
  OnUpdateUserPlaceComplete.Invoke();
  OnReplaceAnimationComplete.Invoke();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(TournamentLeaderboardStrip)

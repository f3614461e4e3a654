/*
 * Keeps a list of objects in flight over an overlay and moves them by the time handed to Advance,
 * so a flight stands still until its owner calls that. PopUp and FlyReward build an object and
 * append an entry; Advance places it, destroys it at the end and then runs the entry's callback.
 * UpdateStripAfterScoring chains on top of this: the landing label adds its points to the strip
 * and starts the plate's move, and the strip's completion event ends the chain. Objects are held
 * by handle and looked up on each use.
 */
#include "liveops/kits/tournaments/TournamentBoardFlights.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "economy/rewards/views/RewardViewItem.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Platform::Vector2;
}  // namespace

void TournamentBoardFlights::PopUp(Vector2 at, const std::string& text, float seconds, Vector2 to, std::function<void()> onGone,
                                   bool fades) {
  SceneObject* overlay = overlay_.get();
  if (!overlay) {
    if (onGone) onGone();
    return;
  }
  auto o = FT::Ui(overlay, "PointsPopUp");
  FT::Place(*o, at.x, at.y, 220, 80);
  o->AddComponent<Platform::CanvasGroup>();
  FT::Label(*o, text, 56, {0.98f, 0.86f, 0.20f, 1}, true)->SetRaycastTarget(false);
  // The floor of 0.05 seconds keeps the division by `length` in Advance away from zero, so a
  // caller may pass 0 for a nearly instant pop-up.
  flying_.push_back({o->handle(), at, to, 0, std::max(0.05f, seconds), fades, std::move(onGone)});
}

void TournamentBoardFlights::FlyReward(const RewardData& reward, Vector2 from, Vector2 to, float seconds,
                                       std::function<void()> onArrived) {
  SceneObject* overlay = overlay_.get();
  if (!overlay) {
    if (onArrived) onArrived();
    return;
  }
  auto holder = FT::Ui(overlay, "RewardItemContainer");
  FT::Place(*holder, from.x, from.y, 170, 190);
  holder->AddComponent<Platform::CanvasGroup>();
  if (RewardViewItem* item = RewardViewLooks::Item(*holder, {170, 190})) {
    item->SetData(reward);
    if (const auto sprite = RewardImageMapConfig::Placeholder()->TryGetSprite(reward)) item->SetSprite(*sprite, true);
  }
  flying_.push_back({holder->handle(), from, to, 0, std::max(0.05f, seconds), false, std::move(onArrived)});
}

void TournamentBoardFlights::Advance(float dt) {
  for (size_t i = 0; i < flying_.size();) {
    Flying& f = flying_[i];
    f.time += dt;
    const float t = std::min(1.0f, f.time / f.length);
    SceneObject* o = f.object.get();
    if (o) {
      // A pop-up rises evenly as it fades; a flight eases in and out.
      const float eased = f.fades ? t : t * t * (3 - 2 * t);
      // At t = 0.25 a flight has covered 0.0625 * 2.5 = 0.156 of its path, while a fading pop-up
      // has covered 0.25 of it and its alpha is 1 - 0.0625 = 0.9375.
      if (auto* rect = o->GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(f.from + (f.to - f.from) * eased);
      if (auto* group = o->GetComponent<Platform::CanvasGroup>(); group && f.fades) group->SetAlpha(1 - t * t);
    }
    // An entry whose object has gone counts as finished whatever its time, so its callback still
    // runs and a chain waiting on it goes on.
    if (t < 1 && o) {
      ++i;
      continue;
    }
    // The callback is moved out and the entry erased before the call, because a callback may start
    // a new flight or call Clear, either of which can invalidate `f`. The index stays put, since
    // the next entry has slid into this place.
    auto gone = std::move(f.onGone);
    if (o) SceneObject::Destroy(o);
    flying_.erase(flying_.begin() + static_cast<std::ptrdiff_t>(i));
    if (gone) gone();
  }
}

void TournamentBoardFlights::Clear() {
  for (Flying& f : flying_)
    if (SceneObject* o = f.object.get()) SceneObject::Destroy(o);
  flying_.clear();
}

void UpdateStripAfterScoring(const Platform::Handle<BaseTournamentLeaderboard>& strip,
                             std::function<BaseTournamentDataItem*()> record,
                             std::function<std::vector<LeaderboardItemData>()> rows, TournamentBoardFlights& flights,
                             Vector2 from, Vector2 stripPoint, float flightTime, std::function<void()> done) {
  BaseTournamentDataItem* r = record ? record() : nullptr;
  if (!strip.get() || !r) {
    if (done) done();
    return;
  }
  // With 130 points collected and 100 last shown, 30 fly to the plate.
  const int32_t won = r->currentCollectedPoints - r->lastShownLBPoints;
  // Copied now, so that the plate later starts from the place and points the player last saw,
  // whatever the record holds when the label lands.
  const int32_t lastPlace = r->lastShownLBPlace, lastPoints = r->lastShownLBPoints;
  auto move = [strip, record, rows, lastPlace, lastPoints, done = std::move(done)]() mutable {
    BaseTournamentLeaderboard* s = strip.get();
    BaseTournamentDataItem* now = record ? record() : nullptr;
    if (!s || !now) {
      if (done) done();
      return;
    }
    // The slot is emptied as it is called, so `done` runs at most once. The id is shared because
    // the handler needs it to remove itself, yet it is known only after Add has returned.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    auto id = std::make_shared<Platform::HandlerId>();
    *id = s->OnUpdateUserPlaceComplete.Add([strip, once, id] {
      if (BaseTournamentLeaderboard* st = strip.get()) st->OnUpdateUserPlaceComplete.Remove(*id);
      if (auto f = std::exchange(*once, nullptr)) f();
    });
    // The handler is already listening here, so a move that completes within
    // UpdateLeaderboardPositions is heard too.
    now->OnShowInLeaderboard();
    now->Notify();
    s->UpdateLeaderboardPositions(rows ? rows() : std::vector<LeaderboardItemData>{}, lastPlace, lastPoints);
  };
  // With nothing won there is no label and AddShownPoints is skipped, but the plate still moves to
  // its current place.
  if (won <= 0) {
    move();
    return;
  }
  // The points fly to the player's plate without fading and count there as they land.
  flights.PopUp(
      from, "+" + std::to_string(won), flightTime, stripPoint,
      [strip, won, move = std::move(move)]() mutable {
        if (BaseTournamentLeaderboard* s = strip.get()) s->AddShownPoints(won);
        move();
      },
      false);
}

}  // namespace Tillbrook::Game

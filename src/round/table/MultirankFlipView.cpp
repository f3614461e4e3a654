/*
 * Every flip the bound card signals becomes a temporary face object, a tween that scales its
 * height and a numbered entry in running_. Play makes all three, End takes them down when the
 * tween completes, and OnDestroy kills the tweens still running. On either path the card, held
 * weakly and so perhaps gone already, gets one FlipEnded per entry.
 */
#include "round/table/MultirankFlipView.h"

#include <algorithm>

#include "game/table/CardValueModel.h"
#include "platform/anim/Tweens.h"
#include "round/table/CardView.h"
#include "ui/looks/CardLooks.h"

namespace Tillbrook::Game {

namespace {

// With no value, a suit outside 1 to 4 or the looks hidden, the holder comes back empty rather
// than null, so the tween still has an object to fold.
std::shared_ptr<Platform::SceneObject> FaceOf(Platform::SceneObject& parent, const CardValuePtr& value, const char* name) {
  auto holder = Platform::SceneObject::Create(name, &parent);
  const int suit = value ? static_cast<int>(value->suit) : 0;
  if (CardViewLayer::LooksShown() && suit >= 1 && suit <= 4) {
    CardLookStyle style;
    style.size = {CardViewLayer::kCardWidth, CardViewLayer::kCardHeight};
    style.baseOrder = MultirankFlipView::kOrder;
    // Suits count spades 1, hearts 2, diamonds 3, clubs 4; the looks count from 0 in that order.
    CardLooks::BuildFace(holder.get(), static_cast<int>(value->rank), static_cast<CardLookSuit>(suit - 1), style);
  }
  return holder;
}

// At 0.001 or less the face is switched off instead of drawn as a sliver; the clamp keeps a
// negative scale from mirroring it.
void Fold(Platform::SceneObject* face, float scaleY) {
  if (!face) return;
  const bool shown = scaleY > 0.001f;
  if (face->activeSelf() != shown) face->SetActive(shown);
  face->transform().SetLocalScale(Platform::Vector3(1, std::max(scaleY, 0.0f), 1));
}

}  // namespace

void MultirankFlipView::Bind(const std::shared_ptr<MultirankCard>& card) {
  if (auto old = card_.lock(); old && handler_) old->FlipStarted.Remove(handler_);
  card_ = card;
  handler_ = card ? card->FlipStarted.Add([this](MultirankCard::Flip flip) { Play(flip); }) : 0;
}

void MultirankFlipView::Play(const MultirankCard::Flip& flip) {
  // Flips can end out of order: an undo begun 0.1 s into a 0.3 s flip ends at 0.25 s, before it.
  // An id still finds its entry after others are erased, where an index would shift.
  const size_t id = next_++;
  Running run;
  // Forwards the face still shows the old rank: the new one unfolds over it. An undo shows its rank
  // at once: the undone one folds away over it.
  auto face = FaceOf(gameObject(), flip.undo ? flip.from : flip.to, flip.undo ? "FlipFrom" : "FlipTo");
  (flip.undo ? run.from : run.to) = face->handle();
  const bool undo = flip.undo;
  Fold(face.get(), undo ? 1.0f : 0.0f);
  auto progress = std::make_shared<float>(0.0f);
  Platform::Handle<Platform::SceneObject> handle = face->handle();
  run.tween = Platform::Tweens::To([progress] { return *progress; },
                                   [progress, handle, undo](float t) {
                                     *progress = t;
                                     Fold(handle.get(), undo ? 1.0f - t : t);
                                   },
                                   1.0f, undo ? kUndoSeconds : kFlipSeconds)
                  .SetEase(Platform::Ease::OutQuad)
                  .OnComplete([this, id] { End(id); });
  running_.emplace_back(id, std::move(run));
}

void MultirankFlipView::End(size_t id) {
  auto it = std::find_if(running_.begin(), running_.end(), [id](const auto& r) { return r.first == id; });
  if (it == running_.end()) return;
  if (auto* o = it->second.from.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = it->second.to.get()) Platform::SceneObject::Destroy(o);
  // Erased before the card is told, so Playing() no longer counts this flip if the card asks while
  // it redraws.
  running_.erase(it);
  if (auto card = card_.lock()) card->FlipEnded();
}

void MultirankFlipView::OnDestroy() {
  auto card = card_.lock();
  if (card && handler_) card->FlipStarted.Remove(handler_);
  handler_ = 0;
  // Flips cut short end here: the face shows the card's value.
  auto running = std::move(running_);
  running_.clear();
  for (auto& [id, run] : running) {
    run.tween.Kill();
    if (card) card->FlipEnded();
  }
}

}  // namespace Tillbrook::Game

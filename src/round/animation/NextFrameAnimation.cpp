/*
 * Runs the start effect at once and leaves the end effect and the completion to a coroutine one
 * frame later, in either direction. Finish and Interrupt share RunEnd, where endDone_ makes the
 * end effect run once, whichever comes first.
 */
#include "round/animation/NextFrameAnimation.h"

namespace Tillbrook::Game {

NextFrameAnimation::NextFrameAnimation(CardList cards, Effects effects, RoutineHostHandle host)
    : effects_(std::move(effects)), host_(std::move(host)) {
  AddCardsAreAnimating(cards);
}

NextFrameAnimation::~NextFrameAnimation() { routine_.Stop(); }

void NextFrameAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (effects_.onStart) effects_.onStart();
  // An effect may destroy this animation, and then no routine must be started.
  if (IsDestroyed()) return;
  routine_ = StartOnHost(host_, Finish());
}

void NextFrameAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (effects_.onUndoStart) effects_.onUndoStart();
  if (IsDestroyed()) return;
  routine_ = StartOnHost(host_, Finish());
}

Platform::Routine NextFrameAnimation::Finish() {
  // Held across the wait so the object outlives its last outside owner.
  const auto self = weak_from_this().lock();
  co_await Platform::NextFrame{};
  if (IsDestroyed()) co_return;
  RunEnd();
  if (IsDestroyed()) co_return;
  OnCompleted();
}

void NextFrameAnimation::RunEnd() {
  if (endDone_) return;
  endDone_ = true;
  const auto& end = isUndo ? effects_.onUndoEnd : effects_.onEnd;
  if (end) end();
}

void NextFrameAnimation::Interrupt() {
  if (!Completed()) RunEnd();
}

void NextFrameAnimation::DoDestroy() {
  routine_.Stop();
  host_.reset();
  effects_ = Effects{};
  BaseCardAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

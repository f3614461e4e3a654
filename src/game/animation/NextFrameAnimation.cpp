/*
 * Runs one effect at once and its closing effect a frame later, on start and on undo alike. Both
 * directions keep their Finish() routine in _routine, and Interrupt() can run the closing effect
 * early; _endDone then stops the routine from running it again.
 */
#include "game/animation/NextFrameAnimation.h"

namespace Tillbrook::Game {

NextFrameAnimation::NextFrameAnimation(CardList cards, Effects effects, RoutineHostHandle host)
    : _effects(std::move(effects)), _host(std::move(host)) {
  AddCardsAreAnimating(cards);
}

NextFrameAnimation::~NextFrameAnimation() { _routine.Stop(); }

void NextFrameAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (_effects.onStart) _effects.onStart();
  if (IsDestroyed()) return;
  _routine = StartOnHost(_host, Finish());
}

void NextFrameAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (_effects.onUndoStart) _effects.onUndoStart();
  if (IsDestroyed()) return;
  _routine = StartOnHost(_host, Finish());
}

Platform::Routine NextFrameAnimation::Finish() {
  // Holds the animation alive across the wait, because the coroutine uses its members after
  // resuming.
  const auto self = weak_from_this().lock();
  co_await Platform::NextFrame{};
  if (IsDestroyed()) co_return;
  RunEnd();
  // The closing effect may itself destroy the animation.
  if (IsDestroyed()) co_return;
  OnCompleted();
}

void NextFrameAnimation::RunEnd() {
  if (_endDone) return;
  _endDone = true;
  const auto& end = isUndo ? _effects.onUndoEnd : _effects.onEnd;
  if (end) end();
}

void NextFrameAnimation::Interrupt() {
  if (!Completed()) RunEnd();
}

void NextFrameAnimation::DoDestroy() {
  _routine.Stop();
  _host.reset();
  _effects = Effects{};
  BaseCardAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

#pragma once
// The stand-in for an animation whose art is not built yet: it plays nothing and completes on
// the next frame, forwards or backwards. What the real animation leaves behind on the table
// (a card turned face up, a touch switched on, a callback of the action's data) is given as
// effects, run when it starts and when it ends. An interrupted stand-in still leaves its end
// state, as the real animations do, but reports no completion.
#include <functional>

#include "round/animation/BaseCardAnimation.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class NextFrameAnimation : public BaseCardAnimation {
 public:
  struct Effects {
    std::function<void()> onStart;
    std::function<void()> onEnd;
    std::function<void()> onUndoStart;
    std::function<void()> onUndoEnd;
  };

  NextFrameAnimation(CardList cards, Effects effects, RoutineHostHandle host);
  ~NextFrameAnimation() override;

  std::string_view ClassName() const override { return "NextFrameAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Interrupt() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Finish();
  void RunEnd();

  Effects effects_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  bool endDone_ = false;
};

}  // namespace Tillbrook::Game

#pragma once
// The animation of an action without visuals: it completes inside Start, and inside Undo.
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class DummyAnimation : public BaseAnimation {
 public:
  std::string_view ClassName() const override { return "DummyAnimation"; }
  void OnInitialStart() override { OnCompleted(); }
  void Undo() override {
    BaseAnimation::Undo();
    OnCompleted();
  }
};

}  // namespace Tillbrook::Game

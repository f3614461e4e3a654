#pragma once
// Fakes for the animation queue tests: an animation that records what is asked of it and
// completes when the test says so (or at once), and a factory that maps type strings to them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/table/IUndoManager.h"
#include "round/animation/BaseCardAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game::Testing {

struct Trace {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
};

class FakeAnimation : public BaseCardAnimation {
 public:
  FakeAnimation(std::string name, Trace& trace, bool completeAtOnce)
      : name_(std::move(name)), trace_(&trace), atOnce_(completeAtOnce) {}
  ~FakeAnimation() override = default;
  void OnInitialStart() override {
    BaseCardAnimation::OnInitialStart();
    trace_->Add("start " + name_);
    if (atOnce_) OnCompleted();
  }
  void Undo() override {
    BaseAnimation::Undo();
    trace_->Add("undo " + name_);
    if (atOnce_) OnCompleted();
  }
  void Interrupt() override { trace_->Add("interrupt " + name_); }
  void Finish() { OnCompleted(); }
  const std::string& name() const { return name_; }

 protected:
  void DoDestroy() override {
    trace_->Add("destroy " + name_);
    BaseCardAnimation::DoDestroy();
  }

 private:
  std::string name_;
  Trace* trace_;
  bool atOnce_;
};

// Builds a FakeAnimation per action; remembers the latest one made for each type.
class FakeFactory : public IAnimationFactory {
 public:
  explicit FakeFactory(Trace& trace) : trace_(&trace) {}
  std::map<std::string, bool> completeAtOnce;  // by type; default false
  std::map<std::string, std::shared_ptr<FakeAnimation>> latest;
  std::function<void(FakeAnimation&, const BaseAction::ActionPtr&)> decorate;

  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override {
    const bool atOnce = completeAtOnce.count(action->type) ? completeAtOnce[action->type] : false;
    auto a = std::make_shared<FakeAnimation>(action->type, *trace_, atOnce);
    if (decorate) decorate(*a, action);
    latest[action->type] = a;
    return a;
  }
  void Destroy() override {}

 private:
  Trace* trace_;
};

// An undo source the test drives: takes the log's last action back and raises the event.
class TestUndo : public IUndoManager {
 public:
  explicit TestUndo(ActionManager& log) : log_(&log) {}
  void DetectUndoCardActions() override { UndoLast(); }
  void UndoLast() {
    auto last = log_->GetLastAction();
    if (!last) return;
    log_->RemoveLastAction();
    OnUndoAction.Invoke(last);
  }
  // Drops the last action from the log without undoing it (an action undo does not take back).
  void DropLast() { log_->RemoveLastAction(); }
  void Destroy() override {}

 private:
  ActionManager* log_;
};

}  // namespace Tillbrook::Game::Testing

/*
 * Carries out the glade's steps in the map's queue by handing each one to the map's mover or to
 * the glade's state container. A step resolves its handles only when it starts, since the glade
 * may have gone while the step waited in the queue. What it passes on is a callback that completes
 * the step, so the queue waits for the view's clip where there is one.
 */
#include "map/GladeAnimations.h"

#include "data/MapRecords.h"
#include "map/GladeViews.h"
#include "map/MapMoveManager.h"
#include "map/RadevoLevelMap.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {

// Completes the step later, when it still exists (a callback may outlive its step).
std::function<void()> Completer(BaseAnimation& step) {
  // A weak reference keeps a waiting view from holding the step alive. The step must be owned by a
  // shared_ptr, or the reference is empty and the callback does nothing.
  std::weak_ptr<BaseAnimation> self = step.weak_from_this();
  return [self] {
    if (auto s = self.lock()) s->OnCompleted();
  };
}

}  // namespace

void GladeFocusAnimation::OnInitialStart() {
  Glade* glade = glade_.get();
  if (!mover_ || !glade) {
    OnCompleted();
    return;
  }
  mover_->FocusOnGlade(glade, Completer(*this), true);
}

void GladeUnlockAnimation::OnInitialStart() {
  if (!data_.additionalClip.empty()) ClipOps::Play(data_.AdditionaAnimation.get(), data_.additionalClip);
  auto complete = Completer(*this);
  // A copy, so that finish never reads the step's data: onDone still runs at the clip's end when
  // the step has gone, and complete then does nothing.
  auto onDone = data_.onDone;
  auto finish = [complete, onDone] {
    // The record and the glade's look follow first; then the queue moves on.
    if (onDone) onDone();
    complete();
  };
  Glade* glade = data_.Glade.get();
  GladeStateContainer* container = glade ? glade->StateContainer() : nullptr;
  if (!container) {
    finish();
    return;
  }
  container->ShowUnlockAnimation(finish);
}

void GladeProgressAnimation::OnInitialStart() {
  Glade* glade = data_.CurrentGlade.get();
  const auto record = glade ? glade->record() : nullptr;
  if (!record) {
    OnCompleted();
    return;
  }
  auto complete = Completer(*this);
  // Both numbers are read before the record is told that its progress was shown, so that call
  // cannot change what the bar moves to.
  const int32_t value = record->StarsProgress(), total = record->StarsToComplete();
  record->OnProgressWasShown();
  glade->SetProgressAnimated(value, total, record->CheckMiddleRewardShow(), complete);
}

void GladeMiddleRewardAnimation::OnInitialStart() {
  if (Glade* glade = glade_.get())
    if (GladeStateContainer* container = glade->StateContainer()) container->ShowMiddleReward();
  // The prize clip runs on by itself; the queue does not wait for it.
  OnCompleted();
}

void GladeCompleteAnimation::OnInitialStart() {
  Glade* glade = data_.CurrentGlade.get();
  GladeStateContainer* container = glade ? glade->StateContainer() : nullptr;
  if (!container) {
    OnCompleted();
    return;
  }
  auto complete = Completer(*this);
  // The container is looked up again at the clip's end. The flag must be set before UpdateView,
  // which otherwise draws the progress plate of the complete glade again.
  Platform::Handle<GladeStateContainer> handle = Platform::SceneObject::HandleOf(container);
  container->ShowComplete([handle, complete] {
    if (GladeStateContainer* c = handle.get()) {
      c->SetCompletionShown(true);
      c->UpdateView();
    }
    complete();
  });
}

}  // namespace Tillbrook::Game

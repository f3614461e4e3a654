/*
 * Counts the finished parts of an entrance down to a single callback, and gives mechanic views
 * defaults that show or hide their object and complete an entrance step at once.
 */
#include "round/mechanics/BaseMechanicsView.h"

namespace Tillbrook::Game {

PartsCompletion::PartsCompletion(int32_t parts, std::function<void()> onAllDone)
    : state_(std::make_shared<State>(State{parts, std::move(onAllDone)})) {
  if (parts <= 0) {
    auto done = std::move(state_->onAllDone);
    state_.reset();
    if (done) done();
  }
}

// The returned callback holds the counter only weakly, so Cancel silences it. Its copies share one
// `counted` flag.
std::function<void()> PartsCompletion::PartDone() {
  std::weak_ptr<State> weak = state_;
  return [weak, counted = std::make_shared<bool>(false)] {
    auto state = weak.lock();
    if (!state || *counted || state->left <= 0) return;
    *counted = true;
    if (--state->left > 0) return;
    // Moved out before it runs, so it cannot run twice: with 2 parts the first report leaves 1 and
    // returns, the second gets here.
    auto done = std::move(state->onAllDone);
    state->onAllDone = nullptr;
    if (done) done();
  };
}

FeatureInfo BaseMechanicsView::GetFeatureInfo() const {
  FeatureInfo info;
  if (model_) {
    info.MechanicsType = model_->MechanicsType();
    info.Id = model_->Id;
  }
  return info;
}

void BaseMechanicsView::Show() { gameObject().SetActive(true); }

void BaseMechanicsView::Hide() { gameObject().SetActive(false); }

void BaseMechanicsView::ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

void BaseMechanicsView::ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

void BaseMechanicsView::Destroy() {
  viewDestroyed_ = true;
  model_.reset();
}

}  // namespace Tillbrook::Game

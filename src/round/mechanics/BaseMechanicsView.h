#pragma once
// The view of one mechanic kind in a round: it follows its model's events and never changes the
// model. A round has at most one view per kind. The level start asks each view to show its
// entrance twice (after the cards are placed, after they have opened) and waits for the callback;
// the finales ask it to leave on a win and to play its lose state.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/BaseComponent.h"
#include "game/mechanics/BaseMechanicsModel.h"
#include "game/mechanics/Features.h"

namespace Tillbrook::Game {

// Calls its callback once, when the last of a known number of parts has finished (at once when
// there are none); further reports, and reports after Cancel, do nothing. A view with several
// areas or baskets finishes its entrance through one of these, so the step waiting for it moves
// on only when the whole view is in place.
class PartsCompletion {
 public:
  PartsCompletion() = default;
  PartsCompletion(int32_t parts, std::function<void()> onAllDone);
  // A callback for one part; calling it more than once counts once.
  std::function<void()> PartDone();
  void Cancel() { state_.reset(); }
  bool Done() const { return !state_ || state_->left <= 0; }

 private:
  struct State {
    int32_t left = 0;
    std::function<void()> onAllDone;
  };
  std::shared_ptr<State> state_;
};

class BaseMechanicsView : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "BaseMechanicsView"; }

  // The model this view shows; a view keeps it for as long as it lives.
  virtual void SetModel(std::shared_ptr<BaseMechanicsModel> model) { model_ = std::move(model); }
  const std::shared_ptr<BaseMechanicsModel>& Model() const { return model_; }
  // The kind and id of the shown model (NONE without one).
  virtual FeatureInfo GetFeatureInfo() const;

  virtual void Show();
  virtual void Hide();
  // Entrance steps of the level start; `onCompleted` runs once when the view is in place. The
  // base has nothing to show and calls it at once.
  virtual void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted);
  virtual void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted);
  // The finales: the view leaves the table on a win, shows its lose state on a loss.
  virtual void HideOnWin() { Hide(); }
  virtual void ShowLoseAnimation() {}
  // Drops the model and every pending entrance callback. Safe to call more than once.
  virtual void Destroy();
  bool IsViewDestroyed() const { return viewDestroyed_; }

 protected:
  std::shared_ptr<BaseMechanicsModel> model_;
  bool viewDestroyed_ = false;
};

}  // namespace Tillbrook::Game

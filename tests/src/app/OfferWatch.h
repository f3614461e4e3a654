#pragma once
// What the offers' stories share: every appearance of an offer dialog of one kind on top, counted
// while the story steps the game, and the player's close of the one on top.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/GamePlayer.h"
#include "economy/sales/views/SaleViews.h"
#include "src/app/RoundDialogs.h"

namespace TillbrookTest {

class OfferWatch {
 public:
  OfferWatch(Tillbrook::Game::GamePlayer& player, std::string kind) : player_(player), kind_(std::move(kind)) {}

  // One look at the top dialog: a new dialog of the kind counts.
  void Look() {
    const auto* dialog = dynamic_cast<const Tillbrook::Game::OfferDialog*>(player_.TopDialog());
    if (dialog && dialog != seen_ && dialog->data().sale.kind == kind_) ++shown_;
    seen_ = dialog;
  }
  // Steps, looking every frame, until `done` holds; false when it did not within `frames`.
  bool StepUntil(const std::function<bool()>& done, int frames) {
    return player_.StepUntil(
        [&] {
          Look();
          return done();
        },
        frames);
  }
  // Steps `frames` frames, looking every one.
  void Step(int frames) {
    StepUntil([] { return false; }, frames);
  }
  // Until the kind's dialog has shown `times` times in all and is on top.
  bool UntilShown(int32_t times, int frames = 60 * 5) {
    return StepUntil([&] { return shown_ == times && seen_; }, frames);
  }
  // The player closes the offer on top (its close takes a tap once the dialog has appeared); true
  // once no offer is on top.
  bool Close(int frames = 60 * 3) {
    return StepUntil(
        [&] {
          if (!dynamic_cast<const Tillbrook::Game::OfferDialog*>(player_.TopDialog())) return true;
          TapDialogAction(player_, "CLOSE");
          return false;
        },
        frames);
  }
  int32_t shown() const { return shown_; }
  // The offer dialog on top at the last look (none: another dialog or none).
  const Tillbrook::Game::OfferDialog* seen() const { return seen_; }
  std::string ProductShown() const { return seen_ && seen_->data().product ? seen_->data().product->inGameId : std::string(); }

 private:
  Tillbrook::Game::GamePlayer& player_;
  std::string kind_;
  int32_t shown_ = 0;
  const Tillbrook::Game::OfferDialog* seen_ = nullptr;
};

}  // namespace TillbrookTest

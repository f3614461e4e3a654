#pragma once
// The bee tutorial's two tips. At the lay-out the bee's rules light the card the bee sits on; the
// player taps the tip away, and the round's tutorial hears of it however the tip goes (tapped, or
// cut short with the round). Later, when one bee card is left and it fits, that card is lit with a
// word on it: taps go through to the table, and the tip stays until the bee tutorial's hide step
// takes it away (the player's next move) or the round ends.
#include <functional>
#include <optional>

#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"
#include "tutorial/Tips.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

// Where a card of the table shows on the tips' overlay (none for a card without a view).
using CardOnOverlay = std::function<std::optional<Platform::Vector3>(const BaseCard&)>;

// What both bee tips do first: without a tip, complete at once; otherwise the lit hole is put over
// the card, the tip is shown, and the end of its appear clip is awaited once.
class ShowTipAtBeeCardAnimation : public BaseAnimation {
 public:
  ~ShowTipAtBeeCardAnimation() override;
  void OnInitialStart() override;
  bool Appeared() const { return appeared_; }

 protected:
  ShowTipAtBeeCardAnimation(CardPtr card, Platform::Handle<TipWithLightPointer> tip, CardOnOverlay onOverlay);
  virtual void OnAppeared() {}
  // Stops listening to the tip's clip labels.
  void StopListening();
  // Drops the listeners and destroys the tip's view object.
  void DoDestroy() override;
  TipWithLightPointer* tip() const { return tip_.get(); }
  Platform::HandlerId label_ = 0;

 private:
  void PlacePointer();
  CardPtr card_;
  Platform::Handle<TipWithLightPointer> tip_;
  CardOnOverlay onOverlay_;
  bool appeared_ = false;
};

// The bee's rules: completes when the player has tapped the tip and it has disappeared.
class ShowTipOfBeeAnimation : public ShowTipAtBeeCardAnimation {
 public:
  ShowTipOfBeeAnimation(CardPtr card, Platform::Handle<TipOfBeeMechanic> tipOfBeeMechanic, ILearningManager* gameLearningManager,
                        CardOnOverlay onOverlay);
  ~ShowTipOfBeeAnimation() override;
  std::string_view ClassName() const override { return "ShowTipOfBeeAnimation"; }

 protected:
  void OnAppeared() override;
  void DoDestroy() override;

 private:
  void OnClick();
  void StopListeningToClick();
  Platform::Handle<TipOfBeeMechanic> tipOfBee_;
  ILearningManager* gameLearningManager_;
  Platform::Handle<Platform::Button> button_;
  Platform::HandlerId click_ = 0;
};

// The last bee card: shown, and never completed by itself.
class ShowTipOfLastBeeCardAnimation : public ShowTipAtBeeCardAnimation {
 public:
  // The tutorial manager is not kept: nothing of this tip is told to it.
  ShowTipOfLastBeeCardAnimation(CardPtr card, Platform::Handle<TipWithLightPointer> tip, ILearningManager* gameLearningManager,
                                CardOnOverlay onOverlay);
  std::string_view ClassName() const override { return "ShowTipOfLastBeeCardAnimation"; }
};

}  // namespace Tillbrook::Game

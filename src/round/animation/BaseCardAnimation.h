#pragma once
// The base of every animation that moves cards. It lists the cards it moves (the card queue's
// crossing check compares these lists, so a subclass fills the list in its constructor) and,
// while it plays, refreshes the moving shadow of each listed card once a frame.
#include <memory>
#include <vector>

#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class BaseCardAnimation : public BaseAnimation {
 public:
  BaseCardAnimation() = default;

  std::string_view ClassName() const override { return "BaseCardAnimation"; }

  void AddCardsAreAnimating(const CardList& cards);
  void AddCardsAreAnimating(const CardPtr& card);
  const CardList& GetCardsAreAnimating() const { return cardsAreAnimating; }
  bool SharesCardWith(const BaseCardAnimation& other) const;

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;

  // The per-frame event the card updates run on: the time source's OnUpdate while a round
  // runs (the game screen sets it and clears it at teardown). Without one, no update runs.
  static void SetFrameEvent(Platform::Event<>* frameEvent) { s_frameEvent = frameEvent; }
  static Platform::Event<>* FrameEvent() { return s_frameEvent; }

  bool IsCardUpdateRunning() const { return updateSubscription_.Active(); }

 protected:
  void BeforeCompleted() override;
  void DoDestroy() override;

  void StartCardUpdate();
  void StopCardUpdate();
  void UpdateCards();

  CardList cardsAreAnimating;

 private:
  Platform::Subscription updateSubscription_;
  static inline Platform::Event<>* s_frameEvent = nullptr;
};

}  // namespace Tillbrook::Game

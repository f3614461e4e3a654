#include "round/animation/BaseCardAnimation.h"

#include <algorithm>

namespace Tillbrook::Game {

void BaseCardAnimation::AddCardsAreAnimating(const CardList& cards) {
  cardsAreAnimating.insert(cardsAreAnimating.end(), cards.begin(), cards.end());
}

void BaseCardAnimation::AddCardsAreAnimating(const CardPtr& card) { cardsAreAnimating.push_back(card); }

bool BaseCardAnimation::SharesCardWith(const BaseCardAnimation& other) const {
  for (const auto& mine : cardsAreAnimating) {
    if (!mine) continue;
    if (std::find(other.cardsAreAnimating.begin(), other.cardsAreAnimating.end(), mine) != other.cardsAreAnimating.end())
      return true;
  }
  return false;
}

void BaseCardAnimation::OnInitialStart() { StartCardUpdate(); }

void BaseCardAnimation::Undo() {
  StartCardUpdate();
  BaseAnimation::Undo();
}

void BaseCardAnimation::Stop() {
  // An animation that has completed handed its cards' shadows back at that moment; a later stop (a
  // parent tearing down its finished parts) finds the cards in other hands, such as the finale's
  // hide, and leaves their shadows alone.
  if (completed) {
    updateSubscription_.Reset();
    return;
  }
  StopCardUpdate();
}

void BaseCardAnimation::BeforeCompleted() { StopCardUpdate(); }

void BaseCardAnimation::DoDestroy() {
  // Forget the cards first, so the stop below leaves their shadows as they are.
  cardsAreAnimating.clear();
  BaseAnimation::DoDestroy();
}

void BaseCardAnimation::StartCardUpdate() {
  updateSubscription_.Reset();
  if (!s_frameEvent) return;
  updateSubscription_ = s_frameEvent->Subscribe([this] { UpdateCards(); });
}

void BaseCardAnimation::StopCardUpdate() {
  updateSubscription_.Reset();
  for (const auto& card : cardsAreAnimating)
    if (card && card->IsAlive()) card->HideAnimatedShadow();
}

void BaseCardAnimation::UpdateCards() {
  for (const auto& card : cardsAreAnimating)
    if (card && card->IsAlive()) card->ShowAnimatedShadow();
}

}  // namespace Tillbrook::Game

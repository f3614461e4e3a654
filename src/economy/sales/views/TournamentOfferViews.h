#pragma once
// The presenters of the tournament pack offer, over the offer dialog of its kind: the offer itself
// (a run shown once shows again whenever a tournament's bet cannot be paid), and its last chance
// once the run has run out, never while its tournament has two minutes or less left.
#include <functional>
#include <memory>
#include <string>

#include "economy/sales/views/OfferPresenters.h"

namespace Tillbrook::Game {

class TournamentPackOfferPresenter : public PersonalPackOfferPresenter {
 public:
  TournamentPackOfferPresenter(SaleAccess access, BaseBadgeContainer* badge);
  void CheckTriggers() override;
  // Every showing is counted, and a touch lock of the tournament's screen is released first.
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.TournamentPackOfferPresenter"; }
};

class TournamentPackOfferLastChancePresenter : public PersonalPackOfferLastChancePresenter {
 public:
  static constexpr int64_t kMinTournamentSecondsLeft = 120;
  explicit TournamentPackOfferLastChancePresenter(SaleAccess access);
  std::string ClassName() const override { return "Tillbrook.Game.TournamentPackOfferLastChancePresenter"; }

  // Due when the run has run out with its last chance still owed, while its tournament has more
  // than two minutes left; otherwise the earlier answer stands.
  void CheckTriggers() override;
};

}  // namespace Tillbrook::Game

#pragma once
// The curtains' rules in a round (both kinds, the simple and the random curtains, follow them). A
// curtain hangs over one field card and opens and closes by turns: every counted step (a regular
// drop, a bonus card's leaving, a draw) counts a turn for each curtain whose card lies face up on
// the field, and a curtain switches after its configured turns; a closed curtain holds its card.
// An opening curtain may deal its card a new value; undo gives the card back the value it had when
// the curtain closed. With a wild card open and no free open card, the first closed curtain opens
// by force. Undo is the exact inverse of each step: only the steps that counted are counted back,
// and a forced opening is closed again.
#include <memory>
#include <utility>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "game/table/CardValueModel.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class CardAction;

// The rules over a curtains record; `Base` is CurtainsMechanicsModel or its random kind.
template <class Base>
class CurtainsRules : public Base {
 public:
  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  CardPtr CardOf(const CurtainModel& curtain) const;
  // The curtain's view, or none (no view maker, or a card without an object).
  ICurtainCardView* ViewOf(const CurtainModel& curtain) const;
  // Its card lies face up on the field and no other mechanic holds it.
  bool Counts(const CurtainModel& curtain) const;

 private:
  struct Forced {
    std::weak_ptr<BaseAction> action;
    std::shared_ptr<CurtainModel> curtain;
    int32_t openCounter = 0, closeCounter = 0;
  };
  struct Removed {
    std::weak_ptr<BaseAction> action;
    std::shared_ptr<CurtainModel> curtain;
    size_t index = 0;
  };

  // A step the rules count; booster and event removals, the tornado's own card and a curtain's
  // removal are none, forwards and backwards alike.
  bool IsCountedStep(const CardAction& action) const;
  void Apply(CurtainModel& curtain, bool wasActive, bool undo);
  void SetLock(CurtainModel& curtain);
  void ForceOpenCurtain(const std::shared_ptr<BaseAction>& action);
  void LogStackOnLevel() const;
  struct Values {
    std::vector<CardValuePtr> closed, opened;
  };
  Values& ValuesOf(const CurtainModel& curtain);

  bool bound_ = false;
  MechanicsRoundContext context_;
  std::vector<std::pair<std::shared_ptr<CurtainModel>, CardPtr>> cards_;
  std::vector<std::pair<const CurtainModel*, Values>> values_;
  std::vector<std::pair<const CurtainModel*, std::shared_ptr<ICurtainCardView>>> views_;
  std::vector<Forced> forced_;
  std::vector<Removed> removed_;
};

using CurtainsMechanicRules = CurtainsRules<CurtainsMechanicsModel>;
using CurtainsRandomMechanicRules = CurtainsRules<CurtainsRandomMechanicsModel>;

}  // namespace Tillbrook::Game

// The keylock card's tips: the lock's rules at the first keylock card free of locks, the key's at
// the tip settings' card.
#include "core/KeepUnit.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr LockRules(Factory& f, const LearningActions& action) {
  return f.AtFirstFieldCard(
      TF::TipOfLockKeylockCard,
      [](const BaseCard& card) {
        return card.Model()->cardType == CARD_TYPE::KEYLOCK_CARD &&
               card.Model()->lockedBy.size() == card.Model()->removedLocks.size();
      },
      action);
}

AnimationPtr KeyRules(Factory& f, const LearningActions& action) {
  return f.AtSettingsCard(TF::TipOfKeyKeylockCard, action, true);
}

const TipSteps::Registration kLockRules(MechanicActionTypes::SHOW_LOCK_KEYLOCK_CARD_RULES, LockRules);
const TipSteps::Registration kKeyRules(MechanicActionTypes::SHOW_KEY_KEYLOCK_CARD_RULES, KeyRules);
const TipSteps::Registration kKeylockCardTipsHide(MechanicActionTypes::HIDE_KEYLOCK_CARD_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(KeylockCardTips)

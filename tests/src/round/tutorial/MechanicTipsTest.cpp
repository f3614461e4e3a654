// The mechanics' tips in a round come from each mechanic's own file. A tip its mechanic answers but
// cannot show (no template, no card to point at) tells the round's tutorial so, which an unanswered
// type would not; every mechanic's hide takes its tip away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/BasketMechanic.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/BombCardMechanic.h"
#include "game/mechanics/CurtainsMechanic.h"
#include "game/mechanics/CurtainsRandomMechanic.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MovingPatternMechanic.h"
#include "game/mechanics/MultirankCardMechanic.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/mechanics/OnlysuitCardMechanic.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "tutorial/Tips.h"

namespace Tillbrook::Game {
namespace {

namespace M = MechanicActionTypes;

// Sends each listed show and hide request through one factory and checks that a mechanic answers
// it. The factory gets an overlay but no templates and no targets, so the listed shows cannot
// succeed; they must come back as a non-null animation plus one report through the not-shown
// callback. That report is what tells an answered type from one nobody handles. Hides need no
// template and are recognised by the class of the animation returned.
struct NoManager : ILearningManager {
  void DetectTouchScreen() override {}
};

// The two lists are written out by hand, so a tip type added to a mechanic is covered here once it
// is entered in them.
TEST(MechanicTips, EveryMechanicsTipIsAnsweredByItsMechanicAndEveryHideTakesItAway) {
  const std::vector<const char*> shows{M::SHOW_MAGNET_CARD_RULES,
                                       M::SHOW_WILD_CARD_MECHANIC_RULES,
                                       M::SHOW_CURTAIN_MECHANIC_RULES,
                                       M::SHOW_CURTAIN_RANDOM_MECHANIC_RULES,
                                       M::SHOW_MOVING_PATTERN_MECHANIC_RULES,
                                       M::SHOW_LOCK_KEYLOCK_CARD_RULES,
                                       M::SHOW_KEY_KEYLOCK_CARD_RULES,
                                       M::SHOW_BOMB_CARD,
                                       M::SHOW_BOMB_DEFUSE,
                                       M::SHOW_BOMB_DEFUSE_WILD,
                                       M::SHOW_NET_CARD,
                                       M::SHOW_NET_CARD_REMOVING,
                                       M::SHOW_ONLYSUIT_CARD_RULES,
                                       M::SHOW_LOCK_MECHANIC_RULES,
                                       M::SHOW_BASKET_RULES,
                                       M::SHOW_MULTIRANK_CARD_RULES,
                                       M::SHOW_DOOR_AND_KEY_MECHANIC_RULES,
                                       M::SHOW_BEE_MECHANIC_RULES,
                                       M::SHOW_BEE_MECHANIC_LAST_CARD};
  const std::vector<const char*> hides{M::HIDE_BASKET_RULES,
                                       M::HIDE_BEE_MECHANIC_RULES,
                                       M::HIDE_BOMB_DEFUSE,
                                       M::HIDE_BOMB_USE_WILD,
                                       M::HIDE_CURTAIN_MECHANIC_RULES,
                                       M::HIDE_CURTAIN_RANDOM_MECHANIC_RULES,
                                       M::HIDE_DOOR_AND_KEY_MECHANIC_RULES,
                                       M::HIDE_KEYLOCK_CARD_RULES,
                                       M::HIDE_LOCK_MECHANIC_RULES,
                                       M::HIDE_MAGNET_CARD_RULES,
                                       M::HIDE_MOVING_PATTERN_MECHANIC_RULES,
                                       M::HIDE_MULTIRANK_CARD_RULES,
                                       M::HIDE_NET_CARD_REMOVING,
                                       M::HIDE_ONLYSUIT_CARD_RULES,
                                       M::HIDE_WILD_CARD_MECHANIC_RULES};
  Platform::Engine engine;
  auto overlay = Platform::SceneObject::Create("Overlay");
  overlay->AddComponent<Platform::RectTransform>()->SetSizeDelta({1080, 1920});
  NoManager manager;
  // The context stays at its defaults and the tip factory below gets no assets, which leaves every
  // mechanic in `shows` with nothing to put on screen.
  RoundLearningContext context;
  RoundTipPlaces places;
  places.tips = std::make_shared<TutorialFactory>();
  places.overlay = overlay->handle();
  LearningOfGamePlayAnimationFactory factory(&manager, context, places);
  std::vector<std::string> notShown;
  // Keeps the type rather than the knowledge, because all requests here carry the same knowledge
  // and could not be told apart by it.
  factory.SetOnNotShown([&](const LearningActions& a) { notShown.push_back(a.type); });
  auto ask = [&](const char* type) {
    // The target is empty and the knowledge is the bee's for every request, even for other
    // mechanics; the type is the one thing that varies, so it alone decides who answers.
    return factory.CreateAnimationByAction(
        std::make_shared<LearningActions>(ShowTipToTargetData{}, Knowledge::BEE_MECHANIC_START, type, Priority::MINOR));
  };
  for (const char* type : shows) {
    SCOPED_TRACE(type);
    // Emptied for each type, so the comparison below demands exactly one report: none means the
    // type went unanswered, two means it was reported twice.
    notShown.clear();
    auto animation = ask(type);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(notShown, std::vector<std::string>{type}) << "the tutorial hears that nothing was shown";
    // Each animation is ended before the next request, as they all share one overlay and one
    // factory.
    animation->Destroy();
  }
  // The wild card's help for a bomb points at the HUD's button, whatever the field holds.
  EXPECT_EQ(ask(M::SHOW_BOMB_USE_WILD)->ClassName(), "ShowTipToTarget");
  // One class serves all the hides, so this loop proves that each type is answered, not which
  // mechanic answered it.
  for (const char* type : hides) {
    SCOPED_TRACE(type);
    auto animation = ask(type);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->ClassName(), "HideTipOfMechanicAnimation");
    animation->Destroy();
  }
}

}  // namespace
}  // namespace Tillbrook::Game

// The round's tutorial in the game as it ships: a new player's first round teaches by tips, one at a
// time: a finger over a card that fits while a phantom of it plays the move, then, when nothing
// fits, a finger over the deck. A mechanic's rules dim the table: a touch on a card under the shade
// closes them but plays nothing. The player's own moves take the tips away; what was shown is
// learned when the round ends, and after a restart the next round does not teach it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/tutorial/RoundLearning.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Tips.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

RadevoGameLearningManager* Learning(AssembledGame& game) {
  RadevoGameScreen* round = game.player().Round();
  return round ? dynamic_cast<RadevoGameLearningManager*>(round->learning().get()) : nullptr;
}

// The tips on the round's overlay, by template name.
std::vector<std::string> Tips(AssembledGame& game) {
  std::vector<std::string> names;
  RadevoGameScreen* round = game.player().Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  Platform::SceneObject* overlay = hud && hud->manager() ? hud->manager()->Overlay.get() : nullptr;
  if (overlay)
    for (auto* t : overlay->GetComponentsInChildren<Tip>()) names.push_back(t->gameObject().name());
  return names;
}

bool Shows(AssembledGame& game, const std::string& tip) {
  const auto names = Tips(game);
  return std::find(names.begin(), names.end(), tip) != names.end();
}

std::vector<int> RoundTutorialLearned(const nlohmann::json& stored) {
  std::vector<int> out;
  for (const auto& k : stored["learningProgressData"]["haveGotKnowledge"]) out.push_back(k.get<int>());
  return out;
}

bool Has(const std::vector<int>& got, Knowledge k) { return std::find(got.begin(), got.end(), static_cast<int>(k)) != got.end(); }

// The table as the round's rules see it: the pile sizes and the open card.
std::string Table(RadevoGameScreen& round) {
  const auto& s = *round.cardStorage();
  CardPtr top;
  std::string open = "none";
  if (s.TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && top->Model()) open = std::to_string(top->Model()->id);
  return std::to_string(s.CountCards(TypesOfCardPlaces::FIELD)) + "/" + std::to_string(s.CountCards(TypesOfCardPlaces::DECK)) +
         "/" + std::to_string(s.CountCards(TypesOfCardPlaces::OPEN_DECK)) + " open " + open;
}

CardList Fitting(RadevoGameScreen& round) { return round.unlockedCardManager()->GetAvailableNeighborCardsForHand(); }

// Plays fitting cards by taps until none fits (tips on screen or not).
void PlayWhatFits(AssembledGame& game) {
  for (int guard = 0; guard < 40; ++guard) {
    ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 10));
    CardList fits = Fitting(*game.player().Round());
    if (fits.empty()) return;
    ASSERT_TRUE(game.player().TapCard(fits.front()));
  }
}

// The first tip of the overlay whose view is made from the template.
template <class T>
T* TipOnOverlay(AssembledGame& game, const std::string& name) {
  RadevoGameScreen* round = game.player().Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  Platform::SceneObject* overlay = hud && hud->manager() ? hud->manager()->Overlay.get() : nullptr;
  if (overlay)
    for (auto* t : overlay->GetComponentsInChildren<T>())
      if (t->gameObject().name() == name) return t;
  return nullptr;
}

// Whether the tip's lit hole is over the card on the screen.
bool LitOver(AssembledGame& game, TipWithLightPointer& tip, const BaseCard& card) {
  const auto at = game.player().ScreenPointOf(card);
  const Platform::RectTransform* hole = tip.lightPointer.get() ? tip.lightPointer.get()->Target.get() : nullptr;
  return at && hole && Platform::RectTransformUtility::RectangleContainsScreenPoint(*hole, *at);
}

void SaveFrame(AssembledGame& game, const std::string& file) {
  ASSERT_NE(TillbrookTest::SaveFrame(game.engine(), file), nullptr);
}

template <class T>
bool Playing(RadevoGameLearningManager& learning) {
  for (const auto& [action, animation] : learning.animationManager()->GetMapOfCurrentActionsAndAnimations())
    if (dynamic_cast<T*>(animation.get())) return true;
  return false;
}

// A player past the first round is sent to the level after `completed`, which the tutorial level
// of `mechanic` stands in for, and that round waits for him.
::testing::AssertionResult ComeToTheTutorialLevel(AssembledGame& game, int32_t completed, Mechanics mechanic) {
  if (!game.Start() || !game.PlayUntilANewRoundWaits(nullptr)) return ::testing::AssertionFailure() << "no first round";
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  if (!game.PlayUntilMap()) return ::testing::AssertionFailure() << "no map after the first round";
  game.Profile()->SetCompleteLevelsAmount(completed);
  game.Profile()->SetLastPlayedLevelIndex(completed);
  game.Profile()->SetCoins(1000000);
  if (!game.PlayUntilANewRoundWaits(nullptr)) return ::testing::AssertionFailure() << "no round after level " << completed;
  if (game.player().Round()->gameSessionModel()->ActiveTutorialMechanicType != mechanic)
    return ::testing::AssertionFailure() << "not the mechanic's tutorial level";
  return ::testing::AssertionSuccess();
}

TEST(AssembledRoundTutorial, ANewPlayersFirstRoundTeachesTheFirstTipsInOrderAndTheyAreLearnedOnce) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60));
  RadevoGameScreen* round = game.player().Round();
  RadevoGameLearningManager* learning = Learning(game);
  ASSERT_NE(learning, nullptr) << "the round has its tutorial";
  const auto& list = learning->RoundKnowledge();
  EXPECT_NE(std::find(list.begin(), list.end(), Knowledge::RADEVO_DROP_FIRST_CARD), list.end()) << "the first level's step";
  EXPECT_NE(std::find(list.begin(), list.end(), Knowledge::RADEVO_GET_CARD_FROM_DECK), list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), Knowledge::RADEVO_NEXT_CARD), list.end()) << "offered in the first glades";
  ASSERT_FALSE(Fitting(*round).empty()) << "the first level starts with a card to play";

  // First: the finger over the cards that fit, before any move.
  ASSERT_TRUE(game.player().StepUntil([&] { return Shows(game, TutorialFactory::TipOfDropFirstCard); }, 60 * 2));
  EXPECT_EQ(learning->LockedKnowledge(), Knowledge::RADEVO_DROP_FIRST_CARD);
  EXPECT_EQ(Tips(game).size(), 1u) << "one tip at a time";
  auto* tip = learning->animationManager().get();
  ASSERT_NE(tip, nullptr);
  ShowRadevoNextCardTipAnimation* pointing = nullptr;
  for (const auto& [action, animation] : tip->GetMapOfCurrentActionsAndAnimations())
    if (auto* p = dynamic_cast<ShowRadevoNextCardTipAnimation*>(animation.get())) pointing = p;
  ASSERT_NE(pointing, nullptr) << "the tip points at the cards that fit";
  EXPECT_EQ(pointing->Phantoms().size(), Fitting(*round).size()) << "a phantom per card that fits";

  // The phantom plays the move, again and again, and the table stays as it was.
  const std::string before = Table(*round);
  game.player().Step(60 * 1 + 30);
  EXPECT_GE(pointing->Demonstrations(), 1) << "the first tap is shown a second after the tip";
  game.player().Step(10);
  SaveFrame(game, "round_first_tip.png");
  game.player().Step(60 * 4);
  EXPECT_GE(pointing->Demonstrations(), 2) << "and again after three seconds";
  EXPECT_EQ(Table(*round), before) << "the demonstration changes nothing of the round";
  for (const auto& phantom : pointing->Phantoms()) {
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->Model()->cardType, CARD_TYPE::PHANTOM_CARD);
    EXPECT_FALSE(round->cardStorage()->HasCardID(phantom->Model()->id, TypesOfCardPlaces::FIELD));
  }

  // The player's own move takes the tip away.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 5));
  ASSERT_TRUE(game.player().TapCard(Fitting(*round).front()));
  ASSERT_TRUE(game.player().StepUntil([&] { return !Shows(game, TutorialFactory::TipOfDropFirstCard); }, 60));
  EXPECT_NE(learning->LockedKnowledge(), Knowledge::RADEVO_DROP_FIRST_CARD);

  // Then, with nothing to play and the deck full, three idle seconds bring the finger over the deck.
  PlayWhatFits(game);
  ASSERT_TRUE(Fitting(*round).empty());
  EXPECT_FALSE(Shows(game, TutorialFactory::TipOfGetRadevoCard)) << "not before the player has been idle";
  ASSERT_TRUE(game.player().StepUntil([&] { return Shows(game, TutorialFactory::TipOfGetRadevoCard); }, 60 * 5))
      << "the deck's tip after three idle seconds";
  CardPtr deckTop;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 5));
  ASSERT_TRUE(game.player().TapCard(deckTop));
  ASSERT_TRUE(game.player().StepUntil([&] { return !Shows(game, TutorialFactory::TipOfGetRadevoCard); }, 60))
      << "the draw closes it";
  EXPECT_FALSE(Has(RoundTutorialLearned(game.StoredProfile()), Knowledge::RADEVO_GET_CARD_FROM_DECK))
      << "learned when the round ends";

  // The round ends: what was shown is learned, with the first level's step.
  round->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  const auto got = RoundTutorialLearned(game.StoredProfile());
  EXPECT_TRUE(Has(got, Knowledge::RADEVO_DROP_FIRST_CARD));
  EXPECT_TRUE(Has(got, Knowledge::RADEVO_GET_CARD_FROM_DECK));
  EXPECT_FALSE(Has(got, Knowledge::RADEVO_UNDO)) << "a tip never shown is not learned";
  const auto steps = game.StoredProfile()["learningProgressData"]["haveCompletedSteps"];
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].get<int>(), 1);

  // After a restart the next round does not teach them again.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 30));
  learning = Learning(game);
  ASSERT_NE(learning, nullptr);
  const auto& second = learning->RoundKnowledge();
  EXPECT_EQ(std::find(second.begin(), second.end(), Knowledge::RADEVO_DROP_FIRST_CARD), second.end());
  EXPECT_EQ(std::find(second.begin(), second.end(), Knowledge::RADEVO_GET_CARD_FROM_DECK), second.end());
  EXPECT_NE(std::find(second.begin(), second.end(), Knowledge::RADEVO_UNDO), second.end()) << "still to be taught";
  game.player().Step(60 * 2);
  EXPECT_FALSE(Shows(game, TutorialFactory::TipOfDropFirstCard));
}

TEST(AssembledRoundTutorial, AMechanicsTutorialLevelExplainsTheMechanicByATipThatATouchCloses) {
  AssembledGame game;
  game.SetLooksShown(true);
  // Level 17 is the first level with wild cards: the wild card's tutorial level stands in for it.
  ASSERT_TRUE(ComeToTheTutorialLevel(game, 16, Mechanics::WILD_CARD));
  RadevoGameScreen* round = game.player().Round();
  RadevoGameLearningManager* learning = Learning(game);
  ASSERT_NE(learning, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return Shows(game, TutorialFactory::TipOfWildCardMechanic); }, 60 * 3))
      << "the wild card is explained once the cards are laid out: " << ::testing::PrintToString(Tips(game));
  game.player().Step(30);
  SaveFrame(game, "round_mechanic_tip.png");
  // A touch on a card that fits, under the tip's dimmed shade, closes the tip but plays no card.
  TipWithHint* tip = TipOnOverlay<TipWithHint>(game, TutorialFactory::TipOfWildCardMechanic);
  ASSERT_NE(tip, nullptr);
  const Platform::RectTransform& hole = *tip->lightPointer.get()->Target.get();
  CardPtr shaded;
  for (const auto& card : Fitting(*round))
    if (const auto at = game.player().ScreenPointOf(*card);
        at && !Platform::RectTransformUtility::RectangleContainsScreenPoint(hole, *at)) {
      shaded = card;
      break;
    }
  ASSERT_NE(shaded, nullptr) << "a card that fits lies under the shade";
  const std::string before = Table(*round);
  ASSERT_TRUE(game.player().TapCard(shaded));
  ASSERT_TRUE(game.player().StepUntil([&] { return !Shows(game, TutorialFactory::TipOfWildCardMechanic); }, 60 * 2))
      << "the touch closes the tip";
  game.player().Step(30);
  EXPECT_EQ(Table(*round), before) << "the card under the shade stays where it is";
  EXPECT_TRUE(round->cardStorage()->HasCardID(shaded->Model()->id, TypesOfCardPlaces::FIELD));
  // Once the tip has gone, the same tap plays the card.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 5));
  ASSERT_TRUE(game.player().TapCard(shaded));
  ASSERT_TRUE(game.player().StepUntil(
      [&] { return !round->cardStorage()->HasCardID(shaded->Model()->id, TypesOfCardPlaces::FIELD); }, 60 * 2));
  round->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_TRUE(Has(RoundTutorialLearned(game.StoredProfile()), Knowledge::WILD_CARD_MECHANIC));
}

TEST(AssembledRoundTutorial, TheBeeTutorialLevelShowsTheBeesRulesAtItsCardAndLaterTheLastBeeCardUntilTheNextMove) {
  AssembledGame game;
  game.SetLooksShown(true);
  // Level 59 is the bee's own tutorial level, for a player who has not met the bee.
  ASSERT_TRUE(ComeToTheTutorialLevel(game, 58, Mechanics::BEE));
  RadevoGameScreen* round = game.player().Round();
  RadevoGameLearningManager* learning = Learning(game);
  ASSERT_NE(learning, nullptr);
  auto bee = std::dynamic_pointer_cast<BeeMechanicRules>(round->mechanicsManager()->GetMechanicsModel(Mechanics::BEE));
  ASSERT_TRUE(bee);

  // The bee's rules, lit over the card the bee sits on, come at the lay-out before any move: the
  // boosters put in place during the deal start no tip of the basic rules that would hold the one
  // tip shown at a time.
  std::vector<std::string> upBefore;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (Shows(game, TutorialFactory::TipOfBeeMechanicStart)) return true;
        for (const auto& t : Tips(game)) upBefore.push_back(t);
        return false;
      },
      60 * 30))
      << ::testing::PrintToString(Tips(game));
  EXPECT_TRUE(upBefore.empty()) << "no tip came up before the bee's rules: " << ::testing::PrintToString(upBefore);
  // A move once the round waits for one, unless the tip looked for has come in the meantime.
  auto move = [&](const char* tip) {
    ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 10));
    game.player().Step(20);
    if (Shows(game, tip)) return;
    CardList fits = Fitting(*round);
    CardPtr deckTop;
    if (!fits.empty())
      ASSERT_TRUE(game.player().TapCard(fits.front()));
    else
      ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop) && game.player().TapCard(deckTop));
  };
  EXPECT_TRUE(Playing<ShowTipOfBeeAnimation>(*learning));
  game.player().Step(40);
  auto* rules = TipOnOverlay<TipOfBeeMechanic>(game, TutorialFactory::TipOfBeeMechanicStart);
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(BaseCard::IsPresent(bee->TargetCard()));
  EXPECT_TRUE(LitOver(game, *rules, *bee->TargetCard())) << "the hole is over the bee's card";
  SaveFrame(game, "round_bee_tip.png");
  game.player().Step(60 * 3);
  EXPECT_TRUE(Shows(game, TutorialFactory::TipOfBeeMechanicStart)) << "it waits for the player's tap";

  // A tap on the draw deck, under the tip: the tip goes, no card is drawn.
  CardPtr under;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, under));
  const std::string before = Table(*round);
  const auto at = game.player().ScreenPointOf(*under);
  ASSERT_TRUE(at);
  game.player().TapAt(*at);
  ASSERT_TRUE(game.player().StepUntil([&] { return !Shows(game, TutorialFactory::TipOfBeeMechanicStart); }, 60 * 2))
      << "the tap closes it";
  game.player().Step(30);
  EXPECT_EQ(Table(*round), before) << "the tap was the tip's";
  EXPECT_FALSE(Playing<ShowTipOfBeeAnimation>(*learning));
  EXPECT_NE(learning->LockedKnowledge(), Knowledge::BEE_MECHANIC_START) << "the tutorial heard of the tap";

  // Played on by taps until one bee card is left besides the bee's and it fits.
  for (int guard = 0; guard < 80 && !Shows(game, TutorialFactory::TipOfBeeMechanicLastCard); ++guard)
    move(TutorialFactory::TipOfBeeMechanicLastCard);
  ASSERT_TRUE(game.player().StepUntil([&] { return Shows(game, TutorialFactory::TipOfBeeMechanicLastCard); }, 60))
      << "the last bee card is pointed out";
  EXPECT_TRUE(Playing<ShowTipOfLastBeeCardAnimation>(*learning));
  const auto others = bee->GetNotTargetBeeCards();
  ASSERT_EQ(others.size(), 1u);
  const CardPtr last = others.front();
  game.player().Step(40);
  auto* lastTip = TipOnOverlay<TipWithLightPointer>(game, TutorialFactory::TipOfBeeMechanicLastCard);
  ASSERT_NE(lastTip, nullptr);
  EXPECT_TRUE(LitOver(game, *lastTip, *last));
  SaveFrame(game, "round_bee_last_card_tip.png");
  game.player().Step(60 * 3);
  EXPECT_TRUE(Shows(game, TutorialFactory::TipOfBeeMechanicLastCard)) << "it stays while the player thinks";

  // The player's move, through the tip, takes it away.
  ASSERT_TRUE(game.player().TapCard(last));
  ASSERT_TRUE(game.player().StepUntil([&] { return !Shows(game, TutorialFactory::TipOfBeeMechanicLastCard); }, 60 * 2))
      << "the next move takes the tip away";
  ASSERT_TRUE(game.player().StepUntil(
      [&] { return !round->cardStorage()->HasCardID(last->Model()->id, TypesOfCardPlaces::FIELD); }, 60 * 2))
      << "and the tap played the card";

  round->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.Restart());
  const auto got = RoundTutorialLearned(game.StoredProfile());
  EXPECT_TRUE(Has(got, Knowledge::BEE_MECHANIC_START));
  EXPECT_TRUE(Has(got, Knowledge::BEE_MECHANIC_LAST_CARD));
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::BEE_MECHANIC_START)) << "read back after the restart";
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::BEE_MECHANIC_LAST_CARD));
}

#endif

}  // namespace

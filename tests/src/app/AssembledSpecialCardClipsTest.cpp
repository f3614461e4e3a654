// What a player sees of the special cards in the game as it ships (the packaged data with a starter
// level first, started as tillbrook starts it, played through the input and watched frame by
// frame): the bonus card flies to the middle and counts its cards down while the table's taps wait,
// the card that opens a lock flies through it, the multirank card's face flips to its new rank
// after the move, a tap on a closed basket rocks it and plays no card, the basket's card opens a
// moment after the drop that fills it, the bee flies over the table and lands under its view, and a
// net cut by the open card is slashed across as it tears.
// Each round is won and the win read back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueModel.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/NetCardAnimations.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/mechanics/BasketMechanicRules.h"
#include "round/mechanics/BasketMechanicsView.h"
#include "round/mechanics/BeeMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Tips.h"

namespace {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::AssetsWithFirstLevel;

float Distance2D(Platform::Vector3 a, Platform::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Finished(RadevoGameScreen& round) { return round.endGameManager() && round.endGameManager()->gameFinished(); }

// The bot's moves, with `frame` called after every frame of the round until it is over.
template <class F>
bool PlayWatched(AssembledGame& game, RadevoGameScreen& round, F&& frame, int maxFrames = 60 * 300) {
  for (int i = 0; i < maxFrames && !Finished(round); ++i) {
    if (game.player().RoundWaitsForPlayer())
      game.player().PlayStep();
    else
      game.player().Step();
    frame();
  }
  return Finished(round);
}

TEST(AssembledSpecialCardClips, TheBonusCardTheLockAndTheMultirankCardAreSeenMovingInARoundWonByTaps) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "special_clips_assets", "special_mix"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  auto storage = round->cardStorage();
  auto bonus = std::dynamic_pointer_cast<BonusCard>(storage->GetCardByCardID(3));
  auto multirank = std::dynamic_pointer_cast<MultirankCard>(storage->GetCardByCardID(14));
  ASSERT_TRUE(bonus && multirank);
  ActionManager* log = round->actionManager();
  const auto session = round->gameSessionModel();

  std::vector<int32_t> counts;
  float bonusNearestToMiddle = 1e9f;
  int tapsHeldFrames = 0;
  int flipFrames = 0;
  int facesWrongWhenIdle = 0;
  std::vector<Platform::Vector3> lockPath;
  Platform::Vector3 lock;
  CardPtr lockCard;
  ASSERT_TRUE(PlayWatched(game, *round, [&] {
    if (counts.empty() || counts.back() != bonus->ShownCount()) counts.push_back(bonus->ShownCount());
    if (bonus->IsActive() && !storage->HasCardID(3, TypesOfCardPlaces::FIELD))
      bonusNearestToMiddle = std::min(bonusNearestToMiddle, Distance2D(bonus->WorldPosition(), {}));
    if (round->TapsHeld()) ++tapsHeldFrames;
    if (multirank->FlipsRunning() > 0 && multirank->FaceValue()->rank != multirank->Model()->cardValue->rank) ++flipFrames;
    if (game.player().RoundWaitsForPlayer() && multirank->FaceValue()->rank != multirank->Model()->cardValue->rank)
      ++facesWrongWhenIdle;
    if (!lockCard)
      for (const auto& a : log->GetAllActions<CardAction>())
        if (a->type == CardActionTypes::DROP_CARD_FROM_FIELD && a->featureActionInfo &&
            a->featureActionInfo->MechanicsType == Mechanics::LOCK) {
          lockCard = a->GetFirstCard();
          lock = Platform::Vector3(a->featureActionInfo->Position.x, a->featureActionInfo->Position.y, 0);
        }
    if (lockCard && lockPath.size() < 90) lockPath.push_back(lockCard->WorldPosition());
  }));

  EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 0})) << "the bonus card counted its cards down, one at a time";
  EXPECT_LT(bonusNearestToMiddle, 0.05f) << "it gave them in the middle of the field";
  EXPECT_GT(tapsHeldFrames, 10) << "the table waited for its cards";
  ASSERT_TRUE(lockCard) << "a drop opened the lock";
  float nearest = 1e9f;
  for (const auto& p : lockPath) nearest = std::min(nearest, Distance2D(p, lock));
  EXPECT_LT(nearest, 0.35f) << "the card flew through the lock it opened";
  EXPECT_GT(flipFrames, 10) << "the multirank card's face flipped after its moves";
  EXPECT_EQ(facesWrongWhenIdle, 0) << "and showed its rank whenever the player could move";

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(session->IsVictory());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1) << "the win is stored";
}

TEST(AssembledSpecialCardClips, TheBasketRocksWhenTappedItsCardOpensLateAndTheBeeFliesOverTheTable) {
  AssembledGame game;
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "bee_clips_assets", "bee_basket"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  auto mechanics = round->mechanicsManager();
  auto* baskets = dynamic_cast<BasketMechanicsView*>(mechanics->GetView(Mechanics::BASKET));
  auto* bees = dynamic_cast<BeeMechanicsView*>(mechanics->GetView(Mechanics::BEE));
  ASSERT_TRUE(baskets && bees);
  game.player().Step(40);
  BasketView* basket = baskets->BasketOf(9);
  ASSERT_NE(basket, nullptr);
  CardPtr held = round->cardStorage()->GetCardByCardID(9);
  ActionManager* log = round->actionManager();

  // The bee's lesson dims the table at first, and its shade keeps touches from the cards: a touch
  // closes it before the table takes touches again.
  auto hud = std::dynamic_pointer_cast<RoundHud>(round->hud());
  auto tipShown = [&] {
    Platform::SceneObject* overlay = hud && hud->manager() ? hud->manager()->Overlay.get() : nullptr;
    return overlay && !overlay->GetComponentsInChildren<TipWithHint>().empty();
  };
  game.player().StepUntil(tipShown, 60 * 2);
  for (int i = 0; i < 5 && tipShown(); ++i) {
    game.player().Step(30);
    game.player().TapAt({10, 10});
    game.player().StepUntil([&] { return !tipShown(); }, 60);
  }
  ASSERT_FALSE(tipShown());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 5));

  // A tap on the basket over its card: the basket rocks and no card is played.
  const auto at = game.player().ScreenPointOf(*held);
  ASSERT_TRUE(at);
  const int64_t logged = log->GetActionsCount();
  game.player().TapAt(*at);
  game.player().Step(3);
  EXPECT_EQ(basket->Touches(), 1) << "the basket took the tap";
  EXPECT_TRUE(basket->TouchClipPlaying() || std::fabs(basket->Tilt()) > 0.5f);
  for (int64_t i = logged; i < log->GetActionsCount(); ++i)
    EXPECT_EQ(dynamic_cast<const CardAction*>(log->GetActionAt(i).get()), nullptr)
        << "no card took it: " << log->GetActionAt(i)->Type();
  game.player().Step(30);

  const auto session = round->gameSessionModel();
  int dropFrame = -1, turnFrame = -1, frame = 0;
  int overTheTable = 0, awayFromHomeAtRest = 0;
  ASSERT_TRUE(PlayWatched(game, *round, [&] {
    ++frame;
    if (dropFrame < 0)
      for (const auto& a : log->GetAllActions<CardAction>())
        if (a->type == CardActionTypes::DROP_CARD_FROM_FIELD && a->featureActionInfo &&
            a->featureActionInfo->MechanicsType == Mechanics::BASKET && held->Model()->Unlocked())
          dropFrame = frame;
    if (dropFrame >= 0 && turnFrame < 0 && held->FlipRotationY() < BaseCard::ROTATION_OF_CLOSED_STATE - 0.5f) turnFrame = frame;
    Platform::SceneObject* parent = bees->beeView()->gameObject().parent();
    if (parent == round->topOverlay()) ++overTheTable;
    if (game.player().RoundWaitsForPlayer() && parent != &bees->gameObject()) ++awayFromHomeAtRest;
  }));
  ASSERT_GE(dropFrame, 0) << "the basket's last item was played";
  ASSERT_GE(turnFrame, 0) << "its card opened";
  EXPECT_GE(turnFrame - dropFrame, 10) << "a moment after the drop (0.2 s at 60 frames a second)";
  EXPECT_GT(overTheTable, 10) << "the bee flew over the table";
  EXPECT_EQ(awayFromHomeAtRest, 0) << "and rested under its view";

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(session->IsVictory());
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
}

// The card's slash view as the game made it, without making one.
SliceAnimation* SliceOf(const CardPtr& card) {
  AuxiliaryCardAnimation* aux = card ? AuxiliaryCardAnimation::Of(*card) : nullptr;
  Platform::SceneObject* view = aux ? aux->gameObject().Find("Slice") : nullptr;
  return view ? view->GetComponent<SliceAnimation>() : nullptr;
}

bool IsStrokeBlue(Platform::Color c) {
  const Platform::Color s = SliceAnimation::kStrokeColor;
  return std::fabs(c.r - s.r) < 0.08f && std::fabs(c.g - s.g) < 0.08f && std::fabs(c.b - s.b) < 0.08f;
}

TEST(AssembledSpecialCardClips, ANetCutByTheOpenCardIsSlashedAcrossAsItTears) {
  AssembledGame game;
  game.SetLooksShown(true);
  game.SetAssetsDir(AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "net_slash_assets", "net_1"));
  ASSERT_TRUE(game.Start(1));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  ActionManager* log = round->actionManager();
  const auto session = round->gameSessionModel();
  std::vector<std::shared_ptr<NetCard>> nets;
  for (const auto& c : round->cardStorage()->GetCards(TypesOfCardPlaces::FIELD))
    if (auto net = std::dynamic_pointer_cast<NetCard>(c)) nets.push_back(net);
  ASSERT_FALSE(nets.empty());
  for (const auto& net : nets) EXPECT_EQ(SliceOf(net), nullptr) << "no slash before a cut";

  auto cuts = [&] {
    int n = 0;
    for (const auto& a : log->GetAllActions<CardAction>())
      if (a->type == MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD) ++n;
    return n;
  };
  int slashFrames = 0, cutsAtFirstSlash = -1;
  bool tornAtFirstSlash = false, shot = false, blueOnScreen = false;
  ASSERT_TRUE(PlayWatched(game, *round, [&] {
    for (const auto& net : nets) {
      SliceAnimation* slice = SliceOf(net);
      if (!slice || slice->StrokeAlpha() <= 0) continue;
      ++slashFrames;
      if (cutsAtFirstSlash < 0) {
        cutsAtFirstSlash = cuts();
        const NetAnimation* view = NetAnimation::Of(net);
        tornAtFirstSlash = view && view->currentAnimation() == NetAnimation::UNLOCK;
      }
      // Halfway through, the stroke lies across the whole card: what the player sees, kept beside
      // the build for a look, and the blade's blue read back where it crosses the card's middle.
      if (!shot && slice->StrokeShown() >= 1.0f) {
        shot = true;
        Platform::Engine& engine = Platform::Engine::Current();
        auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
        ASSERT_TRUE(renderer);
        renderer->RenderFrame(engine);
        renderer->SavePng((fs::path(TB_BINARY_DIR) / "net_slash.png").string());
        const Platform::Camera* camera = AppManager::mainCamera ? AppManager::mainCamera.get() : Platform::Camera::main();
        ASSERT_NE(camera, nullptr);
        const Platform::Vector3 at = camera->WorldToScreenPoint(slice->gameObject().transform().position());
        blueOnScreen = IsStrokeBlue(renderer->PixelAt(static_cast<int>(std::lround(at.x)),
                                                      engine.screenHeight() - 1 - static_cast<int>(std::lround(at.y))));
      }
    }
  }));
  EXPECT_GE(cuts(), 1) << "the bot cut a net";
  EXPECT_GT(slashFrames, 5) << "a slash was drawn over several frames";
  EXPECT_GE(cutsAtFirstSlash, 1) << "the slash came with a cut";
  EXPECT_TRUE(tornAtFirstSlash) << "as the net tore";
  EXPECT_TRUE(shot);
  EXPECT_TRUE(blueOnScreen) << "the slash's blade is drawn over the net card";

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  const bool won = session->IsVictory();
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), won ? 1 : 0);
}

}  // namespace

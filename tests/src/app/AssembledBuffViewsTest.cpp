// The harvest buff's views on the map in the game as it ships, with the battle pass entered the
// developer's way (its developer run, its golden ticket bought through the market): the sticker on the harvest button is dim
// while the buff can be bought; once the buff runs, the next visit of the map shows the buff's dialog
// (once a play session, and not again within the dialog limit) and the sticker then appears bright.
#include <gtest/gtest.h>

#include <string>

#include "app/AppManager.h"
#include "app/BattlePassWiring.h"
#include "data/UserProfileData.h"
#include "economy/buffs/BuffViews.h"
#include "economy/buffs/BuffsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "src/app/AssembledGame.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogButton.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

BuffsManager* BuffViewsBuffs() { return AppManager::GetInheritorsOf<BuffsManager>().front(); }

BuffStickerAnimationView* Sticker(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* harvest = map ? dynamic_cast<HarvestMapFeature*>(map->harvest()) : nullptr;
  GUIRadevoHarvestButton* button = harvest ? harvest->button() : nullptr;
  return button ? button->buffSticker.get() : nullptr;
}

// The harvest buff's dialog on top, or none.
BaseDialog* BuffDialog(AssembledGame& game) {
  BaseDialog* top = game.player().TopDialog();
  if (!top) return nullptr;
  for (auto* label : top->gameObject().GetComponentsInChildren<Platform::TextLabel>(false))
    if (label->text() == "Harvest bonus") return top;
  return nullptr;
}

bool MapAtRest(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked();
}

TEST(AssembledBuffViews, TheRunningHarvestBuffShowsItsDialogOnceAndItsStickerAppears) {
  SetDeveloperBattlePass(true);
  struct NoBattlePass {
    ~NoBattlePass() { SetDeveloperBattlePass(false); }
  } noBattlePass;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 30));
  BuffStickerAnimationView* sticker = Sticker(game);
  ASSERT_NE(sticker, nullptr);
  EXPECT_TRUE(sticker->gameObject().activeInHierarchy()) << "the buff can be bought: its sticker shows";
  EXPECT_TRUE(sticker->hiddenState.get()->activeSelf()) << "dim";
  EXPECT_FALSE(sticker->appearedState.get()->activeSelf());

  // The buff starts (as a purchase or the developer panel starts it).
  BuffPowerConfig hour;
  hour.lengthInMinutes = 60;
  BuffViewsBuffs()->ActivateBuff(BuffType::BattlePassHarvest, hour);
  ASSERT_TRUE(BuffViewsBuffs()->IsBuffActive(BuffType::BattlePassHarvest));

  // The next visit: the dialog, then the sticker's appearance.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  BaseDialog* dialog = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (dialog = BuffDialog(game)) != nullptr; }, 60 * 60)) << "the buff's dialog";
  bool saysWhat = false;
  for (auto* label : dialog->gameObject().GetComponentsInChildren<Platform::TextLabel>(false))
    saysWhat = saysWhat || label->text().find("5% more coins") != std::string::npos;
  EXPECT_TRUE(saysWhat) << "it tells what the buff does";
  Platform::Button* ok = nullptr;
  for (DialogButton* b : dialog->gameObject().GetComponentsInChildren<DialogButton>(false))
    ok = b->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(ok, nullptr);
  bool appeared = false;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (BuffDialog(game)) {
          game.player().TapButton(*ok);
          return false;
        }
        BuffStickerAnimationView* s = Sticker(game);
        if (s && s->PlayingClip() == BuffStickerAnimationView::APPEAR &&
            s->appearedState.get()->transform().localScale().x < 0.9f)
          appeared = true;
        return appeared && s && s->PlayingClip().empty();
      },
      60 * 30))
      << "the sticker appeared after the dialog";
  sticker = Sticker(game);
  EXPECT_TRUE(sticker->appearedState.get()->activeSelf()) << "bright";
  EXPECT_FALSE(sticker->hiddenState.get()->activeSelf());
  const auto stored = game.StoredProfile()["Buffs"]["_model"]["buffModels"];
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_GT(stored[0]["lastTimeDialogShown"].get<int64_t>(), 0) << "the showing is stored";

  // Another session within the dialog limit: no dialog, the sticker bright from the start.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 60));
  bool dialogAgain = false;
  for (int f = 0; f < 60 * 5; ++f) {
    game.player().Step(1);
    dialogAgain = dialogAgain || BuffDialog(game) != nullptr;
  }
  EXPECT_FALSE(dialogAgain) << "once within the limit";
  ASSERT_NE(Sticker(game), nullptr);
  EXPECT_TRUE(Sticker(game)->appearedState.get()->activeSelf());
}

#endif

}  // namespace

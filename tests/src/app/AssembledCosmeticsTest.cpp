// The player's cosmetics in the game as it ships: the player renames themselves on the map's
// player plate by typing into the name field (inserted at the caret, saved at once, a filtered word
// refused), picks an avatar, earns card backs through the reward granter and picks one in the
// settings' shirts dialog; the next round's cards wear it (seen in the drawn frame), and a restart
// keeps the name, the avatar and the back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "app/CosmeticsWiring.h"
#include "data/UserProfileData.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CosmeticsMapFeature.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "map/cosmetics/ShirtsDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogListeners.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/table/CardView.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/settings/SettingsDialog.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

template <class T>
T* CosmeticsModule() {
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.empty() ? nullptr : modules.front();
}

using TillbrookTest::ButtonNamed;
using TillbrookTest::Plate;

bool CosmeticsTapNamed(AssembledGame& game, Platform::SceneObject& root, const std::string& name) {
  Platform::Button* b = ButtonNamed(root, name);
  if (!b) return false;
  game.player().TapButton(*b);
  game.player().Step(3);
  return true;
}

void Key(AssembledGame& game, Platform::KeyCode key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    Platform::Input::Current().KeyDown(key);
    game.player().Step();
  }
}

void CosmeticsType(AssembledGame& game, const std::string& text) {
  Platform::Input::Current().TextTyped(text);
  game.player().Step();
}

nlohmann::json StoredCosmetics(AssembledGame& game) { return game.StoredProfile().at("CosmeticData"); }
std::string StoredBack(AssembledGame& game) {
  return game.StoredProfile().at("CardShirtsUserData").at("_model").at("currentShirtId").get<std::string>();
}

float Distance(Platform::Color a, Platform::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The share of the pixels of a face-down card's inner half drawn close to the colour.
float BackShare(const Platform::OffscreenRenderer& r, Platform::SceneObject& card, Platform::Color colour) {
  const Platform::Camera* camera = AppManager::mainCamera.get();
  if (!camera) return 0;
  const Platform::Vector3 centre = card.transform().position();
  const Platform::Vector3 half{CardViewLayer::kCardWidth * 0.25f, CardViewLayer::kCardHeight * 0.25f, 0};
  const Platform::Vector3 a = camera->WorldToScreenPoint({centre.x - half.x, centre.y - half.y, centre.z});
  const Platform::Vector3 b = camera->WorldToScreenPoint({centre.x + half.x, centre.y + half.y, centre.z});
  int near = 0, all = 0;
  for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x)
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y) {
      if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) continue;
      ++all;
      if (Distance(r.PixelAt(x, r.height() - 1 - y), colour) < 0.12f) ++near;
    }
  return all ? float(near) / float(all) : 0.0f;
}

// An object's rectangle in world units: x0, y0, x1, y1.
std::array<float, 4> WorldBox(const Platform::SceneObject& o) {
  std::array<float, 4> box{0, 0, 0, 0};
  const auto* rect = o.GetComponent<Platform::RectTransform>();
  if (!rect) return box;
  Platform::Vector3 c[4];
  rect->GetWorldCorners(c);
  box = {c[0].x, c[0].y, c[0].x, c[0].y};
  for (const auto& p : c) box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
  return box;
}

// Every back of the grid drawn inside the dialog's panel, its name at a size read at a glance (in
// the dialog's own units, as drawn after any fitting).
void ExpectTheGridInsideItsPanelWithReadableNames(const ShirtsDialog& shirts) {
  const Platform::SceneObject* panel = shirts.gameObject().Find("Panel");
  ASSERT_NE(panel, nullptr);
  const auto outer = WorldBox(*panel);
  const float unit = (outer[3] - outer[1]) / panel->GetComponent<Platform::RectTransform>()->rect().height;
  constexpr float kSlack = 0.5f;
  for (const ShirtGridElement* e : shirts.OrderedElements()) {
    const auto box = WorldBox(e->gameObject());
    EXPECT_TRUE(box[0] >= outer[0] - kSlack && box[1] >= outer[1] - kSlack && box[2] <= outer[2] + kSlack &&
                box[3] <= outer[3] + kSlack)
        << e->id() << " is drawn out of the panel: " << box[0] << "," << box[1] << " .. " << box[2] << "," << box[3] << " in "
        << outer[0] << "," << outer[1] << " .. " << outer[2] << "," << outer[3];
    const Platform::TextLabel* name = e->ShirtNameText.get();
    ASSERT_NE(name, nullptr);
    const auto* rect = name->gameObject().GetComponent<Platform::RectTransform>();
    const auto nameBox = WorldBox(name->gameObject());
    const float drawn = name->FittedFontSize(rect->rect()) * (nameBox[3] - nameBox[1]) / rect->rect().height / unit;
    EXPECT_GE(drawn, 32.0f) << e->id() << "'s name \"" << name->text() << "\" is drawn too small";
  }
}

TEST(AssembledCosmetics, ThePlayerRenamesThemselvesPicksACardBackTheNextRoundWearsAndARestartKeepsThem) {
  AssembledGame game;
  game.SetLooksShown(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil(
      [&] {
        RadevoLevelMapScreen* map = player.Map();
        return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked() && player.MapWaitsForPlayer() &&
               !player.TopDialog();
      },
      60 * 20));
  player.Step(60);
  // A returning player is pointed at the play button under a veil that takes every other tap; a
  // tap on the veil puts the lesson away, as a player would.
  if (Platform::Button* veil = ButtonNamed(player.Map()->hud()->gameObject(), "LeftTop")) {
    player.TapButton(*veil);
    player.Step(60);
  }

  // The plate shows the name the new player was given.
  PlayerPlate* plate = Plate(game);
  ASSERT_NE(plate, nullptr) << "the map's HUD shows the player's plate";
  const std::string given = StoredCosmetics(game).at("customUserName").get<std::string>();
  EXPECT_EQ(given.rfind("Player", 0), 0u) << given;
  EXPECT_EQ(plate->NameText(), given);

  // What the player types never reaches the log.
  std::vector<std::string> typedInLog;
  const uint64_t listener = Platform::AddLogListener([&](Platform::LogLevel, std::string_view area, std::string_view message) {
    for (std::string_view typed : {"Fern", "SHIT"})
      if (message.find(typed) != std::string_view::npos) typedInLog.push_back(std::string(area) + " " + std::string(message));
  });

  // The plate opens the customization dialog; the name is typed into its field.
  ASSERT_TRUE(CosmeticsTapNamed(game, plate->gameObject(), PlayerPlate::kObjectName));
  auto* dialog = dynamic_cast<CustomizationDialog*>(TillbrookTest::WaitForDialog(player, CustomizationDialog::kClassName));
  ASSERT_NE(dialog, nullptr);
  Platform::InputField* field = dialog->nameChanger->_nameInputField.get();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), given);
  player.TapAt(GamePlayer::ScreenPointOf(*field->gameObject().GetComponent<Platform::RectTransform>()));
  ASSERT_TRUE(field->isFocused()) << "a tap on the field starts the typing";
  Key(game, Platform::KeyCode::End);
  Key(game, Platform::KeyCode::Backspace, 20);
  EXPECT_EQ(field->text(), "");
  CosmeticsType(game, "Fern");
  Key(game, Platform::KeyCode::Home);
  CosmeticsType(game, "Lady \"'\\");
  EXPECT_EQ(field->text(), "Lady Fern") << "typed at the caret; the three refused characters left out";
  Key(game, Platform::KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(StoredCosmetics(game).at("customUserName"), "Lady Fern") << "the name is stored at once";
  EXPECT_EQ(CosmeticsModule<CosmeticManager>()->GetUserName(), "Lady Fern");

  // A name with a filtered word is refused: the field clears, the stored name stays.
  player.TapAt(GamePlayer::ScreenPointOf(*field->gameObject().GetComponent<Platform::RectTransform>()));
  Key(game, Platform::KeyCode::End);
  CosmeticsType(game, " SHIT");
  Key(game, Platform::KeyCode::Return);
  EXPECT_TRUE(dialog->nameChanger->IsWrongShown());
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(StoredCosmetics(game).at("customUserName"), "Lady Fern");

  // An avatar slot: stored at once and selected.
  ASSERT_TRUE(CosmeticsTapNamed(game, dialog->gameObject(), "Avatar_4"));
  EXPECT_EQ(StoredCosmetics(game).at("customAvatarId"), 4);
  ASSERT_NE(dialog->SelectedSlot(), nullptr);
  EXPECT_EQ(dialog->SelectedSlot()->AvatarId, 4);
  TillbrookTest::SaveFrame(game.engine(), "cosmetics_customization.png");
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "Quit"));
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 5));
  EXPECT_EQ(plate->NameText(), "Lady Fern") << "the plate follows the new name";
  Platform::RemoveLogListener(listener);
  EXPECT_TRUE(typedInLog.empty()) << typedInLog.front();
  TillbrookTest::SaveFrame(game.engine(), "cosmetics_map.png");
  // The lessons the map's start of screen still had to show come now: answered as a player would.
  ASSERT_TRUE(game.AnswerStartDialogs());
  player.Step(60);
  if (Platform::Button* veil = ButtonNamed(player.Map()->hud()->gameObject(), "LeftTop")) {
    player.TapButton(*veil);
    player.Step(60);
  }

  // Two card backs earned through the reward granter: each is owned and put on.
  SimpleRewardManager granter(RewardServices::Default(),
                              {RewardData{RewardTypes::cardShirt, 1, "meadow"}, RewardData{RewardTypes::cardShirt, 1, "sunset"}},
                              "AssembledCosmetics");
  granter.ApplyRewards(nullptr);
  EXPECT_EQ(StoredBack(game), "sunset");

  // The settings' card backs open the shirts dialog; the player selects the meadow back.
  ASSERT_TRUE(CosmeticsTapNamed(game, player.Map()->hud()->gameObject(), "SettingsButton"));
  BaseDialog* settings = TillbrookTest::WaitForDialog(player, "SettingsDialog");
  if (!settings && player.TopDialog()) ADD_FAILURE() << "on top: " << player.TopDialog()->ClassName();
  ASSERT_NE(settings, nullptr);
  // The back worn, named beside its picture at a size read at a glance.
  if (const auto* name = static_cast<SettingsDialog*>(settings)->CardShirtName.get()) {
    EXPECT_EQ(name->text(), "Sunset");
    EXPECT_GE(name->FittedFontSize(name->gameObject().GetComponent<Platform::RectTransform>()->rect()), 32.0f);
  } else {
    ADD_FAILURE() << "no card back's name in the settings";
  }
  ASSERT_TRUE(CosmeticsTapNamed(game, settings->gameObject(), "Button_ShirtsButton"));
  auto* shirts = dynamic_cast<ShirtsDialog*>(TillbrookTest::WaitForDialog(player, ShirtsDialog::kClassName));
  ASSERT_NE(shirts, nullptr);
  const auto elements = shirts->OrderedElements();
  std::vector<std::string> order;
  for (const ShirtGridElement* e : elements) order.push_back(e->id());
  // The owned backs first, the last owned of the catalogue's order on top; then the rest; then the
  // coming-soon place.
  // (The battle pass's golden back is among the rest: the run's track unlocks it.)
  EXPECT_EQ(order, (std::vector<std::string>{"sunset", "meadow", "default", "berry", "night", "golden_wheat",
                                             ShirtsDialog::COMING_SOON}));
  ASSERT_EQ(elements.size(), 7u);
  EXPECT_EQ(elements[0]->state(), ShirtState::Selected);
  EXPECT_EQ(elements[1]->state(), ShirtState::Unlocked);
  EXPECT_EQ(elements[3]->state(), ShirtState::Locked);
  EXPECT_FALSE(elements[3]->SelectButton.get()->activeSelf()) << "a locked back has no select button";
  ExpectTheGridInsideItsPanelWithReadableNames(*shirts);
  TillbrookTest::SaveFrame(game.engine(), "cosmetics_shirts.png");
  Platform::SceneObject* meadow = shirts->GridLayout.get()->Find("Shirt_meadow");
  ASSERT_NE(meadow, nullptr);
  ASSERT_TRUE(CosmeticsTapNamed(game, *meadow, "SelectButton"));
  EXPECT_EQ(StoredBack(game), "meadow");
  EXPECT_EQ(shirts->gridElements().at("meadow").get()->state(), ShirtState::Selected);
  EXPECT_EQ(shirts->gridElements().at("sunset").get()->state(), ShirtState::Unlocked);
  ASSERT_TRUE(CosmeticsTapNamed(game, *shirts->GridLayout.get(), "Shirt_night"));
  EXPECT_FALSE(shirts->TooltipText().empty()) << "a locked back tells how to earn it";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "CLOSE"));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "SettingsDialog"), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "CLOSE"));
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 5));

  // The next round's cards wear the meadow back: seen in the drawn frame.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  CardViewLayer* views = round->cardViewLayer();
  ASSERT_NE(views, nullptr);
  const auto back = CosmeticsModule<CardShirtsManager>()->GetShirtSprite("meadow");
  ASSERT_TRUE(back.has_value());
  const Platform::Color meadowColour = back->ColorValue();
  const Platform::Color classicColour = CardLookStyle{}.backBody;
  EXPECT_LT(Distance(views->lookStyle().backBody, meadowColour), 0.01f);
  player.Step(30);
  const auto frame = TillbrookTest::SaveFrame(game.engine(), "cosmetics_round_meadow.png");
  ASSERT_NE(frame, nullptr);
  const CardList deck = round->cardStorage()->GetCards(TypesOfCardPlaces::DECK);
  ASSERT_FALSE(deck.empty());
  Platform::SceneObject* top = views->ObjectOf(*deck.back());
  ASSERT_NE(top, nullptr);
  EXPECT_GT(BackShare(*frame, *top, meadowColour), 0.3f) << "the deck's top card shows the meadow back";
  EXPECT_LT(BackShare(*frame, *top, classicColour), 0.05f) << "and not the classic one";

  // A restart keeps the name, the avatar and the back.
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(CosmeticsModule<CosmeticManager>()->GetUserName(), "Lady Fern");
  EXPECT_EQ(CosmeticsModule<CosmeticManager>()->Data()->customAvatarId, 4);
  EXPECT_EQ(CosmeticsModule<CardShirtsManager>()->GetCurrentShirtId(), "meadow");
  EXPECT_EQ(CosmeticsModule<CardShirtsManager>()->UnlockedShirts(), (std::vector<std::string>{"default", "meadow", "sunset"}));
  EXPECT_LT(Distance(CurrentCardLooks().backBody, meadowColour), 0.01f);
}

#endif

}  // namespace

// The layout of the game as it ships, at the window size of a small phone (540 x 960): every screen a
// new player meets and every dialog template the game holds, each looked at once it has come to rest,
// by the layout check (texts that do not fit their box or the window, tappable elements covered,
// texts hidden, elements of other canvases undimmed above a veil). Each finding is printed with the
// screen, the element and its rectangle; the test fails on any finding not accepted below with its
// reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/UnlockedCardManager.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelMapSteps.h"
#include "map/harvest/HarvestMapFeature.h"
#include "map/status/PlayerStatusBadge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/NativeAlert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/table/CardView.h"
#include "services/Consent.h"
#include "services/localization/Locale.h"
#include "src/app/AssembledGame.h"
#include "src/app/DeviceLanguage.h"
#include "tutorial/Tips.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogFactory.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using Platform::LayoutFinding;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

constexpr int kWidth = 540, kHeight = 960;

// A finding the game keeps on purpose: on screens whose name holds `screen`, of elements whose
// path holds `element`, met by one whose path holds `other`.
struct Accepted {
  const char* screen;
  LayoutFinding::Kind kind;
  const char* element;
  const char* other;
  const char* reason;
};

const Accepted kAccepted[] = {
    // Opened without its data, the settings show both faces of their switches; the data picks one.
    {"template SettingsDialog", LayoutFinding::Kind::TextHidden, "/Button_MuteButton/", "/Button_MuteButton/",
     "both faces of the sound switch show until the dialog's data picks one"},
    {"template SettingsDialog", LayoutFinding::Kind::TextHidden, "/Button_FbButton/", "/Button_FbLogout",
     "the log-in and log-out buttons share a place; the dialog's data shows one"},
    {"template SettingsDialog", LayoutFinding::Kind::Covered, "/Button_FbButton", "/Button_FbLogout",
     "the log-in and log-out buttons share a place; the dialog's data shows one"},
};

bool IsAccepted(const std::string& screen, const LayoutFinding& f) {
  return std::any_of(std::begin(kAccepted), std::end(kAccepted), [&](const Accepted& a) {
    return a.kind == f.kind && screen.find(a.screen) != std::string::npos && f.element.find(a.element) != std::string::npos &&
           f.other.find(a.other) != std::string::npos;
  });
}

// The ring of the next level's marker stands around that level's own step, over its number (it
// draws only its outline): any other step's number it meets is a finding.
bool RingAroundItsOwnStep(AssembledGame& game, const LayoutFinding& f) {
  const std::string ring = "/NextLevelMarker";
  const auto profile = game.Profile();
  if (!profile || f.kind != LayoutFinding::Kind::TextHidden || f.other.size() < ring.size() ||
      f.other.compare(f.other.size() - ring.size(), ring.size(), ring) != 0)
    return false;
  return f.element.find("/Step " + std::to_string(profile->CompleteLevelsAmount() + 1) + "/") != std::string::npos;
}

// Dialog templates that cannot be opened on their own, with why.
struct NotOpenable {
  const char* name;
  const char* reason;
};
const NotOpenable kNotOpenable[] = {
    {"__none__", "placeholder so the table is never empty"},
};

const char* WhyNotOpenable(const std::string& name) {
  for (const auto& n : kNotOpenable)
    if (name == n.name) return n.reason;
  return nullptr;
}

// What put a veil up: the tip whose shade it is, or the dialogs module whose backdrop it is (the
// dialogs are shown under it); else its canvas.
const Platform::SceneObject* VeilOwner(const Platform::SceneObject& veil) {
  const Platform::SceneObject* canvas = nullptr;
  for (const Platform::SceneObject* o = &veil; o; o = o->parent()) {
    if (o->GetComponent<Tip>()) return o;
    if (o->GetComponent<DialogShadow>()) return o->parent();
    if (o->GetComponent<Platform::Canvas>()) canvas = o;
  }
  return canvas;
}

// Whether the round's overlay shows the tip made from that template.
bool RoundShowsTip(AssembledGame& game, const std::string& name) {
  RadevoGameScreen* round = game.player().Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  Platform::SceneObject* overlay = hud && hud->manager() ? hud->manager()->Overlay.get() : nullptr;
  if (!overlay) return false;
  for (auto* tip : overlay->GetComponentsInChildren<Tip>())
    if (tip->gameObject().name() == name && tip->gameObject().activeInHierarchy()) return true;
  return false;
}

// The rows of the window (pixels from the top) a rectangle spans.
struct Rows {
  float top, bottom;
  bool Meet(const Rows& o) const { return top < o.bottom && o.top < bottom; }
};
Rows RowsOf(const Platform::RectTransform& rect) {
  Platform::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  float low = 1e9f, high = -1e9f;
  for (const auto& c : corners) {
    const float y = Platform::RectTransformUtility::WorldToScreenPoint(rect, c).y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return {kHeight - high, kHeight - low};
}

// The window pixels a rectangle spans, turned or not (origin at the lower left).
struct Box {
  float x0, y0, x1, y1;
  bool Meet(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << "," << b.y0 << ".." << b.x1 << "," << b.y1 << ")";
}
Box BoxOf(const Platform::RectTransform& rect) {
  Platform::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const auto& c : corners) {
    const Platform::Vector2 p = Platform::RectTransformUtility::WorldToScreenPoint(rect, c);
    b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  }
  return b;
}

// The first object of that name below `root`, at any depth.
const Platform::SceneObject* Below(const Platform::SceneObject& root, const std::string& name) {
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (const Platform::SceneObject* found = Below(*child, name)) return found;
  }
  return nullptr;
}

// The HUD's buttons in the round (undo, the helpers, the round's end; shown or not) lie clear of
// every card of every shipped level's field. The field is laid out the same way for every level (a
// layout unit is the same number of pixels, the origin the same point): the round on screen gives
// both, and each level file's cards are placed by them. Each button that meets a card is listed
// with the level, the card and both boxes.
::testing::AssertionResult HudButtonsClearOfEveryLevelsField(AssembledGame& game) {
  RadevoGameScreen* round = game.player().Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  CardViewLayer* views = round ? round->cardViewLayer() : nullptr;
  const Platform::Camera* camera = AppManager::mainCamera.get();
  if (!hud || !hud->manager() || !views || !round->cardStorage() || !camera)
    return ::testing::AssertionFailure() << "no round with its HUD and cards";
  std::vector<std::pair<std::string, Box>> buttons;
  for (const auto* b : hud->manager()->gameObject().GetComponentsInChildren<Platform::Button>(true)) {
    const std::string& name = b->gameObject().name();
    if (name == "UndoButton" || name == "WildCardButton" || name == "AddCardsButton" || name == "EndGameButton")
      buttons.emplace_back(name, BoxOf(*b->gameObject().GetComponent<Platform::RectTransform>()));
  }
  if (buttons.size() != 4) return ::testing::AssertionFailure() << "the round has " << buttons.size() << " of its 4 buttons";
  // Where the round's cards stand: the pixels of a layout unit and of the layout's origin, and a
  // card's half size in pixels.
  struct Seen {
    float x, y, sx, sy;
  };
  std::vector<Seen> seen;
  float halfW = 0, halfH = 0;
  for (const auto& card : round->cardStorage()->GetCards(TypesOfCardPlaces::FIELD)) {
    Platform::SceneObject* object = card ? views->ObjectOf(*card) : nullptr;
    if (!object || !object->activeInHierarchy() || object->transform().localEulerAngles().z != 0) continue;
    const Platform::Vector3 centre = camera->WorldToScreenPoint(object->transform().position());
    const Platform::Vector3 corner = camera->WorldToScreenPoint(
        object->transform().TransformPoint({CardViewLayer::kCardWidth * 0.5f, CardViewLayer::kCardHeight * 0.5f, 0}));
    halfW = corner.x - centre.x;
    halfH = corner.y - centre.y;
    seen.push_back({card->Model()->x, card->Model()->y, centre.x, centre.y});
  }
  const auto spread = std::minmax_element(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.x < b.x; });
  if (seen.size() < 2 || spread.second->x - spread.first->x < 1 || halfW <= 0 || halfH <= 0)
    return ::testing::AssertionFailure() << "the round shows too few cards to read the field's layout";
  const float unit = (spread.second->sx - spread.first->sx) / (spread.second->x - spread.first->x);
  const float originX = seen.front().sx - unit * seen.front().x, originY = seen.front().sy - unit * seen.front().y;

  std::string found;
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels")) {
    std::ifstream in(entry.path());
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    if (!level.is_object() || !level.contains("cards")) continue;
    ++levels;
    for (const auto& card : level["cards"]) {
      const float x = card.value("x", 0.0f), y = card.value("y", 0.0f);
      // A turned card takes the box of its turned corners.
      const float turn = card.value("rotation", 0.0f) * 3.14159265f / 180.0f;
      const float w = std::fabs(halfW * std::cos(turn)) + std::fabs(halfH * std::sin(turn));
      const float h = std::fabs(halfW * std::sin(turn)) + std::fabs(halfH * std::cos(turn));
      const float cx = originX + unit * x, cy = originY + unit * y;
      const Box c{cx - w, cy - h, cx + w, cy + h};
      for (const auto& [name, box] : buttons) {
        // Touching edges (a pixel or two) do not count.
        if (!Box{box.x0 + 2, box.y0 + 2, box.x1 - 2, box.y1 - 2}.Meet(c)) continue;
        std::ostringstream line;
        line << entry.path().filename().string() << ": " << name << " " << box << " meets card " << card.value("id", 0) << " "
             << c << "\n";
        found += line.str();
      }
    }
  }
  if (levels < 100) return ::testing::AssertionFailure() << "only " << levels << " level files read";
  if (!found.empty()) return ::testing::AssertionFailure() << found;
  return ::testing::AssertionSuccess();
}

class LayoutWalk {
 public:
  LayoutWalk(AssembledGame& game, std::string language) : game_(game), language_(std::move(language)) {}

  // Looks at what shows now as the screen `screen`.
  // Looks at what shows now as the screen `screen`; only at the elements under `within` (a path of
  // object names) when given.
  void Look(const std::string& screen, const std::string& within = {}) {
    game_.player().Step();
    Platform::LayoutCheckOptions options;
    options.veilOwner = VeilOwner;
    const auto findings = Platform::CheckLayout(game_.engine(), options);
    ++looked_;
    bool anyNew = false;
    for (const auto& f : findings) {
      if (!within.empty() && f.element.rfind(within, 0) != 0) continue;
      const bool accepted = IsAccepted(screen, f) || RingAroundItsOwnStep(game_, f);
      const std::string line = screen + ": " + f.ToString();
      if (!printed_.insert(line).second) continue;
      std::printf("%s%s\n", accepted ? "[accepted] " : "", line.c_str());
      if (!accepted) {
        unaccepted_.push_back(line);
        anyNew = true;
      }
    }
    // A screen with findings is saved to be looked at beside the lines.
    if (anyNew) {
      std::string file = "layout_" + language_ + "_" + screen + ".png";
      std::replace(file.begin(), file.end(), ' ', '_');
      TillbrookTest::SaveFrame(game_.engine(), file);
    }
  }

  // Steps until `done`, looking at each dialog that comes to rest on top on the way.
  template <class F>
  bool StepLookingAtDialogs(F&& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      LookAtRestingDialog();
      if (done()) return true;
      game_.player().Step();
    }
    return done();
  }
  void LookAtRestingDialog() {
    BaseDialog* top = game_.player().TopDialog();
    if (!top || top->IsAppearing() || !top->IsAlreadyShown()) return;
    const std::string name = top->gameObject().name();
    if (seenDialogs_.count(name)) return;
    // The backdrop fades in a while longer than the dialog appears.
    game_.player().Step(30);
    if (game_.player().TopDialog() != top) return;
    seenDialogs_.insert(name);
    Look("dialog " + name);
  }

  int looked() const { return looked_; }
  const std::vector<std::string>& unaccepted() const { return unaccepted_; }
  const std::set<std::string>& seenDialogs() const { return seenDialogs_; }

 private:
  AssembledGame& game_;
  std::string language_;
  int looked_ = 0;
  std::set<std::string> printed_;
  std::set<std::string> seenDialogs_;
  std::vector<std::string> unaccepted_;
};

// Opens the template on its own over the map, as the dialogs module would (under the module, over
// its backdrop), lets it appear and looks at it; false when it could not be made.
bool OpenAndLook(AssembledGame& game, LayoutWalk& walk, const std::string& name) {
  DialogsManager* dialogs = DialogFramework::Dialogs();
  if (!dialogs || !dialogs->factory) return false;
  BaseDialog* dialog = dialogs->factory->CreateDialog(name, &dialogs->gameObject());
  if (!dialog) return false;
  DialogShadow* shadow = dialogs->snapshot();
  if (shadow && dialog->SupportDialogShadow()) shadow->Show();
  dialog->gameObject().SetActive(true);
  dialog->Show();
  game.player().StepUntil([&] { return !dialog->IsAppearing(); }, 60 * 5);
  game.player().Step(30);
  // The map behind is looked at on its own.
  walk.Look("template " + name, "AppManager/DialogsManager/" + dialog->gameObject().name());
  dialog->Destroy();
  Platform::SceneObject::Destroy(&dialog->gameObject());
  if (shadow) shadow->Drop();
  game.player().Step(2);
  return true;
}

class AssembledLayout : public ::testing::TestWithParam<std::string> {};

// In each language the game ships: a new install on a device in that language.
TEST_P(AssembledLayout, EveryScreenAndDialogFitsAtTheSizeOfASmallPhone) {
  const auto started = std::chrono::steady_clock::now();
  const TillbrookTest::DeviceLanguage language(GetParam());
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  game.engine().SetScreenSize(kWidth, kHeight);
  LayoutWalk walk(game, GetParam());

  // The first round with its first tips.
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(walk.StepLookingAtDialogs(waits, 60 * 60));
  game.player().Step(60);
  walk.Look("round 1");
  EXPECT_TRUE(HudButtonsClearOfEveryLevelsField(game));
  // What fits is played by taps; with nothing left to play, the deck's tip points at the deck.
  for (int guard = 0; guard < 40; ++guard) {
    ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 10));
    const CardList fits = game.player().Round()->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    if (fits.empty()) break;
    ASSERT_TRUE(game.player().TapCard(fits.front()));
  }
  ASSERT_TRUE(game.player().StepUntil([&] { return RoundShowsTip(game, TutorialFactory::TipOfGetRadevoCard); }, 60 * 10));
  game.player().Step(60);
  walk.Look("round 1 with the deck's tip");
  // A long round's winnings, the widest the safe shows, beside the safe's caption.
  {
    auto hud = std::dynamic_pointer_cast<RoundHud>(game.player().Round()->hud());
    GUICurrencyStorageManager* safe = hud && hud->manager() ? hud->manager()->guiCurrencyStorageManager.get() : nullptr;
    Platform::TextLabel* won = safe ? safe->value_.get() : nullptr;
    ASSERT_NE(won, nullptr);
    const std::string shown = won->text();
    won->SetText(Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(int64_t{88888}));
    game.player().Step(2);
    walk.Look("round 1 with a long round's winnings");
    won->SetText(shown);
  }
  // The round's menu, open over the table.
  {
    auto hud = std::dynamic_pointer_cast<RoundHud>(game.player().Round()->hud());
    MenuPanel* menu = hud && hud->manager() ? hud->manager()->menuPanel.get() : nullptr;
    ASSERT_NE(menu, nullptr);
    menu->Open();
    game.player().Step(30);
    walk.Look("round 1 with its menu");
    menu->Close();
    game.player().Step(30);
  }
  // Played to its end by the bot; the end dialogs on the way, then the map with its start dialogs.
  ASSERT_TRUE(walk.StepLookingAtDialogs(
      [&] {
        if (game.player().Map() && game.player().MapWaitsForPlayer() && !game.player().TopDialog()) return true;
        game.player().PlayStep();
        return false;
      },
      60 * 600));
  game.player().Step(60);
  walk.Look("map with its first lesson");
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60);
  walk.Look("map");

  // The level start, the second round and its end dialogs as the bot plays it.
  ASSERT_TRUE(walk.StepLookingAtDialogs(
      [&] {
        if (game.player().Round() && game.player().RoundWaitsForPlayer()) return true;
        game.player().PlayStep();
        return false;
      },
      60 * 60));
  game.player().Step(60);
  walk.Look("round 2");
  ASSERT_TRUE(walk.StepLookingAtDialogs(
      [&] {
        if (game.player().Map() && game.player().MapWaitsForPlayer() && !game.player().TopDialog()) return true;
        game.player().PlayStep();
        return false;
      },
      60 * 600));
  // Back from the second round the harvest lesson lights the harvest button: the shade dims the rest.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().HarvestLessonButton() != nullptr; }, 60 * 30));
  game.player().Step(60);
  walk.Look("map with the harvest lesson");
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60);
  walk.Look("map after two rounds");

  // The map scrolls sideways only and brings each glade to the middle: every glade of the map lies
  // between the HUD's rows, its title clear of the star wheel's button at the top and its progress
  // plate clear of the harvest button at the foot, its steps between the two.
  {
    RadevoLevelMapScreen* map = game.player().Map();
    ASSERT_TRUE(map && map->map() && map->hud());
    const auto wheels = map->gameObject().GetComponentsInChildren<RouletteBadge>();
    ASSERT_FALSE(wheels.empty());
    auto* wheelRect = wheels.front()->gameObject().GetComponentInChildren<Platform::RectTransform>();
    IMapHarvest* harvest = map->harvest() ? map->harvest()->Harvest() : nullptr;
    Platform::Button* harvestButton = harvest ? harvest->HarvestButton() : nullptr;
    ASSERT_NE(harvestButton, nullptr);
    const Rows wheel = RowsOf(*wheelRect);
    const Rows harvestRows = RowsOf(*harvestButton->gameObject().GetComponent<Platform::RectTransform>());
    ASSERT_GT(map->map()->Glades.size(), 1u);
    for (const auto& handle : map->map()->Glades) {
      Glade* glade = handle.get();
      ASSERT_NE(glade, nullptr);
      SCOPED_TRACE(glade->gameObject().name());
      Platform::SceneObject* title = glade->gameObject().Find("Title");
      GladeProgressState* plate = glade->StateContainer() ? glade->StateContainer()->progressState.get() : nullptr;
      ASSERT_TRUE(title && plate);
      const Rows titleRows = RowsOf(*title->GetComponent<Platform::RectTransform>());
      const Rows plateRows = RowsOf(*plate->gameObject().GetComponent<Platform::RectTransform>());
      EXPECT_FALSE(titleRows.Meet(wheel)) << "the title (rows " << titleRows.top << ".." << titleRows.bottom
                                          << ") lies under the star wheel's button (" << wheel.top << ".." << wheel.bottom << ")";
      EXPECT_FALSE(plateRows.Meet(harvestRows))
          << "the plate (rows " << plateRows.top << ".." << plateRows.bottom << ") lies under the harvest button ("
          << harvestRows.top << ".." << harvestRows.bottom << ")";
      // However many rows of steps the glade holds, they stand between its title and its plate.
      const Box titleBox = BoxOf(*title->GetComponent<Platform::RectTransform>());
      const Box plateBox = BoxOf(*plate->gameObject().GetComponent<Platform::RectTransform>());
      for (const auto& child : glade->gameObject().children())
        if (child->name().rfind("Step ", 0) == 0) {
          const Box step = BoxOf(*child->GetComponent<Platform::RectTransform>());
          EXPECT_FALSE(step.Meet(titleBox)) << child->name() << " " << step << " stands over the title " << titleBox;
          EXPECT_FALSE(step.Meet(plateBox)) << child->name() << " " << step << " stands over the plate " << plateBox;
        }
      // A locked glade's padlock and its caption leave every step's number readable.
      if (GladeLockState* lock = glade->StateContainer()->lockState.get(); lock && lock->Shown()) {
        for (const char* part : {"Padlock", "Text"}) {
          const Platform::SceneObject* shape = Below(lock->gameObject(), part);
          ASSERT_NE(shape, nullptr) << "the lock's " << part;
          const Box box = BoxOf(*shape->GetComponent<Platform::RectTransform>());
          for (const auto& child : glade->gameObject().children()) {
            const Platform::SceneObject* number = child->name().rfind("Step ", 0) == 0 ? child->Find("Number") : nullptr;
            if (!number) continue;
            EXPECT_FALSE(box.Meet(BoxOf(*number->GetComponent<Platform::RectTransform>())))
                << "the lock's " << part << " " << box << " covers the number of " << child->name();
          }
        }
      }
    }
  }

  // The player's plate: the rank's name (long in some languages) keeps clear of the rank's sign.
  {
    const auto plates = game.player().Map()->gameObject().GetComponentsInChildren<PlayerStatusBadge>(true);
    ASSERT_FALSE(plates.empty());
    Platform::SceneObject* name = plates.front()->gameObject().Find("Rank");
    Platform::SceneObject* sign = plates.front()->gameObject().Find("RankIcon");
    ASSERT_TRUE(name && sign);
    const Box nameBox = BoxOf(*name->GetComponent<Platform::RectTransform>());
    const Box signBox = BoxOf(*sign->GetComponent<Platform::RectTransform>());
    EXPECT_FALSE(nameBox.Meet(signBox)) << "the rank's name " << nameBox << " runs under its sign " << signBox;
  }

  // The next level's flag, put on each step of the map in turn, covers no step's number.
  {
    RadevoLevelMap* strip = game.player().Map()->map();
    Platform::RectTransform* marker = strip->NextLevelMarker();
    ASSERT_NE(marker, nullptr);
    Platform::SceneObject* flagObject = marker->gameObject().Find("Flag");
    ASSERT_NE(flagObject, nullptr);
    const auto& flag = *flagObject->GetComponent<Platform::RectTransform>();
    std::vector<std::pair<std::string, const Platform::RectTransform*>> numbers;
    std::vector<std::pair<Glade*, const Platform::RectTransform*>> steps;
    for (const auto& handle : strip->Glades)
      for (const auto& child : handle.get()->gameObject().children())
        if (child->name().rfind("Step ", 0) == 0)
          if (Platform::SceneObject* number = child->Find("Number")) {
            numbers.emplace_back(child->name(), number->GetComponent<Platform::RectTransform>());
            steps.emplace_back(handle.get(), child->GetComponent<Platform::RectTransform>());
          }
    ASSERT_GT(steps.size(), 10u);
    const Platform::Vector2 kept = marker->anchoredPosition();
    for (size_t i = 0; i < steps.size(); ++i) {
      marker->SetAnchoredPosition(steps[i].first->GetBounds() + steps[i].second->anchoredPosition());
      const Box flagBox = BoxOf(flag);
      for (const auto& [name, number] : numbers)
        EXPECT_FALSE(flagBox.Meet(BoxOf(*number)))
            << "on " << numbers[i].first << " the flag " << flagBox << " covers the number of " << name << " " << BoxOf(*number);
    }
    marker->SetAnchoredPosition(kept);
  }

  // Every dialog template the game holds, opened on its own over the map.
  DialogsManager* dialogs = DialogFramework::Dialogs();
  ASSERT_NE(dialogs, nullptr);
  ASSERT_NE(dialogs->factory, nullptr);
  std::vector<std::string> notOpened;
  for (const std::string& name : dialogs->factory->Names()) {
    if (const char* why = WhyNotOpenable(name)) {
      std::printf("not opened: %s (%s)\n", name.c_str(), why);
      continue;
    }
    if (!OpenAndLook(game, walk, name)) notOpened.push_back(name);
  }
  EXPECT_TRUE(notOpened.empty()) << "templates that could not be made: " << testing::PrintToString(notOpened);

  // The consent's prompt and the menus' policy prompt, as the window's alert shows them.
  {
    const auto consents = AppManager::GetInheritorsOf<Corvanta::Privacy::GDPRManager>();
    ASSERT_FALSE(consents.empty());
    Corvanta::Privacy::GDPRManager::Services services;
    services.alert = std::make_shared<Platform::Services::WindowAlert>(&dialogs->gameObject());
    services.savedLocale = [] { return LocaleName(static_cast<Locale>(LMLocalizationManager::GetSavedLocale())); };
    consents.front()->Configure(std::move(services));
    consents.front()->ShowDialog();
    game.player().Step(10);
    walk.Look("the consent's prompt", "AppManager/DialogsManager/NativeAlert");
    consents.front()->ShowPolicyDialog();
    game.player().Step(10);
    walk.Look("the policy prompt", "AppManager/DialogsManager/NativeAlert");
    consents.front()->Configure({});
    game.player().Step(2);
  }
  EXPECT_GT(walk.looked(), 10);

  std::string all;
  for (const auto& line : walk.unaccepted()) all += line + "\n";
  EXPECT_TRUE(walk.unaccepted().empty()) << walk.unaccepted().size() << " findings:\n" << all;
  std::printf("looked at %d screens and dialogs in %.1f s\n", walk.looked(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

INSTANTIATE_TEST_SUITE_P(Languages, AssembledLayout, ::testing::ValuesIn(TillbrookTest::ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

#endif

}  // namespace

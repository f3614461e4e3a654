/*
 * Shows the gem chest over the table and answers the buttons of the double-gems offer. Register()
 * ties BuildChest to the chest dialog's class name; BuildChest makes the root and fills the
 * handles that Show() later reads. Show() builds the chest and its hidden gems once and starts
 * Play(), which flies the gems to the cards and asks the dialog to close. The routine may run on
 * the dialogs' module instead of this dialog, so OnDestroy() stops it. The two offer mediators
 * differ in order: one opens the market and then closes, the other closes first.
 */
#include "events/gemhunt/GemHuntLevelDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;

constexpr Platform::Color kGemHuntLevelDialogsWood{0.55f, 0.33f, 0.16f, 1};
constexpr Platform::Color kLid{0.68f, 0.42f, 0.2f, 1};
constexpr Platform::Color kBand{0.95f, 0.78f, 0.25f, 1};
constexpr Platform::Color kGemHuntLevelDialogsGem{0.25f, 0.55f, 0.95f, 1};
constexpr Platform::Color kGemHuntLevelDialogsInk{0.12f, 0.16f, 0.36f, 1};
constexpr float kGemSize = 46;

// A chest grows with the win-streak level: its width and its band's colour.
float ChestWidth(int32_t type) { return 220.0f + 30.0f * static_cast<float>(std::clamp(type, 1, 5)); }

// A plain straight-line mix: t = 0 gives a and t = 1 gives b. It doesn't clamp t; Play() keeps its
// k at 1 or below.
Platform::Vector2 GemHuntLevelDialogsLerp(Platform::Vector2 a, Platform::Vector2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

// --- the chest ---

void TournamentGemChestDialog::Show() {
  TypedBaseDialog::Show();
  // A second Show() would append another set of gems to gems_ and start a second flight. The flag
  // is set before the container check, so a missing container isn't tried again.
  if (started_) return;
  started_ = true;
  SceneObject* main = _mainContainer.get();
  if (!main) return;
  // The chest of the level: a box with a lid and a band, and the gems that wait in it.
  auto chest = FT::Ui(main, chest_.c_str());
  // Everything on the chest is sized from w. Type 3 gives 310 wide and 217 high; the clamp makes
  // type 0 as wide as type 1 (250) and anything above 5 as wide as type 5 (370).
  const float w = ChestWidth(data_.chestType);
  FT::Place(*chest, 0, 0, w, w * 0.7f);
  auto box = FT::Ui(chest.get(), "Box");
  FT::Place(*box, 0, -w * 0.1f, w, w * 0.5f);
  FT::Shape(*box, kGemHuntLevelDialogsWood, 18, false)->SetOutline(5, kGemHuntLevelDialogsInk);
  auto band = FT::Ui(box.get(), "Band");
  FT::Place(*band, 0, 0, w * 0.16f, w * 0.5f);
  FT::Shape(*band, kBand, 4, false);
  auto lid = FT::Ui(chest.get(), "Lid");
  FT::Place(*lid, 0, w * 0.2f, w * 1.04f, w * 0.2f);
  FT::Shape(*lid, kLid, 22, false)->SetOutline(5, kGemHuntLevelDialogsInk);
  if (auto* title = _titleText.get()) title->SetText(std::to_string(data_.gemCount));
  if (auto* mark = _doubleMark.get()) mark->gameObject().SetActive(data_.isDoubleGemsBuffActive);
  const size_t count = data_.positions.size();
  for (size_t i = 0; i < count; ++i) {
    // The gems hang on the dialog's own object, not on the chest, because Play() computes their
    // targets in the local space of that object's RectTransform.
    auto gem = FT::Ui(&gameObject(), ("Gem" + std::to_string(i + 1)).c_str());
    FT::Place(*gem, 0, 0, kGemSize, kGemSize);
    gem->transform().SetLocalEulerAngles({0, 0, 45});
    FT::Shape(*gem, kGemHuntLevelDialogsGem, kGemSize * 0.12f, false)->SetOutline(3, kGemHuntLevelDialogsInk);
    gem->SetActive(false);
    gems_.push_back(gem->handle());
  }
  // The dialogs' module keeps its routines while a dialog over this one hides it.
  Platform::Component* host = DialogFramework::Dialogs();
  // Without the dialogs' module the dialog runs the routine itself.
  if (!host) host = this;
  routine_ = host->StartRoutine(Play(), "TournamentGemChestDialog.Play");
}

// Waits, flies all the gems together, hides them, waits again and closes: 0.5 + 0.6 + 0.4, about
// 1.5 seconds in all. Each gem is looked up through its handle at every step, since objects can go
// away during a wait.
Platform::Routine TournamentGemChestDialog::Play() {
  co_await Platform::Seconds{kAppearSeconds};
  // "gems": the gems leave the chest, one to each gem card, from the lid to the card's place on the
  // screen.
  auto* rect = GetComponent<Platform::RectTransform>();
  const Platform::Camera* camera = Platform::Camera::main();
  std::vector<std::pair<Platform::Vector2, Platform::Vector2>> flights;
  for (size_t i = 0; i < gems_.size() && i < data_.positions.size(); ++i) {
    // The landing place used when there is no camera or no RectTransform, or when the screen point
    // can't be turned into a local one.
    Platform::Vector2 target{0, -300};
    if (camera && rect) {
      const Platform::Vector3 screen = camera->WorldToScreenPoint(data_.positions[i]);
      Platform::Vector2 local;
      if (Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, {screen.x, screen.y}, local)) target = local;
    }
    if (SceneObject* gem = gems_[i].get()) gem->SetActive(true);
    flights.emplace_back(Platform::Vector2{0, 40}, target);
  }
  // Counted at the throw, before the first step of the flight, so Shown() reports the full number
  // while the gems are still in the air.
  flown_ = static_cast<int32_t>(flights.size());
  for (float t = 0; t < kFlySeconds; t += 1.0f / 60.0f) {
    const float k = std::min(1.0f, t / kFlySeconds);
    for (size_t i = 0; i < flights.size(); ++i)
      if (SceneObject* gem = gems_[i].get()) {
        // Up and over, then down onto the card.
        Platform::Vector2 p = GemHuntLevelDialogsLerp(flights[i].first, flights[i].second, k);
        // The sine is 0 at both ends and 1 at k = 0.5, so the arc adds 260 at mid-flight and
        // leaves the start and the target where they are.
        p.y += 260.0f * std::sin(k * 3.14159265f);
        gem->transform().SetLocalPosition({p.x, p.y, 0});
      }
    co_await Platform::Seconds{1.0f / 60.0f};
  }
  for (const auto& gem : gems_)
    if (SceneObject* g = gem.get()) g->SetActive(false);
  co_await Platform::Seconds{kFinishSeconds};
  RequestToClose(true);
}

void TournamentGemChestDialog::OnDestroy() {
  // When the dialogs' module hosts the routine, it would go on after this dialog is destroyed and
  // touch its members.
  routine_.Stop();
  TypedBaseDialog::OnDestroy();
}

// For chest type 3 with 40 gems under the buff and five cards, it reads "points_container_3 gems
// 40 x2 thrown 5/5" once the gems are thrown.
std::string TournamentGemChestDialog::Shown() const {
  return chest_ + " gems " + std::to_string(data_.gemCount) + (data_.isDoubleGemsBuffActive ? " x2" : "") + " thrown " +
         std::to_string(flown_) + "/" + std::to_string(data_.positions.size());
}

// --- the double-gems offer ---

void DoubleGemsDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  // Dialog() is asked after the base call and may still give null; then DialogClosedEvent isn't
  // raised for this showing.
  if (InfoDialog* d = Dialog()) closed_ = d->onJobCompleted.Add([this](BaseDialog*) { DialogClosedEvent.Invoke(); });
}

InfoDialog::Data DoubleGemsDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = CStringUtils::Localize("double_gems_title");
  d.text = CStringUtils::Localize("double_gems_text");
  return d;
}

void DoubleGemsDialogMediator::ActionHandler(const std::string& action) {
  // openMarket_ may be empty, in which case "YES" only closes the offer like any other answer.
  if (action == "YES" && openMarket_) openMarket_();
  CloseDialog();
}

void DoubleGemsDialogLevelStartMediator::ActionHandler(const std::string& action) {
  // The offer goes first: the level start's market opens over the level-start dialog.
  CloseDialog();
  if (action == "YES" && OpenMarket()) OpenMarket()();
}

// --- the looks ---

namespace {

std::shared_ptr<SceneObject> BuildChest(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = FT::Ui(parent, t.name);
  FT::Stretch(*root);
  auto* view = root->AddComponent<TournamentGemChestDialog>();
  auto main = FT::Ui(root.get(), "Main");
  FT::Place(*main, 0, t.Float("chestY", 120, -1000, 1000), 400, 300);
  // Show() builds the chest under this handle and stops early if it is empty.
  view->_mainContainer = main->handle();
  auto title = FT::Ui(root.get(), "Gems");
  // The title and the double mark both sit 230 above chestY, so they move with the chest: at 120
  // they stand at 350.
  FT::Place(*title, 0, t.Float("chestY", 120, -1000, 1000) + 230, 400, 90);
  view->_titleText = SceneObject::HandleOf(FT::Label(*title, "", 64, {1, 1, 1, 1}, true));
  auto mark = FT::Ui(root.get(), "Double");
  FT::Place(*mark, 170, t.Float("chestY", 120, -1000, 1000) + 230, 90, 90);
  view->_doubleMark = SceneObject::HandleOf(FT::Shape(*mark, {0.95f, 0.35f, 0.3f, 1}, 45, false));
  auto x2 = FT::Ui(mark.get(), "Text");
  FT::Stretch(*x2);
  FT::Label(*x2, "x2", 40, {1, 1, 1, 1}, true);
  FT::AddFadeClips(*root, t.Float("appearSeconds", 0.2f, 0, 5), t.Float("disappearSeconds", 0.2f, 0, 5));
  return root;
}

}  // namespace

namespace GemHuntLevelDialogTemplates {
// The mediator's GetName() returns the same kClassName, so the template and the request for it
// share one name.
void Register() { RM::ObjectTemplates::Register("Dialog", TournamentGemChestDialog::kClassName, BuildChest); }
}  // namespace GemHuntLevelDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(GemHuntLevelDialogs)

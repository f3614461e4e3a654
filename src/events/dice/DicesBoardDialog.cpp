/*
 * Draws the dice board's screen and connects it to the turn logic. A builder turns an object
 * template into a ring of 24 cells, four text lines and the buttons, and hands the view handles to
 * them. Showing the dialog creates a DicesFieldManager, and throw and bet taps are passed on to
 * it. The manager answers through hooks, and Refresh then gathers its values and the record's into
 * one state that the view paints. The view decides nothing itself, so a change to the turn appears
 * only after a Refresh.
 */
#include "events/dice/DicesBoardDialog.h"

#include <cmath>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "events/dice/DicesRewardDialogs.h"
#include "events/dice/IntroducingDicesDialog.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kPlain{0.96f, 0.9f, 0.78f, 1};
constexpr Platform::Color kReward{0.98f, 0.78f, 0.3f, 1};
constexpr Platform::Color kPointer{0.3f, 0.62f, 0.25f, 1};

void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}

// Fills the numbered slots of a localized text: values {2, 40} put 2 at "{0}" and 40 at "{1}". A
// translation may reorder the slots or drop one, since a slot that is not found is skipped. Only
// the first occurrence of each slot is replaced.
std::string Format(const std::string& key, std::initializer_list<std::string> values) {
  std::string text = StringUtils::Localize(key);
  int i = 0;
  for (const std::string& v : values) {
    const std::string slot = "{" + std::to_string(i++) + "}";
    if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), v);
  }
  return text;
}

// The ring as a square of 7 cells a side: cell 1 at the bottom left, going up, then right.
Platform::Vector2 CellPosition(int32_t index, float side) {
  // Each side owns six cells, beginning with its corner, so 4 x 6 = 24 and no corner is counted
  // twice. With side 420 the step is 70 and half is 210: cell 1 is at (-210, -210), cell 7 at
  // (-210, 210), cell 13 at (210, 210), cell 19 at (210, -210), and cell 24 at (-140, -210), one
  // step short of cell 1. Indices must be 1 to 24; nothing here checks them.
  const int32_t i = index - 1;
  const float step = side / 6.0f, half = side * 0.5f;
  if (i < 6) return {-half, -half + step * static_cast<float>(i)};
  if (i < 12) return {-half + step * static_cast<float>(i - 6), half};
  if (i < 18) return {half, half - step * static_cast<float>(i - 12)};
  return {half - step * static_cast<float>(i - 18), -half};
}

std::shared_ptr<SceneObject> BuildBoard(const RM::ObjectTemplate& t, SceneObject* parent) {
  // Every part is made before the view, which takes the dialog's buttons when it is added.
  auto f = FT::BuildFrame(t, parent);
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "dices_board_title")));
  if (f.text) f.text->SetText("");
  const float h = t.Float("height", 940, 400, 2400);
  const float side = t.Float("ringSide", 420, 100, 1600);
  const float cellSize = t.Float("cellSize", 60, 10, 200);
  const float ringY = t.Float("ringY", 60, -1000, 1000);
  auto ring = FT::Ui(f.panel.get(), "Ring");
  // Cells are centred on the square's outline, so they stick out half a cell on either side; the
  // extra cellSize covers both halves.
  FT::Place(*ring, 0, ringY, side + cellSize, side + cellSize);
  std::array<Platform::Image*, 24> cells{};
  for (int32_t i = 1; i <= 24; ++i) {
    auto cell = FT::Ui(ring.get(), "Cell" + std::to_string(i));
    const auto at = CellPosition(i, side);
    FT::Place(*cell, at.x, at.y, cellSize - 6, cellSize - 6);
    cells[i - 1] = FT::Shape(*cell, kPlain, 10, false);
    auto number = FT::Ui(cell.get(), "Number");
    FT::Stretch(*number);
    FT::Label(*number, std::to_string(i), cellSize * 0.38f, kInk)->SetRaycastTarget(false);
  }
  const float lineSize = t.Float("lineFontSize", 34, 8, 120);
  auto line = [&](const char* name, float y) {
    auto o = FT::Ui(ring.get(), name);
    // The width keeps the text inside the ring: 420 - 90 = 330 by default, while the cells leave
    // 420 - 54 = 366 free between them.
    FT::Place(*o, 0, y, side - cellSize * 1.5f, lineSize * 1.4f);
    Platform::TextLabel* label = FT::Label(*o, "", lineSize, kInk, true);
    label->SetRaycastTarget(false);
    return label;
  };
  Platform::TextLabel* tickets = line("Tickets", lineSize * 2.4f);
  Platform::TextLabel* points = line("Points", lineSize * 0.8f);
  Platform::TextLabel* bet = line("Bet", -lineSize * 0.8f);
  Platform::TextLabel* dice = line("Dice", -lineSize * 2.4f);
  const float bw = t.Float("actionButtonWidth", 230, 40, 800), bh = t.Float("actionButtonHeight", 100, 20, 400);
  // Puts the buttons' lower edge 150 above the panel's bottom: with height 940 and button height
  // 100 the centre is at -470 + 50 + 150 = -270.
  const float by = -h * 0.5f + bh * 0.5f + 150;
  Platform::TextLabel* betLabel = nullptr;
  Platform::TextLabel* throwLabel = nullptr;
  FT::MakeButton(*f.panel, DicesBoardDialogMediator::kBetAction, -bw * 0.6f, by, bw, bh, {0.3f, 0.52f, 0.72f, 1}, bh * 0.4f,
                 &betLabel);
  DialogButton* throwButton = FT::MakeButton(*f.panel, DicesBoardDialogMediator::kThrowAction, bw * 0.6f, by, bw, bh,
                                             {0.36f, 0.69f, 0.26f, 1}, bh * 0.4f, &throwLabel);
  if (betLabel) betLabel->SetText(StringUtils::Localize("dices_board_bet_button"));
  if (throwLabel) throwLabel->SetText(StringUtils::Localize("dices_board_throw_button"));
  // Takes the throw button's exact place, so it starts hidden; ShowState shows one of the two and
  // hides the other.
  auto more = FT::Ui(f.panel.get(), "GetMore");
  FT::Place(*more, bw * 0.6f, by, bw, bh);
  FT::Label(*more, StringUtils::Localize("dices_board_get_more"), bh * 0.3f, kInk, true)->SetRaycastTarget(false);
  more->SetActive(false);
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(StringUtils::Localize("tournament_dialog_close"));

  auto* view = f.root->AddComponent<DicesBoardDialog>();
  // The view holds handles, and ShowState checks each one before use, so a part that is gone is
  // skipped.
  for (int32_t i = 0; i < 24; ++i) view->_cells[i] = SceneObject::HandleOf(cells[i]);
  view->_ticketsText = SceneObject::HandleOf(tickets);
  view->_pointsText = SceneObject::HandleOf(points);
  view->_betText = SceneObject::HandleOf(bet);
  view->_diceText = SceneObject::HandleOf(dice);
  if (throwButton) view->_throwButton = throwButton->gameObject().handle();
  view->_getMore = more->handle();
  return f.root;
}

}  // namespace

void DicesBoardDialog::ShowState(const DicesBoardState& state) {
  shown_ = state;
  // The pointer's colour wins over the reward colour when both fall on one cell. Cells count from
  // 1 and the arrays from 0, so cell 7 is entry 6.
  for (int32_t i = 0; i < 24; ++i)
    if (Platform::Image* cell = _cells[i].get())
      cell->SetColor(i + 1 == state.cell ? kPointer : state.rewardCells[i] ? kReward : kPlain);
  SetText(_ticketsText, Format("dices_board_tickets", {std::to_string(state.tickets)}));
  SetText(_pointsText, Format("dices_board_points", {std::to_string(state.points)}));
  SetText(_betText, Format("dices_board_bet", {std::to_string(state.bet), std::to_string(state.price)}));
  // A first die of 0 means this manager has thrown nothing yet, and the line stays empty.
  SetText(_diceText,
          state.firstDie > 0 ? std::to_string(state.firstDie) + " + " + std::to_string(state.secondDie) : std::string());
  if (SceneObject* b = _throwButton.get()) b->SetActive(state.canThrow);
  if (SceneObject* m = _getMore.get()) m->SetActive(!state.canThrow);
}

DicesBoardDialogMediator::DicesBoardDialogMediator(DicesBoardServices services, std::shared_ptr<const DicesConfig> config)
    : services_(std::move(services)), config_(std::move(config)) {}

DicesBoardDialogMediator::~DicesBoardDialogMediator() = default;

// The base call comes first because Start paints the board, and Refresh does nothing while there
// is no dialog.
void DicesBoardDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  Start();
}

void DicesBoardDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  Start();
}

void DicesBoardDialogMediator::Start() {
  // After the first refusal of the process the board gives way to the map.
  DicesBoardServices services = services_;
  // The wrapper is built from the untouched services_, so opening the board again does not stack
  // one wrapper on another.
  services.notEnoughTickets = [this, inner = services_.notEnoughTickets](bool firstTime) {
    if (inner) inner(firstTime);
    if (!firstTime) CloseDialog();
  };
  // The teach hook stays unset, so this screen gives no first-time tips, and without playThrow the
  // dice appear only as text.
  DicesFieldManager::ViewHooks hooks;
  // Only remembers the answer; the next Refresh brings it to the screen.
  hooks.showThrow = [this](bool can) { canThrow_ = can; };
  hooks.lockButtons = [this](bool) { Refresh(); };
  hooks.updateBet = [this](int32_t, int32_t) { Refresh(); };
  // The board seen is the event introduced: its starting flow is over for the run. The player's
  // first look at the board ever shows the introduction's splash over it.
  if (DicesUserData* record = services.record ? services.record() : nullptr) {
    if (services.isLearned && services.learn && !services.isLearned(Knowledge::DICES_INTRODUCING_DIALOG)) {
      // Recorded before the splash appears, so closing the board early does not leave the lesson
      // open.
      services.learn(Knowledge::DICES_INTRODUCING_DIALOG);
      intro_ = std::make_shared<IntroducingDicesDialogMediator>();
    }
    // Notify runs only when the flag changes, so later openings in the same run leave the record
    // alone.
    if (!record->introShowed) {
      record->introShowed = true;
      record->Notify();
    }
  }
  if (services.lookedAt) services.lookedAt();
  // The local services are moved from here, so whatever reads them must come earlier. The manager
  // is stored before Show runs because hooks called during Show end in Refresh, which needs
  // field_.
  field_ = std::make_unique<DicesFieldManager>(std::move(services), config_, std::move(hooks));
  field_->Show();
  Refresh();
  if (intro_) intro_->ShowForcedDialog();
}

// The record already holds the final cell once a throw is made: after a 5 from cell 3 it says 8
// while the pointer is still walking. Its cell is therefore shown only while the buttons are
// unlocked. A stored cell below 1 is shown as cell 1.
void DicesBoardDialogMediator::Refresh() {
  DicesBoardDialog* d = Dialog();
  if (!d || !field_) return;
  DicesBoardState state;
  if (const DicesUserData* record = services_.record ? services_.record() : nullptr) {
    state.cell = record->currentCellIndex >= 1 ? record->currentCellIndex : 1;
    state.tickets = record->currentCollectedCurrency;
    state.points = record->currentCollectedPoints;
  }
  // While the pointer walks it shows where the walk has come.
  if (field_->ButtonsLocked()) state.cell = field_->AnimatedCell();
  state.bet = field_->CurrentBet();
  // The cost of the whole throw, not of a single bet: 20 x 3 = 60 at the starting price with bet
  // 3.
  state.price = field_->BetCurrencyValue();
  state.firstDie = field_->LastDice().first;
  state.secondDie = field_->LastDice().second;
  state.canThrow = canThrow_;
  state.locked = field_->ButtonsLocked();
  // Configured cells outside 1 to 24 are passed over, which keeps the write within the array.
  if (config_)
    for (const DiceCellReward& cell : config_->_cellRewards)
      if (cell.cellIndex >= 1 && cell.cellIndex <= 24) state.rewardCells[cell.cellIndex - 1] = true;
  d->ShowState(state);
}

void DicesBoardDialogMediator::ActionHandler(const std::string& action) {
  if (!field_) return;
  if (action == kThrowAction) {
    field_->DiceThrow();
  } else if (action == kBetAction) {
    field_->OnBetButtonClick();
  } else {
    // Any action other than throw or bet closes the board, including the frame's own close button.
    CloseDialog();
    return;
  }
  Refresh();
}

// Destroy does not delete the manager, which matters when a refused throw closes the board: the
// manager's own call is still running at that moment.
void DicesBoardDialogMediator::OnClose() {
  // A turn cut short keeps what the record holds; the next opening shows what is pending.
  if (field_) field_->Destroy();
  // Reported only if Start created a manager, so it matches an earlier lookedAt.
  if (field_ && services_.lookedAway) services_.lookedAway();
}

namespace DicesBoardTemplates {
// Also registers the templates of the reward and introduction dialogs that the board opens, so one
// call covers them all; it has to run before the board is first built.
void Register() {
  RM::ObjectTemplates::Register("Dialog", DicesBoardDialog::kClassName, BuildBoard);
  DicesRewardDialogTemplates::Register();
  IntroducingDicesDialogTemplates::Register();
}
}  // namespace DicesBoardTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesBoardDialog)

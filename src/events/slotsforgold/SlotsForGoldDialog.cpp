/*
 * Builds the coin slots' dialog and the jackpot's dialog, and runs a spin from tap to payout. The
 * builders create the scene nodes and hand the view handles to them; SlotLine and
 * SlotWheelsManager roll the reels, the dialog draws its data, and the mediator decides what
 * happens next. A spin passes through TrySpin, the reels' callback, OnSpinEnd, the glowing
 * pay-table row and OnRulesAnimationEnd, and ends in GiveReward or the jackpot's dialog. The
 * mediator keeps its own _data beside the dialog's copy, so a change reaches the screen only after
 * SetData and a redraw. _rewardToGive is set for as long as a spin is unfinished.
 */
#include "events/slotsforgold/SlotsForGoldDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/ShowMarket.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "events/slotsforgold/SlotsForGoldMap.h"
#include "events/slotsforgold/SlotsForGoldRewardManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;
using T = SlotRewardType;

constexpr const char* kSlotsForGoldDialogArea = "SlotsForGold::";
constexpr Platform::Color kSlotsForGoldDialogInk{0.25f, 0.12f, 0.05f, 1};
constexpr Platform::Color kPlate{0.99f, 0.93f, 0.75f, 1};
constexpr Platform::Color kGlow{1.0f, 0.85f, 0.25f, 1};
constexpr Platform::Color kLine{0.96f, 0.88f, 0.70f, 1};
constexpr Platform::Color kCardOff{0.80f, 0.76f, 0.70f, 1};
constexpr Platform::Color kCardOn{0.30f, 0.75f, 0.95f, 1};
constexpr Platform::Color kJackpotOn{0.86f, 0.20f, 0.16f, 1};
constexpr Platform::Color kJackpotOff{0.55f, 0.48f, 0.45f, 1};
// Eleven lines are what the pay table's plate holds: BuildSlots puts line i at 185 - 37 * i, so
// the last stands at -185 and, being 34 high, ends at -202 inside a plate that reaches to -210.
// Paying rows beyond the eleventh are not drawn.
constexpr int kRuleLines = 11;
// The cell pitch equals the window's height, so a strip resting on a whole cell shows exactly one
// symbol.
constexpr float kReelWidth = 200, kReelHeight = 170, kReelCell = 170;

struct SymbolLook {
  std::string text;
  Platform::Color color;
};
// Gives the face and colour for the nine reel symbols and also for the three pattern marks, which
// appear only in the pay table. The result is built on each call, because the text for FreeRounds
// comes from the localisation. The return after the switch catches a number outside the enum.
SymbolLook LookOf(T s) {
  switch (s) {
    case T::Seven: return {"7", {0.88f, 0.16f, 0.16f, 1}};
    case T::Coin: return {"$", {0.95f, 0.74f, 0.15f, 1}};
    case T::DoubleCoin: return {"$$", {0.93f, 0.62f, 0.10f, 1}};
    case T::TripleCoin: return {"$$$", {0.90f, 0.50f, 0.06f, 1}};
    case T::ExtraCards: return {"+3", {0.25f, 0.50f, 0.90f, 1}};
    case T::FreeRounds: return {LocalizeFormat("slots_for_gold_symbol_free", "FREE"), {0.30f, 0.70f, 0.30f, 1}};
    case T::WildCards: return {"W", {0.60f, 0.30f, 0.80f, 1}};
    case T::Undo: return {"U", {0.15f, 0.62f, 0.62f, 1}};
    case T::Heart: return {"\xE2\x99\xA5", {0.92f, 0.36f, 0.58f, 1}};
    case T::Same: return {"=", {0.6f, 0.6f, 0.6f, 1}};
    case T::Any: return {"?", {0.7f, 0.7f, 0.7f, 1}};
    case T::AnyCoin: return {"$?", {0.85f, 0.70f, 0.35f, 1}};
  }
  return {"?", {0.7f, 0.7f, 0.7f, 1}};
}

std::string PatternText(const Combination& c) {
  std::string out;
  for (int i = 0; i < 3; ++i) {
    if (i) out += " ";
    out += LookOf(c.At(i)).text;
  }
  return out;
}

// Words a reward in the meanings the slots give to the types: VIPPoints and tournamentPoints are
// named without a count, the others show theirs. The count is written as it is given, so a caller
// that wants the bet included multiplies first, as ChangeBet does.
std::string RewardText(const RewardData& r) {
  switch (r.RewardType) {
    case RewardTypes::coins: return StringUtils::ConvertToMoneyFormat(r.Count);
    case RewardTypes::VIPPoints: return LocalizeFormat("slots_for_gold_jackpot", "JACKPOT");
    case RewardTypes::tournamentPoints: return LocalizeFormat("slots_for_gold_card", "Card");
    case RewardTypes::tournamentCurrency:
      return LocalizeFormat("slots_for_gold_free_spins_reward", "{0} free spins", {std::to_string(r.Count)});
    case RewardTypes::freeUndo: return "x" + std::to_string(r.Count) + " " + LocalizeFormat("slots_for_gold_undo", "Undo");
    case RewardTypes::freeWildCard: return "x" + std::to_string(r.Count) + " " + LocalizeFormat("slots_for_gold_wild", "Wild");
    case RewardTypes::freeExtraCards:
      return "x" + std::to_string(r.Count) + " " + LocalizeFormat("slots_for_gold_extra", "+3 cards");
    case RewardTypes::freeLevels:
      return "x" + std::to_string(r.Count) + " " + LocalizeFormat("slots_for_gold_free_level", "Free level");
    default: return std::to_string(r.Count);
  }
}

void SlotsForGoldDialogText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  FT::SetText(label, text);
}

// The music quietens under the slots' dialogs and comes back when they go (each restores only what
// it lowered, so the jackpot's dialog keeps it low after the slots' closed).
void DimMusic(bool& dimmed, bool dim) {
  // Acting only on a change of state lets Hide and OnDestroy both ask for the music back: the
  // second call finds the flag already cleared and leaves the volume alone.
  if (dimmed == dim) return;
  dimmed = dim;
  if (const auto& volume = UiServices::musicVolume) volume(dim ? SlotsForGoldDialog::kMusicVolume : 1.0f);
}

// Takes a start delay and a rolling time for each reel, both in seconds; the turns are fixed at 2,
// 3 and 4, so later reels travel further. The 0.3 of slotRewardItemsDelay counts only towards the
// choice of the rolling sound.
SlotSettings Settings(float d1, float t1, float d2, float t2, float d3, float t3) {
  SlotSettings s;
  s.line1 = {d1, t1, 2};
  s.line2 = {d2, t2, 3};
  s.line3 = {d3, t3, 4};
  s.slotRewardItemsDelay = 0.3f;
  return s;
}

std::shared_ptr<SceneObject> BuildSlots(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  if (f.title) f.title->SetText(LocalizeFormat("slots_for_gold_title", "Coin Slots"));
  if (f.text) f.text->SetText("");
  // Positions are counted down from the top edge, so a template with another height keeps the
  // layout hanging from the top. With the default 1640 the top is 820 and the jackpot plate lands
  // at 820 - 190 = 630.
  const float h = t.Float("height", 1640, 600, 2400);
  const float top = h * 0.5f;
  SceneObject& panel = *f.panel;

  // The jackpot plate.
  auto jackpot = FT::Ui(&panel, "JackpotPlate");
  FT::Place(*jackpot, 0, top - 190, 760, 120);
  Platform::Image* plate = FT::Shape(*jackpot, kJackpotOn, 28, false);
  plate->SetOutline(6, {0.98f, 0.80f, 0.20f, 1});
  auto jackpotTitle = FT::Ui(jackpot.get(), "Title");
  FT::Place(*jackpotTitle, -220, 0, 280, 90);
  FT::Label(*jackpotTitle, LocalizeFormat("slots_for_gold_jackpot", "JACKPOT"), 40, {1, 0.95f, 0.6f, 1}, true)
      ->SetRaycastTarget(false);
  auto amount = FT::Ui(jackpot.get(), "Amount");
  FT::Place(*amount, 90, 0, 340, 90);
  Platform::TextLabel* amountText = FT::Label(*amount, "", 50, {1, 1, 1, 1}, true);
  amountText->SetRaycastTarget(false);
  auto minBet = FT::Ui(jackpot.get(), "MinBet");
  FT::Place(*minBet, 320, 0, 100, 70);
  Platform::TextLabel* minBetText = FT::Label(*minBet, "", 34, {1, 0.95f, 0.6f, 1}, true);
  minBetText->SetRaycastTarget(false);

  // The last winner, and the list of the last five under a tap.
  Platform::TextLabel* winnersLabel = nullptr;
  DialogButton* winners = FT::MakeButton(panel, SlotsForGoldDialogMediator::kWinners, 0, top - 290, 760, 60,
                                         {0.93f, 0.84f, 0.66f, 1}, 28, &winnersLabel);
  if (winnersLabel) winnersLabel->SetColor(kSlotsForGoldDialogInk);

  // The reels.
  SlotWheelsManager* wheels = SlotWheelsManager::Build(panel, top - 470);

  // The collection's cards.
  auto collection = FT::Ui(&panel, "CollectionPlate");
  FT::Place(*collection, 0, top - 660, 760, 90);
  FT::Shape(*collection, kPlate, 20, false);
  std::vector<Platform::Image*> cards;
  // Five card images exist whatever the configuration says. Refresh hides those from
  // CollectionCardsTotal upwards, so a collection of three shows the first three.
  for (int i = 0; i < 5; ++i) {
    auto card = FT::Ui(collection.get(), "Card" + std::to_string(i));
    FT::Place(*card, -300 + i * 70.0f, 0, 52, 66);
    cards.push_back(FT::Shape(*card, kCardOff, 10, false));
  }
  auto collectionReward = FT::Ui(collection.get(), "Reward");
  FT::Place(*collectionReward, 200, 0, 320, 80);
  Platform::TextLabel* collectionText = FT::Label(*collectionReward, "", 30, kSlotsForGoldDialogInk, true);
  collectionText->SetRaycastTarget(false);

  // The pay table.
  auto rules = FT::Ui(&panel, "RulesPlate");
  FT::Place(*rules, 0, top - 930, 760, 420);
  FT::Shape(*rules, kPlate, 24, false);
  std::vector<Platform::Image*> lines;
  std::vector<Platform::TextLabel*> amounts, patterns;
  for (int i = 0; i < kRuleLines; ++i) {
    auto line = FT::Ui(rules.get(), "RuleLine" + std::to_string(i));
    FT::Place(*line, 0, 185 - i * 37.0f, 720, 34);
    lines.push_back(FT::Shape(*line, kLine, 12, false));
    auto pattern = FT::Ui(line.get(), "Pattern");
    FT::Place(*pattern, -200, 0, 300, 34);
    Platform::TextLabel* p = FT::Label(*pattern, "", 24, kSlotsForGoldDialogInk, true);
    p->SetRaycastTarget(false);
    patterns.push_back(p);
    auto reward = FT::Ui(line.get(), "Amount");
    FT::Place(*reward, 180, 0, 340, 34);
    Platform::TextLabel* r = FT::Label(*reward, "", 24, kSlotsForGoldDialogInk, true);
    r->SetRaycastTarget(false);
    amounts.push_back(r);
  }

  // Free spins, the bet and the spin.
  auto freeSpins = FT::Ui(&panel, "FreeSpins");
  FT::Place(*freeSpins, 0, top - 1180, 700, 50);
  Platform::TextLabel* freeSpinsText = FT::Label(*freeSpins, "", 32, kSlotsForGoldDialogInk, true);
  freeSpinsText->SetRaycastTarget(false);
  Platform::TextLabel* betLabel = nullptr;
  Platform::TextLabel* spinLabel = nullptr;
  DialogButton* bet = FT::MakeButton(panel, SlotsForGoldDialogMediator::kBet, -220, top - 1290, 240, 120,
                                     {0.30f, 0.52f, 0.80f, 1}, 44, &betLabel);
  DialogButton* spin = FT::MakeButton(panel, SlotsForGoldDialogMediator::kSpin, 160, top - 1290, 400, 130,
                                      {0.36f, 0.70f, 0.26f, 1}, 40, &spinLabel);
  // "DREHEN 1 gratis" is wider than the button: drawn smaller inside it.
  if (spinLabel) spinLabel->SetShrinkToFit(true);
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(LocalizeFormat("slots_for_gold_close", "Close"));

  // The reward shadow over everything, with its collect button.
  auto shadow = FT::Ui(&panel, "RewardShadow");
  FT::Stretch(*shadow);
  FT::Shape(*shadow, {0, 0, 0, 0.6f}, 36, true);
  auto rewardPlate = FT::Ui(shadow.get(), "RewardPlate");
  FT::Place(*rewardPlate, 0, 80, 640, 300);
  FT::Shape(*rewardPlate, kPlate, 30, false)->SetOutline(6, kGlow);
  auto rewardText = FT::Ui(rewardPlate.get(), "Text");
  FT::Stretch(*rewardText, 20, 20, 20, 20);
  Platform::TextLabel* rewardLabel = FT::Label(*rewardText, "", 56, kSlotsForGoldDialogInk, true);
  rewardLabel->SetRaycastTarget(false);
  Platform::TextLabel* collectLabel = nullptr;
  FT::MakeButton(*shadow, SlotsForGoldDialogMediator::kCollect, 0, -160, 360, 120, {0.36f, 0.70f, 0.26f, 1}, 44, &collectLabel);
  if (collectLabel) collectLabel->SetText(LocalizeFormat("slots_for_gold_collect", "Collect"));

  // The winners' list, over the reels when open.
  auto list = FT::Ui(&panel, "WinnersList");
  FT::Place(*list, 0, top - 500, 760, 330);
  FT::Shape(*list, {0.99f, 0.96f, 0.88f, 0.97f}, 20, false)->SetOutline(4, {0.6f, 0.45f, 0.2f, 1});
  auto listText = FT::Ui(list.get(), "Text");
  FT::Stretch(*listText, 20, 10, 20, 10);
  Platform::TextLabel* listLabel = FT::Label(*listText, "", 30, kSlotsForGoldDialogInk);
  listLabel->SetRaycastTarget(false);

  // The view keeps handles, not ownership, which is why its methods test get() before they touch a
  // part. The order in which cards, lines, amounts and patterns are pushed matters: the view finds
  // them by index, and one index must mean the same pay-table line in all three line lists.
  auto* view = f.root->AddComponent<SlotsForGoldDialog>();
  view->reels = SceneObject::HandleOf(wheels);
  view->_jackpotText = SceneObject::HandleOf(amountText);
  view->_minBetText = SceneObject::HandleOf(minBetText);
  view->_jackpotPlate = SceneObject::HandleOf(plate);
  view->_lastWinnerText = SceneObject::HandleOf(winnersLabel);
  view->_winnersListText = SceneObject::HandleOf(listLabel);
  view->_winnersList = list->handle();
  view->_betText = SceneObject::HandleOf(betLabel);
  view->_priceText = SceneObject::HandleOf(spinLabel);
  view->_freeSpinsText = SceneObject::HandleOf(freeSpinsText);
  view->_rewardText = SceneObject::HandleOf(rewardLabel);
  view->_collectionText = SceneObject::HandleOf(collectionText);
  for (auto* c : cards) view->_collectionCards.push_back(SceneObject::HandleOf(c));
  for (auto* l : lines) view->_ruleLines.push_back(SceneObject::HandleOf(l));
  for (auto* a : amounts) view->_ruleAmounts.push_back(SceneObject::HandleOf(a));
  for (auto* p : patterns) view->_rulePatterns.push_back(SceneObject::HandleOf(p));
  if (bet) view->_betButton = bet->gameObject().handle();
  if (spin) view->_spinButton = spin->gameObject().handle();
  view->_rewardShadow = shadow->handle();
  view->_collectionPlate = collection->handle();
  (void)winners;
  // Both overlays start hidden. The shadow is shown only by ShowRewardShadow, and its collect
  // button, being its child, comes and goes with it.
  shadow->SetActive(false);
  list->SetActive(false);
  return f.root;
}

// The coins' text stays empty here; SlotsForGoldRewardDialog::Show fills it from its data each
// time the dialog is shown.
std::shared_ptr<SceneObject> BuildJackpotDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  if (f.title) f.title->SetText(LocalizeFormat("slots_for_gold_jackpot_won", "You won the JACKPOT!"));
  if (f.text) f.text->SetText("");
  auto coins = FT::Ui(f.panel.get(), "Coins");
  FT::Place(*coins, 0, 20, 600, 140);
  FT::Shape(*coins, kJackpotOn, 30, false)->SetOutline(6, kGlow);
  auto text = FT::Ui(coins.get(), "Text");
  FT::Stretch(*text);
  Platform::TextLabel* label = FT::Label(*text, "", 72, {1, 1, 1, 1}, true);
  label->SetRaycastTarget(false);
  for (auto* l : f.buttonLabels)
    if (l) l->SetText(LocalizeFormat("slots_for_gold_collect", "Collect"));
  auto* view = f.root->AddComponent<SlotsForGoldRewardDialog>();
  view->_coinsText = SceneObject::HandleOf(label);
  return f.root;
}

}  // namespace

// --- one reel ---

void SlotLine::PlaceAt(float cell) {
  // Cell number c stands at +c * cellHeight on the strip, so moving the strip by the same distance
  // down brings it into the window. For Heart (8) with cells of 170 the strip goes to -1360.
  // Fractions are allowed and give the positions between two symbols while rolling.
  SceneObject* strip = container.get();
  if (!strip) return;
  auto* rect = strip->GetComponent<Platform::RectTransform>();
  if (rect) rect->SetAnchoredPosition({0, -cell * cellHeight});
}

// The comparison is with the plain cell index, so only the first block can stay visible at rest.
// The strip must therefore also be placed on that block, as ShowSlotSilent and the end of a roll
// do.
void SlotLine::ShowCells(bool all) {
  // At rest only the shown symbol's cell is drawn: the rest of the strip lies outside the window.
  for (size_t i = 0; i < cells.size(); ++i)
    if (Platform::Image* img = cells[i].get())
      img->gameObject().SetActive(all || static_cast<int32_t>(i) == static_cast<int32_t>(_curReward));
}

// Puts the reel at rest on a symbol at once and cancels a running roll or a waiting highlight. The
// symbol must be a real one (0 to 8): a pattern mark such as Any is negative and matches no cell,
// leaving the window empty.
void SlotLine::ShowSlotSilent(SlotRewardType rewardType) {
  _curReward = rewardType;
  ShowCells(false);
  rolling_ = false;
  highlightPending_ = false;
  for (auto& c : cells)
    if (Platform::Image* img = c.get()) img->SetOutline(3, {0.4f, 0.3f, 0.2f, 1});
  PlaceAt(static_cast<float>(static_cast<int32_t>(rewardType)));
}

// Only sets the roll up; Update moves the strip frame by frame and calls the callback when the
// reel has stopped.
void SlotLine::ShowSlotAnimation(SlotRewardType rewardType, float delay, float duration, int32_t spins, bool isSevenSound,
                                 bool isThirdLine, std::function<void()> callback) {
  // At least one turn puts the goal at cell 9 or later while the start is at most 8, so the reel
  // always rolls forwards. The upper limit keeps the goal at least one whole block short of the
  // strip's end, so there are cells above it.
  const int32_t turns = std::clamp(spins, 1, kBlocks - 2);
  // The start must be read before _curReward is overwritten with the new symbol. Going from Heart
  // (8) to DoubleCoin (2) with two turns, the strip runs from cell 8 to 2 * 9 + 2 = 20, which is
  // twelve cells.
  from_ = static_cast<float>(static_cast<int32_t>(_curReward));
  to_ = static_cast<float>(turns * kSlotSymbolCount + static_cast<int32_t>(rewardType));
  _curReward = rewardType;
  _callback = std::move(callback);
  _isSevenSound = isSevenSound;
  _isThirdLine = isThirdLine;
  delay_ = std::max(0.0f, delay);
  // Update divides by the duration, so it may not be zero.
  duration_ = std::max(0.05f, duration);
  elapsed_ = 0;
  rolling_ = true;
  // The whole strip has to be visible while it moves; ShowCells(false) hides it again on stopping.
  ShowCells(true);
  stopSoundPlayed_ = false;
  highlightPending_ = false;
  for (auto& c : cells)
    if (Platform::Image* img = c.get()) img->SetOutline(3, {0.4f, 0.3f, 0.2f, 1});
  PlaceAt(from_);
}

// Only arms a timer that Update counts down; with a delay of 0 the symbol lights on the next
// frame. A new roll or ShowSlotSilent before then cancels it.
void SlotLine::ShowWinAnimation(SlotRewardType rewardType, float delay) {
  _curReward = rewardType;
  highlight_ = std::max(0.0f, delay);
  highlightPending_ = true;
}

// Runs the highlight's countdown and the roll side by side; the highlight comes first because a
// resting reel leaves the method at the rolling_ test. Without a running engine a frame counts as
// 1/60 second.
void SlotLine::Update() {
  const float dt = Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60;
  if (highlightPending_) {
    highlight_ -= dt;
    if (highlight_ <= 0) {
      highlightPending_ = false;
      // The winning symbol lights on every block of the strip (only the shown one is in the window).
      for (size_t i = 0; i < cells.size(); ++i)
        if (Platform::Image* img = cells[i].get())
          img->SetOutline(static_cast<int32_t>(i % kSlotSymbolCount) == static_cast<int32_t>(_curReward) ? 8 : 3,
                          static_cast<int32_t>(i % kSlotSymbolCount) == static_cast<int32_t>(_curReward)
                              ? Platform::Color{1, 0.85f, 0.2f, 1}
                              : Platform::Color{0.4f, 0.3f, 0.2f, 1});
    }
  }
  if (!rolling_) return;
  elapsed_ += dt;
  // The stop sound starts a little before the reel rests: by 0.3 s for an ordinary third reel,
  // otherwise by 0.2 s. A second reel with delay 0.15 and duration 1.2 stops at 1.35 and sounds at
  // 1.15. The flag keeps it to one sound per roll.
  const float stopSoundAt = delay_ + duration_ - (_isThirdLine && !_isSevenSound ? 0.3f : 0.2f);
  if (!stopSoundPlayed_ && elapsed_ >= stopSoundAt) {
    stopSoundPlayed_ = true;
    DialogSounds::Play(_isSevenSound ? SoundKey::SlotsForGoldGotSeven
                                     : (_isThirdLine ? SoundKey::EventSlotsStopLast : SoundKey::EventSlotsStop));
  }
  if (elapsed_ < delay_) return;
  const float t = std::min(1.0f, (elapsed_ - delay_) / duration_);
  // Cubic easing makes the reel start fast and settle slowly: at half the time it has covered 1 -
  // 0.5 * 0.5 * 0.5 = 0.875 of the way.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  PlaceAt(from_ + (to_ - from_) * eased);
  if (t < 1) return;
  rolling_ = false;
  // The strip rests on the first block, which looks the same.
  PlaceAt(static_cast<float>(static_cast<int32_t>(_curReward)));
  ShowCells(false);
  // The callback is moved out and the member cleared before the call, because the callback may
  // lead to the next spin, which stores a new callback in the same member; clearing it afterwards
  // would lose that one. For the same reason rolling_ is already false here.
  if (auto cb = std::move(_callback)) {
    _callback = nullptr;
    cb();
  }
}

// --- the three reels ---

SlotWheelsManager* SlotWheelsManager::Build(SceneObject& parent, float y) {
  // Creates the frame and three windows, each with a mask, a SlotLine and a strip of kBlocks
  // repeats of the nine symbols. The reels' centres lie at -220, 0 and 220.
  auto root = FT::Ui(&parent, "Reels");
  FT::Place(*root, 0, y, 3 * kReelWidth + 80, kReelHeight + 60);
  FT::Shape(*root, {0.45f, 0.18f, 0.10f, 1}, 30, false)->SetOutline(6, {0.98f, 0.80f, 0.20f, 1});
  auto* wheels = root->AddComponent<SlotWheelsManager>();
  for (int r = 0; r < 3; ++r) {
    auto window = FT::Ui(root.get(), "Reel" + std::to_string(r));
    FT::Place(*window, (r - 1) * (kReelWidth + 20.0f), 0, kReelWidth, kReelHeight);
    FT::Shape(*window, {0.99f, 0.98f, 0.94f, 1}, 14, false);
    // Without the mask the neighbouring cells would be drawn above and below the window during a
    // roll.
    window->AddComponent<Platform::RectMask>();
    auto strip = FT::Ui(window.get(), "Strip");
    FT::Place(*strip, 0, 0, kReelWidth, kReelCell);
    auto* line = window->AddComponent<SlotLine>();
    line->index = r;
    line->cellHeight = kReelCell;
    line->container = strip->handle();
    for (int32_t c = 0; c < SlotLine::kBlocks * kSlotSymbolCount; ++c) {
      const auto symbol = static_cast<T>(c % kSlotSymbolCount);
      const SymbolLook look = LookOf(symbol);
      auto cell = FT::Ui(strip.get(), "Cell" + std::to_string(c));
      // Cells stack upwards; the strip moves down as the reel rolls.
      FT::Place(*cell, 0, c * kReelCell, kReelWidth - 30, kReelCell - 20);
      Platform::Image* img = FT::Shape(*cell, look.color, 20, false);
      img->SetOutline(3, {0.4f, 0.3f, 0.2f, 1});
      line->cells.push_back(SceneObject::HandleOf(img));
      auto text = FT::Ui(cell.get(), "Symbol");
      FT::Stretch(*text);
      Platform::TextLabel* face = FT::Label(*text, look.text, symbol == T::FreeRounds ? 44 : 72, {1, 1, 1, 1}, true);
      face->SetRaycastTarget(false);
      face->SetShrinkToFit(true);
    }
    wheels->_slotLines[static_cast<size_t>(r)] = SceneObject::HandleOf(line);
  }
  // The sets differ in how long the player waits for the last reel: it stops after 1.7 s normally,
  // 1.3 s for no win, 2.1 s with a slower second reel, and 2.7 or 2.9 s when the first two symbols
  // are the same. In each set the third reel stops last, which the end-of-spin callback depends
  // on.
  wheels->_slotAnimationSettings = Settings(0.0f, 1.0f, 0.15f, 1.2f, 0.3f, 1.4f);
  wheels->_noWinSettings = Settings(0.0f, 0.8f, 0.1f, 0.95f, 0.2f, 1.1f);
  wheels->_noHeartSecondDelayedSettings = Settings(0.0f, 1.0f, 0.15f, 1.6f, 0.3f, 1.8f);
  wheels->_twoSameThirdDelaySettings = Settings(0.0f, 1.0f, 0.15f, 1.2f, 0.3f, 2.4f);
  wheels->_twoSameSecondThirdDelaySettings = Settings(0.0f, 1.0f, 0.15f, 1.7f, 0.3f, 2.6f);
  wheels->curSettings = wheels->_slotAnimationSettings;
  return wheels;
}

// Picks the symbols for a reward from the table given to SetRewardsMap and has importantSymbols
// filled along the way. ShowWinAnimation reads those marks later, so they belong to the latest
// combination asked for.
Combination SlotWheelsManager::GetCombinationForReward(const RewardData& reward) {
  return Game::GetCombinationForReward(_rewardsMap, reward, Platform::Random::Global(), &importantSymbols);
}

// Shows a combination without rolling. With isRandomNoReward the given combination is ignored and
// one is drawn for a reward of 0 coins, so the dialog does not open on a winning picture.
void SlotWheelsManager::SetCombination(const Combination& combination, bool isRandomNoReward) {
  const Combination shown = isRandomNoReward ? GetCombinationForReward(RewardData{RewardTypes::coins, 0, {}}) : combination;
  _curSymbolsList = {shown.s1, shown.s2, shown.s3};
  for (size_t i = 0; i < 3; ++i)
    if (SlotLine* line = _slotLines[i].get()) line->ShowSlotSilent(_curSymbolsList[i]);
}

// The outcome is already decided when this is called; the reels only act it out. The callback
// comes once the third reel has stopped.
void SlotWheelsManager::Spin(const RewardData& desiredReward, std::function<void()> callback) {
  const Combination combination = GetCombinationForReward(desiredReward);
  auto& random = Platform::Random::Global();
  curSettings = _slotAnimationSettings;
  // A losing spin rolls quickly, and so does about half of the card wins. This is only a first
  // choice, which the tests below may replace.
  if (desiredReward.Count == 0 || (desiredReward.RewardType == RewardTypes::tournamentPoints && random.Value() < 0.5f))
    curSettings = _noWinSettings;
  // Later choices override earlier ones. A losing Coin, Coin, Undo first gets the quick set,
  // perhaps then the slower second reel, and ends with one of the two long sets because its first
  // two symbols match. A combination that begins with Heart keeps the first choice.
  if (combination.s1 != T::Heart) {
    if (random.Value() < 0.4f) curSettings = _noHeartSecondDelayedSettings;
    if (combination.s1 == combination.s2)
      curSettings = random.Value() < 0.5f ? _twoSameSecondThirdDelaySettings : _twoSameThirdDelaySettings;
  }
  ShowSlotsAnimations(combination, std::move(callback));
}

void SlotWheelsManager::ShowSlotsAnimations(const Combination& combination, std::function<void()> callback) {
  _curSymbolsList = {combination.s1, combination.s2, combination.s3};
  const SlotLineSettings& third = curSettings.line3;
  // The expected length picks the rolling sound: the slowest set gives 0.3 + 2.6 + 0.3 = 3.2 s and
  // takes the long one, the normal set gives 0.3 + 1.4 + 0.3 = 2.0 s and takes the short one.
  DialogSounds::Play(third.delayStart + third.duration + curSettings.slotRewardItemsDelay > 3.0f ? SoundKey::SlotsForGoldReelLong
                                                                                                 : SoundKey::SlotsForGoldReel);
  // A seven counts for the special stop sound only while every reel before it also shows one.
  // Seven, Coin, Seven sounds special on the first reel alone; three sevens do on all of them.
  const bool seven1 = combination.s1 == T::Seven;
  const bool seven2 = seven1 && combination.s2 == T::Seven;
  const bool seven3 = seven2 && combination.s3 == T::Seven;
  const std::array<const SlotLineSettings*, 3> lines{&curSettings.line1, &curSettings.line2, &curSettings.line3};
  const std::array<bool, 3> sevens{seven1, seven2, seven3};
  // Only the third reel gets the callback, so the spin's end is reported once and not three times.
  for (size_t i = 0; i < 3; ++i)
    if (SlotLine* line = _slotLines[i].get())
      line->ShowSlotAnimation(_curSymbolsList[i], lines[i]->delayStart, lines[i]->duration, lines[i]->spinsCount, sevens[i],
                              i == 2, i == 2 ? std::move(callback) : std::function<void()>{});
  DialogSounds::Play(SoundKey::EventSlotsSpin);
}

// Lights the symbols that make up the win, one after another from left to right. It relies on
// _curSymbolsList and importantSymbols from the same spin, so it must come before another
// combination is picked.
void SlotWheelsManager::ShowWinAnimation() {
  for (size_t i = 0; i < 3; ++i)
    if (SlotLine* line = _slotLines[i].get(); line && importantSymbols[i])
      line->ShowWinAnimation(_curSymbolsList[i], static_cast<float>(i) * DELAY_BETWEEN_SYMBOLS);
}

bool SlotWheelsManager::Rolling() const {
  return std::any_of(_slotLines.begin(), _slotLines.end(), [](const auto& h) { return h.get() && h.get()->Rolling(); });
}

// --- the dialog ---

void SlotsForGoldDialog::Show() {
  // Starting the counter at the current amount keeps it from climbing up from an old value when
  // the dialog opens.
  shownAmount_ = data().JackpotAmount;
  Refresh();
  if (SlotWheelsManager* w = reels.get()) {
    // The table has to be set first, because SetCombination draws its losing picture from it.
    w->SetRewardsMap(data().RewardMap);
    w->SetCombination({}, true);
  }
  TypedBaseDialog::Show();
  DimMusic(musicDimmed_, true);
}

void SlotsForGoldDialog::Hide() {
  DimMusic(musicDimmed_, false);
  TypedBaseDialog::Hide();
}

// Covers a dialog destroyed without Hide; after Hide this call for the music does nothing.
void SlotsForGoldDialog::OnDestroy() {
  DimMusic(musicDimmed_, false);
  TypedBaseDialog::OnDestroy();
}

void SlotsForGoldDialog::VisibilityBetButton(bool value) {
  if (SceneObject* b = _betButton.get()) b->SetActive(value);
  if (value) DialogSounds::Play(SoundKey::Click);
}

void SlotsForGoldDialog::ShowNewWinnerAnimation() { newWinnerLeft_ = kNewWinnerSeconds; }

// Redraws the parts that come from the data, then ends in ChangeBet for those that depend on the
// bet. The jackpot's figure is left to Update, which counts it up over time.
void SlotsForGoldDialog::Refresh() {
  const auto& d = data();
  SlotsForGoldDialogText(_minBetText, "X" + std::to_string(d.MinBetForJackpot));
  if (SceneObject* b = _betButton.get()) b->SetActive(d.IsBetAvailable);
  for (size_t i = 0; i < _collectionCards.size(); ++i)
    if (Platform::Image* c = _collectionCards[i].get()) {
      c->SetColor(static_cast<int32_t>(i) < d.CollectionCardsAmount ? kCardOn : kCardOff);
      c->gameObject().SetActive(static_cast<int32_t>(i) < d.CollectionCardsTotal);
    }
  SlotsForGoldDialogText(_collectionText, "= " + StringUtils::ConvertToMoneyFormat(d.CollectionReward));
  // The pay table: one line per row of the paid table that pays.
  size_t line = 0;
  // Losing rows take no line, so the line number runs apart from the row number. ChangeBet and
  // ShowGetRewardAnimation skip the same rows; if one of them counted differently, amounts or the
  // glow would land on the wrong pattern.
  for (const auto& row : d.RewardMap) {
    if (line >= _ruleLines.size()) break;
    if (row.Reward.Count == 0) continue;
    if (Platform::Image* l = _ruleLines[line].get()) {
      l->gameObject().SetActive(true);
      if (line < _rulePatterns.size()) SlotsForGoldDialogText(_rulePatterns[line], PatternText(row.Combination));
    }
    ++line;
  }
  for (; line < _ruleLines.size(); ++line)
    if (Platform::Image* l = _ruleLines[line].get()) l->gameObject().SetActive(false);
  std::string last = LocalizeFormat("slots_for_gold_no_winner", "No winner yet");
  std::string list;
  // Walked from the back, so the last entry of the list is both the single line on the button and
  // the top row of the opened list.
  for (auto w = d.JackPotWinners.rbegin(); w != d.JackPotWinners.rend(); ++w) {
    std::string nick = w->nickname.size() > 17 ? w->nickname.substr(0, 17) + "..." : w->nickname;
    // Times are in milliseconds. A timestamp ahead of the clock counts as just now rather than as
    // a negative age.
    int64_t ago = std::max<int64_t>(0, TimeManager::Now() - w->timestamp);
    // The durations read in whole minutes: under one reads as one.
    if (ago < 60'000) ago += 60'000;
    const std::string when = LocalizeFormat(
        "slots_for_gold_winners_ago", "{0} ago",
        std::vector<std::string>{StringUtils::BuffTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(ago / 1000))});
    const std::string row = nick + "  " + StringUtils::ConvertToMoneyFormat(w->amount) + "  " + when;
    if (w == d.JackPotWinners.rbegin()) last = row;
    list += row + "\n";
  }
  SlotsForGoldDialogText(_lastWinnerText, last);
  SlotsForGoldDialogText(_winnersListText, list.empty() ? last : list);
  ChangeBet();
}

// Redraws only what the bet changes: its label, the jackpot plate's colour, the amounts in the pay
// table and the spin button's price.
void SlotsForGoldDialog::ChangeBet() {
  const auto& d = data();
  SlotsForGoldDialogText(_betText, "X" + std::to_string(d.CurrentBet));
  if (Platform::Image* p = _jackpotPlate.get()) p->SetColor(d.IsJackPotActive ? kJackpotOn : kJackpotOff);
  size_t line = 0;
  for (const auto& row : d.RewardMap) {
    if (line >= _ruleAmounts.size()) break;
    if (row.Reward.Count == 0) continue;
    const RewardTypes type = row.Reward.RewardType;
    std::string text;
    // The jackpot and a card do not grow with the bet. Other rewards are shown multiplied: a row
    // of 2000 coins at bet 3 reads as 6000, and 2 free spins read as 6.
    if (type == RewardTypes::VIPPoints || type == RewardTypes::tournamentPoints)
      text = RewardText(row.Reward);
    else if (type == RewardTypes::coins)
      text = StringUtils::ConvertToMoneyFormat(static_cast<int64_t>(row.Reward.Count) * d.CurrentBet);
    else
      text = RewardText(RewardData{type, row.Reward.Count * d.CurrentBet, {}});
    SlotsForGoldDialogText(_ruleAmounts[line], text);
    ++line;
  }
  UpdateFreeSpins();
}

// Free spins pay for the bet's units first and coins cover the rest. With a unit price of 1000 and
// a bet of 5, no free spins ask for 5000 coins, 5 or more make the spin free, and 2 leave 3 units,
// shown as 2 free + 3000.
void SlotsForGoldDialog::UpdateFreeSpins() {
  const auto& d = data();
  const int64_t price = static_cast<int64_t>(d.BetPrice);
  std::string label;
  if (d.FreeSpins <= 0)
    label = LocalizeFormat("slots_for_gold_spin_price", "SPIN {0}", {StringUtils::ConvertToMoneyFormat(price * d.CurrentBet)});
  else if (d.FreeSpins >= d.CurrentBet)
    label = LocalizeFormat("slots_for_gold_spin_free", "SPIN {0} free", {std::to_string(d.CurrentBet)});
  else
    label =
        LocalizeFormat("slots_for_gold_spin_mixed", "{0} free + {1}",
                       {std::to_string(d.FreeSpins), StringUtils::ConvertToMoneyFormat(price * (d.CurrentBet - d.FreeSpins))});
  SlotsForGoldDialogText(_priceText, label);
  SlotsForGoldDialogText(_freeSpinsText,
                         LocalizeFormat("slots_for_gold_free_spins", "Free spins: {0}", {std::to_string(d.FreeSpins)}));
}

void SlotsForGoldDialog::Update() {
  TypedBaseDialog::Update();
  const float dt = Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60;
  // The jackpot climbs to its amount rather than jumping.
  const int32_t target = fixedAmount > 0 ? fixedAmount : data().JackpotAmount;
  // While fixedAmount is set, the counter runs to the amount fixed for the current spin and
  // ignores changes of the live jackpot; GiveReward sets it back to 0.
  if (shownAmount_ != target) {
    const double gap = static_cast<double>(target) - shownAmount_;
    // Each frame covers a share of the remaining gap, so the counter slows as it gets near. With a
    // gap of 10000 at 1/60 s the step is 666, or 1666 for a fixed amount. A negative gap counts
    // down in the same way.
    int64_t step = static_cast<int64_t>(dt * gap * (fixedAmount > 0 ? 2.5 : 1.0) * 4);
    // The cast cuts small steps to 0, which would leave the counter stuck short of its goal. So a
    // step of 0, a gap below 200 or, for a fixed amount, a gap below one percent is closed in one
    // go.
    if (step == 0 || std::abs(gap) < 200 || (fixedAmount > 0 && std::abs(gap) < shownAmount_ * 0.01))
      step = static_cast<int64_t>(gap);
    shownAmount_ = static_cast<int32_t>(shownAmount_ + step);
  }
  SlotsForGoldDialogText(_jackpotText, StringUtils::ConvertToMoneyFormat(shownAmount_));
  if (newWinnerLeft_ > 0) {
    // The new winner's line flashes gold a few times.
    newWinnerLeft_ = std::max(0.0f, newWinnerLeft_ - dt);
    if (Platform::TextLabel* l = _lastWinnerText.get())
      l->SetColor(newWinnerLeft_ > 0 && std::fmod(newWinnerLeft_, 0.4f) > 0.2f ? Platform::Color{0.85f, 0.25f, 0.05f, 1}
                                                                               : kSlotsForGoldDialogInk);
  }
  // Any glowLine_ from 0 up keeps the timer running, even one past the last line: nothing blinks
  // then, but the callback still comes and the spin can go on.
  if (glowLine_ >= 0) {
    glowLeft_ -= dt;
    if (Platform::Image* l =
            glowLine_ < static_cast<int32_t>(_ruleLines.size()) ? _ruleLines[static_cast<size_t>(glowLine_)].get() : nullptr)
      l->SetColor(std::fmod(glowLeft_, 0.3f) > 0.15f ? kGlow : kLine);
    if (glowLeft_ <= 0) {
      if (Platform::Image* l =
              glowLine_ < static_cast<int32_t>(_ruleLines.size()) ? _ruleLines[static_cast<size_t>(glowLine_)].get() : nullptr)
        l->SetColor(kLine);
      glowLine_ = -1;
      // glowLine_ and glowDone_ are cleared before the call, since the callback may pay the
      // reward, start the next spin and set up a new glow in the same fields.
      if (auto done = std::move(glowDone_)) {
        glowDone_ = nullptr;
        done();
      }
    }
  }
}

// Finds the pay-table line by comparing with the table's own rewards, so it needs the row's reward
// as it stands in the table; one already multiplied by the bet would miss its row. The first equal
// row wins.
void SlotsForGoldDialog::ShowGetRewardAnimation(const RewardData& reward, std::function<void()> callback) {
  int32_t line = 0, found = -1;
  for (const auto& row : data().RewardMap) {
    if (row.Reward.Count == 0) continue;
    if (SameSlotReward(row.Reward, reward)) {
      found = line;
      break;
    }
    ++line;
  }
  // When no row matches, the line is set just past the list. The wait stays the same, so the
  // payout still follows.
  glowLine_ = found >= 0 ? found : static_cast<int32_t>(_ruleLines.size());
  // The jackpot's row glows for twice the usual time.
  glowLeft_ = SlotsForGoldDialogMediator::kRulesGlowSeconds * (reward.RewardType == RewardTypes::VIPPoints ? 2 : 1);
  glowDone_ = std::move(callback);
}

void SlotsForGoldDialog::ShowRewardShadow(const RewardData& reward) {
  SlotsForGoldDialogText(_rewardText, RewardText(reward));
  if (SceneObject* s = _rewardShadow.get()) s->SetActive(true);
}

void SlotsForGoldDialog::CloseRewardShadowAnimation() {
  if (SceneObject* s = _rewardShadow.get()) s->SetActive(false);
}

bool SlotsForGoldDialog::RewardShadowShown() const {
  const SceneObject* s = _rewardShadow.get();
  return s && s->activeSelf();
}

// Changes only the colour. Whether a tap is accepted is decided in the mediator's ActionHandler.
void SlotsForGoldDialog::ChangeSpinButton(bool isPressed) {
  SceneObject* b = _spinButton.get();
  auto* image = b ? b->GetComponent<Platform::Image>() : nullptr;
  if (image) image->SetColor(isPressed ? Platform::Color{0.55f, 0.62f, 0.52f, 1} : Platform::Color{0.36f, 0.70f, 0.26f, 1});
}

void SlotsForGoldDialog::ToggleWinners() {
  if (SceneObject* l = _winnersList.get()) l->SetActive(!l->activeSelf());
  DialogSounds::Play(SoundKey::Click);
}

void SlotsForGoldDialog::ForceCloseDropdown() {
  if (SceneObject* l = _winnersList.get()) l->SetActive(false);
}

std::string SlotsForGoldDialog::ShownJackpot() const { return FT::TextOf(_jackpotText); }

// Without the shadow the position falls back to that of the dialog itself.
Platform::Vector3 SlotsForGoldDialog::CoinsRewardPosition() const {
  const SceneObject* s = _rewardShadow.get();
  return s ? s->transform().position() : gameObject().transform().position();
}

// --- the mediator ---

SlotsForGoldDialogMediator::SlotsForGoldDialogMediator(std::weak_ptr<SlotsForGoldManager> manager, bool isShowNewWinner)
    : manager_(std::move(manager)), _isShowNewWinner(isShowNewWinner) {
  // DropBetDown may change the bet, so it has to run before FillData copies the bet and what
  // depends on it.
  Subscribe();
  if (const auto m = manager_.lock()) m->DropBetDown();
  FillData();
}

// The subscriptions capture a bare this and must be gone before the object is. Callbacks given to
// the dialog and the manager instead hold a weak pointer to alive_ and do nothing once it has
// expired.
SlotsForGoldDialogMediator::~SlotsForGoldDialogMediator() {
  *alive_ = false;
  Unsubscribe();
}

void SlotsForGoldDialogMediator::Subscribe() {
  const auto m = manager_.lock();
  if (!m) return;
  // No redraw is needed here: the dialog's Update reads JackpotAmount every frame and climbs to
  // the new figure.
  changed_ = m->OnChangedJackpot.Add([this](int32_t amount) {
    _data.JackpotAmount = amount;
    if (SlotsForGoldDialog* d = Dialog()) {
      auto data = d->data();
      data.JackpotAmount = amount;
      d->SetData(std::move(data));
    }
  });
  stopped_ = m->OnEventWasStopped.Add([this](const std::string&) { CloseDialog(); });
  if (JackpotManager* j = m->GetJackpotManager()) {
    won_ = j->OnWonJackpot.Add([this] { UpdateJackpotWinners(); });
    wonLive_ = j->OnWonJackpotRealtime.Add([this] { ShowNewWinner(); });
  }
}

// Called from Destroy, OnClose and the destructor, in whatever order they come. The ids are set to
// 0 at the end, so a later call removes nothing twice.
void SlotsForGoldDialogMediator::Unsubscribe() {
  const auto m = manager_.lock();
  if (!m) return;
  if (changed_) m->OnChangedJackpot.Remove(changed_);
  if (stopped_) m->OnEventWasStopped.Remove(stopped_);
  if (JackpotManager* j = m->GetJackpotManager()) {
    if (won_) j->OnWonJackpot.Remove(won_);
    if (wonLive_) j->OnWonJackpotRealtime.Remove(wonLive_);
  }
  changed_ = stopped_ = won_ = wonLive_ = 0;
}

void SlotsForGoldDialogMediator::Destroy() {
  Unsubscribe();
  BaseDialogMediator::Destroy();
}

// Reads the player's record and the configuration into the mediator's copy only; callers hand on
// to the dialog what they want shown. Without a record or a configuration the previous values
// stay.
void SlotsForGoldDialogMediator::FillData() {
  const auto m = manager_.lock();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  const auto config = m ? m->Config() : nullptr;
  if (!record || !config) return;
  _data.CurrentBet = m->CurrentBet();
  _data.BetPrice = config->spinPrice;
  _data.FreeSpins = record->freeSpins;
  _data.MinBetForJackpot = config->minBetToGetJackpot;
  _data.RewardMap = config->weightedRewards;
  _data.CollectionReward = config->collectionReward.Count;
  _data.CollectionCardsTotal = config->collectionCardsAmount;
  _data.JackPotWinners = record->jackPotWinners;
  _data.CollectionCardsAmount = record->currentCollectedCurrency;
  // Before a jackpot manager exists, the configured minimum stands in for the amount.
  _data.JackpotAmount = m->GetJackpotManager() ? m->GetJackpotManager()->JackpotAmount() : config->minJackpot;
  _data.IsJackPotActive = _data.CurrentBet >= config->minBetToGetJackpot;
  _data.IsBetAvailable = record->totalSpins >= config->betAvailableFromSpins;
}

SlotsForGoldDialogData SlotsForGoldDialogMediator::GetData() {
  SlotsForGoldDialogData d = _data;
  d.IsFirstShow = true;
  return d;
}

// The appear callback is the only place that lifts this touch lock for a newly opened dialog, so
// it is registered right after the dialog exists.
void SlotsForGoldDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  if (SlotsForGoldDialog* d = Dialog()) {
    // Touches wait for the dialog to have come in.
    _data.TouchDisabled = true;
    d->onAppearAnimationCompleted.Add([this, alive = std::weak_ptr<bool>(alive_)](BaseDialog*) {
      if (!alive.expired()) OnAppeared();
    });
  }
}

void SlotsForGoldDialogMediator::OnAppeared() {
  const auto m = manager_.lock();
  if (!m) return;
  m->Learn(Knowledge::SLOTS_FOR_GOLD_OPEN);
  // One hint at a time: the bet's hint is tried only when the spin's hint was not queued.
  if (!TryShowTutorialStep(Knowledge::SLOTS_FOR_GOLD_SPIN)) TryOpenBets();
  _data.TouchDisabled = false;
  if (_isShowNewWinner) {
    // Cleared before the call, so the winner is announced once however often the dialog appears.
    _isShowNewWinner = false;
    ShowNewWinner();
  }
}

// Returns true only if the bet's hint was queued. With betAvailableFromSpins at 5, a player with 4
// spins gets false and one with 5 gets the button; once the hint has been learned the method has
// nothing more to do.
bool SlotsForGoldDialogMediator::TryOpenBets() {
  const auto m = manager_.lock();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  const auto config = m ? m->Config() : nullptr;
  if (!record || !config || m->IsLearned(Knowledge::SLOTS_FOR_GOLD_BET) || record->totalSpins < config->betAvailableFromSpins)
    return false;
  // When FillData has run since the deciding spin, the flag is already set and the button was
  // shown by Refresh, so only the hint remains.
  if (!_data.IsBetAvailable) {
    _data.IsBetAvailable = true;
    if (SlotsForGoldDialog* d = Dialog()) {
      auto data = d->data();
      data.IsBetAvailable = true;
      d->SetData(std::move(data));
      d->VisibilityBetButton(true);
    }
  }
  return TryShowTutorialStep(Knowledge::SLOTS_FOR_GOLD_BET);
}

// Queues a spotlight hint for one part of the dialog, provided the manager, the dialog and an
// action queue exist and the player has not learned it yet. True means queued, not yet seen.
bool SlotsForGoldDialogMediator::TryShowTutorialStep(Knowledge knowledge) {
  const auto m = manager_.lock();
  SlotsForGoldDialog* d = Dialog();
  ActionManager* queue = m && m->services().actions ? m->services().actions() : nullptr;
  if (!m || !d || !queue || m->IsLearned(knowledge)) return false;
  // Each step: its tip's action type, its template in the view configuration (or the built-in
  // one), the part of the dialog it lights and its text.
  struct Step {
    Knowledge knowledge;
    const char* type;
    std::string SlotsResourceLinks::*hint;
    const char* fallback;
    Platform::Handle<SceneObject> SlotsForGoldDialog::*anchor;
    const char* text;
  };
  static const Step kSteps[] = {
      {Knowledge::SLOTS_FOR_GOLD_SPIN, LearningActionTypes::SHOW_SPOT_LIGHT_TO_SPIN, &SlotsResourceLinks::ShowSpinTutorialHint,
       TipTemplates::kSlotsForGoldSpinHint, &SlotsForGoldDialog::_spinButton, "slots_for_gold_spin_hint"},
      {Knowledge::SLOTS_FOR_GOLD_BET, LearningActionTypes::SHOW_SPOT_LIGHT_TO_BET, &SlotsResourceLinks::ShowBetTutorialHint,
       TipTemplates::kSlotsForGoldBetHint, &SlotsForGoldDialog::_betButton, "slots_for_gold_bet_hint"},
      {Knowledge::SLOTS_FOR_GOLD_GEM, LearningActionTypes::SHOW_SPOT_LIGHT_TO_GEM, &SlotsResourceLinks::ShowGemTutorialHint,
       TipTemplates::kSlotsForGoldGemHint, &SlotsForGoldDialog::_collectionPlate, "slots_for_gold_gem_hint"}};
  const auto step = std::find_if(std::begin(kSteps), std::end(kSteps), [&](const Step& st) { return st.knowledge == knowledge; });
  if (step == std::end(kSteps)) return false;
  const auto view = m->ViewConfig();
  // The texts and the anchor are copied into locals because the tip's functions run later, when
  // neither the configuration nor the dialog can be counted on. The anchor is a handle and may by
  // then lead to nothing.
  const std::string type = step->type;
  const std::string hint = view ? view->resourceLinks.*(step->hint) : std::string(step->fallback);
  const std::string text = step->text;
  const Platform::Handle<SceneObject> anchor = d->*(step->anchor);
  ShowTipToTargetData tip;
  tip.tipByKnowledge = knowledge;
  tip.offsetZ = -1;
  tip.GetHintData = [hint, anchor, text](const std::string&) { return HintData{hint, anchor, text}; };
  // Learned as the spotlight goes, so a kill while it shows brings it back next time.
  tip.callback = [weak = manager_](Knowledge k) {
    if (const auto manager = weak.lock()) manager->Learn(k);
  };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), knowledge, type, Priority::MAJOR));
  m->SendTutorialStep(std::string(KnowledgeName(knowledge)));
  return true;
}

void SlotsForGoldDialogMediator::ShowForcedDialog() { BaseDialogMediator::ShowForcedDialog(); }

// Sorts the taps by what may run at the moment. The winners' list opens even during a spin, while
// the other actions wait for TouchDisabled to clear.
void SlotsForGoldDialogMediator::ActionHandler(const std::string& action) {
  SlotsForGoldDialog* d = Dialog();
  if (!d || d->IsAppearing()) return;
  if (action == kWinners) {
    d->ToggleWinners();
    return;
  }
  if (_data.TouchDisabled) return;
  if (action == kSpin) {
    // The touch lock alone is not enough: with automatic spins it stays open while the reels roll,
    // and it is open again while the reward shadow waits. The pending reward stops a second spin
    // or a new bet in both cases.
    if (_rewardToGive) return;
    TrySpin();
    d->ForceCloseDropdown();
  } else if (action == kBet) {
    if (_rewardToGive) return;
    TryChangeBet();
    d->ForceCloseDropdown();
  } else if (action == kCollect) {
    d->CloseRewardShadowAnimation();
    GiveReward();
    d->ForceCloseDropdown();
  }
}

// The sound follows the index of the new bet and plays even when the bet could not move. The clamp
// keeps lists longer than five bets on the last sound.
void SlotsForGoldDialogMediator::TryChangeBet() {
  const auto m = manager_.lock();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  if (!record) return;
  const int32_t before = record->betIndex;
  const int32_t next = m->NextBet();
  static constexpr std::array<SoundKey, 5> kSounds{SoundKey::BetX1, SoundKey::BetX2, SoundKey::BetX3, SoundKey::BetX5,
                                                   SoundKey::BetX10};
  DialogSounds::Play(kSounds[static_cast<size_t>(std::clamp(next, 0, 4))]);
  if (next == before) return;
  AutoChangeBetAfterSpin();
}

// Rereads the record and passes on the fields a spin or a bet can change. The jackpot amount and
// the winners are left out, as they reach the dialog through their own subscriptions.
void SlotsForGoldDialogMediator::AutoChangeBetAfterSpin() {
  const auto m = manager_.lock();
  if (!m) return;
  m->DropBetDown();
  FillData();
  if (SlotsForGoldDialog* d = Dialog()) {
    auto data = d->data();
    data.CurrentBet = _data.CurrentBet;
    data.IsJackPotActive = _data.IsJackPotActive;
    data.FreeSpins = _data.FreeSpins;
    data.CollectionCardsAmount = _data.CollectionCardsAmount;
    data.IsBetAvailable = _data.IsBetAvailable;
    d->SetData(std::move(data));
    d->Refresh();
  }
}

// The manager's Spin settles payment and result in one call; everything after it is presentation.
void SlotsForGoldDialogMediator::TrySpin() {
  const auto m = manager_.lock();
  SlotsForGoldDialog* d = Dialog();
  if (!m || !d) return;
  const SpinResult spin = m->Spin();
  // A spin can fail to start for other reasons than money; only a player who cannot pay is sent to
  // the market.
  if (!spin.started) {
    if (!spin.payment.canPay) ShowBankWindow();
    return;
  }
  _winnedJackpot = spin.jackpot;
  // Set for a losing spin too, with a count of 0, so the value also marks a spin as running until
  // GiveReward or ShowJackpotDialog resets it.
  _rewardToGive = spin.reward;
  // The counter is held at this spin's jackpot only if coins were paid and the bet qualifies. With
  // a minimum of 5, a bet of 5 that costs coins holds it; a bet of 3, or one covered by free
  // spins, leaves it following the live amount.
  if (spin.payment.withdrawCoins > 0 && spin.bet >= _data.MinBetForJackpot) d->fixedAmount = spin.jackpot;
  _data.FreeSpins = m->GetAvailableFreeSpin();
  auto data = d->data();
  data.FreeSpins = _data.FreeSpins;
  d->SetData(std::move(data));
  d->UpdateFreeSpins();
  // Automatic spins leave touches on, so the player can still reach the dialog between and during
  // them.
  if (!m->AutoSpins()) {
    _data.TouchDisabled = true;
    d->ChangeSpinButton(true);
  }
  // Without reels there is nothing to wait for, and the spin ends at once instead of hanging on a
  // callback that never comes.
  if (SlotWheelsManager* w = d->reels.get())
    w->Spin(spin.reward, [this, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.expired()) OnSpinEnd();
    });
  else
    OnSpinEnd();
}

// Works on a copy of the reward, because GiveReward resets the member. A losing spin, or one whose
// dialog is gone, skips the glow and goes straight to the booking.
void SlotsForGoldDialogMediator::OnSpinEnd() {
  SlotsForGoldDialog* d = Dialog();
  if (!_rewardToGive) return;
  const RewardData reward = *_rewardToGive;
  if (reward.Count < 1 || !d) {
    GiveReward();
    return;
  }
  if (reward.RewardType == RewardTypes::coins) {
    // The long fanfare goes to coin wins equal to the second or third row of the pay table, so the
    // order of the rows in the configuration decides which wins sound big.
    const auto& rows = _data.RewardMap;
    const bool big =
        (rows.size() > 1 && rows[1].Reward.Count == reward.Count) || (rows.size() > 2 && rows[2].Reward.Count == reward.Count);
    DialogSounds::Play(big ? SoundKey::SlotsForGoldComboLong : SoundKey::SlotsForGoldComboShort);
  } else {
    DialogSounds::Play(reward.RewardType == RewardTypes::VIPPoints ? SoundKey::SlotsForGoldComboJackpot
                                                                   : SoundKey::SlotsForGoldComboShort);
  }
  if (SlotWheelsManager* w = d->reels.get()) w->ShowWinAnimation();
  d->ShowGetRewardAnimation(reward, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) OnRulesAnimationEnd();
  });
}

// Splits by reward: a card is counted, and pays without the shadow unless it completes the
// collection; the jackpot gets its own dialog; all else waits in the shadow for a tap on collect.
void SlotsForGoldDialogMediator::OnRulesAnimationEnd() {
  if (!_rewardToGive) return;
  const RewardData reward = *_rewardToGive;
  if (reward.RewardType == RewardTypes::tournamentPoints) {
    // A full collection starts over before the new card is added: with a total of 5, a card takes
    // 5 to 1, and 4 to 5, which completes it.
    if (_data.CollectionCardsAmount >= _data.CollectionCardsTotal) _data.CollectionCardsAmount = 0;
    _data.CollectionCardsAmount += 1;
    DialogSounds::Play(SoundKey::SlotsForGoldCardTurn);
    if (_data.CollectionCardsAmount == _data.CollectionCardsTotal) {
      CheckFlashRoyal();
    } else {
      GiveReward();
    }
    return;
  }
  if (reward.RewardType == RewardTypes::VIPPoints) {
    ShowJackpotDialog();
    return;
  }
  const auto m = manager_.lock();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  // The record's pending reward is preferred for display; the spin's own reward, as in the table,
  // is used only when none is stored.
  GiveRewardThroughShadow(record && record->notCollectedReward ? *record->notCollectedReward : reward);
}

void SlotsForGoldDialogMediator::CheckFlashRoyal() {
  const auto m = manager_.lock();
  if (!m) return;
  // The collection's reward takes the card's place as the reward to pay, in the same write that
  // starts the collection again.
  const RewardData reward = m->CompleteCollection();
  // Because the card is replaced here, GiveReward no longer sees a card and leaves out the
  // card-turn sound.
  _rewardToGive = reward;
  DialogSounds::Play(SoundKey::SlotsForGoldCollectionGot);
  if (SlotsForGoldDialog* d = Dialog()) {
    auto data = d->data();
    // Shows all cards lit while the shadow is open, although the collection has already been
    // started again in the record.
    data.CollectionCardsAmount = _data.CollectionCardsTotal;
    d->SetData(std::move(data));
    d->Refresh();
  }
  // Runs in GiveReward before the record is read again, so the full row of cards lasts until the
  // reward is collected.
  _giveRewardCallback = [this] { _data.CollectionCardsAmount = 0; };
  GiveRewardThroughShadow(reward);
}

// Opens touches again so that collect can be tapped. Nothing is paid yet: _rewardToGive stays set
// until then and keeps spin and bet locked.
void SlotsForGoldDialogMediator::GiveRewardThroughShadow(const RewardData& shown) {
  _data.TouchDisabled = false;
  if (SlotsForGoldDialog* d = Dialog()) {
    d->ChangeSpinButton(false);
    d->ShowRewardShadow(shown);
  }
  DialogSounds::Play(SoundKey::EventGemHuntStart);
}

// The common end of a spin without a jackpot. Called with nothing pending it only lifts the touch
// lock, so a repeated tap on collect pays nothing.
void SlotsForGoldDialogMediator::GiveReward() {
  _data.TouchDisabled = false;
  if (!_rewardToGive) return;
  const auto m = manager_.lock();
  SlotsForGoldDialog* d = Dialog();
  if (!m) return;
  const bool wasCard = _rewardToGive->RewardType == RewardTypes::tournamentPoints;
  // Reset before GrantPending, so that a call arriving during or after the booking cannot pay the
  // same reward again.
  _rewardToGive.reset();
  if (d) {
    // Releases the counter to follow the live jackpot again.
    d->fixedAmount = 0;
    d->ChangeSpinButton(false);
  }
  // Booked at once; the bet follows the new balance now and again once the coins have landed.
  m->GrantPending(d, [alive = std::weak_ptr<bool>(alive_), this] {
    if (!alive.expired()) AutoChangeBetAfterSpin();
  });
  if (wasCard) DialogSounds::Play(SoundKey::SlotsForGoldCardTurn);
  if (auto callback = std::move(_giveRewardCallback)) {
    _giveRewardCallback = nullptr;
    callback();
  }
  AutoChangeBetAfterSpin();
  // The first card brings the collection's spotlight; else bets open once enough spins are made.
  if (!(_data.CollectionCardsAmount >= 1 && TryShowTutorialStep(Knowledge::SLOTS_FOR_GOLD_GEM))) TryOpenBets();
  // Comes last, so the next automatic spin starts from the booked reward, the updated bet and the
  // fresh card count.
  if (m->AutoSpins() && d) TrySpin();
}

// Closes the slots first and then queues the market, with callbacks that hold only weak pointers,
// since this mediator and the map may be gone when the market closes.
void SlotsForGoldDialogMediator::ShowBankWindow() {
  const auto m = manager_.lock();
  CloseDialog();
  ShowMarket::Data data;
  data.autoShow = true;
  data.from = SlotsForGoldDialog::kClassName;
  // Back from the market the slots open again: through the map's presenter, which knows whether a
  // refill bought there shows its dialog first; without it at once.
  const auto presenter = m ? m->ActivePresenter() : nullptr;
  if (presenter) presenter->OpenBankFromSlots();
  data.onCompleteCallback = [weak = manager_, weakPresenter = std::weak_ptr<SlotsForGoldProgressPresenter>(presenter)] {
    if (const auto p = weakPresenter.lock()) {
      p->ShowAgainAfterBank();
      return;
    }
    if (const auto manager = weak.lock()) manager->ShowSlots(false);
  };
  // Picking an offer matters only to the presenter, so without one the market gets no such
  // callback.
  if (presenter)
    data.onOfferSelected = [weakPresenter = std::weak_ptr<SlotsForGoldProgressPresenter>(presenter)] {
      if (const auto p = weakPresenter.lock()) p->OnOfferSelected();
    };
  if (m) m->QueueMarket(std::move(data));
}

void SlotsForGoldDialogMediator::UpdateJackpotWinners() {
  const auto m = manager_.lock();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  if (!record) return;
  _data.JackPotWinners = record->jackPotWinners;
  if (SlotsForGoldDialog* d = Dialog()) {
    auto data = d->data();
    data.JackPotWinners = _data.JackPotWinners;
    d->SetData(std::move(data));
    d->Refresh();
  }
}

// The list is updated first, so the line that flashes already names the new winner.
void SlotsForGoldDialogMediator::ShowNewWinner() {
  UpdateJackpotWinners();
  if (SlotsForGoldDialog* d = Dialog()) d->ShowNewWinnerAnimation();
}

// Hands the jackpot over to the other dialog, whose mediator books it when the player collects.
void SlotsForGoldDialogMediator::ShowJackpotDialog() {
  const auto m = manager_.lock();
  if (!m) return;
  const int32_t won = _winnedJackpot;
  // Must come before CloseDialog: OnClose pays whatever is still pending, and the jackpot would
  // then be booked before its own dialog opens. The amount is copied to a local first, so it no
  // longer depends on this object after closing.
  _rewardToGive.reset();
  CloseDialog();
  m->ShowJackpotReward(won);
}

void SlotsForGoldDialogMediator::OnClose() {
  // Done first, so that paying and saving below no longer reach this closing dialog through its
  // subscriptions.
  Unsubscribe();
  const auto m = manager_.lock();
  if (!m) return;
  if (SlotsForGoldUserData* record = m->Record()) {
    // A reward left waiting in the shadow is paid as the dialog goes.
    if (_rewardToGive && record->notCollectedReward) GiveReward();
    if (JackpotManager* j = m->GetJackpotManager()) j->Save();
  }
  m->SetLastSeenTimestamp();
}

// --- the jackpot's dialog ---

void SlotsForGoldRewardDialog::Show() {
  FT::SetText(_coinsText, StringUtils::ConvertToMoneyFormat(data().coinsReward));
  DialogSounds::Play(SoundKey::SlotsForGoldJackpotDialog);
  TypedBaseDialog::Show();
  DimMusic(musicDimmed_, true);
}

void SlotsForGoldRewardDialog::Hide() {
  DimMusic(musicDimmed_, false);
  TypedBaseDialog::Hide();
}

void SlotsForGoldRewardDialog::OnDestroy() {
  DimMusic(musicDimmed_, false);
  TypedBaseDialog::OnDestroy();
}

Platform::Vector3 SlotsForGoldRewardDialog::CoinsRewardPosition() const {
  const Platform::TextLabel* t = _coinsText.get();
  return t ? t->gameObject().transform().position() : gameObject().transform().position();
}

SlotsForGoldRewardMediator::SlotsForGoldRewardMediator(int32_t coinsReward, std::weak_ptr<SlotsForGoldManager> manager,
                                                       std::function<void()> onDisappear)
    : _coinsReward(coinsReward), manager_(std::move(manager)), onDisappear_(std::move(onDisappear)) {}

SlotsForGoldRewardMediator::~SlotsForGoldRewardMediator() {
  // The listener captures a bare this and the dialog may outlive the mediator, so it is taken off
  // here.
  if (SlotsForGoldRewardDialog* d = Dialog(); d && gone_) d->onDisappearAnimationCompleted.Remove(gone_);
}

void SlotsForGoldRewardMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  if (SlotsForGoldRewardDialog* d = Dialog())
    gone_ = d->onDisappearAnimationCompleted.Add([this](BaseDialog*) {
      // Moved out and cleared before the call, so it runs at most once even if the dialog reports
      // its disappearance again.
      if (auto done = std::move(onDisappear_)) {
        onDisappear_ = nullptr;
        done();
      }
    });
}

// Accepts collect once; further taps while the dialog is closing are ignored. The reward is booked
// before the close is requested, while the dialog is still there to be passed along.
void SlotsForGoldRewardMediator::ActionHandler(const std::string& action) {
  if (action != "COLLECT" || collected_) return;
  collected_ = true;
  SlotsForGoldRewardDialog* d = Dialog();
  if (const auto m = manager_.lock()) m->GrantPending(d, nullptr);
  if (d) d->RequestToClose(false);
}

namespace SlotsForGoldTemplates {
// Ties each dialog's class name to its builder. It has to run before either dialog is first
// created by name.
void Register() {
  RM::ObjectTemplates::Register("Dialog", SlotsForGoldDialog::kClassName, BuildSlots);
  RM::ObjectTemplates::Register("Dialog", SlotsForGoldRewardDialog::kClassName, BuildJackpotDialog);
}
}  // namespace SlotsForGoldTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsForGoldDialog)

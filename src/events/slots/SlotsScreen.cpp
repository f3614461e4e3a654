/*
 * Builds and runs the slot machine's screen: the cabinet with its lights and three reels, the HUD
 * bar, the leaderboard strip, and the flow that ties them to the tournament. The views draw and
 * pass their button presses on; SlotsScreen takes them in OnButton, asks SlotMachine for the
 * result of a spin or a bet, and plays a paid outcome in PlaySpin. When the reels stop, AfterReels
 * queues the reward, the points' flight, the tips and the release of the buttons as steps that run
 * one after another. Input is held back by locked_ (the run is over) and by Busy() (something
 * still moves). Init makes the machine and the views before Show fills them, and Destroy clears
 * both, so that a later visit starts anew.
 */
#include "events/slots/SlotsScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/EventRecords.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/RewardPack.h"
#include "events/slots/SlotsConfig.h"
#include "events/slots/SlotsManager.h"
#include "liveops/EventBrowser.h"
#include "liveops/kits/tournaments/TournamentBoardTips.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawContext.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "services/sound/SoundKey.h"
#include "tutorial/LearningActions.h"
#include "tutorial/MapLearning.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Tillbrook::Utils::StringUtils;

constexpr const char* kSlotsScreenArea = "Slots:";
constexpr Color kSlotsScreenInk{0.29f, 0.18f, 0.07f, 1};
constexpr Color kSlotsScreenPanel{0.99f, 0.95f, 0.84f, 0.96f};
constexpr Color kSlotsScreenFrame{0.54f, 0.35f, 0.17f, 1};
constexpr Color kCabinet{0.62f, 0.12f, 0.16f, 1};
constexpr Color kSlotsScreenGold{0.98f, 0.80f, 0.22f, 1};

// The machine's place on the canvas (from its centre) and its parts' places in it.
constexpr float kCabinetY = -170, kCabinetW = 1000, kCabinetH = 1120;
// These count from the cabinet's centre, so a flight over the canvas has to add kCabinetY: the
// reels at 130 lie at -170 + 130 = -40.
constexpr float kLightsY = 405, kReelsY = 130, kPointsY = -175, kButtonsY = -390;
// Three reels and two gaps take 3 x 280 + 2 x 24 = 888, and the frame around them 928, which
// leaves 36 on each side of the cabinet's 1000.
constexpr float kReelW = 280, kReelWindow = 430, kReelIcon = 250, kReelGap = 24;
// The strip under the HUD's top bar.
constexpr float kStripY = -330, kStripH = 300;

// `labelOut` hands back the caption's label to callers that rewrite it later (the bet and the
// spin); it may be null for a caption that stays, as on the info button.
DialogButton* SlotsScreenButton(SceneObject& parent, const std::string& action, float x, float y, float w, float h, Color color,
                                const std::string& caption, float fontSize, Platform::TextLabel** labelOut = nullptr) {
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(parent, action, 0, 0, w, h, color, fontSize, &label);
  FT::Place(b->gameObject(), x, y, w, h);
  if (label) label->SetText(caption);
  if (labelOut) *labelOut = label;
  return b;
}

}  // namespace

// --- the lights ---

void SlotLightsView::Play(const std::string& clip) {
  clip_ = clip;
  // Starting from zero makes a win begin with the bulbs lit, as Draw lights them in the even
  // sixths of a second.
  time_ = 0;
  MarkChanged();
}

// The picture depends on the time alone, so each frame has to mark it changed. Without a current
// engine a frame counts as 1/60 s.
void SlotLightsView::Update() {
  time_ += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60;
  MarkChanged();
}

void SlotLightsView::Draw(Platform::DrawContext& ctx) const {
  const Platform::Rect* box = ctx.rect();
  if (!box) return;
  constexpr int kBulbs = 11;
  // For a box of 900 x 60 the step is 900 / 11 = 81.8 and the bulb min(57.3, 48) = 48. The glow of
  // 1.6 x 48 = 76.8 then still fits within one step, so neighbouring glows do not touch.
  const float step = box->width / kBulbs, d = std::min(step * 0.7f, box->height * 0.8f);
  const bool spinning = clip_ == SlotMachineView::LIGHTS_SPIN, won = clip_ == SlotMachineView::LIGHTS_WIN;
  // A chase: one bulb in three lit, moving along, faster while the reels spin; a win flashes all.
  const int lead = static_cast<int>(time_ * (spinning ? 14.0f : 3.0f));
  // Six changes a second, so a win flashes three times a second.
  const bool flash = won && static_cast<int>(time_ * 6) % 2 == 0;
  for (int i = 0; i < kBulbs; ++i) {
    // As lead grows the light moves to the left: lead 0 lights bulbs 0, 3, 6 and 9, lead 1 lights
    // 2, 5 and 8.
    const bool lit = won ? flash : (i + lead) % 3 == 0;
    const float x = box->x + step * (static_cast<float>(i) + 0.5f), y = box->center().y;
    // The glow goes first, so that the bulb is painted over it.
    if (lit) ctx.FillEllipse({x - d * 0.8f, y - d * 0.8f, d * 1.6f, d * 1.6f}, {1, 0.9f, 0.4f, 0.35f});
    ctx.FillEllipse({x - d * 0.5f, y - d * 0.5f, d, d}, lit ? Color{1, 0.95f, 0.55f, 1} : Color{0.55f, 0.35f, 0.20f, 1});
  }
}

// --- the machine ---

SlotMachineView* SlotMachineView::Build(SceneObject& parent, const std::vector<Slots::SlotSymbol>& symbols) {
  auto root = FT::Ui(&parent, "SlotMachine");
  FT::Place(*root, 0, kCabinetY, kCabinetW, kCabinetH);
  FT::Shape(*root, kCabinet, 60, false)->SetOutline(10, kSlotsScreenGold);
  auto* machine = root->AddComponent<SlotMachineView>();
  auto title = FT::Ui(root.get(), "Title");
  FT::Place(*title, 0, kCabinetH * 0.5f - 65, 620, 90);
  FT::Shape(*title, {0.35f, 0.07f, 0.10f, 1}, 40, false)->SetOutline(5, kSlotsScreenGold);
  auto titleText = FT::Ui(title.get(), "Text");
  FT::Stretch(*titleText);
  FT::Label(*titleText, StringUtils::Localize("slots_screen_title"), 52, kSlotsScreenGold, true)->SetRaycastTarget(false);
  auto lightsObject = FT::Ui(root.get(), "Lights");
  FT::Place(*lightsObject, 0, kLightsY, 900, 60);
  // Parts are kept as handles, which give null once their object is gone; that is why the methods
  // below test get() before each use.
  machine->lights = SceneObject::HandleOf(lightsObject->AddComponent<SlotLightsView>());
  auto reels = FT::Ui(root.get(), "Reels");
  FT::Place(*reels, 0, kReelsY, 3 * kReelW + 2 * kReelGap + 40, kReelWindow + 40);
  FT::Shape(*reels, {0.25f, 0.05f, 0.08f, 1}, 30, false)->SetOutline(6, kSlotsScreenGold);
  // The reel centres come out at -304, 0 and 304, a reel's width and a gap apart.
  for (int r = 0; r < 3; ++r)
    machine->_slotLines[static_cast<size_t>(r)] = SceneObject::HandleOf(
        Slots::SlotLine::Build(*reels, "SlotLine" + std::to_string(r + 1), static_cast<float>(r - 1) * (kReelW + kReelGap),
                               kReelW, kReelWindow, kReelIcon, symbols));
  // The line the symbols stop on.
  for (const float side : {-1.0f, 1.0f}) {
    // x is 420 + 24 + 14 = 458, and the further 8 puts the mark's centre at 466, on the edge of
    // the reels' frame, whose half width is 464. A change of the reel sizes moves both together.
    const float x = side * (1.5f * kReelW + kReelGap + 14);
    auto arrow = FT::Ui(reels.get(), "PayLineMark");
    FT::Place(*arrow, x + side * 8, 0, 22, 44);
    FT::Shape(*arrow, kSlotsScreenGold, 8, false);
  }
  auto points = FT::Ui(root.get(), "PointCounter");
  FT::Place(*points, 0, kPointsY, 560, 90);
  FT::Shape(*points, {0.25f, 0.05f, 0.08f, 1}, 40, false);
  auto pointsText = FT::Ui(points.get(), "Text");
  FT::Stretch(*pointsText);
  machine->_pointsText = SceneObject::HandleOf(FT::Label(*pointsText, "", 50, kSlotsScreenGold, true));
  machine->pointCounter = points->handle();
  // Hidden until a spin brings points: UpdatePointsView shows it, HidePoints takes it away. Its
  // handle also serves as the target of the points tip.
  points->SetActive(false);
  auto price = FT::Ui(root.get(), "BetValue");
  FT::Place(*price, 0, kButtonsY + 130, 800, 60);
  machine->_betValueText = SceneObject::HandleOf(FT::Label(*price, "", 38, {1, 0.95f, 0.85f, 1}, true));
  Platform::TextLabel* betLabel = nullptr;
  machine->bet = SceneObject::HandleOf(
      SlotsScreenButton(*root, kBetAction, -300, kButtonsY, 250, 150, {0.3f, 0.52f, 0.72f, 1}, "X1", 56, &betLabel));
  machine->_betButtonValueText = SceneObject::HandleOf(betLabel);
  Platform::TextLabel* spinLabel = nullptr;
  machine->spin = SceneObject::HandleOf(SlotsScreenButton(*root, kSpinAction, 90, kButtonsY, 400, 150, {0.36f, 0.69f, 0.26f, 1},
                                                          StringUtils::Localize("slots_screen_spin"), 56, &spinLabel));
  // The spin button's own caption doubles as the price: UpdateBetView writes over the text given
  // here.
  machine->_priceText = SceneObject::HandleOf(spinLabel);
  machine->info =
      SceneObject::HandleOf(SlotsScreenButton(*root, kInfoAction, 390, kButtonsY, 110, 110, {0.3f, 0.52f, 0.72f, 1}, "i", 56));
  // Takes exactly the place and size of the spin button, because ShowSpin shows one or the other,
  // never both.
  auto more = FT::Ui(root.get(), "GetMore");
  FT::Place(*more, 90, kButtonsY, 400, 150);
  FT::Shape(*more, {0.93f, 0.86f, 0.70f, 1}, 30, false);
  auto moreText = FT::Ui(more.get(), "Text");
  FT::Stretch(*moreText, 16, 8, 16, 8);
  FT::Label(*moreText, StringUtils::Localize("slots_screen_get_more"), 34, kSlotsScreenInk, true)->SetRaycastTarget(false);
  machine->getMore = more->handle();
  more->SetActive(false);
  // Runs after the three buttons exist, since Buttons() reads their handles. Their presses leave
  // the view through one event, told apart by the action string. The subscriptions are stored in
  // the view they capture.
  for (DialogButton* b : machine->Buttons())
    if (b)
      machine->subscriptions_.push_back(
          b->OnClicked.Subscribe([m = machine](const std::string& action) { m->OnButtonAction.Invoke(action); }));
  if (SlotLightsView* l = machine->lights.get()) l->Play(LIGHTS_IDLE);
  return machine;
}

// Entries may be null when a button is gone, so callers test each one. The get-more plate is not
// among them: it is a picture with a text and takes no press.
std::vector<DialogButton*> SlotMachineView::Buttons() const { return {spin.get(), bet.get(), info.get()}; }

// Rolls the three lines to their stops and calls `callback` when the last line reports its end.
// The stops are settled before the call; nothing is drawn by chance here.
void SlotMachineView::ShowSlotsAnimations(const std::array<std::string, 3>& stops, const SlotMachineSettings& settings,
                                          bool lastLonger, std::function<void()> callback) {
  // Two equal symbols on the first reels: the last one keeps the player waiting a little longer.
  const float extraTime = lastLonger ? settings.lastLineExtraTime : 0;
  const int32_t extraSpins = lastLonger ? settings.lastLineExtraSpin : 0;
  DialogSounds::Play(SoundKey::EventSlotsReel);
  for (size_t i = 0; i < 3; ++i) {
    Slots::SlotLine* line = _slotLines[i].get();
    if (!line) continue;
    const SlotLineAnimationConfig& c = settings.lines[i];
    // Only the third line gets the extra time, the extra spins and the callback, so the spin's end
    // hangs on that line and not on the first two. The test holds for a single index, so the
    // callback is moved once.
    const bool last = i == 2;
    line->ShowSlotAnimation(stops[i], c.delayStart, c.duration + (last ? extraTime : 0), c.spinsCount + (last ? extraSpins : 0),
                            last, last ? std::move(callback) : std::function<void()>{});
  }
  if (SlotLightsView* l = lights.get()) l->Play(LIGHTS_SPIN);
  DialogSounds::Play(SoundKey::EventSlotsSpin);
}

// The lines start one after another: with a step of 0.2 they begin after 0, 0.2 and 0.4 seconds.
// Each is given the same key.
void SlotMachineView::ShowSlotsRewardItemAnimation(const std::string& key, float step) {
  for (size_t i = 0; i < 3; ++i)
    if (Slots::SlotLine* line = _slotLines[i].get()) line->ShowWinAnimation(key, step * static_cast<float>(i));
}

void SlotMachineView::ResetSlots() {
  for (auto& l : _slotLines)
    if (Slots::SlotLine* line = l.get()) line->ResetView();
}

// Puts the stop symbols in place without a roll, a sound or a callback.
void SlotMachineView::ShowStops(const std::array<std::string, 3>& stops) {
  for (size_t i = 0; i < 3; ++i)
    if (Slots::SlotLine* line = _slotLines[i].get()) line->ShowSymbol(stops[i]);
}

// A line whose object is gone counts as standing still, so it cannot keep the screen busy.
bool SlotMachineView::Rolling() const {
  return std::any_of(_slotLines.begin(), _slotLines.end(), [](const auto& l) { return l.get() && l.get()->Running(); });
}

// Starts the count from 0 up to `points`; Update carries it on. A spin without points leaves the
// counter hidden.
void SlotMachineView::UpdatePointsView(int32_t points) {
  SceneObject* counter = pointCounter.get();
  if (!counter || points <= 0) return;
  counter->SetActive(true);
  shownPoints_ = 0;
  targetPoints_ = points;
  // Zero starts the count. A negative value means that none is running, and Update then returns at
  // once.
  countTime_ = 0;
  FT::SetText(_pointsText, "+0");
  DialogSounds::Play(SoundKey::EventSlotsPointsCounter);
}

// Also breaks off a count under way, or Update would go on writing numbers into the hidden
// counter.
void SlotMachineView::HidePoints() {
  countTime_ = -1;
  shownPoints_ = targetPoints_ = 0;
  if (SceneObject* counter = pointCounter.get()) counter->SetActive(false);
}

void SlotMachineView::Update() {
  if (countTime_ < 0) return;
  countTime_ += Platform::Engine::Current().time().deltaTime;
  const float t = std::min(1.0f, countTime_ / kPointsCountTime);
  // Halfway through kPointsCountTime a win of 250 shows 125. As t is capped at 1, a long frame
  // cannot carry the number past the target.
  shownPoints_ = static_cast<int32_t>(std::lround(static_cast<float>(targetPoints_) * t));
  FT::SetText(_pointsText, LocalizeFormat("slots_screen_points", "+{0} points", {std::to_string(shownPoints_)}));
  // Cleared after the text has been written, so the full number is shown before the count stops.
  if (t >= 1) countTime_ = -1;
}

void SlotMachineView::UpdateBetView(int32_t currentBet, int32_t price) {
  FT::SetText(_betButtonValueText, "X" + std::to_string(currentBet));
  FT::SetText(_priceText, LocalizeFormat("slots_screen_spin_price", "Spin · {0}", {StringUtils::ConvertToMoneyFormat(price)}));
  FT::SetText(_betValueText, LocalizeFormat("slots_screen_bet", "Bet x{0} · {1} slot coins",
                                            {std::to_string(currentBet), StringUtils::ConvertToMoneyFormat(price)}));
}

// Swaps the spin button for the get-more plate when the currency does not pay the current bet.
void SlotMachineView::ShowSpin(bool canPay) {
  if (DialogButton* b = spin.get()) b->gameObject().SetActive(canPay);
  if (SceneObject* m = getMore.get()) m->SetActive(!canPay);
}

bool SlotMachineView::SpinShown() const {
  const DialogButton* b = spin.get();
  return b && b->gameObject().activeSelf();
}

// Works on whether a button can be pressed, while ShowSpin works on whether it is there at all.
// The two do not undo each other: a spin button that comes back still has the lock it was last
// given.
void SlotMachineView::LockButtons(bool isLock) {
  for (DialogButton* b : Buttons())
    if (Platform::Button* button = b ? b->button() : nullptr) button->SetInteractable(!isLock);
}

// --- the HUD ---

SlotsScreenHUD* SlotsScreenHUD::Build(SceneObject& canvas) {
  auto root = FT::Ui(&canvas, "SlotsUI");
  FT::Stretch(*root);
  auto* hud = root->AddComponent<SlotsScreenHUD>();
  auto top = FT::Ui(root.get(), "TopBar");
  // Anchored to the top edge: centred 90 below it with a height of 160, the bar covers 10 to 170.
  // The strip, centred 330 below with a height of 300, begins at 180, so a taller bar needs a
  // lower strip.
  FT::Place(*top, {0.5f, 1}, 0, -90, 1060, 160);
  FT::Shape(*top, kSlotsScreenPanel, 40, false)->SetOutline(6, kSlotsScreenFrame);
  Platform::TextLabel* backLabel = nullptr;
  DialogButton* back = FT::MakeButton(*top, kBackAction, 0, 0, 170, 110, {0.85f, 0.45f, 0.20f, 1}, 40, &backLabel);
  FT::Place(back->gameObject(), {0, 0.5f}, 100, 0, 170, 110);
  if (backLabel) backLabel->SetText(StringUtils::Localize("dices_board_back"));
  hud->backButton = SceneObject::HandleOf(back);
  auto currency = FT::Ui(top.get(), "PointCounterContainer");
  // CurrencyPoint repeats this place (-30 across, at the bar's height) as the goal of the reward's
  // flight; move them together.
  FT::Place(*currency, -30, 0, 420, 70);
  hud->_currencyText = SceneObject::HandleOf(FT::Label(*currency, "", 42, kSlotsScreenInk, true));
  hud->pointCounterContainer = currency->handle();
  auto timer = FT::Ui(top.get(), "Timer");
  FT::Place(*timer, 320, 0, 340, 60);
  hud->_timerText = SceneObject::HandleOf(FT::Label(*timer, "", 34, {0.40f, 0.30f, 0.20f, 1}));
  auto board = FT::Ui(root.get(), "LeaderboardContainer");
  FT::Stretch(*board);
  hud->LeaderboardContainer = board->handle();
  // Serves as the parent of the flights (set in SlotsScreen::Build) and of the screen's tips
  // (handed to MakeQueues).
  auto overlay = FT::Ui(root.get(), "Overlay");
  FT::Stretch(*overlay);
  hud->Overlay = overlay->handle();
  hud->subscriptions_.push_back(
      back->OnClicked.Subscribe([hud](const std::string& action) { hud->OnButtonAction.Invoke(action); }));
  return hud;
}

// Called on nearly every frame by SlotsScreen::Update; the early return spares formatting and
// setting the same text again.
void SlotsScreenHUD::ShowCurrency(int32_t currency) {
  if (currency == shownCurrency_) return;
  shownCurrency_ = currency;
  FT::SetText(_currencyText, LocalizeFormat("slots_screen_currency", "Slot coins: {0}", {std::to_string(currency)}));
}

// A time below zero, as of a run already past its end, is shown as zero.
void SlotsScreenHUD::UpdateTime(int64_t seconds) {
  FT::SetText(
      _timerText,
      LocalizeFormat("decor_time_left", "Ends in {0}",
                     {StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)))}));
}

// Of the HUD this holds back the back button alone; the strip has a lock of its own, set in
// LockUI.
void SlotsScreenHUD::LockTouch(bool isLock) {
  if (DialogButton* b = backButton.get())
    if (Platform::Button* button = b->button()) button->SetInteractable(!isLock);
}

// --- the content ---

SlotsScreenContent* SlotsScreenContent::Build(SceneObject& parent, const std::vector<Slots::SlotSymbol>& symbols) {
  auto root = FT::Ui(&parent, SLOTS_SCREEN_CONTENT);
  FT::Stretch(*root);
  auto* content = root->AddComponent<SlotsScreenContent>();
  content->slotMachineManager = SceneObject::HandleOf(SlotMachineView::Build(*root, symbols));
  return content;
}

// In spite of its name the block is the leaderboard strip under the top bar. The old strip is
// destroyed before the handle is replaced, as nothing would lead to it afterwards.
void SlotsScreenContent::SetBottomBlock(SceneObject& container) {
  if (BaseTournamentLeaderboard* old = leaderboard.get()) SceneObject::Destroy(&old->gameObject());
  leaderboard = SceneObject::HandleOf(BaseTournamentLeaderboard::Build(container, kStripY, 1060, kStripH));
}

// --- the screen ---

void SlotsScreen::RegisterScene(SlotsScreenServices services) {
  // The services are captured by value and copied into the screen, so the caller's object may go
  // once the scene is registered.
  RegisterBoardScene<SlotsScreen>(kSceneName, [services](SlotsScreen& screen) { screen.services_ = services; });
}

// The handler captures this screen, so it must not stay in the manager's event once the screen is
// gone. Destroy has zeroed the number if it ran first, and the handler is then not removed twice.
SlotsScreen::~SlotsScreen() {
  if (const auto slots = listened_.lock(); slots && currencyChanged_) slots->CurrencyChangeEvent.Remove(currencyChanged_);
}

// Asked for anew at each use instead of being kept, and null without a service, so each caller has
// to test it.
std::shared_ptr<SlotsManager> SlotsScreen::Event() const { return services_.slots ? services_.slots() : nullptr; }

// Null before Build and after Destroy; callbacks that come late rely on that and do nothing.
SlotMachineView* SlotsScreen::machine() const {
  const SlotsScreenContent* c = content_.get();
  return c ? c->slotMachineManager.get() : nullptr;
}

BaseTournamentLeaderboard* SlotsScreen::leaderboard() const {
  const SlotsScreenContent* c = content_.get();
  return c ? c->leaderboard.get() : nullptr;
}

BaseTournamentDataItem* SlotsScreen::Record() const {
  const auto slots = Event();
  return slots ? slots->TournamentRecord() : nullptr;
}

// Gives the looks of the reels' symbols in the order of SlotMachine::Symbols(). It needs
// slotMachine_ and returns an empty list without it.
std::vector<Slots::SlotSymbol> SlotsScreen::ReelSymbols() const {
  const auto slots = Event();
  const auto config = slots ? slots->SlotsConfiguration() : nullptr;
  std::vector<Slots::SlotSymbol> symbols;
  if (!slotMachine_) return symbols;
  for (const std::string& key : slotMachine_->Symbols()) {
    // A reward's symbol is drawn as that reward; the plain symbols of points-only spins have looks
    // of their own.
    std::optional<RewardData> reward;
    if (config) {
      std::vector<const SlotRewardItem*> items;
      for (const SlotRewardItem& item : config->slotsRewardItems) items.push_back(&item);
      // The tutorial's item comes last, so when a regular item has the same key, the regular one
      // gives the look.
      items.push_back(&config->_slotsTutorialRewardItem);
      for (const SlotRewardItem* item : items)
        if (const RewardData* r = item->FirstReward(); r && GetTypeKeyString(*r) == key) {
          // Copied out of the configuration, so the symbol does not depend on the item list built
          // for this key.
          reward = *r;
          break;
        }
    }
    symbols.push_back(reward ? Slots::SlotSymbol::Of(*reward) : Slots::SlotSymbol::Plain(key));
  }
  return symbols;
}

Platform::Routine SlotsScreen::Init() {
  {
    auto base = BaseScreen::Init();
    co_await base;
  }
  if (!ShowOwnUi()) co_return;
  const auto slots = Event();
  if (!slots || !Record()) {
    // Set before the wait, so that DelayStart stops short of Show and Update stays idle while the
    // way back to the map is pending.
    IsInitBroken = true;
    Platform::Log::Error(kSlotsScreenArea, "the slot machine cannot open: no running slot tournament; back to the map");
    co_await Platform::Seconds{0.2f};
    BackToMap();
    co_return;
  }
  // Has to come before Build, which takes the reels' symbols from the machine through ReelSymbols.
  slotMachine_ = std::make_unique<SlotMachine>(slots, services_.machine ? services_.machine() : SlotMachineServices{});
  Build();
  co_await Platform::NextFrame{};
}

void SlotsScreen::Build() {
  SceneObject& ui = uiRoot_.get()->gameObject();
  // A visit after an earlier one builds anew.
  if (SceneObject* old = background_.get()) SceneObject::Destroy(old);
  if (SlotsScreenContent* old = content_.get()) SceneObject::Destroy(&old->gameObject());
  if (SlotsScreenHUD* old = hud_.get()) SceneObject::Destroy(&old->gameObject());
  auto background = FT::Ui(&ui, "Background");
  FT::Stretch(*background);
  FT::Shape(*background, {0.20f, 0.12f, 0.30f, 1}, 0, false);
  background_ = background->handle();
  content_ = SceneObject::HandleOf(SlotsScreenContent::Build(ui, ReelSymbols()));
  hud_ = SceneObject::HandleOf(SlotsScreenHUD::Build(ui));
  SlotsScreenHUD* hud = hud_.get();
  // The strip's object hangs in the HUD while its handle is kept by the content, so both must
  // exist by now. The content's machine goes with the content, but the strip goes with the HUD.
  if (SceneObject* container = hud->LeaderboardContainer.get()) content_.get()->SetBottomBlock(*container);
  // Each Build makes a new HUD, so the flights have to be pointed at the new overlay.
  flights_.SetOverlay(hud->Overlay);
  hud->OnButtonAction.Add([this](const std::string& action) { OnButton(action); });
  if (SlotMachineView* m = machine()) m->OnButtonAction.Add([this](const std::string& action) { OnButton(action); });
  if (BaseTournamentLeaderboard* strip = leaderboard())
    strip->OnClick.Add([this] {
      // A tap during a spin or while the strip itself moves is dropped, not kept for later.
      if (!locked_ && !Busy() && services_.showLeaderboard) services_.showLeaderboard();
    });
}

Platform::Routine SlotsScreen::DelayStart() {
  co_await Platform::EndOfFrame{};
  // Set even for a broken opening; Update therefore tests IsInitBroken as well.
  SetInitialized(true);
  if (IsInitBroken) co_return;
  // The screen's tips over its HUD, played by a learning queue of its own.
  MakeQueues(services_.common, std::make_shared<FXAnimationFactory>(HostOf(this)),
             hud_.get() ? hud_.get()->Overlay : Platform::Handle<SceneObject>{}, nullptr);
  OpenOffers(services_.common.offers);
  // Comes after the queues are made, because Show can queue the first tip at once.
  Show();
}

// Fills the built views from the record and decides how the visit starts: with the replay of a
// spin whose reward is still due, or with the tip on the spin button.
void SlotsScreen::Show() {
  BaseScreen::Show();
  const auto slots = Event();
  // The machine seen: the event's last look, and its invitation to come back is answered.
  if (slots) {
    slots->SetLastSeenTimestamp();
    if (IEventBrowserConditions* browse = slots->BrowserConditions()) browse->Browse();
  }
  spins_ = 0;
  ended_ = false;
  if (slots && !currencyChanged_) {
    // Remembers which manager holds the handler, since Event() may give another one, or none, when
    // it is time to remove it.
    listened_ = slots;
    currencyChanged_ = slots->CurrencyChangeEvent.Add([this](int32_t change) {
      // A gain can bring the spin button back in place of the get-more plate. A loss is passed
      // over, and a gain during a spin waits for the last step of AfterReels, which refreshes the
      // bet anyway.
      if (change > 0 && !Busy()) RefreshBet();
    });
  }
  const std::optional<SlotSpinOutcome> pending = slotMachine_ ? slotMachine_->Open() : std::nullopt;
  if (SlotsScreenHUD* h = hud_.get()) h->ShowCurrency(slots ? slots->CurrentCurrency() : 0);
  ShowStrip();
  if (SlotMachineView* m = machine()) {
    m->HidePoints();
    m->ResetSlots();
    if (SlotLightsView* l = m->lights.get()) l->Play(SlotMachineView::LIGHTS_IDLE);
  }
  RefreshBet();
  DialogFramework::SendAnalytics(OpenDialogEvent("SlotsScreen", false, DialogFramework::ActiveSceneName()));
  Platform::Log::Info(kSlotsScreenArea, "the slot machine opens");
  // A missing event or less than one second left counts as a run that is over. TeachTheSpin reads
  // locked_, so the lock is settled before it.
  LockUI(!slots || slots->GetCurrentMetaGameEventTimer() < 1);
  // A won reward the game closed on is shown and paid again: the reels stop on its symbol.
  if (pending) {
    // Played last, as PlaySpin resets the reels and takes over the button locks; the spin tip is
    // left out on such a visit.
    PlaySpin(*pending);
    return;
  }
  TeachTheSpin();
}

// Queues the tip on the spin button. Nothing is queued, and the buttons are left as they are, when
// the screen is locked or a part is missing.
void SlotsScreen::TeachTheSpin() {
  ActionManager* queue = UiServices::mainActionManager.get();
  SlotMachineView* m = machine();
  const auto slots = Event();
  if (!queue || !m || !slots || locked_) return;
  const std::vector<BoardTip> tips{
      {LearningActionTypes::SHOW_SPIN_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_SPIN_BUTTON, TipTemplates::kSlotsSpinHint,
       m->spin.get() ? m->spin.get()->gameObject().handle() : Platform::Handle<SceneObject>{}, "slots_spin_hint"}};
  // The machine waits for the tip: the spin is freed as it shows (its press ends the tip and spins).
  teaching_ = true;
  // The bet and info buttons are held back too, so the player cannot set off something else before
  // the tip comes.
  m->LockButtons(true);
  // The queued tips hold the event weakly, so a tip still waiting does not keep the manager alive.
  const std::weak_ptr<SlotsManager> event = slots;
  QueueBoardTips(
      *queue, tips,
      [event](Knowledge k) {
        // An event that is gone counts as learned, since there is no one left to teach about it.
        const auto e = event.lock();
        return !e || e->IsLearned(k);
      },
      [event](Knowledge k) {
        if (const auto e = event.lock()) e->TrackLearningProgress(k);
      },
      // The tip's steps may end after the screen has gone (the player left before the tip came).
      [self = SceneObject::HandleOf(this)] {
        SlotsScreen* screen = self.get();
        if (SlotMachineView* mm = screen ? screen->machine() : nullptr) mm->LockButtons(screen->locked_);
      },
      [self = SceneObject::HandleOf(this)] {
        SlotsScreen* screen = self.get();
        if (!screen) return;
        screen->teaching_ = false;
        // Busy() matters here: the press that ends the tip also starts a spin, and unlocking
        // outright would free the buttons while the reels roll.
        if (SlotMachineView* mm = screen->machine()) mm->LockButtons(screen->locked_ || screen->Busy());
      },
      2.0f);
}

// Teaches the counter, the strip and the bet after a spin. It runs as a step of AfterReels, so
// `ended` has to be called on each way out while the screen lives; otherwise the steps behind it
// never run and the buttons stay locked.
void SlotsScreen::TeachAfterTheSpin(std::function<void()> ended) {
  ActionManager* queue = UiServices::mainActionManager.get();
  SlotMachineView* m = machine();
  BaseTournamentLeaderboard* strip = leaderboard();
  const auto slots = Event();
  // The counter's lesson stands for all three: once it is learned, none of these tips is queued
  // again.
  if (!queue || !m || !strip || !slots || slots->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_CURRENCY_COUNTER)) {
    ended();
    return;
  }
  const std::vector<BoardTip> tips{
      {LearningActionTypes::SHOW_SLOT_POINTS_COUNTER_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_CURRENCY_COUNTER,
       TipTemplates::kSlotsPointCounterHint, m->pointCounter, "slots_points_counter_hint"},
      {LearningActionTypes::SHOW_SLOT_LEADERBOARD_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_LEADERBOARD,
       TipTemplates::kSlotsLeaderboardHint, strip->gameObject().handle(), "slots_leaderboard_hint"},
      {LearningActionTypes::SHOW_SLOT_BET_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_BET_BUTTON, TipTemplates::kSlotsBetButtonHint,
       m->bet.get() ? m->bet.get()->gameObject().handle() : Platform::Handle<SceneObject>{}, "slots_bet_hint"}};
  // The step still runs during these tips, so Busy() is true; this flag is what lets OnButton take
  // the press of the bet.
  teaching_ = true;
  const std::weak_ptr<SlotsManager> event = slots;
  QueueBoardTips(
      *queue, tips,
      [event](Knowledge k) {
        const auto e = event.lock();
        return !e || e->IsLearned(k);
      },
      [event](Knowledge k) {
        if (const auto e = event.lock()) e->TrackLearningProgress(k);
      },
      [self = SceneObject::HandleOf(this)] {
        // The bet's tip ends with a press of the bet.
        SlotsScreen* screen = self.get();
        // Frees the bet alone. The spin and info buttons stay locked from PlaySpin until the last
        // step of AfterReels.
        if (SlotMachineView* mm = screen ? screen->machine() : nullptr)
          if (Platform::Button* b = mm->bet.get() ? mm->bet.get()->button() : nullptr) b->SetInteractable(true);
      },
      [self = SceneObject::HandleOf(this), ended = std::move(ended)] {
        SlotsScreen* screen = self.get();
        // With the screen gone its steps are gone too, so there is nothing to carry on.
        if (!screen) return;
        screen->teaching_ = false;
        ended();
      });
}

void SlotsScreen::ShowStrip() {
  BaseTournamentLeaderboard* strip = leaderboard();
  BaseTournamentDataItem* record = Record();
  if (!strip || !record) return;
  // The strip gets the current rows together with the place and points shown last time, so it has
  // both the old and the new standing.
  strip->Show(services_.rows ? services_.rows() : std::vector<LeaderboardItemData>{}, record->lastShownLBPlace,
              record->lastShownLBPoints);
  // Marked as shown only after the strip has been given the last shown values above.
  record->OnShowInLeaderboard();
  record->Notify();
}

// Brings the bet's texts and the choice between the spin button and the get-more plate in line
// with the machine; to be called after whatever changes the bet or the currency.
void SlotsScreen::RefreshBet() {
  SlotMachineView* m = machine();
  if (!m || !slotMachine_) return;
  m->UpdateBetView(slotMachine_->CurrentBet(), slotMachine_->BetCurrencyValue());
  m->ShowSpin(slotMachine_->HasEnoughCurrency());
}

// Moves to the next bet. The pop-up rises over the bet button, at x -300, from -170 - 390 + 60 =
// -500 to -170 - 390 + 170 = -390, and is left out when the bet stays the same.
void SlotsScreen::NextBet() {
  if (!slotMachine_) return;
  const SlotBetChange change = slotMachine_->OnBetButtonClick();
  RefreshBet();
  // The new bet pops up over the bet button.
  if (change.changed)
    flights_.PopUp({-300, kCabinetY + kButtonsY + 60}, "X" + std::to_string(change.bet), 0.6f,
                   {-300, kCabinetY + kButtonsY + 170}, nullptr);
  // Passed on whether or not the bet changed; a reaction that is neither of the two known to
  // NotEnough does nothing.
  NotEnough(change.reaction);
}

// Answers a bet or a spin the player cannot pay. Once the screen is leaving it does nothing, so
// another press on the way out does not open the rules again.
void SlotsScreen::NotEnough(SlotNotEnoughReaction reaction) {
  // A sale is offered by the machine's rules the first time (without one, the rules show how slot
  // coins are won, and the machine stays); later the rules show it and the game goes back to the
  // map to win them.
  if (Leaving()) return;
  if (reaction == SlotNotEnoughReaction::SaleOffered) {
    if (services_.showRules) ExplainUnlessOffered(services_.showRules);
    return;
  }
  if (reaction != SlotNotEnoughReaction::InfoAndBackToMap) return;
  if (services_.showRules) services_.showRules();
  BackToMapSoon();
}

void SlotsScreen::OnButton(const std::string& action) {
  // A locked screen ignores the back button too; when the run ends, Update itself brings the
  // player back to the map.
  if (locked_) return;
  if (action == SlotsScreenHUD::kBackAction) {
    // Leaving waits until nothing moves; a press before that is dropped.
    if (!Busy()) BackToMap();
    return;
  }
  // The bet's tip waits for a press of the bet: that press counts.
  if (Busy() && !(teaching_ && action == SlotMachineView::kBetAction)) return;
  if (action == SlotMachineView::kSpinAction) {
    Spin();
  } else if (action == SlotMachineView::kBetAction) {
    NextBet();
  } else if (action == SlotMachineView::kInfoAction) {
    if (services_.showRules) services_.showRules();
  }
}

void SlotsScreen::Spin() {
  if (!slotMachine_) return;
  // The price is paid and the outcome settled here, before the reels move; they only play what is
  // already decided. A reward not yet granted is given back by Open on a later visit.
  const SlotSpinResult result = slotMachine_->Spin();
  if (!result.paid) {
    NotEnough(result.reaction);
    // Refreshed after a refusal as well, so that the button shown fits what the player holds.
    RefreshBet();
    return;
  }
  ++spins_;
  const SlotSpinOutcome& o = result.outcome;
  Platform::Log::Info(kSlotsScreenArea, "a spin at x" + std::to_string(slotMachine_->CurrentBet()) + ": " + o.stops[0] + " " +
                                            o.stops[1] + " " + o.stops[2] + ", " + std::to_string(o.points) + " points");
  if (SlotsScreenHUD* h = hud_.get())
    if (const auto slots = Event()) h->ShowCurrency(slots->CurrentCurrency());
  PlaySpin(o);
}

// Plays a settled outcome, from a new spin or from Open: locks the input, rolls the reels and goes
// on in AfterReels. It neither pays nor draws anything.
void SlotsScreen::PlaySpin(const SlotSpinOutcome& shown) {
  SlotMachineView* m = machine();
  // Leaves before rolling_ is set, because without a machine no reel would ever clear it and the
  // screen would stay busy.
  if (!m) return;
  lastSpin_ = shown;
  rolling_ = true;
  m->LockButtons(true);
  m->HidePoints();
  m->ResetSlots();
  if (SlotsScreenHUD* h = hud_.get()) h->LockTouch(true);
  // The outcome is copied into the callback: the reference points into a local of Spin or Show,
  // which is gone by the time the reels stop.
  m->ShowSlotsAnimations(shown.stops, settings_, shown.lastReelLonger, [this, shown] {
    rolling_ = false;
    AfterReels(shown);
  });
}

// Queues what follows the reels, in this order: the reward, the lights back to idle, the points'
// flight, the tips, and the release of the input. Steps with nothing to do are left out; the
// release is always queued, as PlaySpin locked everything.
void SlotsScreen::AfterReels(const SlotSpinOutcome& shown) {
  SlotMachineView* m = machine();
  if (!m) return;
  // The next step but the reward turns the lights idle, so the flash lasts as long as the reward's
  // show; without a reward it ends at once.
  if (SlotLightsView* l = m->lights.get()) l->Play(SlotMachineView::LIGHTS_WIN);
  m->UpdatePointsView(shown.points);
  if (shown.reward && shown.reward->Count > 0) {
    const RewardData reward = *shown.reward;
    Then([this, reward](std::function<void()> next) { ShowReward(reward, std::move(next)); });
  }
  Then([this](std::function<void()> next) {
    if (SlotMachineView* mm = machine())
      if (SlotLightsView* l = mm->lights.get()) l->Play(SlotMachineView::LIGHTS_IDLE);
    next();
  });
  if (shown.points > 0) {
    Then([this](std::function<void()> next) {
      // The points fly from the counter under the reels to the player's plate, which then moves.
      const Platform::Canvas* canvas = uiRoot_.get();
      auto* rect = canvas ? canvas->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
      // Flights are measured from the canvas centre and the strip from the top edge, so half the
      // height turns one into the other: with 960 the strip lies at 960 - 330 = 630, and the
      // points start at -170 - 175 = -345.
      const float half = rect ? rect->rect().height * 0.5f : 960;
      UpdateStripAfterScoring(
          SceneObject::HandleOf(leaderboard()), [this] { return Record(); },
          [this] { return services_.rows ? services_.rows() : std::vector<LeaderboardItemData>{}; }, flights_,
          {0, kCabinetY + kPointsY}, {0, half + kStripY}, kFlightTime, std::move(next));
    });
  }
  // The first spin's end teaches the points, the leaderboard and the bet while the points show.
  if (!shown.replay) Then([this](std::function<void()> next) { TeachAfterTheSpin(std::move(next)); });
  Then([this](std::function<void()> next) {
    if (SlotMachineView* mm = machine()) {
      // Set by locked_ and not simply freed, as the run may have ended during the spin. LockUI
      // would not do here: this step still counts as busy, so it would keep the buttons locked.
      mm->LockButtons(locked_);
      mm->HidePoints();
    }
    if (SlotsScreenHUD* h = hud_.get()) h->LockTouch(locked_);
    // A bet the currency left can no longer pay falls back to the first.
    if (slotMachine_) slotMachine_->OnReelsStopped();
    // Comes after OnReelsStopped, so that a bet that fell back is the one shown.
    RefreshBet();
    next();
  });
}

// The place of the HUD's currency text measured from the canvas centre: with a half height of 960
// it is (-30, 870).
Vector2 SlotsScreen::CurrencyPoint() const {
  const Platform::Canvas* canvas = uiRoot_.get();
  auto* rect = canvas ? canvas->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  return {-30, (rect ? rect->rect().height * 0.5f : 960) - 90};
}

// Shows the won reward in two flights, one started by the landing of the other, and grants it as
// the second lands; only then does `done` let the next step run.
void SlotsScreen::ShowReward(const RewardData& reward, std::function<void()> done) {
  SlotMachineView* m = machine();
  if (m) m->ShowSlotsRewardItemAnimation(GetTypeKeyString(reward), settings_.slotRewardItemsDelay);
  DialogSounds::Play(SoundKey::EventSlotsPrize);
  // The reward rises out of the machine, then flies to the HUD, where it is paid.
  const Vector2 from{0, kCabinetY + kReelsY}, up{0, kCabinetY + kReelsY + 160};
  // Rises by 160, from -40 to 120. The lambda is mutable so that `done` can be moved on into the
  // second flight.
  flights_.FlyReward(reward, from, up, kRewardShowTime, [this, reward, up, done = std::move(done)]() mutable {
    flights_.FlyReward(reward, up, CurrencyPoint(), 0.8f, [this, done = std::move(done)] {
      // Granted before the currency is read again below, so a reward of slot coins shows in the
      // new number. Until this moment the reward is still pending, and a quit during the flight
      // leaves it to be shown again.
      if (slotMachine_) slotMachine_->GrantReward(nullptr);
      if (SlotMachineView* mm = machine())
        for (auto& l : mm->_slotLines)
          if (Slots::SlotLine* line = l.get()) line->onGotEvent();
      if (SlotsScreenHUD* h = hud_.get())
        if (const auto slots = Event()) h->ShowCurrency(slots->CurrentCurrency());
      done();
    });
  });
}

// Adds a step, which starts at once when none is running. A step is handed a function it must call
// when it is done, maybe seconds later; the one behind it waits for that call.
void SlotsScreen::Then(std::function<void(std::function<void()>)> step) {
  steps_.push_back(std::move(step));
  RunSteps();
}

void SlotsScreen::RunSteps() {
  if (stepRunning_ || steps_.empty()) return;
  auto step = std::move(steps_.front());
  // The step is taken off the queue before it runs, as it may finish at once and start the next
  // one from within its own call.
  steps_.pop_front();
  stepRunning_ = true;
  // A step may report back after the screen has gone, so the handle is tested before any member is
  // touched.
  const RoutineHostHandle self = HostOf(this);
  step([this, self] {
    if (!self.get()) return;
    stepRunning_ = false;
    RunSteps();
  });
}

// True while anything of a spin is left: reels, a running or waiting step, a flight, or a moving
// strip. The tip on the spin button does not count, which is why a press of the spin gets through
// during it.
bool SlotsScreen::Busy() const {
  const BaseTournamentLeaderboard* strip = leaderboard();
  return rolling_ || stepRunning_ || !steps_.empty() || !flights_.Empty() || (strip && strip->IsMoving()) ||
         (machine() && machine()->Rolling());
}

// Unlocking during a spin leaves the buttons locked, and the spin's last step frees them by
// locked_. The strip follows the lock alone, as its click handler asks Busy() itself.
void SlotsScreen::LockUI(bool isLock) {
  locked_ = isLock;
  if (SlotMachineView* m = machine()) m->LockButtons(isLock || Busy());
  if (SlotsScreenHUD* h = hud_.get()) h->LockTouch(isLock || Busy());
  if (BaseTournamentLeaderboard* s = leaderboard()) s->Lock(isLock);
}

void SlotsScreen::Update() {
  if (!Initialized() || IsInitBroken) return;
  const float dt = Platform::Engine::Current().time().deltaTime;
  // Advanced before the event is looked up, so a flight still lands, and its step still ends, when
  // the event has gone.
  flights_.Advance(dt);
  const auto slots = Event();
  if (!slots) return;
  // The currency shown follows the record, except while a spin's reward is on its way.
  if (SlotsScreenHUD* h = hud_.get(); h && !stepRunning_) h->ShowCurrency(slots->CurrentCurrency());
  const int64_t left = slots->GetCurrentMetaGameEventTimer();
  // What follows runs when the remaining seconds change, not on each frame.
  if (left == lastSecond_) return;
  if (SlotsScreenHUD* h = hud_.get()) h->UpdateTime(left);
  // The run's end while the machine is open, or a run stopped with its prize still due: the prize
  // is paid by the event, and the player goes back to the map.
  const SlotsUserData* record = slots->Record();
  const bool stopped = record && record->wasStopped && !record->tournamentRewardApplied;
  // The first test needs a second counted before: going from 1 to 0 ends the visit, while a screen
  // opened at 0 comes from -1 and does not pass it. ended_ keeps the way back from being started
  // again.
  if (((lastSecond_ > 0 && left < 1) || stopped) && !ended_) {
    ended_ = true;
    LockUI(true);
    // Asked for before leaving; it does nothing when the prize has already been granted or there
    // is none.
    slots->TryToGetRewards();
    BackToMap();
  }
  // Stored last, because the test for the run's end compares with the previous second.
  lastSecond_ = left;
}

// Ends a visit, also one that never got as far as Build: each part is tested before it is taken
// down.
void SlotsScreen::Destroy() {
  // The content exists only after Build, so a broken opening reports no closing.
  if (content_.get()) {
    if (const auto slots = Event())
      if (IEventBrowserConditions* browse = slots->BrowserConditions()) browse->TryStopProcessing();
    DialogFramework::SendAnalytics(CloseDialogEvent("SlotsScreen", false, TimeOpened()));
  }
  // Goes through listened_ and not Event(), as the handler belongs to the manager it was added to.
  if (const auto slots = listened_.lock(); slots && currencyChanged_) slots->CurrencyChangeEvent.Remove(currencyChanged_);
  currencyChanged_ = 0;
  listened_.reset();
  DestroyQueues();
  teaching_ = false;
  CloseOffers();
  flights_.Clear();
  steps_.clear();
  // Dropped steps never report back, so the flags are cleared by hand; otherwise the next visit
  // would start busy.
  stepRunning_ = rolling_ = false;
  ResetLeaving();
  if (SlotsScreenHUD* h = hud_.get()) SceneObject::Destroy(&h->gameObject());
  if (SlotsScreenContent* c = content_.get()) SceneObject::Destroy(&c->gameObject());
  if (SceneObject* b = background_.get()) SceneObject::Destroy(b);
  hud_.reset();
  content_.reset();
  background_.reset();
  slotMachine_.reset();
  // Back to -1, so that the first Update of the next visit writes the time and does not take a low
  // value for the run's end.
  lastSecond_ = -1;
  IsInitBroken = false;
  BaseScreen::Destroy();
  // The canvas is only switched off, while the parts Build put on it are destroyed.
  if (Platform::Canvas* canvas = uiRoot_.get()) canvas->gameObject().SetActive(false);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsScreen)

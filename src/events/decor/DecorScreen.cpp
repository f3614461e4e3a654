/*
 * Builds and drives the screen of the decor event, where the player buys upgrades for a garden,
 * fills a stage slider and receives a chest at the end of a stage. DecorScreen::Init makes the
 * garden view, the HUD, the guide and the camera, and DelayStart then adds the mediator, so button
 * actions have no receiver before that. A tap travels as a string from a DialogButton through the
 * HUD's OnButtonAction to DecorScreenMediator::ActionHandler. A purchase then runs as a chain of
 * callbacks: garden animation, slider, chest dialog, next stage. The event's state lives in the
 * shared DecorManager, which the guide and mediator hold weakly and lock for each use.
 */
#include "events/decor/DecorScreen.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "economy/views/CoinCounters.h"
#include "events/decor/DecorDialogs.h"
#include "events/decor/DecorGarden.h"
#include "events/decor/DecorManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::Color;
using Platform::SceneObject;

constexpr const char* kDecorScreenArea = "Decor::";
constexpr Color kDecorScreenInk{0.29f, 0.18f, 0.07f, 1};
constexpr Color kPanel{0.99f, 0.95f, 0.84f, 0.96f};
constexpr Color kFrame{0.54f, 0.35f, 0.17f, 1};
constexpr Color kDecorScreenWhite{1, 1, 1, 1};

using FrameworkTemplates::SetText;

// Turns the raycast target off, so an icon laid over a button does not take the tap meant for that
// button.
Platform::Image* Icon(SceneObject& parent, const char* name, float x, float y, float w, float h, Color c,
                      Platform::SpriteShape shape) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* i = o->AddComponent<Platform::Image>();
  i->SetColor(c);
  i->SetShape(shape);
  i->SetRaycastTarget(false);
  return i;
}

// MakeButton has no anchor argument, so the button is created at 0, 0 and placed a second time
// against the anchor the caller wants. The action string is what ActionHandler later compares, so
// both sides must use the same spelling.
DialogButton* DecorScreenHudButton(SceneObject& parent, const std::string& action, Platform::Vector2 anchor, float x, float y,
                                   float w, float h, Color color, const std::string& caption, float fontSize) {
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(parent, action, 0, 0, w, h, color, fontSize, &label);
  FT::Place(b->gameObject(), anchor, x, y, w, h);
  if (label) label->SetText(caption);
  return b;
}

int32_t BoughtCount(const DecorManager& decor) { return decor.Upgrades() ? decor.Upgrades()->UpgradesAmount() : 0; }

}  // namespace

// --- the stage slider ---

ProgressSlider::Values ProgressSlider::ValuesFor(const std::vector<int32_t>& thresholds, int32_t bought, int32_t stage) {
  Values v;
  // A stage past the last threshold, as can follow the final one, yields the default Values
  // instead of reading outside the vector.
  if (stage < 0 || stage >= static_cast<int32_t>(thresholds.size())) return v;
  const int32_t lower = stage == 0 ? 0 : thresholds[static_cast<size_t>(stage - 1)];
  const int32_t upper = thresholds[static_cast<size_t>(stage)];
  v.total = std::max(0, upper - lower);
  // The clamp holds the count at the stage's total when purchases already run past it. With
  // thresholds {3, 8}, stage 0 and 4 bought, the result is 3/3 and not 4/3.
  v.current = std::clamp(bought - lower, 0, v.total);
  v.share = v.total > 0 ? static_cast<float>(v.current) / static_cast<float>(v.total) : 0.0f;
  return v;
}

// The share comes apart from the Values because a slide passes an in-between share while the text
// already shows the final count. The share is kept in shown_, from which the next slide starts.
void ProgressSlider::Show(float share, const Values& v) {
  shown_ = share;
  if (Platform::Image* fill = _fill.get()) fill->SetFillAmount(share);
  SetText(text, std::to_string(v.current) + "/" + std::to_string(v.total));
}

// Jumps to the stage's state without a slide. It needs the values function to be set beforehand;
// without one the bar shows an empty 0/0.
void ProgressSlider::InitSlider(int32_t stage) {
  curStage_ = stage;
  lastAnimation_ = NORMAL_ANIMATION;
  routine_.Stop();
  Show(values ? values(stage).share : 0, values ? values(stage) : Values{});
}

// Moves the bar linearly from the share it showed to the new one, a step per frame. From 0.2 to
// 0.6, halfway through SLIDING_TIME, the fill stands at 0.4. The division is reached only while t
// is below SLIDING_TIME, so the divisor is above zero there.
Platform::Routine ProgressSlider::Slide(float from, Values to, std::function<void()> callback) {
  float t = 0;
  while (t < SLIDING_TIME) {
    Show(from + (to.share - from) * (t / SLIDING_TIME), to);
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  // The last frame seldom lands exactly on SLIDING_TIME, so the exact end value is set once more.
  Show(to.share, to);
  // A full stage hands the callback on to the glow, which calls it later; otherwise it is called
  // here. Either way it runs once per finished slide. The check on total keeps an empty 0/0 stage
  // from counting as complete.
  if (to.total > 0 && to.current == to.total) {
    ShowCompleteAnimation(std::move(callback));
    co_return;
  }
  if (callback) callback();
}

// Reads the values for curStage_, the slider's own stage, which a purchase does not change. That
// is why a bar whose stage was just completed still fills to its end, even though the manager may
// already be at the next stage.
void ProgressSlider::AddUpgradeAnimation(std::function<void()> callback) {
  const Values v = values ? values(curStage_) : Values{};
  lastAnimation_ = SHINE_ANIMATION;
  // A slide still under way is replaced. The new one starts from shown_, so the bar continues from
  // where it stands instead of jumping.
  routine_.Stop();
  routine_ = StartRoutine(Slide(shown_, v, std::move(callback)), "ProgressSlider.Slide");
}

void ProgressSlider::ShowCompleteAnimation(std::function<void()> callback) {
  lastAnimation_ = COMPLETE_ANIMATION;
  // The full bar glows gold for a moment before the chest.
  if (Platform::Image* fill = _fill.get()) fill->SetColor({0.98f, 0.78f, 0.18f, 1});
  // The handle and the callback are parameters of the lambda, not captures. The lambda object is a
  // temporary that is gone after this statement, while a coroutine's parameters are copied into
  // its frame and outlast the wait. Captures would dangle after the first co_await.
  StartRoutine(
      [](Platform::Handle<Platform::Image> fill, std::function<void()> cb) -> Platform::Routine {
        co_await Platform::Seconds{0.4f};
        // The handle is resolved again after the wait, since the bar may have been destroyed
        // meanwhile. The callback runs even then, so the flow behind it is not left hanging.
        if (Platform::Image* f = fill.get()) f->SetColor({0.40f, 0.74f, 0.28f, 1});
        if (cb) cb();
      }(_fill, std::move(callback)),
      "ProgressSlider.Complete");
}

// Clears shown_ first, so the new stage fills from empty instead of sliding back from the full bar
// of the stage before.
void ProgressSlider::UpdateSlider(int32_t stage) {
  curStage_ = stage;
  lastAnimation_ = NORMAL_ANIMATION;
  shown_ = 0;
  AddUpgradeAnimation(nullptr);
}

void ProgressSlider::ShowNewReward() { lastAnimation_ = NEW_REWARD_ANIMATION; }

// --- the HUD ---

DecorScreenHUD* DecorScreenHUD::Build(SceneObject& canvas) {
  auto root = FT::Ui(&canvas, DecorScreen::DECOR_UI);
  FT::Stretch(*root);
  auto* hud = root->AddComponent<DecorScreenHUD>();
  // The top bar: back, the garden points, the coins, the time left.
  auto top = FT::Ui(root.get(), "TopBar");
  FT::Place(*top, {0.5f, 1}, 0, -110, 1060, 200);
  FT::Shape(*top, kPanel, 40)->SetOutline(6, kFrame);
  hud->_topBar = top->handle();
  DecorScreenHudButton(*top, "CLOSE", {0, 0.5f}, 105, 20, 170, 120, {0.85f, 0.45f, 0.20f, 1},
                       LocalizeFormat("decor_back", "Back"), 40);
  Icon(*top, "Leaf", -180, 30, 60, 60, {0.30f, 0.68f, 0.25f, 1}, Platform::SpriteShape::Diamond);
  auto points = FT::Ui(top.get(), "Points");
  FT::Place(*points, -60, 30, 160, 70);
  auto* counter = points->AddComponent<DecorPointCountManager>();
  counter->text = SceneObject::HandleOf(FT::Label(*points, "0", 52, kDecorScreenInk, true));
  hud->_decorPointCountManager = SceneObject::HandleOf(counter);
  // The player's coins: a tap opens the market, the corner's mark says a video's reward waits.
  auto coins = FT::Ui(top.get(), "CoinsCounter");
  FT::Place(*coins, 250, 30, 330, 84);
  // The icon and the value turn their raycast targets off, which leaves this almost clear plate as
  // the surface for the button added to the same object.
  FT::Shape(*coins, {1, 1, 1, 0.01f}, 0);
  auto coinIcon = FT::Ui(coins.get(), "CoinIcon");
  FT::Place(*coinIcon, -120, 0, 60, 60);
  auto* coinImage = coinIcon->AddComponent<Platform::Image>();
  coinImage->SetShape(Platform::SpriteShape::Ellipse);
  coinImage->SetColor({0.98f, 0.78f, 0.18f, 1});
  coinImage->SetOutline(4, {0.7f, 0.48f, 0.08f, 1});
  coinImage->SetRaycastTarget(false);
  auto coinValue = FT::Ui(coins.get(), "Value");
  FT::Place(*coinValue, 40, 0, 240, 70);
  auto* coinLabel = FT::Label(*coinValue, "0", 46, kDecorScreenInk, true);
  coinLabel->SetRaycastTarget(false);
  auto* coinsCounter = coins->AddComponent<GUICoinsCounterManager>();
  coinsCounter->value_ = SceneObject::HandleOf(coinLabel);
  coinsCounter->icon_ = coinIcon->handle();
  coinsCounter->button = SceneObject::HandleOf(coins->AddComponent<Platform::Button>());
  coinsCounter->BuildAdMark({-20, 0}, 36);
  hud->_coinsCounter = SceneObject::HandleOf(coinsCounter);
  auto timer = FT::Ui(top.get(), "Timer");
  FT::Place(*timer, 120, -60, 560, 50);
  hud->_timerText = SceneObject::HandleOf(FT::Label(*timer, "", 34, {0.40f, 0.30f, 0.20f, 1}));
  // The stage's slider with its chest.
  auto bar = FT::Ui(root.get(), "Slider");
  FT::Place(*bar, {0.5f, 1}, -60, -270, 780, 84);
  FT::Shape(*bar, kPanel, 42)->SetOutline(6, kFrame);
  auto* slider = bar->AddComponent<ProgressSlider>();
  auto fill = FT::Ui(bar.get(), "Fill");
  FT::Place(*fill, 0, 0, 740, 52);
  auto* fillImage = FT::Shape(*fill, {0.40f, 0.74f, 0.28f, 1}, 0, false);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  fillImage->SetFillAmount(0);
  slider->_fill = SceneObject::HandleOf(fillImage);
  auto count = FT::Ui(bar.get(), "Count");
  FT::Place(*count, 0, 0, 300, 60);
  slider->text = SceneObject::HandleOf(FT::Label(*count, "0/0", 40, kDecorScreenInk, true));
  hud->_progressSlider = SceneObject::HandleOf(slider);
  // The chest is a sibling of the bar and not its child, so hiding the bar alone would leave it
  // standing; both go into _hideOnComplete below. Its action is what toggles the reward tooltip in
  // ActionHandler.
  DialogButton* box = DecorScreenHudButton(*root, "NO", {0.5f, 1}, 420, -270, 130, 120, {0.66f, 0.42f, 0.18f, 1}, "", 1);
  Icon(box->gameObject(), "Lid", 0, 26, 134, 34, {0.80f, 0.52f, 0.22f, 1}, Platform::SpriteShape::RoundedRectangle);
  Icon(box->gameObject(), "Lock", 0, 8, 30, 36, {0.98f, 0.80f, 0.20f, 1}, Platform::SpriteShape::RoundedRectangle);
  slider->_box = SceneObject::HandleOf(box->gameObject().GetComponent<Platform::Image>());
  // What the stage's chest holds, under the chest while shown.
  auto tip = FT::Ui(root.get(), "BoxRewards");
  FT::Place(*tip, {0.5f, 1}, 250, -440, 460, 160);
  FT::Shape(*tip, kPanel, 30, false)->SetOutline(5, kFrame);
  hud->_boxRewardsText = SceneObject::HandleOf(FT::Label(*tip, "", 38, kDecorScreenInk, true));
  hud->_boxRewardsTooltip = tip->handle();
  tip->SetActive(false);
  // The info and photo buttons in the bottom corners, the market's between them.
  DecorScreenHudButton(*root, "CONTINUE", {0, 0}, 110, 110, 150, 150, {0.30f, 0.52f, 0.72f, 1}, "?", 80);
  {
    auto market = FT::Ui(root.get(), "MarketIcon");
    FT::Place(*market, {0.5f, 0}, 0, 110, 170, 150);
    FT::Shape(*market, {0.98f, 0.80f, 0.25f, 1}, 40)->SetOutline(6, kFrame);
    auto* icon = market->AddComponent<DecorMarketIcon>();
    icon->_counter = SceneObject::HandleOf(coinsCounter);
    // A tap on the cart is passed to the coin counter, so both places lead to the same click
    // handling. The handle is captured instead of the pointer because the counter may be gone when
    // the click comes.
    market->AddComponent<Platform::Button>()->onClick.Add([h = SceneObject::HandleOf(coinsCounter)] {
      if (GUICoinsCounterManager* c = h.get()) c->OnClick();
    });
    // The cart: its basket, its handle and two wheels.
    auto cart = FT::Ui(market.get(), "Market");
    FT::Stretch(*cart);
    Icon(*cart, "Basket", 6, 12, 96, 56, {0.25f, 0.50f, 0.75f, 1}, Platform::SpriteShape::RoundedRectangle);
    Icon(*cart, "Handle", -54, 36, 40, 12, {0.25f, 0.50f, 0.75f, 1}, Platform::SpriteShape::Rectangle);
    Icon(*cart, "Wheel", -24, -34, 26, 26, kDecorScreenInk, Platform::SpriteShape::Ellipse);
    Icon(*cart, "Wheel", 34, -34, 26, 26, kDecorScreenInk, Platform::SpriteShape::Ellipse);
    // The gift: a box with its ribbon and bow.
    auto gift = FT::Ui(market.get(), "Gift");
    FT::Stretch(*gift);
    Icon(*gift, "Box", 0, -10, 96, 76, {0.86f, 0.20f, 0.18f, 1}, Platform::SpriteShape::RoundedRectangle);
    Icon(*gift, "Ribbon", 0, -10, 20, 76, {0.99f, 0.90f, 0.40f, 1}, Platform::SpriteShape::Rectangle);
    Icon(*gift, "Bow", -18, 40, 36, 26, {0.99f, 0.90f, 0.40f, 1}, Platform::SpriteShape::Ellipse);
    Icon(*gift, "Bow", 18, 40, 36, 26, {0.99f, 0.90f, 0.40f, 1}, Platform::SpriteShape::Ellipse);
    // Cart and gift fill the same spot and exactly one should show. The cart is the starting
    // choice until DecorMarketIcon::Init reads the real state.
    gift->SetActive(false);
    icon->_market = cart->handle();
    icon->_gift = gift->handle();
    hud->_marketIcon = SceneObject::HandleOf(icon);
  }
  DialogButton* photo = DecorScreenHudButton(*root, "OK", {1, 0}, -130, 110, 200, 150, {0.85f, 0.45f, 0.20f, 1},
                                             LocalizeFormat("decor_photo", "Photo"), 44);
  (void)photo;
  // The run's end while the screen is open.
  auto over = FT::Ui(root.get(), "EventOver");
  FT::Place(*over, 0, 0, 860, 240);
  FT::Shape(*over, kPanel, 36, false)->SetOutline(6, kFrame);
  hud->_eventOverText = SceneObject::HandleOf(FT::Label(*over, "", 44, kDecorScreenInk, true));
  hud->_decorEventHintAnimation = over->handle();
  over->SetActive(false);
  // The guide's tip, under the slider.
  auto ftue = FT::Ui(root.get(), "FtueTip");
  FT::Place(*ftue, {0.5f, 1}, 0, -420, 900, 130);
  FT::Shape(*ftue, {0.20f, 0.45f, 0.75f, 0.95f}, 30, false)->SetOutline(5, {1, 1, 1, 1});
  auto ftueText = FT::Ui(ftue.get(), "Text");
  FT::Place(*ftueText, 0, 0, 860, 110);
  hud->_ftueText = SceneObject::HandleOf(FT::Label(*ftueText, "", 38, kDecorScreenWhite, true));
  hud->_ftueTip = ftue->handle();
  ftue->SetActive(false);
  // The objects that have no meaning once all stages are done; HideOnComplete switches them off
  // together.
  hud->_hideOnComplete.push_back(bar->handle());
  hud->_hideOnComplete.push_back(box->gameObject().handle());
  return hud;
}

std::vector<DialogButton*> DecorScreenHUD::Buttons() const { return gameObject().GetComponentsInChildren<DialogButton>(true); }

void DecorScreenHUD::SubscribeButtons() { SubscribeButtons(Buttons()); }

// Init calls this for the HUD's own buttons and again for those of each marker as it is created.
// Handles already in subscribed_ are skipped, because a second subscription would send the same
// action twice for one tap, and a purchase could then run twice.
void DecorScreenHUD::SubscribeButtons(const std::vector<DialogButton*>& buttons) {
  for (DialogButton* b : buttons) {
    if (!b) continue;
    const auto h = SceneObject::HandleOf(b);
    if (std::find(subscribed_.begin(), subscribed_.end(), h) != subscribed_.end()) continue;
    subscribed_.push_back(h);
    subscriptions_.push_back(b->OnClicked.Subscribe([this](const std::string& action) { InvokeButtonAction(action); }));
  }
}

// Both lists must be emptied together. If subscribed_ kept its handles, a later SubscribeButtons
// would take those buttons for connected and leave them dead.
void DecorScreenHUD::ReleaseButtons() {
  subscriptions_.clear();
  subscribed_.clear();
}

void DecorScreenHUD::InvokeButtonAction(const std::string& action) { OnButtonAction.Invoke(action); }

void DecorPointCountManager::UpdateValue(int32_t balance) { SetText(text, std::to_string(balance)); }

// Drops an earlier subscription before making a new one, so that repeated calls do not stack. The
// current state is then read once, so the icon is right before the first change is reported.
// Without an isAvailable function the cart is shown.
void DecorMarketIcon::Init() {
  changed_.Reset();
  const AdRewardMarkSource& source = GUICoinsCounterManager::AdRewardMarks();
  if (source.subscribe) changed_ = source.subscribe([this](bool waits) { OnMarketAdStateChanged(waits); });
  OnMarketAdStateChanged(source.isAvailable && source.isAvailable());
}

void DecorMarketIcon::OnMarketAdStateChanged(bool adRewardWaits) {
  if (SceneObject* market = _market.get()) market->SetActive(!adRewardWaits);
  if (SceneObject* gift = _gift.get()) gift->SetActive(adRewardWaits);
}

bool DecorMarketIcon::giftShown() const {
  const SceneObject* gift = _gift.get();
  return gift && gift->activeSelf();
}

void DecorScreenHUD::InjectInto(ActionManager* queue, AccountantManager* ledger, std::shared_ptr<UserProfileData> profile) {
  if (GUICoinsCounterManager* counter = _coinsCounter.get()) counter->InjectInto(ledger, std::move(profile), queue);
  if (DecorMarketIcon* market = _marketIcon.get()) market->Init();
}

// The two currencies take different paths: the garden points are passed in, while the coin counter
// is told to refresh from its own source.
void DecorScreenHUD::UpdateCurrency(int32_t balance) {
  if (DecorPointCountManager* points = _decorPointCountManager.get()) points->UpdateValue(balance);
  if (GUICoinsCounterManager* counter = _coinsCounter.get()) counter->RefreshCoins();
}

// Negative seconds, as after the end of the event, are shown as zero.
void DecorScreenHUD::UpdateTime(int64_t secondsLeft) {
  SetText(_timerText, LocalizeFormat("decor_time_left", "Ends in {0}",
                                     {Tillbrook::Utils::StringUtils::TitleTimeFormat(
                                         Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, secondsLeft)))}));
}

void DecorScreenHUD::SetBoxRewards(const std::vector<RewardData>& rewards) {
  SetText(_boxRewardsText, DecorRewardsText(rewards));
}

// Works as a toggle: the tooltip opens only when asked to and not open yet, and any other call
// closes it. ActionHandler calls this for each action it accepts, so a first tap on the chest
// opens the tooltip and a second tap, or a tap on another button, closes it.
void DecorScreenHUD::ShowCloseRewardsHint(bool show) {
  if (SceneObject* tip = _boxRewardsTooltip.get()) tip->SetActive(show && !tip->activeSelf());
}

bool DecorScreenHUD::rewardsHintShown() const {
  const SceneObject* tip = _boxRewardsTooltip.get();
  return tip && tip->activeSelf();
}

void DecorScreenHUD::ShowEventOverHint(const std::string& text) {
  SetText(_eventOverText, text);
  if (SceneObject* o = _decorEventHintAnimation.get()) o->SetActive(true);
}

// An empty text hides the tip, which is how the guide takes it down when a task is done.
void DecorScreenHUD::ShowFtueTip(const std::string& text) {
  SetText(_ftueText, text);
  if (SceneObject* tip = _ftueTip.get()) tip->SetActive(!text.empty());
}

bool DecorScreenHUD::ftueTipShown() const {
  const SceneObject* tip = _ftueTip.get();
  return tip && tip->activeSelf();
}

void DecorScreenHUD::HideOnComplete() {
  for (const auto& h : _hideOnComplete)
    if (SceneObject* o = h.get()) o->SetActive(false);
}

// A raycast hit is often a child such as a label, so the parents are walked upward until the HUD's
// root is met. The point is in raw screen pixels, not in the canvas units that the camera gets.
bool DecorScreenHUD::IsOver(Platform::Vector2 screen) const {
  for (const auto& hit : Platform::EventSystem::Current().RaycastUi(screen))
    for (const SceneObject* o = hit.object; o; o = o->parent())
      if (o == &gameObject()) return true;
  return false;
}

// --- the guide ---

DecorLearningManager::DecorLearningManager(std::weak_ptr<DecorManager> manager, DecorScreenHUD* hud)
    : manager_(std::move(manager)), hud_(SceneObject::HandleOf(hud)) {}

// Shows one task at a time: a call during a running task is dropped, not queued. The text key
// carries the skin's name, so each skin can have its own wording, with the English text as the
// default. If the manager is gone, the fallback skin's name is used.
void DecorLearningManager::Show(Knowledge k, int32_t index) {
  if (knowledgeInProcess_ != Knowledge::NONE) return;
  knowledgeInProcess_ = k;
  target_ = index;
  const auto m = manager_.lock();
  const std::string skin = m ? m->SkinName() : std::string(DecorManager::kFallbackSkin);
  std::string text;
  if (k == Knowledge::DECOR_FIRST_TASK)
    text = LocalizeFormat("decor_ftue_hint_" + skin, "Tap the hammer to see your first task!");
  else if (k == Knowledge::DECOR_SECOND_TASK)
    text = LocalizeFormat("decor_ftue_hint_2_" + skin, "Another task is waiting: tap its hammer!");
  if (DecorScreenHUD* hud = hud_.get()) hud->ShowFtueTip(text);
}

// Only the marker the guide points at completes the task. With target_ at 0, a tap on marker 1
// leaves the tip standing.
void DecorLearningManager::OnMarkerTapped(int32_t index) {
  if (knowledgeInProcess_ != Knowledge::NONE && index == target_) Complete(knowledgeInProcess_);
}

// Records any knowledge it is given as learned, but clears the tip and the target only when it is
// the task now in process.
void DecorLearningManager::Complete(Knowledge k) {
  if (const auto m = manager_.lock()) {
    m->LearnKnowledge(k);
    m->SendLearningDone(std::string(KnowledgeName(k)), CloseDialogEvent::CompletedLevels());
  }
  if (k == knowledgeInProcess_) {
    knowledgeInProcess_ = Knowledge::NONE;
    target_ = -1;
    if (DecorScreenHUD* hud = hud_.get()) hud->ShowFtueTip("");
  }
}

void DecorLearningManager::Complete() {
  if (knowledgeInProcess_ != Knowledge::NONE) Complete(knowledgeInProcess_);
}

// Forgets the running task without recording it as learned, so a task left unfinished is not
// marked as done when the screen closes.
void DecorLearningManager::Destroy() {
  knowledgeInProcess_ = Knowledge::NONE;
  target_ = -1;
}

// --- the mediator ---

std::optional<int32_t> DecorScreenMediator::IndexAfter(const std::string& action, const std::string& prefix) {
  if (action.size() <= prefix.size() || action.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char* first = action.data() + prefix.size();
  const char* last = action.data() + action.size();
  int32_t value = -1;
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars stops quietly at the first character that is not a digit, so comparing end with
  // last is what rejects "1x".
  if (error != std::errc() || end != last || value < 0) return std::nullopt;
  return value;
}

// Groups stages 0 to 2, 3 to 4 and 5 to 6 under one key each. Any other stage gives an empty
// string.
std::string DecorScreenMediator::XpKeyForStage(int32_t stage) {
  if (stage >= 0 && stage <= 2) return "decor1";
  if (stage >= 3 && stage <= 4) return "decor2";
  if (stage >= 5 && stage <= 6) return "decor3";
  return {};
}

DecorScreenMediator::DecorScreenMediator(DecorScreen& screen, std::shared_ptr<DecorManager> manager)
    : screen_(screen), manager_(manager) {
  if (DecorScreenHUD* hud = screen_.hud())
    action_ = hud->OnButtonAction.Subscribe([this](const std::string& action) { ActionHandler(action); });
  if (manager && manager->Upgrades()) {
    curPhaze_ = manager->Upgrades()->GetCurrentPhase();
    curStage_ = manager->Upgrades()->GetCurrentStage();
  }
  ZoomOut();
}

// Lets go of the HUD's event first, so that no action can reach a mediator that is half destroyed.
DecorScreenMediator::~DecorScreenMediator() {
  action_.Reset();
  onTap_ = nullptr;
  if (dialog_) dialog_->Destroy();
}

// The single entry for all button actions. Nothing passes while a purchase plays out or the screen
// is locked.
void DecorScreenMediator::ActionHandler(const std::string& action) {
  if (touchDisabled_ || screen_.locked()) return;
  DecorScreenHUD* hud = screen_.hud();
  if (hud) hud->ShowCloseRewardsHint(action == "NO" && !hud->rewardsHintShown());
  // The guide freezes the camera when it shows a task. The first action accepted after that frees
  // it again, whichever button it came from.
  screen_.camera().CameraFreezed = false;
  const auto m = manager_.lock();
  UpgradesView* view = screen_.upgradesView();
  if (action == "CANCEL") {
    if (onTap_) onTap_();
  } else if (action == "CLOSE") {
    // canExit_ is set by DecorScreen::AllowExitLater after a delay; a tap on the back button
    // before then does nothing.
    if (!canExit_) return;
    Exit();
    if (view) view->CloseTooltips();
  } else if (action == "CONTINUE") {
    if (view) view->CloseTooltips();
    ShowInfoDialog();
  } else if (action == "OK") {
    // With all stages done, this button replays the closing animations instead of opening the
    // photo dialog.
    if (m && m->Upgrades() && m->Upgrades()->IsEventCompleted()) {
      ShowAnimationsQueue();
    } else {
      if (view) view->CloseTooltips();
      ShowPhotoDialog();
    }
  } else if (auto buy = IndexAfter(action, "APPLY")) {
    Decorate(*buy);
  } else if (auto open = IndexAfter(action, "YES")) {
    if (DecorLearningManager* learning = screen_.learning()) learning->OnMarkerTapped(*open);
    ShowTooltipFor(*open);
  }
}

void DecorScreenMediator::ZoomOut() {
  onTap_ = nullptr;
  screen_.camera().TweenZoomIn(true, {}, nullptr);
  if (UpgradesView* view = screen_.upgradesView()) view->CloseTooltips();
}

void DecorScreenMediator::Exit() {
  if (ScreenManager* screens = UiServices::screenManager.get())
    screens->SwitchActiveScene(Constants::Scenes::RadevoLevelMapScene, true, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
}

// Shows one dialog at a time, replacing the one before it, and runs afterwards when the new one
// has closed. Callers rely on afterwards running even if no dialog could be made, since
// ShowRewardDialog frees the touches from there.
void DecorScreenMediator::Show(std::shared_ptr<IBaseDialogMediator> dialog, std::function<void()> afterwards) {
  if (dialog_) dialog_->Destroy();
  dialog_ = std::move(dialog);
  dialog_->ShowDialog();
  BaseDialog* view = dialog_->GetDialog();
  if (!view) {
    // No dialog could be made: the flow goes on as if it had been closed.
    if (afterwards) afterwards();
    return;
  }
  // The callback sits behind a shared pointer so that copies of the handler share one instance. It
  // is taken out before it is called, so a repeated event finds it empty, and the callback may
  // itself call Show.
  auto once = std::make_shared<std::function<void()>>(std::move(afterwards));
  view->onDisappearAnimationCompleted.Add([once](BaseDialog*) {
    if (auto cb = std::exchange(*once, nullptr)) cb();
  });
}

void DecorScreenMediator::ShowInfoDialog() { Show(std::make_shared<DecorInfoDialogMediator>(false), nullptr); }

void DecorScreenMediator::ShowPhotoDialog() { Show(std::make_shared<DecorPhotoDialogMediator>(manager_, false), nullptr); }

void DecorScreenMediator::ShowAnimationsQueue() {
  DialogSounds::Play(SoundKey::GladeUnlock);
  if (UpgradesView* view = screen_.upgradesView()) view->ShowAnimationsQueue();
}

// ShowTooltip reports whether the tooltip is open after the call. Open means zooming to the marker
// and arming onTap_ to zoom back out; closed means zooming out and disarming it. The first
// argument of TweenZoomIn is true for zooming out, hence the negation.
void DecorScreenMediator::ShowTooltipFor(int32_t index) {
  UpgradesView* view = screen_.upgradesView();
  Upgrade* marker = view ? view->UpgradeAt(index) : nullptr;
  if (!marker) return;
  const bool opened = view->ShowTooltip(index);
  screen_.camera().TweenZoomIn(!opened, marker->GetZoomPosition(), nullptr);
  if (opened)
    onTap_ = [this] { ZoomOut(); };
  else
    onTap_ = nullptr;
}

// Buys first and animates afterwards: the purchase is made in the manager before the first effect
// starts, and the effects only play out its result. Touches and camera stay blocked until Unblock,
// which every path through the callbacks below is meant to reach.
void DecorScreenMediator::Decorate(int32_t index) {
  const auto m = manager_.lock();
  if (!m || !m->Upgrades()) return;
  // Must be read before Buy, which can move the manager on to the next stage; the experience
  // belongs to the stage the purchase was made in.
  const int32_t stageBefore = m->Upgrades()->GetCurrentStage();
  const DecorManager::Purchase p = m->Buy(index);
  if (!p.bought) {
    Platform::Log::Info(kDecorScreenArea, "upgrade " + std::to_string(index) + " is not on offer or not covered; nothing bought");
    return;
  }
  // The purchase earns status experience by the stage it was made in.
  screen_.BookExperience(XpKeyForStage(stageBefore));
  const bool finishing = m->Links() && m->Links()->IsFinalStage(index);
  DialogSounds::Play(finishing ? SoundKey::WinCardsCount : SoundKey::BuyCards);
  onTap_ = nullptr;
  touchDisabled_ = true;
  screen_.camera().CameraFreezed = true;
  // The points drop at once and do not wait for the garden animation.
  if (DecorScreenHUD* hud = screen_.hud()) hud->UpdateCurrency(m->CurrentCollectedCurrency());
  UpgradesView* view = screen_.upgradesView();
  // The purchase is captured by value, because p is a local that is gone long before the animation
  // ends.
  auto done = [this, p] { OnDecorateEnd(p.stageCompleted, p.newPhase, p.completed, p.chest); };
  if (view)
    view->Decorate(index, done);
  else
    done();
}

void DecorScreenMediator::Unblock() {
  touchDisabled_ = false;
  screen_.camera().CameraFreezed = false;
}

// Without a chest the touches come back here, while the slider is still moving. With a chest they
// stay blocked until its dialog closes, so no second purchase can come between a full bar and its
// reward.
void DecorScreenMediator::OnDecorateEnd(bool isReward, bool isNewPhaze, bool completed, std::vector<RewardData> chest) {
  ZoomOut();
  // A completed stage: its chest is coming, and touches wait for it.
  if (isReward)
    DialogSounds::Play(SoundKey::EventGemHuntStart);
  else
    Unblock();
  ProgressSlider* slider = screen_.hud() ? screen_.hud()->_progressSlider.get() : nullptr;
  // The lambda is mutable so that it can move the chest out; a second call would pass on an empty
  // chest.
  auto next = [this, isReward, isNewPhaze, completed, chest = std::move(chest)]() mutable {
    OnSliderAnimationEnd(isReward, isNewPhaze, completed, std::move(chest));
  };
  if (slider)
    slider->AddUpgradeAnimation(std::move(next));
  else
    next();
}

// With a chest, everything that belongs to the next stage waits for the dialog to close. Without
// one, the only thing left to do is to show the upgrades of a newly reached phase.
void DecorScreenMediator::OnSliderAnimationEnd(bool isReward, bool isNewPhaze, bool completed, std::vector<RewardData> chest) {
  const auto m = manager_.lock();
  UpgradesView* view = screen_.upgradesView();
  if (isReward) {
    ShowRewardDialog(std::move(chest), [this, completed] {
      const auto decor = manager_.lock();
      // curStage_ is brought up to date here and not earlier, because ShowRewardDialog works out
      // the chest's type from the stage just completed.
      if (decor && decor->Upgrades()) {
        curPhaze_ = decor->Upgrades()->GetCurrentPhase();
        curStage_ = decor->Upgrades()->GetCurrentStage();
      }
      if (DecorScreenHUD* hud = screen_.hud()) {
        // After the last stage there is no further bar or chest to show, so both are hidden.
        // Otherwise the bar restarts for the new stage and the tooltip gets that stage's rewards.
        if (completed) {
          hud->HideOnComplete();
        } else {
          if (ProgressSlider* slider = hud->_progressSlider.get()) {
            slider->UpdateSlider(curStage_);
            slider->ShowNewReward();
          }
          if (decor && decor->StageRewards()) hud->SetBoxRewards(decor->StageRewards()->GetRewardsForStage(curStage_));
        }
      }
      if (UpgradesView* v = screen_.upgradesView()) v->ShowCurrentPhazeUpgrades();
      if (completed) ShowEventEndDialog();
    });
    return;
  }
  if (isNewPhaze && m && m->Upgrades()) {
    curPhaze_ = m->Upgrades()->GetCurrentPhase();
    if (view) view->ShowCurrentPhazeUpgrades();
  }
}

void DecorScreenMediator::ShowRewardDialog(std::vector<RewardData> chest, std::function<void()> callback) {
  // Chest types count from 1 while stages count from 0: completing stage 0 opens chest type 1.
  const int32_t chestType = curStage_ + 1;
  Show(std::make_shared<DecorChestRewardDialogMediator>(std::move(chest), chestType), [this, callback = std::move(callback)] {
    // The callback runs before Unblock, so the bar and the markers of the new stage are set before
    // touches are accepted again.
    if (callback) callback();
    Unblock();
  });
}

void DecorScreenMediator::ShowEventEndDialog() {
  Platform::Log::Info(kDecorScreenArea, "EventCompleted!");
  Show(std::make_shared<DecorPhotoDialogMediator>(manager_, false), [this] { ShowAnimationsQueue(); });
}

// A completed garden goes back to the map at once. An unfinished one stays open with a hint over
// it, and the record is marked and its listeners notified.
void DecorScreenMediator::OnTimerEnd() {
  const auto m = manager_.lock();
  if (!m) return;
  if (m->Upgrades() && m->Upgrades()->IsEventCompleted()) {
    Exit();
    return;
  }
  if (DecorUserData* record = m->Record()) {
    record->badgeDisappear = true;
    record->Notify();
  }
  if (DecorScreenHUD* hud = screen_.hud())
    hud->ShowEventOverHint(LocalizeFormat("decor_event_end_hint", "The garden's time is over."));
}

// --- the screen ---

void DecorScreen::RegisterScene(DecorScreenServices services) {
  DecorDialogTemplates::Register();
  auto& scenes = Platform::Engine::Current().Scenes();
  // A second call leaves the registered factory in place, along with the services it copied;
  // services passed later are not taken up.
  if (scenes.IsRegistered(kSceneName)) return;
  scenes.Register(kSceneName, [services](Platform::Scene&) {
    auto root = SceneObject::Create(kSceneName);
    auto* screen = root->AddComponent<DecorScreen>();
    screen->services_ = services;
    screen->MakeOwnUi(*root);
  });
}

UpgradesView* DecorScreen::upgradesView() const { return view_.get(); }

// Asks the provider on each call instead of keeping the manager, so the result may be null and
// callers must check it.
std::shared_ptr<DecorManager> DecorScreen::Decor() const { return services_.decor ? services_.decor() : nullptr; }

// Builds the screen in an order that matters: garden, HUD, camera, guide, then the view's content,
// and last the values the HUD shows. Each early failure sets IsInitBroken, on which DelayStart and
// Update stop, and returns to the map.
Platform::Routine DecorScreen::Init() {
  {
    auto base = BaseScreen::Init();
    co_await base;
  }
  SceneObject* uiObject = ShowOwnUi();
  if (!uiObject) co_return;
  SceneObject& ui = *uiObject;
  // A visit after an earlier one builds anew.
  if (SceneObject* old = gardenHolder_.get()) SceneObject::Destroy(old);
  if (DecorScreenHUD* old = hud_.get()) SceneObject::Destroy(&old->gameObject());
  const auto decor = Decor();
  if (!decor || !decor->Upgrades() || !decor->Config() || !decor->Config()->IsUsable() || !decor->Record()) {
    IsInitBroken = true;
    Platform::Log::Error(kDecorScreenArea,
                         "Fail to create decor: no running garden with a usable configuration; back to the map");
    co_await BackToTheMap();
    co_return;
  }
  auto holder = FT::Ui(&ui, "GardenHolder");
  FT::Stretch(*holder);
  FT::Shape(*holder, {0.18f, 0.42f, 0.18f, 1}, 0, false);
  gardenHolder_ = holder->handle();
  UpgradesView* view = UpgradesView::Build(*holder, decor->SkinName());
  if (!view) {
    // The run's skin is one this game cannot draw: the run goes on in the garden's skin, which the
    // next visit shows; this one goes back to the map.
    IsInitBroken = true;
    Platform::Log::Error(kDecorScreenArea, decor->BrokenSkinReport("the skin's garden cannot be drawn"));
    decor->FallBackToGardenSkin();
    SceneObject::Destroy(holder.get());
    gardenHolder_.reset();
    co_await BackToTheMap();
    co_return;
  }
  view_ = SceneObject::HandleOf(view);
  DecorScreenHUD* hud = DecorScreenHUD::Build(ui);
  hud_ = SceneObject::HandleOf(hud);

  // A fresh controller drops position and zoom left from an earlier visit. The sizes of background
  // and screen are set before Start.
  camera_ = DecorScreenCameraController{};
  camera_.SetBackground(DecorGardenLooks::kWidth, DecorGardenLooks::kHeight);
  if (auto* rect = ui.GetComponent<Platform::RectTransform>()) camera_.SetScreen(rect->rect().width, rect->rect().height);
  camera_.Start({0, 0, 0});

  const std::weak_ptr<DecorManager> weak = decor;
  learning_ = std::make_unique<DecorLearningManager>(decor, hud);
  // Added before the view is initialised below, so markers created there are not missed. The HUD
  // and the guide must exist by then, as the handler uses both. It holds the manager weakly, so
  // the view does not keep it alive.
  view->OnUpgradeCreated.Add([this, weak = std::weak_ptr<DecorManager>(decor)](Upgrade* upgrade) {
    if (DecorScreenHUD* h = hud_.get()) h->SubscribeButtons(upgrade->Buttons());
    // The guide's tasks wait for the markers of upgrades 0 and 1; the one made first wins.
    const auto m = weak.lock();
    if (!m || !learning_ || upgrade->index() > 1) return;
    const Knowledge task = upgrade->index() == 0 ? Knowledge::DECOR_FIRST_TASK : Knowledge::DECOR_SECOND_TASK;
    // A task already learned is not shown again, and none starts while another is in process.
    if (m->IsLearned(task) || learning_->GetKnowledgeInProcess() != Knowledge::NONE) return;
    camera_.CameraFreezed = true;
    learning_->Show(task, upgrade->index());
    m->SendLearning(std::string(KnowledgeName(task)));
  });
  view->Init(decor->Upgrades(), decor->Links(), decor->SkinName());
  view->SetDecorated(decor->Record()->stagesBought);
  view->ShowCurrentPhazeUpgrades();

  // The market's icons and the coin counter play on the main queue, which this screen's effects
  // play while it is open.
  ActionManager* queue = UiServices::mainActionManager.get();
  hud->InjectInto(queue, services_.ledger ? services_.ledger() : nullptr, services_.profile ? services_.profile() : nullptr);
  if (fxAnimationManager_) fxAnimationManager_->Destroy();
  // Replaces the effects of an earlier visit, which the line above has shut down first. Without a
  // main queue the new manager is created but not initialised.
  fxAnimationManager_ = std::make_unique<FXAnimationManager>(nullptr, std::make_shared<FXAnimationFactory>(HostOf(this)));
  if (queue) fxAnimationManager_->Init(*queue);
  hud->SubscribeButtons();
  if (ProgressSlider* slider = hud->_progressSlider.get()) {
    // Set before InitSlider, which reads it at once. The slider asks anew each time, so it sees
    // purchases made since; if the manager or its configuration is gone it shows an empty bar.
    slider->values = [weak](int32_t stage) {
      const auto m = weak.lock();
      if (!m || !m->Config()) return ProgressSlider::Values{};
      return ProgressSlider::ValuesFor(m->Config()->upgradesCountForStage, BoughtCount(*m), stage);
    };
    slider->InitSlider(decor->Upgrades()->GetCurrentStage());
  }
  hud->UpdateCurrency(decor->CurrentCollectedCurrency());
  hud->UpdateTime(decor->GetCurrentMetaGameEventTimer());
  if (decor->StageRewards()) hud->SetBoxRewards(decor->StageRewards()->GetRewardsForStage(decor->Upgrades()->GetCurrentStage()));
  if (decor->Upgrades()->IsEventCompleted()) hud->HideOnComplete();
  // Places the garden before the first frame is drawn, as LateUpdate does nothing until the screen
  // counts as initialised.
  ApplyCamera();
  co_await Platform::NextFrame{};
}

Platform::Routine DecorScreen::BackToTheMap() {
  co_await Platform::Seconds{0.2f};
  if (ScreenManager* screens = UiServices::screenManager.get())
    screens->SwitchActiveScene(Constants::Scenes::RadevoLevelMapScene, true, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
}

Platform::Routine DecorScreen::AllowExitLater() {
  co_await Platform::Seconds{DecorScreenMediator::EXIT_DISABLE_TIME};
  // The mediator may have been destroyed during the wait.
  if (mediator_) mediator_->AllowExit();
}

// Runs at the end of the frame. The screen counts as initialised even when Init failed, but then
// neither the mediator nor the effects are started, nor is the screen opened.
Platform::Routine DecorScreen::DelayStart() {
  co_await Platform::EndOfFrame{};
  SetInitialized(true);
  if (IsInitBroken) co_return;
  if (ActionManager* actions = UiServices::mainActionManager.get()) actions->Start(false);
  if (fxAnimationManager_) fxAnimationManager_->Start();
  // From here on button actions are handled. The lock is lifted a little later, at the end of
  // Show.
  mediator_ = std::make_unique<DecorScreenMediator>(*this, Decor());
  exitRoutine_.Stop();
  exitRoutine_ = StartRoutine(AllowExitLater(), "DecorScreen.AllowExit");
  Show();
}

void DecorScreen::Show() {
  BaseScreen::Show();
  DialogFramework::SendAnalytics(OpenDialogEvent(kSceneName, false, DialogFramework::ActiveSceneName()));
  Platform::Log::Info(kDecorScreenArea, "the garden opens");
  LockUI(false);
}

// Moves and scales the whole garden to match the camera. The markers are children that would grow
// with it, so they get the same scale to work against.
void DecorScreen::ApplyCamera() {
  UpgradesView* view = view_.get();
  if (!view) return;
  const float s = camera_.scale();
  if (auto* rect = view->gameObject().GetComponent<Platform::RectTransform>())
    rect->SetAnchoredPosition({camera_.position().x, camera_.position().y});
  view->gameObject().transform().SetLocalScale({s, s, 1});
  view->KeepMarkersScreenSize(s);
}

// Feeds the camera with touches and scrolling, and follows the event's clock. It leaves the
// garden's transform alone; LateUpdate applies the camera after this step.
void DecorScreen::Update() {
  if (!Initialized() || IsInitBroken || !view_.get()) return;
  Platform::Canvas* canvas = uiRoot_.get();
  // Input comes in screen pixels while the camera works in canvas units. With a scale factor of 2,
  // a touch at 800, 600 becomes 400, 300. A missing canvas or a factor of zero counts as 1, which
  // avoids a division by zero.
  const float k = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  if (canvas)
    if (auto* rect = canvas->gameObject().GetComponent<Platform::RectTransform>())
      camera_.SetScreen(rect->rect().width, rect->rect().height);
  Platform::Input& input = Platform::Input::Current();
  // A dialog over the garden (its own, or the market opened from the HUD) takes the touches.
  const DialogsManager* dialogs = UiServices::dialogsManager.get();
  const bool dialogShown = (mediator_ && mediator_->shownDialog() && mediator_->shownDialog()->GetDialog() &&
                            mediator_->shownDialog()->GetDialog()->gameObject().activeInHierarchy()) ||
                           (dialogs && dialogs->IsAnyActiveDialogAvailable());
  const DecorScreenHUD* hud = hud_.get();
  std::vector<Platform::Touch> touches;
  if (input.touchCount() == 0) panning_ = false;
  for (const auto& t : input.touches()) {
    // The decision to pan is made once, when the first finger goes down, and holds until all
    // fingers are up. A drag begun on the HUD thus never moves the garden, even after it slides
    // off, and one begun on the garden goes on across the HUD.
    if (t.phase == Platform::TouchPhase::Began && touches.empty() && t.fingerId == input.touches().front().fingerId)
      panning_ = !locked_ && !dialogShown && !(hud && hud->IsOver(t.position));
    Platform::Touch c = t;
    c.position = t.position * (1 / k);
    c.deltaPosition = t.deltaPosition * (1 / k);
    c.startPosition = t.startPosition * (1 / k);
    touches.push_back(c);
  }
  // Step still runs with no touches, so the camera keeps getting its time step.
  if (!panning_) touches.clear();
  Platform::Vector2 scroll = input.scrollDelta();
  const Platform::Vector2 at = input.scrollPosition();
  // Scrolling has no start to remember, so its position is tested anew each frame.
  if (locked_ || dialogShown || (hud && hud->IsOver(at))) scroll = {0, 0};
  camera_.Step(touches, scroll, at * (1 / k), Platform::Engine::Current().time().deltaTime);
  // The run's time left, once a second; its end while the screen is open.
  if (const auto decor = Decor()) {
    const int64_t left = decor->GetCurrentMetaGameEventTimer();
    if (left != lastSecond_) {
      // Fires on the step from a positive time to zero or below, so 1 to 0 ends the run, while 0
      // to -1 does not end it again. A first reading that is already zero does not count as an end
      // seen here.
      if (lastSecond_ > 0 && left <= 0 && mediator_) mediator_->OnTimerEnd();
      lastSecond_ = left;
      if (DecorScreenHUD* h = hud_.get()) h->UpdateTime(left);
    }
  }
}

void DecorScreen::LateUpdate() {
  if (Initialized() && !IsInitBroken) ApplyCamera();
}

DecorScreen::~DecorScreen() = default;

// Takes the screen apart from the users down to what they use: routine, effects and mediator go
// before the view and the HUD they call into.
void DecorScreen::Destroy() {
  exitRoutine_.Stop();
  if (fxAnimationManager_) fxAnimationManager_->Destroy();
  fxAnimationManager_.reset();
  // The mediator exists only if DelayStart got as far as opening the screen, so the closing event
  // is not sent for a visit that failed in Init.
  if (mediator_) {
    DialogFramework::SendAnalytics(CloseDialogEvent(kSceneName, false, TimeOpened()));
    mediator_.reset();
  }
  if (UpgradesView* view = view_.get()) view->Destroy();
  if (learning_) learning_->Destroy();
  learning_.reset();
  if (DecorScreenHUD* hud = hud_.get()) {
    // The subscriptions call into the HUD object, so they are dropped before it is destroyed.
    hud->ReleaseButtons();
    if (GUICoinsCounterManager* counter = hud->_coinsCounter.get()) counter->Destroy();
    SceneObject::Destroy(&hud->gameObject());
  }
  if (SceneObject* holder = gardenHolder_.get()) SceneObject::Destroy(holder);
  hud_.reset();
  view_.reset();
  gardenHolder_.reset();
  // Cleared so that a failed visit does not block the next one.
  IsInitBroken = false;
  BaseScreen::Destroy();
  // The canvas is switched off and not destroyed, while the garden and the HUD inside it are built
  // anew on each visit.
  if (Platform::Canvas* canvas = uiRoot_.get()) canvas->gameObject().SetActive(false);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DecorScreen)

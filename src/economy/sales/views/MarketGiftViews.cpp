/*
 * Lets the player take a gift for a purchase and lists the gifts a sale holds.
 * ShowMarketGiftRewardDialog packs the gifts and the one already chosen into the dialog's data and
 * queues it; whichever box is tapped shows that chosen gift. The tap goes through the mediator to
 * MarketGiftManager, and the collect button then grants the gift, reports it to the manager and
 * closes the dialog. A pending gift comes back through MarketGiftPendingRewardPresenter, with its
 * box already open. The information dialog shows received and coming gifts with the time left, and
 * closes itself when the time is over.
 */
#include "economy/sales/views/MarketGiftViews.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "economy/ShowMarket.h"
#include "economy/market/MarketGiftWidget.h"
#include "economy/market/MarketServices.h"
#include "economy/sales/MarketGift.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kMarketGiftViewsArea = "MARKET GIFT:";
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
constexpr Platform::Color kMarketGiftViewsText{0.29f, 0.18f, 0.07f, 1};

using FrameworkTemplates::SetText;

// Lays the shown members of a row out side by side, `step` apart, centred in their parent.
void CenterRow(const std::vector<SceneObject*>& shown, float step) {
  // The row is centred on x 0: four members 220 apart start at -330 and go on to -110, 110 and
  // 330. The size is tested before 1 is taken off because size_t wraps below zero. Each member
  // keeps its own y.
  const float first = -step * 0.5f * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
  for (size_t k = 0; k < shown.size(); ++k)
    if (auto* rect = shown[k]->GetComponent<Platform::RectTransform>())
      rect->SetAnchoredPosition({first + step * static_cast<float>(k), rect->anchoredPosition().y});
}

void SetColor(const Platform::Handle<SceneObject>& plate, Platform::Color color) {
  if (SceneObject* o = plate.get())
    if (auto* image = o->GetComponent<Platform::Image>()) image->SetColor(color);
}

Platform::TextLabel* CloseButton(SceneObject& panel, const RM::ObjectTemplate& t, float w, float h) {
  DialogButton* close = FT::MakeButton(panel, "CLOSE", w * 0.5f - 70, h * 0.5f - 70, 100, 100,
                                       t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  auto* label = close->gameObject().GetComponentInChildren<Platform::TextLabel>();
  if (label) label->SetText("X");
  return label;
}

// The gift dialog: the title, a line that tells the player to pick a box, a row of boxes and the
// collect button that comes once a box is open. There is no way out but taking the gift.
std::shared_ptr<SceneObject> BuildMarketGiftRewardDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<MarketGiftRewardDialog>();
  const float w = t.Float("width", 940, 200, 2000);
  const float h = t.Float("height", 820, 200, 3000);
  if (f.title)
    f.title->SetText(Corvanta::Core::Utils::LocalizeFormat("market_gift_reward_title", "A gift for your purchase", {}));
  if (f.text) f.text->SetText("");
  auto description = FT::Ui(f.panel.get(), "Description");
  FT::Place(*description, 0, h * 0.26f, w - 100, 80);
  FT::Label(*description, Corvanta::Core::Utils::LocalizeFormat("market_gift_reward_text", "Pick a box", {}), 36,
            kMarketGiftViewsText, false);
  view->description = description->handle();
  const int32_t count = t.Int("boxes", 4, 1, 8);
  const float gap = 20;
  // The row keeps 40 free at each side. With a width of 940 and four boxes, a box is (940 - 80 -
  // 60) / 4 = 200 wide, and the centres lie at -330, -110, 110 and 330.
  const float boxW = (w - 80 - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  const float boxH = h * 0.36f;
  for (int32_t i = 0; i < count; ++i) {
    const float x = -w * 0.5f + 40 + boxW * 0.5f + static_cast<float>(i) * (boxW + gap);
    Platform::TextLabel* label = nullptr;
    DialogButton* button = FT::MakeButton(*f.panel, "Box" + std::to_string(i + 1), x, h * 0.0f, boxW, boxH,
                                          t.ColorValue("boxColor", {0.86f, 0.36f, 0.32f, 1}), 30, &label);
    // A gift's line is long for a box: it wraps over the box's face.
    if (label) {
      label->SetWrap(true);
      label->gameObject().GetComponent<Platform::RectTransform>()->StretchToParent(10, 10, 10, 10);
    }
    // The pick comes through the GiftBox's own listener on the button; the mediator ignores an
    // action named "Box1" and the like.
    auto* box = button->gameObject().AddComponent<GiftBox>();
    box->button = SceneObject::HandleOf(button);
    box->label = SceneObject::HandleOf(label);
    box->plate = button->gameObject().handle();
    view->boxes.push_back(SceneObject::HandleOf(box));
  }
  // The same spacing as above, so CenterRow leaves a full row where it was built (200 + 20 = 220).
  view->rowStep = boxW + gap;
  Platform::TextLabel* collect = nullptr;
  DialogButton* apply = FT::MakeButton(*f.panel, MarketGiftRewardDialog::kApply, 0, -h * 0.5f + 100, 380, 120,
                                       t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}), 44, &collect);
  if (collect) collect->SetText(Corvanta::Core::Utils::LocalizeFormat("market_gift_collect", "Collect", {}));
  view->collectButton = apply->gameObject().handle();
  return f.root;
}

// The information dialog: the title, the time left, one plate per gift and the button to the market.
std::shared_ptr<SceneObject> BuildMarketGiftDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<MarketGiftDialog>();
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 860, 200, 3000);
  if (f.title) f.title->SetText(Corvanta::Core::Utils::LocalizeFormat("market_gift_title", "Gifts for purchases", {}));
  // The frame's own text would sit behind the gifts: the line has its place under the title.
  if (f.text) f.text->SetText("");
  auto line = FT::Ui(f.panel.get(), "Description");
  FT::Place(*line, 0, h * 0.3f, w - 100, 60);
  FT::Label(*line, Corvanta::Core::Utils::LocalizeFormat("market_gift_text", "Every purchase in the market opens a gift", {}), 32,
            kMarketGiftViewsText, false);
  auto timer = FT::Ui(f.panel.get(), "Timer");
  FT::Place(*timer, 0, h * 0.19f, w - 100, 60);
  view->timerText = SceneObject::HandleOf(FT::Label(*timer, "", 40, {0.8f, 0.25f, 0.2f, 1}, true));
  const int32_t count = t.Int("gifts", 4, 1, 8);
  const float gap = 16;
  // With a width of 900 and four gifts a plate is (900 - 80 - 48) / 4 = 193 wide, so the row's
  // step is 209 and the first centre is at -313.5.
  const float plateW = (w - 80 - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  for (int32_t i = 0; i < count; ++i) {
    const float x = -w * 0.5f + 40 + plateW * 0.5f + static_cast<float>(i) * (plateW + gap);
    auto plate = FT::Ui(f.panel.get(), "Gift" + std::to_string(i + 1));
    FT::Place(*plate, x, -h * 0.08f, plateW, h * 0.26f);
    FT::Shape(*plate, {1, 0.9f, 0.62f, 1}, 20, false);
    auto text = FT::Ui(plate.get(), "Text");
    FT::Stretch(*text, 6, 6, 6, 6);
    MarketGiftDialog::Placeholder p;
    p.root = plate->handle();
    p.label = SceneObject::HandleOf(FT::Label(*text, "", 28, kMarketGiftViewsText, true));
    view->placeholders.push_back(p);
  }
  view->rowStep = plateW + gap;
  CloseButton(*f.panel, t, w, h);
  FT::KeepTitleClearOfCorner(f, w, 130);
  Platform::TextLabel* yes = nullptr;
  FT::MakeButton(*f.panel, MarketGiftDialog::kYes, 0, -h * 0.5f + 100, 380, 120,
                 t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}), 44, &yes);
  if (yes) yes->SetText(Corvanta::Core::Utils::LocalizeFormat("market_gift_to_market", "To the market", {}));
  return f.root;
}
}  // namespace

// The count goes in twice: as formatted text for the {0} and as a number that chooses the plural
// form. Only coins get the money format. Three undos with the English text read "3 undos".
std::string MarketGiftText(const RewardData& gift) {
  const std::vector<std::string> count{gift.RewardType == RewardTypes::coins
                                           ? Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(gift.Count)
                                           : std::to_string(gift.Count)};
  // One undo, two undos: each text in the form its count takes.
  const auto text = [&](const char* key, const char* english) {
    return Corvanta::Core::Utils::LocalizeCountFormat(key, english, gift.Count, count);
  };
  switch (gift.RewardType) {
    case RewardTypes::coins: return text("market_gift_coins", "{0} coins");
    case RewardTypes::freeWildCard: return text("market_gift_wild_cards", "{0} wild cards");
    case RewardTypes::freeExtraCards: return text("market_gift_extra_cards", "{0} extra cards");
    case RewardTypes::freeUndo: return text("market_gift_undos", "{0} undos");
    // A type without a text of its own still gets a line: the count and the type's name, not
    // localized.
    default: return count.front() + " " + std::string(RewardTypeName(gift.RewardType));
  }
}

void RegisterMarketGiftTemplates() {
  RM::ObjectTemplates::Register("Dialog", MarketGiftRewardDialog::kClassName, BuildMarketGiftRewardDialog);
  RM::ObjectTemplates::Register("Dialog", MarketGiftDialog::kClassName, BuildMarketGiftDialog);
}

// ---- a gift box ----

void GiftBox::Init(std::function<void(GiftBox&)> clickCallback, const RewardData& reward) {
  // The callback is replaced at each Init, but the listener is added once: the reward dialog calls
  // Init again when it is shown again, and a second listener would answer one tap twice. A null
  // callback makes the box deaf to taps.
  clickCallback_ = std::move(clickCallback);
  if (DialogButton* b = button.get(); b && !click_)
    click_ = b->OnClicked.Add([h = SceneObject::HandleOf(this)](const std::string&) {
      GiftBox* box = h.get();
      if (box && box->clickEnabled_ && box->clickCallback_) box->clickCallback_(*box);
    });
  SetGiftItem(reward);
}

// Closes the box again. As Init ends here, a box that should stand open needs its ShowSelected or
// ShowReceived after Init, not before.
void GiftBox::SetGiftItem(const RewardData& reward) {
  reward_ = reward;
  state_ = State::Closed;
  Draw();
}

// The flag is kept beside the button's own state and the listener tests it, so a click that still
// arrives while taps are off does nothing.
void GiftBox::EnableClick(bool enable) {
  clickEnabled_ = enable;
  if (DialogButton* b = button.get())
    if (Platform::Button* pressable = b->button()) pressable->SetInteractable(enable);
}

// The gift given here replaces the one from Init, so a tapped box can open on a gift other than
// the one it was dealt.
void GiftBox::ShowSelected(const RewardData& reward) {
  reward_ = reward;
  state_ = State::Selected;
  Draw();
}

void GiftBox::ShowUnselected(const RewardData& reward) {
  reward_ = reward;
  state_ = State::Unselected;
  Draw();
}

void GiftBox::ShowReceived(const RewardData& reward) {
  reward_ = reward;
  state_ = State::Received;
  Draw();
}

// A closed box shows a question mark; an open one its gift, bright when it is the player's.
void GiftBox::Draw() {
  switch (state_) {
    case State::Closed:
      SetText(label, "?");
      SetColor(plate, {0.86f, 0.36f, 0.32f, 1});
      break;
    case State::Selected:
      SetText(label, MarketGiftText(reward_));
      SetColor(plate, {1, 0.85f, 0.3f, 1});
      break;
    case State::Unselected:
    case State::Received:
      SetText(label, MarketGiftText(reward_));
      SetColor(plate, {0.72f, 0.7f, 0.66f, 1});
      break;
  }
}

// May run twice: click_ is 0 after the first time. A later Init then adds the listener anew.
void GiftBox::Destroy() {
  clickCallback_ = nullptr;
  if (DialogButton* b = button.get(); b && click_) b->OnClicked.Remove(click_);
  click_ = 0;
}

// ---- the gift dialog ----

void MarketGiftRewardDialog::Play(const std::string& clip) { lastClip_ = clip; }

// Turning taps on reaches only boxes marked Available; received gifts and the pending one stay
// closed to taps. Available must therefore be set before the call.
void MarketGiftRewardDialog::EnableBoxClicks(bool enable) {
  for (const auto& h : boxes)
    if (GiftBox* box = h.get()) box->EnableClick(enable && box->Available);
}

void MarketGiftRewardDialog::Show() {
  TypedBaseDialog::Show();
  const Data& d = data();
  // OnBoxClick refuses a tap while a box is selected, so a dialog shown again must forget the last
  // pick.
  selected_ = {};
  for (const auto& h : boxes)
    if (GiftBox* box = h.get()) box->Available = false;
  EnableBoxClicks(false);
  if (SceneObject* c = collectButton.get()) c->SetActive(false);
  if (d.showPendingReward) {
    // The gift was picked before: its box stands open with the collect button.
    for (size_t i = 0; i < boxes.size(); ++i)
      if (GiftBox* box = boxes[i].get()) {
        box->gameObject().SetActive(i == 0);
        if (i == 0) {
          // Init closes the box, so ShowSelected has to follow it. With no callback the box takes
          // no tap.
          box->Init(nullptr, d.currentReward);
          box->ShowSelected(d.currentReward);
          // No tap will select a box here, and the mediator refuses to collect without a selected
          // one, so it is set by hand.
          selected_ = boxes[i];
        }
      }
    if (GiftBox* box = selected_.get()) CenterRow({&box->gameObject()}, rowStep);
    if (SceneObject* o = description.get()) o->SetActive(false);
    if (SceneObject* c = collectButton.get()) c->SetActive(true);
    Play(SHOW_COLLECT_BUTTON);
    return;
  }
  // The gifts received stand first, open and grey; the boxes after them hold the gifts to come.
  size_t i = 0;
  // Both loops count on with the same i. With four boxes, one gift received and three to come, box
  // 0 is grey and boxes 1 to 3 can be tapped. Gifts beyond the last box are not shown.
  for (const RewardData& r : d.rewardsReceived) {
    if (i >= boxes.size()) break;
    if (GiftBox* box = boxes[i].get()) {
      box->gameObject().SetActive(true);
      box->Init(nullptr, r);
      box->ShowReceived(r);
      box->Available = false;
    }
    ++i;
  }
  for (const RewardData& r : d.rewardsNotReceived) {
    if (i >= boxes.size()) break;
    if (GiftBox* box = boxes[i].get()) {
      box->gameObject().SetActive(true);
      box->Init(
          [h = SceneObject::HandleOf(this)](GiftBox& clicked) {
            if (MarketGiftRewardDialog* dialog = h.get()) dialog->OnBoxClick(clicked);
          },
          r);
      box->Available = true;
    }
    ++i;
  }
  for (; i < boxes.size(); ++i)
    if (GiftBox* box = boxes[i].get()) box->gameObject().SetActive(false);
  // Only active boxes take a place, so three boxes 220 apart stand at -220, 0 and 220 with no gap
  // for the hidden one.
  std::vector<SceneObject*> shown;
  for (const auto& h : boxes)
    if (GiftBox* box = h.get(); box && box->gameObject().activeSelf()) shown.push_back(&box->gameObject());
  CenterRow(shown, rowStep);
  if (SceneObject* o = description.get()) o->SetActive(true);
  // The clip's name ends in the number of gifts still to come: three gifts add "3". Play only
  // records the name.
  Play(SHOW_GIFTS + std::to_string(d.rewardsNotReceived.size()));
  // The boxes open to taps once their clip has shown them; the drawn looks have no clip to wait for.
  EnableBoxClicks(true);
}

void MarketGiftRewardDialog::OnBoxClick(GiftBox& clicked) {
  // One pick per showing: the first tap sets selected_, and later taps end here.
  if (selected_.get()) return;
  EnableBoxClicks(false);
  selected_ = SceneObject::HandleOf(&clicked);
  const Data& d = data();
  clicked.ShowSelected(d.currentReward);
  // The other boxes show the gifts the player did not get this time.
  std::vector<RewardData> others;
  // Left out by type, not by place: with coins, undos and wild cards to come and undos won, the
  // other two boxes get coins and wild cards in that order. Two entries of the won type would both
  // be left out.
  for (const RewardData& r : d.rewardsNotReceived)
    if (r.RewardType != d.currentReward.RewardType) others.push_back(r);
  size_t next = 0;
  for (const auto& h : boxes) {
    GiftBox* box = h.get();
    if (!box || box == &clicked || !box->Available) continue;
    if (next < others.size()) box->ShowUnselected(others[next++]);
  }
  if (others.empty())
    if (SceneObject* o = description.get()) o->SetActive(false);
  if (SceneObject* c = collectButton.get()) c->SetActive(true);
  Play(SHOW_COLLECT_BUTTON);
  // Sent last, when the dialog already shows the pick; the mediator passes it to OnRewardSelected
  // and leaves the dialog open.
  InvokeAction(GIFT_SELECTED_ACTION);
}

// The manager is kept as a plain pointer, so it has to outlive the mediator. Either function may
// be empty.
MarketGiftRewardDialogMediator::MarketGiftRewardDialogMediator(MarketGiftManager& manager, MarketGiftRewardDialog::Data data,
                                                               Grant grant, InOneWrite inOneWrite)
    : manager_(&manager), data_(std::move(data)), grant_(std::move(grant)), inOneWrite_(std::move(inOneWrite)) {}

// Empty once the gift was applied, so a second press of the button grants nothing.
std::vector<RewardData> MarketGiftRewardDialogMediator::GetRewards() const {
  if (applied_ || data_.currentReward.RewardType == RewardTypes::none) return {};
  return {data_.currentReward};
}

void MarketGiftRewardDialogMediator::ActionHandler(const std::string& action) {
  if (action == MarketGiftRewardDialog::GIFT_SELECTED_ACTION) {
    manager_->OnRewardSelected();
    return;
  }
  if (action != MarketGiftRewardDialog::kApply) return;
  // Collecting needs an open box: before the pick the button is not there to press.
  MarketGiftRewardDialog* view = Dialog();
  if (!view || !view->SelectedBox()) return;
  const std::vector<RewardData> rewards = GetRewards();
  if (!rewards.empty()) {
    // Set before the grant runs, so a press that comes in the middle of it finds no rewards left.
    applied_ = true;
    // The grant and the manager's record go into one call so that inOneWrite_ can wrap both. The
    // lambda holds local variables by reference, so the wrapper must run it before it returns.
    const auto book = [&] {
      if (grant_) grant_(rewards);
      manager_->OnApplyRewards(rewards);
    };
    if (inOneWrite_)
      inOneWrite_(book);
    else
      book();
  }
  CloseDialog();
}

void ShowMarketGiftRewardDialog(MarketGiftManager& manager, const BaseSale& sale, const RewardData& gift, bool pending,
                                std::function<void()> closed, MarketGiftRewardDialogMediator::Grant grant,
                                MarketGiftRewardDialogMediator::InOneWrite inOneWrite) {
  ActionManager* queue = MarketServices::MainQueue();
  // The closed callback also runs when no dialog can be shown, so a caller waiting for the end
  // goes on.
  if (!queue || !sale.marketGiftData) {
    Platform::Log::Warning(kMarketGiftViewsArea, "no queue to show the gift on; it waits in the sale's record");
    if (closed) closed();
    return;
  }
  MarketGiftRewardDialog::Data data;
  data.rewardsNotReceived = MarketGifts::NotReceived(*sale.marketGiftData);
  data.rewardsReceived = sale.marketGiftData->receivedRewards;
  data.currentReward = gift;
  data.showPendingReward = pending;
  ShowDialogAnimation::Data show;
  show.mediator =
      std::make_shared<MarketGiftRewardDialogMediator>(manager, std::move(data), std::move(grant), std::move(inOneWrite));
  // The caller hears of the end when the dialog has gone, not when the gift is granted.
  show.onDisappearCallback = std::move(closed);
  show.debugFrom = "MarketGiftManager";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

// ---- the information dialog ----

void MarketGiftDialog::Show() {
  // Fills the plates and the timer before the base class shows the dialog, so it does not appear
  // with old contents.
  const Data& d = data();
  size_t i = 0;
  const auto place = [&](const RewardData& gift, bool received) {
    if (i >= placeholders.size()) return;
    Placeholder& p = placeholders[i++];
    if (SceneObject* o = p.root.get()) {
      o->SetActive(true);
      if (auto* image = o->GetComponent<Platform::Image>())
        image->SetColor(received ? Platform::Color{0.78f, 0.76f, 0.72f, 1} : Platform::Color{1, 0.9f, 0.62f, 1});
    }
    SetText(p.label, MarketGiftText(gift));
    p.clip = received ? IDLE_INACTIVE : IDLE;
  };
  for (const RewardData& r : d.MarketGiftsData.receivedRewards) place(r, true);
  for (const RewardData& r : MarketGifts::NotReceived(d.MarketGiftsData)) place(r, false);
  std::vector<SceneObject*> shown;
  for (size_t k = 0; k < i; ++k)
    if (SceneObject* o = placeholders[k].root.get()) shown.push_back(o);
  CenterRow(shown, rowStep);
  for (; i < placeholders.size(); ++i)
    if (SceneObject* o = placeholders[i].root.get()) o->SetActive(false);
  // Tick waits a second before its first update, so the time is drawn here. A sale already over
  // has its dialog closed on that first tick.
  UpdateTimer(d.secondsLeft ? d.secondsLeft() : 0);
  tick_.Stop();
  tick_ = StartRoutine(Tick(), "MarketGiftDialog.Tick");
  TypedBaseDialog::Show();
}

void MarketGiftDialog::Hide() {
  tick_.Stop();
  TypedBaseDialog::Hide();
}

void MarketGiftDialog::UpdateTimer(int64_t seconds) { SetText(timerText, MarketGiftTimerText(seconds)); }

Platform::Routine MarketGiftDialog::Tick() {
  for (;;) {
    co_await Platform::RealSeconds{1};
    const int64_t left = data().secondsLeft ? data().secondsLeft() : 0;
    UpdateTimer(left);
    // The sale is over: so is its dialog.
    if (left <= 0) {
      RequestToClose(false);
      co_return;
    }
  }
}

MarketGiftDialogMediator::MarketGiftDialogMediator(SaleAccess access, bool autoOpen) : access_(std::move(access)) {
  AutoShow = autoOpen;
  // The sale is copied here, so the name and the analytics stay those of the sale the dialog was
  // opened for, while the time is asked from the manager at each call. Without a manager sale_
  // keeps its default values.
  if (BaseSaleManager* m = access_.Manager()) sale_ = m->CurrentSale();
  if (sale_.marketGiftData) data_.MarketGiftsData = *sale_.marketGiftData;
  data_.secondsLeft = [access = access_]() -> int64_t {
    BaseSaleManager* m = access.Manager();
    return m ? std::max<int64_t>(0, m->GetCurrentMetaGameEventTimer()) : 0;
  };
}

MarketGiftDialogMediator::~MarketGiftDialogMediator() = default;

void MarketGiftDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  // The hook needs the dialog, so it comes after the base class has shown it. ShowForcedDialog
  // does the same for its own way in.
  close_.Hook(Dialog(), kMarketGiftViewsArea, MarketGiftDialog::kClassName);
}

void MarketGiftDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  close_.Hook(Dialog(), kMarketGiftViewsArea, MarketGiftDialog::kClassName);
}

// "YES" goes to the market; every action closes the dialog.
void MarketGiftDialogMediator::ActionHandler(const std::string& action) {
  if (action == MarketGiftDialog::kYes)
    if (ActionManager* queue = MarketServices::MainQueue()) {
      ShowMarket::Data market;
      market.from = sale_.kind;
      queue->AddAction(std::make_shared<FXAction>(std::any(std::move(market)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
    }
  CloseDialog();
}

std::string MarketGiftDialogMediator::GetAnalyticsContext() const {
  // Ordered JSON keeps the fields in the order written. Counts and minutes go as text, so 120
  // minutes become "120". Two gifts of one type share a key, and the later count stays.
  nlohmann::ordered_json context = nlohmann::ordered_json::object();
  context["saleType"] = sale_.kind;
  context["time"] = std::to_string(sale_.totalTimeInMinutes);
  if (sale_.marketGiftData)
    for (const RewardData& r : sale_.marketGiftData->rewards)
      context[std::string(RewardTypeName(r.RewardType))] = std::to_string(r.Count);
  return context.dump();
}

void MarketGiftDialogMediator::SendOpenDialogEvent() {
  MarketServices::Send(
      OpenDialogEvent(MarketGiftDialog::kClassName, AutoShow, sale_.kind + "Dialog", std::nullopt, GetAnalyticsContext()));
}

void MarketGiftDialogMediator::Destroy() {
  // Released before the base class's own teardown, as the hook was set on the dialog.
  close_.Unhook();
  BaseDialogMediator::Destroy();
}

// ---- the pending gift on the map ----

MarketGiftPendingRewardPresenter::MarketGiftPendingRewardPresenter(Platform::Handle<CommonSaleManager> module)
    : module_(std::move(module)) {
  SetCanAutoshow(true);
}

bool MarketGiftPendingRewardPresenter::NeedToAutoshow() {
  CommonSaleManager* m = module_.get();
  // The gift part is asked last, after the manager is known to exist and be initialized. A
  // presenter already shown does not ask again.
  return m && m->IsInitialized() && !WasShown() && m->marketGift().NeedShowRewardDialog();
}

void MarketGiftPendingRewardPresenter::Show() {
  CommonSaleManager* m = module_.get();
  if (!m) {
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The callback may come after the presenter is gone, which the weak pointer tells; one already
  // marked as shown is not completed again.
  m->marketGift().ShowPendingReward([this, alive] {
    if (!alive.expired() && !WasShown()) Complete();
  });
}

}  // namespace Tillbrook::Game

/*
 * Builds the piggy bank's dialogs from templates and runs the purchase from the price button to
 * the coins' flight. The builders create the scene objects and leave handles to them in the view.
 * A mediator fills the view's data from the manager and the market, and turns button names into
 * steps: Buy starts the payment, success shows Continue, Continue breaks the jar, Collect queues
 * the flight and closes. The map's presenter chooses between the introduction and the buy dialog
 * and tells the manager which was seen; the offer source opens the same buy dialog from the
 * market. Manager and views are held through handles and checked for null before use, so either
 * may be gone when a step runs.
 */
#include "economy/market/PiggyBankDialogs.h"

#include <algorithm>
#include <array>

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/MarketTemplates.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/Badges.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::CStringUtils;

namespace {
// Indexed by the value of PiggyBankDialogActions: "Continue" stands at index 5 because Continue is
// 5. A new action must be added at the same position in both, or names map to the wrong step.
constexpr std::array<const char*, 7> kActionNames = {"None",     "Buy",    "CloseMainDialog", "OpenInfoDialog", "CloseInfoDialog",
                                                     "Continue", "Collect"};

// Does nothing when the handle yields no object, so callers can pass handles that were not filled.
void SetActive(const Platform::Handle<Platform::SceneObject>& o, bool on) {
  if (Platform::SceneObject* p = o.get()) p->SetActive(on);
}

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using MarketTemplates::Localize;
using Platform::Color;
using Platform::SceneObject;
constexpr Color kPiggyBankDialogsText{0.29f, 0.18f, 0.07f, 1};

// A weak handle to a scene object (components have HandleOf).
Platform::Handle<Platform::SceneObject> PiggyBankDialogsObjHandle(Platform::SceneObject* o) {
  return o ? o->handle() : Platform::Handle<Platform::SceneObject>();
}

// Adds one coloured shape to the jar. The returned image is a raw pointer and relies on the parent
// keeping the part.
Platform::Image* JarPart(SceneObject& parent, const char* name, float x, float y, float w, float h, Color color,
                         Platform::SpriteShape shape = Platform::SpriteShape::Ellipse) {
  auto part = FT::Ui(&parent, name);
  FT::Place(*part, x, y, w, h);
  auto* image = FT::Shape(*part, color, 0, false);
  image->SetShape(shape);
  return image;
}

// The jar itself, a pink pig with a coin slot on its back. Its clips: a shake while it waits to be
// broken, and the break, which leaves the place to the amount it held.
SceneObject* BuildJar(SceneObject& panel, float y) {
  const Color pink{0.96f, 0.62f, 0.72f, 1}, dark{0.82f, 0.42f, 0.55f, 1}, ink{0.29f, 0.18f, 0.07f, 1};
  auto jar = FT::Ui(&panel, "Jar");
  FT::Place(*jar, 0, y, 300, 220);
  // The break clip fades the jar through the alpha of this group; without it that curve has
  // nothing to drive.
  jar->AddComponent<Platform::CanvasGroup>();
  for (float x : {-80.0f, -35.0f, 35.0f, 80.0f})
    JarPart(*jar, "Leg", x, -80, 38, 60, dark, Platform::SpriteShape::RoundedRectangle);
  JarPart(*jar, "Ear", -70, 82, 60, 60, dark, Platform::SpriteShape::TriangleUp);
  JarPart(*jar, "Ear", 70, 82, 60, 60, dark, Platform::SpriteShape::TriangleUp);
  JarPart(*jar, "Body", 0, 5, 280, 180, pink);
  JarPart(*jar, "Slot", 0, 80, 90, 14, ink, Platform::SpriteShape::RoundedRectangle);
  JarPart(*jar, "Snout", 112, 0, 70, 56, dark);
  JarPart(*jar, "Nostril", 102, 0, 12, 18, ink);
  JarPart(*jar, "Nostril", 122, 0, 12, 18, ink);
  JarPart(*jar, "Eye", 62, 38, 18, 18, ink);
  auto* clips = jar->AddComponent<Platform::ClipPlayer>();
  // Starts and ends at angle 0, so the loop repeats without a jump: 7 degrees at 0.15 s, back
  // through 0 at 0.3 s, -7 at 0.45 s and 0 again at 0.6 s.
  auto shake = Platform::ClipAsset::Create(PiggyBankDialog::kPrepareToBreakClip, 0.6f, Platform::ClipWrap::Loop);
  shake->AddCurve("", "Transform", "localEulerAngles.z",
                  Platform::AnimationCurve::Linear({{0, 0}, {0.15f, 7}, {0.45f, -7}, {0.6f, 0}}));
  clips->AddClip(shake);
  auto crack = Platform::ClipAsset::Create(PiggyBankDialog::kBreakClip, 0.45f, Platform::ClipWrap::Once);
  // Holds the jar upright for the whole break, whatever angle the interrupted shake had reached.
  crack->AddCurve("", "Transform", "localEulerAngles.z", Platform::AnimationCurve::Linear(0, 0, 0.45f, 0));
  for (const char* axis : {"localScale.x", "localScale.y"})
    crack->AddCurve("", "Transform", axis, Platform::AnimationCurve::Linear({{0, 1}, {0.15f, 1.15f}, {0.45f, 1.4f}}));
  // The jar stays opaque while it swells to 1.15, then fades as it grows on: at 0.3 s the scale is
  // 1.275 and the alpha 0.5.
  crack->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear({{0, 1}, {0.15f, 1}, {0.45f, 0}}));
  clips->AddClip(crack);
  return jar.get();
}

// The jar's buy dialog: the jar, the balance over the capacity with a fill bar, the price on the
// buy button; after the purchase the buttons to break the jar open and to collect.
std::shared_ptr<SceneObject> BuildPiggyBank(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<PiggyBankDialog>();
  Localize(f.title, t.String("titleKey", ""), "Piggy bank");
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 900, 200, 3000);
  // Show scales the fill against this width, so it must equal the width of the bar placed below. A
  // dialog 860 wide gives 660.
  view->fillWidth = w - 200;
  auto bar = FT::Ui(f.panel.get(), "Bar");
  FT::Place(*bar, 0, h * 0.12f, view->fillWidth, 60);
  FT::Shape(*bar, t.ColorValue("barColor", {0.85f, 0.78f, 0.66f, 1}), 30, false);
  auto fill = FT::Ui(bar.get(), "Fill");
  auto* rect = fill->GetComponent<Platform::RectTransform>();
  // Anchored and pivoted at the left edge, the fill grows only to the right when Show changes its
  // width. Its width is 0 until then.
  rect->SetAnchors({0, 0.5f}, {0, 0.5f});
  rect->SetPivot({0, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({0, 60});
  FT::Shape(*fill, t.ColorValue("fillColor", {0.95f, 0.6f, 0.7f, 1}), 30, false);
  view->fill = PiggyBankDialogsObjHandle(fill.get());
  auto balance = FT::Ui(f.panel.get(), "Balance");
  FT::Place(*balance, 0, h * 0.25f, w - 100, 70);
  view->balanceText = SceneObject::HandleOf(FT::Label(*balance, "", 48, kPiggyBankDialogsText, true));
  auto full = FT::Ui(f.panel.get(), "Full");
  FT::Place(*full, 0, 0, w - 100, 60);
  auto* fullLabel = FT::Label(*full, "", 40, {0.8f, 0.2f, 0.3f, 1}, true);
  Localize(fullLabel, t.String("fullKey", "piggy_bank_full"), "Full!");
  view->fullLabel = SceneObject::HandleOf(fullLabel);
  // Placed over the jar's area, so the amount appears where the broken jar fades out. The same
  // object serves as the starting point of the coins.
  auto reward = FT::Ui(f.panel.get(), "Reward");
  FT::Place(*reward, 0, -h * 0.12f, w - 100, 80);
  view->rewardText = SceneObject::HandleOf(FT::Label(*reward, "", 56, kPiggyBankDialogsText, true));
  view->coinsSpawn = PiggyBankDialogsObjHandle(reward.get());
  // Centre line of the bottom buttons. With a height of 900 it is -350, which puts the jar's
  // centre at -135: the jar reaches down to -245 and the buttons up to -290, a gap of 45.
  const float by = -h * 0.5f + 100;
  // Above the buttons, clear of them.
  SceneObject* jar = BuildJar(*f.panel, by + 215);
  view->jarAnimation = SceneObject::HandleOf(jar->GetComponent<Platform::ClipPlayer>());
  const Color green = t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1});
  Platform::TextLabel* price = nullptr;
  // Buy, Continue and Collect share one place, so only one of them may be active at a time; Show,
  // PrepareToBreak and BreakBreak see to that. The buttons' names are the entries of kActionNames,
  // and the two must stay in step.
  DialogButton* buy = FT::MakeButton(*f.panel, "Buy", 0, by, 340, 120, green, 44, &price);
  view->buyButton = PiggyBankDialogsObjHandle(&buy->gameObject());
  view->priceText = SceneObject::HandleOf(price);
  Platform::TextLabel* goLabel = nullptr;
  DialogButton* go = FT::MakeButton(*f.panel, "Continue", 0, by, 340, 120, green, 44, &goLabel);
  Localize(goLabel, "standard_text_continue", "Keep playing");
  view->continueButton = PiggyBankDialogsObjHandle(&go->gameObject());
  Platform::TextLabel* collectLabel = nullptr;
  DialogButton* collect = FT::MakeButton(*f.panel, "Collect", 0, by, 340, 120, green, 44, &collectLabel);
  Localize(collectLabel, "standard_text_collect", "Collect");
  view->collectButton = PiggyBankDialogsObjHandle(&collect->gameObject());
  DialogButton* close = FT::MakeButton(*f.panel, "CloseMainDialog", w * 0.5f - 70, h * 0.5f - 70, 100, 100,
                                       t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  if (auto* label = close->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("X");
  // The explanation: an "i" button opens it in place of the jar's parts; "Back" returns.
  DialogButton* info = FT::MakeButton(*f.panel, "OpenInfoDialog", -w * 0.5f + 70, h * 0.5f - 70, 100, 100,
                                      t.ColorValue("infoColor", {0.45f, 0.55f, 0.8f, 1}), 48);
  if (auto* label = info->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("i");
  auto explanation = FT::Ui(f.panel.get(), "Info");
  FT::Place(*explanation, 0, 0, w - 100, h - 260);
  auto text = FT::Ui(explanation.get(), "Text");
  FT::Place(*text, 0, 60, w - 140, h - 420);
  auto* textLabel = FT::Label(*text, "", 40, kPiggyBankDialogsText, false);
  Localize(textLabel, t.String("infoKey", ""),
           "Every level you win puts coins in the piggy bank, up to its capacity. Buy the piggy bank to "
           "break it open and take every coin in it; a new one starts at once.");
  FT::MakeButton(*explanation, "CloseInfoDialog", 0, -h * 0.5f + 230, 300, 110, green, 44, nullptr);
  if (auto* back = explanation->GetComponentInChildren<DialogButton>())
    if (auto* label = back->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("Back");
  // Must start inactive: ShowInfoLayer returns early when the explanation already counts as shown.
  explanation->SetActive(false);
  view->infoView = PiggyBankDialogsObjHandle(explanation.get());
  // What the explanation replaces. The title and the close button are left out and stay visible,
  // so the dialog can be closed from the explanation too. A new main part has to be added here, or
  // it will show through the explanation.
  for (SceneObject* part : {jar, bar.get(), balance.get(), full.get(), reward.get(), &buy->gameObject(), &go->gameObject(),
                            &collect->gameObject(), &info->gameObject()})
    view->mainParts.push_back(PiggyBankDialogsObjHandle(part));
  return f.root;
}

// The jar's introduction and explanation: a title, a text and one button.
std::shared_ptr<SceneObject> BuildPiggyInfo(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<PiggyBankInfoDialog>();
  // One builder serves both registered names; the template's name only selects the fallback texts.
  const bool intro = t.name == PiggyBankInfoDialog::kIntroduceName;
  Localize(f.title, t.String("titleKey", ""), intro ? "Your piggy bank" : "Piggy bank");
  Localize(f.text, t.String("textKey", ""),
           intro ? "Every level you win puts coins in the piggy bank. Break it open when it is full!"
                 : "Win levels to fill the piggy bank, then buy it to take all its coins.");
  view->title = SceneObject::HandleOf(f.title);
  view->text = SceneObject::HandleOf(f.text);
  view->bottomSpace = static_cast<int32_t>(f.bottomSpace);
  if (!f.buttons.empty()) view->buttonOk = SceneObject::HandleOf(f.buttons.front().second);
  return f.root;
}

}  // namespace

// The info builder is registered twice because the info mediator asks for one of two names,
// depending on whether it introduces the jar.
void RegisterPiggyBankTemplates() {
  RM::ObjectTemplates::Register("Dialog", PiggyBankDialog::kClassName, BuildPiggyBank);
  RM::ObjectTemplates::Register("Dialog", PiggyBankInfoDialog::kClassName, BuildPiggyInfo);
  RM::ObjectTemplates::Register("Dialog", PiggyBankInfoDialog::kIntroduceName, BuildPiggyInfo);
}

// The comparison is exact and case-sensitive: "Collect" is found at index 6 and gives Collect,
// while "collect" gives no value.
std::optional<PiggyBankDialogActions> PiggyBankDialogActionByName(const std::string& name) {
  for (size_t i = 0; i < kActionNames.size(); ++i)
    if (name == kActionNames[i]) return static_cast<PiggyBankDialogActions>(i);
  return std::nullopt;
}

// ---- the buy dialog ----

void PiggyBankDialog::Show() {
  const Data& d = data();
  // A capacity of 0 gives an empty bar instead of a division by zero, and a balance above the
  // capacity is held at a full bar. For example, 250 of 1000 coins is 0.25, which fills 165 of a
  // 660 wide bar.
  const float share = d.maxCoins > 0 ? std::clamp(float(d.currentCoins) / float(d.maxCoins), 0.0f, 1.0f) : 0.0f;
  if (Platform::SceneObject* f = fill.get())
    if (auto* rect = f->GetComponent<Platform::RectTransform>()) rect->SetSizeDelta({fillWidth * share, rect->sizeDelta().y});
  if (Platform::TextLabel* l = balanceText.get())
    l->SetText(Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(d.currentCoins) + " / " +
               Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(d.maxCoins));
  // Without a product the price label keeps its present text.
  if (Platform::TextLabel* l = priceText.get(); l && d.product) {
    auto price = d.product->price;
    l->SetText(price.shortPrice() + " " + price.currencyString);
  }
  if (Platform::TextLabel* l = fullLabel.get()) l->gameObject().SetActive(d.currentCoins >= d.maxCoins);
  // Puts the dialog into its state before a purchase, whatever state an earlier show left behind.
  SetActive(buyButton, true);
  SetActive(continueButton, false);
  SetActive(collectButton, false);
  if (Platform::TextLabel* l = rewardText.get()) l->gameObject().SetActive(false);
  TypedBaseDialog::Show();
}

// Called on a successful purchase. The shake loops until BreakBreak stops it, so the dialog can
// wait for the player as long as needed.
void PiggyBankDialog::PrepareToBreak() {
  SetActive(buyButton, false);
  SetActive(continueButton, true);
  if (Platform::ClipPlayer* jar = jarAnimation.get()) jar->Play(kPrepareToBreakClip);
}

void PiggyBankDialog::BreakBreak() {
  SetActive(continueButton, false);
  SetActive(collectButton, true);
  if (Platform::ClipPlayer* jar = jarAnimation.get()) {
    // The shake is a looping clip and does not end by itself, so it is stopped before the break
    // begins.
    jar->Stop();
    jar->Play(kBreakClip);
  }
  if (Platform::TextLabel* l = rewardText.get()) {
    // The amount comes from the record this dialog was given, not from the manager, whose balance
    // may already belong to the next jar.
    l->SetText(Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(data().currentCoins));
    l->gameObject().SetActive(true);
  }
}

void PiggyBankDialog::ShowInfoLayer() {
  // A second call while the explanation is open would record every part as off, and HideInfoLayer
  // would then bring none of them back.
  if (InfoLayerShown()) return;
  partsWereOn_.clear();
  for (const auto& part : mainParts) {
    SceneObject* p = part.get();
    // A part that no longer exists still gets an entry, so that the index in partsWereOn_ matches
    // the index in mainParts.
    partsWereOn_.push_back(p && p->activeSelf());
    if (p) p->SetActive(false);
  }
  if (SceneObject* info = infoView.get()) info->SetActive(true);
}

void PiggyBankDialog::HideInfoLayer() {
  // Without this check a stray call would apply old states again, for example turning Buy back on
  // after the purchase had replaced it with Continue.
  if (!InfoLayerShown()) return;
  if (SceneObject* info = infoView.get()) info->SetActive(false);
  // Restores the recorded state rather than switching everything on: before a purchase Buy
  // returns, while Continue, Collect and the reward stay hidden.
  for (size_t i = 0; i < mainParts.size() && i < partsWereOn_.size(); ++i)
    if (SceneObject* p = mainParts[i].get()) p->SetActive(partsWereOn_[i]);
}

bool PiggyBankDialog::InfoLayerShown() const {
  const SceneObject* info = infoView.get();
  return info && info->activeSelf();
}

// Gives the position of the reward object, or a default vector when that object is gone.
Platform::Vector3 PiggyBankDialog::GetCoinPosition() const {
  const Platform::SceneObject* spawn = coinsSpawn.get();
  return spawn ? spawn->transform().position() : Platform::Vector3{};
}

PiggyBankDialogMediator::PiggyBankDialogMediator(PiggyBankManager& manager, bool autoShow)
    : PaymentDialogMediator(""), manager_(Platform::SceneObject::HandleOf(&manager)) {
  AutoShow = autoShow;
  // Remembered at creation for the flight on Collect, since by then the purchase has been booked
  // and the manager's balance may have changed.
  coins_ = manager.GetAcceptedCoins();
}

// The late-success callback captures this object, so it must not outlive it.
PiggyBankDialogMediator::~PiggyBankDialogMediator() { Unlisten(); }

void PiggyBankDialogMediator::Unlisten() {
  // An id of 0 means that nothing is registered, which makes repeated calls harmless; Fail,
  // OnLateSuccess, Destroy and the destructor all rely on that.
  if (MarketManager* market = MarketServices::Market(); market && late_) market->OnPaymentSuccessCallback.Remove(late_);
  late_ = 0;
}

// Parts that cannot be read keep their defaults: no manager leaves 0 of 0 coins, no market leaves
// the product null, and Show then skips the price.
PiggyBankDialog::Data PiggyBankDialogMediator::GetData() {
  PiggyBankDialog::Data d;
  if (PiggyBankManager* m = manager_.get()) {
    d.currentCoins = m->GetAcceptedCoins();
    d.maxCoins = m->GetCurrentValues().maxCoinAmount;
  }
  if (MarketManager* market = MarketServices::Market()) d.product = market->GetProduct(kProductId);
  return d;
}

void PiggyBankDialogMediator::ShowDialog() {
  ShowForcedDialog();
  purchaseInProcess_ = false;
}

void PiggyBankDialogMediator::ActionHandler(const std::string& action) {
  const auto which = PiggyBankDialogActionByName(action);
  // While a purchase is in process every button is ignored, including close and a second Buy.
  // Names that are not in the list are ignored as well.
  if (!which || purchaseInProcess_) return;
  switch (*which) {
    case PiggyBankDialogActions::Buy:
      // Set before the payment starts, so that a result arriving during the call can clear it
      // again in Success or Fail.
      purchaseInProcess_ = true;
      PaymentDialogMediator::ActionHandler(kProductId);
      // If no purchase began, neither Success nor Fail will come to release the flag, and the
      // dialog would stay deaf to taps.
      if (!PurchaseStarted()) purchaseInProcess_ = false;
      return;
    case PiggyBankDialogActions::Continue:
      if (PiggyBankDialog* d = Dialog()) d->BreakBreak();
      return;
    case PiggyBankDialogActions::Collect: {
      if (ActionManager* queue = MarketServices::MainQueue()) {
        // The coins of the broken jar fly to the counter; they were booked with the purchase.
        queue->AddAction(std::make_shared<FXAction>(std::any(coins_), FXAction::FLYING_COINS, Priority::MINOR));
      }
      // Closes even when there is no queue to carry the flight, which is only the visible part of
      // the reward.
      CloseDialog();
      return;
    }
    case PiggyBankDialogActions::OpenInfoDialog:
      if (PiggyBankDialog* d = Dialog()) d->ShowInfoLayer();
      return;
    case PiggyBankDialogActions::CloseInfoDialog:
      if (PiggyBankDialog* d = Dialog()) d->HideInfoLayer();
      return;
    case PiggyBankDialogActions::None:
    case PiggyBankDialogActions::CloseMainDialog:
      // Once a purchase was started, closing also depends on AcceptsTap.
      if (PurchaseStarted() && !AcceptsTap()) return;
      // Reported only when the jar was not bought; closing after a success is not an avoided
      // purchase.
      if (!succeeded_) MarketServices::Send(Corvanta::Analytics::HACustomEvent("avoidPiggyBankPurchase"));
      CloseDialog();
      return;
  }
}

void PiggyBankDialogMediator::Success(const Transaction&) {
  // The base class's Success is not called. The dialog stays open here, because the player still
  // has to break the jar and collect.
  HideLocker();
  succeeded_ = true;
  if (PiggyBankDialog* d = Dialog()) d->PrepareToBreak();
  purchaseInProcess_ = false;
}

void PiggyBankDialogMediator::Fail(const Transaction& transaction) {
  PaymentDialogMediator::Fail(transaction);
  // A purchase confirmed after its failure was reported still reaches this dialog.
  Unlisten();
  // The earlier listener was removed just above, so repeated failures leave one listener and a
  // late confirmation is handled once.
  if (MarketManager* market = MarketServices::Market())
    late_ = market->OnPaymentSuccessCallback.Add([this](const Transaction& t) { OnLateSuccess(t); });
  purchaseInProcess_ = false;
}

void PiggyBankDialogMediator::OnLateSuccess(const Transaction& transaction) {
  // The market's callback reports successes of other products too; those leave this dialog and its
  // listener as they are.
  if (transaction.productGameId != kProductId) return;
  // The failure message is closed first, then the purchase continues as if it had succeeded at
  // once, with the jar ready to break.
  if (failedDialog_) failedDialog_->CloseDialog();
  Unlisten();
  Success(transaction);
}

void PiggyBankDialogMediator::Destroy() {
  purchaseInProcess_ = false;
  Unlisten();
  PaymentDialogMediator::Destroy();
}

// ---- the presenter ----

// ---- the market's offer card ----

PiggyBankOfferSource::PiggyBankOfferSource(PiggyBankManager& manager) : manager_(Platform::SceneObject::HandleOf(&manager)) {}

std::string PiggyBankOfferSource::KindOfOffer() const { return PiggyBankManager::kKindOfOffer; }

bool PiggyBankOfferSource::IsAllowed() const {
  const PiggyBankManager* m = manager_.get();
  return m && m->IsAvailable() && m->IsAllowed();
}

// Differs from IsAllowed only in the last check, which asks the manager's rule for the short list.
bool PiggyBankOfferSource::IsAllowedInShortMarket() const {
  const PiggyBankManager* m = manager_.get();
  return m && m->IsAvailable() && m->IsAllowedInShortMarket();
}

// Creates a new mediator for each call and returns null when the manager is gone. The place it is
// shown from plays no part.
std::shared_ptr<IBaseDialogMediator> PiggyBankOfferSource::GetDialogMediator(const std::string&) {
  PiggyBankManager* m = manager_.get();
  return m ? std::make_shared<PiggyBankDialogMediator>(*m, false) : nullptr;
}

// A card of another type, or a manager that is gone, leaves the card unchanged.
void PiggyBankOfferSource::FillCard(BaseMarketProductView& card) const {
  const PiggyBankManager* m = manager_.get();
  if (auto* tile = dynamic_cast<PiggyBankMarketProductView*>(&card); tile && m)
    tile->SetJar(m->GetAcceptedCoins(), m->GetCurrentValues().maxCoinAmount);
}

PiggyBankPresenter::PiggyBankPresenter(PiggyBankManager& manager) : manager_(Platform::SceneObject::HandleOf(&manager)) {
  SetCanAutoshow(true);
}

bool PiggyBankPresenter::NeedToAutoshow() {
  PiggyBankManager* m = manager_.get();
  // The full jar's dialog offers its break: not while the store cannot sell it.
  MarketManager* market = MarketServices::Market();
  return m && m->IsAvailable() && m->NeedToShowDialog() && market && market->CanSell(PiggyBankDialogMediator::kProductId);
}

void PiggyBankPresenter::Show() {
  PiggyBankManager* m = manager_.get();
  // Even with nothing to show the presenter must complete; the other paths do so when their dialog
  // closes.
  if (!m) {
    BasePresenterWithAutoshow::Complete();
    return;
  }
  // The introduction goes before the buy dialog, also for a tap on the badge. This path leaves
  // autoShowDialog_ untouched for the next buy dialog.
  if (m->NeedToShowFtue()) {
    auto intro = std::make_shared<PiggyBankInfoDialogMediator>(true, true, nullptr);
    ShowDialogAndCompleteOnClose(intro, true);
    return;
  }
  // The flag is used once: the first buy dialog gets true, later ones false, and a tap on the
  // badge sets it to true again for the dialog it opens.
  auto buy = std::make_shared<PiggyBankDialogMediator>(*m, autoShowDialog_);
  autoShowDialog_ = false;
  ShowDialogAndCompleteOnClose(buy, true);
}

// The click handler captures this presenter, so the subscription has to end with it.
PiggyBankPresenter::~PiggyBankPresenter() { click_.Reset(); }

void PiggyBankPresenter::SetBadgeContainer(BaseBadgeContainer* container) {
  // Dropped before the new slot is taken, so taps on the former slot no longer arrive. Passing
  // null just disconnects.
  click_.Reset();
  container_ = Platform::SceneObject::HandleOf(container);
  if (container) click_ = container->OnBadgeClick.Subscribe([this](const std::string&) { OnBadgeClick(); });
}

void PiggyBankPresenter::OnBadgeClick() {
  autoShowDialog_ = true;
  Show();
}

void PiggyBankPresenter::Complete() {
  PiggyBankManager* m = manager_.get();
  if (m) {
    // Same order as in Show, so the dialog that was seen is the one marked. Only one is marked per
    // completion: after the introduction, a due buy dialog remains due.
    if (m->NeedToShowFtue())
      m->OnFtueShown();
    else if (m->NeedToShowDialog())
      m->DialogWasShown();
  }
  // A jar bought in the dialog is a new jar: its badge introduces itself again, a second later.
  if (m && m->IsFeatureWidgetRestarted() && m->model() && m->model()->featureIsIntroduced)
    if (ActionManager* queue = MarketServices::MainQueue()) {
      TimeIntervalCallbackAnimation::Data data;
      data.delay = 1.0f;
      // Captures a copy of the container's handle and not the presenter, because the callback runs
      // a second later. If the slot is gone by then, nothing happens.
      data.callback = [c = container_] {
        if (BaseBadgeContainer* container = c.get()) container->Show();
      };
      queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
    }
  BasePresenterWithAutoshow::Complete();
}

void PiggyBankPresenter::Destroy() {
  click_.Reset();
  container_ = {};
}

}  // namespace Tillbrook::Game

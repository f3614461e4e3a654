/*
 * Shows the player's left tickets being turned into coins, and books the exchange once the count
 * has played. The mediator reads both amounts from the manager and hands them to the view; a tap
 * on the panel comes back to the mediator, which starts the view's count. When the coin counter
 * completes, the view raises the OK action, and only then does the mediator ask the manager for
 * the exchange and close the dialog.
 */
#include "events/dice/ExchangeDicesCurrencyDialog.h"

#include <utility>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "events/dice/DicesManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kExchangeDicesCurrencyDialogInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kTicket{0.36f, 0.62f, 0.9f, 1};
constexpr Platform::Color kCoin{0.98f, 0.78f, 0.2f, 1};

// A count with its icon to the left: a ticket (a small card) or a coin (a disc).
AnimatedCounter* Count(SceneObject& parent, const std::string& name, float x, float y, Platform::Color icon, float corner,
                       float seconds, Platform::Handle<Platform::ClipPlayer>& clips) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, 300, 120);
  auto mark = FT::Ui(o.get(), "Icon");
  // The corner picks the shape: the coin's 40 is half of its 80 by 80 square, which rounds it to a
  // disc, while the ticket's 10 gives an 80 by 56 card.
  FT::Place(*mark, -100, 0, 80, corner > 30 ? 80 : 56);
  FT::Shape(*mark, icon, corner, false)->SetOutline(4, kExchangeDicesCurrencyDialogInk);
  auto text = FT::Ui(o.get(), "Count");
  FT::Place(*text, 40, 0, 200, 100);
  auto* counter = text->AddComponent<AnimatedCounter>();
  auto* label = FT::Label(*text, "0", 56, kExchangeDicesCurrencyDialogInk, true);
  label->SetRaycastTarget(false);
  counter->label = SceneObject::HandleOf(label);
  counter->countSeconds = seconds;
  FT::AddFadeClips(*mark, 0.25f, 0.25f);
  // Taken after the fade clips are added, so that the icon has its clip player; the caller keeps
  // the handle to play the fade on the tap.
  clips = SceneObject::HandleOf(mark->GetComponent<Platform::ClipPlayer>());
  return counter;
}

std::shared_ptr<SceneObject> BuildExchange(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  // The whole panel takes the tap, under the counts drawn over it (they let taps through).
  FT::MakeButton(*f.panel, ExchangeDicesCurrencyDialog::kTapAction, 0, 0, t.Float("width", 820, 200, 2000),
                 t.Float("height", 760, 200, 2000), {1, 1, 1, 0}, 1);
  if (f.title) {
    f.title->SetText(StringUtils::Localize(t.String("titleKey", "dices_exchange_title")));
    f.title->SetRaycastTarget(false);
  }
  if (f.text) {
    f.text->SetRaycastTarget(false);
    f.text->SetText(StringUtils::Localize(t.String("textKey", "dices_exchange_text")));
    FT::Place(f.text->gameObject(), 0, 150, t.Float("width", 820, 200, 2000) - 100, 160);
  }
  const float seconds = t.Float("countSeconds", 0.8f, 0, 5);
  Platform::Handle<Platform::ClipPlayer> currencyClips, coinsClips;
  AnimatedCounter* currency = Count(*f.panel, "Tickets", -190, -40, kTicket, 10, seconds, currencyClips);
  AnimatedCounter* coins = Count(*f.panel, "Coins", 190, -40, kCoin, 40, seconds, coinsClips);
  auto arrow = FT::Ui(f.panel.get(), "Arrow");
  FT::Place(*arrow, 0, -40, 90, 60);
  FT::Label(*arrow, "=>", 48, kExchangeDicesCurrencyDialogInk)->SetRaycastTarget(false);
  // The caption says the panel takes the tap, until the count starts.
  auto tap = FT::Ui(f.panel.get(), "TapToContinue");
  // Placed 90 above the panel's lower edge: at the default height of 760 that is -380 + 90 = -290.
  FT::Place(*tap, 0, -t.Float("height", 760, 200, 2000) * 0.5f + 90, 500, 80);
  FT::Label(*tap, StringUtils::Localize("dices_exchange_tap"), 34, kExchangeDicesCurrencyDialogInk)->SetRaycastTarget(false);
  FT::AddFadeClips(*tap, 0.25f, 0.25f);
  // The view is added last: it collects its buttons and parts when it wakes.
  auto* view = f.root->AddComponent<ExchangeDicesCurrencyDialog>();
  view->_currency = SceneObject::HandleOf(currency);
  view->_coins = SceneObject::HandleOf(coins);
  view->_currencyAnimation = currencyClips;
  view->_coinsAnimation = coinsClips;
  view->_tapToContinueButtonAnimation = SceneObject::HandleOf(tap->GetComponent<Platform::ClipPlayer>());
  return f.root;
}

}  // namespace

// Puts the counters in the state before the exchange, all tickets and no coins. From and to are
// set to the same number so that nothing counts until the tap.
void ExchangeDicesCurrencyDialog::OnSetData() {
  counting_ = false;
  if (AnimatedCounter* currency = _currency.get()) {
    currency->SetFrom(data_.currencyAmount);
    currency->SetTo(data_.currencyAmount);
  }
  if (AnimatedCounter* coins = _coins.get()) {
    coins->SetFrom(0);
    coins->SetTo(0);
  }
}

// Resets again on each show, so the dialog opens with the full ticket count and counting_ cleared,
// ready to take a tap.
void ExchangeDicesCurrencyDialog::Show() {
  TypedBaseDialog<ExchangeDicesCurrencyDialogData>::Show();
  OnSetData();
}

// Runs the tickets down to 0 while the coins run up from 0: 7 tickets worth 70 coins count 7 to 0
// and 0 to 70. The counting_ flag makes further taps do nothing, so the count cannot restart or
// subscribe twice.
void ExchangeDicesCurrencyDialog::OnClick() {
  if (counting_) return;
  counting_ = true;
  AnimatedCounter* coins = _coins.get();
  if (AnimatedCounter* currency = _currency.get()) {
    currency->SetFrom(data_.currencyAmount);
    currency->SetTo(0);
  }
  ClipOps::Play(_coinsAnimation.get(), "Appear");
  ClipOps::Play(_currencyAnimation.get(), "Appear");
  ClipOps::Play(_tapToContinueButtonAnimation.get(), "Disappear");
  // With no coins to count there is no completion to wait for, so the OK action is raised at once.
  if (!coins || data_.coinsAmount < 1) {
    InvokeAction(kOkAction);
    return;
  }
  coins->SetFrom(0);
  coins->SetTo(data_.coinsAmount);
  // Listens for one completion only: the handler removes itself and clears counted_ before it
  // raises the OK action, which leads to the dialog's closing.
  counted_ = coins->OnComplete.Add([this] {
    if (AnimatedCounter* c = _coins.get(); c && counted_) c->OnComplete.Remove(counted_);
    counted_ = 0;
    InvokeAction(kOkAction);
  });
}

// Falls back to the dialog's own position when the coin counter is gone.
Platform::Vector3 ExchangeDicesCurrencyDialog::CoinsRewardPosition() const {
  const AnimatedCounter* coins = _coins.get();
  return coins ? coins->gameObject().transform().position() : gameObject().transform().position();
}

ExchangeDicesCurrencyDialogMediator::ExchangeDicesCurrencyDialogMediator(std::weak_ptr<DicesManager> manager)
    : manager_(std::move(manager)) {}

// If the manager is gone both amounts are 0, and the first tap then goes straight to the OK
// action.
ExchangeDicesCurrencyDialogData ExchangeDicesCurrencyDialogMediator::GetData() {
  const auto m = manager_.lock();
  return {m ? m->LeftTickets() : 0, m ? m->CoinsForLeftTickets() : 0, false};
}

void ExchangeDicesCurrencyDialogMediator::ActionHandler(const std::string& action) {
  ExchangeDicesCurrencyDialog* d = Dialog();
  // Actions are dropped while the dialog is still appearing, so an early tap does not start the
  // count.
  if (!d || d->IsAppearing()) return;
  if (action == ExchangeDicesCurrencyDialog::kTapAction) {
    d->OnClick();
    return;
  }
  // booked_ is set before the manager is called, so a repeated OK action cannot exchange the
  // tickets twice.
  if (action != ExchangeDicesCurrencyDialog::kOkAction || booked_) return;
  booked_ = true;
  // Comes before CloseDialog because the manager is given the dialog itself. Without a manager
  // nothing is exchanged, but the dialog still closes.
  if (const auto m = manager_.lock()) m->ExchangeLeftTickets(d);
  CloseDialog();
}

namespace ExchangeDicesCurrencyDialogTemplates {
void Register() { RM::ObjectTemplates::Register("Dialog", ExchangeDicesCurrencyDialog::kClassName, BuildExchange); }
}  // namespace ExchangeDicesCurrencyDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(ExchangeDicesCurrencyDialog)

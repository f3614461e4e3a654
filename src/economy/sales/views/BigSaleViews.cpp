/*
 * Shows the big sale on the map, in the HUD and on the market's card, with each view tied to a
 * BigSaleManager through a handle that is tested before use. A tap on the badge or a call of the
 * presenter's Show asks the manager for the dialog. QueueBigSaleDialog puts a mediator on the
 * action queue; it hands the dialog a function for the seconds left, which the dialog polls once a
 * second. At zero the dialog sends a close action, and the mediator closes it and completes, as
 * after a button.
 */
#include "economy/sales/views/BigSaleViews.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "economy/ShowMarket.h"
#include "economy/market/MarketServices.h"
#include "economy/sales/BigSale.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;

using FrameworkTemplates::SetText;

// A negative time shows as zero: -5 and 0 give the same text.
std::string TimeText(int64_t seconds) {
  return Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(seconds < 0 ? 0 : seconds));
}

// Only lays the dialog out: the offer's text and the time start empty, and BigSaleDialog fills
// them through the two handles kept here.
std::shared_ptr<SceneObject> BuildBigSaleDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<BigSaleDialog>();
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 760, 200, 3000);
  if (f.title) f.title->SetText(CStringUtils::Localize("big_sale_dialog_title"));
  if (f.text) {
    f.text->SetText("");
    view->mainText = SceneObject::HandleOf(f.text);
  }
  auto timer = FT::Ui(f.panel.get(), "Timer");
  // Positions count from the panel's centre. At 860 by 760 the timer sits at y -114, and the
  // market button at y -280 with its lower edge 40 above the panel's.
  FT::Place(*timer, 0, -h * 0.15f, w - 100, 70);
  view->timerText = SceneObject::HandleOf(FT::Label(*timer, "", 44, {0.8f, 0.25f, 0.2f, 1}, true));
  Platform::TextLabel* market = nullptr;
  FT::MakeButton(*f.panel, BigSaleDialog::kGoToMarket, 0, -h * 0.5f + 100, 360, 120,
                 t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}), 44, &market);
  if (market) market->SetText(CStringUtils::Localize("big_sale_dialog_go_to_market"));
  DialogButton* quit = FT::MakeButton(*f.panel, BigSaleDialog::kQuit, w * 0.5f - 70, h * 0.5f - 70, 100, 100,
                                      t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  if (auto* label = quit->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("X");
  FT::KeepTitleClearOfCorner(f, w, 130);
  return f.root;
}

std::shared_ptr<SceneObject> BuildBigSaleBadge(SceneObject* parent) {
  auto root = FT::Ui(parent, "BigSaleBadge");
  FT::Place(*root, 0, 0, 120, 120);
  root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<BigSaleBadge>();
  auto time = FT::Ui(root.get(), "Time");
  FT::Place(*time, 0, -46, 120, 30);
  badge->timeLabel = SceneObject::HandleOf(FT::Label(*time, "", 22, {1, 1, 1, 1}, true));
  return root;
}
}  // namespace

// ---- the dialog ----

void BigSaleDialog::Show() {
  TypedBaseDialog::Show();
  SetText(mainText, CStringUtils::Localize("big_sale_dialog_offer_text_line_1") + "\n" +
                        CStringUtils::Localize("big_sale_dialog_offer_text_line_2"));
  // A dialog shown twice must not keep two ticks, so the old one stops first.
  tick_.Stop();
  tick_ = StartRoutine(Tick(), "BigSaleDialog.Tick");
  // Has to come after the start: when the sale is over, UpdateTime stops the tick just started and
  // closes the dialog at once.
  UpdateTime();
}

void BigSaleDialog::Hide() {
  tick_.Stop();
  TypedBaseDialog::Hide();
}

// Without a time source the time left counts as 0, so the dialog closes instead of staying open
// with no end.
void BigSaleDialog::UpdateTime() {
  const int64_t left = data().secondsLeft ? data().secondsLeft() : 0;
  SetText(timerText, TimeText(left));
  // Nothing left to offer: the dialog goes as its close button would have it go.
  if (left <= 0) {
    tick_.Stop();
    InvokeAction("CLOSE");
  }
}

Platform::Routine BigSaleDialog::Tick() {
  for (;;) {
    co_await Platform::RealSeconds{1};
    UpdateTime();
  }
}

void BigSaleDialogMediator::ActionHandler(const std::string& action) {
  if (action == BigSaleDialog::kGoToMarket)
    if (ActionManager* queue = MarketServices::MainQueue()) {
      ShowMarket::Data market;
      market.from = GetName();
      queue->AddAction(std::make_shared<FXAction>(std::any(std::move(market)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
    }
  CloseDialog();
  if (auto done = std::move(onComplete_)) done();
}

void QueueBigSaleDialog(ActionManager& queue, BigSaleManager& sale, std::function<void()> onComplete,
                        std::function<void()> disappeared) {
  ShowDialogAnimation::Data show;
  // The queued step can outlive the sale's manager, so it holds a handle; once the manager is gone
  // the time reads 0 and the dialog closes itself.
  auto handle = SceneObject::HandleOf(&sale);
  // Both ways of ending share this one callback: the first to come empties it and runs it. After a
  // tap on Quit the mediator completes, and the disappear callback then finds nothing left to run.
  auto completed = std::make_shared<std::function<void()>>(std::move(onComplete));
  show.mediator = std::make_shared<BigSaleDialogMediator>(
      [handle]() -> int64_t {
        BigSaleManager* m = handle.get();
        return m ? m->GetCurrentMetaGameEventTimer() : 0;
      },
      [completed] {
        if (auto done = std::exchange(*completed, nullptr)) done();
      });
  // The close by the dialog's own time (no action of the player's) completes as well.
  show.onDisappearCallback = [completed, disappeared = std::move(disappeared)] {
    if (disappeared) disappeared();
    if (auto done = std::exchange(*completed, nullptr)) done();
  };
  show.debugFrom = "BigSaleManager";
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

// ---- the presenter ----

BigSalePresenter::BigSalePresenter(Platform::Handle<BigSaleManager> sale, BaseBadgeContainer* badge)
    : sale_(std::move(sale)), badge_(SceneObject::HandleOf(badge)) {
  // The callbacks hold `this` but test this weak pointer first, as they may fire after the
  // presenter is gone.
  std::weak_ptr<bool> alive = alive_;
  if (badge)
    click_ = badge->OnBadgeClick.Add([this, alive](const std::string&) {
      if (alive.expired()) return;
      if (BigSaleManager* m = sale_.get()) m->ShowDialog(nullptr);
    });
}

BigSalePresenter::~BigSalePresenter() {
  *alive_ = false;
  Destroy();
}

void BigSalePresenter::Show() {
  BigSaleManager* m = sale_.get();
  if (!m) {
    // No manager means no dialog that could report its end, so the presenter completes here or its
    // caller would wait on.
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  m->ShowDialog([this, alive] {
    if (!alive.expired()) Complete();
  });
}

void BigSalePresenter::Destroy() {
  if (BaseBadgeContainer* badge = badge_.get(); badge && click_) badge->OnBadgeClick.Remove(click_);
  click_ = 0;
  RemoveEventListeners();
}

// ---- the badge's slot ----

void BigSaleBadgeContainer::Bind(BigSaleManager* sale, MetaGameEventBadgeFactory* badges, TimeManager* time) {
  // The id belongs to the earlier sale's event, so it is removed there before sale_ changes.
  if (BigSaleManager* before = sale_.get(); before && invisible_) before->OnBecomeInvisible.Remove(invisible_);
  sale_ = SceneObject::HandleOf(sale);
  Init(badges, time, sale);
  invisible_ = sale ? sale->OnBecomeInvisible.Add([h = SceneObject::HandleOf(this)] {
    if (BigSaleBadgeContainer* c = h.get()) c->Hide();
  })
                    : 0;
  // A sale that already runs may have started before this slot was bound, so its start is played
  // here.
  if (sale && sale->IsCurrentMetaGameEventActive()) OnStartedMetaGameEvent(sale->KindOfOffer());
}

// Needs a built badge, a living manager and a running sale; otherwise the call changes nothing,
// and it does not hide a badge already shown.
void BigSaleBadgeContainer::Show() {
  BigSaleManager* m = sale_.get();
  if (!Badge() || !m || !m->IsCurrentMetaGameEventActive()) return;
  BaseBadgeContainer::Show();
}

void BigSaleBadgeContainer::Destroy() {
  if (BigSaleManager* m = sale_.get(); m && invisible_) m->OnBecomeInvisible.Remove(invisible_);
  invisible_ = 0;
  BaseBadgeContainer::Destroy();
}

// ---- the market's card ----

void BigSaleMarketProductView::SetMetaGameEventManager(BigSaleManager* sale) { sale_ = SceneObject::HandleOf(sale); }

Platform::Routine BigSaleMarketProductView::ShowCard(float delay) {
  if (BigSaleManager* m = sale_.get(); m && m->IsAllowed()) UpdateTime();
  co_await Show(delay);
}

// Each call draws the time and starts one Tick, which waits a second and calls back here, so the
// two form the loop. A time of 0 is still drawn and ticks on; a missing manager counts as -1 and
// ends it.
void BigSaleMarketProductView::UpdateTime() {
  BigSaleManager* m = sale_.get();
  const int64_t left = m ? m->GetCurrentMetaGameEventTimer() : -1;
  tick_.Stop();
  if (left < 0) return;
  SetText(timerText, TimeText(left));
  tick_ = StartRoutine(Tick(), "BigSaleMarketProductView.Tick");
}

Platform::Routine BigSaleMarketProductView::Tick() {
  co_await Platform::RealSeconds{1};
  UpdateTime();
}

void BigSaleMarketProductView::Destroy() {
  tick_.Stop();
  BaseMarketProductView::Destroy();
}

std::string BigSaleOfferSource::KindOfOffer() const {
  const BigSaleManager* m = sale_.get();
  return m ? m->KindOfOffer() : std::string();
}

// The manager decides; without one the sale counts as not allowed, here and for the short market.
bool BigSaleOfferSource::IsAllowed() const {
  const BigSaleManager* m = sale_.get();
  return m && m->IsAllowed();
}

bool BigSaleOfferSource::IsAllowedInShortMarket() const {
  const BigSaleManager* m = sale_.get();
  return m && m->IsAllowedInShortMarket();
}

namespace BigSaleTemplates {
void Register(MetaGameEventBadgeFactory* badges) {
  RM::ObjectTemplates::Register("Dialog", BigSaleDialog::kClassName, BuildBigSaleDialog);
  if (badges) badges->Register("BigSaleBadge", BuildBigSaleBadge);
}
}  // namespace BigSaleTemplates

}  // namespace Tillbrook::Game

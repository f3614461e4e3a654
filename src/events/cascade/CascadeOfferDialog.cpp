/*
 * Shows the gift chain as a row of cards and turns its taps into free steps, purchases and
 * animations. The template builder makes the view, whose buttons send action names to the
 * mediator; the mediator asks the manager to take or buy the head step and then starts one of the
 * view's sequences. The record moves on before the animation does, so the view keeps its old data
 * until the sequence's callback runs Refill. A sequence marks the view busy, and a further take is
 * ignored meanwhile. The badge and the presenters at the end open the same dialog from the map.
 */
#include "events/cascade/CascadeOfferDialog.h"

#include <charconv>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "liveops/presenters/EventPresenters.h"
#include "map/MapHUD.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/localization/LocSync.h"

namespace Tillbrook::Game {

namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Payments::CustomProduct;
using Platform::SceneObject;
constexpr const char* kCascadeOfferDialogArea = "CascadeOffer";
const Platform::Color kText{0.29f, 0.18f, 0.07f, 1};

using FrameworkTemplates::SetText;

// One line per reward with a count above 0, joined by line breaks; a null product gives an empty
// text. Types without a text of their own fall back to the count and the type's name. The cards,
// the thank-you layer and the flying plates all use it, so a reward reads the same in each place.
std::string CascadeOfferDialogRewardsText(const CustomProduct* product) {
  if (!product) return {};
  std::string out;
  for (const RewardData& r : product->Rewards()) {
    if (r.Count <= 0) continue;
    if (!out.empty()) out += "\n";
    switch (r.RewardType) {
      case RewardTypes::coins:
        out += Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(r.Count) + " " +
               Corvanta::Core::Utils::LocalizeFormat("sale_coins", "coins", {});
        break;
      case RewardTypes::freeWildCard:
        out += Corvanta::Core::Utils::LocalizeCountFormat("cascade_reward_wild_cards", "{0} wild cards", r.Count,
                                                          {std::to_string(r.Count)});
        break;
      case RewardTypes::freeExtraCards:
        out += Corvanta::Core::Utils::LocalizeCountFormat("cascade_reward_extra_cards", "{0} extra cards", r.Count,
                                                          {std::to_string(r.Count)});
        break;
      default: out += std::to_string(r.Count) + " " + std::string(RewardTypeName(r.RewardType)); break;
    }
  }
  return out;
}

// The dialog: the title, the time left, a row of cards (each a plate with its rewards and a button
// with "Free" or the price), a line for the tooltip, and the way out in the corner.
std::shared_ptr<SceneObject> BuildCascadeOfferDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<CascadeOfferDialog>();
  const float w = t.Float("width", 980, 200, 2000);
  const float h = t.Float("height", 900, 200, 3000);
  if (f.title) f.title->SetText(Corvanta::Core::Utils::LocalizeFormat("cascade_offer_title", "Gift chain", {}));
  // The frame's own text would sit behind the cards: the hint has its line below them.
  if (f.text) f.text->SetText("");
  // The way out comes first: whoever takes the dialog's first button for going on leaves it
  // without taking or buying anything.
  DialogButton* close = FT::MakeButton(*f.panel, CascadeOfferDialog::kQuit, w * 0.5f - 40, h * 0.5f - 40, 96, 96,
                                       t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  if (auto* label = close->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("X");
  view->closeButton = SceneObject::HandleOf(close);
  // The body that gives way to the layers.
  auto main = FT::Ui(f.panel.get(), "Main");
  FT::Stretch(*main);
  FT::AddFadeClips(*main, 0.25f, 0.25f);
  view->mainParts = main->handle();
  auto timer = FT::Ui(main.get(), "Timer");
  FT::Place(*timer, 0, h * 0.27f, w - 100, 60);
  view->timerText = SceneObject::HandleOf(FT::Label(*timer, "", 40, {0.8f, 0.25f, 0.2f, 1}, true));
  const int32_t count = t.Int("cards", 5, 2, 8);
  const float gap = 14;
  // The row has a margin of 30 on both sides. At a width of 980 with 5 cards, the width left is
  // 980 - 60 - 4 * 14 = 864, so a card is 172.8 wide; the centres then run from -373.6 to 373.6 in
  // steps of 186.8.
  const float cardW = (w - 60 - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  const float cardH = h * 0.46f;
  for (int32_t i = 0; i < count; ++i) {
    const float x = -w * 0.5f + 30 + cardW * 0.5f + static_cast<float>(i) * (cardW + gap);
    auto card = FT::Ui(main.get(), "Cart" + std::to_string(i + 1));
    FT::Place(*card, x, -h * 0.04f, cardW, cardH);
    FT::Shape(*card, i == 0 ? Platform::Color{1, 0.9f, 0.62f, 1} : Platform::Color{0.93f, 0.88f, 0.8f, 1}, 20, false);
    auto rewards = FT::Ui(card.get(), "Rewards");
    FT::Place(*rewards, 0, cardH * 0.12f, cardW - 12, cardH * 0.6f);
    Platform::TextLabel* rewardsLabel = FT::Label(*rewards, "", i == 0 ? 30 : 26, kText, true);
    Platform::TextLabel* price = nullptr;
    // Every button is built with the take action; Fill gives the ones after the first their own
    // "cart_" actions. The head card alone has the bright button colour, since the others cannot
    // be taken yet.
    DialogButton* button = FT::MakeButton(
        *card, CascadeOfferDialog::kTake, 0, -cardH * 0.5f + 50, cardW - 16, 80,
        i == 0 ? t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}) : Platform::Color{0.62f, 0.58f, 0.52f, 1}, 28, &price);
    CascadeOfferDialog::Card c;
    auto hint = FT::Ui(card.get(), "Hint");
    FT::Place(*hint, 0, cardH * 0.5f + 26, cardW, 46);
    FT::Shape(*hint, {0.98f, 0.62f, 0.2f, 1}, 18, false);
    FT::Label(*hint, Corvanta::Core::Utils::LocalizeFormat("cascade_offer_hint", "Take it!", {}), 26, {1, 1, 1, 1}, true);
    // Hidden until ShowHintLater runs. Every card gets a hint object, but the code below shows the
    // head card's one.
    hint->SetActive(false);
    c.hint = hint->handle();
    c.root = card->handle();
    c.rewardsText = SceneObject::HandleOf(rewardsLabel);
    c.buttonText = SceneObject::HandleOf(price);
    c.button = SceneObject::HandleOf(button);
    view->cards.push_back(c);
  }
  auto tooltip = FT::Ui(main.get(), "Tooltip");
  FT::Place(*tooltip, 0, -h * 0.36f, w - 100, 60);
  view->tooltipText = SceneObject::HandleOf(FT::Label(*tooltip, "", 32, kText, false));

  // The thank-you layer: what was bought, and the collect that sends it flying.
  auto success = FT::Ui(f.panel.get(), "PurchaseSuccessful");
  FT::Place(*success, 0, -h * 0.04f, w - 80, h * 0.62f);
  FT::Shape(*success, {1, 0.95f, 0.78f, 1}, 24, true);
  FT::AddFadeClips(*success, 0.25f, 0.25f);
  auto thanks = FT::Ui(success.get(), "Title");
  FT::Place(*thanks, 0, h * 0.22f, w - 140, 70);
  FT::Label(*thanks, Corvanta::Core::Utils::LocalizeFormat("purchase_success_title", "Thank you!", {}), 46, kText, true);
  auto bought = FT::Ui(success.get(), "Rewards");
  FT::Place(*bought, 0, h * 0.04f, w - 160, h * 0.26f);
  view->successRewardsText = SceneObject::HandleOf(FT::Label(*bought, "", 34, kText, true));
  Platform::TextLabel* collectLabel = nullptr;
  view->claimButton =
      SceneObject::HandleOf(FT::MakeButton(*success, CascadeOfferDialog::kCollectPaidReward, 0, -h * 0.2f, 320, 96,
                                           t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}), 34, &collectLabel));
  if (collectLabel) collectLabel->SetText(Corvanta::Core::Utils::LocalizeFormat("standard_text_collect", "Collect", {}));
  // Both layers start switched off, since SuccessLayerShown and FailedLayerShown go by the active
  // flag and the mediator uses them to accept or ignore a layer's button.
  success->SetActive(false);
  view->successLayer = success->handle();

  // The failed layer: nothing was bought; its button brings the row back with the step still first.
  auto failed = FT::Ui(f.panel.get(), "PurchaseFailed");
  FT::Place(*failed, 0, -h * 0.04f, w - 80, h * 0.62f);
  FT::Shape(*failed, {0.97f, 0.9f, 0.86f, 1}, 24, true);
  FT::AddFadeClips(*failed, 0.25f, 0.25f);
  auto failedTitle = FT::Ui(failed.get(), "Title");
  FT::Place(*failedTitle, 0, h * 0.2f, w - 140, 70);
  FT::Label(*failedTitle, Corvanta::Core::Utils::LocalizeFormat("purchase_failed_title", "Purchase failed", {}), 44,
            {0.7f, 0.2f, 0.15f, 1}, true);
  auto failedText = FT::Ui(failed.get(), "Text");
  FT::Place(*failedText, 0, h * 0.03f, w - 180, h * 0.2f);
  FT::Label(*failedText,
            Corvanta::Core::Utils::LocalizeFormat("purchase_failed_text",
                                                  "Nothing was bought and nothing was charged. Please try again.", {}),
            30, kText, false);
  Platform::TextLabel* okLabel = nullptr;
  view->failedCloseButton = SceneObject::HandleOf(FT::MakeButton(*failed, CascadeOfferDialog::kCloseFailedDialog, 0, -h * 0.2f,
                                                                 300, 96, {0.85f, 0.55f, 0.2f, 1}, 34, &okLabel));
  if (okLabel) okLabel->SetText(Corvanta::Core::Utils::LocalizeFormat("standard_text_ok", "OK", {}));
  failed->SetActive(false);
  view->failedLayer = failed->handle();

  // The parent of the flying plates. It hangs on the root and not on Main, because a bought step's
  // rewards fly while Main is switched off.
  auto overlay = FT::Ui(f.root.get(), "UiOverlay");
  FT::Stretch(*overlay);
  view->uiOverlay = overlay->handle();
  return f.root;
}

}  // namespace

void CascadeOfferDialog::RegisterTemplate() {
  RM::ObjectTemplates::Register("Dialog", CascadeOfferDialog::kClassName, BuildCascadeOfferDialog);
}

// ---- the dialog ----

void CascadeOfferDialog::Show() {
  TypedBaseDialog<CascadeOfferDialogData>::Show();
  Fill();
  ShowTime();
  tick_.Stop();
  tick_ = StartRoutine(Tick(), "CascadeOfferDialog.Tick");
}

void CascadeOfferDialog::Hide() {
  tick_.Stop();
  hint_.Stop();
  sequence_.Stop();
  // A stopped sequence never reaches the line that clears the flag; without this a dialog shown
  // again would ignore every take.
  busy_ = false;
  TypedBaseDialog<CascadeOfferDialogData>::Hide();
}

// Puts the current data on the cards and returns the row to its resting state: head button on,
// hints off. Cards without a product are hidden and products beyond the last card are not shown.
// It runs on Show and again from the mediator's Refill after each completed step.
void CascadeOfferDialog::Fill() {
  const Data& d = data();
  for (size_t k = 0; k < cards.size(); ++k) {
    const Card& c = cards[k];
    CustomProduct* product = k < d.Products.size() ? d.Products[k].get() : nullptr;
    if (SceneObject* root = c.root.get()) root->SetActive(product != nullptr);
    SetText(c.rewardsText, CascadeOfferDialogRewardsText(product));
    // A product without a game id is a free step, as in the configuration; its button reads "Free"
    // in place of a price.
    const bool free = product && product->inGameId.empty();
    SetText(c.buttonText, !product ? std::string()
                          : free   ? Corvanta::Core::Utils::LocalizeFormat("standard_text_free", "Free", {})
                                   : product->price.shortPrice() + " " + product->price.currencyString);
    // The suffix is the card's index from 0, so the second card sends "cart_1", although its
    // object is named "Cart2". CardOf reads the number back.
    if (DialogButton* b = c.button.get())
      if (auto* a = dynamic_cast<DialogButtonAction*>(b->buttonAction()))
        a->action.field = k == 0 ? kTake : "cart_" + std::to_string(k);
  }
  SetText(tooltipText,
          Corvanta::Core::Utils::LocalizeFormat("cascade_offer_text", "Take the first gift to open the next one", {}));
  SetHeadButtonEnabled(true);
  // A hint waiting for an earlier head goes; a free head step shows its own a while later.
  hint_.Stop();
  for (const Card& c : cards)
    if (SceneObject* h = c.hint.get()) h->SetActive(false);
  // A paid head step gets no hint; the delay starts anew with each fill.
  const CustomProduct* head = d.Products.empty() ? nullptr : d.Products.front().get();
  if (head && head->inGameId.empty()) hint_ = StartRoutine(ShowHintLater(), "CascadeOfferDialog.Hint");
}

bool CascadeOfferDialog::HintShown() const {
  const SceneObject* h = cards.empty() ? nullptr : cards.front().hint.get();
  return h && h->activeSelf();
}

Platform::Routine CascadeOfferDialog::ShowHintLater() {
  // Real time, and the card is looked up after the wait, as the view may have changed by then.
  // Fill, Hide and the take, success and claim sequences stop this routine, so the hint does not
  // appear over an animation.
  co_await Platform::RealSeconds{kHintDelaySeconds};
  if (SceneObject* h = cards.empty() ? nullptr : cards.front().hint.get()) h->SetActive(true);
}

// Turned off by the mediator when a take or a purchase begins, and on again by Fill, by a take
// that did not go through, or after a failed or cancelled purchase.
void CascadeOfferDialog::SetHeadButtonEnabled(bool enabled) {
  if (cards.empty()) return;
  if (DialogButton* b = cards.front().button.get())
    if (auto* button = b->gameObject().GetComponent<Platform::Button>()) button->SetInteractable(enabled);
}

// The way out is locked while a free step's gifts fly and while a purchase is open. The take
// sequence unlocks it itself; after a purchase it is unlocked by the collect button, the failed
// layer's button or a cancel.
void CascadeOfferDialog::SetLockStateCloseButton(bool locked) {
  if (DialogButton* b = closeButton.get())
    if (auto* button = b->gameObject().GetComponent<Platform::Button>()) button->SetInteractable(!locked);
}

// A dialog without a close button counts as not locked.
bool CascadeOfferDialog::CloseLocked() const {
  const DialogButton* b = closeButton.get();
  const auto* button = b ? b->gameObject().GetComponent<Platform::Button>() : nullptr;
  return button && !button->interactable();
}

bool CascadeOfferDialog::SuccessLayerShown() const {
  const SceneObject* layer = successLayer.get();
  return layer && layer->activeSelf();
}

bool CascadeOfferDialog::FailedLayerShown() const {
  const SceneObject* layer = failedLayer.get();
  return layer && layer->activeSelf();
}

// Where the coins start their flight. With the thank-you layer up it is that layer's rewards text;
// otherwise the head card's text, provided the head has a reward of this type with a count above
// 0; failing both, the dialog's own position.
Platform::Vector3 CascadeOfferDialog::GetRewardPosition(RewardTypes rewardType) const {
  if (const SceneObject* layer = successLayer.get(); layer && layer->activeSelf())
    if (const Platform::TextLabel* l = successRewardsText.get()) return l->gameObject().transform().position();
  const CustomProduct* head = data().Products.empty() ? nullptr : data().Products.front().get();
  if (head && !cards.empty())
    for (const RewardData& r : head->Rewards())
      if (r.RewardType == rewardType && r.Count > 0)
        if (const Platform::TextLabel* l = cards.front().rewardsText.get()) return l->gameObject().transform().position();
  return gameObject().transform().position();
}

Platform::Vector3 CascadeOfferDialog::CounterPosition() const {
  // The player's coins sit at the top left of the screen, where the coin flights land.
  if (const auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    Platform::Vector3 c[4];
    rect->GetWorldCorners(c);  // bottom left, top left, top right, bottom right
    // 12% of the width in from the left and 5% of the height down from the top. For a rectangle
    // from (0, 0) to (1000, 2000) this gives (120, 1900).
    return {c[1].x + (c[2].x - c[1].x) * 0.12f, c[1].y - (c[1].y - c[0].y) * 0.05f, 0};
  }
  return gameObject().transform().position();
}

// The sequences share one routine, so starting one stops the one before it. A stopped sequence
// does not call its callback, which is why the booking must be finished before Take is called and
// must not wait for `done`.
void CascadeOfferDialog::Take(std::function<void()> done) {
  sequence_.Stop();
  sequence_ = StartRoutine(TakeSequence(std::move(done)), "CascadeOfferDialog.Take");
}

void CascadeOfferDialog::ShowSuccessfulPurchase(const std::vector<RewardData>& rewards) {
  sequence_.Stop();
  sequence_ = StartRoutine(SuccessSequence(rewards), "CascadeOfferDialog.Success");
}

void CascadeOfferDialog::ClaimPaidReward(std::function<void()> done) {
  sequence_.Stop();
  sequence_ = StartRoutine(ClaimSequence(std::move(done)), "CascadeOfferDialog.Claim");
}

void CascadeOfferDialog::FailPurchase() {
  sequence_.Stop();
  sequence_ = StartRoutine(FailedSequence(), "CascadeOfferDialog.Failed");
}

// Ends the wait in FailedSequence, which then fades the layer and brings the row back.
void CascadeOfferDialog::DropFailedToggle() { waitingFailed_ = false; }

// Plays a clip on the main part and returns when it ends. Without the part, its player or the clip
// it returns at once, so the sequences go on without the animation.
Platform::Routine CascadeOfferDialog::PlayMain(const char* clip) {
  SceneObject* main = mainParts.get();
  auto* clips = main ? main->GetComponent<Platform::ClipPlayer>() : nullptr;
  if (!clips || !clips->Play(clip)) co_return;
  while (clips->IsPlaying(clip)) co_await Platform::NextFrame{};
}

// Sends one plate per reward to the player's counter, each starting a little after the last, and
// returns a full flight time after the final start. Two plates therefore take two delays and one
// flight. Coins are left out because they fly through the manager's services. The rewards are
// taken by value, since the routine outlives the call that started it.
Platform::Routine CascadeOfferDialog::FlyCells(SceneObject* from, std::vector<RewardData> rewards) {
  SceneObject* overlay = uiOverlay.get();
  if (!from || !overlay) co_return;
  // Read before the first wait; `from` is a plain pointer and is not used after the routine has
  // been suspended.
  const Platform::Vector3 start = from->transform().position();
  const Platform::Vector3 end = CounterPosition();
  for (const RewardData& r : rewards) {
    if (r.Count <= 0 || r.RewardType == RewardTypes::coins) continue;
    // A plate of the reward under the overlay, shrinking on its way to the player's coins.
    auto cell = FT::Ui(overlay, "FlyingToCounter");
    FT::Place(*cell, 0, 0, 200, 64);
    FT::Shape(*cell, {1, 0.9f, 0.62f, 1}, 18, false);
    // A product with a single reward, made just to reuse the text builder.
    CustomProduct one;
    one.SetRewards({r});
    FT::Label(*cell, CascadeOfferDialogRewardsText(&one), 26, kText, true)->SetRaycastTarget(false);
    cell->transform().SetPosition(start);
    Platform::Tweens::Move(*cell, end, kCellFlightSeconds);
    Platform::Tweens::Scale(*cell, 0.35f, kCellFlightSeconds);
    Platform::Handle<SceneObject> flying = cell->handle();
    co_await Platform::Seconds{delayBetweenFreeRewardCounting};
    // A routine of its own removes the plate, so plates in the air still go when the sequence is
    // stopped. Its values are passed as parameters and not captured: a coroutine keeps copies of
    // its parameters, while captures would end with the temporary lambda. The handle covers a
    // plate that has gone already with its overlay.
    StartRoutine(
        [](Platform::Handle<SceneObject> h, float seconds) -> Platform::Routine {
          co_await Platform::Seconds{seconds};
          if (SceneObject* o = h.get()) SceneObject::Destroy(o);
        }(flying, kCellFlightSeconds),
        "CascadeOfferDialog.Landed");
  }
  co_await Platform::Seconds{kCellFlightSeconds};
}

Platform::Routine CascadeOfferDialog::MoveRow() {
  // Each card slides into its left neighbour's place while the head fades; then every card goes
  // back to its own place and shows its new step.
  std::vector<Platform::Vector2> places;
  for (const Card& c : cards) {
    const SceneObject* root = c.root.get();
    const auto* rect = root ? root->GetComponent<Platform::RectTransform>() : nullptr;
    places.push_back(rect ? rect->anchoredPosition() : Platform::Vector2{});
  }
  for (size_t k = 0; k < cards.size(); ++k) {
    SceneObject* root = cards[k].root.get();
    auto* rect = root ? root->GetComponent<Platform::RectTransform>() : nullptr;
    if (!rect) continue;
    // The head has no left neighbour and shrinks to 0.2 in place; card k goes to places[k - 1].
    if (k == 0)
      Platform::Tweens::Scale(*root, 0.2f, kMoveSeconds);
    else
      Platform::Tweens::AnchorPos(*rect, places[k - 1], kMoveSeconds);
  }
  co_await Platform::Seconds{kMoveSeconds};
  // The cards themselves do not change order. They jump back to their own places at full size, and
  // the callback's Refill then puts the following steps on them, which makes the row look as if it
  // had moved on by one.
  for (size_t k = 0; k < cards.size(); ++k) {
    SceneObject* root = cards[k].root.get();
    if (!root) continue;
    root->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = root->GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(places[k]);
  }
}

// The free step is already booked when this runs. The data still describe the step just taken, so
// its rewards can be shown going before `done` fills the row anew.
Platform::Routine CascadeOfferDialog::TakeSequence(std::function<void()> done) {
  busy_ = true;
  SetLockStateCloseButton(true);
  hint_.Stop();
  DialogSounds::Play(SoundKey::DailyChestOpen);
  const CustomProduct* head = data().Products.empty() ? nullptr : data().Products.front().get();
  // Copied before the first wait, so the flight does not depend on data that a Refill could
  // replace.
  std::vector<RewardData> rewards = head ? head->Rewards() : std::vector<RewardData>{};
  if (!cards.empty()) {
    if (SceneObject* root = cards.front().root.get()) {
      // A short pulse, 0.15 s up to 1.08 and 0.15 s back, before the gifts leave the card.
      Platform::Tweens::Scale(*root, 1.08f, 0.15f);
      co_await Platform::Seconds{0.15f};
      Platform::Tweens::Scale(*root, 1.0f, 0.15f);
      co_await Platform::Seconds{0.15f};
    }
    // Looked up through its handle after the waits above; with no label FlyCells ends at once.
    Platform::TextLabel* l = cards.front().rewardsText.get();
    co_await FlyCells(l ? &l->gameObject() : nullptr, std::move(rewards));
  }
  // The gifts have landed, so the player may leave while the row is still moving.
  SetLockStateCloseButton(false);
  DialogSounds::Play(SoundKey::CardHandOpen);
  co_await MoveRow();
  busy_ = false;
  if (done) done();
}

// Fades the row out and puts the thank-you layer in its place. It ends with the layer still up and
// the view no longer busy, so the collect button's action gets through; ClaimSequence goes on from
// there.
Platform::Routine CascadeOfferDialog::SuccessSequence(std::vector<RewardData> rewards) {
  busy_ = true;
  hint_.Stop();
  // The layer is used again for later purchases, and ClaimSequence left its button off.
  if (DialogButton* b = claimButton.get())
    if (auto* button = b->gameObject().GetComponent<Platform::Button>()) button->SetInteractable(true);
  CustomProduct bought;
  bought.SetRewards(std::move(rewards));
  SetText(successRewardsText, CascadeOfferDialogRewardsText(&bought));
  co_await PlayMain("Disappear");
  if (SceneObject* main = mainParts.get()) main->SetActive(false);
  if (SceneObject* layer = successLayer.get()) {
    layer->SetActive(true);
    if (auto* clips = layer->GetComponent<Platform::ClipPlayer>()) clips->Play("Appear");
  }
  busy_ = false;
}

// Sends the bought rewards flying from the thank-you layer, brings the row back and moves it on by
// one. The data still hold the bought step as the head until `done` runs Refill.
Platform::Routine CascadeOfferDialog::ClaimSequence(std::function<void()> done) {
  busy_ = true;
  if (DialogButton* b = claimButton.get())
    if (auto* button = b->gameObject().GetComponent<Platform::Button>()) button->SetInteractable(false);
  hint_.Stop();
  DialogSounds::Play(SoundKey::EventSlotsPrize);
  const CustomProduct* head = data().Products.empty() ? nullptr : data().Products.front().get();
  // The row is still hidden here. When it comes back, the bought card is empty, as its rewards
  // have just flown away.
  if (head && !cards.empty()) SetText(cards.front().rewardsText, "");
  Platform::TextLabel* l = successRewardsText.get();
  std::vector<RewardData> rewards = head ? head->Rewards() : std::vector<RewardData>{};
  co_await FlyCells(l ? &l->gameObject() : nullptr, std::move(rewards));
  if (SceneObject* layer = successLayer.get()) {
    if (auto* clips = layer->GetComponent<Platform::ClipPlayer>()) clips->Play("Disappear");
    // Gives the fade time to show before the layer is switched off.
    co_await Platform::Seconds{kLayerPause};
    layer->SetActive(false);
  }
  // Main must be active again before its "Appear" clip is played.
  if (SceneObject* main = mainParts.get()) main->SetActive(true);
  co_await PlayMain("Appear");
  DialogSounds::Play(SoundKey::CardHandOpen);
  co_await MoveRow();
  busy_ = false;
  if (done) done();
}

// Replaces the row with the failed layer and waits there until DropFailedToggle is called. The
// view stays busy throughout, so the head step cannot be taken again before the row has faded back
// in.
Platform::Routine CascadeOfferDialog::FailedSequence() {
  busy_ = true;
  // Set before the first wait, so a drop that comes while the row is still fading out is not lost.
  waitingFailed_ = true;
  co_await PlayMain("Disappear");
  if (SceneObject* main = mainParts.get()) main->SetActive(false);
  SceneObject* layer = failedLayer.get();
  if (layer) {
    layer->SetActive(true);
    if (auto* clips = layer->GetComponent<Platform::ClipPlayer>()) clips->Play("Appear");
  }
  while (waitingFailed_) co_await Platform::NextFrame{};
  // Looked up again, because the wait for the player has no fixed length and the layer may have
  // gone in the meantime.
  if ((layer = failedLayer.get())) {
    if (auto* clips = layer->GetComponent<Platform::ClipPlayer>()) clips->Play("Disappear");
    co_await Platform::Seconds{kLayerPause};
    layer->SetActive(false);
  }
  if (SceneObject* main = mainParts.get()) main->SetActive(true);
  co_await PlayMain("Appear");
  busy_ = false;
}

// The message is the same for each locked card, so the index is not used. Fill puts the usual text
// back.
void CascadeOfferDialog::ShowTooltip(int32_t card) {
  (void)card;
  SetText(tooltipText, Corvanta::Core::Utils::LocalizeFormat("cascade_offer_tooltip", "Take the first gift first", {}));
}

void CascadeOfferDialog::ShowTime() {
  const int64_t left = data().secondsLeft ? std::max<int64_t>(0, data().secondsLeft()) : 0;
  // Hours are not split into days: 93784 seconds read "26:03:04". A missing clock or a negative
  // time reads "00:00:00".
  const int64_t hours = left / 3600, minutes = left / 60 % 60, seconds = left % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes),
                static_cast<long long>(seconds));
  // The label is touched just when its text differs, so an unchanged time causes no new text.
  if (Platform::TextLabel* l = timerText.get(); l && l->text() != text) l->SetText(text);
}

// Has no end of its own and runs until Hide or the next Show stops it. It counts in real time, so
// the clock does not depend on the game's time scale.
Platform::Routine CascadeOfferDialog::Tick() {
  for (;;) {
    co_await Platform::RealSeconds{1};
    ShowTime();
  }
}

// ---- the mediator ----

CascadeOfferDialogMediator::CascadeOfferDialogMediator(std::weak_ptr<CascadeOfferManager> manager, bool autoShow)
    : PaymentDialogMediator(CascadeOfferManager::kKind), manager_(std::move(manager)) {
  AutoShow = autoShow;
  // A purchase confirmed after its own answer still thanks the player while the dialog is open.
  if (MarketManager* market = MarketServices::Market())
    latePayment_ = market->OnLatePaymentSuccessCallback.Add([this](const Transaction& t) { OnLatePayment(t); });
}

CascadeOfferDialogMediator::~CascadeOfferDialogMediator() {
  *alive_ = false;
  if (MarketManager* market = MarketServices::Market(); market && latePayment_)
    market->OnLatePaymentSuccessCallback.Remove(latePayment_);
  if (CascadeOfferDialog* view = Dialog(); view && jobDone_) view->onJobCompleted.Remove(jobDone_);
}

// Reads the card's index from a locked card's action: "cart_3" gives 3. "cart_" alone, "cart_3x"
// and a number too large for 32 bits give nothing, and the action is then logged as unknown.
std::optional<int32_t> CascadeOfferDialogMediator::CardOf(const std::string& action) {
  constexpr std::string_view prefix = "cart_";
  if (action.size() <= prefix.size() || action.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int32_t k = 0;
  const char* first = action.data() + prefix.size();
  const char* last = action.data() + action.size();
  const auto [end, error] = std::from_chars(first, last, k);
  if (error != std::errc{} || end != last) return std::nullopt;
  return k;
}

// The window's steps, head first, and one preview step after them. With 10 steps, a loop of 3 and
// 6 claimed last, these are 7, 8, 9 and a preview of 7. Without a manager, configuration or record
// the data stay empty and every card is hidden.
CascadeOfferDialogData CascadeOfferDialogMediator::GetData() {
  CascadeOfferDialogData d;
  const auto m = manager_.lock();
  const CascadeOfferData* record = m ? m->Record() : nullptr;
  if (!m || !m->Config() || !record) return d;
  const auto& config = *m->Config();
  d.LastClaimedRewardId = record->LastClaimedRewardId;
  d.Capacity = config.Loop;
  const std::vector<int32_t> window = CascadeChain::Window(record->LastClaimedRewardId, config.Steps(), config.Loop);
  // A product that cannot be found is added as null, so the later steps keep their places in the
  // row; Fill hides its card.
  for (int32_t step : window) d.Products.push_back(m->StepProduct(step));
  if (!window.empty()) d.Products.push_back(m->StepProduct(CascadeChain::Preview(window.back(), config.Steps(), config.Loop)));
  std::weak_ptr<CascadeOfferManager> weak = manager_;
  // The view keeps this function with its data, so it holds the manager weakly and reads 0 once
  // the manager has gone.
  d.secondsLeft = [weak]() -> int64_t {
    const auto manager = weak.lock();
    return manager ? manager->GetCurrentMetaGameEventTimer() : 0;
  };
  return d;
}

void CascadeOfferDialogMediator::ShowDialog() {
  PaymentDialogMediator::ShowDialog();
  Hook();
}

void CascadeOfferDialogMediator::ShowForcedDialog() {
  PaymentDialogMediator::ShowForcedDialog();
  Hook();
}

// Runs after the base has shown the dialog, as there is no view to listen to before that. The
// showing is reported to the manager once, with AutoShow telling whether the dialog came by
// itself. The weak flag is tested before any member, because the view can complete after this
// mediator is gone.
void CascadeOfferDialogMediator::Hook() {
  CascadeOfferDialog* view = Dialog();
  if (!view) return;
  std::weak_ptr<bool> alive = alive_;
  jobDone_ = view->onJobCompleted.Add([this, alive](BaseDialog*) {
    if (alive.expired() || reported_) return;
    reported_ = true;
    if (const auto m = manager_.lock()) m->OnDialogShown(AutoShow);
  });
}

// Reads the moved-on record into the view. It is called when a sequence has finished; earlier it
// would replace the step whose rewards are still being shown.
void CascadeOfferDialogMediator::Refill() {
  CascadeOfferDialog* view = Dialog();
  if (!view || view->IsClosed()) return;
  view->SetData(GetData());
  view->Fill();
}

void CascadeOfferDialogMediator::ActionHandler(const std::string& action) {
  const int64_t now = MarketServices::MonotonicMs();
  // An ignored tap does not renew the stamp, so quick tapping cannot hold the button off for
  // longer than one interval.
  if (now - lastTapMs_ < ACTION_SEPARATOR_MS) return;
  lastTapMs_ = now;
  CascadeOfferDialog* view = Dialog();
  const auto m = manager_.lock();
  if (action == CascadeOfferDialog::kQuit) {
    ActionHandlerWithClose("CLOSE");
    return;
  }
  if (action == CascadeOfferDialog::kTake) {
    // Checked at the tap and not just at opening, since the run can end while the dialog is up.
    if (!m || !m->IsCurrentMetaGameEventActive() || (view && view->Busy())) return;
    if (m->IsActiveStepFree()) {
      if (view) view->SetHeadButtonEnabled(false);
      // Booked and marked at once; the dialog then shows the gifts going and the row moving on.
      if (!m->TakeFreeStep(view)) {
        if (view) view->SetHeadButtonEnabled(true);
        return;
      }
      if (!view) return;
      // The callback may run after the mediator has gone, so it tests the weak flag before using
      // `this`.
      std::weak_ptr<bool> alive = alive_;
      view->Take([this, alive] {
        if (!alive.expired()) Refill();
      });
      return;
    }
    const std::string product = m->ActiveProductId();
    // A free head was handled above, so an empty id here means there is no head step to buy.
    if (product.empty()) return;
    if (view) {
      // Both buttons stay off until the purchase is answered; Fail and the layers' buttons turn
      // them on again.
      view->SetHeadButtonEnabled(false);
      view->SetLockStateCloseButton(true);
    }
    // Kept before the purchase starts, because OnLatePayment compares a late confirmation with it.
    buyingId_ = product;
    PaymentDialogMediator::ActionHandler(product);
    return;
  }
  if (action == CascadeOfferDialog::kCollectPaidReward) {
    // A second tap during the claim finds the view busy and is ignored, so the coins do not fly
    // twice.
    if (!view || !view->SuccessLayerShown() || view->Busy()) return;
    view->SetLockStateCloseButton(false);
    MarketServices::Send(CloseDialogEvent(CascadeOfferDialog::kSuccessLayerName, true, successOpenedMs_));
    // The purchase booked the coins; they fly from the layer to the player's counter.
    const CustomProduct* head = view->data().Products.empty() ? nullptr : view->data().Products.front().get();
    int32_t coins = 0;
    if (head)
      for (const RewardData& r : head->Rewards())
        if (r.RewardType == RewardTypes::coins) coins += r.Count;
    // Started while the thank-you layer is up, so that GetRewardPosition gives the layer's text
    // and not a card in the hidden row.
    if (coins > 0 && m && m->Services().flyCoins) m->Services().flyCoins(coins, view->GetRewardPosition(RewardTypes::coins));
    std::weak_ptr<bool> alive = alive_;
    view->ClaimPaidReward([this, alive] {
      if (!alive.expired()) Refill();
    });
    return;
  }
  if (action == CascadeOfferDialog::kCloseFailedDialog) {
    if (!view || !view->FailedLayerShown()) return;
    MarketServices::Send(CloseDialogEvent(CascadeOfferDialog::kFailedLayerName, true, failedOpenedMs_));
    view->SetLockStateCloseButton(false);
    // The step is still at the head and may be bought again; taps are ignored until FailedSequence
    // has brought the row back.
    view->SetHeadButtonEnabled(true);
    view->DropFailedToggle();
    return;
  }
  if (const auto card = CardOf(action)) {
    // A locked card: the player is told to take the head step first.
    MarketServices::Send(UsersChoiceEvent(GetName(), "DisabledButton"));
    if (view) view->ShowTooltip(*card);
    return;
  }
  Platform::Log::Warning(kCascadeOfferDialogArea, "'" + action + "' is no action of the cascade offer; nothing happens");
}

// Called for a purchase answered directly and, through OnLatePayment, for one confirmed later. The
// late listener is removed first, so the same purchase cannot be thanked for a second time.
void CascadeOfferDialogMediator::Success(const Transaction& transaction) {
  if (MarketManager* market = MarketServices::Market()) {
    if (latePayment_) market->OnLatePaymentSuccessCallback.Remove(latePayment_);
    latePayment_ = 0;
  }
  // Comes before the early return, so the locker goes even when the dialog has closed or the
  // product is unknown.
  HideLocker();
  // The purchase road grants the rewards; the dialog only thanks for them, where it is still open.
  MarketManager* market = MarketServices::Market();
  const auto product = market ? market->GetProduct(transaction.productGameId) : nullptr;
  CascadeOfferDialog* view = Dialog();
  if (!product || !view || view->IsClosed()) return;
  MarketServices::Send(OpenDialogEvent(CascadeOfferDialog::kSuccessLayerName, true, GetName()));
  // CloseDialogEvent is given this time when the player collects.
  successOpenedMs_ = TimeManager::Now();
  // A late confirmation can find the failed layer up: it gives way to the thanks.
  view->DropFailedToggle();
  view->ShowSuccessfulPurchase(product->Rewards());
}

void CascadeOfferDialogMediator::OnLatePayment(const Transaction& transaction) {
  // Only the step this dialog was buying: another dialog's late purchase is that dialog's to thank for.
  if (!PurchaseStarted() || transaction.productGameId != buyingId_) return;
  Success(transaction);
}

// The locker goes and the failure is sent to analytics in every case; what the player sees depends
// on whether the dialog is still open and on the error's code.
void CascadeOfferDialogMediator::Fail(const Transaction& transaction) {
  HideLocker();
  const std::string body = transaction.error ? transaction.error->errorBody : std::string("no error record");
  MarketServices::Send(Analytics::TransactionFailEvent(transaction, body, coinsBeforePurchase_, IsFlashOffer()));
  // The failure shows inside the chain's dialog, no other dialog; the step stays at the head and
  // can be bought again once the layer is closed.
  CascadeOfferDialog* view = Dialog();
  if (!view || view->IsClosed()) return;
  // The player's own Cancel in the store's sheet is no failure to tell of: the row is back as it was.
  const int32_t code = transaction.error ? transaction.error->errorCode : 7;
  if (code == static_cast<int32_t>(Platform::Purchasing::PurchaseFailureReason::UserCancelled)) {
    // No layer is shown for a cancel, so no layer button will follow to unlock the dialog; it has
    // to happen here.
    view->SetLockStateCloseButton(false);
    view->SetHeadButtonEnabled(true);
    return;
  }
  MarketServices::Send(OpenDialogEvent(CascadeOfferDialog::kFailedLayerName, true, GetName()));
  failedOpenedMs_ = TimeManager::Now();
  view->FailPurchase();
}

void CascadeOfferDialogMediator::Destroy() {
  if (CascadeOfferDialog* view = Dialog(); view && jobDone_) view->onJobCompleted.Remove(jobDone_);
  // Cleared so that the destructor does not remove the handler a second time.
  jobDone_ = 0;
  PaymentDialogMediator::Destroy();
}

// ---- the presenter ----

// ---- the badge ----

std::shared_ptr<SceneObject> CascadeOfferBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "CascadeOfferBadge");
  FT::Place(*root, 0, 0, 120, 120);
  FT::Shape(*root, {0.36f, 0.69f, 0.26f, 1}, 60)->SetOutline(4, {0.2f, 0.42f, 0.12f, 1});
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<CascadeOfferBadge>();
  // The badge is held by handle and its slot is looked up at the moment of the tap; a tap without
  // a slot above the badge does nothing.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    CascadeOfferBadge* b = h.get();
    if (auto* slot = b ? b->gameObject().GetComponentInParent<CascadeOfferBadgeContainer>() : nullptr) slot->OnClick();
  });
  auto title = FT::Ui(root.get(), "Title");
  FT::Place(*title, 0, 18, 110, 44);
  auto* titleLabel =
      FT::Label(*title, Corvanta::Core::Utils::LocalizeFormat("cascade_offer_badge", "Gifts", {}), 28, {1, 1, 1, 1}, true);
  titleLabel->SetRaycastTarget(false);
  // A language's word for the gifts may be wider than the round badge: drawn smaller inside it.
  titleLabel->SetShrinkToFit(true);
  BindText(*titleLabel, "cascade_offer_badge");
  auto time = FT::Ui(root.get(), "Time");
  FT::Place(*time, 0, -28, 116, 36);
  auto* timeLabel = FT::Label(*time, "", 22, {1, 0.95f, 0.8f, 1}, true);
  timeLabel->SetRaycastTarget(false);
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  return root;
}

// Can be called again with the same manager: the template is registered once per name, and a new
// badge is started just when the slot has none. Without a manager the name is empty and nothing is
// registered.
void CascadeOfferBadgeContainer::Init(const std::shared_ptr<CascadeOfferManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return CascadeOfferBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
  // A running chain has its badge at once.
  if (manager && manager->IsCurrentMetaGameEventActive() && !Badge()) OnStartedMetaGameEvent(name);
}

void CascadeOfferBadgeContainer::OnMetaGameEventStopped(const std::string& eventId) {
  const auto m = manager_.lock();
  // The stop of another run must not take away the badge of the current one. With the manager gone
  // there is nothing to compare, and the base handles the stop.
  if (m && eventId != m->Model().currentEventId) return;
  BaseCalendarEventBadgeContainer::OnMetaGameEventStopped(eventId);
}

void CascadeOfferBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
}

namespace {
// Runs during static initialisation, so the slot is declared without a call from elsewhere.
[[maybe_unused]] const bool kCascadeOfferDialogSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<CascadeOfferBadgeContainer>(CascadeOfferBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

// Builds up to two presenters over the same dialog: one that shows it by itself and, where there
// is a slot, one for the badge. Without a manager there are none. The functions that make the
// dialog return null once the manager has gone.
std::vector<std::shared_ptr<IStartViewPresenter>> MakeCascadeOfferPresenters(const std::shared_ptr<CascadeOfferManager>& manager,
                                                                             CascadeOfferBadgeContainer* slot,
                                                                             TimeManager* time) {
  if (!manager) return {};
  std::weak_ptr<CascadeOfferManager> weak = manager;
  if (slot) slot->Init(manager, time);
  // Shown by itself at most once per app run (the manager's rule).
  auto starting = std::make_shared<BaseEventStartingPresenter>(manager, slot, [weak]() -> std::shared_ptr<IBaseDialogMediator> {
    if (weak.expired()) return nullptr;
    // The flag becomes the mediator's AutoShow. True uses up this app run's automatic showing once
    // the dialog completes; the badge's dialog passes false and leaves it unused.
    return std::make_shared<CascadeOfferDialogMediator>(weak, true);
  });
  starting->SetCanAutoshow(true);
  std::vector<std::shared_ptr<IStartViewPresenter>> out{starting};
  // A tap on the badge opens the chain again.
  if (slot)
    out.push_back(std::make_shared<BaseEventProgressPresenter>(manager, slot, [weak]() -> std::shared_ptr<IBaseDialogMediator> {
      if (weak.expired()) return nullptr;
      return std::make_shared<CascadeOfferDialogMediator>(weak, false);
    }));
  return out;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CascadeOfferDialog)

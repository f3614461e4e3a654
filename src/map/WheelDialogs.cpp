/*
 * Builds the wheel popup from a template, turns the wheel to a prize chosen beforehand, and pays
 * that prize out through a mediator for either the free or the bought spin. Button presses reach a
 * mediator as action strings; it tells the view to spin, then reports the resulting kind to the
 * roulette manager. The view and its mediator share no data object: the mediator hands over a
 * copy, and afterwards asks the view for the current kind, which a spin may replace. Spinning
 * comes first, then the prize is shown, and collecting is refused until that has happened. A
 * pending prize skips the spin and opens on the result. Ad and market callbacks can arrive late,
 * so they go through handles and shared flags.
 */
#include "map/WheelDialogs.h"

#include "ads/RewardedAdPlacement.h"

#include <algorithm>
#include <cmath>

#include "core/ActionManager.h"
#include "core/BaseAppManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "WheelOfFortune:";
using Utils = Corvanta::Core::Utils::CStringUtils;

// fmod keeps the sign of its input, so a negative remainder is lifted by one full turn: -90
// becomes 270, and 382.5 becomes 22.5.
float Normalized(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

void SetAngle(Platform::SceneObject* o, float degrees) {
  if (o) o->transform().SetLocalEulerAngles({0, 0, degrees});
}

// The picture of a prize kind: the reward picture of what it grants; the kinds no reward stands for
// (the level bonus, the harvest's speed-up) have pictures of their own.
RewardSprite SectorSprite(RouletteRewardType type) {
  using T = RouletteRewardType;
  // A kind without an entry in the image map gets a default RewardSprite, so callers need no check
  // of their own.
  const auto reward = [](RewardTypes kind) {
    const auto sprite = RewardImageMapConfig::Placeholder()->TryGetSprite(kind);
    return sprite ? *sprite : RewardSprite{};
  };
  switch (type) {
    case T::Jackpot:
    case T::CoinsSmall:
    case T::CoinsMedium:
    case T::CoinsBig: return reward(RewardTypes::coins);
    case T::FreeRoundsSmall:
    case T::FreeRoundsMedium: return reward(RewardTypes::freeLevels);
    case T::AddCardsMedium: return reward(RewardTypes::freeExtraCards);
    case T::WildCardMedium: return reward(RewardTypes::freeWildCard);
    case T::UndoMedium: return reward(RewardTypes::freeUndo);
    case T::BoosterTornadoTime: return reward(RewardTypes::boosterTornadoTime);
    case T::BoosterWcTime: return reward(RewardTypes::boosterWildCardsTime);
    case T::BoosterDiceTime: return reward(RewardTypes::boosterExtraCardsTime);
    case T::PackCommon:
    case T::PackRare:
    case T::PackLegendary: return reward(RewardTypes::AlbumPack);
    case T::LevelBonusMultiplierSmall:
    case T::LevelBonusMultiplierMedium: return {Platform::SpriteShape::Diamond, {0.95f, 0.55f, 0.2f, 1}, "x"};
    case T::HarvestSpeedUp: return {Platform::SpriteShape::Ellipse, {0.36f, 0.69f, 0.26f, 1}, "H"};
    case T::None: break;
  }
  return {};
}

// Cubic ease: quick at first, slow at the end. Halfway through the time (t = 0.5) the result is 1
// - 0.125 = 0.875, so seven eighths of the turn is already done.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

}  // namespace

// ---- data ----

WheelOfFortuneDialogData::WheelOfFortuneDialogData(bool pending, RouletteRewardType type, RouletteRewardModels models,
                                                   std::int32_t stopFx)
    : isPendingReward(pending), CurrentRewardType(type), RewardModels(std::move(models)), StopFx(stopFx) {
  // The check reads the member, because the parameter was moved into it. A missing kind is
  // reported but stays in place; Spin later swaps a kind that is not on the wheel for CoinsSmall.
  if (!RewardModels.ContainsKey(type))
    Platform::Log::Error(kArea, std::string("No such reward in WoF: ") + RouletteRewardTypeName(type));
}

// ---- the view ----

void WheelOfFortuneDialog::OnSetData() { SetRewards(); }

// Sector i shows the i-th key of the reward models, so the key order decides both the pictures and
// the angle the wheel stops at. It runs on new data and again in Show, and can be repeated since
// it overwrites what it set.
void WheelOfFortuneDialog::SetRewards() {
  const auto kinds = RewardSectorIndex();
  for (size_t i = 0; i < sectorLabels.size(); ++i)
    if (Platform::TextLabel* label = sectorLabels[i].get()) label->SetText(SectorText(static_cast<int>(i)));
  for (size_t i = 0; i < sectorIcons.size(); ++i) {
    Platform::Image* icon = sectorIcons[i].get();
    if (!icon) continue;
    const auto* model = i < kinds.size() ? data_.RewardModels.Find(kinds[i]) : nullptr;
    // Two things can be missing: the entry itself, or the model the entry points to. Either one
    // hides the icon, and SectorText gives an empty label for the same cases.
    const bool known = model && *model;
    icon->gameObject().SetActive(known);
    if (!known) continue;
    const RewardSprite sprite = SectorSprite(kinds[i]);
    icon->SetShape(sprite.shape);
    icon->SetColor(sprite.color);
    if (i < sectorGlyphs.size())
      if (Platform::TextLabel* glyph = sectorGlyphs[i].get()) glyph->SetText(sprite.glyph);
  }
  // Too few prizes leave blank sectors and a warning. Extra prizes are not reported here; Spin
  // treats a position of 8 or more as not on the wheel.
  if (kinds.size() < sectorLabels.size())
    Platform::Log::Warning(kArea, "the wheel's table holds " + std::to_string(kinds.size()) + " prizes for " +
                                      std::to_string(sectorLabels.size()) + " sectors");
  if (Platform::TextLabel* label = spinLabel.get())
    label->SetText(data_.spinLabel.empty() ? Utils::Localize("wof_spin") : data_.spinLabel);
}

std::string WheelOfFortuneDialog::SectorText(int index) const {
  const auto kinds = RewardSectorIndex();
  if (index < 0 || index >= static_cast<int>(kinds.size())) return {};
  const auto* model = data_.RewardModels.Find(kinds[static_cast<size_t>(index)]);
  return model && *model ? (*model)->GetRouletteSectorText() : std::string();
}

// Which buttons start visible follows from the data: collect is hidden until a prize shows, and
// spin is hidden for a pending prize or when there is nothing to sell. With a pending prize Spin
// is blocked, so StopFx stays -1 and the time before the spin stays 0 in the analytics.
void WheelOfFortuneDialog::Show() {
  if (Platform::SceneObject* ads = adsButton.get()) ads->SetActive(data_.IsAdAvailable);
  if (Platform::SceneObject* collect = collectButton.get()) collect->SetActive(false);
  if (DialogButton* spin = spinButton.get()) spin->gameObject().SetActive(!data_.isPendingReward && data_.spinAvailable);
  SetRewards();
  TypedBaseDialog::Show();
  if (data_.isPendingReward) {
    // The spin happened in an earlier visit: the wheel rests on the prize at once.
    spun_ = true;
    SetAngle(wheel.get(), PrizeAngle(data_.CurrentRewardType));
    ShowPrize();
  }
}

// The spin routine is stopped before the base tears the dialog down, so it cannot go on to show a
// prize in a closing view.
void WheelOfFortuneDialog::Destroy() {
  routine_.Stop();
  TypedBaseDialog::Destroy();
}

// The + 1 pairs with SECTOR_ANGLE_SHIFT in PrizeAngle and must change together with it. Position 7
// gives 8, which wraps to 0. A kind that is not found also gives 0, and so shares the angle of the
// eighth sector.
int WheelOfFortuneDialog::SectorByReward(RouletteRewardType type) const {
  const auto kinds = RewardSectorIndex();
  const auto it = std::find(kinds.begin(), kinds.end(), type);
  if (it == kinds.end()) return 0;
  const int next = static_cast<int>(it - kinds.begin()) + 1;
  return next < kSectors ? next : 0;
}

// Works out to position x 45 + 22.5, the middle of the sector. Position 0: 1 x 45 + 337.5 = 382.5,
// so 22.5. Position 7: 0 x 45 + 337.5 = 337.5. BuildWheel places the sectors to match these
// angles.
float WheelOfFortuneDialog::PrizeAngle(RouletteRewardType type) const {
  return Normalized(static_cast<float>(SectorByReward(type)) * SECTOR_INCREMENT + SECTOR_ANGLE_SHIFT);
}

// Runs once per dialog. It may replace the current kind, so callers read CurrentRewardType after
// this call, not before.
void WheelOfFortuneDialog::Spin() {
  if (spun_) return;
  spun_ = true;
  timeBeforeSpin_ = static_cast<float>(TimeManager::Now() - TimeOpened());
  if (DialogButton* spin = spinButton.get()) {
    spin->Disable();
    spin->gameObject().SetActive(false);
  }
  // Nothing here turns the close button on again: once the wheel has spun, the way on is the
  // collect button that ShowPrize brings up.
  if (Platform::SceneObject* close = closeButton.get()) close->SetActive(false);
  routine_.Stop();
  const auto kinds = RewardSectorIndex();
  auto it = std::find(kinds.begin(), kinds.end(), data_.CurrentRewardType);
  // A kind beyond the eighth key has a model but no sector, so it counts as absent too. The
  // replacement goes into the view's data, which is what the prize text and both mediators'
  // payouts read.
  if (it == kinds.end() || it - kinds.begin() >= kSectors) {
    Platform::Log::Error(kArea, std::string("the prize ") + RouletteRewardTypeName(data_.CurrentRewardType) +
                                    " is not on the wheel; the spin lands on CoinsSmall");
    data_.CurrentRewardType = RouletteRewardType::CoinsSmall;
  }
  // A given variant from 1 to 3 is used as it is; other values, such as the default -1, draw one
  // at random. The chosen number is kept for the analytics.
  stopFx_ = data_.StopFx > 0 && data_.StopFx <= kSpinVariants ? data_.StopFx : Platform::Random::Range(1, kSpinVariants + 1);
  Platform::SceneObject* w = wheel.get();
  const float from = w ? w->transform().localEulerAngles().z : 0.0f;
  // At least one whole turn is added and the start is brought below 360, so the wheel turns the
  // same way each time. A prize at position 2 with variant 2 ends at 112.5 + 720 = 832.5.
  const float to = PrizeAngle(data_.CurrentRewardType) + 360.0f * static_cast<float>(stopFx_);
  DialogSounds::Play(SoundKey::FortuneWheelSpin);
  routine_ = StartRoutine(SpinRoutine(Normalized(from), to), "WheelOfFortuneDialog.Spin");
}

Platform::Routine WheelOfFortuneDialog::SpinRoutine(float from, float to) {
  float t = 0;
  // A zero or negative duration would skip the loop or divide by zero; the small floor keeps at
  // least one animated frame.
  const float seconds = spinSeconds > 0 ? spinSeconds : 0.01f;
  while (t < seconds) {
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
    // The last frame usually overshoots the duration, so the share is capped at 1. The wheel's
    // handle is looked up again each frame, because the object may be gone after a wait.
    SetAngle(wheel.get(), from + (to - from) * EaseOut(std::min(t / seconds, 1.0f)));
  }
  // Sets the exact rest angle without the extra turns: 832.5 becomes 112.5, which looks the same
  // on screen.
  SetAngle(wheel.get(), Normalized(to));
  DialogSounds::Play(SoundKey::FortuneWheelStop);
  ShowPrize();
}

void WheelOfFortuneDialog::ShowPrize() {
  // This flag opens the way for Collect in both mediators, and lets UpdatePrizeText rewrite the
  // label.
  prizeShown_ = true;
  // The shadow is a child of the wheel, so it is turned back by the sector's share. For position 0
  // the wheel stands at 22.5 and the shadow at -45, together -22.5; for position 7 they are 337.5
  // and 0. On screen both are the same direction.
  SetAngle(shadow.get(), static_cast<float>(SectorByReward(data_.CurrentRewardType)) * -SECTOR_INCREMENT);
  if (Platform::TextLabel* label = prizeLabel.get()) label->SetText(PrizeText());
  if (Platform::SceneObject* collect = collectButton.get()) collect->SetActive(true);
}

std::string WheelOfFortuneDialog::PrizeText() const {
  const auto* model = data_.RewardModels.Find(data_.CurrentRewardType);
  // Without a model there is no sentence to format, so the kind's name stands in.
  if (!model || !*model) return RouletteRewardTypeName(data_.CurrentRewardType);
  std::int32_t amount = 0;
  // The amount starts at zero and is read after this call, so the call has to stay ahead of the
  // formatting.
  const std::string format = (*model)->GetRewardCongratulationText(amount);
  // Once the model carries an ad amount, the text shows the sum in colour: 500 with an ad amount
  // of 500 reads as 1000.
  if ((*model)->AdsRewardAmount() > 0)
    return Utils::FormatTemplate(
        format, {"<color=#FFCF6D>" + Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(amount + (*model)->AdsRewardAmount()) +
                 "</color>"});
  return Utils::FormatTemplate(format, {Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(amount)});
}

// The bonus goes into the model first and the text is built from it second. If the ad ends before
// the wheel stops, the label is left alone and ShowPrize picks up the larger amount later.
void WheelOfFortuneDialog::UpdatePrizeText() {
  if (Platform::SceneObject* ads = adsButton.get()) ads->SetActive(false);
  if (auto* model = data_.RewardModels.Find(data_.CurrentRewardType); model && *model) (*model)->ApplyAdWatchedBonus();
  if (prizeShown_)
    if (Platform::TextLabel* label = prizeLabel.get()) label->SetText(PrizeText());
}

// Gives the collected reward a place to start from; without the placeholder it is the zero vector.
Platform::Vector3 WheelOfFortuneDialog::PrizePosition() const {
  Platform::SceneObject* p = prizePlaceHolder.get();
  return p ? p->transform().position() : Platform::Vector3{};
}

// ---- the free wheel ----

WheelOfFortuneDialogMediator::WheelOfFortuneDialogMediator(RouletteManager* rouletteManager, ActionManager*,
                                                           RouletteRewardType type, bool isPendingReward, std::int32_t stopFx)
    : rouletteManager_(Platform::SceneObject::HandleOf(rouletteManager)), isPendingReward_(isPendingReward) {
  // GetRewards reads the manager's handle, which the initializer list has set by now. It is
  // virtual, but during construction the call reaches this class's version, so a subclass's
  // override does not supply these models.
  data_ = WheelOfFortuneDialogData(isPendingReward, type, GetRewards(), stopFx);
  // The ad is offered for the prizes that a watched ad doubles, while an ad can be played.
  const WheelOfFortuneForAdMediator* ad = rouletteManager ? rouletteManager->AdPlacement() : nullptr;
  const auto* model = data_.RewardModels.Find(type);
  data_.IsAdAvailable = ad && ad->IsAvailable() && model && *model && (*model)->HasAdBonus();
}

RouletteRewardModels WheelOfFortuneDialogMediator::GetRewards() {
  RouletteManager* m = rouletteManager_.get();
  if (!m) return {};
  // The amounts are recalculated before the models are taken, so the order of these two calls
  // matters.
  m->CalculateRewards();
  return m->RegularRewards();
}

bool WheelOfFortuneDialogMediator::IsIgnoringActions() const {
  return !rouletteManager_.get() || BaseDialogMediator::IsIgnoringActions();
}

void WheelOfFortuneDialogMediator::SelectReward() {
  if (RouletteManager* m = rouletteManager_.get(); m && Dialog()) m->OnRewardSelected(Dialog()->CurrentRewardType(), false);
}

void WheelOfFortuneDialogMediator::ActionHandler(const std::string& action) {
  WheelOfFortuneDialog* dialog = Dialog();
  if (!dialog) return;
  if (action == "OK") {
    // Spin would return by itself on a second press, but SelectReward after it would still run and
    // report the prize again.
    if (dialog->IsSpun()) return;
    dialog->Spin();
    // Comes after Spin, so the manager hears of the kind the wheel really turns to, including the
    // CoinsSmall replacement.
    SelectReward();
  } else if (action == "COLLECT") {
    Collect();
  } else if (action == "YES") {
    WheelOfFortuneForAdMediator* ad = rouletteManager_.get() ? rouletteManager_.get()->AdPlacement() : nullptr;
    // The flag is set when the ad is requested, not when it pays, so repeated presses start one
    // ad. A collected prize takes no new ad, though one already requested can still pay.
    if (!data_.IsAdAvailable || adWatched_ || collected_ || !ad) return;
    adWatched_ = true;
    // Before the prize is collected the bonus joins it (and shows in the prize's text); after, it is
    // granted alone, once, also when the dialog is gone.
    ad->TryWatch([view = Platform::SceneObject::HandleOf(dialog), manager = rouletteManager_, rewards = data_.RewardModels,
                  type = dialog->CurrentRewardType(), bonus = adBonus_] {
      // The callback holds no pointer to the mediator. It shares the bonus record with Collect, so
      // it sees whether the prize was collected by the time the ad pays, not when it was
      // requested.
      if (bonus->paid) return;
      bonus->paid = true;
      if (!bonus->collected) {
        if (WheelOfFortuneDialog* d = view.get())
          d->UpdatePrizeText();
        else if (const auto* model = rewards.Find(type); model && *model)
          (*model)->ApplyAdWatchedBonus();
        return;
      }
      // The type and position were written by Collect, so they describe the prize that was paid
      // out.
      if (RouletteManager* m = manager.get()) m->ApplyLateAdBonus(bonus->type, rewards, bonus->position);
    });
  }
}

void WheelOfFortuneDialogMediator::Collect() {
  WheelOfFortuneDialog* dialog = Dialog();
  RouletteManager* m = rouletteManager_.get();
  // Once, and only for a prize on the screen.
  if (collected_ || !dialog || !m || !dialog->IsPrizeShown()) return;
  // The shared record is filled before the payout and the closing, so an ad reward arriving from
  // here on takes the late path instead of changing a model that was already paid.
  collected_ = true;
  adBonus_->collected = true;
  const RouletteRewardType type = dialog->CurrentRewardType();
  adBonus_->type = type;
  adBonus_->position = dialog->PrizePosition();
  m->ApplyReward(type, "WheelOfFortune", data_.RewardModels, dialog->PrizePosition());
  dialog->RequestToClose(false);
  if (const auto* model = data_.RewardModels.Find(type); model && *model)
    m->SendAnalyticsEvent(**model, dialog->TimeBeforeSpin(), "wheelOfFortune", dialog->StopFx());
}

// ---- the paid wheel ----

PaidWheelOfFortuneDialogMediator::PaidWheelOfFortuneDialogMediator(RouletteManager* rouletteManager, ActionManager*,
                                                                   RouletteRewardType type, bool isPendingReward,
                                                                   std::function<void()> cancelCallback,
                                                                   std::function<void()> failCallback, std::int32_t stopFx,
                                                                   std::string from)
    : rouletteManager_(Platform::SceneObject::HandleOf(rouletteManager)),
      isPendingReward_(isPendingReward),
      cancelCallback_(std::move(cancelCallback)),
      failCallback_(std::move(failCallback)),
      from_(std::move(from)) {
  // A missing manager gives empty models. SetMarket has to follow this assignment, because it
  // writes the spin's label and availability into the same data.
  data_ = WheelOfFortuneDialogData(isPendingReward, type,
                                   rouletteManager ? rouletteManager->PaidRewards() : RouletteRewardModels{}, stopFx);
  data_.IsAdAvailable = false;
  SetMarket(nullptr);
}

// Market callbacks capture this object together with the shared flag. Clearing the flag turns any
// that arrive later into no-ops.
PaidWheelOfFortuneDialogMediator::~PaidWheelOfFortuneDialogMediator() {
  *alive_ = false;
  Unsubscribe();
}

// Passing null searches the application's modules, and the last match is taken. The dialog
// receives its data by value, so a market set after that does not change the button on screen.
void PaidWheelOfFortuneDialogMediator::SetMarket(MarketManager* market) {
  if (!market) {
    const auto found = Corvanta::Core::Structure::BaseAppManager::modules();
    for (auto* m : found)
      if (auto* typed = dynamic_cast<MarketManager*>(m)) market = typed;
  }
  market_ = Platform::SceneObject::HandleOf(market);
  const auto product = market ? market->GetProduct(RouletteConfig::ProductId) : nullptr;
  // Without the product the spin cannot be bought: the button is off, the way out stays open.
  data_.spinAvailable = product != nullptr || isPendingReward_;
  data_.spinLabel = product ? Utils::FormatTemplate(Utils::Localize("wof_paid_spin_price"), {product->GetPriceAndCurrency()})
                            : Utils::Localize("wof_paid_spin_not_on_sale");
}

void PaidWheelOfFortuneDialogMediator::Destroy() {
  Unsubscribe();
  BaseDialogMediator::Destroy();
}

// An id of 0 means no subscription, so calling this from Success, Destroy and the destructor in
// turn is harmless.
void PaidWheelOfFortuneDialogMediator::Unsubscribe() {
  if (MarketManager* market = market_.get(); market && lateSuccess_) market->OnLatePaymentSuccessCallback.Remove(lateSuccess_);
  lateSuccess_ = 0;
}

// While a purchase runs every button is ignored, the cancel button included, so the dialog waits
// for the market's answer.
bool PaidWheelOfFortuneDialogMediator::IsIgnoringActions() const {
  return !rouletteManager_.get() || purchaseInProcess_ || BaseDialogMediator::IsIgnoringActions();
}

void PaidWheelOfFortuneDialogMediator::ActionHandler(const std::string& action) {
  if (action == "OK") {
    Buy();
  } else if (action == "CANCEL") {
    if (cancelCallback_) cancelCallback_();
  } else if (action == "COLLECT") {
    Collect();
  }
}

void PaidWheelOfFortuneDialogMediator::Buy() {
  WheelOfFortuneDialog* dialog = Dialog();
  MarketManager* market = market_.get();
  // A pending prize counts as spun, so it cannot lead to a purchase.
  if (!dialog || dialog->IsSpun() || hasSuccessfulPurchase_) return;
  if (!market || !data_.spinAvailable) {
    Platform::Log::Warning(kArea, "the paid spin is not on sale; nothing is bought");
    return;
  }
  // Set before the call, because a callback may run before BuyProduct returns; set afterwards, the
  // flag would stay on and lock the buttons.
  purchaseInProcess_ = true;
  auto alive = alive_;
  const bool started = market->BuyProduct(
      RouletteConfig::ProductId,
      [this, alive](const MarketManager::Transaction&) {
        if (*alive) Success();
      },
      [this, alive](const MarketManager::Transaction& t) {
        if (*alive) Fail(t.error.has_value());
      });
  // No transaction started: the dialog takes its buttons again.
  if (!started) purchaseInProcess_ = false;
}

// Reached from the purchase itself or from the late payment event. The success flag lets the first
// one through, so one dialog spins and reports a prize once.
void PaidWheelOfFortuneDialogMediator::Success() {
  purchaseInProcess_ = false;
  if (hasSuccessfulPurchase_) return;
  hasSuccessfulPurchase_ = true;
  Unsubscribe();
  WheelOfFortuneDialog* dialog = Dialog();
  RouletteManager* m = rouletteManager_.get();
  if (!dialog || !m) return;
  // The market's success path stored the paid prize already; this takes the same one.
  const auto record = m->RouletteData();
  RouletteRewardType type = record ? record->PendingPaidReward() : RouletteRewardType::None;
  // The manager is asked for a prize when there is no record or the record holds none.
  if (type == RouletteRewardType::None) type = m->OnPaidSpinPurchased();
  // The kind must be in the view before Spin, which computes its target from it. The report after
  // Spin then uses the kind the view ended up with.
  dialog->SetCurrentRewardType(type);
  dialog->Spin();
  m->OnRewardSelected(dialog->CurrentRewardType(), true);
}

void PaidWheelOfFortuneDialogMediator::Fail(bool withError) {
  purchaseInProcess_ = false;
  if (hasSuccessfulPurchase_) return;
  // A failure that carries no error leaves the callback alone; in both cases the dialog's buttons
  // work again.
  if (withError && failCallback_) failCallback_();
  // A purchase confirmed later (a retry, the store's own report) still spins this wheel.
  MarketManager* market = market_.get();
  // The id check keeps repeated failures from adding a second handler. The handler compares the
  // product id, so late payments for other products do not spin this wheel.
  if (market && !lateSuccess_) {
    auto alive = alive_;
    lateSuccess_ = market->OnLatePaymentSuccessCallback.Add([this, alive](const MarketManager::Transaction& t) {
      if (*alive && t.productGameId == RouletteConfig::ProductId) Success();
    });
  }
}

void PaidWheelOfFortuneDialogMediator::Collect() {
  WheelOfFortuneDialog* dialog = Dialog();
  RouletteManager* m = rouletteManager_.get();
  if (collected_ || !dialog || !m || !dialog->IsPrizeShown()) return;
  collected_ = true;
  const RouletteRewardType type = dialog->CurrentRewardType();
  // Pays from the manager's current paid models, unlike the free wheel, which pays from the models
  // it took when it was built.
  const RouletteRewardModels& models = m->PaidRewards();
  m->ApplyReward(type, "Market_PaidWheelOfFortune", models, dialog->PrizePosition());
  dialog->RequestToClose(false);
  if (const auto* model = models.Find(type); model && *model)
    m->SendAnalyticsEvent(**model, dialog->TimeBeforeSpin(), "paidWheelOfFortune", dialog->StopFx());
}

// ---- the info dialog ----

WheelOfFortuneInfoDialogMediator::WheelOfFortuneInfoDialogMediator(RouletteManager* rouletteManager, bool autoShow) {
  AutoShow = autoShow;
  if (rouletteManager) {
    current_ = rouletteManager->InfoDialogStarsAmount();
    const auto record = rouletteManager->RouletteData();
    max_ = record ? record->StarsToComplete() : 0;
  }
}

InfoDialog::Data WheelOfFortuneInfoDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = Utils::Localize("map_star_wheel");
  d.text = Utils::FormatTemplate(Utils::Localize("wof_info_stars"), {std::to_string(current_), std::to_string(max_)});
  return d;
}

// ---- the template ----

namespace WheelDialogTemplates {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;

// Takes the size first and the position second, the reverse of the builder it calls. Both are
// Vector2, so a mix-up would still compile.
std::shared_ptr<SceneObject> Child(SceneObject* parent, const std::string& name, Platform::Vector2 size, Platform::Vector2 at) {
  return Platform::UiBuild::Ui(parent, name, {0.5f, 0.5f}, at, size);
}

Platform::TextLabel* Text(SceneObject& o, const std::string& text, float size, Platform::Color color) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  // The text takes no touches, so it does not block what lies beneath it.
  l->SetRaycastTarget(false);
  return l;
}

// A button of the dialog: the widget look, reporting its action to the dialog.
std::shared_ptr<SceneObject> DialogAction(SceneObject* parent, const std::string& label, const std::string& action,
                                          Platform::Vector2 size, Platform::Vector2 at, Platform::Color color) {
  WidgetStyle style;
  style.button = color;
  // The caption scales with the button: a height of 120 gives 45.6, a height of 90 gives 34.2.
  style.fontSize = size.y * 0.38f;
  auto b = WidgetLooks::Button(parent, label, action, size, style);
  b->GetComponent<Platform::RectTransform>()->SetAnchoredPosition(at);
  b->AddComponent<DialogButtonAction>(action);
  b->AddComponent<DialogButton>();
  return b;
}

std::shared_ptr<SceneObject> BuildWheel(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 900, 300, 2000);
  const float h = t.Float("height", 1280, 300, 2400);
  const float radius = t.Float("wheelRadius", 330, 60, 900);
  const bool paid = t.Bool("paid", false);
  auto root = Child(parent, t.name, {w, h}, {0, 0});
  WidgetStyle panelStyle;
  auto panel = WidgetLooks::Panel(root.get(), {w, h},
                                  Utils::Localize(t.String("titleKey", paid ? "wof_paid_title" : "map_star_wheel")), panelStyle);
  panel->AddComponent<PartOfDialog>();
  // The close button takes the top right corner (from 255 in from the side): the title takes the
  // row's part left of it, and draws smaller where a language's title is longer than that.
  if (Platform::SceneObject* title = panel->Find("Title")) {
    if (auto* rect = title->GetComponent<Platform::RectTransform>()) {
      // The close button's centre is 135 from the right edge and it is 220 wide, so it begins 245
      // from that edge; 255 leaves a gap of 10. Changing that button's size or place means
      // changing this too.
      constexpr float kLeft = 30, kRight = 255;
      // In the close button's row, as large as the dialog's other titles.
      rect->SetSizeDelta({-(kLeft + kRight), 90});
      rect->SetAnchoredPosition({(kLeft - kRight) * 0.5f, -25});
    }
    if (auto* label = title->GetComponent<Platform::TextLabel>()) {
      label->SetFontSize(54);
      label->SetWrap(false);
      label->SetShrinkToFit(true);
    }
  }

  auto wheelObject = Child(panel.get(), "Wheel", {radius * 2, radius * 2}, {0, t.Float("wheelY", 90, -1000, 1000)});
  auto* disc = wheelObject->AddComponent<Platform::Image>();
  disc->SetShape(Platform::SpriteShape::Ellipse);
  disc->SetColor(t.ColorValue("wheelColor", {0.98f, 0.8f, 0.35f, 1}));
  disc->SetOutline(8, t.ColorValue("wheelRimColor", {0.55f, 0.33f, 0.12f, 1}));
  disc->SetRaycastTarget(false);
  auto* view = root->AddComponent<WheelOfFortuneDialog>();
  view->wheel = wheelObject->handle();
  // Sector i rests under the pointer (the top) when the wheel is turned by i x 45 + 22.5 degrees.
  const float pi = 3.14159265f;
  for (int i = 0; i < WheelOfFortuneDialog::kSectors; ++i) {
    // Sectors run clockwise from the top. Sector 0 sits at 90 - 22.5 = 67.5 degrees, so turning
    // the wheel by 22.5 brings it to 90, under the pointer, as PrizeAngle expects.
    const float angle = (90.0f - (static_cast<float>(i) * 45.0f + 22.5f)) * pi / 180.0f;
    auto spoke = Child(wheelObject.get(), "Spoke" + std::to_string(i), {6, radius}, {0, 0});
    auto* line = spoke->AddComponent<Platform::Image>();
    line->SetColor({0.55f, 0.33f, 0.12f, 1});
    line->SetRaycastTarget(false);
    // Spokes lie on the borders between sectors, half a sector before the middle. Each is one
    // radius long and centred at half the radius, so it reaches from the hub to the rim.
    const float edge = (90.0f - static_cast<float>(i) * 45.0f) * pi / 180.0f;
    spoke->GetComponent<Platform::RectTransform>()->SetAnchoredPosition(
        {std::cos(edge) * radius * 0.5f, std::sin(edge) * radius * 0.5f});
    // The sum is -45 x i: the bar is drawn upright, so spoke 0 needs no turn.
    spoke->transform().SetLocalEulerAngles({0, 0, 90.0f - static_cast<float>(i) * 45.0f - 90.0f});
    auto sector = Child(wheelObject.get(), "Sector" + std::to_string(i), {radius * 0.7f, 60},
                        {std::cos(angle) * radius * 0.62f, std::sin(angle) * radius * 0.62f});
    // Leans the text outwards, so it stands upright once its sector is under the pointer: -22.5
    // for sector 0, cancelled by the wheel's 22.5.
    sector->transform().SetLocalEulerAngles({0, 0, angle * 180.0f / pi - 90.0f});
    // Labels, icons and glyphs are each added once per pass, so one index means the same sector in
    // all three lists. SetRewards depends on that.
    view->sectorLabels.push_back(
        Platform::SceneObject::HandleOf(Text(*sector, "", t.Float("sectorFontSize", 34, 8, 120), {0.3f, 0.16f, 0.05f, 1})));
    // The prize's picture between the amount and the rim (the sector's y points outwards).
    const float iconSize = t.Float("sectorIconSize", 64, 16, 200);
    // With a radius of 330 the label's centre is about 205 from the hub and the icon's about 277.
    // A 64 icon then ends near 309, inside the rim.
    auto iconObject = Child(sector.get(), "Icon", {iconSize, iconSize}, {0, radius * 0.22f});
    auto* icon = iconObject->AddComponent<Platform::Image>();
    icon->SetCornerRadius(iconSize * 0.2f);
    icon->SetOutline(3, {0.55f, 0.33f, 0.12f, 1});
    icon->SetRaycastTarget(false);
    view->sectorIcons.push_back(Platform::SceneObject::HandleOf(icon));
    auto glyph = Child(iconObject.get(), "Glyph", {iconSize, iconSize}, {0, 0});
    view->sectorGlyphs.push_back(Platform::SceneObject::HandleOf(Text(*glyph, "", iconSize * 0.55f, {1, 1, 1, 1})));
  }
  // Uses the same key and default as the wheel's own position; keep the two alike, or the pointer
  // leaves the rim. Its 70 height is centred 20 above the rim, so the tip reaches 15 into the
  // wheel.
  auto pointer = Child(panel.get(), "Pointer", {70, 70}, {0, t.Float("wheelY", 90, -1000, 1000) + radius + 20});
  auto* arrow = pointer->AddComponent<Platform::Image>();
  arrow->SetShape(Platform::SpriteShape::TriangleDown);
  arrow->SetColor({0.8f, 0.1f, 0.1f, 1});
  arrow->SetRaycastTarget(false);
  auto shadow = Child(wheelObject.get(), "Shadow", {10, 10}, {0, 0});
  view->shadow = shadow->handle();

  const Platform::Vector2 button{380, 120};
  const float row = -h * 0.5f + 140;
  // The prize's words between the wheel and the ad's button above the row (the two show together).
  auto prize = Child(panel.get(), "Prize", {w - 80, 80}, {0, row + 130 + 50 + 42});
  view->prizePlaceHolder = prize->handle();
  auto* prizeText = Text(*prize, "", 52, {0.35f, 0.2f, 0.05f, 1});
  prizeText->SetShrinkToFit(true);
  view->prizeLabel = Platform::SceneObject::HandleOf(prizeText);

  auto spin = DialogAction(panel.get(), Utils::Localize(paid ? "level_start_buy" : "wof_spin"), "OK", button, {0, row},
                           {0.27f, 0.62f, 0.25f, 1});
  view->spinButton = Platform::SceneObject::HandleOf(spin->GetComponent<DialogButton>());
  view->spinLabel = Platform::SceneObject::HandleOf(WidgetLooks::LabelOf(*spin));
  // Shares its place with the spin button. Show and Spin hide one before ShowPrize reveals the
  // other, so they do not overlap on screen.
  auto collect =
      DialogAction(panel.get(), Utils::Localize("standard_text_collect"), "COLLECT", button, {0, row}, {0.2f, 0.45f, 0.8f, 1});
  view->collectButton = collect->handle();
  // In the corner, clear of the title (its caption shrinks to fit).
  auto close = DialogAction(panel.get(), Utils::Localize(paid ? "wof_paid_decline" : "wof_later"), paid ? "CANCEL" : "CLOSE",
                            {220, 90}, {w * 0.5f - 135, h * 0.5f - 70}, {0.75f, 0.35f, 0.3f, 1});
  view->closeButton = close->handle();
  // Built for the paid wheel as well, where Show hides it because the paid data has no ad
  // available.
  auto ads = DialogAction(panel.get(), Utils::Localize("wof_watch_ad_double"), "YES", {380, 100}, {0, row + 130},
                          {0.55f, 0.3f, 0.7f, 1});
  view->adsButton = ads->handle();
  view->spinSeconds = t.Float("spinSeconds", 2.5f, 0.05f, 20);
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return root;
}

}  // namespace

void Register() { RM::ObjectTemplates::Register("Dialog", WheelOfFortuneDialog::kClassName, BuildWheel); }

}  // namespace WheelDialogTemplates

}  // namespace Tillbrook::Game

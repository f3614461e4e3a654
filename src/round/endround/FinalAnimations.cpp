/*
 * Plays the end of a round, won or lost. A win hides the field mechanics, pays out the unused
 * cards one after another and then hides the GUI; each card's pay-out is a pop-up and a coin
 * flight that must both end. A loss hides the GUI, waits for the dialog backdrop to go, asks for
 * the dialog and throws the cards outwards, and takes them out of storage. Timed steps are
 * routines on a host; where one is not running after its start, the animation moves on at once.
 * The finales keep their child animations and destroy them when stopped.
 */
#include "round/endround/FinalAnimations.h"

#include "round/endround/RadevoStreakManager.h"

#include "round/animation/AuxiliaryCardAnimation.h"

#include <algorithm>
#include <cmath>

#include "economy/rewards/views/BonusPopUps.h"
#include "game/table/CardContainer.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {

// The total time is held between min and max, then shared out. With 0.2 s per card, min 1 and max
// 3, two cards make 0.4, raised to 1, so 0.5 s each; thirty make 6, cut to 3, so 0.1 s each. Zero
// cards return early to avoid the division.
float PayOutStep(const UnusedCard& timing, size_t n) {
  if (n == 0) return 0;
  const float total = std::min(timing.max, std::max(timing.defaultTimePerCard * float(n), timing.min));
  return total / float(n);
}

void HideGUIAnimation::OnInitialStart() {
  if (hideCardPlate_) hideCardPlate_();
  if (blurBackground_) blurBackground_();
  if (BaseCard::IsPresent(lastOpenedCard_) && lastOpenedCard_->IsAlive()) {
    // A card that another animation moves now keeps moving; the hide does not fight it.
    if (auto* aux = AuxiliaryCardAnimation::Of(*lastOpenedCard_); aux && !aux->IsShown() && aux->State(kCardClip)) {
      aux->Drop();
      // The channel starts at the card's present scale so that the shrink begins without a jump.
      aux->SetChannel(AuxiliaryCardAnimation::scale, lastOpenedCard_->Scale(), 0.0f);
      aux->Play(kCardClip);
      aux->Show();
    }
    lastOpenedCard_->ShowAllParts();
  }
  OnCompleted();
}

// ---- one card's coins ------------------------------------------------------------------------

BonusForUnusedCard::BonusForUnusedCard(RewardForUnusedCardModel model, float delay, const FinaleServices& services,
                                       RoutineHostHandle host)
    : model_(std::move(model)), delay_(delay), services_(services), host_(std::move(host)) {
  AddCardsAreAnimating(model_.card);
}

BonusForUnusedCard::~BonusForUnusedCard() { routine_.Stop(); }

void BonusForUnusedCard::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  routine_ = StartOnHost(host_, Delayed());
  // With no host to run the wait, the pay-out happens now; otherwise this animation would never
  // complete.
  if (!routine_.IsRunning()) PayOut();
}

Platform::Routine BonusForUnusedCard::Delayed() {
  if (delay_ > 0) co_await Platform::Seconds{delay_};
  PayOut();
}

void BonusForUnusedCard::PayOut() {
  if (IsDestroyed() || Completed()) return;
  // Coins are counted before any view is looked for, so a missing card, pop-up or HUD does not
  // stop the count.
  if (services_.countCoins) services_.countCoins(model_.payload.startedCoins, model_.payload.goldAmountToAdd);
  const CardPtr card = model_.card;
  if (BaseCard::IsPresent(card)) PlayCardClip(card);
  if (services_.addStarProgressForUnusedCard) services_.addStarProgressForUnusedCard();
  // Both parts are counted before either starts, so one that ends at once cannot end the other.
  partsPlaying_ = 2;
  // A weak pointer, because this object owns the two parts and a shared one in their callbacks
  // would make a cycle that keeps all of them alive.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  auto partEnded = [weak](BaseAnimation*) {
    if (auto self = std::static_pointer_cast<BonusForUnusedCard>(weak.lock()); self && !self->IsDestroyed()) self->PartEnded();
  };
  Platform::SceneObject* popUpOverlay = services_.popUpOverlay ? services_.popUpOverlay() : nullptr;
  coinsAnimation_ = std::make_shared<AddCoinsForUnusedCardAnimation>(
      model_.payload, card, services_.popUps ? services_.popUps() : nullptr, popUpOverlay, host_);
  coinsAnimation_->OnCompletedCallback.Add(partEnded);
  BaseFlyingPoints* view = BaseCard::IsPresent(card) && services_.flyingViews
                               ? services_.flyingViews->CreateView("CardFlyingCoins", services_.overlay)
                               : nullptr;
  if (view) {
    BaseFlyingPointsAnimation::Data data;
    data.worldDropPosition = card->WorldPosition();
    data.worldTargetPositionProvider = services_.coinTarget;
    if (!data.worldTargetPositionProvider) data.worldTargetPosition = {-2.2f, 4.4f, 0};
    coins_ = std::make_shared<FlyingGamePointsAnimation>(std::move(data), Platform::SceneObject::HandleOf(view), host_);
    coins_->OnCompletedCallback.Add(partEnded);
  }
  // A missing flight is reported as ended by a direct call. If the pop-up ends first,
  // partsPlaying_ goes from 2 to 1 and that call brings it to 0; without it the count would stay
  // at 1 and the animation would hang.
  coinsAnimation_->Start();
  if (coins_)
    coins_->Start();
  else
    PartEnded();
}

void BonusForUnusedCard::PlayCardClip(const CardPtr& card) {
  card->ShowAllParts();
  auto* aux = AuxiliaryCardAnimation::Of(*card);
  if (!aux || !aux->State(kCardClip)) return;
  // The clip drives the rise (from the card's place upwards) and the shrink (from its scale to 0).
  const Platform::Vector3 at = card->WorldPosition();
  aux->StopClips();
  aux->Drop();
  aux->SetChannel(AuxiliaryCardAnimation::positionY, at.y, at.y + kRise);
  aux->SetChannel(AuxiliaryCardAnimation::scale, card->Scale(), 0.0f);
  aux->Play(kCardClip);
  aux->Show();
}

// Counts down one part per call. The Completed check keeps a late part from ending the animation
// twice, and the card is hidden before the listeners hear of the end.
void BonusForUnusedCard::PartEnded() {
  if (--partsPlaying_ > 0 || Completed()) return;
  if (BaseCard::IsPresent(model_.card)) model_.card->Hide();
  OnCompleted();
}

void BonusForUnusedCard::Stop() {
  routine_.Stop();
  BaseCardAnimation::Stop();
  if (coinsAnimation_) coinsAnimation_->Stop();
  if (coins_) coins_->Stop();
}

void BonusForUnusedCard::DoDestroy() {
  routine_.Stop();
  // Moving the pointer out first leaves the member null, so a callback during Destroy cannot reach
  // a half-destroyed part.
  if (auto c = std::move(coinsAnimation_)) c->Destroy();
  if (auto c = std::move(coins_)) c->Destroy();
  BaseCardAnimation::DoDestroy();
}

// ---- one card's coin pop-up --------------------------------------------------------------------

AddCoinsForUnusedCardAnimation::AddCoinsForUnusedCardAnimation(PopupPayload payload, CardPtr card,
                                                               std::shared_ptr<PoolableAnimationsFactory> popUps,
                                                               Platform::SceneObject* overlay, RoutineHostHandle host)
    : payload_(std::move(payload)),
      card_(std::move(card)),
      popUps_(std::move(popUps)),
      overlay_(overlay ? overlay->handle() : Platform::Handle<Platform::SceneObject>()),
      host_(std::move(host)) {}

AddCoinsForUnusedCardAnimation::~AddCoinsForUnusedCardAnimation() { routine_.Stop(); }

// Looks the view up through its handle on each call, so a view destroyed meanwhile gives null
// instead of a stale pointer.
BonusPopUpMultiple* AddCoinsForUnusedCardAnimation::popup() const {
  PoolableAnimation* view = view_.get();
  return view ? view->gameObject().GetComponent<BonusPopUpMultiple>() : nullptr;
}

void AddCoinsForUnusedCardAnimation::OnInitialStart() {
  Platform::SceneObject* overlay = overlay_.get();
  if (popUps_ && overlay) view_ = Platform::SceneObject::HandleOf(popUps_->CreateAnimation(kPopUp, overlay));
  BonusPopUpMultiple* view = popup();
  if (!view) {
    // No pop-up to show (no HUD, or its template is not there): the coins are counted all the same.
    OnCompleted();
    return;
  }
  // The payload is set before the object is made active, so a pooled pop-up does not appear with
  // values from an earlier use.
  view->SetPayload(payload_);
  view->gameObject().SetActive(true);
  PlaceOverCard(*view);
  routine_ = StartOnHost(host_, ShowPopUp());
  if (!routine_.IsRunning()) OnCompleted();
  DialogSounds::Play(SoundKey::CoinsCount);
}

// Goes from world to screen to the parent's local space, since the anchored position is measured
// inside the parent. If a piece is missing, or the conversion fails, the pop-up stays where it was
// created.
void AddCoinsForUnusedCardAnimation::PlaceOverCard(BonusPopUpMultiple& view) const {
  auto* rect = view.gameObject().GetComponent<Platform::RectTransform>();
  Platform::SceneObject* parent = view.gameObject().parent();
  auto* parentRect = parent ? parent->GetComponent<Platform::RectTransform>() : nullptr;
  const Platform::Camera* camera = Platform::Camera::main();
  if (!rect || !parentRect || !camera || !BaseCard::IsPresent(card_)) return;
  const Platform::Vector3 screen = camera->WorldToScreenPoint(card_->WorldPosition());
  Platform::Vector2 local;
  if (Platform::RectTransformUtility::ScreenPointToLocalPoint(*parentRect, {screen.x, screen.y}, local))
    rect->SetAnchoredPosition(local);
}

Platform::Routine AddCoinsForUnusedCardAnimation::ShowPopUp() {
  if (BonusPopUpMultiple* view = popup()) co_await view->ShowRoutine();
  OnCompleted();
}

// Ends the routine without completing. The pop-up itself stays until DoDestroy hands it back to
// the pool.
void AddCoinsForUnusedCardAnimation::Stop() {
  routine_.Stop();
  card_.reset();
  overlay_ = {};
}

void AddCoinsForUnusedCardAnimation::DoDestroy() {
  routine_.Stop();
  if (PoolableAnimation* view = view_.get()) view->RemoveToPool();
  view_ = {};
  BaseAnimation::DoDestroy();
}

// ---- one card's event items -----------------------------------------------------------------------

ExtraBonusForUnusedCard::ExtraBonusForUnusedCard(RewardForUnusedCardModel model, float delay, const FinaleServices& services,
                                                 RoutineHostHandle host)
    : model_(std::move(model)), delay_(delay), services_(services), host_(std::move(host)) {
  AddCardsAreAnimating(model_.card);
}

ExtraBonusForUnusedCard::~ExtraBonusForUnusedCard() { routine_.Stop(); }

void ExtraBonusForUnusedCard::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  routine_ = StartOnHost(host_, Delayed());
  if (!routine_.IsRunning()) OnCompleted();
}

Platform::Routine ExtraBonusForUnusedCard::Delayed() {
  if (delay_ > 0) co_await Platform::Seconds{delay_};
  // The event points' own flight belongs to the running event; the items on the card go.
  if (BaseCard::IsPresent(model_.card) && services_.hideExtraFeature) services_.hideExtraFeature(model_.card);
  OnCompleted();
}

void ExtraBonusForUnusedCard::Stop() {
  routine_.Stop();
  BaseCardAnimation::Stop();
}

void ExtraBonusForUnusedCard::DoDestroy() {
  routine_.Stop();
  BaseCardAnimation::DoDestroy();
}

// ---- the win finale ---------------------------------------------------------------------------

FinalWinAnimation::FinalWinAnimation(std::vector<RewardForUnusedCardModel> rewardModels, CardPtr lastOpenedCard,
                                     FinaleServices services, std::vector<Platform::Handle<BaseMechanicsView>> fieldMechanics,
                                     RoutineHostHandle host, UnusedCard timing)
    : rewardModels_(std::move(rewardModels)),
      lastOpenedCard_(std::move(lastOpenedCard)),
      services_(std::move(services)),
      fieldMechanics_(std::move(fieldMechanics)),
      host_(std::move(host)),
      timing_(timing) {}

FinalWinAnimation::~FinalWinAnimation() = default;

void FinalWinAnimation::OnInitialStart() {
  if (services_.lockTouch) services_.lockTouch();
  DoFinalAnimation();
}

// The child is counted before it starts. HideGUIAnimation, for one, completes inside Start, and a
// wait added after that would miss its end.
void FinalWinAnimation::Add(const AnimationPtr& child) {
  children_.push_back(child);
  WaitComplete(child);
  child->Start();
}

void FinalWinAnimation::DoFinalAnimation() {
  for (const auto& handle : fieldMechanics_)
    if (auto* view = handle.get()) view->HideOnWin();
  const size_t n = rewardModels_.size();
  if (n == 0) {
    AfterPayOut();
    return;
  }
  const float step = PayOutStep(timing_, n);
  // The pointers refer into rewardModels_, which must not change while they are in use; the
  // animations built below take copies of the models.
  std::vector<const RewardForUnusedCardModel*> extra;
  for (const auto& m : rewardModels_)
    if (BaseCard::IsPresent(m.card) && m.card->Model() && m.card->Model()->features.tournamentType) extra.push_back(&m);
  // The handler removes itself because AfterPayOut adds a child of its own: left in place, it
  // would run again when that child ends and start the phase twice.
  childrenHandler_ = OnChildrenAnimationCompleted.Add([this] {
    OnChildrenAnimationCompleted.Remove(childrenHandler_);
    childrenHandler_ = 0;
    AfterPayOut();
  });
  // Every child is counted before the first one starts, so one that completes at once cannot end
  // the pay-out early.
  countPlayingChild += 1;
  for (size_t k = 0; k < extra.size(); ++k)
    Add(std::make_shared<ExtraBonusForUnusedCard>(*extra[k], float(k) * step, services_, host_));
  // Event items go first, then the coins. With a phase delay of 0.5, a step of 0.2, two cards with
  // items and three cards in all, items go at 0 and 0.2, the base is 0.5 + 0.3 + 0.4 = 1.2, and
  // coins start at 1.2, 1.4 and 1.6. A card with items is in both groups.
  const float base = timing_.phaseDelay + 0.3f + float(extra.size()) * step;
  for (size_t j = 0; j < n; ++j)
    Add(std::make_shared<BonusForUnusedCard>(rewardModels_[j], base + float(j) * step, services_, host_));
  // Gives back the extra count taken before the loops; without it the end of the children would
  // never be reported.
  ChildCompleted();
}

void FinalWinAnimation::AfterPayOut() {
  if (IsDestroyed()) return;
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  std::function<int32_t()> starsWon = services_.starsWon;
  // Registered before the hide is added, since the hide completes within Add. The stars are sent
  // before OnCompleted, so they are out when listeners hear of the end.
  childrenHandler_ = OnChildrenAnimationCompleted.Add([weak, starsWon] {
    auto self = weak.lock();
    if (!self) return;
    if (starsWon) SendStarsWonEvent(starsWon());
    self->OnCompleted();
  });
  auto hide = std::make_shared<HideGUIAnimation>(services_.hideCardPlate, services_.blurBackground, lastOpenedCard_);
  // Comes before the hide, whose completion reads starsWon, so the value sent is the one after the
  // lift.
  if (services_.liftStarMeterToMinWin) services_.liftStarMeterToMinWin();
  Add(hide);
}

void FinalWinAnimation::Stop() {
  // A copy is walked so that a change to children_ during Destroy does not upset the loop.
  const auto children = children_;
  for (const auto& c : children) c->Destroy();
}

void FinalWinAnimation::DoDestroy() {
  BaseAnimation::DoDestroy();
  children_.clear();
}

// ---- the lose finale ----------------------------------------------------------------------------

FinalLoseAnimation::FinalLoseAnimation(Data data, FinaleServices services, CardPtr lastOpenedCard, RoutineHostHandle host,
                                       std::shared_ptr<Platform::RandomGenerator> random)
    : data_(std::move(data)),
      services_(std::move(services)),
      lastOpenedCard_(std::move(lastOpenedCard)),
      host_(std::move(host)),
      random_(random ? std::move(random) : std::make_shared<Platform::RandomGenerator>(0x10535u)) {
  AddCardsAreAnimating(data_.Cards);
}

FinalLoseAnimation::~FinalLoseAnimation() {
  waiting_.Stop();
  throwing_.Stop();
}

void FinalLoseAnimation::OnInitialStart() {
  if (services_.lockTouch) services_.lockTouch();
  BaseCardAnimation::OnInitialStart();
  PreAnimationStart();
}

void FinalLoseAnimation::PreAnimationStart() {
  if (services_.hideUi) services_.hideUi(std::string(ClassName()));
  auto hide = std::make_shared<HideGUIAnimation>(services_.hideCardPlate, services_.blurBackground, lastOpenedCard_);
  children_.push_back(hide);
  hide->Start();
  waiting_ = StartOnHost(host_, WaitForBackdrop());
  if (!waiting_.IsRunning()) StartAnimations();
}

Platform::Routine FinalLoseAnimation::WaitForBackdrop() {
  while (services_.isDialogBackdropVisible && services_.isDialogBackdropVisible()) co_await Platform::EndOfFrame{};
  StartAnimations();
}

void FinalLoseAnimation::StartAnimations() {
  if (IsDestroyed() || Completed()) return;
  for (const auto& handle : data_.fieldMechanics)
    if (auto* view = handle.get()) view->ShowLoseAnimation();
  // If this method is entered again, the earlier throw is stopped so that two do not move the same
  // cards.
  throwing_.Stop();
  throwing_ = StartOnHost(host_, Throw());
  if (!throwing_.IsRunning()) {
    // Without a host there is no time to throw in: the dialog is asked for and the cards go at once.
    if (data_.OnShowDialogCallback) data_.OnShowDialogCallback();
    OnCompleted();
  }
}

Platform::Routine FinalLoseAnimation::Throw() {
  struct Flight {
    CardPtr card;
    Platform::Vector3 fromLocal, byLocal;
  };
  std::vector<Flight> flights;
  for (const auto& card : data_.Cards) {
    if (!BaseCard::IsPresent(card)) continue;
    card->ShowAllParts();
    const Platform::Vector3 w = card->WorldPosition();
    // The card leaves along the line from the world origin through itself, turned by up to 0.35
    // rad either way. A card at (0, 5) with no turn heads for (0, kThrowDistance). Without a
    // generator passed in, the fixed seed gives each new finale the same series of turns.
    const float angle = std::atan2(w.y, w.x) + random_->Range(-0.35f, 0.35f);
    const Platform::Vector3 to(kThrowDistance * std::cos(angle), kThrowDistance * std::sin(angle), 2);
    // The throw is a world move; the card keeps a position in its container, which may be scaled.
    const auto parent = card->Parent();
    // In a container scaled 0.5, a world move of 10 becomes a local move of 20. A missing parent
    // or a scale of 0 or less counts as 1, which also avoids dividing by zero.
    const float scale = parent && parent->scale > 0 ? parent->scale : 1.0f;
    flights.push_back({card, card->LocalPosition(), (to - w) * (1.0f / scale)});
  }
  bool dialogAsked = false;
  float t = 0;
  while (true) {
    co_await Platform::NextFrame{};
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kThrowSeconds;
    if (!dialogAsked && t >= kDialogAt) {
      dialogAsked = true;
      if (data_.OnShowDialogCallback) data_.OnShowDialogCallback();
      // The dialog callback may destroy this animation, so that is checked before the loop goes
      // on.
      if (IsDestroyed()) co_return;
    }
    const float k = std::min(1.0f, t / kThrowSeconds);
    // At half the time the cards have gone 0.25 of the way.
    const float eased = k * k;  // the cards speed up as they leave
    for (const auto& f : flights) {
      if (!BaseCard::IsPresent(f.card)) continue;
      f.card->SetLocalPosition(f.fromLocal + f.byLocal * eased);
      f.card->StateChanged();
    }
    // With no card left the finale ends right after the dialog is asked for.
    if (dialogAsked && (k >= 1.0f || flights.empty())) break;
  }
  OnCompleted();
}

void FinalLoseAnimation::BeforeCompleted() {
  BaseCardAnimation::BeforeCompleted();
  // The storage is held weakly, and if it is already gone there is nothing to clear. data_.Cards
  // keeps each card object alive between the two calls.
  if (auto storage = data_.cardStorage.lock())
    for (const auto& card : data_.Cards)
      if (BaseCard::IsPresent(card)) {
        // A thrown card is gone for good: out of its pile as well, so no query finds a dead card.
        storage->DestroyCard(card);
        storage->RemoveCard(card);
      }
}

void FinalLoseAnimation::Stop() {
  BaseCardAnimation::Stop();
  // The wait for the backdrop must not outlive the finale: it would throw cards that are gone.
  waiting_.Stop();
  throwing_.Stop();
  const auto children = children_;
  for (const auto& c : children) c->Destroy();
}

void FinalLoseAnimation::DoDestroy() {
  waiting_.Stop();
  throwing_.Stop();
  BaseCardAnimation::DoDestroy();
  children_.clear();
}

}  // namespace Tillbrook::Game

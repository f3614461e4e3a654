/*
 * Plays the finales of a won and a lost duel, which the factory at the end puts in place of the
 * round's own. Both show the same pop-up and time it with a routine on the round's host. The win
 * then completes by itself, once its cards have flown off too; the lose goes on to the round's
 * lose animation and completes with it. When the host, the pop-up or the base animation is
 * missing, each finale moves on instead of waiting. The pop-up stays up until the animation is
 * destroyed.
 */
#include "events/pvp/round/PvpFinalAnimations.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "economy/ShowMarket.h"
#include "game/table/CardContainer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPvpFinalAnimationsArea = "PvpFinalAnimations";

std::string PvpFinalAnimationsText(const char* key) { return Corvanta::Core::Utils::CStringUtils::Localize(key); }

Platform::RandomGenerator& RandomOf(const PvpFinaleParts& parts) {
  return parts.random ? *parts.random : Platform::Random::Global();
}

// Called by the win; the lose takes down only the duel's HUD. A hook that is not set is skipped.
void HideGui(const PvpFinaleParts& parts, std::string_view owner) {
  if (parts.hideUi) parts.hideUi(std::string(owner));
  if (parts.hideDuelHud) parts.hideDuelHud();
  if (parts.hideCardPlate) parts.hideCardPlate();
  if (parts.blurBackground) parts.blurBackground();
}

// Grows the pop-up in; the tween's end is the end of its "Show". Its full size spans most of the
// screen's width over the table.
constexpr float kPopUpScale = 2.6f;
Platform::Tween ShowPopUp(Platform::SceneObject& popUp) {
  popUp.transform().SetLocalScale(Platform::Vector3(0.5f, 0.5f, 1));
  return Platform::Tweens::Scale(popUp, Platform::Vector3(kPopUpScale, kPopUpScale, 1), PvpFinishGamePopup::kShowSeconds)
      .SetEase(Platform::Ease::OutBack)
      .SetTarget(popUp.handle());
}

}  // namespace

std::shared_ptr<Platform::SceneObject> PvpFinishGamePopup::Make(Platform::SceneObject* layer, bool victory,
                                                                const std::string& text) {
  // Callers must expect null: both finales go on without a pop-up.
  if (!layer) return nullptr;
  auto root = Platform::SceneObject::Create(victory ? kWin : kLose, layer);
  root->transform().SetLocalPosition(Platform::Vector3(0, 0.4f, -2.0f));
  // The winner's colour: the duel's blue for a victory, its red for a defeat.
  const Platform::Color colour =
      victory ? Platform::Color{0.027451f, 0.35294f, 0.65098f, 0.96f} : Platform::Color{0.64706f, 0.043137f, 0.18824f, 0.96f};
  auto rim = Platform::SceneObject::Create("Rim", root.get());
  auto* rimSprite = rim->AddComponent<Platform::SpriteRenderer>();
  rimSprite->SetShape(Platform::SpriteShape::RoundedRectangle);
  // The rim is 0.2 larger than the plate both ways, which leaves a border of 0.1 on each side. The
  // sorting orders 900, 901 and 902 stack rim, plate and text.
  rimSprite->SetSize({5.0f, 1.9f});
  rimSprite->SetCornerRadius(0.4f);
  rimSprite->SetColor({1.0f, 0.86f, 0.35f, 1});
  rimSprite->SetSortingOrder(900);
  auto plate = Platform::SceneObject::Create("Plate", root.get());
  plate->transform().SetLocalPosition({0, 0, -0.02f});
  auto* sprite = plate->AddComponent<Platform::SpriteRenderer>();
  sprite->SetShape(Platform::SpriteShape::RoundedRectangle);
  sprite->SetSize({4.8f, 1.7f});
  sprite->SetCornerRadius(0.35f);
  sprite->SetColor(colour);
  sprite->SetSortingOrder(901);
  auto header = Platform::SceneObject::Create("Header", root.get());
  header->transform().SetLocalPosition({0, 0, -0.05f});
  auto* label = header->AddComponent<Platform::TextLabel>();
  label->SetText(text);
  label->SetFontSize(0.6f);
  label->SetSize({4.5f, 1.4f});
  // A translated title can be long; it shrinks to stay within 4.5 by 1.4, inside the plate.
  label->SetShrinkToFit(true);
  label->SetBold(true);
  label->SetColor({1, 1, 1, 1});
  label->SetAlignment(Platform::TextAlign::MiddleCenter);
  label->SetSortingOrder(902);
  return root;
}

// ---- the win ----

PvpFinalWinAnimation::~PvpFinalWinAnimation() { routine_.Stop(); }

void PvpFinalWinAnimation::OnInitialStart() {
  // 1.-2. The touch is locked and the GUI goes.
  if (parts_.lockTouch) parts_.lockTouch();
  HideGui(parts_, ClassName());
  routine_ = StartOnHost(parts_.routines, Run());
  // Not running and not completed means that no host took the routine. Completing here keeps
  // whoever waits for this animation from waiting forever.
  if (!routine_.IsRunning() && !Completed()) {
    Platform::Log::Warning(kPvpFinalAnimationsArea, "no routine host: the duel's victory ends at once");
    OnCompleted();
  }
}

// The routine works on this object's members, so the destructor and DoDestroy both stop it.
Platform::Routine PvpFinalWinAnimation::Run() {
  // 3. The deck's cards are blown off the screen.
  struct Flight {
    CardPtr card;
    Platform::Vector3 fromLocal, byLocal;
  };
  std::vector<Flight> flights;
  for (const auto& card : parts_.deckCards ? parts_.deckCards() : CardList{}) {
    if (!BaseCard::IsPresent(card)) continue;
    card->ShowAllParts();
    const Platform::Vector3 w = card->WorldPosition();
    // Each card flies outwards from the world's origin, up to 0.35 radians (about 20 degrees) to
    // either side. A card at (3, 3) heads for 45 degrees give or take that; one exactly at the
    // origin has angle 0 and goes right.
    const float angle = std::atan2(w.y, w.x) + RandomOf(parts_).Range(-0.35f, 0.35f);
    const Platform::Vector3 to(kBlowDistance * std::cos(angle), kBlowDistance * std::sin(angle), 2);
    const auto parent = card->Parent();
    // The way is measured in world units but applied to the local position, so it is divided by
    // the parent's scale: at scale 0.5 a way of 10 becomes 20. A missing parent or a scale of zero
    // or less counts as 1, which avoids dividing by zero.
    const float scale = parent && parent->scale > 0 ? parent->scale : 1.0f;
    flights.push_back({card, card->LocalPosition(), (to - w) * (1.0f / scale)});
  }
  // 4. The victory pop-up; without one there is nothing to wait for.
  popUp_ = PvpFinishGamePopup::Make(parts_.popUpLayer ? parts_.popUpLayer() : nullptr, true,
                                    PvpFinalAnimationsText("pvp_victory_header"));
  // Starts as true when there is no pop-up, so that the loop waits for the cards alone.
  bool shown = !popUp_;
  if (popUp_) {
    show_ = ShowPopUp(*popUp_);
    show_.Play();
  } else {
    Platform::Log::Warning(kPvpFinalAnimationsArea,
                           std::string("no ") + PvpFinishGamePopup::kWin + ": the victory goes on without it");
  }
  float t = 0;
  while (true) {
    co_await Platform::NextFrame{};
    // Without a running engine a single step covers the whole flight.
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kBlowSeconds;
    const float k = std::min(1.0f, t / kBlowSeconds);
    for (const auto& f : flights) {
      // Checked again in every frame, as a card can go while it is flying.
      if (!BaseCard::IsPresent(f.card)) continue;
      // The square makes the cards start slowly and speed up: at half the time they have covered a
      // quarter of the way.
      f.card->SetLocalPosition(f.fromLocal + f.byLocal * (k * k));
      f.card->StateChanged();
    }
    if (!shown && t >= PvpFinishGamePopup::kShowSeconds + PvpFinishGamePopup::kHoldSeconds) shown = true;
    // Ends with the later of the two, the pop-up's show and hold or the flight.
    if (shown && k >= 1.0f) break;
  }
  OnCompleted();
}

void PvpFinalWinAnimation::DoDestroy() {
  // The routine stops first, so that it moves no more cards, and the tween is killed before the
  // object it scales is destroyed.
  routine_.Stop();
  show_.Kill();
  if (auto* o = popUp_.get()) Platform::SceneObject::Destroy(o);
  popUp_.reset();
  BaseAnimation::DoDestroy();
}

// ---- the lose ----

PvpFinalLoseAnimation::~PvpFinalLoseAnimation() { routine_.Stop(); }

void PvpFinalLoseAnimation::OnInitialStart() {
  if (parts_.hideDuelHud) parts_.hideDuelHud();
  popUp_ = PvpFinishGamePopup::Make(parts_.popUpLayer ? parts_.popUpLayer() : nullptr, false,
                                    PvpFinalAnimationsText("pvp_defeat_header"));
  // The player still gets the round's lose finale, only without the pop-up before it.
  if (!popUp_) {
    Platform::Log::Warning(kPvpFinalAnimationsArea,
                           std::string("no ") + PvpFinishGamePopup::kLose + ": the round's lose finale plays at once");
    StartBase();
    return;
  }
  show_ = ShowPopUp(*popUp_);
  show_.Play();
  routine_ = StartOnHost(parts_.routines, Run());
  // With no host to time the pop-up, the base starts right away under it. If the routine had
  // already started the base, the guard in StartBase makes this call harmless.
  if (!routine_.IsRunning()) StartBase();
}

Platform::Routine PvpFinalLoseAnimation::Run() {
  co_await Platform::Seconds{PvpFinishGamePopup::kShowSeconds + PvpFinishGamePopup::kHoldSeconds};
  StartBase();
}

void PvpFinalLoseAnimation::StartBase() {
  // Several paths lead here; a base that is already set means the finale has been handed over and
  // must not start twice.
  if (IsDestroyed() || Completed() || base_) return;
  // Made only now, so the round's animation does not exist while the pop-up is being shown.
  base_ = makeBase_ ? makeBase_() : nullptr;
  if (!base_) {
    OnCompleted();
    return;
  }
  // This object owns the base animation, so a strong reference in its callback would keep both
  // alive in a cycle.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  // Added before Start, so that a base that completes within Start is heard too.
  base_->OnCompletedCallback.Add([self](BaseAnimation*) {
    if (auto a = self.lock(); a && !a->Completed()) a->OnCompleted();
  });
  base_->Start();
}

void PvpFinalLoseAnimation::DoDestroy() {
  routine_.Stop();
  show_.Kill();
  // The round's animation may still be playing when this one is destroyed, so it is ended here
  // along with it.
  if (auto base = std::move(base_)) base->Destroy();
  if (auto* o = popUp_.get()) Platform::SceneObject::Destroy(o);
  popUp_.reset();
  BaseAnimation::DoDestroy();
}

// ---- the factory ----

AnimationPtr PvpFXAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (action && action->type == FXAction::FINAL_WIN_ANIMATION) return std::make_shared<PvpFinalWinAnimation>(parts_);
  if (action && action->type == FXAction::FINAL_LOSE_ANIMATION) {
    // The base animation is made later, when the pop-up is over, and the factory may be gone by
    // then. The lambda then yields null and the lose finale simply completes. The action is
    // captured by value to last until that moment.
    std::weak_ptr<IAnimationFactory> base = base_;
    return std::make_shared<PvpFinalLoseAnimation>(parts_, [base, action]() -> AnimationPtr {
      auto b = base.lock();
      return b ? b->CreateAnimationByAction(action) : nullptr;
    });
  }
  // The duel's market: an offer first, but no flash offer started in the middle of a duel.
  if (action && action->type == ShowMarket::SHOW_MARKET)
    if (AnimationPtr market = FXAnimationCreators::CreateAs(ShowMarket::PVP_SHOW_MARKET_CREATOR, action)) return market;
  // Everything else goes to the round's factory, including a market action for which the duel's
  // creator gave nothing. Without a factory a dummy stands in, so the caller still gets an
  // animation.
  return base_ ? base_->CreateAnimationByAction(action) : std::make_shared<DummyAnimation>();
}

void PvpFXAnimationFactory::Destroy() {
  if (base_) base_->Destroy();
  // Emptying the parts releases the callbacks and whatever they hold of the round.
  parts_ = PvpFinaleParts{};
}

}  // namespace Tillbrook::Game

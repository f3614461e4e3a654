/*
 * Connects the two helper buttons to their rules, their price counters and the player's free uses.
 * The add-cards button leaves nearly all of this to its base class, while the wild card button
 * attaches its own handlers and also supplies the point from which a bought card starts.
 * InjectInto first undoes an earlier binding through Destroy, then attaches the handlers and shows
 * the button.
 */
#include "round/hud/GUIHelperButtons.h"

#include "economy/CoinsManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/GUIHelperManagers.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

// ---- add cards ----

void GUIAddCardsButton::InjectInto(std::shared_ptr<GUIAddCardsManager> rules, std::shared_ptr<CoinsManager> coinsManager,
                                   std::shared_ptr<UserProfileData> profile, AccountantManager* ledger) {
  // coinsManager is copied, not moved: another argument of the same call reads it, and the order
  // in which arguments are evaluated is not fixed.
  Bind(std::move(rules), coinsManager, coinsManager ? coinsManager->counterOfAddCards.get() : nullptr, std::move(profile),
       RewardTypes::freeExtraCards, ledger);
}

void GUIAddCardsButton::DisableAddingCards() {
  if (!rules()) return;
  // Disabling comes first, so that the visibility check after it already sees the helper switched
  // off.
  rules()->DisableAddingCards();
  rules()->ChangeButtonVisibility();
}

// ---- wild card ----

void GUIWildCardButton::InjectInto(std::shared_ptr<GUIUseWildCardManager> rules, std::shared_ptr<CoinsManager> coinsManager,
                                   std::shared_ptr<UserProfileData> profile, AccountantManager* ledger,
                                   std::function<std::optional<Platform::Vector3>(Platform::Vector2)> tablePoint) {
  GUIButton::InjectInto();
  // Must run before rules_ is set, since it clears that member and removes the handlers of an
  // earlier binding.
  Destroy();
  rules_ = std::move(rules);
  SetPrice(coinsManager, coinsManager ? coinsManager->counterOfWildCard.get() : nullptr);
  SetHelper(std::move(profile), RewardTypes::freeWildCard, ledger);
  if (rules_) {
    // The bought card leaves from the button: its point is asked at the tap, the HUD may have moved.
    rules_->SetOrigin([this, tablePoint]() -> Platform::Vector3 {
      const std::optional<Platform::Vector2> screen = ScreenPoint();
      const std::optional<Platform::Vector3> at = screen && tablePoint ? tablePoint(*screen) : std::nullopt;
      // Falls back to the zero point when the button has no rectangle, no tablePoint was given or
      // tablePoint finds nothing.
      return at.value_or(Platform::Vector3());
    });
    // A purchase can change both the price and the number of free uses, so the label is refreshed
    // along with the animation.
    bought_ = rules_->OnWildCardBought.Add([this] {
      ClipOps::Play(animation.get(), SHOW_NEXT_CARD);
      RefreshPrice();
    });
  }
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  Show();
}

void GUIWildCardButton::Show() {
  RefreshPrice();
  gameObject().SetActive(true);
  // The clickable part may sit on a child object with its own active flag, so both objects are
  // switched on.
  if (Platform::Button* b = button.get()) b->gameObject().SetActive(true);
  isShowing = true;
}

std::optional<Platform::Vector2> GUIWildCardButton::ScreenPoint() const {
  const auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  if (!rect) return std::nullopt;
  return Platform::RectTransformUtility::WorldToScreenPoint(*rect, gameObject().transform().position());
}

void GUIWildCardButton::OnClick() {
  if (rules_) rules_->OnClick();
}

void GUIWildCardButton::ShowHintOnMeAnimation() { ClipOps::Play(animation.get(), HINT_ON_ME); }

void GUIWildCardButton::Destroy() {
  if (rules_) {
    if (bought_) rules_->OnWildCardBought.Remove(bought_);
    // The origin callback captures this, and the rules are shared and may outlive the button, so
    // it is taken away before rules_ is released.
    rules_->SetOrigin(nullptr);
  }
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  // Zeroed ids keep a repeated Destroy from removing handlers a second time.
  click_ = bought_ = 0;
  rules_.reset();
  GUIButtonWithPrice::Destroy();
}

}  // namespace Tillbrook::Game

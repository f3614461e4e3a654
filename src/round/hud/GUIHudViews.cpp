/*
 * Connects the widgets of the round's HUD to the objects that hold their data and rules. Values
 * flow in by two paths: the safe, the deck count and the notice work frame by frame in Update,
 * while prices and button visibility follow events. Taps flow out through click handlers to the
 * bound rules or menu manager. Handlers capture the view itself, so a view that is bound again
 * first runs Destroy, which needs the old rules to unsubscribe from. Widgets are reached through
 * handles that are checked at use, so a missing label or button skips its own step.
 */
#include "round/hud/GUIHudViews.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ClipPlayer.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/GUIEndGameManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/hud/HudTexts.h"
#include "ui/components/Unavailable.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
std::string Money(int64_t v) { return Utils::StringUtils::ConvertToMoneyFormat(v); }
}  // namespace

// ---- coin safe ----

void GUICurrencyStorageManager::Init(AccountantManager* ledger) {
  // A null ledger leaves the handle from an earlier Init in place.
  if (ledger) ledger_ = Platform::SceneObject::HandleOf(ledger);
  // A count of 0 differs from -1, so the Update below writes the label even when nothing is
  // pending.
  shown_ = -1;
  Update();
}

void GUICurrencyStorageManager::Update() {
  const AccountantManager* ledger = ledger_.get();
  const int32_t pending = ledger ? ledger->PendingCoins() : 0;
  // Runs every frame; formatting and label work happen only when the count has moved.
  if (pending == shown_) return;
  shown_ = pending;
  if (Platform::TextLabel* l = value_.get()) l->SetText(Money(pending));
}

// Only switches the safe on; the number itself follows through Update.
void GUICurrencyStorageManager::StartCurrencyAnimation(CurrencyTypes) { ShowSafe(); }
void GUICurrencyStorageManager::UpdateValueView(CurrencyTypes) { Update(); }

Platform::Vector3 GUICurrencyStorageManager::FlyingAnimationAnchor() const {
  const Platform::SceneObject* a = anchor_.get();
  return a ? a->transform().position() : transform().position();
}

void GUICurrencyStorageManager::ShowSafe() { gameObject().SetActive(true); }
void GUICurrencyStorageManager::HideSafe() { gameObject().SetActive(false); }

// ---- buttons with a price ----

void GUIButtonWithPrice::SetPrice(std::shared_ptr<ProgressivePriceCounter> counter) {
  // The old subscription goes first, so a counter that is no longer shown cannot refresh this
  // button.
  priceChanged_.Reset();
  price_ = counter;
  if (counter) priceChanged_ = counter->onUpdated.Subscribe([this] { RefreshPrice(); });
  RefreshPrice();
}

void GUIButtonWithPrice::SetPrice(const std::shared_ptr<CoinsManager>& coinsManager, HelperProgressivePriceCounter* counter) {
  // The shared_ptr built here points at the counter but shares ownership with the coins manager.
  // The weak reference kept by the other overload therefore expires together with the manager, and
  // the counter is never deleted through it.
  SetPrice(coinsManager && counter ? std::shared_ptr<ProgressivePriceCounter>(coinsManager, counter) : nullptr);
}

void GUIButtonWithPrice::SetHelper(std::shared_ptr<UserProfileData> profile, RewardTypes helper, AccountantManager* ledger) {
  helperChanged_.Reset();
  profile_ = profile;
  helper_ = helper;
  if (ledger)
    helperChanged_ = ledger->OnFreeHelpersWereChanged.Subscribe([this](RewardTypes type, int32_t, const std::string&) {
      // The ledger reports changes of every helper kind through one event; another kind leaves
      // this price alone.
      if (type != helper_) return;
      // Free uses granted during the round count from the next use on: the price is worked out
      // again for the uses the player now holds.
      if (const auto price = price_.lock()) price->Refresh();
      RefreshPrice();
    });
  // The first text cannot wait for an event, which comes only with a later change.
  RefreshPrice();
}

int32_t GUIButtonWithPrice::FreeUses() const {
  const auto profile = profile_.lock();
  // A profile that is gone, or no helper set, counts as no free uses, so the button falls back to
  // its price.
  if (!profile || helper_ == RewardTypes::none) return 0;
  const FreeHelper* free = FreeHelperOf(*profile, helper_);
  return free ? free->value : 0;
}

std::string GUIButtonWithPrice::PriceText() const {
  // Free uses win over the price: with 2 held the text is the localized template filled with "2",
  // and the price appears only at 0.
  if (const int32_t free = FreeUses(); free > 0)
    return Corvanta::Core::Utils::CStringUtils::FormatTemplate(HudTexts::Localize("hud_free_uses"), {std::to_string(free)});
  // An expired or unbound counter reads as a price of 0.
  const auto price = price_.lock();
  return Money(price ? price->GetCurrentValue() : 0);
}

void GUIButtonWithPrice::RefreshPrice() {
  Platform::TextLabel* l = priceLabel_.get();
  if (!l) return;
  l->SetText(PriceText());
  // A price in coins reads with its coin before it: the coin and the number stand centred together.
  Platform::SceneObject* coin = priceCoin_.get();
  auto* labelRect = l->gameObject().GetComponent<Platform::RectTransform>();
  if (!coin || !labelRect) return;
  const bool inCoins = FreeUses() <= 0;
  coin->SetActive(inCoins);
  auto* coinRect = coin->GetComponent<Platform::RectTransform>();
  // The coin is taken as a square, its width serving as the unit for the gap and the shift below.
  const float side = coinRect ? coinRect->sizeDelta().x : 0;
  // Half of the coin plus a gap of a fifth of it. With a coin 50 wide the shift is (50 + 10) * 0.5
  // = 30. It is an absolute position, not an addition to the last one, so repeated refreshes do
  // not make the label drift.
  const float shift = inCoins ? (side + side * 0.2f) * 0.5f : 0;
  labelRect->SetAnchoredPosition({shift, labelRect->anchoredPosition().y});
  if (inCoins && coinRect) {
    // The text width is capped at the label's width less one coin, so a very long price cannot
    // push the coin ever further left.
    const float textWidth = std::min(l->PreferredSize().x, labelRect->sizeDelta().x - side);
    // The coin lies in the label's own rectangle, which has moved with the shift.
    coinRect->SetAnchoredPosition({-textWidth * 0.5f - side * 0.7f, coinRect->anchoredPosition().y});
  }
}

void GUIButtonWithPrice::Destroy() {
  priceChanged_.Reset();
  helperChanged_.Reset();
  price_.reset();
  profile_.reset();
}

// ---- buttons of a helper's rules ----

template <class Rules>
void GUIRuledButtonWithPrice<Rules>::Bind(std::shared_ptr<Rules> rules, const std::shared_ptr<CoinsManager>& coinsManager,
                                          HelperProgressivePriceCounter* counter, std::shared_ptr<UserProfileData> profile,
                                          RewardTypes helper, AccountantManager* ledger) {
  GUIButton::InjectInto();
  // Must run before rules_ is replaced: the old handlers can only be taken off the old rules. It
  // also clears the price and profile, so both are set again after it.
  Destroy();
  rules_ = std::move(rules);
  SetPrice(coinsManager, counter);
  SetHelper(std::move(profile), helper, ledger);
  if (rules_) visibility_ = rules_->OnVisibilityChanged.Add([this](bool show) { SetVisible(show); });
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  // The event tells of later changes only, so the present state is asked for once. Without rules
  // the button stays hidden.
  SetVisible(rules_ && rules_->IsVisible());
}

template <class Rules>
void GUIRuledButtonWithPrice<Rules>::SetVisible(bool show) {
  // Refreshed before the switch, so the button never appears with the price of its last showing.
  RefreshPrice();
  if (show)
    OnShowButton();
  else
    OnHideButton();
  gameObject().SetActive(show);
}

template <class Rules>
void GUIRuledButtonWithPrice<Rules>::OnClick() {
  if (rules_) rules_->OnClick();
}

template <class Rules>
void GUIRuledButtonWithPrice<Rules>::Destroy() {
  // An id of 0 means no handler was added. The ids are zeroed below, so a second Destroy, or the
  // one at the start of a first Bind, removes nothing.
  if (rules_ && visibility_) rules_->OnVisibilityChanged.Remove(visibility_);
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  visibility_ = click_ = 0;
  rules_.reset();
  GUIButtonWithPrice::Destroy();
}

// The template's bodies live in this source file and the header declares these two as extern. A
// further rules type needs a line both here and there, or its users fail to link.
template class GUIRuledButtonWithPrice<GUIUndoManager>;
template class GUIRuledButtonWithPrice<GUIAddCardsManager>;

// ---- undo button ----

void GUIUndoButton::InjectInto(std::shared_ptr<GUIUndoManager> rules, std::shared_ptr<CoinsManager> coinsManager,
                               std::shared_ptr<UserProfileData> profile, AccountantManager* ledger) {
  // Without a coins manager the counter is null too: the button shows free undos if there are any,
  // otherwise a price of 0.
  Bind(std::move(rules), coinsManager, coinsManager ? coinsManager->counterOfUndoAction.get() : nullptr, std::move(profile),
       RewardTypes::freeUndo, ledger);
}

// ---- end-round button ----

void GUIEndGameButton::InjectInto(std::shared_ptr<GUIEndGameManager> rules) {
  GUIButton::InjectInto();
  // Unhooks from the previous rules while rules_ still points at them; after the assignment their
  // handler could no longer be removed.
  Destroy();
  rules_ = std::move(rules);
  if (rules_) visibility_ = rules_->OnVisibilityChanged.Add([this](bool show) { gameObject().SetActive(show); });
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  // Sets the starting state, since OnVisibilityChanged covers only what happens afterwards.
  gameObject().SetActive(rules_ && rules_->IsVisible());
}

void GUIEndGameButton::OnClick() {
  if (rules_) rules_->OnClick();
}

void GUIEndGameButton::Destroy() {
  if (rules_ && visibility_) rules_->OnVisibilityChanged.Remove(visibility_);
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  visibility_ = click_ = 0;
  rules_.reset();
}

// ---- menu ----

const char* MenuPanel::ButtonName(MenuButtons b) {
  switch (b) {
    case MenuButtons::Exit: return "Exit";
    case MenuButtons::Support: return "Support";
    case MenuButtons::Sound: return "Sound";
    case MenuButtons::FBLogin: return "FBLogin";
    case MenuButtons::FBLogout: return "FBLogout";
    case MenuButtons::RateGame: return "RateGame";
    case MenuButtons::GDPR: return "GDPR";
  }
  // Reached only by a value outside the enum.
  return "";
}

void MenuPanel::InjectInto(std::shared_ptr<BaseMenuManager> menu) {
  // Destroy also resets menu_, so it has to come before the new menu is stored. Buttons must have
  // been added by AddButton before this call: click handlers are attached only in the loop below.
  Destroy();
  menu_ = std::move(menu);
  for (auto& [kind, handle] : buttons_)
    if (Platform::Button* b = handle.get()) {
      // Each handler carries its own copy of the kind.
      const MenuButtons k = kind;
      clicks_.push_back(b->onClick.Add([this, k] { OnButton(k); }));
    }
  SetSupportedButtons(DefaultButtons());
  // Bound closed, without the sound of closing.
  if (Platform::SceneObject* p = panelObject_.get()) p->SetActive(false);
}

void MenuPanel::SetSupportedButtons(const std::vector<MenuButtons>& requested) {
  // The list is kept as requested, before filtering, so that Open can filter it again once the
  // login or rating state has changed.
  supported_ = requested;
  // One login entry: the login while not connected, the logout once connected.
  std::vector<MenuButtons> supported;
  for (MenuButtons s : requested) {
    // The rater's entry while it would ask: not yet rated, enough days played.
    if (s == MenuButtons::RateGame && !BaseMenuManager::RateAvailable()) continue;
    // Either login kind becomes the one that fits the state; with no menu it is the login. A
    // request for both gives the same kind twice, which the membership test below treats as one.
    if (s == MenuButtons::FBLogin || s == MenuButtons::FBLogout)
      s = menu_ && menu_->IsLoggedIn() ? MenuButtons::FBLogout : MenuButtons::FBLogin;
    supported.push_back(s);
  }
  size_t row = 0;
  // Rows are handed out in the order the buttons were added, not in the order requested. With
  // login, sound and exit on rows 0, 1 and 2 and the login hidden, sound moves to row 0 and exit
  // to row 1.
  for (auto& [kind, handle] : buttons_) {
    bool shown = false;
    for (MenuButtons s : supported) shown = shown || s == kind;
    Platform::Button* b = handle.get();
    if (!b) continue;
    b->gameObject().SetActive(shown);
    // A shown button beyond the last known row stays where it is.
    if (!shown || row >= rows_.size()) continue;
    if (auto* rect = b->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(rows_[row]);
    ++row;
  }
}

void MenuPanel::OnButton(MenuButtons b) {
  // The panel closes before the action runs, and also when no menu is bound, in which case nothing
  // else happens.
  Close();
  if (!menu_) return;
  switch (b) {
    case MenuButtons::Exit: menu_->Exit(); break;
    case MenuButtons::GDPR: menu_->GDPR(); break;
    case MenuButtons::FBLogin:
    // Login and logout share one call; which of them is shown was settled when the buttons were
    // laid out.
    case MenuButtons::FBLogout: menu_->FB(); break;
    case MenuButtons::Support: BaseMenuManager::Support(); break;
    case MenuButtons::Sound:
      BaseMenuManager::SetSoundOn(!BaseMenuManager::IsSoundOn());
      ShowSoundState();
      break;
    case MenuButtons::RateGame: BaseMenuManager::RateGame(); break;
  }
}

void MenuPanel::ShowSoundState() {
  if (Platform::Button* sound = ButtonOf(MenuButtons::Sound))
    if (auto* label = sound->gameObject().GetComponentInChildren<Platform::TextLabel>())
      label->SetText(HudTexts::Localize(BaseMenuManager::IsSoundOn() ? "settings_sound_on" : "settings_sound_off"));
}

void MenuPanel::ShowAvailability() {
  for (const auto& [kind, caption] : captions_) {
    Platform::Button* b = ButtonOf(kind);
    if (!b) continue;
    std::string reason;
    if (kind == MenuButtons::Support) reason = BaseMenuManager::SupportUnavailableReason();
    if (kind == MenuButtons::GDPR && menu_) reason = menu_->GDPRUnavailableReason();
    if (kind == MenuButtons::FBLogin && menu_) reason = menu_->LoginUnavailableReason();
    // Passes the caption saved by AddButton rather than the label's present text, so a reason
    // shown earlier does not become part of the caption.
    Unavailable::Show(*b, caption, reason);
  }
}

void MenuPanel::Open() {
  // Laid out afresh at each opening, because login and rating availability may have changed since.
  // The copy keeps the argument apart from supported_, which the call assigns.
  SetSupportedButtons(std::vector<MenuButtons>(supported_));
  ShowSoundState();
  ShowAvailability();
  Platform::SceneObject* p = panelObject_.get();
  // An already open panel has had its contents refreshed by now, but does not sound again.
  if (!p || p->activeSelf()) return;
  p->SetActive(true);
  DialogSounds::Play(SoundKey::DialogOpen);
}

void MenuPanel::Close() {
  Platform::SceneObject* p = panelObject_.get();
  // Closing a closed panel is silent, so callers need not check first.
  if (!p || !p->activeSelf()) return;
  p->SetActive(false);
  DialogSounds::Play(SoundKey::DialogClose);
}

bool MenuPanel::isOpen() const {
  const Platform::SceneObject* p = panelObject_.get();
  return p && p->activeSelf();
}

Platform::Button* MenuPanel::ButtonOf(MenuButtons b) const {
  // The first button added for a kind is the one found.
  for (const auto& [kind, handle] : buttons_)
    if (kind == b) return handle.get();
  return nullptr;
}

void MenuPanel::AddButton(MenuButtons b, Platform::Button* button) {
  if (!button) return;
  buttons_.emplace_back(b, Platform::SceneObject::HandleOf(button));
  if (const auto* rect = button->gameObject().GetComponent<Platform::RectTransform>()) {
    const Platform::Vector2 at = rect->anchoredPosition();
    // Compared with the last row only, so entries that share a place must be added one after the
    // other. Login and logout at the same position then make one row instead of two.
    if (rows_.empty() || rows_.back().x != at.x || rows_.back().y != at.y) rows_.push_back(at);
  }
  // The entries that open a page or log in keep their caption: a reason is shown under it while they
  // cannot.
  if (b == MenuButtons::Support || b == MenuButtons::GDPR || b == MenuButtons::FBLogin)
    if (auto* label = button->gameObject().GetComponentInChildren<Platform::TextLabel>(true))
      captions_.emplace_back(b, label->text());
}

void MenuPanel::Destroy() {
  size_t i = 0;
  for (auto& [kind, handle] : buttons_)
    if (Platform::Button* b = handle.get(); b && i < clicks_.size()) b->onClick.Remove(clicks_[i++]);
  clicks_.clear();
  // Buttons, rows and captions are kept, so InjectInto can bind the same panel to another menu.
  menu_.reset();
}

// ---- level and deck ----

void GUIRoundInfoView::Init(int32_t levelNumber, std::shared_ptr<CardStorage> cards,
                            std::function<std::optional<Platform::Vector3>()> deckPoint) {
  cards_ = std::move(cards);
  deckPoint_ = std::move(deckPoint);
  if (Platform::TextLabel* l = levelLabel_.get()) {
    std::string text = HudTexts::Localize("hud_level");
    // "{0}" is three characters long: "Level {0}" with level 12 becomes "Level 12". A text without
    // the placeholder is shown unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(levelNumber));
    l->SetText(text);
  }
  // No deck count equals -1, so the label is written even for an empty deck.
  shownDeck_ = -1;
  ShowDeckCount();
}

void GUIRoundInfoView::Update() {
  ShowDeckCount();
  Platform::SceneObject* badge = deckBadge_.get();
  auto* rect = badge ? badge->GetComponent<Platform::RectTransform>() : nullptr;
  auto* area = rect && badge->parent() ? badge->parent()->GetComponent<Platform::RectTransform>() : nullptr;
  // Without a parent rectangle, a deckPoint function or a point from it, the badge keeps its last
  // position.
  const auto at = area && deckPoint_ ? deckPoint_() : std::nullopt;
  // The screen point through the HUD's canvas into the badge's parent; the badge is anchored at the
  // parent's middle, which is where the parent's local origin lies.
  Platform::Vector2 local;
  if (at && Platform::RectTransformUtility::ScreenPointToLocalPoint(*area, {at->x, at->y}, local)) {
    const Platform::Vector2 pivot = area->pivot();
    const Platform::Vector2 size = area->rect().size();
    // The local point is measured from the parent's pivot, the anchored position from its middle.
    // In a parent 200 wide with its pivot at the left edge, a local x of 150 gives 150 + (0 - 0.5)
    // * 200 = 50. A centred pivot needs no correction.
    rect->SetAnchoredPosition({local.x + (pivot.x - 0.5f) * size.x, local.y + (pivot.y - 0.5f) * size.y});
  }
}

void GUIRoundInfoView::ShowDeckCount() {
  const int32_t count = cards_ ? cards_->CountCards(TypesOfCardPlaces::DECK) : 0;
  if (count == shownDeck_) return;
  shownDeck_ = count;
  if (Platform::TextLabel* l = deckLabel_.get()) l->SetText(std::to_string(count));
}

// ---- notice ----

void GUIHudNotice::Show(const std::string& text) {
  if (Platform::TextLabel* l = text_.get()) l->SetText(text);
  auto* rect = GetComponent<Platform::RectTransform>();
  // Taken once, at the first showing. A notice shown again in mid-shake would otherwise record the
  // displaced position as its resting place and wander off.
  if (rect && !rest_) rest_ = rect->anchoredPosition();
  elapsed_ = 0;
  gameObject().SetActive(true);
}

void GUIHudNotice::Update() {
  elapsed_ += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f;
  auto* rect = GetComponent<Platform::RectTransform>();
  if (rect && rest_) {
    // A head shake: a few quick swings that die away.
    float dx = 0;
    if (elapsed_ < kShakeSeconds) {
      const float fade = 1.0f - elapsed_ / kShakeSeconds;
      // Nine swings a second, at most 18 units wide, shrinking to nothing at kShakeSeconds. At 0.1
      // s the fade is 0.75 and the sine about -0.59, so the offset is about -7.9.
      dx = 18.0f * fade * std::sin(elapsed_ * 2.0f * 3.14159265f * 9.0f);
    }
    // Offset from the resting place rather than from the current position, so the swings do not
    // add up.
    rect->SetAnchoredPosition({rest_->x + dx, rest_->y});
  }
  if (elapsed_ >= kShowSeconds) {
    if (rect && rest_) rect->SetAnchoredPosition(*rest_);
    gameObject().SetActive(false);
  }
}

}  // namespace Tillbrook::Game

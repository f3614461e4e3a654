#pragma once
// The buttons, counters and small parts of the round's HUD (its coin counter is the economy's,
// economy/views/CoinCounters.h): the coin safe (the coins the round holds as pending), the undo button with its price or its
// count of free undos, the end-round button, the in-round menu, the tap locker and the card plate. The rules of the undo and
// end-round buttons are the round's (GUIUndoManager, GUIEndGameManager); these views show what the rules decide and pass the
// player's taps to them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "data/DataTypes.h"
#include "economy/Currency.h"
#include "economy/views/CoinCounters.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "round/animation/OpenRewardCardOnFieldAnimation.h"
#include "round/endround/RoundHudHooks.h"
#include "ui/components/Buttons.h"

namespace Platform {
class Button;
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class AccountantManager;
class CardStorage;
class CoinsManager;
class BaseMenuManager;
class GUIAddCardsManager;
class GUIEndGameManager;
class GUIUndoManager;
class HelperProgressivePriceCounter;
class ProgressivePriceCounter;
class UserProfileData;

class ActionManager;

// The coin safe: the pending coins of the round.
class GUICurrencyStorageManager : public Corvanta::Core::Structure::BaseComponent, public ICurrencySafe {
 public:
  Platform::Handle<Platform::TextLabel> value_;
  Platform::Handle<Platform::SceneObject> anchor_;

  void Init(AccountantManager* ledger);
  void StartCurrencyAnimation(CurrencyTypes type) override;
  void UpdateValueView(CurrencyTypes type) override;
  Platform::Vector3 FlyingAnimationAnchor() const override;
  // The safe with its rows (the lose dialog's stay) and without them (a level-end dialog over it).
  void ShowSafe();
  void HideSafe();
  void Show() { ShowSafe(); }
  int32_t shownCoins() const { return shown_; }
  std::string ClassName() const override { return "GUICurrencyStorageManager"; }

 protected:
  void Update() override;

 private:
  Platform::Handle<AccountantManager> ledger_;
  int32_t shown_ = -1;
};

// A HUD button with a price: it shows the count of free uses the player holds for its helper, else
// the current value of its progressive price, and follows both as they change (an undo that used a
// free one, a price that rose or stepped back with an undo).
class GUIButtonWithPrice : public GUIButton {
 public:
  Platform::Handle<Platform::TextLabel> priceLabel_;
  // The coin drawn before a price in coins (a count of free uses has none).
  Platform::Handle<Platform::SceneObject> priceCoin_;

  // The counter is kept weakly (it lives in the round's coin flow); none unbinds.
  void SetPrice(std::shared_ptr<ProgressivePriceCounter> counter);
  // A helper's counter of the round's coin flow: the button keeps it only as long as the flow lives.
  void SetPrice(const std::shared_ptr<CoinsManager>& coinsManager, HelperProgressivePriceCounter* counter);
  // The player's free uses of the helper kind, and the ledger whose changes of them are followed.
  void SetHelper(std::shared_ptr<UserProfileData> profile, RewardTypes helper, AccountantManager* ledger);
  // "free N" while the player holds free uses, else the price.
  std::string PriceText() const;
  int32_t FreeUses() const;
  void RefreshPrice();
  void Destroy() override;
  std::string ClassName() const override { return "GUIButtonWithPrice"; }

 private:
  std::weak_ptr<ProgressivePriceCounter> price_;
  std::weak_ptr<UserProfileData> profile_;
  RewardTypes helper_ = RewardTypes::none;
  Platform::Subscription priceChanged_, helperChanged_;
};

// A helper's button with a price whose rules decide when it shows and what a tap does (the undo,
// "+5 cards"): `Rules` raises OnVisibilityChanged, answers IsVisible and takes the tap.
template <class Rules>
class GUIRuledButtonWithPrice : public GUIButtonWithPrice {
 public:
  void OnClick() override;
  void Destroy() override;
  bool visible() const { return gameObject().activeSelf(); }

 protected:
  // The rules, the helper's counter in the round's coin flow and the free uses of `helper`.
  void Bind(std::shared_ptr<Rules> rules, const std::shared_ptr<CoinsManager>& coinsManager,
            HelperProgressivePriceCounter* counter, std::shared_ptr<UserProfileData> profile, RewardTypes helper,
            AccountantManager* ledger);
  const std::shared_ptr<Rules>& rules() const { return rules_; }

 private:
  void SetVisible(bool visible);
  std::shared_ptr<Rules> rules_;
  Platform::HandlerId visibility_ = 0;
  Platform::HandlerId click_ = 0;
};

extern template class GUIRuledButtonWithPrice<GUIUndoManager>;
extern template class GUIRuledButtonWithPrice<GUIAddCardsManager>;

// The undo button: the price of the next undo, or the free undos the player holds.
class GUIUndoButton : public GUIRuledButtonWithPrice<GUIUndoManager> {
 public:
  void InjectInto(std::shared_ptr<GUIUndoManager> rules, std::shared_ptr<CoinsManager> coinsManager,
                  std::shared_ptr<UserProfileData> profile, AccountantManager* ledger);
  std::string ClassName() const override { return "GUIUndoButton"; }
};

class GUIEndGameButton : public GUIButton {
 public:
  void InjectInto(std::shared_ptr<GUIEndGameManager> rules);
  void OnClick() override;
  void Destroy() override;
  bool visible() const { return gameObject().activeSelf(); }
  std::string ClassName() const override { return "GUIEndGameButton"; }

 private:
  std::shared_ptr<GUIEndGameManager> rules_;
  Platform::HandlerId visibility_ = 0;
  Platform::HandlerId click_ = 0;
};

// The in-round menu: a panel of buttons opened by the HUD's menu button.
class MenuPanel : public Corvanta::Core::Structure::BaseComponent {
 public:
  enum class MenuButtons { Exit = 0, Support = 1, Sound = 2, FBLogin = 3, FBLogout = 4, RateGame = 5, GDPR = 6 };
  static std::vector<MenuButtons> DefaultButtons() {
    return {MenuButtons::GDPR, MenuButtons::Support, MenuButtons::Sound, MenuButtons::Exit};
  }
  static const char* ButtonName(MenuButtons b);

  Platform::Handle<Platform::SceneObject> panelObject_;

  // The round's menu or the map's: exit, login or logout, the consent page go to the manager; the
  // sound switch and the support desk are every menu's own.
  void InjectInto(std::shared_ptr<BaseMenuManager> menu);
  void SetSupportedButtons(const std::vector<MenuButtons>& buttons);
  // Opening and closing sound as a dialog's showing and hiding do.
  void Open();
  void Close();
  void Toggle() { isOpen() ? Close() : Open(); }
  bool isOpen() const;
  Platform::Button* ButtonOf(MenuButtons b) const;
  // The template's buttons, one per kind.
  void AddButton(MenuButtons b, Platform::Button* button);
  void Destroy();
  std::string ClassName() const override { return "MenuPanel"; }

 private:
  void OnButton(MenuButtons b);
  void ShowSoundState();
  void ShowAvailability();
  std::vector<std::pair<MenuButtons, std::string>> captions_;
  std::shared_ptr<BaseMenuManager> menu_;
  std::vector<MenuButtons> supported_;
  std::vector<std::pair<MenuButtons, Platform::Handle<Platform::Button>>> buttons_;
  // The rows of the entries as the template placed them (two entries of one row share it); the
  // entries shown fill them from the top, so a hidden one leaves no gap.
  std::vector<Platform::Vector2> rows_;
  std::vector<Platform::HandlerId> clicks_;
};

// The round's level and the cards left in the draw deck. The count follows the deck itself every
// frame, so draws, undos, extra cards and streak rewards all show without each telling the view.
class GUIRoundInfoView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> levelLabel_;
  Platform::Handle<Platform::TextLabel> deckLabel_;
  // The deck count's plate; it sits where `deckPoint` says (a point on the HUD's canvas, none: it
  // stays where the template put it).
  Platform::Handle<Platform::SceneObject> deckBadge_;

  void Init(int32_t levelNumber, std::shared_ptr<CardStorage> cards,
            std::function<std::optional<Platform::Vector3>()> deckPoint = nullptr);
  void Destroy() {
    cards_.reset();
    deckPoint_ = nullptr;
  }
  int32_t shownDeckCount() const { return shownDeck_; }
  std::string ClassName() const override { return "GUIRoundInfoView"; }

 protected:
  void Update() override;

 private:
  void ShowDeckCount();
  std::shared_ptr<CardStorage> cards_;
  std::function<std::optional<Platform::Vector3>()> deckPoint_;
  int32_t shownDeck_ = -1;
};

// A short notice over the decks that says why a tap did nothing: it shakes as it comes, stays a
// moment and goes; a new notice while one shows starts it again rather than queueing a second.
class GUIHudNotice : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kShowSeconds = 1.8f;
  static constexpr float kShakeSeconds = 0.4f;

  Platform::Handle<Platform::TextLabel> text_;

  void Show(const std::string& text);
  void Hide() { gameObject().SetActive(false); }
  bool shown() const { return gameObject().activeSelf(); }
  std::string ClassName() const override { return "GUIHudNotice"; }

 protected:
  void Update() override;

 private:
  float elapsed_ = 0;
  std::optional<Platform::Vector2> rest_;
};

// While active it covers the screen and takes every tap.
class GameScreenTapLocker : public Corvanta::Core::Structure::BaseComponent {
 public:
  void Lock() { gameObject().SetActive(true); }
  void Unlock() { gameObject().SetActive(false); }
  bool locked() const { return gameObject().activeSelf(); }
  std::string ClassName() const override { return "GameScreenTapLocker"; }
};

// The plate under the decks (template "CardHolder").
class GUICardsPlateManager : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> cardPlate_;
  Platform::SceneObject* CardPlate() const { return cardPlate_.get(); }
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  void Destroy() { gameObject().SetActive(false); }
  std::string ClassName() const override { return "GUICardsPlateManager"; }
};

}  // namespace Tillbrook::Game

#include "round/hud/GameHudFactory.h"

#include <string>

#include "economy/rewards/views/BonusPopUps.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/hud/AddCardsForAdButton.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/HudLooks.h"
#include "round/hud/HudTexts.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "ui/components/Tooltips.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;
using namespace HudLooks;
using Platform::SceneObject;
using Platform::Vector2;

namespace {

constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kCentre{0.5f, 0.5f},
    kBottom{0.5f, 0};

template <class T>
Platform::Handle<T> H(T* t) {
  return Platform::SceneObject::HandleOf(t);
}

// A counter plate: an icon and a number.
Platform::TextLabel* CounterPlate(SceneObject& parent, const std::string& name, Vector2 anchor, float x, float y, float w,
                                  float h, Platform::Color iconColor, const std::string& iconText,
                                  std::shared_ptr<SceneObject>* iconOut) {
  auto plate = Ui(&parent, name);
  Place(*plate, anchor, x, y, w, h);
  Plate(*plate, kPlate, h * 0.5f);
  auto icon = Ui(plate.get(), "Icon");
  Place(*icon, {0, 0.5f}, h * 0.5f, 0, h * 0.86f, h * 0.86f);
  Round(*icon, iconColor);
  auto iconLabel = Ui(icon.get(), "Label");
  Stretch(*iconLabel);
  Label(*iconLabel, iconText, h * 0.45f, kInk);
  auto value = Ui(plate.get(), "Value");
  Place(*value, {0.5f, 0.5f}, h * 0.4f, 0, w - h * 1.1f, h);
  if (iconOut) *iconOut = icon;
  return Label(*value, "0", h * 0.5f, kWhite);
}

// The coin before a helper's price, beside the price's label (the view places both).
Platform::Handle<SceneObject> PriceCoin(SceneObject& price) {
  auto coin = Ui(&price, "Coin");
  Place(*coin, {0.5f, 0.5f}, 0, 0, 36, 36);
  Round(*coin, kGold);
  auto sign = Ui(coin.get(), "Label");
  Stretch(*sign);
  Label(*sign, "$", 24, kInk);
  coin->SetActive(false);
  return coin->handle();
}

// A tooltip: a dark plate with its text, off until its owner switches it on; it closes itself at
// the player's next touch.
std::shared_ptr<SceneObject> TooltipOf(SceneObject& owner, const std::string& text, Vector2 anchor, float x, float y, float w) {
  auto tip = Ui(&owner, "Tooltip");
  Place(*tip, anchor, x, y, w, 130);
  Plate(*tip, {0.08f, 0.06f, 0.04f, 0.94f}, 24);
  auto label = Ui(tip.get(), "Text");
  Stretch(*label);
  Label(*label, text, 30, kWhite, false)->SetWrap(true);
  tip->AddComponent<GameTooltip>();
  tip->SetActive(false);
  return tip;
}

// An invisible tap area over the whole of its owner.
Platform::Button* TapArea(SceneObject& owner, const std::string& name) {
  auto area = Ui(&owner, name);
  Stretch(*area);
  auto* image = Plate(*area, {0, 0, 0, 0}, 0, true);
  auto* button = area->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  button->SetAction(name);
  return button;
}

std::shared_ptr<SceneObject> BuildRadevoUI(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name.empty() ? std::string(RoundHud::kTemplate) : t.name);
  FrameworkTemplates::MakeCanvas(*root, "UI", t.Int("sortingOrder", 0, -100, 100));
  auto* hud = root->AddComponent<RadevoGameHUDManager>();

  // Coins with the market icon, top left; the coin safe under them.
  {
    std::shared_ptr<SceneObject> icon;
    auto* value = CounterPlate(*root, "CoinsCounter", kTopLeft, 210, -80, 360, 96, kGold, "$", &icon);
    auto* counter = value->gameObject().parent()->AddComponent<GUICoinsCounterManager>();
    counter->value_ = H(value);
    counter->icon_ = icon->handle();
    // The coin swells and settles when a prize lands on it.
    if (auto clip = Platform::ClipAsset::Create("Count", 0.3f, Platform::ClipWrap::Once)) {
      const auto pulse = Platform::AnimationCurve::Smooth({{0, 1}, {0.12f, 1.3f}, {0.3f, 1}});
      clip->AddCurve("", "Transform", "localScale.x", pulse);
      clip->AddCurve("", "Transform", "localScale.y", pulse);
      auto* clips = icon->AddComponent<Platform::ClipPlayer>();
      clips->AddClip(clip);
      counter->animation_ = H(clips);
    }
    // A tap on the counter opens the market.
    counter->button = H(value->gameObject().parent()->AddComponent<Platform::Button>());
    // A video's reward waits in the market: the mark on the counter's corner says so.
    counter->BuildAdMark({-30, -4}, 40);
    hud->guiCoinsCounterManager = H(counter);
  }
  {
    auto safe = Ui(root.get(), "CoinSafe");
    Place(*safe, kTopLeft, 210, -186, 300, 76);
    Plate(*safe, {0.45f, 0.3f, 0.1f, 0.85f}, 24);
    auto caption = Ui(safe.get(), "Caption");
    // The caption and the amount share the plate side by side, each in its own part: a long round's
    // winnings ("88.888") ran into a longer caption ("Gewinn").
    Place(*caption, {0, 0.5f}, 66, 0, 116, 76);
    // Longer in some languages than its corner of the plate: drawn smaller there.
    Label(*caption, HudTexts::Localize("hud_safe"), 28, kGold)->SetShrinkToFit(true);
    auto value = Ui(safe.get(), "Value");
    Place(*value, {0.5f, 0.5f}, 60, 0, 164, 76);
    auto* storage = safe->AddComponent<GUICurrencyStorageManager>();
    Platform::TextLabel* amount = Label(*value, "0", 40, kGold);
    amount->SetShrinkToFit(true);
    storage->value_ = H(amount);
    storage->anchor_ = safe->handle();
    hud->guiCurrencyStorageManager = H(storage);
  }
  // Stars won in the round and the menu, top right.
  {
    std::shared_ptr<SceneObject> icon;
    auto* value = CounterPlate(*root, "StarCounter", kTopRight, -300, -80, 240, 96, kGold, "*", &icon);
    auto* stars = value->gameObject().parent()->AddComponent<GUIStarStorageManager>();
    stars->value_ = H(value);
    stars->anchor_ = icon->handle();
    hud->guiStarStorageManager = H(stars);
    SceneObject& plate = *value->gameObject().parent();
    Platform::Handle<GUIStarStorageManager> counter = H(stars);
    TapArea(plate, "StarCounterButton")->onClick.Add([counter] {
      if (GUIStarStorageManager* c = counter.get()) c->ShowTooltip();
    });
    // Left of the counter, over the top row (the meter below would cover it).
    stars->tooltip_ = TooltipOf(plate, HudTexts::Localize("hud_stars_tooltip"), {0, 0.5f}, -250, 0, 480)->handle();
  }
  {
    auto* menuButton = HudButton(*root, "MenuButton", "=", kTopRight, -90, -80, 120, 96, {0.55f, 0.38f, 0.2f, 1});
    hud->menuButton = menuButton->gameObject().handle();
  }
  // The streak meter across the top, with the streak star at its left.
  {
    auto meterObject = Ui(root.get(), "StreakMeter");
    Place(*meterObject, kTop, 0, -300, 960, 150);
    Plate(*meterObject, kPlate, 40);
    auto* meter = meterObject->AddComponent<GUIStreakMeterView>();
    auto border = Ui(meterObject.get(), "Border");
    Place(*border, {0.5f, 0}, 0, 8, 900, 12);
    auto* borderImage = Plate(*border, kGold, 6);
    borderImage->SetFillMethod(Platform::FillMethod::Horizontal);
    borderImage->SetFillAmount(0);
    auto* streakBorder = border->AddComponent<StreakBorder>();
    streakBorder->image_ = H(borderImage);
    meter->streakBorder_ = H(streakBorder);
    auto points = Ui(meterObject.get(), "ContainerOfPoints");
    Place(*points, kCentre, -20, 6, 620, 110);
    meter->ContainerOfPoints = points->handle();
    auto anchor = Ui(meterObject.get(), "PopupAnchor");
    Place(*anchor, {0.5f, 0}, 0, -120, 10, 10);
    meter->popupAnchor = anchor->handle();
    const std::pair<GameRewardTypes, const char*> kinds[] = {{GameRewardTypes::Gold, "$"},
                                                             {GameRewardTypes::AdditionalCard, "+1"},
                                                             {GameRewardTypes::WildCard, "W"},
                                                             {GameRewardTypes::Star, "*"}};
    for (const auto& [kind, text] : kinds) {
      auto reward = Ui(meterObject.get(), std::string("Reward_") + std::string(GameRewardTypesName(kind)));
      Place(*reward, {1, 0.5f}, -80, 6, 110, 110);
      Round(*reward, kind == GameRewardTypes::Gold ? kGold : kBlue);
      auto label = Ui(reward.get(), "Label");
      Stretch(*label);
      Label(*label, text, 46, kInk);
      auto badge = Ui(reward.get(), "Badge");
      Place(*badge, {1, 1}, -6, -6, 60, 44);
      Plate(*badge, kRed, 20);
      auto badgeLabel = Ui(badge.get(), "Label");
      Stretch(*badgeLabel);
      auto* view = reward->AddComponent<StreakReward>();
      view->badge_ = badge->handle();
      view->badgeText_ = H(Label(*badgeLabel, "x2", 30, kWhite));
      badge->SetActive(false);
      reward->SetActive(false);
      meter->rewardEntries_[kind] = H(view);
    }
    hud->guiStreakMeterManager = H(meter);
    Platform::Handle<GUIStreakMeterView> tapped = H(meter);
    TapArea(*meterObject, "StreakMeterButton")->onClick.Add([tapped] {
      if (GUIStreakMeterView* m = tapped.get()) m->ShowTooltip();
    });
    meter->tooltip_ = TooltipOf(*meterObject, HudTexts::Localize("hud_streak_tooltip"), {0.5f, 0}, 0, -90, 760)->handle();

    auto star = Ui(meterObject.get(), "StreakStar");
    Place(*star, {0, 0.5f}, 80, 6, 110, 110);
    Round(*star, {0.3f, 0.25f, 0.2f, 1});
    auto fill = Ui(star.get(), "Fill");
    Stretch(*fill);
    auto* fillImage = Round(*fill, kGold);
    fillImage->SetFillMethod(Platform::FillMethod::Vertical);
    fillImage->SetFillAmount(0);
    auto* starView = star->AddComponent<GUIStreakStarMeterManager>();
    starView->star_ = H(fillImage);
    hud->guiStreakStarMeterManager = H(starView);
  }
  // Undo with its price, bottom left; the end-round button, bottom right.
  {
    Platform::TextLabel* caption = nullptr;
    auto* undoButton =
        HudButton(*root, "UndoButton", HudTexts::Localize("hud_undo"), kBottomLeft, 160, 150, 240, 150, kBlue, &caption);
    if (auto* rect = caption->gameObject().GetComponent<Platform::RectTransform>()) rect->StretchToParent(0, 60, 0, 0);
    auto price = Ui(&undoButton->gameObject(), "Price");
    Place(*price, {0.5f, 0}, 0, 36, 220, 56);
    auto* undo = undoButton->gameObject().AddComponent<GUIUndoButton>();
    undo->button = H(undoButton);
    undo->priceLabel_ = H(Label(*price, "", 34, kGold));
    undo->priceCoin_ = PriceCoin(*price);
    hud->guiUndoManager = H(undo);
  }
  // The helpers beside the decks, at the window's edges: the wild card on the open deck's side,
  // "+5 cards" on the deck's (it shows with the end-round button when the deck is empty). Clear of
  // the decks and of every level's field: the lowest cards of the widest fans end just above them.
  constexpr float kHelperRow = 465, kHelperWidth = 180, kHelperInset = 106;
  {
    Platform::TextLabel* caption = nullptr;
    auto* wildButton = HudButton(*root, "WildCardButton", HudTexts::Localize("hud_wild"), kBottomLeft, kHelperInset, kHelperRow,
                                 kHelperWidth, 150, kGreen, &caption);
    if (auto* rect = caption->gameObject().GetComponent<Platform::RectTransform>()) rect->StretchToParent(6, 60, 6, 0);
    caption->SetShrinkToFit(true);
    auto price = Ui(&wildButton->gameObject(), "Price");
    Place(*price, {0.5f, 0}, 0, 36, kHelperWidth - 12, 56);
    auto* wild = wildButton->gameObject().AddComponent<GUIWildCardButton>();
    wild->button = H(wildButton);
    wild->priceLabel_ = H(Label(*price, "", 34, kGold));
    wild->priceLabel_.get()->SetShrinkToFit(true);
    wild->priceCoin_ = PriceCoin(*price);
    hud->guiUseWildCardManager = H(wild);
  }
  {
    Platform::TextLabel* caption = nullptr;
    auto* addButton = HudButton(*root, "AddCardsButton", HudTexts::Localize("hud_add_cards"), kBottomRight, -kHelperInset,
                                kHelperRow, kHelperWidth, 150, kGreen, &caption);
    if (auto* rect = caption->gameObject().GetComponent<Platform::RectTransform>()) rect->StretchToParent(6, 60, 6, 0);
    caption->SetShrinkToFit(true);
    auto price = Ui(&addButton->gameObject(), "Price");
    Place(*price, {0.5f, 0}, 0, 36, kHelperWidth - 12, 56);
    auto* add = addButton->gameObject().AddComponent<GUIAddCardsButton>();
    add->button = H(addButton);
    add->priceLabel_ = H(Label(*price, "", 34, kGold));
    add->priceLabel_.get()->SetShrinkToFit(true);
    add->priceCoin_ = PriceCoin(*price);
    hud->guiAddCardsManager = H(add);
  }
  // Cards for an ad, above "+5 cards": shown with it when the deck is empty and an ad is offered.
  {
    Platform::TextLabel* caption = nullptr;
    auto* adButton = HudButton(*root, "AddCardsForAdButton", HudTexts::Localize("hud_add_cards_for_ad"), kBottomRight,
                               -kHelperInset, kHelperRow + 170, kHelperWidth, 150, kBlue, &caption);
    if (auto* rect = caption->gameObject().GetComponent<Platform::RectTransform>()) rect->StretchToParent(6, 6, 6, 0);
    caption->SetShrinkToFit(true);
    auto* ad = adButton->gameObject().AddComponent<GUIAddCardsForAdButton>();
    ad->button = H(adButton);
    adButton->gameObject().SetActive(false);
    hud->guiAddCardsForAdManager = H(ad);
  }
  {
    auto* endButton =
        HudButton(*root, "EndGameButton", HudTexts::Localize("hud_end_round"), kBottomRight, -190, 150, 300, 130, kRed);
    auto* end = endButton->gameObject().AddComponent<GUIEndGameButton>();
    end->button = H(endButton);
    hud->guiEndGameManager = H(end);
  }
  // The level's number at the top, between the coins and the stars; the cards left in the deck on
  // a plate under the deck (the view keeps it there).
  {
    auto info = Ui(root.get(), "RoundInfo");
    Stretch(*info);
    auto* view = info->AddComponent<GUIRoundInfoView>();
    auto level = Ui(info.get(), "Level");
    Place(*level, kTop, 0, -80, 250, 80);
    Plate(*level, kPlate, 40);
    auto levelText = Ui(level.get(), "Label");
    // Inside the plate's rounded ends: "Уровень 120" is wider than "Level 120" and shrinks to them.
    levelText->GetComponent<Platform::RectTransform>()->StretchToParent(16, 0, 16, 0);
    auto* levelLabel = Label(*levelText, "", 38, kWhite);
    levelLabel->SetShrinkToFit(true);
    view->levelLabel_ = H(levelLabel);
    auto deck = Ui(info.get(), "DeckCount");
    Place(*deck, kCentre, 0, -560, 110, 64);
    Plate(*deck, kPlate, 32);
    auto deckText = Ui(deck.get(), "Label");
    Stretch(*deckText);
    view->deckLabel_ = H(Label(*deckText, "0", 40, kWhite));
    view->deckBadge_ = deck->handle();
    hud->roundInfo = H(view);
  }
  {
    auto notice = Ui(root.get(), "Notice");
    Place(*notice, kBottom, 20, 560, 520, 90);
    Plate(*notice, {0.08f, 0.06f, 0.04f, 0.9f}, 45);
    auto text = Ui(notice.get(), "Text");
    Stretch(*text);
    auto* view = notice->AddComponent<GUIHudNotice>();
    view->text_ = H(Label(*text, "", 36, kWhite));
    notice->SetActive(false);
    hud->notice = H(view);
  }
  // Pop-ups and flying items.
  {
    auto overlay = Ui(root.get(), "Overlay");
    Stretch(*overlay);
    hud->Overlay = overlay->handle();
    if (GUIStreakMeterView* meter = hud->guiStreakMeterManager.get()) meter->Overlay = overlay->handle();
  }
  // The menu, over everything but the tap locker.
  {
    auto menu = Ui(root.get(), "MenuPanel");
    Stretch(*menu);
    auto* panelView = menu->AddComponent<MenuPanel>();
    auto panel = Ui(menu.get(), "Panel");
    Place(*panel, kCentre, 0, 0, 620, 720);
    Plate(*panel, {0.97f, 0.93f, 0.82f, 1}, 36, true)->SetOutline(8, {0.55f, 0.38f, 0.2f, 1});
    float y = 230;
    for (MenuPanel::MenuButtons b : {MenuPanel::MenuButtons::Sound, MenuPanel::MenuButtons::Support, MenuPanel::MenuButtons::GDPR,
                                     MenuPanel::MenuButtons::Exit}) {
      const std::string name = MenuPanel::ButtonName(b);
      const char* key = b == MenuPanel::MenuButtons::Sound     ? "menu_sound"
                        : b == MenuPanel::MenuButtons::Support ? "settings_support"
                        : b == MenuPanel::MenuButtons::GDPR    ? "settings_privacy"
                                                               : "menu_quit";
      auto* button = HudButton(*panel, "Menu_" + name, HudTexts::Localize(key), kCentre, 0, y, 460, 110,
                               b == MenuPanel::MenuButtons::Exit ? kRed : kGreen);
      panelView->AddButton(b, button);
      y -= 150;
    }
    panelView->panelObject_ = panel->handle();
    panel->SetActive(false);
    hud->menuPanel = H(panelView);
  }
  {
    auto locker = Ui(root.get(), "TapLocker");
    Stretch(*locker);
    Plate(*locker, {0, 0, 0, 0}, 0, true);
    hud->tapLocker = H(locker->AddComponent<GameScreenTapLocker>());
    locker->SetActive(false);
  }
  return root;
}

std::shared_ptr<SceneObject> BuildCardHolder(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name.empty() ? std::string(RoundHud::kCardHolder) : t.name);
  Place(*root, kBottom, 0, t.Float("y", 330, 0, 1920), t.Float("width", 760, 100, 1080), t.Float("height", 300, 50, 1000));
  // The HUD is drawn over the table, so the plate is clear by default: a tinted one would cover
  // the decks it sits under. It stays the anchor of the tips about the decks.
  Plate(*root, t.ColorValue("color", {0.1f, 0.07f, 0.04f, 0.0f}), 40);
  auto* plate = root->AddComponent<GUICardsPlateManager>();
  plate->cardPlate_ = root->handle();
  return root;
}

std::shared_ptr<SceneObject> BuildPoint(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name.empty() ? "PointOfStreak" : t.name);
  const float d = t.Float("diameter", 84, 10, 300);
  Place(*root, kCentre, 0, 0, d, d);
  auto* plate = Round(*root, {0.45f, 0.4f, 0.35f, 0.85f});
  auto value = Ui(root.get(), "Value");
  Stretch(*value);
  auto* point = root->AddComponent<PointOfStreak>();
  point->plate_ = H(plate);
  point->value_ = H(Label(*value, "", d * 0.42f, kInk));
  return root;
}

std::shared_ptr<SceneObject> BuildPopUp(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name);
  Place(*root, kCentre, 0, 0, t.Float("width", 620, 50, 1080), t.Float("height", 110, 20, 600));
  Plate(*root, t.ColorValue("color", {0.85f, 0.45f, 0.1f, 0.95f}), 40);
  auto text = Ui(root.get(), "Text");
  Stretch(*text);
  auto* popup = root->AddComponent<StreakPopUp>();
  popup->textField_ = H(Label(*text, "", t.Float("fontSize", 50, 8, 200), kWhite));
  root->SetActive(false);
  return root;
}

std::shared_ptr<SceneObject> BuildFlyingStars(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name.empty() ? "FlyingStars" : t.name);
  Place(*root, kCentre, 0, 0, 60, 60);
  Round(*root, kGold);
  return root;
}

// The coins of a card left in the deck at a win, over the card: it pops up, rises and fades.
std::shared_ptr<SceneObject> BuildBonusForUnusedCard(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name.empty() ? "BonusForUnusedCard" : t.name);
  Place(*root, kCentre, 0, 0, t.Float("width", 280, 40, 1080), t.Float("height", 110, 20, 600));
  root->AddComponent<PoolableAnimation>();
  auto* popup = root->AddComponent<BonusPopUpMultiple>();
  popup->rectTransform_ = H(root->GetComponent<Platform::RectTransform>());
  auto body = Ui(root.get(), "Body");
  Stretch(*body);
  body->AddComponent<Platform::CanvasGroup>();  // the clip fades the pop-up out
  Plate(*body, t.ColorValue("color", {0.16f, 0.1f, 0.04f, 0.85f}), 40)->SetOutline(4, kGold);
  auto text = Ui(body.get(), "Text");
  Stretch(*text);
  popup->goldAmountText = H(Label(*text, "", t.Float("fontSize", 64, 8, 200), kGold));
  // The events' currencies the card pays show under the coins, rising and fading with them.
  auto elements = Ui(body.get(), "Elements");
  Place(*elements, kCentre, 0, -t.Float("height", 110, 20, 600) * 0.5f - 40, t.Float("width", 280, 40, 1080), 80);
  popup->elementsContainer_ = elements->handle();
  popup->bonusTemplate = "+{0}";
  popup->bonusTemplateX2 = "+{0} x2";
  const float length = t.Float("showSeconds", 1.0f, 0.2f, 5.0f);
  if (auto clip = Platform::ClipAsset::Create("Show", length, Platform::ClipWrap::Once)) {
    const auto pop = Platform::AnimationCurve::Smooth({{0, 0.4f}, {0.15f, 1.15f}, {0.3f, 1}, {length, 1}});
    clip->AddCurve("Body", "Transform", "localScale.x", pop);
    clip->AddCurve("Body", "Transform", "localScale.y", pop);
    clip->AddCurve("Body", "RectTransform", "anchoredPosition.y",
                   Platform::AnimationCurve::Smooth({{0, 0}, {length, t.Float("rise", 110, 0, 600)}}));
    clip->AddCurve("Body", "CanvasGroup", "alpha", Platform::AnimationCurve::Smooth({{0, 1}, {length * 0.65f, 1}, {length, 0}}));
    auto* clips = root->AddComponent<Platform::ClipPlayer>();
    clips->AddClip(clip);
    popup->animation_ = H(clips);
  }
  root->SetActive(false);
  return root;
}

const char* const kPopUps[] = {"StreakCongrats_3",  "StreakCongrats_4",    "StreakCongrats_5", "StreakComplete",
                               "StreakCompleteRed", "StreakCompleteBlack", "StreakLengthPopUp"};

}  // namespace

GameHudFactory& GameHudFactory::Shared() {
  static GameHudFactory factory;
  return factory;
}

void GameHudFactory::RegisterTemplates() {
  RM::ObjectTemplates::Register(kAssetType, RoundHud::kTemplate, BuildRadevoUI);
  RM::ObjectTemplates::Register(kAssetType, RoundHud::kCardHolder, BuildCardHolder);
  RM::ObjectTemplates::Register(kAssetType, GUIStreakMeterView::pointOfStreak, BuildPoint);
  RM::ObjectTemplates::Register(kAssetType, "FlyingStars", BuildFlyingStars);
  RM::ObjectTemplates::Register(kAssetType, PoolableAnimationsFactory::BonusForUnusedCard, BuildBonusForUnusedCard);
  for (const char* name : kPopUps) RM::ObjectTemplates::Register(kAssetType, name, BuildPopUp);
}

std::shared_ptr<RM::ObjectTemplate> GameHudFactory::GetHudElement(const std::string& name) const { return Get(name); }

SceneObject* GameHudFactory::CreateHudElement(const std::string& name, SceneObject* container) const {
  std::shared_ptr<RM::ObjectTemplate> found = Get(name);
  if (!found) {
    // No bundle listed it: the builder's own numbers.
    if (!RM::ObjectTemplates::Has(kAssetType, name)) return nullptr;
    found = std::make_shared<RM::ObjectTemplate>();
    found->name = name;
    found->assetType = kAssetType;
    found->builder = name;
  }
  auto made = found->Instantiate(container);
  return made.get();
}

}  // namespace Tillbrook::Game

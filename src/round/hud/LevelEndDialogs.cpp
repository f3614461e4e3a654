/*
 * Runs the dialogs that end a level, from collecting their data to leaving the round. The win
 * mediator gathers the data once and its view plays the counters and badges from it; the buttons'
 * actions come back to ActionHandler, where COLLECT or CANCEL pays the coins and starts the view's
 * closing, which reports OK after a pause and so leads to Leave. The lose mediator starts from the
 * same data but carries out the answer only when the view's disappear animation has ended. Both
 * views are built by one template function, which picks the buttons by a win flag.
 */
#include "round/hud/LevelEndDialogs.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "economy/AccountantManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/HudLooks.h"
#include "round/hud/HudTexts.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kLevelEndDialogsArea = "LevelEndDialog:";
std::string Localized(const std::string& key) { return HudTexts::Localize(key); }
int32_t CeilTimes(float m, int32_t v) { return static_cast<int32_t>(std::ceil(static_cast<double>(m) * v)); }
}  // namespace

// ---- next-level offer ----

NextLevelOffer NextLevelOffer::Check(const LevelEndServices& s) {
  // Each early return hands this offer back untouched. A missing cohort, level count, price or
  // coin callback means no offer, while a missing somethingFullAfter skips its check and a missing
  // bet counts as 1.
  NextLevelOffer offer;
  if (!s.cohort || s.cohort("free_pause_games") < 2) return offer;
  if (!s.completedLevels || s.completedLevels() < s.levelThreshold) return offer;
  const int32_t stars = s.totalStars;
  if (s.somethingFullAfter && s.somethingFullAfter(stars)) return offer;
  if (!s.nextLevelPrice || !s.playerCoins) return offer;
  const int64_t price = s.nextLevelPrice(stars);
  const int64_t b = s.bet ? s.bet() : 1;
  const int64_t coins = s.playerCoins();
  // With a price of 500, a bet of 3 and 1200 coins, the full 1500 is out of reach, but 500 is not,
  // so the offer stands with a bet drop. The product is taken in 64 bits.
  if (coins >= price * b) {
    offer.available = true;
  } else if (b >= 2 && coins >= price) {
    // Offered at a bet of 1; the bet drops only when the player takes the offer.
    offer.available = true;
    offer.needsBetDrop = true;
  }
  return offer;
}

// ---- win view ----

SoundKey RadevoGameWinDialog::ShowSound() const { return SoundKey::WinFireworks; }

SoundKey RadevoGameLoseDialog::ShowSound() const { return SoundKey::SafeOpen; }

void RadevoGameWinDialog::Show() {
  if (GUICurrencyStorageManager* safe = data_.currencyStorage.get()) safe->HideSafe();
  // Set on every Show, ahead of the first-time guard, so that a dialog shown again after its ad
  // was used keeps the button hidden.
  if (Platform::SceneObject* ad = adButton_.get()) ad->SetActive(data_.isAdAvailable && !data_.isAdApplied);
  const bool firstShow = !built_;
  if (firstShow) AddBadges();
  TypedBaseDialog::Show();
  // What follows happens once per dialog: showing it again must not restart the counters from 0,
  // replay the sound or count the badges a second time.
  if (built_) return;
  built_ = true;
  DialogSounds::Play(ShowSound());
  if (AnimatedCounter* c = coins_.get()) {
    c->SetFrom(0);
    c->SetTo(data_.total);
    c->EnableAnimation(true);
  }
  if (AnimatedCounter* c = stars_.get()) {
    c->SetFrom(0);
    c->SetTo(data_.stars);
    c->EnableAnimation(true);
  }
  if (Platform::TextLabel* l = acceptRewardButtonLabel_.get()) l->SetText(Localized(data_.keyOfMainButtonLabel));
  // The template points both label handles at the one COLLECT caption, so this text replaces the
  // one set just above. GetData gives both the same key whenever it sets this one.
  if (!data_.keyOfNextLevelButtonLabel.empty())
    if (Platform::TextLabel* l = nextLevelButtonLabel_.get()) l->SetText(Localized(data_.keyOfNextLevelButtonLabel));
  if (Platform::SceneObject* r = returnButton_.get()) r->SetActive(data_.isReturnToFarmButtonAvailable);
  if (badges_.empty()) {
    // No badge has anything to count: their end comes at once.
    if (data_.OnEndBadgeAnimation) data_.OnEndBadgeAnimation->Invoke();
    return;
  }
  badgesRoutine_ = StartRoutine(AnimateBadges(), "RadevoGameWinDialog.Badges");
}

void RadevoGameWinDialog::AddBadges() {
  DialogBadgesContainer* containers = badgesContainer_.get();
  for (const EventBadgeInDialogData& record : data_.LevelEndBadgeDatas) {
    Platform::SceneObject* parent = containers ? containers->GetContainerForBadge(record.badgeContainerType) : nullptr;
    // A record whose container is not there goes to the containers' own object, or to the dialog
    // itself when there are no containers.
    if (!parent) parent = containers ? &containers->gameObject() : &gameObject();
    // A badge whose template this build does not have is left out.
    const auto object = LevelEndBadgeTemplates::Create(record.templateName, parent);
    auto* badge = object ? object->GetComponent<BaseEventBadgeEndLevel>() : nullptr;
    if (!badge) {
      // A template may build an object that carries no badge component; it is destroyed here so
      // that nothing idle stays under the dialog.
      if (object) Platform::SceneObject::Destroy(object.get());
      Platform::Log::Warning("RadevoGameWinDialog:", "no level-end badge \"" + record.templateName + "\"; it is not shown");
      continue;
    }
    badge->Init(record, data_.bet, true);
    badges_.push_back(Platform::SceneObject::HandleOf(badge));
  }
  // The badges' buttons report to the dialog like its own.
  if (!badges_.empty()) {
    // The parts are let go and gathered anew because the badges were created after the dialog was
    // built.
    ReleaseButtons();
    CollectParts();
  }
}

Platform::Routine RadevoGameWinDialog::AnimateBadges() {
  // One badge after another, then the end of the badges.
  for (size_t i = 0; i < badges_.size(); ++i) {
    if (BaseEventBadgeEndLevel* badge = badges_[i].get()) badge->AnimateProgress();
    // A fixed step, not the end of the badge's own count, sets the pace. The last badge gets its
    // step too before the end is reported, and that report is what lets the mediator open info
    // dialogs. A badge that has gone still takes up its step.
    co_await Platform::Seconds{kBadgeStepSeconds};
  }
  if (data_.OnEndBadgeAnimation) data_.OnEndBadgeAnimation->Invoke();
}

void RadevoGameWinDialog::OnHide() {}

void RadevoGameWinDialog::Destroy() {
  // Both routines stop before the badges go, so that neither a late OK nor a next badge step comes
  // from a dialog being taken down.
  collect_.Stop();
  badgesRoutine_.Stop();
  for (const auto& b : badges_)
    if (BaseEventBadgeEndLevel* badge = b.get()) badge->Destroy();
  badges_.clear();
  if (AnimatedCounter* c = coins_.get()) c->Clear();
  RadevoLevelEndDialog::Destroy();
}

int32_t RadevoGameWinDialog::shownCoins() const {
  // The counter's target is reported, which during the count is ahead of the number on the screen.
  const AnimatedCounter* c = coins_.get();
  return c ? c->to() : 0;
}

int32_t RadevoGameWinDialog::shownStars() const {
  const AnimatedCounter* c = stars_.get();
  return c ? c->to() : 0;
}

void RadevoGameWinDialog::HideAdButton() {
  if (Platform::SceneObject* ad = adButton_.get()) ad->SetActive(false);
}

void RadevoGameWinDialog::UpdateValuesAfterAd(float m) {
  // Remembered in the view's data because Show reads it when it decides on the ad button.
  data_.isAdApplied = true;
  HideAdButton();
  if (Platform::SceneObject* marker = bonusForUnusedCoins_.get()) marker->SetActive(true);
  if (AnimatedCounter* c = coins_.get()) {
    c->Clear();
    const int32_t t = c->to();
    // With a target of 200 and a multiplier of 0.5 the bonus is 100: the label reads +100 and the
    // counter runs from 200 to 300. The mediator books its bonus with the same rounding, so screen
    // and ledger agree as long as the target is the level's total.
    const int32_t bonus = CeilTimes(m, t);
    c->SetFrom(t);
    c->SetFloatingLabel("+" + Utils::StringUtils::ConvertToMoneyFormat(bonus));
    c->ShowFloatingLabel();
    c->SetTo(t + bonus);
    c->EnableAnimation(true);
  }
}

void RadevoGameWinDialog::CollectValues() {
  // The buttons are switched off for the pause before OK, so that no further tap on them arrives
  // while the dialog is on its way out.
  for (const auto& b : buttons())
    if (DialogButton* button = b.get())
      if (Platform::Button* engine = button->button()) engine->SetInteractable(false);
  levelEndInProgress_ = true;
  for (const auto& b : badges_)
    if (BaseEventBadgeEndLevel* badge = b.get()) badge->Hide();
  // The routine is kept in a member so that Destroy can stop it. Its OK is what makes the mediator
  // leave the round.
  collect_ = StartRoutine(SendOkLater(), "RadevoGameWinDialog.Collect");
}

Platform::Routine RadevoGameWinDialog::SendOkLater() {
  co_await Platform::Seconds{kCollectSeconds};
  InvokeAction("OK");
}

// ---- lose view ----

void RadevoGameLoseDialog::CountDown() {
  for (const auto& h : {stars_, coins_})
    if (AnimatedCounter* c = h.get()) {
      // The fall to 0 starts from the counter's target, even if its count up was still running.
      c->SetFrom(c->to());
      c->SetTo(0);
      c->EnableAnimation(true);
    }
}

void RadevoGameLoseDialog::MoveBack() { ShowStorage(); }

void RadevoGameLoseDialog::ShowStorage() {
  if (GUICurrencyStorageManager* safe = data_.currencyStorage.get()) safe->Show();
}

void RadevoGameLoseDialog::ShowSafe() {
  if (GUICurrencyStorageManager* safe = data_.currencyStorage.get()) safe->ShowSafe();
  if (GUIStarStorageManager* stars = data_.starStorage.get()) stars->Show();
}

// ---- win mediator ----

template <class TDialog>
std::string RadevoGameWinDialogMediator<TDialog>::GetName() const {
  // The bet is part of the name, so each bet has a dialog name of its own: a bet of 3 ends in
  // "X3". Without a session the name ends in "X1".
  const int32_t bet = services_.session ? services_.session->bet : 1;
  return std::string(BaseName()) + "X" + std::to_string(bet);
}

template <class TDialog>
RadevoLevelEndDialogData RadevoGameWinDialogMediator<TDialog>::GetData() {
  // The first call's data is kept, since a second pass would have the features add their badges
  // again and would subscribe to the end of the badges again. Later changes in the services are
  // therefore not seen here.
  if (data_) return *data_;
  RadevoLevelEndDialogData d;
  d.total = services_.totalCoins;
  d.stars = services_.totalStars;
  d.actionManager = services_.actionManager;
  d.bet = services_.session ? services_.session->bet : 1;
  d.currencyStorage = services_.currencyStorage;
  d.starStorage = services_.starStorage;
  d.isAdAvailable = services_.ad && services_.ad->IsAvailable();
  // Three cases. Below cohort value 2 the main button only claims. With an offer it leads to the
  // next level and a second button returns to the farm. Without an offer the main button itself is
  // the way to the farm.
  if (!services_.cohort || services_.cohort("free_pause_games") < 2) {
    d.keyOfMainButtonLabel = "standard_text_claim";
  } else if (offer_.available) {
    d.keyOfMainButtonLabel = "standard_text_next";
    d.keyOfNextLevelButtonLabel = "standard_text_next";
    d.isReturnToFarmButtonAvailable = true;
  } else {
    d.keyOfMainButtonLabel = "safe_dialog_button_go_to_farm";
  }
  // The features' badges, the highest priority first (in their order among equals).
  badgeProviders_ = services_.levelEndBadges ? services_.levelEndBadges() : std::vector<std::shared_ptr<IHasLevelEndBadge>>{};
  // Empty entries must go before the sort, whose comparison calls each provider.
  badgeProviders_.erase(std::remove(badgeProviders_.begin(), badgeProviders_.end(), nullptr), badgeProviders_.end());
  std::stable_sort(badgeProviders_.begin(), badgeProviders_.end(),
                   [](const auto& a, const auto& b) { return a->BadgePriority() > b->BadgePriority(); });
  if (services_.session)
    for (const auto& provider : badgeProviders_) provider->AddBadgeToWinDialog(*services_.session, d);
  canOpenInfoDialogs_ = false;
  // The view gets a copy of the data, but the event is held by pointer, so an Invoke on the copy
  // still reaches this listener.
  if (d.OnEndBadgeAnimation) badgesEnded_ = d.OnEndBadgeAnimation->Subscribe([this] { canOpenInfoDialogs_ = true; });
  data_ = d;
  return d;
}

template <class TDialog>
void RadevoGameWinDialogMediator<TDialog>::ActionHandler(const std::string& action) {
  TDialog* view = this->Dialog();
  if (action == "COLLECT" || action == "CANCEL") {
    // COLLECT and CANCEL share one guard, so the prize is collected by whichever comes first. Both
    // pay the coins; they differ only in where Leave goes, and COLLECT goes on to the next level
    // only with an offer.
    if (collected_) return;
    collected_ = true;
    goToNextLevel_ = action == "COLLECT" && offer_.available;
    if (services_.collectCoins) services_.collectCoins();
    if (view)
      view->CollectValues();
    else
      ActionHandler("OK");
    return;
  }
  if (action == "APPLY") {
    if (isRewardedVideoWasWatched_ || collected_ || !services_.ad) return;
    // Hidden before the video starts, so that the button cannot ask for a second one meanwhile.
    if (view) view->HideAdButton();
    // The reward may come after the prize was collected and the dialog has gone: the bonus is then
    // booked alone, through the ledger, which outlives the round.
    services_.ad->TryWatch([this, alive = std::weak_ptr<bool>(alive_), booked = adBonusBooked_,
                            ledger = Platform::SceneObject::HandleOf(services_.ledger),
                            bonus = CeilTimes(services_.ad->Multiplier(), services_.totalCoins),
                            eventShare = services_.collectEventCurrency, m = services_.ad->Multiplier()] {
      // The flag is shared with OnWatchAdSuccessCallback, so the bonus is booked once whichever of
      // the two paths gets there first.
      if (*booked) return;
      // The order of these tests matters: the alive flag is held weakly and checked first, because
      // the mediator may be gone and its members may be touched only after that. Everything the
      // other path needs was captured by value when the button was tapped.
      if (const auto a = alive.lock(); a && *a && !this->Destroyed()) {
        OnWatchAdSuccessCallback();
        return;
      }
      *booked = true;
      if (AccountantManager* l = ledger.get()) {
        l->KeepCoins(bonus, "AdvertisementBonus");
        l->ApplyPendingCoins("AdvertisementBonus");
      }
      if (eventShare) eventShare(m);
    });
    return;
  }
  if (action == "OK") {
    // A player who has watched the rewarded video is not shown an interstitial as well.
    if (isRewardedVideoWasWatched_ || !services_.tryShowInterstitial)
      Leave();
    else
      services_.tryShowInterstitial([this] { Leave(); });
    return;
  }
  // A tap on a feature's badge (which reports the feature's name), once the badges have counted.
  if (!canOpenInfoDialogs_ || collected_) return;
  for (const auto& provider : badgeProviders_) {
    // The first provider with the tapped name ends the search, even when it has no info dialog to
    // open.
    if (provider->ProviderName() != action) continue;
    if (auto info = provider->GameLevelEndInfoDialogMediator()) {
      infoDialog_ = info;
      info->ShowForcedDialog();
    }
    return;
  }
}

template <class TDialog>
void RadevoGameWinDialogMediator<TDialog>::OnWatchAdSuccessCallback() {
  // A second report, a destroyed dialog or a bonus already booked ends it here, before any coins
  // move.
  if (isRewardedVideoWasWatched_ || this->Destroyed() || *adBonusBooked_) return;
  isRewardedVideoWasWatched_ = true;
  *adBonusBooked_ = true;
  const float m = services_.ad ? services_.ad->Multiplier() : 1.0f;
  if (services_.collectCoins) services_.collectCoins();
  if (services_.ledger) {
    services_.ledger->KeepCoins(CeilTimes(m, services_.totalCoins), "AdvertisementBonus");
    services_.ledger->ApplyPendingCoins("AdvertisementBonus");
  }
  if (services_.collectEventCurrency) services_.collectEventCurrency(m);
  if (TDialog* view = this->Dialog()) view->UpdateValuesAfterAd(m);
}

template <class TDialog>
void RadevoGameWinDialogMediator<TDialog>::Leave() {
  auto go = [this] {
    const auto handler = services_.leaveHandler;
    if (TDialog* view = this->Dialog(); view && !view->IsClosed()) view->RequestToClose(true);
    if (!handler) return;
    if (goToNextLevel_) {
      // The bet falls to 1 only now that the player has taken the offer of the next level.
      if (offer_.needsBetDrop && services_.dropBet) services_.dropBet();
      handler->PlayNext();
    } else {
      handler->GoToMap();
    }
  };
  struct Wait {
    // The function comes in as a parameter because a coroutine copies its parameters into its own
    // frame. A lambda coroutine with captures would find them gone after the wait, once the lambda
    // object had been destroyed.
    static Platform::Routine Then(float seconds, std::function<void()> f) {
      co_await Platform::Seconds{seconds};
      f();
    }
  };
  leaving_ = StartOnHost(services_.routineHost, Wait::Then(0.7f, go));
  // If the host could not start the delay, the step is taken at once, so that the player is not
  // left in a finished round.
  if (!leaving_.IsRunning()) go();
}

// The template's bodies live in this file, so other files can link only to the instantiations made
// here. A further view type needs its own line and the view methods the mediator calls.
template class RadevoGameWinDialogMediator<RadevoGameWinDialog>;
template class RadevoGameWinDialogMediator<RadevoGameLoseDialog>;

// ---- lose mediator ----

RadevoLevelEndDialogData RadevoGameLoseDialogMediator::GetData() {
  // The win data is taken over and its labels replaced, then stored again, so that later calls
  // return the changed version. The lose panel has one leave button and no return button.
  RadevoLevelEndDialogData d = RadevoGameWinDialogMediator::GetData();
  d.isReturnToFarmButtonAvailable = false;
  d.keyOfMainButtonLabel = "standard_quit";
  d.keyOfNextLevelButtonLabel.clear();
  data_ = d;
  return d;
}

void RadevoGameLoseDialogMediator::Unlisten() {
  // The id is set to 0 afterwards, which marks that nothing is subscribed and makes a second call
  // do nothing.
  if (RadevoGameLoseDialog* view = Dialog(); view && disappear_) view->onDisappearAnimationCompleted.Remove(disappear_);
  disappear_ = 0;
}

void RadevoGameLoseDialogMediator::ActionHandler(const std::string& action) {
  // Only the two answers count here; the win dialog's actions and taps on badges end at this line.
  // The first answer stands, since the flag below turns away the next one.
  if (action != "OK" && action != "NO") return;
  if (answered_) return;
  answered_ = true;
  RadevoGameLoseDialog* view = Dialog();
  const bool leave = action == "OK";
  auto after = [this, leave] {
    Unlisten();
    if (leave) {
      if (leaveGameCallback_) leaveGameCallback_();
    } else {
      if (RadevoGameLoseDialog* v = Dialog()) v->ShowSafe();
      if (cancelLeaveGameCallback_) cancelLeaveGameCallback_();
    }
  };
  // With no view there is no animation to wait for, so the answer takes effect at once.
  if (!view) {
    after();
    return;
  }
  // Subscribed before the close is requested below, so that the end of the animation cannot be
  // missed.
  disappear_ = view->onDisappearAnimationCompleted.Add([after](BaseDialog*) { after(); });
  if (leave) {
    view->CountDown();
    if (services_.enableHideUi) services_.enableHideUi(false);
  } else {
    view->MoveBack();
  }
  view->RequestToClose(false);
}

// ---- templates ----

namespace LevelEndDialogTemplates {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using namespace HudLooks;
using Platform::SceneObject;

AnimatedCounter* CounterRow(SceneObject& panel, const std::string& name, const std::string& caption, float y,
                            Platform::Color iconColor, const std::string& icon) {
  auto row = Ui(&panel, name);
  Place(*row, {0.5f, 0.5f}, 0, y, 640, 130);
  Plate(*row, {0.9f, 0.84f, 0.7f, 1}, 40);
  auto iconObject = Ui(row.get(), "Icon");
  Place(*iconObject, {0, 0.5f}, 80, 0, 100, 100);
  Round(*iconObject, iconColor);
  auto iconLabel = Ui(iconObject.get(), "Label");
  Stretch(*iconLabel);
  Label(*iconLabel, icon, 48, kInk);
  auto captionObject = Ui(row.get(), "Caption");
  Place(*captionObject, {0, 0.5f}, 250, 0, 200, 100);
  Label(*captionObject, caption, 40, kInk);
  auto value = Ui(row.get(), "Value");
  Place(*value, {1, 0.5f}, -150, 0, 260, 110);
  auto* counter = value->AddComponent<AnimatedCounter>();
  // The counter writes its number into this label, which shows 0 until a count begins.
  counter->labelUI = SceneObject::HandleOf(Label(*value, "0", 64, kInk));
  counter->iconTransform = iconObject->handle();
  counter->countSeconds = 0.8f;
  auto floating = Ui(row.get(), "Floating");
  Place(*floating, {1, 1}, -150, 20, 240, 60);
  auto* floatingLabel = Label(*floating, "", 40, {0.2f, 0.55f, 0.1f, 1});
  counter->floatingLabel = SceneObject::HandleOf(floatingLabel);
  // Hidden until a bonus is shown, when UpdateValuesAfterAd gives it a text.
  floating->SetActive(false);
  return counter;
}

template <class TView>
std::shared_ptr<SceneObject> Build(const RM::ObjectTemplate& t, SceneObject* parent, bool win) {
  const float w = t.Float("width", 900, 300, 1080), h = t.Float("height", 1180, 300, 1900);
  auto root = Ui(parent, t.name);
  Place(*root, {0.5f, 0.5f}, 0, 0, w, h);
  auto panel = Ui(root.get(), "Panel");
  Stretch(*panel);
  Plate(*panel, t.ColorValue("backgroundColor", {1, 0.96f, 0.86f, 1}), 40, true)
      ->SetOutline(8, t.ColorValue("frameColor", {0.54f, 0.35f, 0.17f, 1}));
  FrameworkTemplates::AddFadeClips(*panel, t.Float("appearSeconds", 0.25f, 0, 5), t.Float("disappearSeconds", 0.2f, 0, 5));
  panel->AddComponent<PartOfDialog>();
  auto* view = root->AddComponent<TView>();

  const int32_t bet = t.Int("bet", 1, 1, 10);
  auto title = Ui(panel.get(), "Title");
  // With a bet its badge takes the top right corner: the title keeps clear of it on both sides (it
  // stays centred) and draws smaller where a language's title is longer than that.
  Place(*title, {0.5f, 1}, 0, -110, bet > 1 ? w - 340 : w - 80, 110);
  Platform::TextLabel* titleLabel = Label(*title, Localized(win ? "win_dialog_title" : "lose_dialog_title"), 64, kInk);
  titleLabel->SetShrinkToFit(true);
  view->title_ = SceneObject::HandleOf(titleLabel);
  if (bet > 1) {
    auto betBadge = Ui(panel.get(), "Bet");
    // Centred 90 in from the right edge and 120 wide, the badge covers 30 to 150 from that edge.
    // The title, 340 narrower than the panel, ends 170 from it, which leaves 20 between them.
    Place(*betBadge, {1, 1}, -90, -90, 120, 90);
    Plate(*betBadge, kRed, 30);
    auto betLabel = Ui(betBadge.get(), "Label");
    Stretch(*betLabel);
    Label(*betLabel, "x" + std::to_string(bet), 48, kWhite);
  }
  if (!win) {
    // Under the counters, the dialog's width across: between the badges' columns beside the title
    // the languages' longer texts had no room and ran over the title.
    auto text = Ui(panel.get(), "Text");
    // The text spans -105 to -215 in height, between the star row, which ends at -95, and the
    // buttons, which start at -235. Moving any of them means checking the others.
    Place(*text, {0.5f, 0.5f}, 0, -160, w - 140, 110);
    Platform::TextLabel* textLabel = Label(*text, Localized("lose_dialog_text"), 36, kInk, false);
    textLabel->SetWrap(true);
    textLabel->SetShrinkToFit(true);
  }
  // The rows are 130 high and stand 160 apart, which leaves a gap of 30.
  view->coins_ = SceneObject::HandleOf(CounterRow(*panel, "Coins", Localized("level_end_coins"), 130, kGold, "$"));
  view->stars_ = SceneObject::HandleOf(CounterRow(*panel, "Stars", Localized("level_end_stars"), -30, kGold, "*"));
  if (win) {
    Platform::TextLabel* mainLabel = nullptr;
    HudLooks::DialogButtonOf(*panel, "COLLECT", Localized("standard_text_claim"), 0, -250, 560, 140, kGreen, &mainLabel);
    view->acceptRewardButtonLabel_ = SceneObject::HandleOf(mainLabel);
    view->nextLevelButtonLabel_ = SceneObject::HandleOf(mainLabel);
    DialogButton* ret = HudLooks::DialogButtonOf(*panel, "CANCEL", Localized("safe_dialog_button_go_to_farm"), 0, -420, 460, 110,
                                                 {0.55f, 0.38f, 0.2f, 1});
    view->returnButton_ = ret->gameObject().handle();
    // This button and the ad button start hidden; the view's Show turns them on when its data
    // allows.
    ret->gameObject().SetActive(false);
    DialogButton* ad = HudLooks::DialogButtonOf(*panel, "APPLY", Localized("level_end_ad_bonus"), 0, 280, 520, 100, kBlue);
    view->adButton_ = ad->gameObject().handle();
    ad->gameObject().SetActive(false);
  } else {
    Platform::TextLabel* leaveLabel = nullptr;
    HudLooks::DialogButtonOf(*panel, "OK", Localized("standard_quit"), -210, -300, 360, 130, kRed, &leaveLabel);
    view->acceptRewardButtonLabel_ = SceneObject::HandleOf(leaveLabel);
    // The two buttons are 360 wide and centred 210 to either side, so 60 stays free between them.
    // Their actions must be the OK and NO that the lose mediator accepts.
    HudLooks::DialogButtonOf(*panel, "NO", Localized("standard_text_continue"), 210, -300, 360, 130, kGreen);
  }
  {
    // The features' badges: beside the title, one column each side, on the lost round's dialog too
    // (in the middle they would cover its counters).
    auto badges = Ui(panel.get(), "Badges");
    Stretch(*badges);
    auto* containers = badges->AddComponent<DialogBadgesContainer>();
    auto side = [&](const char* name, float x, float y) {
      auto c = Ui(badges.get(), name);
      Place(*c, {0.5f, 0.5f}, x, y, 200, 140);
      return c->handle();
    };
    // Offsets run from the panel's centre, so the columns follow its size: at 900 by 1180 this one
    // is centred at 320, 360 and ends 30 short of the right edge.
    containers->rightContainer_ = side("Right", w * 0.5f - 130, h * 0.5f - 230);
    containers->leftContainer_ = side("Left", -w * 0.5f + 130, h * 0.5f - 230);
    containers->bottomRightContainer_ = side("BottomRight", w * 0.5f - 130, -h * 0.5f + 120);
    containers->bottomLeftContainer_ = side("BottomLeft", -w * 0.5f + 130, -h * 0.5f + 120);
    // AddBadges asks this component for a parent by the container type in each badge's record.
    view->badgesContainer_ = SceneObject::HandleOf(containers);
  }
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return root;
}

}  // namespace

// Has to run before either dialog is created from its template. The flag passed to Build must
// match the view type, as it decides which buttons and label handles the view receives.
void Register() {
  RM::ObjectTemplates::Register("Dialog", RadevoGameWinDialog::kClassName, [](const RM::ObjectTemplate& t, SceneObject* p) {
    return Build<RadevoGameWinDialog>(t, p, true);
  });
  RM::ObjectTemplates::Register("Dialog", RadevoGameLoseDialog::kClassName, [](const RM::ObjectTemplate& t, SceneObject* p) {
    return Build<RadevoGameLoseDialog>(t, p, false);
  });
}

}  // namespace LevelEndDialogTemplates
}  // namespace Tillbrook::Game

/*
 * Builds the level start dialog from its template, fills it from one data record and turns button
 * taps into calls on the level start manager. The mediator's GetData fetches the record and keeps
 * its own copy in payload_, while the dialog draws data_ in OnSetData. Taps reach ActionHandler as
 * text, which is read as a level start action, then as a booster's name, then as an event badge's
 * name. The purchase popup and the boosters' info are layers faded in and out by routines that
 * swap them with the main part. The two copies of the booster data must be refreshed together, and
 * the dialog's TryShowFtue has to run before the booster tip is queued.
 */
#include "map/LevelStartDialog.h"

#include "core/LocalizedText.h"
#include "core/StringUtils.h"

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "ads/AdsButtonPressedAnalyticEvent.h"
#include "ads/PlayForAdMediator.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "game/boosters/BetManager.h"
#include "game/table/GameSessionModel.h"
#include "map/BoosterBadge.h"
#include "map/GUIBetManager.h"
#include "map/LevelStartManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/AssetDecoder.h"
#include "resources/ConfigAssetJson.h"
#include "resources/ObjectTemplate.h"
#include "round/hud/HudLooks.h"
#include "ui/components/Switchers.h"
#include "ui/components/TapClock.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(LevelStartConfig)
TB_CONFIG_ASSET_JSON(LevelStartViewConfig)

namespace RM = Corvanta::Core::ResourceManagement;

namespace {
constexpr const char* kLevelStartDialogArea = "LevelStartDialog:";

// The dialog's texts by key, in the player's language.
std::string Text(const std::string& key) { return Corvanta::Core::Utils::CStringUtils::Localize(key); }

// Fills only the first "{0}"; a text without the mark comes back unchanged, so a translation may
// leave the value out. "Level {0}" with "12" becomes "Level 12".
std::string Format(std::string text, const std::string& value) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// The step through unsigned char is needed because std::tolower is undefined for negative values,
// which a plain char can hold for bytes outside ASCII.
std::string LevelStartDialogLower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The result is lower-cased to finish a text key, so PvP leads to "level_start_level_header_pvp".
// Every type other than Hard and PvP shares the Regular text.
const char* GameTypeText(GameType type) {
  switch (type) {
    case GameType::Hard: return "Hard";
    case GameType::PvP: return "Pvp";
    default: return "Regular";
  }
}

// The list that ParseLevelStartActionType searches. An action missing here is never recognised
// from a tap, even if EnumName has a name for it, so a new action needs an entry here, a name
// below and a case in ActionHandler.
constexpr std::array<LevelStartActionType, 9> kActions = {
    LevelStartActionType::IncreaseBet, LevelStartActionType::DecreaseBet,      LevelStartActionType::WatchAd,
    LevelStartActionType::ShowMarket,  LevelStartActionType::ShowBoostersInfo, LevelStartActionType::CloseBoostersInfo,
    LevelStartActionType::StartGame,   LevelStartActionType::BuyBooster,       LevelStartActionType::ClosePurchasePopup};
}  // namespace

// These names are the texts that ParseLevelStartActionType matches, so renaming one changes which
// tap text triggers the action. A value outside the cases gives an empty string.
const char* EnumName(LevelStartActionType type) {
  switch (type) {
    case LevelStartActionType::IncreaseBet: return "IncreaseBet";
    case LevelStartActionType::DecreaseBet: return "DecreaseBet";
    case LevelStartActionType::WatchAd: return "WatchAd";
    case LevelStartActionType::ShowMarket: return "ShowMarket";
    case LevelStartActionType::ShowBoostersInfo: return "ShowBoostersInfo";
    case LevelStartActionType::CloseBoostersInfo: return "CloseBoostersInfo";
    case LevelStartActionType::StartGame: return kStartGameAction;
    case LevelStartActionType::BuyBooster: return "BuyBooster";
    case LevelStartActionType::ClosePurchasePopup: return "ClosePurchasePopup";
  }
  return "";
}

// The match is exact and case-sensitive. An empty result is no error: ActionHandler then goes on
// to try the text as a booster and as a badge.
std::optional<LevelStartActionType> ParseLevelStartActionType(const std::string& text) {
  for (LevelStartActionType t : kActions)
    if (text == EnumName(t)) return t;
  return std::nullopt;
}

// The name serves three purposes: the action text of the booster's button, the tail of text keys
// such as "booster_BoosterTornado", and the key of the introduction tip. A renamed value needs its
// texts renamed too.
const char* EnumName(BoosterType type) {
  switch (type) {
    case BoosterType::None: return "None";
    case BoosterType::BoosterTornado: return "BoosterTornado";
    case BoosterType::BoosterWildCards: return "BoosterWildCards";
    case BoosterType::BoosterExtraCards: return "BoosterExtraCards";
  }
  return "";
}

std::optional<BoosterType> ParseBoosterType(const std::string& text) {
  for (BoosterType t : GameBoostersManager::AllBoosterTypes())
    if (text == EnumName(t)) return t;
  return std::nullopt;
}

// ---- configuration ----

LevelStartConfigFactory::LevelStartConfigFactory() {
  RM::RegisterConfigClass<LevelStartConfig>();
  RM::RegisterConfigClass<LevelStartViewConfig>();
}

// The asset's concrete class decides where it goes; its name is ignored. A later asset of the same
// class replaces the earlier one, and an asset of neither class, or a null one, changes nothing.
void LevelStartConfigFactory::AddAsset(const std::string&, const RM::AssetLink<RM::BaseConfigAsset>& link) {
  auto asset = link.Get();
  // A pending asset has to be resolved first, since the placeholder's own type matches neither of
  // the casts below.
  if (auto pending = std::dynamic_pointer_cast<RM::UnresolvedConfigAsset>(asset)) asset = pending->Resolve();
  if (auto config = std::dynamic_pointer_cast<LevelStartConfig>(asset))
    levelStartConfig_ = config;
  else if (auto view = std::dynamic_pointer_cast<LevelStartViewConfig>(asset))
    levelStartViewConfig_ = view;
}

// ---- one booster's button ----

void LevelStartBoosterView::SetData(const GameBoostersManager::GameBoosterViewData& data, int32_t unlockLevel) {
  // The record and the level are stored because UpdateView and the timer read them again later,
  // without the caller.
  data_ = data;
  unlockLevel_ = unlockLevel;
  UpdateView();
}

// The status is asked afresh through GetStatus, while the amount is the one stored by the last
// SetData. With 3 pieces, NotInUse gives "x3", and InUse puts "x3" into the "selected" text.
// Without GetStatus the booster counts as Empty and shows the plain amount.
std::string LevelStartBoosterView::StateText() const {
  const BoosterGameStatus status = data_.GetStatus ? data_.GetStatus() : BoosterGameStatus::Empty;
  const std::string pieces = "x" + std::to_string(data_.Profile.Amount);
  switch (status) {
    case BoosterGameStatus::Locked:
      return Format(Text("level_start_booster_available_from_level_x"), std::to_string(unlockLevel_));
    case BoosterGameStatus::PurchaseAvailable: return Text("level_start_buy");
    case BoosterGameStatus::Infinite: return Text("level_start_booster_timed");
    case BoosterGameStatus::InUse: return Format(Text("level_start_booster_selected"), pieces);
    default: return pieces;
  }
}

// Brings the whole button in line with the current status and can be repeated at will. SetData
// calls it after new data, and the dialog's UpdateBoostersView calls it when only the status may
// have changed.
void LevelStartBoosterView::UpdateView() {
  const BoosterGameStatus status = data_.GetStatus ? data_.GetStatus() : BoosterGameStatus::Empty;
  if (Platform::TextLabel* s = state.get()) s->SetText(StateText());
  if (Platform::SceneObject* look = selectedLook.get())
    look->SetActive(status == BoosterGameStatus::InUse || status == BoosterGameStatus::Infinite);
  // A timed booster counts down once a second; any other status drops the subscription and hides
  // the timer.
  if (status == BoosterGameStatus::Infinite) {
    // A tick_ of 0 means no subscription, so repeated redraws don't add a second handler.
    // Subscribing comes before the direct UpdateTimer call, which draws the time without waiting
    // for the next second and can at once drop the subscription of a period already over.
    if (!tick_) tick_ = TimeManager::SecondPassedEvent().Add([this] { UpdateTimer(); });
    UpdateTimer();
  } else {
    StopTimer();
    if (Platform::TextLabel* t = timer.get()) t->gameObject().SetActive(false);
  }
  if (DialogButton* b = button.get())
    if (auto* image = b->gameObject().GetComponent<Platform::Image>()) {
      Platform::Color c = image->color();
      // A locked booster is drawn at 40 percent opacity; the other channels keep the button's own
      // colour.
      c.a = status == BoosterGameStatus::Locked ? 0.4f : 1.0f;
      image->SetColor(c);
    }
}

// Shows the remaining time and ends the countdown by itself. With 1 second left the text is drawn
// and the ticks go on; at 0 the text is still drawn but the ticks stop; below 0 the timer is
// hidden as well.
void LevelStartBoosterView::UpdateTimer() {
  const int64_t left = data_.Profile.SecondsLeft(TimeManager::NowInSeconds());
  if (Platform::TextLabel* t = timer.get()) {
    t->gameObject().SetActive(left >= 0);
    if (left >= 0) t->SetText(BoosterTimeLeftText(left));
  }
  // The period over: the stock's once-a-second refresh changes the status, and the dialog redraws.
  if (left <= 0) StopTimer();
}

// Does nothing harmful when no countdown runs, so UpdateView and UpdateTimer call it without
// asking first. Resetting tick_ to 0 is what lets UpdateView subscribe again later.
void LevelStartBoosterView::StopTimer() {
  if (tick_) TimeManager::SecondPassedEvent().Remove(tick_);
  tick_ = 0;
}

void LevelStartBoosterView::ShowHint(const std::string& text) {
  if (Platform::TextLabel* h = hint.get()) {
    h->SetText(text);
    h->gameObject().SetActive(true);
  }
}

void LevelStartBoosterView::HideHint() {
  if (Platform::TextLabel* h = hint.get()) h->gameObject().SetActive(false);
}

// ---- the dialog ----

LevelStartBoosterView* LevelStartDialog::BoosterView(BoosterType booster) const {
  // Returns the first view for the booster and skips handles whose view is gone. Null means that
  // the dialog has no button for it, which callers have to expect.
  for (const auto& h : boosterViews_)
    if (LevelStartBoosterView* v = h.get(); v && v->booster == booster) return v;
  return nullptr;
}

// Gives a button only while introducing_ is set, which the dialog's TryShowFtue decides. Asked
// before that call, it answers for the previous showing.
DialogButton* LevelStartDialog::IntroducedBoosterButton() const {
  LevelStartBoosterView* view = introducing_ ? BoosterView(data_.boosterHint) : nullptr;
  return view ? view->button.get() : nullptr;
}

// Redraws everything from data_. Each widget is reached through a handle and skipped when it is
// gone, and each source function is checked before it is called, so a sparse record still draws. A
// missing counter function, for example, shows 0 free rounds.
void LevelStartDialog::OnSetData() {
  const LevelStartDialogData& d = data_;
  // 1. the boosters with their unlock levels
  for (const auto& view : d.gameBoosterViewDatas)
    if (LevelStartBoosterView* v = BoosterView(view.Profile.BoosterType))
      v->SetData(view, d.boosterUnlockLevel ? d.boosterUnlockLevel(view.Profile.BoosterType) : 0);
  // 2. the free rounds
  const int32_t free = d.freeLevels ? d.freeLevels() : 0;
  if (Platform::TextLabel* t = freeHelpersCounter_.get())
    t->SetText(Format(Text("level_start_free_rounds"), std::to_string(free)));
  // 3.-4. the header and the looks of a hard level
  const GameSessionModel* model = d.gameSessionModel.get();
  // Without a session model the dialog draws a regular level with the number 0 instead of
  // stopping.
  const GameType type = model ? model->GameType : GameType::Regular;
  if (Platform::TextLabel* t = headerText_.get())
    t->SetText(Format(Text("level_start_level_header_" + LevelStartDialogLower(GameTypeText(type))),
                      std::to_string(model ? model->globalLevelId : 0)));
  // Only Hard switches the look. A PvP level has its own header text but uses the regular assets.
  for (const auto& h : hardModeAssets_)
    if (auto* o = h.get()) o->SetActive(type == GameType::Hard);
  for (const auto& h : regularModeAssets_)
    if (auto* o = h.get()) o->SetActive(type != GameType::Hard);
  // 5. the level's mechanics, as two rows of icons
  if (MechanicsPreview* preview = mechanicsPreview_.get()) {
    // The preview is shown unless a view config turns it off, so a missing config means shown.
    const bool shown = !d.LevelStartViewConfig || d.LevelStartViewConfig->showMechanicsPreview;
    preview->gameObject().SetActive(shown);
    if (shown && model && model->LevelModel) {
      preview->forcedMechanics = d.forcedMechanics;
      preview->Init(*model->LevelModel);
    }
  }
  // 6. the free round for an ad
  if (auto* ad = adFreeRoundContainer_.get()) ad->SetActive(d.playForAdMediator && d.playForAdMediator->IsAvailable());
  // 7. the bet
  if (GUIBetManagerLevelStart* bet = guiBetManager_.get()) {
    // The free rounds are passed on as a function and so can be asked again later, while
    // completeLevels is copied into its lambda and keeps the value of this record until the next
    // OnSetData.
    GUIBetManager::Sources sources;
    sources.levelPrice = d.levelPrice;
    sources.freeLevels = d.freeLevels;
    sources.completeLevels = [done = d.completeLevels] { return done; };
    // The sources and the config are given only here. CloseLayerRoutine later repeats InjectInto
    // alone, so it relies on what was set at this point.
    bet->SetSources(sources);
    bet->InjectConfig(d.levelStartConfig);
    bet->InjectInto(d.betManager.get(), d.config, d.radevoLevelProgressManager);
  }
  // Both layers are closed and the main part is switched on, so data set while a layer was open
  // brings the dialog back to its main part.
  if (auto* purchase = purchaseBoosterLayer_.get()) purchase->SetActive(false);
  if (auto* info = boostersInfoLayer_.get()) info->SetActive(false);
  for (const auto& h : mainParts_)
    if (auto* o = h.get()) o->SetActive(true);
  // 8. the running events' badges, side by side in their row, centred
  eventBadgeButtons_.clear();
  // The old badges are destroyed first, because this can run again on the same row and they would
  // pile up. The first x is minus half the total span: three badges stand at -230, 0 and 230, two
  // at -115 and 115. The size check keeps the unsigned size from wrapping when there are no
  // badges.
  if (Platform::SceneObject* row = eventBadgesRow_.get()) {
    row->DestroyChildren();
    const float step = 230;
    float x = -step * 0.5f * static_cast<float>(d.eventBadges.size() > 0 ? d.eventBadges.size() - 1 : 0);
    for (const auto& badge : d.eventBadges) {
      if (DialogButton* b = LevelStartDialogTemplates::EventBadge(*row, badge, x))
        eventBadgeButtons_.push_back(Platform::SceneObject::HandleOf(b));
      x += step;
    }
    row->SetActive(!d.eventBadges.empty());
  }
  // 9.
  RecollectParts();
}

void LevelStartDialog::Show() {
  TypedBaseDialog::Show();
  if (BetReskinner* reskin = betReskinner_.get()) reskin->Init(data_.betManager.get());
}

void LevelStartDialog::OnHide() {
  if (BetReskinner* reskin = betReskinner_.get()) reskin->OnHide();
}

// The bet control and the reskinner are ended before the base class, because they are found
// through handles to parts of this dialog.
void LevelStartDialog::Destroy() {
  if (GUIBetManagerLevelStart* bet = guiBetManager_.get()) bet->Destroy();
  if (BetReskinner* reskin = betReskinner_.get()) reskin->Destroy();
  TypedBaseDialog::Destroy();
}

// Redraws the buttons after a status change without new data; the amounts stay those of the last
// SetData.
void LevelStartDialog::UpdateBoostersView() {
  for (const auto& h : boosterViews_)
    if (LevelStartBoosterView* v = h.get()) v->UpdateView();
  // The introduction has done its job once the new booster is taken along.
  if (LevelStartBoosterView* hinted = BoosterView(data_.boosterHint))
    for (const auto& d : data_.gameBoosterViewDatas)
      if (d.Profile.BoosterType == data_.boosterHint && d.GetStatus && d.GetStatus() == BoosterGameStatus::InUse) {
        // Clearing the flag makes IntroducedBoosterButton return null, so no further tip is queued
        // for this booster. Only InUse gets here; a booster with a running timed period keeps its
        // introduction.
        hinted->HideHint();
        introducing_ = false;
      }
}

void LevelStartDialog::IncreaseBet() {
  if (GUIBetManagerLevelStart* bet = guiBetManager_.get()) bet->IncreaseBet();
}

void LevelStartDialog::DecreaseBet() {
  if (GUIBetManagerLevelStart* bet = guiBetManager_.get()) bet->DecreaseBet();
}

namespace {
// Plays the clip on the object's clip player; false when it has none of that name.
bool PlayLayerClip(Platform::SceneObject* o, const char* clip) {
  // A null object, a missing player and a missing clip all give false, so callers can skip the
  // wait. Rewinding makes a clip that was played before start from its beginning.
  auto* player = o ? o->GetComponent<Platform::ClipPlayer>() : nullptr;
  if (!player || !player->HasClip(clip)) return false;
  player->Rewind(clip);
  return player->Play(clip);
}
// Also false for an object that is gone, which ends the waiting loops of the layer routines if the
// dialog is destroyed during a fade.
bool LayerClipPlays(Platform::SceneObject* o) {
  auto* player = o ? o->GetComponent<Platform::ClipPlayer>() : nullptr;
  return player && player->IsPlaying();
}
}  // namespace

// The routine gets a handle instead of the pointer, because it runs over several frames and the
// layer may be gone by then. A null layer opens nothing and reports nothing.
void LevelStartDialog::OpenLayer(Platform::SceneObject* layer, const std::string& name) {
  if (!layer) return;
  layerRoutine_ = StartRoutine(OpenLayerRoutine(layer->handle(), name));
}

// With a null layer the call returns at once and then is not run. Otherwise the callback is copied
// into the routine, since a reference to the caller's function would not survive the first wait.
void LevelStartDialog::CloseLayer(Platform::SceneObject* layer, const std::string& name, const std::function<void()>& then) {
  if (!layer) return;
  layerRoutine_ = StartRoutine(CloseLayerRoutine(layer->handle(), name, then));
}

Platform::Routine LevelStartDialog::OpenLayerRoutine(Platform::Handle<Platform::SceneObject> layer, std::string name) {
  if (Platform::SceneObject* l = layer.get()) l->SetActive(true);
  // The main part fades out, then the layer fades in.
  Platform::SceneObject* longest = nullptr;
  // The clip call stands first in the condition so that it runs for every main part; the other way
  // round, parts after the first would not fade. The wait covers the first part whose clip starts,
  // not the longest one, so clips of several main parts should last equally long.
  for (const auto& h : mainParts_)
    if (PlayLayerClip(h.get(), "Disappear") && !longest) longest = h.get();
  // Kept as a handle across the waits and looked up again each frame. An empty handle, when no
  // part has the clip, lets the loop end at once.
  Platform::Handle<Platform::SceneObject> waitFor = longest ? longest->handle() : Platform::Handle<Platform::SceneObject>{};
  while (LayerClipPlays(waitFor.get())) co_await Platform::NextFrame{};
  // The parts are switched off only after the fade, since doing it earlier would hide them before
  // the clip has shown anything.
  for (const auto& h : mainParts_)
    if (auto* o = h.get()) o->SetActive(false);
  if (PlayLayerClip(layer.get(), "Appear"))
    while (LayerClipPlays(layer.get())) co_await Platform::NextFrame{};
  // The opening time is taken once the layer has faded in, and CloseLayerRoutine reports it, so
  // the time spent in a layer leaves out the opening fade.
  layerTimeOpened_ = TimeManager::Now();
  DialogFramework::SendAnalytics(OpenDialogEvent(name, false, std::optional<std::string>(kClassName)));
}

Platform::Routine LevelStartDialog::CloseLayerRoutine(Platform::Handle<Platform::SceneObject> layer, std::string name,
                                                      std::function<void()> then) {
  // The reverse of opening: the layer fades out, the main part is switched on and fades in, and
  // only then is the layer deactivated and the callback run.
  if (PlayLayerClip(layer.get(), "Disappear"))
    while (LayerClipPlays(layer.get())) co_await Platform::NextFrame{};
  for (const auto& h : mainParts_)
    if (auto* o = h.get()) o->SetActive(true);
  // Back on the main part: the bet and price as they are now.
  if (GUIBetManagerLevelStart* bet = guiBetManager_.get())
    bet->InjectInto(data_.betManager.get(), data_.config, data_.radevoLevelProgressManager);
  Platform::SceneObject* longest = nullptr;
  // As in opening, the clip starts on each part and only the first one that plays is waited for.
  for (const auto& h : mainParts_)
    if (PlayLayerClip(h.get(), "Appear") && !longest) longest = h.get();
  Platform::Handle<Platform::SceneObject> waitFor = longest ? longest->handle() : Platform::Handle<Platform::SceneObject>{};
  while (LayerClipPlays(waitFor.get())) co_await Platform::NextFrame{};
  // The layer stays active, though faded out, until the main part is back. PurchasePopupShown
  // therefore answers true during the whole closing.
  if (Platform::SceneObject* l = layer.get()) l->SetActive(false);
  // Runs after the layer is off, so whatever the callback redraws appears on the main part that is
  // already visible again.
  if (then) then();
  DialogFramework::SendAnalytics(CloseDialogEvent(name, false, layerTimeOpened_));
}

void LevelStartDialog::ShowBoostersInfoLayer() {
  // Lists the amounts held in data_, one line per booster, such as the booster's name followed by
  // ": x3". The text is rebuilt at every opening and so follows the latest refresh.
  if (Platform::TextLabel* t = boostersInfoText_.get()) {
    // Said first: what the list is (the "?" button that opens it says nothing of it).
    std::string text = Text("level_start_boosters_owned") + "\n";
    for (const auto& v : data_.gameBoosterViewDatas) {
      if (v.Profile.BoosterType == BoosterType::None) continue;
      text += Text(std::string("booster_") + EnumName(v.Profile.BoosterType)) + ": x" + std::to_string(v.Profile.Amount) + "\n";
    }
    t->SetText(text);
  }
  OpenLayer(boostersInfoLayer_.get(), "BoostersInfoLayer");
}

void LevelStartDialog::HideBoostersInfoLayer() { CloseLayer(boostersInfoLayer_.get(), "BoostersInfoLayer", nullptr); }

// Follows the layer's active flag: true from the start of the opening fade until the closing
// routine switches the layer off.
bool LevelStartDialog::PurchasePopupShown() const {
  const auto* layer = purchaseBoosterLayer_.get();
  return layer && layer->activeSelf();
}

void LevelStartDialog::ShowPurchasePopup(BoosterType booster, int32_t amount, int32_t bet, int32_t price) {
  if (Platform::TextLabel* t = purchaseText_.get())
    t->SetText(Corvanta::Core::Utils::LocalizeFormat("level_start_booster_offer", "{0} x{1} for <sprite=0> {2}",
                                                     {Text(std::string("booster_") + EnumName(booster)), std::to_string(amount),
                                                      Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(price)}));
  (void)bet;
  OpenLayer(purchaseBoosterLayer_.get(), "PurchaseBoosterLayer");
}

// The button updates wait in the callback until the popup has closed. They read data_ at that
// moment, so new amounts must be in data_ before the routine gets there, as ClosePurchaseDialog
// arranges. None means closed without a purchase, and then no button is marked as bought.
void LevelStartDialog::HidePurchasePopup(BoosterType purchasedBoosterType) {
  CloseLayer(purchaseBoosterLayer_.get(), "PurchaseBoosterLayer", [this, purchasedBoosterType] {
    if (purchasedBoosterType != BoosterType::None)
      if (LevelStartBoosterView* v = BoosterView(purchasedBoosterType)) v->MarkAsAlreadyBought();
    for (const auto& view : data_.gameBoosterViewDatas)
      if (LevelStartBoosterView* v = BoosterView(view.Profile.BoosterType))
        v->SetData(view, data_.boosterUnlockLevel ? data_.boosterUnlockLevel(view.Profile.BoosterType) : 0);
  });
}

void LevelStartDialog::ShowBoosterLockHint(BoosterType booster, int32_t level) {
  if (LevelStartBoosterView* v = BoosterView(booster))
    v->ShowHint(Format(Text("level_start_booster_available_from_level_x"), std::to_string(level)));
}

void LevelStartDialog::TryShowFtue() {
  // The new booster's introduction: the hint on its button, the other buttons held back while it
  // shows; it comes back at every showing until a round is started with the booster selected.
  // The tip at the button says what the booster is: the button's own hint stays hidden, so the
  // player reads it once.
  introducing_ = false;
  // Each early return below leaves introducing_ false: no booster to introduce, or no button for
  // it in this dialog.
  const BoosterType hinted = data_.boosterHint;
  if (hinted == BoosterType::None) return;
  LevelStartBoosterView* view = BoosterView(hinted);
  if (!view) return;
  BoosterGameStatus status = BoosterGameStatus::Empty;
  for (const auto& d : data_.gameBoosterViewDatas)
    if (d.Profile.BoosterType == hinted && d.GetStatus) status = d.GetStatus();
  // Only a booster the player could take along, or one with a running timed period, is introduced.
  // Locked, Empty, PurchaseAvailable and the already selected InUse leave the flag off.
  introducing_ = status == BoosterGameStatus::NotInUse || status == BoosterGameStatus::Infinite;
  view->HideHint();
}

// ---- the mediator ----

LevelStartDialogMediator::LevelStartDialogMediator(LevelStartManager* startManager) : startManager_(startManager) {}

int64_t LevelStartDialogMediator::NowMs() const {
  // A clock provided by the services takes precedence; both branches give milliseconds, the unit
  // of ACTION_SEPARATOR_MS.
  if (startManager_ && startManager_->services().clockMs) return startManager_->services().clockMs();
  // Not the wall clock: a time sync that moves it back would shut the guard for as long.
  return TapClock::NowTicks() / TapClock::kTicksPerMillisecond;
}

// The mediator keeps one copy and returns another for the dialog. A later change to payload_ does
// not reach the dialog by itself, which is why ClosePurchaseDialog passes the new booster data on.
// Without a manager the record is the default one.
LevelStartDialogData LevelStartDialogMediator::GetData() {
  payload_ = startManager_ ? startManager_->GetDialogData() : LevelStartDialogData{};
  return payload_;
}

void LevelStartDialogMediator::TryShowFtue() {
  LevelStartDialog* d = Dialog();
  if (!d) return;
  // The bet lesson first, then the new booster's introduction.
  TryShowBetLesson(*d);
  // This call sets introducing_, and the tip on the next line depends on it through
  // IntroducedBoosterButton, so the two must not be swapped.
  d->TryShowFtue();
  TryShowBoosterTip(*d);
}

void LevelStartDialogMediator::TryShowBoosterTip(LevelStartDialog& dialog) {
  // The introduced booster's button also gets a tip over the dialog, at every showing until the
  // player starts a round with the booster (nothing is recorded when the tip ends).
  DialogButton* button = dialog.IntroducedBoosterButton();
  // The flag holds until the tip's callback runs, so a dialog shown again in the meantime does not
  // queue a second tip.
  if (!button || boosterTipShowing_ || !startManager_) return;
  const auto& services = startManager_->services();
  ActionManager* queue = services.actionQueue ? services.actionQueue() : nullptr;
  if (!queue) return;
  BoosterGameStatus status = BoosterGameStatus::Empty;
  for (const auto& v : payload_.gameBoosterViewDatas)
    if (v.Profile.BoosterType == payload_.boosterHint && v.GetStatus) status = v.GetStatus();
  // A booster with a running timed period gets the soft variant of the action; any other status
  // gets the ordinary one.
  const char* type = status == BoosterGameStatus::Infinite ? LearningActionTypes::NEW_BOOSTER_AVAILABLE_SOFT
                                                           : LearningActionTypes::NEW_BOOSTER_AVAILABLE;
  const auto config = services.configs ? services.configs->GetLevelStartConfig() : nullptr;
  // Without a config the tip uses the built-in template name, so a missing config changes the look
  // but does not stop the introduction.
  const std::string templ = config ? config->boosterHintTemplateName : std::string(TipTemplates::kNewBoosterHint);
  const std::string key = std::string("level_start_booster_introducing_") + EnumName(payload_.boosterHint);
  // Set before the action is queued: if the callback came during AddAction, its false would still
  // be the last value written.
  boosterTipShowing_ = true;
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::NEW_BOOSTER_AVAILABLE;
  tip.offsetZ = -1;
  // The anchor is captured as a handle because GetHintData may be asked later, when the button
  // might already be gone.
  Platform::Handle<Platform::SceneObject> anchor = button->gameObject().handle();
  tip.GetHintData = [templ, anchor, key](const std::string&) { return HintData{templ, anchor, key}; };
  // Captures the mediator itself, so the mediator has to outlive the queued action.
  tip.callback = [this](Knowledge) { boosterTipShowing_ = false; };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::NEW_BOOSTER_AVAILABLE, type, Priority::MAJOR));
}

// Queues the tip on the raise button that teaches changing the bet. Unlike the booster tip, this
// lesson is recorded in the profile when it ends and is not queued again after that.
void LevelStartDialogMediator::TryShowBetLesson(LevelStartDialog& dialog) {
  if (!startManager_) return;
  const auto& services = startManager_->services();
  const auto profile = services.profile ? services.profile() : nullptr;
  ActionManager* queue = services.actionQueue ? services.actionQueue() : nullptr;
  GUIBetManagerLevelStart* bet = dialog.guiBetManager_.get();
  // No lesson without a place to record it, a queue to show it or a bet control to point at, and
  // none while the stage locks the bet, since the player could not follow it.
  if (!profile || !queue || !bet || bet->IsBetChangeLockedByStage()) return;
  if (profile->learningProgressData && profile->learningProgressData->Has(Knowledge::LEVEL_START_BET_FTUE)) return;
  Platform::SceneObject* raise = bet->IncreaseBetButtonTransform();
  if (!raise) return;
  // Once per showing: the dialog shows again after a purchase or the market.
  if (betLessonShowing_) return;
  betLessonShowing_ = true;
  const auto config = services.configs ? services.configs->GetLevelStartConfig() : nullptr;
  const std::string templ = config ? config->betHintTemplateName : std::string(TipTemplates::kLevelStartBetHint);
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::LEVEL_START_BET_FTUE;
  tip.offsetZ = -1;
  Platform::Handle<Platform::SceneObject> anchor = raise->handle();
  tip.GetHintData = [templ, anchor](const std::string&) { return HintData{templ, anchor, {}}; };
  // The raise button sits near the dialog's side: the lesson's words stay on the dialog.
  if (Platform::SceneObject* panel = dialog.gameObject().Find("Panel")) tip.keepInside = panel->handle();
  // The function is copied, not the profile: the callback runs later and asks for the profile that
  // is current then.
  auto profileSource = services.profile;
  tip.callback = [this, profileSource](Knowledge k) {
    // Reset before anything can return, so a missing profile doesn't block the lesson for later
    // showings.
    betLessonShowing_ = false;
    const auto p = profileSource ? profileSource() : nullptr;
    if (!p) return;
    // A profile may have no learning record yet; it is created here, because the knowledge would
    // otherwise have nowhere to go.
    if (!p->learningProgressData) p->learningProgressData = std::make_shared<LearningProgressData>();
    // Knowledge that was recorded while the tip was showing is not stored twice, and the profile
    // sends no needless update.
    if (p->learningProgressData->Has(k)) return;
    p->learningProgressData->KnowledgeWasGot(k);
    p->NotifyAboutUpdating();
  };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::LEVEL_START_BET_FTUE,
                                                     LearningActionTypes::LEVEL_START_BET_FTUE, Priority::MAJOR));
}

// The flag is up only during the base call, so it holds back just the close report sent within
// that call. It must be lowered again, or later closings by the player would go unreported.
void LevelStartDialogMediator::CloseDialog() {
  // Closed by the level start (market, ad, a refused start): no close report of the player's.
  closingByManager_ = true;
  BaseDialogMediator::CloseDialog();
  closingByManager_ = false;
}

// Called once the purchase is settled. The order matters: the payload is refreshed, then the
// dialog's copy, and only then does the popup start to close, because its final callback redraws
// the buttons from that copy. Without a booster manager the old data is passed on.
void LevelStartDialogMediator::ClosePurchaseDialog(BoosterType purchasedBoosterType) {
  if (GameBoostersManager* boosters = startManager_ ? startManager_->services().boosters.get() : nullptr)
    payload_.gameBoosterViewDatas = boosters->GetBoosterViewData();
  if (LevelStartDialog* d = Dialog()) {
    // The dialog keeps the record it shows in step with the mediator's.
    d->RefreshBoosterViewDatas(payload_.gameBoosterViewDatas);
    d->HidePurchasePopup(purchasedBoosterType);
  }
}

void LevelStartDialogMediator::StartGame() {
  if (startManager_) startManager_->StartGame(payload_.gameSessionModel);
}

void LevelStartDialogMediator::BuyBooster(BoosterType booster) {
  if (startManager_) startManager_->BuyBooster(booster);
}

void LevelStartDialogMediator::SendOpenDialogEvent() {
  DialogFramework::SendAnalytics(OpenDialogEvent(LevelStartManager::DialogAnalyticsName, payload_.autoOpen,
                                                 std::optional<std::string>(payload_.dialogOpenedFrom)));
}

void LevelStartDialogMediator::SendCloseDialogEvent() {
  // A close by the manager is reported to nobody here. For the player's own close, a dialog that
  // is already gone gives an opening time of 0.
  if (closingByManager_) return;
  LevelStartDialog* d = Dialog();
  DialogFramework::SendAnalytics(CloseDialogEvent(LevelStartManager::DialogAnalyticsName, payload_.autoOpen,
                                                  d ? d->TimeOpened() : 0, payload_.dialogOpenedFrom));
}

// Handles every tap of the dialog. The kinds are tried in a fixed order, so a badge named like an
// action or a booster would never be reached; event names have to differ from both.
void LevelStartDialogMediator::ActionHandler(const std::string& action) {
  // 1. Taps closer than the separator to the last accepted one are dropped.
  const int64_t now = NowMs();
  // The guard is shared by all buttons, and 0 means no tap yet. A dropped tap doesn't move the
  // mark: after a tap accepted at 10000, one at 10000 plus the separator passes, however many came
  // between. A clock running backwards gives a negative difference and drops taps too.
  if (lastBuyButtonPressed_ != 0 && now - lastBuyButtonPressed_ < ACTION_SEPARATOR_MS) return;
  lastBuyButtonPressed_ = now;
  LevelStartDialog* dialog = Dialog();
  GameBoostersManager* boosters = startManager_ ? startManager_->services().boosters.get() : nullptr;
  // 2.
  if (const auto type = ParseLevelStartActionType(action)) {
    switch (*type) {
      case LevelStartActionType::IncreaseBet:
        if (dialog) dialog->IncreaseBet();
        break;
      case LevelStartActionType::DecreaseBet:
        if (dialog) dialog->DecreaseBet();
        break;
      case LevelStartActionType::WatchAd:
        if (startManager_) startManager_->WatchAd();
        break;
      case LevelStartActionType::ShowMarket:
        if (startManager_) startManager_->ShowMarket(true);
        break;
      case LevelStartActionType::ShowBoostersInfo:
        if (dialog) dialog->ShowBoostersInfoLayer();
        break;
      case LevelStartActionType::CloseBoostersInfo:
        if (dialog) dialog->HideBoostersInfoLayer();
        break;
      // With a booster to introduce, the round starts only if that booster is selected or has a
      // running timed period. Otherwise the tap brings the introduction back and the dialog stays
      // open.
      case LevelStartActionType::StartGame: {
        if (payload_.boosterHint == BoosterType::None || !boosters) {
          StartGame();
          break;
        }
        const BoosterGameStatus status = boosters->GetBoosterGameStatus(payload_.boosterHint);
        if (status == BoosterGameStatus::InUse || status == BoosterGameStatus::Infinite) {
          // No check of startManager_ is needed here, because boosters is not null in this branch
          // and was taken from it.
          const auto profile = startManager_->services().profile ? startManager_->services().profile() : nullptr;
          if (profile && profile->GameBoostersData) {
            // The booster is added only once, so repeated starts don't grow the list. Recording
            // and notifying come before StartGame, so the profile already holds the booster as
            // learned when the round begins.
            auto& learned = profile->GameBoostersData->LearnedBoosters;
            if (std::find(learned.begin(), learned.end(), payload_.boosterHint) == learned.end())
              learned.push_back(payload_.boosterHint);
            profile->GameBoostersData->Notify();
          }
          StartGame();
        } else {
          // Reached, for example, with NotInUse: the player has the booster but has not selected
          // it yet.
          TryShowFtue();
        }
        break;
      }
      // The popup's buy button doesn't say which booster it is for; purchasePendingBooster_ was
      // set by the booster tap that opened the popup.
      case LevelStartActionType::BuyBooster: BuyBooster(purchasePendingBooster_); break;
      case LevelStartActionType::ClosePurchasePopup:
        if (dialog) dialog->HidePurchasePopup(BoosterType::None);
        break;
    }
    return;
  }
  // 3. A booster's button.
  if (const auto booster = ParseBoosterType(action); booster && *booster != BoosterType::None) {
    if (!boosters) return;
    // The toggle comes first and the status is read after it, so the branches answer the state the
    // tap led to. Only PurchaseAvailable and Locked need a reply here; for the other statuses the
    // tap ends without a popup or hint.
    boosters->ToggleBoosterUse(*booster, true);
    const BoosterGameStatus status = boosters->GetBoosterGameStatus(*booster);
    if (status == BoosterGameStatus::PurchaseAvailable) {
      purchasePendingBooster_ = *booster;
      const auto& s = startManager_->services();
      // A missing price service gives a price of 0 in the popup's text, and a missing bet manager
      // gives a bet of 1.
      const int32_t price = s.prices ? s.prices->GetBoosterPrice(*booster) : 0;
      if (dialog) dialog->ShowPurchasePopup(*booster, boosters->GetPurchaseBoosterAmount(), s.bet ? s.bet->GetBet() : 1, price);
    } else if (status == BoosterGameStatus::Locked) {
      if (dialog) dialog->ShowBoosterLockHint(*booster, boosters->GetLevelBoosterUnlocked(*booster));
    }
    return;
  }
  // 4. A running event's badge opens the dialog its event tells of.
  for (const auto& badge : payload_.eventBadges) {
    // The first badge with the name takes the tap. If it has no dialog to show, the tap still ends
    // here and is not logged as unknown.
    if (badge.name != action) continue;
    if (auto info = badge.infoDialog ? badge.infoDialog() : nullptr) {
      badgeInfoDialog_ = info;
      info->ShowForcedDialog();
    }
    return;
  }
  // Any other text does nothing.
  Platform::Log::Warning(kLevelStartDialogArea, "an action the dialog does not know: " + action);
}

// ---- the template ----

namespace LevelStartDialogTemplates {
namespace {
using namespace HudLooks;
using Platform::SceneObject;

template <class T>
Platform::Handle<T> H(T* t) {
  return Platform::SceneObject::HandleOf(t);
}

// Builds a button with its plate, action and centred caption, and returns the requested button
// component. Corner and caption sizes follow the height, so a button 150 high gets a caption of
// 51. The raw pointer stays usable because the new object lives under parent; label, if given,
// receives the caption for later changes.
template <class TButton>
TButton* Button(SceneObject& parent, const std::string& name, CustomButtonAction* (*addAction)(SceneObject&),
                const std::string& text, float x, float y, float w, float h, Platform::Color color,
                Platform::TextLabel** label = nullptr) {
  auto b = Ui(&parent, "Button_" + name);
  Place(*b, {0.5f, 0.5f}, x, y, w, h);
  auto* image = Plate(*b, color, h * 0.3f, true);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  button->SetAction(name);
  addAction(*b);
  auto caption = Ui(b.get(), "Label");
  Stretch(*caption);
  auto* l = Label(*caption, text, h * 0.34f, kWhite);
  if (label) *label = l;
  return b->AddComponent<TButton>();
}

// A template per action, because Button takes a plain function pointer, which cannot carry the
// action as data.
template <LevelStartActionType A>
CustomButtonAction* ActionOf(SceneObject& o) {
  return o.AddComponent<LevelStarButtonAction>(A);
}

// The action's text is the booster's enum name, the same one that ParseBoosterType turns back into
// the type in ActionHandler.
template <BoosterType B>
CustomButtonAction* BoosterActionOf(SceneObject& o) {
  return o.AddComponent<DialogButtonAction>(EnumName(B));
}

CustomButtonAction* CloseActionOf(SceneObject& o) { return o.AddComponent<DialogButtonAction>("CLOSE"); }

// Adds one booster's button with its status line, selection mark, timer and hint. The marks start
// hidden and are switched on later by the view. The hint is a child of the panel, not of the
// button: the button is 200 high around y 190 and ends at 290, where the hint, 80 high around 330,
// begins.
void BoosterButton(LevelStartDialog& view, SceneObject& panel, BoosterType booster, CustomButtonAction* (*action)(SceneObject&),
                   float x) {
  Platform::TextLabel* title = nullptr;
  auto* button = Button<DialogButton>(panel, EnumName(booster), action, Text(std::string("booster_") + EnumName(booster)), x, 190,
                                      230, 200, {0.55f, 0.38f, 0.7f, 1}, &title);
  auto* v = button->gameObject().AddComponent<LevelStartBoosterView>();
  v->booster = booster;
  v->button = H(button);
  v->title = H(title);
  if (title) {
    Place(title->gameObject(), {0.5f, 0.5f}, 0, 40, 220, 90);
    title->SetFontSize(36);
    // A booster's name is longer in some languages than its button: one line, drawn smaller.
    title->SetWrap(false);
    title->SetShrinkToFit(true);
  }
  auto state = Ui(&button->gameObject(), "State");
  Place(*state, {0.5f, 0.5f}, 0, -50, 220, 70);
  Platform::TextLabel* stateLabel = Label(*state, "", 34, kWhite);
  // "From level 13" keeps to one line under the name, drawn smaller where it must.
  stateLabel->SetWrap(false);
  stateLabel->SetShrinkToFit(true);
  v->state = H(stateLabel);
  auto selected = Ui(&button->gameObject(), "Selected");
  Place(*selected, {1, 1}, -20, -20, 40, 40);
  Round(*selected, kGreen);
  selected->SetActive(false);
  v->selectedLook = selected->handle();
  auto timer = Ui(&button->gameObject(), "Timer");
  Place(*timer, {0.5f, 1}, 0, 4, 200, 48);
  Plate(*timer, kInk, 22);
  v->timer = H(Label(*timer, "", 30, kWhite));
  timer->SetActive(false);
  auto hint = Ui(&panel, std::string("Hint_") + EnumName(booster));
  Place(*hint, {0.5f, 0.5f}, x, 330, 300, 80);
  auto* hintLabel = Label(*hint, "", 26, kInk, false);
  hint->SetActive(false);
  v->hint = H(hintLabel);
  // BoosterView searches this list, so a button not added here would get no data, redraws or
  // hints.
  view.boosterViews_.push_back(H(v));
}

std::shared_ptr<SceneObject> Build(const RM::ObjectTemplate& t, SceneObject* parent) {
  // The size comes from the template, 940 by 1400 by default, and most widths below are derived
  // from w.
  const float w = t.Float("width", 940, 400, 1080), h = t.Float("height", 1400, 600, 1900);
  auto root = Ui(parent, t.name);
  Place(*root, {0.5f, 0.5f}, 0, 0, w, h);
  // The panel every dialog of the game is drawn on (a plate with its fade clips).
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<LevelStartDialog>();

  auto header = Ui(panel.get(), "Header");
  Place(*header, {0.5f, 1}, 0, -90, w - 200, 110);
  view->headerText_ = H(Label(*header, "", 64, kInk));
  auto hard = Ui(panel.get(), "HardMark");
  Place(*hard, {0.5f, 1}, 0, -170, 260, 50);
  Plate(*hard, kRed, 20);
  auto hardLabel = Ui(hard.get(), "Label");
  Stretch(*hardLabel);
  Label(*hardLabel, "HARD", 32, kWhite);
  view->hardModeAssets_.push_back(hard->handle());
  Button<DialogButton>(*panel, "CLOSE", CloseActionOf, "X", w * 0.5f - 70, h * 0.5f - 70, 90, 90, kRed);

  // The main part: what hides while a layer is open.
  auto main = Ui(panel.get(), "Main");
  Stretch(*main);
  // The layer routines play "Appear" and "Disappear" on this object and wait for them, so
  // layerSeconds sets how long a switch takes: by default 0.12 seconds for each fade.
  FrameworkTemplates::AddFadeClips(*main, t.Float("layerSeconds", 0.12f, 0, 2), t.Float("layerSeconds", 0.12f, 0, 2));
  // Only Main is registered as a main part. The header, the hard mark and the CLOSE button hang on
  // the panel itself and stay visible while a layer is open.
  view->mainParts_.push_back(main->handle());
  auto mechanics = Ui(main.get(), "Mechanics");
  Place(*mechanics, {0.5f, 0.5f}, 0, 470, w - 120, 60);
  auto previewLeft = Ui(mechanics.get(), "Left");
  Place(*previewLeft, {0.5f, 0.5f}, -52, 0, 84, 84);
  auto previewRight = Ui(mechanics.get(), "Right");
  Place(*previewRight, {0.5f, 0.5f}, 52, 0, 84, 84);
  auto* preview = mechanics->AddComponent<MechanicsPreview>();
  preview->parentLeft = previewLeft.get();
  preview->parentRight = previewRight.get();
  preview->icons = MechanicsPreview::DefaultIcons();
  view->mechanicsPreview_ = H(preview);
  auto free = Ui(main.get(), "FreeRounds");
  Place(*free, {0.5f, 0.5f}, 0, 400, w - 120, 60);
  view->freeHelpersCounter_ = H(Label(*free, "", 36, kInk));
  // The three buttons are 230 wide and 270 apart, which leaves a gap of 40 between neighbours.
  BoosterButton(*view, *main, BoosterType::BoosterTornado, BoosterActionOf<BoosterType::BoosterTornado>, -270);
  BoosterButton(*view, *main, BoosterType::BoosterWildCards, BoosterActionOf<BoosterType::BoosterWildCards>, 0);
  BoosterButton(*view, *main, BoosterType::BoosterExtraCards, BoosterActionOf<BoosterType::BoosterExtraCards>, 270);
  Button<DialogButton>(*main, "ShowBoostersInfo", ActionOf<LevelStartActionType::ShowBoostersInfo>, "?", w * 0.5f - 80, 330, 70,
                       70, kBlue);

  // The bet: lower, three dots, raise; the price under them.
  auto betRow = Ui(main.get(), "Bet");
  Place(*betRow, {0.5f, 0.5f}, 0, -60, w - 120, 150);
  auto* bet = betRow->AddComponent<GUIBetManagerLevelStart>();
  view->guiBetManager_ = H(bet);
  auto* lower =
      Button<BetDialogButton>(*betRow, "DecreaseBet", ActionOf<LevelStartActionType::DecreaseBet>, "-", -300, 0, 120, 120, kBlue);
  auto* raise =
      Button<BetDialogButton>(*betRow, "IncreaseBet", ActionOf<LevelStartActionType::IncreaseBet>, "+", 300, 0, 120, 120, kBlue);
  // Both bet buttons get the same hidden popup above them, with handles stored in the button so
  // that it can fill and show the popup itself.
  for (BetDialogButton* b : {lower, raise}) {
    auto popup = Ui(&b->gameObject(), "InfoPopup");
    Place(*popup, {0.5f, 1}, 0, 60, 420, 70);
    Plate(*popup, kPlate, 20);
    auto text = Ui(popup.get(), "Text");
    Stretch(*text);
    b->infoPopupText_ = H(Label(*text, "", 28, kWhite, false));
    popup->SetActive(false);
    b->infoPopup_ = popup->handle();
  }
  bet->decreaseBet_ = H(lower);
  bet->increaseBet_ = H(raise);
  auto dots = Ui(betRow.get(), "Dots");
  Place(*dots, {0.5f, 0.5f}, 0, 0, 360, 100);
  auto* progress = dots->AddComponent<SwitchableUiElementsControllerProgress>();
  // The dots stand at -110, 0 and 110 and are added from left to right, so the order in the
  // progress list matches the order on the screen.
  for (int i = 0; i < 3; ++i) {
    auto dot = Ui(dots.get(), "Dot" + std::to_string(i));
    Place(*dot, {0.5f, 0.5f}, -110.0f + 110.0f * i, 0, 80, 80);
    Round(*dot, {0.8f, 0.75f, 0.65f, 1});
    auto lit = Ui(dot.get(), "Lit");
    Stretch(*lit);
    Round(*lit, kGold);
    lit->SetActive(false);
    auto* element = dot->AddComponent<SwitchableUiElement>();
    element->litLook = lit->handle();
    progress->switchableUiElements_.push_back(H(element));
  }
  bet->betProgress_ = H(progress);
  auto price = Ui(main.get(), "Price");
  Place(*price, {0.5f, 0.5f}, 0, -190, w - 120, 80);
  bet->price = H(Label(*price, "", 48, kInk));

  auto* play = Button<DialogButton>(*main, "StartGame", ActionOf<LevelStartActionType::StartGame>, Text("level_start_play"), 0,
                                    -360, 520, 150, kGreen);
  // The same button serves twice: the bet control holds it as its play button, and the list below
  // names it among those locked during an introduction.
  bet->playButton = H(play);
  view->ftueLockedButtons_.push_back(H(play));
  auto ad = Ui(main.get(), "AdFreeRound");
  Place(*ad, {0.5f, 0.5f}, 0, -540, 600, 110);
  auto* watch = Button<DialogButton>(*ad, "WatchAd", ActionOf<LevelStartActionType::WatchAd>, Text("level_start_watch_ad"), 0, 0,
                                     600, 110, kBlue);
  watch->gameObject().AddComponent<Corvanta::Ads::AdsButtonPressedAnalyticEvent>()->SetPlacementId(
      PlayForAdMediator::kPlacementId);
  // Hidden until OnSetData finds the ad mediator available.
  ad->SetActive(false);
  view->adFreeRoundContainer_ = ad->handle();
  view->betReskinner_ = H(root->AddComponent<BetReskinner>());

  // The purchase popup.
  auto purchase = Ui(panel.get(), "PurchaseBoosterLayer");
  // The layer is a sibling of Main, not its child; inside Main it would vanish when
  // OpenLayerRoutine switches the main part off.
  Stretch(*purchase);
  auto purchaseText = Ui(purchase.get(), "Text");
  Place(*purchaseText, {0.5f, 0.5f}, 0, 150, w - 120, 120);
  view->purchaseText_ = H(Label(*purchaseText, "", 44, kInk));
  Button<DialogButton>(*purchase, "BuyBooster", ActionOf<LevelStartActionType::BuyBooster>, Text("level_start_buy"), 0, -60, 420,
                       130, kGreen);
  Button<DialogButton>(*purchase, "ClosePurchasePopup", ActionOf<LevelStartActionType::ClosePurchasePopup>,
                       Text("level_start_back"), 0, -230, 320, 100, {0.55f, 0.38f, 0.2f, 1});
  FrameworkTemplates::AddFadeClips(*purchase, t.Float("layerSeconds", 0.12f, 0, 2), t.Float("layerSeconds", 0.12f, 0, 2));
  purchase->SetActive(false);
  view->purchaseBoosterLayer_ = purchase->handle();

  // The boosters' info layer.
  auto info = Ui(panel.get(), "BoostersInfoLayer");
  Stretch(*info);
  auto infoText = Ui(info.get(), "Text");
  Place(*infoText, {0.5f, 0.5f}, 0, 100, w - 120, 400);
  view->boostersInfoText_ = H(Label(*infoText, "", 40, kInk, false));
  Button<DialogButton>(*info, "CloseBoostersInfo", ActionOf<LevelStartActionType::CloseBoostersInfo>, Text("level_start_back"), 0,
                       -300, 320, 100, {0.55f, 0.38f, 0.2f, 1});
  FrameworkTemplates::AddFadeClips(*info, t.Float("layerSeconds", 0.12f, 0, 2), t.Float("layerSeconds", 0.12f, 0, 2));
  // Like the purchase layer, it starts inactive and is switched on only by OpenLayerRoutine, which
  // needs the fade clips added just before.
  info->SetActive(false);
  view->boostersInfoLayer_ = info->handle();
  // The events' badges: a row at the panel's foot, under the free round for an ad.
  auto badges = Ui(main.get(), "EventBadges");
  // The row follows the panel's height. At 1400 its centre is at -642 and its top edge at -597,
  // just under the ad button, which is 110 high around -540 and ends at -595.
  Place(*badges, {0.5f, 0.5f}, 0, -h * 0.5f + 58, w - 120, 90);
  badges->SetActive(false);
  view->eventBadgesRow_ = badges->handle();
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return root;
}
}  // namespace

DialogButton* EventBadge(SceneObject& row, const LevelStartEventBadge& badge, float x) {
  // A lambda passed as a plain function pointer cannot capture the badge, so the action is created
  // without a text here and gets the badge's name after the button is built.
  CustomButtonAction* (*reports)(SceneObject&) = [](SceneObject& o) -> CustomButtonAction* {
    return o.AddComponent<DialogButtonAction>();
  };
  std::string text = Text(badge.name);
  // A count of 0 is filled in only for badges that ask for it; otherwise the localized text is
  // used as it is, without a number.
  if (badge.value > 0 || badge.showsZero) text = Format(text, std::to_string(badge.value));
  auto* button = Button<DialogButton>(row, badge.name, reports, text, x, 0, 210, 80, {0.2f, 0.32f, 0.66f, 1});
  // The tap reports the badge's name.
  if (auto* action = button->gameObject().GetComponent<DialogButtonAction>()) action->action.field = badge.name;
  return button;
}

// Ties the "Dialog" templates of this class name to Build, so it has to run before such a template
// is built.
void Register() { RM::ObjectTemplates::Register("Dialog", LevelStartDialog::kClassName, Build); }
}  // namespace LevelStartDialogTemplates

}  // namespace Tillbrook::Game

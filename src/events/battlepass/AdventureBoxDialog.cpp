/*
 * Builds the battle pass dialog, its smaller companion dialogs and the map badge out of plain
 * scene objects, then drives them. The mediator asks the manager for a data snapshot; OnSetData
 * draws the earlier state from it, and Open picks a tab whose coroutine plays the change from the
 * previous to the current state. Taps arrive as action names in OnAction, and the busy flag with
 * its blocker keeps them away while a sequence runs. A claim has two steps: ShowRewardPopup stores
 * what is to be paid, and OnPopupApply pays it and runs the stored follow-up. Views are kept as
 * handles and the manager as a weak pointer, so each use has to check that the object still
 * exists.
 */
#include "events/battlepass/AdventureBoxDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "events/battlepass/GoldenTicketMediator.h"
#include "map/MapHUD.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/AnimatedList.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
namespace RM = Corvanta::Core::ResourceManagement;
namespace BoxDialogActions = AdventureBoxDialogActions;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::Color;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr const char* kAdventureBoxDialogArea = "AdventureBox";
constexpr Color kInk{0.27f, 0.16f, 0.07f, 1};
constexpr Color kPaper{1, 0.96f, 0.84f, 1};
constexpr Color kFree{0.42f, 0.7f, 0.32f, 1};
constexpr Color kGold{0.97f, 0.76f, 0.2f, 1};
constexpr Color kLocked{0.62f, 0.6f, 0.58f, 1};
constexpr Color kTabOn{0.95f, 0.6f, 0.18f, 1};
constexpr Color kTabOff{0.78f, 0.7f, 0.58f, 1};
// The length of a tier on the track. AnimateBattlePassProgress uses it to turn a stage number that
// counts through all tiers into a position within its tier.
constexpr int32_t kPerTier = AdventureBoxManager::STAGES_PER_TIER;

// Makes a child object holding one label and returns the bare component. The parent keeps the
// object alive, so a caller that needs the label later stores a handle to it instead of this
// pointer. Shrink-to-fit is on because translated texts differ in length while the boxes here have
// fixed sizes.
Platform::TextLabel* Text(SceneObject& parent, const std::string& name, float x, float y, float w, float h, float size,
                          Color color, bool bold = false) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* l = FT::Label(*o, "", size, color, bold);
  l->SetShrinkToFit(true);
  return l;
}

using FrameworkTemplates::SetText;

// A rounded, coloured rectangle that also serves as the parent of whatever lies on it. Taps pass
// through it unless raycast is set, so decoration placed over a button does not swallow the
// button's taps.
SceneObject* Plate(SceneObject& parent, const std::string& name, float x, float y, float w, float h, Color c, float radius,
                   bool raycast = false) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  FT::Shape(*o, c, radius, raycast);
  return o.get();
}

// The action string is the button's whole behaviour: it comes back through onDialogAction and is
// compared in OnAction. A button with a new action therefore needs a branch there as well.
DialogButton* Button(SceneObject& parent, const std::string& action, const std::string& caption, float x, float y, float w,
                     float h, Color c, float size) {
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(parent, action, x, y, w, h, c, size, &label);
  if (label) label->SetText(caption);
  return b;
}

// A bar: a track and a fill from the left.
Platform::Image* Bar(SceneObject& parent, const std::string& name, float x, float y, float w, float h, Color fill) {
  // The image returned is the fill, not the track, since callers change only its fill amount. The
  // radii follow the height: a bar 56 high gets a track radius of 28 and a fill radius of 22.4.
  // The fill is inset by 4 on each side, so the badge's bar of height 14 has a fill only 6 high.
  SceneObject* track = Plate(parent, name, x, y, w, h, {0.45f, 0.32f, 0.2f, 1}, h * 0.5f);
  auto f = FT::Ui(track, "Fill");
  FT::Stretch(*f, 4, 4, 4, 4);
  auto* image = FT::Shape(*f, fill, h * 0.4f, false);
  image->SetFillMethod(Platform::FillMethod::Horizontal);
  image->SetFillAmount(0);
  return image;
}

std::string BoxDialogLoc(const std::string& key, const std::string& english, const std::vector<std::string>& args = {}) {
  return LocalizeFormat(key, english, args);
}

// The English phrase for each kind of mission. MissionText passes the target as {0} and the filter
// as {1}, so a phrase may use {1} only for a kind whose missions carry a filter. Kinds without a
// case here share the default phrase.
std::string MissionEnglish(GameEventType kind) {
  switch (kind) {
    case GameEventType::CollectCard: return "Collect {0} cards";
    case GameEventType::CollectCardOfRank: return "Collect {0} cards of rank {1}";
    case GameEventType::CollectCardOfColor: return "Collect {0} {1} cards";
    case GameEventType::CollectCardOfSuit: return "Collect {0} cards of {1}";
    case GameEventType::StartLevel: return "Start {0} levels";
    case GameEventType::WinLevel: return "Win {0} levels";
    case GameEventType::WinLevelBetX2: return "Win {0} levels with bet x2";
    case GameEventType::WinLevelBetX3: return "Win {0} levels with bet x3";
    case GameEventType::WinStreak: return "Win {0} levels in a row";
    case GameEventType::CollectStreak: return "Make {0} streaks";
    case GameEventType::CollectStreakWithSize: return "Make {0} streaks of {1} cards";
    case GameEventType::CollectGoldFromLevels: return "Collect {0} coins in levels";
    case GameEventType::CollectStar: return "Collect {0} stars";
    case GameEventType::CollectUnusedCards: return "Keep {0} cards unused";
    default: return "Collect {0}";
  }
}

std::string RankName(const std::string& filter) {
  // The array is indexed by rank, with Ace at 1 and King at 13; entry 0 only fills the gap. The
  // rank comes from the first entry of the icon set generated for the filter. An empty set gives
  // rank 0, and any rank outside 1 to 13 falls back to the filter's own text.
  static const char* kNames[] = {"", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
  const auto set = GenerateMissionIconSet(filter);
  const int32_t rank = set.empty() ? 0 : set.front().rank;
  // The rank's key is the filter's rank name in lower case, as every key of the text table.
  std::string key = "cards_rank_" + filter;
  // The character goes in as unsigned char because std::tolower is undefined for negative values,
  // which a plain char can hold for bytes outside ASCII. A filter "Jack" gives the key
  // "cards_rank_jack".
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return BoxDialogLoc(key, rank > 0 && rank < 14 ? kNames[rank] : filter);
}

// The text of a mission: the kind's key with the target and the filter.
std::string MissionText(const MissionData& m) {
  const auto kind = static_cast<GameEventType>(m.gameEventType);
  const std::string key = MissionsLocalization::GetLocalizationKey(kind, m.filter);
  // The order of the arguments is fixed by the phrases: target first, filter second. Only a rank
  // is translated before it is inserted; other filters go in as they stand. A mission without a
  // filter passes one argument.
  std::vector<std::string> args{StringUtils::ConvertToMoneyFormat(m.targetProgress)};
  if (!m.filter.empty()) args.push_back(kind == GameEventType::CollectCardOfRank ? RankName(m.filter) : m.filter);
  // A kind for which no key is found gives an empty description rather than the default English
  // phrase.
  return key.empty() ? std::string() : BoxDialogLoc(key, MissionEnglish(kind), args);
}

// Shared by the track, the reward popup and the ticket reminder, so that a reward looks the same
// in all three. The order counts: the data goes in first, then a sprite from the image map, if
// there is one, is put over it, and the look of an already owned reward is applied last.
void FillRewardCell(RewardViewItem& cell, const RewardData& reward) {
  cell.SetData(reward);
  if (auto s = RewardImageMapConfig::Placeholder()->TryGetSprite(reward)) cell.SetSprite(*s, true);
  ApplyOwnedRewardLook(cell, reward);
}

// The source name that goes with a claim. "Premium" is appended when the player holds the premium
// at the moment of claiming, so the same reward is reported under two names depending on the
// ticket.
std::string ClaimSource(const AdventureBoxManager& box) {
  return std::string(AdventureBoxRewardManager::kSource) + (box.HasPremium() ? "Premium" : "");
}
}  // namespace

// --- the template ---

namespace {
// Creates every page and overlay once, while the dialog is built; later code only fills, shows and
// hides them. Popup, reminder, spotlight, blocker and medal start inactive. The handles stored in
// the view are the only way the dialog reaches these parts, so a part added here needs its handle
// stored too if it is to change later.
std::shared_ptr<SceneObject> AdventureBoxDialogBuildMain(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<AdventureBoxDialog>();
  const float w = t.Float("width", 1000, 600, 2000);
  const float h = t.Float("height", 1700, 800, 2400);
  // Positions are measured from the panel's centre with y growing upward, so half the height is
  // the top edge. Nearly everything on the panel is placed down from this value.
  const float top = h * 0.5f;
  if (f.title) f.title->SetText(BoxDialogLoc("adven_box_title", "Battle Pass"));
  if (f.text) f.text->SetText("");
  // The frame's own buttons are switched off because the dialog places buttons of its own.
  for (auto& [action, button] : f.buttons)
    if (button) button->gameObject().SetActive(false);
  SceneObject& panel = *f.panel;
  Button(panel, "CLOSE", "X", w * 0.5f - 70, top - 70, 86, 86, {0.85f, 0.33f, 0.31f, 1}, 44);
  Button(panel, BoxDialogActions::kInfo, "i", -w * 0.5f + 70, top - 70, 86, 86, {0.3f, 0.52f, 0.72f, 1}, 48);
  view->_resetTimerBattlePassText = SceneObject::HandleOf(Text(panel, "EventTimer", 0, top - 190, w - 200, 44, 32, kInk, true));
  // The points bar: the stage's number, the bar and its points.
  SceneObject* stage = Plate(panel, "Stage", -w * 0.5f + 110, top - 290, 120, 120, kGold, 60);
  view->_stageText = SceneObject::HandleOf(Text(*stage, "Number", 0, 0, 100, 80, 56, kInk, true));
  view->_bar = SceneObject::HandleOf(Bar(panel, "PointsBar", 60, top - 290, w - 300, 56, {0.36f, 0.72f, 0.95f, 1}));
  view->_barText = SceneObject::HandleOf(Text(panel, "PointsText", 60, top - 290, w - 320, 50, 34, {1, 1, 1, 1}, true));
  auto medal = FT::Ui(&panel, "Medal");
  FT::Place(*medal, 0, 0, 64, 64);
  // One medal serves all missions; FlyMedal moves it from card to card, so two flights must not
  // overlap.
  FT::Shape(*medal, kGold, 32, false)->SetOutline(4, {0.75f, 0.5f, 0.1f, 1});
  Text(*medal, "Star", 0, 0, 50, 50, 40, kInk, true)->SetText("\u2605");
  medal->SetActive(false);
  view->_medal = medal->handle();
  // The tabs.
  const float tabY = top - 420;
  DialogButton* missions = Button(panel, BoxDialogActions::kTabMissions, BoxDialogLoc("adven_box_tab_missions", "Missions"),
                                  -w * 0.25f + 10, tabY, w * 0.5f - 40, 100, kTabOn, 38);
  DialogButton* goals = Button(panel, BoxDialogActions::kTabGoals, BoxDialogLoc("adven_box_tab_goals", "Goals"), w * 0.25f - 10,
                               tabY, w * 0.5f - 40, 100, kTabOff, 38);
  view->_missionsTab = missions->gameObject().handle();
  view->_goalsTab = goals->gameObject().handle();
  view->_missionsTabFace = SceneObject::HandleOf(missions->gameObject().GetComponent<Platform::Image>());
  view->_goalsTabFace = SceneObject::HandleOf(goals->gameObject().GetComponent<Platform::Image>());
  const float pageTop = tabY - 70;
  // The page reaches from 70 below the tabs' centre line to 30 above the panel's bottom. With a
  // height of 1700, top is 850 and tabY 430, so pageTop is 360, pageH is 360 + 850 - 30 = 1180 and
  // pageY is -230: the page runs from 360 down to -820. Both pages use this rectangle.
  const float pageH = pageTop + top - 30;
  const float pageY = pageTop - pageH * 0.5f;
  // The missions page: three cards and the reset's countdown.
  auto missionsPage = FT::Ui(&panel, "MissionsPage");
  FT::Place(*missionsPage, 0, pageY, w - 40, pageH);
  view->_missionsPage = missionsPage->handle();
  for (int i = 0; i < MissionsData::kSlots; ++i) {
    MissionCardParts parts;
    // Cards 300 high are set 330 apart, which leaves 30 between them. With a page 1180 high their
    // centres lie at 400, 70 and -260, and the countdown at -520 stays clear of the last card,
    // which ends at -410.
    const float y = pageH * 0.5f - 190 - i * 330.f;
    SceneObject* card = Plate(*missionsPage, "Mission" + std::to_string(i), 0, y, w - 80, 300, kPaper, 28);
    card->GetComponent<Platform::Image>()->SetOutline(5, {0.75f, 0.55f, 0.25f, 1});
    parts.root = card->handle();
    SceneObject* icon = Plate(*card, "Icon", -(w - 80) * 0.5f + 110, 20, 170, 170, {0.93f, 0.82f, 0.6f, 1}, 24);
    parts.icon = BuildMissionIcon(*icon, 170);
    auto* desc = Text(*card, "Description", 50, 70, w - 420, 110, 36, kInk, true);
    desc->SetWrap(true);
    parts.description = SceneObject::HandleOf(desc);
    parts.bar = SceneObject::HandleOf(Bar(*card, "Bar", 30, -50, w - 460, 50, kFree));
    parts.progress = SceneObject::HandleOf(Text(*card, "Progress", 30, -50, w - 480, 46, 30, {1, 1, 1, 1}, true));
    SceneObject* reward = Plate(*card, "Reward", (w - 80) * 0.5f - 90, -50, 130, 70, kGold, 35);
    parts.reward = SceneObject::HandleOf(Text(*reward, "Points", 0, 0, 120, 60, 34, kInk, true));
    SceneObject* done = Plate(*card, "Completed", (w - 80) * 0.5f - 90, 70, 90, 90, kFree, 45);
    Text(*done, "Check", 0, 0, 80, 80, 60, {1, 1, 1, 1}, true)->SetText("\u2713");
    done->SetActive(false);
    parts.completed = done->handle();
    // The position in missionViews is the slot's number: FillMissions and MissionsSequence pair
    // card i with mission i, so the cards have to be added in slot order.
    view->missionViews.push_back(parts);
  }
  view->_resetTimerMissionsText =
      SceneObject::HandleOf(Text(*missionsPage, "MissionsTimer", 0, -pageH * 0.5f + 70, w - 120, 44, 30, kInk, false));
  // The goals page: the golden ticket's badge and the track.
  auto goalsPage = FT::Ui(&panel, "GoalsPage");
  FT::Place(*goalsPage, 0, pageY, w - 40, pageH);
  view->_goalsPage = goalsPage->handle();
  SceneObject* ticket = Plate(*goalsPage, "GoldTicketStatus", 0, pageH * 0.5f - 80, w - 80, 130, {1, 0.9f, 0.6f, 1}, 24);
  view->_ticketText = SceneObject::HandleOf(Text(*ticket, "Text", -150, 0, w - 420, 100, 34, kInk, true));
  view->_buyTicketButton =
      Button(*ticket, BoxDialogActions::kBuyGoldenTicket, BoxDialogLoc("adven_box_buy_ticket", "Get golden ticket"),
             (w - 80) * 0.5f - 170, 0, 300, 100, kGold, 30)
          ->gameObject()
          .handle();
  view->_tierText = SceneObject::HandleOf(Text(*goalsPage, "Tier", 0, pageH * 0.5f - 185, w - 100, 50, 34, kInk, true));
  // The 260 kept free at the top hold the ticket plate and the tier line. On a page 1180 high the
  // track is 920 high and centred at -130, so it runs from 330 down to the page's bottom at -590,
  // while the tier line ends at 380.
  const float trackH = pageH - 260;
  AnimatedHorizontalList* track = AnimatedHorizontalList::Create(goalsPage.get(), {w - 60, trackH}, 0);
  FT::Place(track->gameObject(), 0, -130, w - 60, trackH);
  view->_track = SceneObject::HandleOf(track);
  // The dark backdrop with the reward popup and the reminder over the pages.
  auto popup = FT::Ui(&panel, "RewardPopup");
  FT::Stretch(*popup);
  // The backdrop takes raycasts, so the tabs and the track behind an open popup cannot be tapped.
  // The reminder and the spotlight below are built the same way.
  FT::Shape(*popup, {0, 0, 0, 0.8f}, 36, true);
  SceneObject* popupPlate = Plate(*popup, "Plate", 0, 0, w - 120, 820, kPaper, 36);
  view->_rewardPopupTitle = SceneObject::HandleOf(Text(*popupPlate, "Title", 0, 330, w - 200, 70, 48, kInk, true));
  auto primary = FT::Ui(popupPlate, "Primary");
  FT::Place(*primary, 0, 120, w - 160, 220);
  auto secondary = FT::Ui(popupPlate, "Secondary");
  FT::Place(*secondary, 0, -110, w - 160, 220);
  view->_primaryRow = primary->handle();
  view->_secondaryRow = secondary->handle();
  Button(*popupPlate, BoxDialogActions::kApply, BoxDialogLoc("adven_box_collect", "Collect"), 0, -320, 420, 120, kFree, 44);
  popup->SetActive(false);
  view->_rewardPopup = popup->handle();
  auto bait = FT::Ui(&panel, "TicketBait");
  FT::Stretch(*bait);
  FT::Shape(*bait, {0, 0, 0, 0.8f}, 36, true);
  SceneObject* baitPlate = Plate(*bait, "Plate", 0, 0, w - 120, 900, {1, 0.93f, 0.7f, 1}, 36);
  baitPlate->GetComponent<Platform::Image>()->SetOutline(8, kGold);
  Text(*baitPlate, "Title", 0, 370, w - 200, 70, 50, kInk, true)
      ->SetText(BoxDialogLoc("adven_box_ticket_bait_title", "Golden ticket"));
  auto* baitText = Text(*baitPlate, "Text", 0, 260, w - 220, 110, 32, kInk, false);
  baitText->SetWrap(true);
  baitText->SetText(
      BoxDialogLoc("adven_box_ticket_bait_text", "Unlock the premium rewards of the stages you passed, and all to come!"));
  auto baitRow = FT::Ui(baitPlate, "Rewards");
  FT::Place(*baitRow, 0, 40, w - 180, 240);
  view->_ticketBaitRow = baitRow->handle();
  Platform::TextLabel* price = nullptr;
  FT::MakeButton(*baitPlate, BoxDialogActions::kBuyTicket, 0, -220, 460, 130, kGold, 46, &price);
  view->_ticketBaitPrice = SceneObject::HandleOf(price);
  Button(*baitPlate, BoxDialogActions::kNo, BoxDialogLoc("adven_box_no_thanks", "No, thanks"), 0, -370, 360, 90, kTabOff, 34);
  bait->SetActive(false);
  view->_ticketBait = bait->handle();
  // The introduction's spotlight: a frame at its target and its text; a tap anywhere goes on.
  auto spot = FT::Ui(&panel, "Spotlight");
  FT::Stretch(*spot);
  FT::Shape(*spot, {0, 0, 0, 0.55f}, 36, true);
  auto frame = FT::Ui(spot.get(), "Frame");
  FT::Place(*frame, 0, 0, 480, 140);
  auto* frameImage = FT::Shape(*frame, {1, 1, 1, 0.12f}, 30, false);
  frameImage->SetOutline(8, {1, 0.9f, 0.3f, 1});
  view->_spotlightFrame = frame->handle();
  // The text sits on a plate of its own: under the frame it lies over the next rows of the list,
  // whose own texts would show through it.
  SceneObject* spotPlate = Plate(*spot, "HintPlate", 0, 0, w - 120, 170, {0.16f, 0.12f, 0.08f, 0.94f}, 30);
  auto* spotText = Text(*spotPlate, "Hint", 0, 0, w - 170, 140, 38, {1, 1, 1, 1}, true);
  spotText->SetWrap(true);
  view->_spotlightText = SceneObject::HandleOf(spotText);
  // The button is fully transparent, as large as the panel, and made last so that it lies over the
  // frame and the hint. That is what lets a tap at any point of the panel move the introduction
  // on.
  DialogButton* tap = FT::MakeButton(*spot, BoxDialogActions::kSpotlight, 0, 0, w, h, {1, 1, 1, 0}, 10);
  if (auto* l = tap->gameObject().GetComponentInChildren<Platform::TextLabel>()) l->SetText("");
  spot->SetActive(false);
  view->_spotlight = spot->handle();
  // Over everything while an animation runs.
  auto blocker = FT::Ui(&panel, "Blocker");
  FT::Stretch(*blocker);
  // The blocker is invisible but takes raycasts: while it is active it catches the taps meant for
  // the controls under it. SetBusy switches it.
  FT::Shape(*blocker, {0, 0, 0, 0}, 0, true);
  blocker->SetActive(false);
  view->_blocker = blocker->handle();
  return f.root;
}

// One builder for two dialogs that differ only in their component and texts. The component type
// decides which dialog the template yields, so the flag must agree with the class name used in
// Register.
std::shared_ptr<SceneObject> BuildSmall(const RM::ObjectTemplate& t, SceneObject* parent, bool info) {
  auto f = FT::BuildFrame(t, parent);
  if (info)
    f.root->AddComponent<AdventureBoxInfoDialog>();
  else
    f.root->AddComponent<GoToNextTierDialog>();
  if (f.title)
    f.title->SetText(info ? BoxDialogLoc("adven_box_info_title", "Battle Pass")
                          : BoxDialogLoc("adven_box_next_tier_title", "Next tier!"));
  if (f.text) {
    f.text->SetWrap(true);
    f.text->SetText(info ? BoxDialogLoc("adven_box_info_text",
                                        "Complete missions to earn points. Points unlock stages with free rewards; the golden "
                                        "ticket opens the premium rewards too. Missions renew every day.")
                         : BoxDialogLoc("adven_box_next_tier_text", "You finished a tier. New stages with new rewards await!"));
  }
  for (size_t i = 0; i < f.buttonLabels.size(); ++i)
    if (f.buttonLabels[i]) f.buttonLabels[i]->SetText(BoxDialogLoc("standard_text_ok", "OK"));
  return f.root;
}

// The frame's own buttons are hidden and replaced by a close button and a buy button, which report
// "CANCEL" and "YES". Those names are the link to whoever handles the dialog's actions, so they
// cannot be changed here alone.
std::shared_ptr<SceneObject> BuildGoldenTicket(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<GoldenTicketDialog>();
  (void)view;
  const float w = t.Float("width", 900, 600, 2000);
  const float h = t.Float("height", 1100, 600, 2400);
  if (f.title) f.title->SetText(BoxDialogLoc("adven_box_golden_ticket_title", "Golden ticket"));
  if (f.text) {
    f.text->SetWrap(true);
    f.text->SetText(
        BoxDialogLoc("adven_box_golden_ticket_text", "Premium rewards on every stage and a harvest bonus for the run."));
  }
  for (auto& [action, button] : f.buttons)
    if (button) button->gameObject().SetActive(false);
  Button(*f.panel, "CANCEL", "X", w * 0.5f - 60, h * 0.5f - 60, 86, 86, {0.85f, 0.33f, 0.31f, 1}, 44);
  Button(*f.panel, "YES", BoxDialogLoc("adven_box_buy_ticket", "Get golden ticket"), 0, -h * 0.5f + 120, 460, 130, kGold, 40);
  return f.root;
}
}  // namespace

// --- the dialog ---

void AdventureBoxDialog::Start(Platform::Routine routine, const char* name) {
  // Handles of finished routines are dropped before the new one is added, so the list does not
  // grow while the dialog stays open. What remains in it is what Destroy has to stop; a routine
  // started around this method would outlive that cleanup.
  std::erase_if(routines_, [](const Platform::RoutineHandle& r) { return !r.IsRunning(); });
  routines_.push_back(StartRoutine(std::move(routine), name));
}

// A plain switch, not a counter: the last call wins, and a single SetBusy(false) releases the lock
// however many routines took it. A sequence that hands over to another must therefore release
// before the next one locks. The blocker is raised to the top each time, because popups shown in
// between raise themselves too.
void AdventureBoxDialog::SetBusy(bool busy) {
  busy_ = busy;
  if (SceneObject* b = _blocker.get()) {
    b->SetActive(busy);
    b->SetAsLastSibling();
  }
}

void AdventureBoxDialog::UpdateData(Data data) { SetData(std::move(data)); }

// Draws the state the player last saw, not the newest one: the bar, the tier and the mission cards
// come from the previous values, and the tab routines later animate from there to the current
// ones. Filling in the current values here would leave those animations nothing to show.
void AdventureBoxDialog::OnSetData() {
  // The listener is added once per dialog although data can be set many times; a second one would
  // run each tap's action twice.
  if (!ownActions_) ownActions_ = onDialogAction.Add([this](const std::string& action) { OnAction(action); });
  InitBattlePass();
  if (SceneObject* b = _buyTicketButton.get()) b->SetActive(!data_.hasGoldenTicket);
  SetText(_ticketText, data_.hasGoldenTicket
                           ? BoxDialogLoc("adven_box_ticket_owned", "Golden ticket: premium rewards are yours")
                           : BoxDialogLoc("adven_box_ticket_missing", "Premium rewards need the golden ticket"));
  // Tiers are counted from 0 in the data and from 1 on screen, so tier 0 reads "Tier 1".
  SetText(_tierText, BoxDialogLoc("adven_box_tier", "Tier {0}", {std::to_string(data_.previousProgressState.tier + 1)}));
  SetBarByState(data_.previousProgressState);
  FillMissions(data_.previousMissions);
  // No clock reading equals -1, so the next Update writes both countdowns at once instead of
  // waiting for the second to change.
  shownMissionsSeconds_ = -1;
  // New data on a dialog on show opens at once; else the show opens it.
  if (IsAlreadyShown() && gameObject().activeInHierarchy()) Open();
}

// The introduction chooses its own tab, otherwise the one asked for in the data is opened. The
// ticket animation starts after SetTab while its flag is still set, and that flag is what keeps
// SetTab from starting the progress replay on the goals page beside it.
void AdventureBoxDialog::Open() {
  opened_ = true;
  if (data_.isFtue)
    PlayFtue();
  else
    SetTab(data_.tab, false);
  if (data_.needToShowGoldenTicketAnimation) Start(ShowUnlockingPremiumAnimation(), "AdventureBox.Premium");
}

void AdventureBoxDialog::Show() {
  TypedBaseDialog::Show();
  // Back from a dialog shown over it, the dialog goes on where it was.
  if (opened_) return;
  SetBarByState(data_.previousProgressState);
  Open();
}

void AdventureBoxDialog::Hide() { TypedBaseDialog::Hide(); }

// The listener captures this and the routines use the dialog's members, so both are ended before
// the base class tears the dialog down. Clearing ownActions_ keeps a second call from removing the
// listener again.
void AdventureBoxDialog::Destroy() {
  if (ownActions_) onDialogAction.Remove(ownActions_);
  ownActions_ = 0;
  for (auto& r : routines_) r.Stop();
  routines_.clear();
  TypedBaseDialog::Destroy();
}

void AdventureBoxDialog::Update() {
  TypedBaseDialog::Update();
  // Update runs every frame, but the labels change only when the second does, so the formatting is
  // skipped in between. Expiry times are in seconds like this clock. A time already past is shown
  // as zero: an expiry of 1000 at a clock of 1010 gives 0, not -10.
  const int64_t now = TimeManager::NowInSeconds();
  if (now == shownMissionsSeconds_) return;
  shownMissionsSeconds_ = now;
  const int64_t missions = std::max<int64_t>(0, data_.missionsExpireTime - now);
  const int64_t event = std::max<int64_t>(0, data_.battlePassExpireTime - now);
  SetText(_resetTimerMissionsText, BoxDialogLoc("adven_box_missions_reset", "New missions in {0}",
                                                {StringUtils::HhmmssTimeFormat(Utils::TimeSpan::FromSeconds(missions))}));
  SetText(_resetTimerBattlePassText,
          BoxDialogLoc("adven_box_ends_in", "Ends in {0}", {StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(event))}));
}

// The dialog's dispatcher. Two actions concern the ticket and differ: kBuyTicket, on the reminder,
// goes straight to the market, while kBuyGoldenTicket, on the goals page, opens the golden ticket
// dialog. An action unknown here is ignored.
void AdventureBoxDialog::OnAction(const std::string& action) {
  if (action == BoxDialogActions::kTabMissions || action == BoxDialogActions::kTabGoals) {
    // A tab change in the middle of a sequence would start a second one on the same views, and
    // during a spotlight it would hide the object being pointed at.
    if (busy_ || spotlight_ != Knowledge::NONE) return;
    SetTab(action == BoxDialogActions::kTabMissions ? TabType::Missions : TabType::Goals, false);
  } else if (action == BoxDialogActions::kApply) {
    OnPopupApply();
  } else if (action == BoxDialogActions::kBuyTicket) {
    BuyTicket();
  } else if (action == BoxDialogActions::kNo) {
    HideTicketBait();
  } else if (action == BoxDialogActions::kSpotlight) {
    OnSpotlightTapped();
  } else if (action == BoxDialogActions::kInfo) {
    if (const auto box = manager.lock()) box->ShowInfoDialog();
  } else if (action == BoxDialogActions::kBuyGoldenTicket) {
    if (const auto box = manager.lock(); box && !busy_) box->ShowForcedGoldenTicketDialog(true);
  } else if (action == BoxDialogActions::kClaimPack) {
    // The Claim button of a single pack collects everything claimable: the action carries no
    // stage, and TryClaimRewards always asks for the whole set.
    if (!busy_ && !RewardPopupShown()) TryClaimRewards();
  }
}

// --- tabs ---

void AdventureBoxDialog::SetTab(TabType tab, bool) {
  // Shows one page and starts the routine that belongs to it. The chosen tab is written back into
  // data_, where the mediator's UpdateData finds it through CurrentTab and reopens the same page
  // with fresh data.
  const bool missions = tab == TabType::Missions;
  if (SceneObject* p = _missionsPage.get()) p->SetActive(missions);
  if (SceneObject* p = _goalsPage.get()) p->SetActive(!missions);
  if (Platform::Image* i = _missionsTabFace.get()) i->SetColor(missions ? kTabOn : kTabOff);
  if (Platform::Image* i = _goalsTabFace.get()) i->SetColor(missions ? kTabOff : kTabOn);
  data_.tab = tab;
  if (missions) {
    Start(MissionsSequence(), "AdventureBox.Missions");
    return;
  }
  if (data_.introduceNewTier) {
    // The flag is cleared before the routine starts, so the next visit to the goals plays the
    // ordinary progress instead of the tier's introduction. During the player's introduction the
    // next branch starts nothing, because StartFtue moves the track itself.
    data_.introduceNewTier = false;
    Start(AnimateNewTier(), "AdventureBox.NewTier");
  } else if (isFtueRunning_) {
  } else if (data_.needToShowGoldenTicketAnimation) {
    // The premium unlocking plays from the show; the claim follows it.
  } else {
    Start(AnimateBattlePassProgress(), "AdventureBox.Progress");
  }
}

// --- the points bar ---

void AdventureBoxDialog::SetBarByState(const BattlePassProgressState& s) {
  // Sets the bar at once, without animation. The number beside it is the stage being worked
  // toward, not the one reached. At the maximum there is no next stage, so the bar is full, the
  // points are blank and the number gives way to "MAX".
  if (Platform::Image* b = _bar.get()) b->SetFillAmount(s.isMaxExperienceReached ? 1.f : s.NormalizedLevelExperience());
  if (s.isMaxExperienceReached) {
    SetText(_barText, "");
    SetText(_stageText, BoxDialogLoc("adven_box_battlepass_max_level", "MAX"));
  } else {
    SetText(_barText, std::to_string(s.levelExperience) + " / " + std::to_string(s.nextLevelExperience));
    SetText(_stageText, StageString(s.nextStageNumber));
  }
}

// Plays the bar stage by stage, one step from SplitProgress at a time. Both states are taken by
// value because the coroutine goes on long after the call, while its callers overwrite the states
// in data_ that they passed. barRunning_ is up for the whole run; MissionsSequence waits on it.
Platform::Routine AdventureBoxDialog::AnimateBar(BattlePassProgressState from, BattlePassProgressState to, float total) {
  barRunning_ = true;
  const auto box = manager.lock();
  const auto steps = SplitProgress(
      from, to, total, [box](int32_t stage) { return box ? box->RewardsController().GetNextStageExperience(stage) : 0; });
  for (const ProgressStep& s : steps) {
    Platform::Image* bar = _bar.get();
    if (!bar) break;
    bar->SetFillAmount(s.from);
    SetText(_stageText, s.isMaxLevel ? BoxDialogLoc("adven_box_battlepass_max_level", "MAX") : StageString(s.stage));
    if (s.isMaxLevel) {
      bar->SetFillAmount(1);
      SetText(_barText, "");
      break;
    }
    // A step that begins at 0 points has just entered a new stage, so the number is enlarged to
    // 1.3 and shrinks back during the step. The lower limit of 0.05 keeps that visible when many
    // stages share a short total time.
    if (s.fromValue == 0)
      if (SceneObject* n = _stageText.get() ? &_stageText.get()->gameObject() : nullptr) {
        n->transform().SetLocalScale({1.3f, 1.3f, 1});
        Platform::Tweens::Scale(*n, 1.f, std::max(0.05f, s.duration));
      }
    Platform::Tweens::FillAmount(*bar, s.to, s.duration);
    SetText(_barText, std::to_string(s.toValue) + " / " + std::to_string(s.maxValue));
    co_await Platform::Seconds{s.duration};
  }
  // Whatever the steps did, the bar ends exactly on the target state, also after the loop was left
  // early.
  SetBarByState(to);
  barRunning_ = false;
}

// --- the missions ---

void AdventureBoxDialog::FillMissions(const MissionsData& missions) {
  // Card i belongs to slot i. A slot that is missing from the data or holds an empty mission hides
  // its card, so fewer missions than cards is a normal case.
  for (size_t i = 0; i < missionViews.size(); ++i) {
    SceneObject* root = missionViews[i].root.get();
    if (!root) continue;
    const MissionData* m = i < missions.missionDatas.size() ? &missions.missionDatas[i] : nullptr;
    root->SetActive(m && !m->IsEmpty());
    if (m && !m->IsEmpty()) FillMissionCard(missionViews[i], *m);
  }
}

void AdventureBoxDialog::FillMissionCard(MissionCardParts& parts, const MissionData& m) {
  // A target of 0 would divide by zero, so it gives an empty bar. The text limits the progress to
  // the target: 7 of 10 fills the bar to 0.7, and 12 of 10 reads as 10 of 10.
  const float ratio = m.targetProgress > 0 ? static_cast<float>(m.currentProgress) / static_cast<float>(m.targetProgress) : 0;
  if (Platform::Image* b = parts.bar.get()) b->SetFillAmount(ratio);
  SetText(parts.reward, "+" + std::to_string(m.reward));
  SetText(parts.progress, StringUtils::ConvertToMoneyFormat(std::min(m.currentProgress, m.targetProgress)) + "/" +
                              StringUtils::ConvertToMoneyFormat(m.targetProgress));
  SetText(parts.description, MissionText(m));
  SetMissionIcon(parts.icon, m);
  if (SceneObject* done = parts.completed.get()) done->SetActive(m.IsCompleted());
}

// Flies the shared medal from a card to the points bar in 0.6 seconds and hides it again.
// MissionsSequence starts the flights 1.2 seconds apart, so the medal is free again before the
// next one; shortening those pauses below the flight time would break that.
Platform::Routine AdventureBoxDialog::FlyMedal(Platform::Vector3 from) {
  SceneObject* medal = _medal.get();
  Platform::Image* bar = _bar.get();
  if (!medal || !bar) co_return;
  medal->SetActive(true);
  medal->SetAsLastSibling();
  medal->transform().SetPosition(from);
  Platform::Tweens::Move(*medal, bar->gameObject().transform().position(), 0.6f);
  co_await Platform::Seconds{0.6f};
  medal->SetActive(false);
}

// Plays what happened to the missions since the last look. With currentMissions set, each
// completed card of the previous set sends its medal, the bar grows, and the changed cards pop in.
// Without it there is nothing to replay, and the routine only checks whether a waiting reward
// should take the player to the goals.
Platform::Routine AdventureBoxDialog::MissionsSequence() {
  if (!data_.currentMissions) {
    // Nothing new to present: a reward waiting hands over to the goals (the dialog answers no tap
    // until then).
    const bool handOver =
        data_.realCurrentProgressState.isRewardPending && !isFtueRunning_ && spotlight_ == Knowledge::NONE && !data_.isFtue;
    // The lock is taken before waiting for the dialog to appear, so no tap can slip in and change
    // the tab first. It is not released here: the routine that the goals tab starts lets it go.
    if (handOver) SetBusy(true);
    while (IsAppearing()) co_await Platform::EndOfFrame{};
    if (handOver) {
      // Cleared before the change of tab, so that coming back to the missions does not send the
      // player to the goals a second time.
      data_.realCurrentProgressState.isRewardPending = false;
      SetTab(TabType::Goals, true);
    }
    co_return;
  }
  SetBusy(true);
  while (IsAppearing()) co_await Platform::EndOfFrame{};
  // The routine works on its own copies, since it sleeps between steps and new data can replace
  // data_ meanwhile.
  const MissionsData previous = data_.previousMissions;
  const MissionsData current = *data_.currentMissions;
  std::vector<size_t> claimed;
  // A mission counts as claimed when it was complete in the set the player last saw; its slot is
  // what sends a medal. If only slots 0 and 2 were complete, two medals fly, in that order.
  for (size_t i = 0; i < previous.missionDatas.size(); ++i)
    if (!previous.missionDatas[i].IsEmpty() && previous.missionDatas[i].IsCompleted()) claimed.push_back(i);
  // With completed missions to show, the longer pause leaves them on view before the medals start;
  // otherwise the new cards follow almost at once.
  co_await Platform::Seconds{claimed.empty() ? 0.2f : 1.2f};
  for (size_t slot : claimed) {
    if (slot >= missionViews.size()) continue;
    if (SceneObject* root = missionViews[slot].root.get()) {
      Platform::Tweens::Scale(*root, 1.06f, 0.2f);
      Start(FlyMedal(root->transform().position()), "AdventureBox.Medal");
    }
    co_await Platform::Seconds{0.6f};
    if (SceneObject* root = missionViews[slot].root.get()) Platform::Tweens::Scale(*root, 1.f, 0.2f);
    co_await Platform::Seconds{0.6f};
  }
  if (!claimed.empty()) {
    // The bar is started, not awaited, so that the new cards appear while it still grows. The wait
    // on barRunning_ further down brings the two together again.
    Start(AnimateBar(data_.previousProgressState, data_.realCurrentProgressState, 1.0f), "AdventureBox.Bar");
    co_await Platform::Seconds{0.3f};
  }
  for (size_t slot = 0; slot < current.missionDatas.size() && slot < missionViews.size(); ++slot) {
    const MissionData& m = current.missionDatas[slot];
    // A slot whose mission equals the previous one keeps its card as it is; only new or changed
    // missions pop in. If one of three missions was replaced, one card moves.
    if (m.IsEmpty() || (slot < previous.missionDatas.size() && previous.missionDatas[slot] == m)) continue;
    SceneObject* root = missionViews[slot].root.get();
    if (!root) continue;
    FillMissionCard(missionViews[slot], m);
    root->SetActive(true);
    root->transform().SetLocalScale({0.2f, 0.2f, 1});
    Platform::Tweens::Scale(*root, 1.f, 0.3f).SetEase(Platform::Ease::OutBack);
    co_await Platform::Seconds{0.1f};
  }
  // From here on the new set is the one last seen. With currentMissions empty, a later visit to
  // this tab has nothing to replay and takes the short path at the top.
  data_.previousMissions = current;
  data_.currentMissions.reset();
  while (barRunning_) co_await Platform::EndOfFrame{};
  co_await Platform::Seconds{0.3f};
  if (data_.realCurrentProgressState.isRewardPending) {
    data_.realCurrentProgressState.isRewardPending = false;
    // Released before SetTab, because the goals routine takes the lock for itself. In the reverse
    // order this call would undo that lock and leave its animation open to taps.
    SetBusy(false);
    SetTab(TabType::Goals, true);
    co_return;
  }
  SetBusy(false);
}

// --- the track ---

void AdventureBoxDialog::InitBattlePass() {
  // Rebuilds the track's models for one tier, the one of the previous state. After a tier is
  // finished, the track therefore still shows that tier's stages and not the next one's, until
  // data with a later previous state arrives.
  stages_.clear();
  const int32_t t = data_.previousProgressState.tier;
  const auto box = manager.lock();
  for (const StageData& s : data_.stageDatas) {
    if (s.tier != t) continue;
    StageModel m;
    m.stage = s.stage;
    m.tier = s.tier;
    m.free.pack = s.freeRewardsPack;
    m.premium.pack = s.premiumRewardsPack;
    m.premium.pack.isPremium = true;
    // With the ticket's animation still to come, the premium packs are marked as pending, so they
    // do not appear unlocked before ShowUnlockingPremiumAnimation gives each its moment.
    m.premium.premiumUnlocking = data_.needToShowGoldenTicketAnimation ? kPendingPremiumUnlocking : kNoPremiumUnlocking;
    stages_.push_back(m);
  }
  AnimatedHorizontalList* track = _track.get();
  if (!track) return;
  // The list has one item more at each end than there are stages: item 0 is the heading column,
  // items 1 to n are the stages, and item n + 1 is the tier reward. A full tier of 20 stages makes
  // 22 items. The widths must follow this order, since FillStageCard decides by index what to
  // draw.
  std::vector<float> widths{kTicketsWidth};
  widths.insert(widths.end(), stages_.size(), kStageWidth);
  widths.push_back(kFinalWidth);
  // The first callback makes an empty holder, the second draws an item into it. Holders are reused
  // for other indexes while scrolling, so nothing may be kept in the card itself; lasting state
  // belongs in stages_.
  track->Init(
      [this](SceneObject& content) {
        auto card = FT::Ui(&content, "StageCard");
        FT::Place(*card, 0, 0, kStageWidth, 600);
        return card;
      },
      [this](int index, SceneObject& card) { FillStageCard(index, card); });
  track->ResetItems(std::move(widths));
  ScrollToStage(data_.previousProgressState.stageNumber, 0);
}

// Scrolls so that the stage's card is centred; a duration of 0 jumps there. The index is the
// stage's place within its tier plus one for the heading column: stage 23 is at place 3 of its
// tier, so it is item 4.
void AdventureBoxDialog::ScrollToStage(int32_t stage, float duration) {
  AnimatedHorizontalList* track = _track.get();
  if (!track || !track->list()) return;
  track->list()->ScrollToIndex(GetCappedStage(stage) + 1, 0, 0.5f, duration);
}

// Tells whether an item lies completely inside the visible part of the track. Half a unit of
// tolerance absorbs rounding: with 100 to 1000 visible, an item starting at 99.6 still counts and
// one starting at 99.4 does not. An index outside the list gives false.
bool AdventureBoxDialog::TrackShowsWhole(int32_t index) const {
  const AnimatedHorizontalList* track = _track.get();
  if (!track || index < 0 || index >= track->ItemCount()) return false;
  const auto* rect = track->gameObject().GetComponent<Platform::RectTransform>();
  const float from = track->ScrollOffset(), to = from + (rect ? rect->rect().width : 0);
  const float start = track->ItemStart(index), end = start + track->ItemWidth(index);
  return start >= from - 0.5f && end <= to + 0.5f;
}

// Derives a pack's state by the same rule and from the same values as FillStageCard, so the answer
// matches what a card drawn now would show. A stage that is not in the tier on display counts as
// locked by its stage.
RewardsPackStateType AdventureBoxDialog::PackState(int32_t stage, bool premium) const {
  const auto box = manager.lock();
  for (const StageModel& m : stages_)
    if (m.stage == stage) {
      const PackModel& p = premium ? m.premium : m.free;
      return GetStateType(p.pack, p.isClaiming, data_.currentProgressState.stageNumber, data_.hasGoldenTicket, m.stage,
                          p.unlockingIndex, p.premiumUnlocking);
    }
  return RewardsPackStateType::LockedByStage;
}

// Finds where a pack is drawn at the moment. It answers false, leaving out untouched, when the
// stage is of another tier, its card is scrolled out of view, or the pack has no rewards and so no
// plate. The names searched for are those FillStageCard gives the plates.
bool AdventureBoxDialog::PackPosition(int32_t stage, bool premium, Platform::Vector3& out) const {
  const AnimatedHorizontalList* track = _track.get();
  for (size_t i = 0; track && i < stages_.size(); ++i)
    if (stages_[i].stage == stage)
      if (SceneObject* card = track->GetViewIfVisible(static_cast<int>(i) + 1))
        if (SceneObject* pack = card->Find(premium ? "Premium" : "Free")) {
          out = pack->transform().position();
          return true;
        }
  return false;
}

// Draws one item of the track into a reused holder. Index 0 is the heading column, count + 1 the
// tier reward, and those between are stages. Besides drawing, it uses up the one-shot unlocking
// marks of the pack it shows, so a refresh during an unlocking draws the pack in its settled
// state.
void AdventureBoxDialog::FillStageCard(int index, SceneObject& card) {
  // Every kind is drawn afresh on the holder: the holders are few and the cards small.
  // A destroyed child lingers to the frame's end: it is hidden at once.
  for (size_t c = 0; c < card.childCount(); ++c) card.GetChild(c)->SetActive(false);
  card.DestroyChildren();
  const int count = static_cast<int>(stages_.size());
  const float h = 600;
  if (index == 0) {
    Text(card, "FreeLabel", 0, 130, kTicketsWidth - 20, 60, 34, kFree, true)->SetText(BoxDialogLoc("adven_box_free", "Free"));
    Text(card, "PremiumLabel", 0, -130, kTicketsWidth - 20, 60, 34, {0.75f, 0.5f, 0.05f, 1}, true)
        ->SetText(BoxDialogLoc("adven_box_premium", "Golden"));
    return;
  }
  if (index == count + 1) {
    SceneObject* plate = Plate(card, "Final", 0, 0, kFinalWidth - 30, h - 40, {1, 0.88f, 0.55f, 1}, 30);
    const int32_t tier = data_.previousProgressState.tier;
    // One star per tier, counted from the first, and at most five. For tier 2 the three stars
    // stand at -40, 0 and 40.
    for (int32_t s = 0; s <= tier && s < 5; ++s)
      Text(*plate, "Star" + std::to_string(s), (s - tier * 0.5f) * 40.f, 220, 40, 40, 36, {0.85f, 0.55f, 0.05f, 1}, true)
          ->SetText("\u2605");
    Text(*plate, "Caption", 0, 120, kFinalWidth - 50, 80, 30, kInk, true)
        ->SetText(BoxDialogLoc("adven_box_tier_reward", "Tier reward"));
    auto box = manager.lock();
    // The record holds the number of a tier, not a count, and that tier and the ones below it are
    // taken as claimed: a value of 1 covers tiers 0 and 1.
    const bool claimed = box && box->Record() && box->Record()->battlePassData.claimedPremiumTierRewards >= tier;
    SceneObject* chest = Plate(*plate, "Chest", 0, -60, 150, 120, claimed ? kLocked : kGold, 18);
    Text(*chest, "Glyph", 0, 0, 120, 100, 60, kInk, true)
        ->SetText(claimed ? "\u2713" : (data_.hasGoldenTicket ? "?" : "\U0001F512"));
    return;
  }
  if (index < 1 || index > count) return;
  // Taken by reference because the unlocking marks are reset in the model itself further down.
  StageModel& m = stages_[static_cast<size_t>(index - 1)];
  const int32_t current = data_.currentProgressState.stageNumber;
  const bool reached = m.stage <= current;
  // The progress line through the cards' middles.
  SceneObject* line = Plate(card, "Line", 0, 0, kStageWidth, 16, {0.5f, 0.38f, 0.25f, 1}, 0);
  auto fill = FT::Ui(line, "Fill");
  FT::Stretch(*fill);
  auto* fillImage = FT::Shape(*fill, {0.36f, 0.72f, 0.95f, 1}, 0, false);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  // The stage's counter sits in the middle of its card, so reaching the stage fills half the line
  // and the way to the next stage fills the rest. With 30 percent of the next stage done, the
  // current card is at 0.5 + 0.15 = 0.65; cards before it are full, those after it empty.
  fillImage->SetFillAmount(
      m.stage < current ? 1.f
                        : (m.stage == current ? 0.5f + 0.5f * data_.currentProgressState.NormalizedLevelExperience() : 0.f));
  SceneObject* counter = Plate(card, "Counter", 0, 0, 70, 70, reached ? kGold : kLocked, 35);
  // The number shown starts again with each tier and counts from 1, so stage 23 is labelled 4.
  Text(*counter, "Number", 0, 0, 60, 56, 34, kInk, true)->SetText(std::to_string(GetCappedStage(m.stage) + 1));
  for (int premium = 0; premium < 2; ++premium) {
    PackModel& p = premium ? m.premium : m.free;
    if (p.pack.rewards.empty()) continue;
    const RewardsPackStateType state =
        GetStateType(p.pack, p.isClaiming, current, data_.hasGoldenTicket, m.stage, p.unlockingIndex, p.premiumUnlocking);
    const float y = premium ? -150.f : 150.f;
    // A pack whose stage is just unlocking already counts as ready, so it has its green outline
    // and Claim button while it still pops in.
    const bool ready = state == RewardsPackStateType::ReadyToClaim || state == RewardsPackStateType::UnlockingStage ||
                       state == RewardsPackStateType::UnlockingPremiumAndStage;
    Color face = premium ? Color{1, 0.9f, 0.62f, 1} : Color{0.86f, 0.95f, 0.8f, 1};
    if (state == RewardsPackStateType::LockedByStage || state == RewardsPackStateType::LockedByPremium)
      face = {0.85f, 0.83f, 0.8f, 1};
    SceneObject* plate = Plate(card, premium ? "Premium" : "Free", 0, y, kStageWidth - 24, 240, face, 24);
    plate->GetComponent<Platform::Image>()->SetOutline(ready ? 8.f : 4.f,
                                                       ready ? Color{0.2f, 0.75f, 0.2f, 1} : (premium ? kGold : kFree));
    RewardViewItem* item = RewardViewLooks::Item(*plate, {150, 170}, "Reward");
    FT::Place(item->gameObject(), 0, 10, 150, 170);
    // Only the first reward is drawn; the others are summed up in a corner, so a pack of three
    // shows "+2".
    FillRewardCell(*item, p.pack.rewards.front());
    if (p.pack.rewards.size() > 1)
      Text(*plate, "More", 70, 90, 60, 40, 28, kInk, true)->SetText("+" + std::to_string(p.pack.rewards.size() - 1));
    if (state == RewardsPackStateType::Claimed) {
      item->SetAlpha(0.6f);
      SceneObject* mark = Plate(*plate, "Claimed", 60, -80, 60, 60, kFree, 30);
      Text(*mark, "Check", 0, 0, 50, 50, 40, {1, 1, 1, 1}, true)->SetText("\u2713");
    } else if (state == RewardsPackStateType::LockedByStage || state == RewardsPackStateType::LockedByPremium) {
      SceneObject* lock = Plate(*plate, "Lock", 60, -80, 60, 60, {0.4f, 0.38f, 0.36f, 1}, 30);
      Text(*lock, "Glyph", 0, 0, 50, 50, 32, {1, 1, 1, 1}, true)
          ->SetText(state == RewardsPackStateType::LockedByPremium ? "\u2605" : "\u2716");
    } else if (ready) {
      Button(*plate, BoxDialogActions::kClaimPack, BoxDialogLoc("adven_box_claim", "Claim"), 0, -95, kStageWidth - 50, 56,
             {0.25f, 0.7f, 0.25f, 1}, 26);
    }
    // The one-shot unlockings play once: the card forgets them as it shows them.
    if (state == RewardsPackStateType::UnlockingStage || state == RewardsPackStateType::UnlockingPremium ||
        state == RewardsPackStateType::UnlockingPremiumAndStage) {
      // The delay spreads the unlockings into a chain. For a stage it is a tenth of a second per
      // index, so index 3 starts after 0.3 seconds. For the premium the model's value is the delay
      // in seconds itself, cut off at 0 because the field also carries marker values.
      const float delay =
          state == RewardsPackStateType::UnlockingStage ? p.unlockingIndex * 0.1f : std::max(0.f, p.premiumUnlocking);
      plate->transform().SetLocalScale({0.7f, 0.7f, 1});
      Platform::Tweens::Scale(*plate, 1.f, 0.3f).SetDelay(delay).SetEase(Platform::Ease::OutBack);
      p.unlockingIndex = 0;
      p.premiumUnlocking = kNoPremiumUnlocking;
    }
  }
}

// Replays the way from the previous stage to the current one, then offers what can be claimed. It
// does three different things: a new stage scrolls the track and lights up the stages passed, more
// points within the same stage only move the bar, and no change goes straight to the claim.
Platform::Routine AdventureBoxDialog::AnimateBattlePassProgress() {
  // The replay and the claim it leads to take the taps until the claim's popup shows.
  SetBusy(true);
  while (IsAppearing()) co_await Platform::EndOfFrame{};
  const int32_t previous = data_.previousProgressState.stageNumber;
  const int32_t current = data_.currentProgressState.stageNumber;
  ScrollToStage(previous, 0);
  co_await Platform::Seconds{0.3f};
  if (current != previous) {
    SetBusy(true);
    ScrollToStage(current, 0.5f);
    co_await Platform::Seconds{0.5f};
    // The stages passed since the last look light up one after another.
    const int32_t P = previous < 0 ? -1 : previous % kPerTier;
    for (StageModel& m : stages_) {
      const int32_t e = GetCappedStage(m.stage);
      if (m.stage > current || e <= P) continue;
      // Numbers the newly reached stages, which sets the order they light up in. From stage 2 to 5
      // the places 3, 4 and 5 get the indexes 1, 2 and 3. From the start entry at -1 the places 0
      // and 1 both get 1 and place 2 gets 2, since an index of 0 would mean no unlocking.
      m.free.unlockingIndex = std::max(1, e - std::max(P, 0));
      if (data_.hasGoldenTicket) m.premium.unlockingIndex = m.free.unlockingIndex;
    }
    // The models have to be marked before RefreshViews, which redraws the cards and thereby uses
    // the marks up.
    Start(AnimateBar(data_.previousProgressState, data_.currentProgressState, 0.6f), "AdventureBox.Bar");
    if (AnimatedHorizontalList* t = _track.get()) t->RefreshViews();
    // Long enough for the chain to finish: going from stage 2 to 5 waits 4 * 0.1 + 1 = 1.4
    // seconds.
    co_await Platform::Seconds{static_cast<float>(current - previous + 1) * 0.1f + 1.0f};
  } else if (data_.currentProgressState.levelExperience != data_.previousProgressState.levelExperience) {
    co_await AnimateBar(data_.previousProgressState, data_.currentProgressState, 0.4f);
  }
  // What was just played now counts as seen, so returning to the tab does not replay it.
  data_.previousProgressState = data_.currentProgressState;
  // In the introduction the lock stays on and nothing is claimed here: CountFirstEventPoints
  // awaits this routine and does both itself.
  if (isFtueRunning_) co_return;
  // The lock goes before the claim, because the blocker would otherwise keep the popup's Collect
  // button from being tapped.
  SetBusy(false);
  TryClaimRewards();
}

// Presents a tier entered for the first time: the track jumps to the tier's reward at the far end,
// rests for a second, then glides back to the player's stage in three. It offers no claim
// afterwards.
Platform::Routine AdventureBoxDialog::AnimateNewTier() {
  SetBusy(true);
  while (IsAppearing()) co_await Platform::EndOfFrame{};
  if (AnimatedHorizontalList* t = _track.get(); t && t->list()) t->list()->ScrollToIndex(t->ItemCount() - 1, 0, 0.5f, 0);
  co_await Platform::Seconds{1.f};
  ScrollToStage(data_.previousProgressState.stageNumber, 3.f);
  co_await Platform::Seconds{3.f};
  SetBusy(false);
  if (const auto box = manager.lock())
    if (AdventureBoxUserData* r = box->Record()) {
      // A zero timestamp makes the last ticket reminder look long past, so the waiting time
      // between two reminders does not hold it back in the new tier. The record has to be saved,
      // or the reset would be lost with the session.
      r->lastShownTicketBaitTimestamp = 0;
      box->Save();
    }
}

// Unlocks the premium packs of the reached stages one after another once the ticket is owned.
// Until now they were marked as pending by InitBattlePass; here each gets its own delay, and
// stages not reached yet lose the mark without an animation.
Platform::Routine AdventureBoxDialog::ShowUnlockingPremiumAnimation() {
  SetBusy(true);
  co_await Platform::Seconds{UNLOCKING_ANIMATION_DELAY_TIME};
  const int32_t current = data_.currentProgressState.stageNumber;
  int n = 0;
  for (StageModel& m : stages_) {
    m.premium.premiumUnlocking = kNoPremiumUnlocking;
    if (m.stage > current) continue;
    // The delays count only reached stages: three of them start after 0, 1 and 2 chain steps. The
    // wait below then lasts four steps, so the last pack has time to finish.
    m.premium.premiumUnlocking = static_cast<float>(n++) * CHAIN_UNLOCKING_ANIMATION_TIME;
  }
  if (AnimatedHorizontalList* t = _track.get()) t->RefreshViews();
  co_await Platform::Seconds{static_cast<float>(n + 1) * CHAIN_UNLOCKING_ANIMATION_TIME};
  SetBusy(false);
  // With the flag gone, later visits to the goals run the normal progress replay again. The claim
  // that follows is made only if the player is on the goals at this point; on the missions tab it
  // is left for the next visit.
  data_.needToShowGoldenTicketAnimation = false;
  if (data_.tab == TabType::Goals) {
    co_await Platform::Seconds{2.f};
    TryClaimRewards();
  }
}

// --- claiming ---

bool AdventureBoxDialog::RewardPopupShown() const {
  const SceneObject* p = _rewardPopup.get();
  return p && p->activeSelf();
}

// Offers everything claimable in one popup. Nothing is paid yet: the set travels with the popup
// and is granted when the player taps Collect. With nothing to claim, the current state is simply
// noted as seen. The callback puts the ticket reminder after the claim, so the two overlays do not
// compete.
void AdventureBoxDialog::TryClaimRewards() {
  const auto box = manager.lock();
  if (!box) return;
  if (!box->RewardsController().IsAnyClaimableReward()) {
    data_.previousProgressState = data_.currentProgressState;
    return;
  }
  const RewardsSet set = box->RewardsController().GetClaimableRewardsSet();
  ShowRewardPopup(box->RewardsController().GetClaimableRewardDatas(set), set, [this] { TryShowTicketBait(); });
}

// Fills and shows the popup and stores the set, the rewards and the follow-up for OnPopupApply.
// What is shown and what is paid are separate arguments; the introduction uses that to present its
// gift with the set of the start entry. popupIsGift_ must be set before the call, since it picks
// the title.
void AdventureBoxDialog::ShowRewardPopup(const std::vector<RewardData>& rewards, RewardsSet set, std::function<void()> callback) {
  SceneObject* popup = _rewardPopup.get();
  if (!popup) {
    // Without a popup the follow-up still runs, so that a chain such as the introduction is not
    // cut off here.
    if (callback) callback();
    return;
  }
  pendingSet_ = std::move(set);
  claimCallback_ = std::move(callback);
  popupRewards_ = rewards;
  for (auto& c : _rewardCells)
    if (RewardViewItem* i = c.get()) SceneObject::Destroy(&i->gameObject());
  _rewardCells.clear();
  const int32_t n = static_cast<int32_t>(rewards.size());
  int32_t primary = 0;
  // Both rows are counted before anything is placed, because centring a row needs its final
  // length.
  for (int32_t k = 0; k < n; ++k) primary += IsRewardPrimal(n, k) ? 1 : 0;
  const int32_t secondary = n - primary;
  int32_t placedP = 0, placedS = 0;
  for (int32_t k = 0; k < n; ++k) {
    const bool first = IsRewardPrimal(n, k);
    SceneObject* row = (first ? _primaryRow : _secondaryRow).get();
    if (!row) continue;
    const int32_t inRow = first ? primary : secondary;
    const int32_t at = first ? placedP++ : placedS++;
    // Up to four rewards in a row get 180 each; more share 760. Five get 152 each and stand at
    // -304, -152, 0, 152 and 304.
    const float cell = std::min(180.f, 760.f / static_cast<float>(std::max(1, inRow)));
    RewardViewItem* item = RewardViewLooks::Item(*row, {cell - 10, 200}, "Reward" + std::to_string(k));
    FT::Place(item->gameObject(), (static_cast<float>(at) - (inRow - 1) * 0.5f) * cell, 0, cell - 10, 200);
    FillRewardCell(*item, rewards[static_cast<size_t>(k)]);
    item->gameObject().transform().SetLocalScale({0.1f, 0.1f, 1});
    Platform::Tweens::Scale(item->gameObject(), 1.f, 0.25f).SetDelay(0.1f * k).SetEase(Platform::Ease::OutBack);
    _rewardCells.push_back(SceneObject::HandleOf(item));
  }
  if (SceneObject* s = _secondaryRow.get()) {
    s->SetActive(secondary > 0);
    const float scale = SecondaryRowScale(n);
    s->transform().SetLocalScale({scale, scale, scale});
  }
  SetText(_rewardPopupTitle, popupIsGift_ ? BoxDialogLoc("adven_box_gift_title", "A gift to start!")
                                          : BoxDialogLoc("adven_box_rewards_title", "Rewards"));
  popup->SetActive(true);
  popup->SetAsLastSibling();
}

// Pays what the popup showed, then updates the track and runs the follow-up. The check at the top
// makes a second tap harmless: the popup is hidden before anything is granted, so the set cannot
// be paid twice.
void AdventureBoxDialog::OnPopupApply() {
  SceneObject* popup = _rewardPopup.get();
  if (!popup || !popup->activeSelf()) return;
  // The start point for the rewards' flight is noted now because the cells are destroyed below.
  // The first cell's position is preferred, the popup's centre is the fallback.
  dropFrom_ = popup->transform().position();
  if (!_rewardCells.empty())
    if (RewardViewItem* first = _rewardCells.front().get()) dropFrom_ = first->gameObject().transform().position();
  popup->SetActive(false);
  const auto box = manager.lock();
  if (box) {
    AdventureBoxRewardManager& granter = box->RewardManager();
    // The granter first has to be told what to pay; Claim then works on that and takes this dialog
    // as its origin. dropFrom_ must already be set by then.
    granter.SetReward(pendingSet_, popupRewards_, AdventureBoxRewardType::AllUnclaimed);
    granter.Claim(this, ClaimSource(*box));
  }
  for (auto& c : _rewardCells)
    if (RewardViewItem* i = c.get()) SceneObject::Destroy(&i->gameObject());
  _rewardCells.clear();
  // The track shows what the claim marked.
  if (box) {
    for (StageModel& m : stages_) {
      // The claimed packs are marked in the local models instead of fetching new data, so the
      // track keeps its scroll position and no opening sequence restarts.
      m.free.pack.isClaimed = m.free.pack.isClaimed || pendingSet_.rewardsFree.count(m.stage) > 0;
      m.premium.pack.isClaimed = m.premium.pack.isClaimed || pendingSet_.rewardsPremium.count(m.stage) > 0;
    }
    if (AnimatedHorizontalList* t = _track.get()) t->RefreshViews();
  }
  pendingSet_ = RewardsSet{};
  // The flag is reset before the follow-up runs, since that may open another popup, which would
  // otherwise be titled as a gift too. A gift also skips OnClaimEnd: its follow-up sets the
  // progress states itself.
  const bool gift = popupIsGift_;
  popupIsGift_ = false;
  if (!gift) OnClaimEnd();
  // The follow-up is moved out and the member emptied before the call, because it may call
  // ShowRewardPopup, which stores a new follow-up in the same member. Clearing afterwards would
  // erase that one. The explicit null is needed since a moved-from std::function is left in an
  // unspecified state.
  if (auto callback = std::move(claimCallback_)) {
    claimCallback_ = nullptr;
    callback();
  }
}

// Decides what follows a claim. If the tier on display has nothing left to claim and is passed,
// its outstanding tier rewards and the way to the next tier are shown. If something is left in it,
// only the tier rewards are offered. In the remaining case the player stays on the track.
void AdventureBoxDialog::OnClaimEnd() {
  const auto box = manager.lock();
  if (!box) return;
  const bool tierRewards = !box->RewardsController().GetUnclaimedTierRewards().empty();
  const int32_t tier = data_.previousProgressState.tier;
  if (!box->RewardsController().IsTierHasClaimableReward(tier)) {
    if (box->RewardsController().IsTierPassed(tier)) {
      if (tierRewards) box->ShowRewardForTierDialog(false);
      box->ShowGoToNextTierDialog();
      // Returns without moving previousProgressState, which still names the finished tier; in the
      // other cases the current state becomes the one last seen.
      return;
    }
  } else if (tierRewards) {
    box->ShowRewardForTierDialog(true);
  }
  data_.previousProgressState = data_.currentProgressState;
}

// --- the golden ticket reminder ---

bool AdventureBoxDialog::NeedToShowTicketBaitDialog() const {
  // Gathers the inputs for the shared rule: the premium, the time now, the time of the last
  // reminder and the current stage. Without a manager or a record the answer is no.
  const auto box = manager.lock();
  const AdventureBoxUserData* r = box ? box->Record() : nullptr;
  return r && NeedToShowTicketBait(box->HasPremium(), TimeManager::Now(), r->lastShownTicketBaitTimestamp,
                                   box->RewardsController().GetCurrentStage());
}

void AdventureBoxDialog::TryShowTicketBait() {
  if (!NeedToShowTicketBaitDialog() || IsClosed()) return;
  ShowTicketBait();
  if (const auto box = manager.lock())
    if (AdventureBoxUserData* r = box->Record()) {
      // The time is noted when the reminder is shown, not when it is closed or answered, so the
      // pause until the next one runs from here. It is saved at once so that a restart does not
      // bring the reminder straight back.
      r->lastShownTicketBaitTimestamp = TimeManager::Now();
      box->Save();
    }
}

bool AdventureBoxDialog::TicketBaitShown() const {
  const SceneObject* p = _ticketBait.get();
  return p && p->activeSelf();
}

// Fills the reminder from fresh manager data each time it is shown, so the cells of an earlier
// showing are destroyed first. Booster times are merged before the composite gathers the rewards,
// and the composite's result is what gets drawn.
void AdventureBoxDialog::ShowTicketBait() {
  SceneObject* bait = _ticketBait.get();
  const auto box = manager.lock();
  if (!bait || !box) return;
  const AdventureBoxTicketBaitDialogData d = box->GetDataForTicketBaitDialog();
  for (auto& c : _ticketBaitCells)
    if (RewardViewItem* i = c.get()) SceneObject::Destroy(&i->gameObject());
  _ticketBaitCells.clear();
  const auto rewards = RewardDataComposite([&] {
                         RewardDataComposite c;
                         c.AddRewardDatas(MergeBoosterTimes(d.RewardDatas));
                         return c;
                       }())
                           .GetRewards();
  if (SceneObject* row = _ticketBaitRow.get()) {
    // At most five rewards fit on the plate; the rest are left out of the picture. Cells stand 160
    // apart around the centre, so two lie at -80 and 80, five from -320 to 320.
    const size_t n = std::min<size_t>(rewards.size(), 5);
    for (size_t k = 0; k < n; ++k) {
      RewardViewItem* item = RewardViewLooks::Item(*row, {150, 200}, "Reward" + std::to_string(k));
      FT::Place(item->gameObject(), (static_cast<float>(k) - (static_cast<float>(n) - 1) * 0.5f) * 160.f, 0, 150, 200);
      FillRewardCell(*item, rewards[k]);
      _ticketBaitCells.push_back(SceneObject::HandleOf(item));
    }
  }
  SetText(_ticketBaitPrice, [&] {
    auto price = d.Price;
    const std::string text = price.shortPrice();
    // A store price may not be known yet; the button then shows its caption instead of staying
    // blank.
    return text.empty() ? BoxDialogLoc("adven_box_buy_ticket", "Get golden ticket") : text;
  }());
  bait->SetActive(true);
  bait->SetAsLastSibling();
}

void AdventureBoxDialog::HideTicketBait() {
  if (SceneObject* bait = _ticketBait.get()) bait->SetActive(false);
}

// Starts the purchase only when the market exists and knows the product; otherwise the tap has no
// effect and the reminder stays open.
void AdventureBoxDialog::BuyTicket() {
  const auto box = manager.lock();
  MarketManager* market = box && box->services().market ? box->services().market() : nullptr;
  if (!market || !market->GetProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE)) return;
  // The premium itself is set where the market confirms the purchase; the dialog then closes.
  market->BuyProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE,
                     [h = SceneObject::HandleOf(this)](const MarketManager::Transaction&) {
                       // A purchase can be confirmed long after the tap, when the dialog may be
                       // gone. The callback therefore holds a handle, which gives null in that
                       // case, rather than this.
                       if (AdventureBoxDialog* d = h.get()) {
                         d->HideTicketBait();
                         d->RequestToClose(false);
                       }
                     });
}

// --- the introduction ---

void AdventureBoxDialog::PlayFtue() {
  // Set before SetTab, so that the goals tab does not start its own progress replay next to the
  // one StartFtue directs.
  isFtueRunning_ = true;
  SetTab(TabType::Goals, false);
  Start(StartFtue(), "AdventureBox.Ftue");
}

// The introduction's first part: the track is shown from its end back to its start, then the gift
// of points pops up. Collecting the gift starts CountFirstEventPoints, which plays the second
// part.
Platform::Routine AdventureBoxDialog::StartFtue() {
  SetBusy(true);
  while (IsAppearing()) co_await Platform::EndOfFrame{};
  if (AnimatedHorizontalList* t = _track.get(); t && t->list()) t->list()->ScrollToIndex(t->ItemCount() - 1, 0, 0.5f, 0);
  co_await Platform::Seconds{1.f};
  if (AnimatedHorizontalList* t = _track.get(); t && t->list()) t->list()->ScrollToIndex(0, 0, 0, 3.f);
  co_await Platform::Seconds{3.f};
  isFtueRunning_ = false;
  const auto box = manager.lock();
  if (box) box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET);
  SetBusy(false);
  RewardData gift;
  gift.RewardType = RewardTypes::eventPoints;
  gift.Count = kFtueGiftPoints;
  // Must come before ShowRewardPopup, which reads it for the title; OnPopupApply reads it again
  // and resets it. The set passed along is that of stage -1, the track's start entry, so
  // collecting the gift claims that entry.
  popupIsGift_ = true;
  ShowRewardPopup({gift}, box ? box->RewardsController().GetClaimableRewardsSetForStage(-1) : RewardsSet{},
                  [this] { Start(CountFirstEventPoints(), "AdventureBox.FtuePoints"); });
}

// Runs after the gift was collected, when the points already include it. The state before is found
// by subtracting the gift again, not below 0, and the bar and the track are then played from there
// to the present state. Afterwards the introduction counts as passed.
Platform::Routine AdventureBoxDialog::CountFirstEventPoints() {
  SetBusy(true);
  const auto box = manager.lock();
  if (!box) co_return;
  const int32_t points = box->Missions().GetCurrentExperience();
  const BattlePassProgressState before =
      box->RewardsController().GetBattlePassProgressState(std::max(0, points - kFtueGiftPoints));
  data_.previousProgressState = before;
  data_.currentProgressState = box->RewardsController().GetBattlePassProgressState(points);
  isFtueRunning_ = true;  // the progress below claims through the introduction's own chain
  co_await Platform::Seconds{1.f};
  Start(AnimateBar(before, data_.currentProgressState, 0.3f), "AdventureBox.Bar");
  co_await AnimateBattlePassProgress();
  isFtueRunning_ = false;
  SetBusy(false);
  box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_FTUE_PASSED);
  // Cleared so that data_ no longer describes an introduction: MissionsSequence checks it before
  // it hands over to the goals, and Open would start everything again.
  data_.isFtue = false;
  // Both ways lead to the first spotlight. If the gift's points unlocked rewards, they are
  // collected first and the popup's follow-up goes on; otherwise the chain continues at once. The
  // lock is taken again in either case, and ReactToActionCallback or ShowSpotlight lets it go.
  if (box->RewardsController().IsAnyClaimableReward()) {
    const RewardsSet set = box->RewardsController().GetClaimableRewardsSet();
    ShowRewardPopup(box->RewardsController().GetClaimableRewardDatas(set), set, [this] {
      SetBusy(true);
      ReactToActionCallback(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM);
    });
  } else {
    SetBusy(true);
    ReactToActionCallback(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM);
  }
}

// The introduction's step table. The argument is the step just finished: after the claim comes the
// spotlight on the missions tab, after that the one on a mission, then the end. Each step is
// recorded, and one the player already knows is not shown, so the chain ends there.
void AdventureBoxDialog::ReactToActionCallback(Knowledge knowledge) {
  const auto box = manager.lock();
  if (!box) {
    SetBusy(false);
    return;
  }
  box->TrackLearningProgress(knowledge);
  bool queued = false;
  if (knowledge == Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM &&
      !box->Knows(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB)) {
    ShowSpotlight(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB);
    queued = true;
  } else if (knowledge == Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB &&
             !box->Knows(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION)) {
    // The mission step is recorded as it is shown, not when it is tapped away. The page has to be
    // switched before the spotlight, which takes its position from the first mission card.
    box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION);
    SetTab(TabType::Missions, false);
    ShowSpotlight(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION);
    queued = true;
  }
  // The lock taken for the chain goes with its last spotlight, and at once when nothing is left to
  // show (the knowledge of the next one already learned): touch is never left locked.
  if (!queued) SetBusy(false);
}

bool AdventureBoxDialog::SpotlightShown() const {
  const SceneObject* s = _spotlight.get();
  return s && s->activeSelf();
}

// Points at the missions tab or at the first mission card. The frame is moved onto the target and
// sized for its kind, and the hint is placed below it. If the overlay's objects are gone, the lock
// is released, since no tap could come to do it later.
void AdventureBoxDialog::ShowSpotlight(Knowledge knowledge) {
  SceneObject* spot = _spotlight.get();
  SceneObject* frame = _spotlightFrame.get();
  if (!spot || !frame) {
    SetBusy(false);
    return;
  }
  spotlight_ = knowledge;
  const bool tab = knowledge == Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB;
  const SceneObject* target = tab ? _missionsTab.get() : (missionViews.empty() ? nullptr : missionViews.front().root.get());
  if (target) frame->transform().SetPosition(target->transform().position());
  if (auto* r = frame->GetComponent<Platform::RectTransform>())
    r->SetSizeDelta(tab ? Platform::Vector2{480, 130} : Platform::Vector2{940, 320});
  if (Platform::TextLabel* l = _spotlightText.get()) {
    l->SetText(tab ? BoxDialogLoc("adven_box_spotlight_mission_tab", "Missions give points. Have a look!")
                   : BoxDialogLoc("adven_box_spotlight_mission", "Complete missions in levels; new ones come every day."));
    SceneObject* plate = l->gameObject().parent();
    if (target && plate) {
      // The hint first takes the target's position, then its anchored x is set to 0 and its y
      // lowered, so it stays centred on the panel whatever the target's x is. For a card the drop
      // of 270 clears half the frame (160) and half the plate (85) with 25 to spare.
      plate->transform().SetPosition(target->transform().position());
      if (auto* r = plate->GetComponent<Platform::RectTransform>())
        r->SetAnchoredPosition({0, r->anchoredPosition().y + (tab ? -400.f : -270.f)});
    }
  }
  // The lock has to go before the spotlight is raised: the blocker would otherwise lie on top and
  // catch the tap that the introduction is waiting for.
  SetBusy(false);
  spot->SetActive(true);
  spot->SetAsLastSibling();
}

void AdventureBoxDialog::OnSpotlightTapped() {
  if (SceneObject* spot = _spotlight.get()) spot->SetActive(false);
  const Knowledge k = spotlight_;
  // Reset before the next step runs, because ShowSpotlight writes the following step into the same
  // member. It also reopens the tabs, which OnAction refuses while a spotlight is set.
  spotlight_ = Knowledge::NONE;
  if (k == Knowledge::NONE) return;
  SetBusy(true);
  ReactToActionCallback(k);
}

// --- the mediator ---

AdventureBoxDialogMediator::AdventureBoxDialogMediator(std::weak_ptr<AdventureBoxManager> manager, TabType tab)
    : tabToOpen(tab), manager_(std::move(manager)) {}

// Hands the dialog its way back to the manager. There may be no dialog yet, which is why it is
// called after the base class has shown one. The reference is weak, so an open dialog does not
// keep the manager alive.
void AdventureBoxDialogMediator::Prepare() {
  if (AdventureBoxDialog* d = Dialog()) d->manager = manager_;
}

// A requested tab is good for one showing: afterwards the choice returns to the missions, so the
// next plain opening does not inherit it. The forced variant below does the same.
void AdventureBoxDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  Prepare();
  tabToOpen = TabType::Missions;
}

void AdventureBoxDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  Prepare();
  tabToOpen = TabType::Missions;
}

bool AdventureBoxDialogMediator::IsOpen() const {
  const AdventureBoxDialog* d = Dialog();
  return d && !d->IsClosed();
}

// Refreshes an open dialog without throwing the player off the page: the tab now open is noted
// first, because GetData copies tabToOpen into the new data. A closed dialog is left alone.
void AdventureBoxDialogMediator::UpdateData() {
  if (AdventureBoxDialog* d = Dialog(); d && !d->IsClosed()) {
    const TabType open = d->CurrentTab();
    tabToOpen = open;
    d->UpdateData(GetData());
  }
}

// Takes the snapshot from the manager and adds the tab. If the manager is gone, the dialog still
// gets valid, empty data.
AdventureBoxDialogData AdventureBoxDialogMediator::GetData() {
  const auto box = manager_.lock();
  AdventureBoxDialogData d = box ? box->GenerateDataForDialog() : AdventureBoxDialogData{};
  d.tab = tabToOpen;
  d.IsFirstShow = true;
  return d;
}

// Covers the two actions that only need the manager. Those tied to the dialog's own views, such as
// tabs, popup and spotlight, are handled in AdventureBoxDialog::OnAction.
void AdventureBoxDialogMediator::ActionHandler(const std::string& action) {
  const auto box = manager_.lock();
  if (!box) return;
  if (action == "YES")
    box->ShowInfoDialog();
  else if (action == "CONTINUE")
    box->ShowForcedGoldenTicketDialog(true);
}

void AdventureBoxDialogMediator::OnShown() {
  if (const auto box = manager_.lock()) box->MarkNoticeSeen();
}

void AdventureBoxDialogMediator::OnClose() {
  const auto box = manager_.lock();
  if (!box) return;
  // What the dialog paid while it was open (its claims) is what the player saw.
  box->MarkNoticeSeen();
  if (box->NeedToShowGTDialogOnClose()) box->ShowGoldenTicketDialog();
}

// --- the map badge ---

std::shared_ptr<SceneObject> AdventureBoxBadge::Build(SceneObject* parent) {
  // Two layers: the root stays in place and carries the button and the popup cards, while Content
  // holds what the badge itself shows. The cards hang on the root so that a clip moving Content
  // does not drag them along.
  auto root = FT::Ui(parent, "AdventureBoxBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* badge = root->AddComponent<AdventureBoxBadge>();
  // What the clips move: the plate with everything on it.
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  badge->_content = content->handle();
  auto* plate = FT::Shape(*content, {1, 0.88f, 0.5f, 1}, 24);
  plate->SetOutline(4, {0.7f, 0.45f, 0.08f, 1});
  auto* button = root->AddComponent<Platform::Button>();
  button->SetTargetGraphic(plate);
  // The slot is looked up when the tap comes, since the builder knows only the parent it was
  // given. The handle covers a badge destroyed in the meantime.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    AdventureBoxBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<AdventureBoxBadgeContainer>()) slot->OnClick();
  });
  // A ticket with the stage reached.
  SceneObject* ticket = Plate(*content, "Ticket", 0, 18, 86, 54, kGold, 10);
  ticket->GetComponent<Platform::Image>()->SetOutline(3, {0.6f, 0.38f, 0.05f, 1});
  badge->_stageText = SceneObject::HandleOf(Text(*ticket, "Stage", 0, 0, 80, 48, 30, kInk, true));
  // The goals bar toward the next stage, with a gift at its end while a reward waits.
  auto goalsRoot = FT::Ui(content.get(), "GoalsStatus");
  FT::Place(*goalsRoot, -6, -19, 92, 14);
  auto* goals = goalsRoot->AddComponent<GoalsStatusView>();
  goals->progressSlider = SceneObject::HandleOf(Bar(*goalsRoot, "Bar", 0, 0, 92, 14, {0.36f, 0.72f, 0.95f, 1}));
  SceneObject* gift = Plate(*goalsRoot, "Gift", 50, 0, 26, 24, {0.9f, 0.3f, 0.35f, 1}, 4);
  Plate(*gift, "RibbonV", 0, 0, 6, 24, kGold, 1);
  Plate(*gift, "RibbonH", 0, 0, 26, 6, kGold, 1);
  gift->SetActive(false);
  goals->giftIcon = gift->handle();
  badge->_goals = SceneObject::HandleOf(goals);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -44, 116, 24);
  auto* timeLabel = FT::Label(*time, "", 20, {0.35f, 0.26f, 0.12f, 1});
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  SceneObject* light = Plate(*content, "NotificationLight", 46, 46, 50, 50, {1, 0.95f, 0.4f, 0.6f}, 25);
  light->SetActive(false);
  badge->_notificationLight = light->handle();
  SceneObject* mark = Plate(*content, "Notification", 46, 46, 34, 34, {0.9f, 0.25f, 0.2f, 1}, 17);
  mark->GetComponent<Platform::Image>()->SetOutline(3, {1, 1, 1, 1});
  Text(*mark, "Mark", 0, 0, 30, 30, 24, {1, 1, 1, 1}, true)->SetText("!");
  mark->SetActive(false);
  badge->_notification = mark->handle();
  // The popup cards, to the left of the badge (the badges' column is at the screen's right edge),
  // one under another: the mission's icon, its gain and its bar.
  for (int i = 0; i < MissionsData::kSlots; ++i) {
    // Cards 76 high are set 84 apart, at 34, -50 and -134, which leaves 8 between them. Their
    // right edge is at -205 + 125 = -80, clear of the badge's left edge at -60.
    SceneObject* card = Plate(*root, "PopupCard" + std::to_string(i), -205, 34 - i * 84.f, 250, 76, kPaper, 16);
    card->GetComponent<Platform::Image>()->SetOutline(3, {0.75f, 0.55f, 0.25f, 1});
    auto* view = card->AddComponent<PopupCardView>();
    SceneObject* icon = Plate(*card, "Icon", -88, 0, 62, 62, {0.93f, 0.82f, 0.6f, 1}, 12);
    view->missionIcon = BuildMissionIcon(*icon, 62);
    view->_textMissionProgress = SceneObject::HandleOf(Text(*card, "Progress", 30, 12, 160, 38, 30, kInk, true));
    view->_progressSlider = SceneObject::HandleOf(Bar(*card, "Bar", 30, -20, 160, 18, kFree));
    card->SetActive(false);
    badge->_popupCardViews.push_back(SceneObject::HandleOf(view));
  }
  return root;
}

bool AdventureBoxBadge::IsSignActive() const {
  const auto m = manager.lock();
  return m && m->NeedToShowStartingFlow();
}

// The mark and the light behind it differ: the mark is also shown while the starting flow is still
// due, the light only for something that can be claimed. Passing false can therefore leave the
// mark on.
void AdventureBoxBadge::SetNotificationVisible(bool visible) {
  if (SceneObject* n = _notification.get()) n->SetActive(visible || IsSignActive());
  if (SceneObject* l = _notificationLight.get()) l->SetActive(visible);
}

bool AdventureBoxBadge::NotificationShown() const {
  const SceneObject* n = _notification.get();
  return n && n->activeSelf();
}

// Reads everything anew from the manager, so any event may simply call it without saying what
// changed. When the battle pass is not available, the badge keeps its last look.
void AdventureBoxBadge::UpdateSign() {
  const auto m = manager.lock();
  if (!m || !m->IsAvailable()) return;
  const int32_t stage = m->RewardsController().GetCurrentStage();
  // The start entry has stage -1, which a player should not see, so it is shown as stage 0.
  SetText(_stageText, StageString(std::max(0, stage)));
  if (GoalsStatusView* goals = _goals.get())
    goals->SetData(m->RewardsController().GetBattlePassProgressState(m->Missions().GetCurrentExperience()));
  SetNotificationVisible(m->Missions().Model().IsAnyMissionReadyToClaim() || m->RewardsController().IsAnyClaimableReward());
}

// May be called again with another manager: the old subscriptions are dropped first, or one event
// would update the badge several times. The template is registered before the base class gets the
// pool, and only once per name.
void AdventureBoxBadgeContainer::Init(const std::shared_ptr<AdventureBoxManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  subscriptions_.clear();
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return AdventureBoxBadge::Build(parent); });
  // The events belong to the manager's parts, so they are subscribed to only while the battle pass
  // is available. The callbacks capture this; the subscriptions kept here are what ends them, in
  // the next Init or in Destroy.
  if (manager && manager->IsAvailable()) {
    subscriptions_.push_back(manager->Missions().MissionCompleteEvent.Subscribe([this](Mission&) { UpdateNotificationState(); }));
    subscriptions_.push_back(manager->Missions().MissionStartEvent.Subscribe([this](Mission&) { UpdateNotificationState(); }));
    subscriptions_.push_back(manager->PremiumBoughtEvent.Subscribe([this] { UpdateNotificationState(); }));
    subscriptions_.push_back(manager->RewardsController().RewardClaimedEvent.Subscribe([this] { UpdateNotificationState(); }));
  }
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void AdventureBoxBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  // A badge made anew (a run that started meanwhile) is not the one that waved goodbye.
  farewellPending_ = false;
  // The base class has to make the badge first. UpdateSign needs the manager, so that is set
  // before it is called.
  if (auto* badge = BattlePassBadge()) {
    badge->manager = manager_;
    badge->UpdateSign();
  }
  const auto m = manager_.lock();
  if (!m || !m->IsAvailable()) return;
  m->Animator().InjectDependencies(this);
  if (m->IsCurrentMetaGameEventActive()) m->RefreshWidgetView();
}

// Hides at once when there is nothing to animate: no manager, no visible badge, or another
// suitable run that takes the place over. Otherwise the farewell plays and its end does the
// hiding, so the badge can still be visible after this returns.
void AdventureBoxBadgeContainer::Hide() {
  // The farewell's end hides the badge.
  if (farewellPending_) return;
  const auto m = manager_.lock();
  AdventureBoxBadge* badge = BattlePassBadge();
  std::string next;
  if (!m || !badge || !badge->gameObject().activeInHierarchy() || m->CheckSuitableEvent(next)) {
    BaseCalendarEventBadgeContainer::Hide();
    return;
  }
  // The badge leaves the map and no run of the battle pass follows: it waves goodbye first.
  farewellPending_ = true;
  m->Animator().InjectDependencies(this);
  m->Animator().ShowEndEvent([h = SceneObject::HandleOf(this)] {
    AdventureBoxBadgeContainer* slot = h.get();
    if (!slot || !slot->farewellPending_) return;
    slot->farewellPending_ = false;
    slot->BaseCalendarEventBadgeContainer::Hide();
  });
}

void AdventureBoxBadgeContainer::UpdateNotificationState() {
  if (auto* badge = BattlePassBadge()) badge->UpdateSign();
}

void AdventureBoxBadgeContainer::Destroy() {
  // The subscriptions go first, so that no event reaches a slot that is being taken down.
  subscriptions_.clear();
  manager_.reset();
  BaseCalendarEventBadgeContainer::Destroy();
}

namespace {
// Run for its side effect while the program's static objects are set up: it makes the slot known
// to the map's HUD without any call from elsewhere. The value itself is not read, hence the
// attribute.
[[maybe_unused]] const bool kAdventureBoxDialogSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<AdventureBoxBadgeContainer>(AdventureBoxBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

namespace AdventureBoxTemplates {
// Ties each dialog's class name to the function that builds it; it has to run before the first of
// these dialogs is created. The two lambdas only fix BuildSmall's flag, so each must pair its
// class name with the right value.
void Register() {
  RM::ObjectTemplates::Register("Dialog", AdventureBoxDialog::kClassName, AdventureBoxDialogBuildMain);
  RM::ObjectTemplates::Register("Dialog", AdventureBoxInfoDialog::kClassName,
                                [](const RM::ObjectTemplate& t, SceneObject* p) { return BuildSmall(t, p, true); });
  RM::ObjectTemplates::Register("Dialog", GoToNextTierDialog::kClassName,
                                [](const RM::ObjectTemplate& t, SceneObject* p) { return BuildSmall(t, p, false); });
  RM::ObjectTemplates::Register("Dialog", GoldenTicketDialog::kClassName, BuildGoldenTicket);
}
}  // namespace AdventureBoxTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(AdventureBoxDialog)

/*
 * Builds the scene trees of three duel dialogs in code: the duel dialog, its result dialog and the
 * streak saver. Each builder starts from the framework's frame, adds the dialog's view component
 * to the root, then fills the panel and stores handles to the pieces in the view's fields. Most
 * buttons carry an action name from PvpDialogRules.h, so a tap is reported as text, while two call
 * their component directly. Several blocks that are needed only later are built up front and left
 * inactive. Register ties each builder to its view's class name and is the way in from outside.
 */
#include "events/pvp/PvpDialogTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/StringUtils.h"
#include "economy/rewards/views/RewardCards.h"
#include "economy/rewards/views/RewardLayers.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpCompetitionResultDialog.h"
#include "events/pvp/PvpCoolDownWidgets.h"
#include "events/pvp/PvpDialogRules.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpStreakDialogs.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game::PvpDialogTemplates {
namespace {
namespace FT = FrameworkTemplates;
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;
using A = PvpCompetitionDialogActions;
using R = PvpCompetitionResultDialogActions;

// Turns a raw component pointer into the handle a view field stores. T is deduced from the
// argument, so H(list) gives a handle of the list's own class without spelling it out.
template <class T>
Platform::Handle<T> H(T* t) {
  return SceneObject::HandleOf(t);
}

// NameOf returns a string_view, which does not convert to std::string implicitly, so the copy is
// made here for the helpers that take strings. The enum's type picks the overload: A::Quit and
// R::Quit go through different NameOf functions.
std::string Name(A a) { return std::string(NameOf(a)); }
std::string Name(R a) { return std::string(NameOf(a)); }

// A part of the dialog under the panel, at (x, y), with the parts' clips.
std::shared_ptr<SceneObject> Part(SceneObject& panel, const std::string& name, float x, float y, float w, float h,
                                  std::vector<Platform::Handle<Platform::ClipPlayer>>& parts) {
  auto o = FT::Ui(&panel, name);
  FT::Place(*o, x, y, w, h);
  // The clip player goes into the caller's list in build order. The duel dialog later hands that
  // list to its pop-ups and to the streak layer, so a part must be built before them to be
  // included.
  parts.push_back(H(PvpLooks::MainPart(*o)));
  return o;
}

// A progress bar with its count title.
ProgressBar* PvpDialogTemplatesBar(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
  // The function returns a raw component pointer while this shared_ptr ends with the call, so the
  // code relies on the parent keeping its new child alive.
  auto back = FT::Ui(&parent, name);
  FT::Place(*back, x, y, w, h);
  FT::Shape(*back, {0.8f, 0.83f, 0.9f, 1}, h * 0.45f, false)->SetOutline(3, PvpLooks::kFrame);
  auto fill = FT::Ui(back.get(), "Fill");
  FT::Stretch(*fill);
  auto* image = FT::Shape(*fill, PvpLooks::kGo, h * 0.45f, false);
  // Progress shows as the drawn share of a full-size image, growing horizontally from 0, so the
  // fill's rectangle itself keeps the size of the bar.
  image->SetFilled(true);
  image->SetFillMethod(Platform::FillMethod::Horizontal);
  image->SetFillAmount(0);
  auto* bar = back->AddComponent<ProgressBar>();
  bar->fill = H(image);
  // Corner radius and text size follow the bar's height: a bar 54 high gets a radius of 24.3 and
  // text of about 33.5. Changing the height rescales both.
  bar->text_ = H(PvpLooks::Text(*back, "Count", 0, 0, w - 20, h, h * 0.62f, true, PvpLooks::kInk));
  bar->SetDurationOfProgress(0.6f);
  return bar;
}

// The duel chest drawn as a box with a lid (the streak's chest and the result's chest).
std::shared_ptr<SceneObject> ChestDrawing(SceneObject& parent, const std::string& name, float x, float y, float side,
                                          Platform::Handle<SceneObject>* box, Platform::Handle<SceneObject>* lid) {
  // Each measure is a fraction of `side`, so one drawing serves the small chest beside the streak
  // bar (130) and the one in the result dialog (150).
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, side, side);
  auto body = FT::Ui(o.get(), "Box");
  FT::Place(*body, 0, -side * 0.1f, side * 0.9f, side * 0.55f);
  FT::Shape(*body, {0.72f, 0.43f, 0.18f, 1}, side * 0.08f, false)->SetOutline(4, {0.43f, 0.24f, 0.08f, 1});
  auto band = FT::Ui(body.get(), "Band");
  FT::Place(*band, 0, 0, side * 0.16f, side * 0.55f);
  FT::Shape(*band, PvpLooks::kGold, 0, false);
  // The lid overlaps the box a little so that no gap shows between them. With a side of 100 the
  // box's upper edge is at -10 + 27.5 = 17.5 and the lid's lower edge at 26 - 13 = 13.
  auto top = FT::Ui(o.get(), "Lid");
  FT::Place(*top, 0, side * 0.26f, side * 0.96f, side * 0.26f);
  FT::Shape(*top, {0.8f, 0.5f, 0.22f, 1}, side * 0.1f, false)->SetOutline(4, {0.43f, 0.24f, 0.08f, 1});
  // Both outputs are optional: a caller that does not need to reach the box or the lid passes
  // nullptr.
  if (box) *box = body->handle();
  if (lid) *lid = top->handle();
  return o;
}

// A pop-up's title, text and close button ("X" reporting `closeAction`).
void PopupWords(SceneObject& popup, float w, float h, const std::string& titleKey, const std::string& textKey,
                const std::string& closeAction) {
  // Positions count from the pop-up's centre with y upward, so h * 0.5f is the top edge. In a
  // pop-up 620 high the title sits at 240 and the text at 120.
  PvpLooks::Text(popup, "Title", 0, h * 0.5f - 70, w - 160, 70, 46, true)->SetText(StringUtils::Localize(titleKey));
  auto* text = PvpLooks::Text(popup, "Text", 0, h * 0.5f - 190, w - 80, 150, 34, false);
  text->SetWrap(true);
  text->SetText(StringUtils::Localize(textKey));
  // Without an action there is no X, and the pop-up then needs a button of its own to be closed
  // with, as the connection pop-up and the unavailable notice have.
  if (!closeAction.empty()) PvpLooks::CloseButton(popup, closeAction, w * 0.5f - 60, h * 0.5f - 60, 80);
}

// --- the duel dialog ---

std::shared_ptr<SceneObject> BuildCompetitionDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  // The view is added before any content because the code below writes each piece's handle
  // straight into its fields.
  auto* view = f.root->AddComponent<PvpCompetitionDialog>();
  const float w = t.Float("width", 960, 600, 2000);
  const float h = t.Float("height", 1680, 900, 2400);
  SceneObject& panel = *f.panel;
  // The frame's text and title may be null, hence the tests. This dialog has no use for a body
  // text, so the frame's one is switched off and not left behind the blocks.
  if (f.text) f.text->gameObject().SetActive(false);
  if (f.title) {
    f.title->SetText(StringUtils::Localize("pvp_title"));
    // The width leaves 150 free on each side for the close button. At a width of 960 the title
    // ends at 330 and the button, 90 wide around 410, starts at 365.
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 80, w - 300, 90);
  }
  auto close = PvpLooks::CloseButton(panel, Name(A::Quit), w * 0.5f - 70, h * 0.5f - 70, 90);
  view->_closeButton = close->gameObject().handle();

  // The run's time left.
  auto header = Part(panel, "Header", 0, h * 0.5f - 160, w - 80, 60, view->_mainParts);
  view->_eventTimerTextField = H(PvpLooks::Text(*header, "Timer", 0, 0, w - 80, 56, 32, false));

  // The player's own card, points and edit button.
  auto player = Part(panel, "Player", 0, h * 0.5f - 330, w - 80, 240, view->_mainParts);
  FT::Shape(*player, {0.98f, 1, 0.96f, 1}, 24, false)->SetOutline(3, PvpLooks::kFrame);
  // Offsets inside the card count from its own centre, so (w - 80) * 0.5f is its right edge. At a
  // width of 960 that is 440, and the avatar is centred at -310, 20 in from the left edge.
  view->_playerMainAvatar = H(PvpLooks::Card(*player, "PlayerMainAvatar", -(w - 80) * 0.5f + 130, 0, 220, 220, true));
  PvpLooks::Text(*player, "PointsLabel", 40, 40, 380, 50, 30, false)->SetText(StringUtils::Localize("pvp_points_label"));
  view->_playerMainScore = H(PvpLooks::Text(*player, "Points", 40, -20, 380, 70, 58, true));
  auto edit =
      PvpLooks::Button(*player, Name(A::EditProfile), "pvp_edit_profile", (w - 80) * 0.5f - 120, 0, 190, 90, PvpLooks::kBlue, 32);
  view->_editButton = edit->gameObject().handle();

  // The win streak's bar toward the streak chest.
  auto streak = Part(panel, "Streak", 0, h * 0.5f - 530, w - 80, 140, view->_mainParts);
  PvpLooks::Text(*streak, "StreakLabel", -80, 38, w - 320, 50, 32, true)->SetText(StringUtils::Localize("pvp_streak_label"));
  // The bar is shifted left to make room for the chest. At a width of 960 it runs from -400 to
  // 240, and the chest, 130 wide around 340, starts at 275.
  view->_streakProgressBar = H(PvpDialogTemplatesBar(*streak, "StreakBar", -80, -24, w - 320, 54));
  Platform::Handle<SceneObject> capsuleBox;
  auto capsule = ChestDrawing(*streak, "StreakChest", (w - 80) * 0.5f - 100, 0, 130, &capsuleBox, nullptr);

  // The board.
  // The board stops above the tips' place over the play button.
  const float boardTop = h * 0.5f - 620, boardBottom = -h * 0.5f + 400;
  auto board = Part(panel, "Board", 0, (boardTop + boardBottom) * 0.5f, w - 80, boardTop - boardBottom, view->_mainParts);
  auto* list = LeaderboardScrollView::Create(board.get(), {w - 80, boardTop - boardBottom}, 96);
  // The list gets a builder instead of finished rows, and it passes the content object and the
  // row's size in. The lambda captures nothing, so it does not depend on this function's locals
  // still existing.
  list->SetRowBuilder(
      [](SceneObject& content, float rw, float rh) { return PvPLeaderboardScrollItemView::Build(content, rw, rh); });
  view->_scrollView = H(list);

  // The play buttons: the duel's (its price, or its cool-down), the practice duel's.
  auto play = Part(panel, "Play", 0, -h * 0.5f + 130, w - 80, 170, view->_mainParts);
  auto block = FT::Ui(play.get(), "PlayButtonBlock");
  FT::Stretch(*block);
  // The real duel's block and the practice duel's block both stretch over the same part, so only
  // one of them should be active at a time.
  view->_playButtonBlock = block->handle();
  DialogButton* playButton = PvpLooks::Button(*block, Name(A::LookForOpponent), "", 0, 0, 560, 150, PvpLooks::kGo, 48);
  // Caption, coin and price hang under RegularState, not directly under the button, so switching
  // that one object switches the whole look while the button and its action stay the same.
  auto regular = FT::Ui(&playButton->gameObject(), "RegularState");
  FT::Stretch(*regular);
  PvpLooks::Text(*regular, "Caption", 0, 26, 520, 64, 50, true, PvpLooks::kWhite)->SetText(StringUtils::Localize("pvp_play"));
  view->_priceCoin = PvpLooks::Coin(*regular, -60, -36, 40)->handle();
  view->_price = H(PvpLooks::Text(*regular, "Price", 30, -36, 180, 46, 36, true, PvpLooks::kWhite));
  // Built after RegularState and covering the same area, with its own nearly opaque plate. It
  // starts inactive, so the button first shows its price.
  auto locked = FT::Ui(&playButton->gameObject(), "TimerState");
  FT::Stretch(*locked);
  FT::Shape(*locked, {0.45f, 0.47f, 0.55f, 0.92f}, 44, false);
  PvpLooks::Text(*locked, "NextDuel", 0, 30, 520, 50, 34, false, PvpLooks::kWhite)
      ->SetText(StringUtils::Localize("pvp_next_duel_in"));
  auto* countdown = PvpLooks::Text(*locked, "Countdown", 0, -26, 300, 60, 50, true, PvpLooks::kWhite);
  locked->SetActive(false);
  auto* timerState = block->AddComponent<PvpButtonTimerState>();
  auto* timer = block->AddComponent<CountdownTimer>();
  // The same label is given both to the countdown and to the timer state, so a change to how
  // either writes its text has to allow for the other.
  timer->texts.push_back(H(countdown));
  timerState->_timerTexts.push_back(H(countdown));
  // Adds one default-made key next to the one text pushed above, which keeps the two lists at the
  // same length. Another timer text needs another key here.
  timerState->_timerTextKeys.emplace_back();
  timerState->_countdownTimer = H(timer);
  timerState->_buttonTimerState = locked->handle();
  timerState->_buttonRegularState = regular->handle();
  view->_timerState = H(timerState);
  auto tutorialBlock = FT::Ui(play.get(), "TutorialPlayButtonBlock");
  FT::Stretch(*tutorialBlock);
  PvpLooks::Button(*tutorialBlock, Name(A::StartTutorialLevel), "pvp_play_tutorial", 0, 0, 560, 150, PvpLooks::kGo, 44);
  // The dialog starts with the real duel's block active; showing the practice button means
  // swapping the two blocks, not just activating this one.
  tutorialBlock->SetActive(false);
  view->_tutorialPlayButtonBlock = tutorialBlock->handle();

  // The tips: at the practice button, at the play button, at the board.
  auto tip = [&](const std::string& name, const std::string& key, float y) {
    Platform::ClipPlayer* clips = nullptr;
    auto o = PvpLooks::Popup(panel, name, w - 200, 130, &clips);
    // Popup gets no position, so the tip is placed again at its height. The two at 315 from the
    // bottom reach from 250 to 380, between the play part, which ends at 215, and the board, which
    // starts at 400.
    FT::Place(*o, 0, y, w - 200, 130);
    auto* text = PvpLooks::Text(*o, "Text", 0, 0, w - 240, 110, 32, false);
    text->SetWrap(true);
    text->SetText(StringUtils::Localize(key));
    // A tip lies over or next to things the player may tap, so its background must let taps
    // through.
    if (auto* image = o->GetComponent<Platform::Image>()) image->SetRaycastTarget(false);
    return H(clips);
  };
  view->_startTutorialLevelHint = tip("StartTutorialLevelHint", "pvp_hint_tutorial_level", -h * 0.5f + 315);
  view->_startRealLevelHint = tip("StartRealLevelHint", "pvp_hint_real_level", -h * 0.5f + 315);
  // At the run's end the play buttons are gone: the board's tip takes their place.
  view->_leaderboardHint = tip("LeaderboardHint", "pvp_hint_leaderboard", -h * 0.5f + 130);

  // The start cover: the search's header, the two players, the stop button.
  // The overlays leave the title and the close button in sight.
  const float belowTitle = 150;
  auto coverObject = FT::Ui(&panel, "PvpStartCover");
  FT::Stretch(*coverObject, 20, 20, 20, belowTitle);
  FT::Shape(*coverObject, {0.16f, 0.22f, 0.45f, 0.96f}, 30);
  auto* cover = coverObject->AddComponent<LoadingScreenPvpStartCoverComponent>();
  coverObject->AddComponent<Platform::CanvasGroup>();
  auto* coverClips = coverObject->AddComponent<Platform::ClipPlayer>();
  // Each entry is a clip's name, its length, its start and end value and its starting scale; the
  // scale ends at 1. Both looking clips go from 0 to 1, CancelLooking from 1 to 0, and
  // OpponentFound stays at 1 and only shrinks from 1.06. A clip that comes back null is skipped.
  for (const auto& [clip, seconds, from, to, scaleFrom] :
       std::vector<std::tuple<std::string, float, float, float, float>>{{"Looking", 0.3f, 0, 1, 0.95f},
                                                                        {"TutorialLooking", 0.3f, 0, 1, 0.95f},
                                                                        {"OpponentFound", 0.6f, 1, 1, 1.06f},
                                                                        {"CancelLooking", 0.3f, 1, 0, 1}})
    if (auto c = PvpLooks::Clip(clip, seconds, from, to, scaleFrom, 1)) coverClips->AddClip(c);
  cover->_animation = H(coverClips);
  view->_pvpStartCover = H(cover);
  view->_coverHeader =
      H(PvpLooks::Text(*coverObject, "Header", 0, (h - belowTitle) * 0.5f - 110, w - 120, 80, 50, true, PvpLooks::kWhite));
  // The cover, the players block and the view all hold this one header text, so whichever writes
  // last decides what the player reads.
  cover->_header = view->_coverHeader;
  auto playersObject = FT::Ui(coverObject.get(), "PlayersBlock");
  FT::Place(*playersObject, 0, 40, w - 120, 460);
  auto* players = playersObject->AddComponent<PvpPlayersBlock>();
  auto playerSide = FT::Ui(playersObject.get(), "Player");
  // At a width of 960 the sides are centred at -230 and 230. Each is 320 wide, so their inner
  // edges are at -70 and 70, and the "versus" text, 120 wide, fits between them.
  FT::Place(*playerSide, -(w - 120) * 0.25f - 20, 0, 320, 420);
  view->_playerAvatar = H(PvpLooks::Card(*playerSide, "PlayerAvatar", 0, 30, 300, 340, true));
  view->_playerScore = H(PvpLooks::Text(*playerSide, "Points", 0, -180, 300, 56, 40, true, PvpLooks::kWhite));
  auto opponentSide = FT::Ui(playersObject.get(), "Opponent");
  FT::Place(*opponentSide, (w - 120) * 0.25f + 20, 0, 320, 420);
  view->_opponentAvatar = H(PvpLooks::Card(*opponentSide, "OpponentAvatar", 0, 30, 300, 340, false));
  // The found opponent, the practice opponent and the placeholder share one spot and one size.
  // They replace each other, so showing one means hiding the other two.
  view->_tutorialOpponentAvatar = H(PvpLooks::Card(*opponentSide, "TutorialOpponentAvatar", 0, 30, 300, 340, false));
  // The practice opponent never changes, so its card is filled once here, with a name alone and
  // the other player fields at their defaults, and then hidden until needed.
  if (PlayerAvatarWithMultipleNames* tutor = view->_tutorialOpponentAvatar.get()) {
    PlayerAvatarData pip;
    pip.UserName = StringUtils::Localize("pvp_tutorial_opponent_name");
    PvpLooks::ShowPlayer(tutor, pip);
    tutor->gameObject().SetActive(false);
  }
  view->_opponentScore = H(PvpLooks::Text(*opponentSide, "Points", 0, -180, 300, 56, 40, true, PvpLooks::kWhite));
  auto placeholder = FT::Ui(opponentSide.get(), "OpponentPlaceholder");
  FT::Place(*placeholder, 0, 30, 300, 340);
  FT::Shape(*placeholder, {0.35f, 0.42f, 0.7f, 1}, 24, false);
  PvpLooks::Text(*placeholder, "Question", 0, 0, 200, 200, 160, true, PvpLooks::kWhite)->SetText("?");
  view->_opponentPlaceholder = placeholder->handle();
  auto* versus = PvpLooks::Text(*playersObject, "Versus", 0, 30, 120, 90, 64, true, PvpLooks::kGold);
  versus->SetText(StringUtils::Localize("pvp_versus"));
  players->Player = playerSide->handle();
  players->Opponent = opponentSide->handle();
  players->PvpIcon = versus->gameObject().handle();
  players->HeaderTextField = view->_coverHeader;
  view->_playersBlock = H(players);
  cover->_playersBlock = view->_playersBlock;
  auto stop = FT::Ui(coverObject.get(), "StopButtonBlock");
  FT::Place(*stop, 0, -(h - belowTitle) * 0.5f + 200, 440, 140);
  PvpLooks::Button(*stop, Name(A::AboardLooking), "pvp_stop_looking", 0, 0, 420, 120, PvpLooks::kRed, 42);
  view->_stopButtonBlock = stop->handle();
  // The cover is switched off only after its whole content is built; activating this one object
  // brings up everything under it.
  coverObject->SetActive(false);

  // The reset pop-up: free or for coins.
  Platform::ClipPlayer* resetClips = nullptr;
  auto reset = PvpLooks::Popup(panel, "ResetTimerPopup", w - 160, 620, &resetClips);
  PopupWords(*reset, w - 160, 620, "pvp_reset_timer_title", "pvp_reset_timer_text", Name(A::CloseResetTimerPopup));
  DialogButton* resetButton = PvpLooks::Button(*reset, Name(A::ResetTimer), "", 0, -180, 460, 130, PvpLooks::kGo, 44);
  auto* popup = reset->AddComponent<PvpResetTimerPopup>();
  popup->_animation = H(resetClips);
  // The popup keeps its coin images and price texts in lists, so another place that shows the
  // price has to be added to these lists too.
  popup->_coinImages.push_back(PvpLooks::Coin(resetButton->gameObject(), -90, 0, 56)->handle());
  popup->_priceTextList.push_back(
      H(PvpLooks::Text(resetButton->gameObject(), "Price", 40, 0, 260, 70, 46, true, PvpLooks::kWhite)));
  // Takes the parts' list as it stands now: Header, Player, Streak, Board and Play. A part added
  // to the view after this point would be missing from the popup's list.
  popup->_mainParts = view->_mainParts;
  view->ResetTimerPopup = H(popup);

  // The lost-connection pop-up.
  Platform::ClipPlayer* lostClips = nullptr;
  auto lost = PvpLooks::Popup(panel, "LostConnectionPopup", w - 160, 520, &lostClips);
  PopupWords(*lost, w - 160, 520, "pvp_no_connection_title", "pvp_no_connection_text", "");
  PvpLooks::Button(*lost, Name(A::CloseInternetConnectionPopup), "standard_text_ok", 0, -160, 360, 120, PvpLooks::kGo, 44);
  auto* connection = lost->AddComponent<PvpConnectionPopup>();
  connection->_animation = H(lostClips);
  connection->_mainParts = view->_mainParts;
  view->ConnectionPopup = H(connection);

  // The notice of a build without the duel round.
  Platform::ClipPlayer* noticeClips = nullptr;
  auto notice = PvpLooks::Popup(panel, "DuelUnavailableNotice", w - 160, 520, &noticeClips);
  PopupWords(*notice, w - 160, 520, "pvp_unavailable_title", "pvp_unavailable_text", "");
  {
    auto ok = FT::Ui(notice.get(), "Button_Ok");
    FT::Place(*ok, 0, -160, 360, 120);
    auto* image = FT::Shape(*ok, PvpLooks::kGo, 36);
    // This button has no entry among the dialog's actions, so it is a plain platform button with
    // its own handler and does not report a name.
    auto* button = ok->AddComponent<Platform::Button>();
    button->SetTargetGraphic(image);
    PvpLooks::Text(*ok, "Label", 0, 0, 320, 100, 44, true, PvpLooks::kWhite)->SetText(StringUtils::Localize("standard_text_ok"));
    // The handler captures a handle, not the view pointer, and looks it up at the tap. If the
    // dialog is gone by then, the tap does nothing.
    const Platform::Handle<PvpCompetitionDialog> owner = H(view);
    button->onClick.Add([owner] {
      if (PvpCompetitionDialog* d = owner.get()) d->HideUnavailableNotice();
    });
  }
  view->_unavailableNotice = H(noticeClips);

  // The streak chest's layer: its chest, its cards (as many as a chest holds), its buttons.
  auto layerObject = FT::Ui(&panel, "StreakRewardLayer");
  FT::Stretch(*layerObject, 10, 10, 10, belowTitle);
  FT::Shape(*layerObject, {0.14f, 0.18f, 0.38f, 0.97f}, 30);
  auto* layer = layerObject->AddComponent<PointsStreakRewardLayer>();
  layer->_mainCanvasGroup = H(layerObject->AddComponent<Platform::CanvasGroup>());
  auto* layerClips = layerObject->AddComponent<Platform::ClipPlayer>();
  // MoveToCenter and HideLights run from 1 to 1, so the clips themselves change nothing visible;
  // what they give the layer is a name to play and 0.2 seconds.
  if (auto c = PvpLooks::Clip("MoveToCenter", 0.2f, 1, 1)) layerClips->AddClip(c);
  if (auto c = PvpLooks::Clip("HideLights", 0.2f, 1, 1)) layerClips->AddClip(c);
  if (auto c = PvpLooks::Clip("Appear", 0.25f, 0.6f, 1)) layerClips->AddClip(c);
  if (auto c = PvpLooks::Clip("Disappear", 0.25f, 1, 0)) layerClips->AddClip(c);
  layer->_animation = H(layerClips);
  layer->_title =
      H(PvpLooks::Text(*layerObject, "Title", 0, (h - belowTitle) * 0.5f - 80, w - 120, 80, 46, true, PvpLooks::kWhite));
  ChestDrawing(*layerObject, "Capsule", 0, 120, 300, nullptr, nullptr)->SetActive(false);
  layer->_rewardCapsule = capsule->handle();
  auto tapObject = FT::Ui(layerObject.get(), "TapToOpen");
  FT::Place(*tapObject, 0, -160, 460, 120);
  auto* tapImage = FT::Shape(*tapObject, PvpLooks::kGo, 36);
  auto* tapButton = tapObject->AddComponent<Platform::Button>();
  tapButton->SetTargetGraphic(tapImage);
  PvpLooks::Text(*tapObject, "Label", 0, 0, 420, 100, 42, true, PvpLooks::kWhite)
      ->SetText(StringUtils::Localize("pvp_streak_chest_open"));
  const Platform::Handle<PointsStreakRewardLayer> layerHandle = H(layer);
  // As with the notice's button, the tap goes straight to the layer through a handle that is
  // checked first, without an action name.
  tapButton->onClick.Add([layerHandle] {
    if (PointsStreakRewardLayer* l = layerHandle.get()) l->OnTapToOpenClicked();
  });
  tapObject->SetActive(false);
  layer->_tapToOpenButton = H(tapButton);
  // The template value is a float and the cast drops its fraction: 6.9 gives 6 cards.
  const int cards = static_cast<int>(t.Float("chestCards", 6, 1, 12));
  const int perRow = 3;
  for (int i = 0; i < cards; ++i) {
    // Cards fill rows of three from the left. Card 4 is in row 1, column 1, so it lands at x = 0,
    // y = 160 - 340 = -180. Steps of 260 and 340 leave 30 between slots of 230 by 310.
    const int row = i / perRow, col = i % perRow;
    auto slot = FT::Ui(layerObject.get(), "CardSlot" + std::to_string(i));
    FT::Place(*slot, (static_cast<float>(col) - 1) * 260, 160 - static_cast<float>(row) * 340, 230, 310);
    DialogsRewardCard* card = RewardCardLooks::Card(*slot, {220, 300});
    SceneObject* node = card->positionContainer_.get();
    if (node) {
      // The back covers the card's content inside the same container, so the card looks closed
      // until the back is removed or hidden. The CanvasGroup lets the container fade as one piece.
      node->AddComponent<Platform::CanvasGroup>();
      auto back = FT::Ui(node, "Back");
      FT::Stretch(*back);
      FT::Shape(*back, {0.3f, 0.45f, 0.85f, 1}, 20, false)->SetOutline(6, PvpLooks::kGold);
      PvpLooks::Text(*back, "Mark", 0, 0, 160, 160, 110, true, PvpLooks::kWhite)->SetText("?");
    }
    auto* button = card->gameObject().AddComponent<Platform::Button>();
    if (node)
      if (auto* plate = node->GetComponent<Platform::Image>()) button->SetTargetGraphic(plate);
    // The index in the action text must equal the card's place in layer->_cards, since the tap
    // reports nothing but this text. Both come from the same loop counter: the fifth card reports
    // index 4.
    card->gameObject().AddComponent<DialogButtonAction>(SelectCardAction(i));
    card->gameObject().AddComponent<DialogButton>();
    card->gameObject().SetActive(false);
    layer->_cards.push_back(H(card));
  }
  layer->_buttonCollect = H(PvpLooks::Button(*layerObject, Name(A::CollectStreakReward), "standard_text_collect", 0,
                                             -h * 0.5f + 130, 420, 120, PvpLooks::kGo, 44));
  layer->_buttonCollect->gameObject().SetActive(false);
  layer->_mainParts = view->_mainParts;
  layerObject->SetActive(false);
  view->StreakRewardLayer = H(layer);

  // The board chest of a stopped run.
  auto* boardLayer = RewardLayerLooks::Layer<RewardLayer>(panel, 4);
  if (Platform::Button* open = boardLayer->tapToOpenButton_.get()) {
    open->gameObject().AddComponent<DialogButtonAction>(Name(A::OpenLeaderboardsChest));
    open->gameObject().AddComponent<DialogButton>();
    PvpLooks::Text(open->gameObject(), "Label", 0, 0, 340, 100, 40, true, PvpLooks::kWhite)
        ->SetText(StringUtils::Localize("pvp_board_chest_open"));
  }
  if (Platform::Button* collect = boardLayer->collectButton_.get()) {
    collect->gameObject().AddComponent<DialogButtonAction>(Name(A::CollectLeaderboardsReward));
    collect->gameObject().AddComponent<DialogButton>();
    PvpLooks::Text(collect->gameObject(), "Label", 0, 0, 340, 100, 40, true, PvpLooks::kWhite)
        ->SetText(StringUtils::Localize("standard_text_collect"));
  }
  view->LeaderboardRewardLayer = H(boardLayer);
  return f.root;
}

// --- the result dialog ---

std::shared_ptr<SceneObject> BuildResultDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<PvpCompetitionResultDialog>();
  const float w = t.Float("width", 960, 600, 2000);
  const float h = t.Float("height", 1560, 900, 2400);
  SceneObject& panel = *f.panel;
  if (f.text) f.text->gameObject().SetActive(false);
  if (f.title) {
    // The header is only stored, because its words depend on the duel's outcome, which is not
    // known while the tree is built.
    view->_header = H(f.title);
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 80, w - 120, 90);
  }
  auto victory = FT::Ui(&panel, "VictoryBand");
  FT::Place(*victory, 0, h * 0.5f - 80, w - 60, 110);
  FT::Shape(*victory, {0.78f, 0.92f, 0.66f, 1}, 30, false);
  // Both bands are made after the frame's title and would cover it, so each is moved to the front
  // of the sibling order to be drawn behind.
  victory->SetAsFirstSibling();
  view->_victoryParts.push_back(victory->handle());
  auto defeat = FT::Ui(&panel, "DefeatBand");
  FT::Place(*defeat, 0, h * 0.5f - 80, w - 60, 110);
  FT::Shape(*defeat, {0.95f, 0.78f, 0.78f, 1}, 30, false);
  defeat->SetAsFirstSibling();
  // The two bands lie on the same spot and both start active. The view tells them apart by these
  // lists, so anything meant for one outcome belongs in the matching list.
  view->_defeatParts.push_back(defeat->handle());
  view->_reason = H(PvpLooks::Text(panel, "Reason", 0, h * 0.5f - 170, w - 100, 56, 32, false));
  auto* header = view->_reason.get();
  if (header) header->SetWrap(true);

  // The two players: cards, event points, the counted scores; the stars and the chest between them.
  const float cardsY = h * 0.5f - 400;
  // At a width of 960 the cards are centred at -290 and 290 and are 280 wide, which leaves 300 in
  // the middle for the stars and the chest.
  view->_playerAvatar = H(PvpLooks::NamedCard(panel, "PlayerAvatar", -(w * 0.5f) + 190, cardsY, 280, 320, true));
  view->_opponentAvatar = H(PvpLooks::NamedCard(panel, "OpponentAvatar", w * 0.5f - 190, cardsY, 280, 320, false));
  view->_tutorialOpponentAvatar =
      H(PvpLooks::NamedCard(panel, "TutorialOpponentAvatar", w * 0.5f - 190, cardsY, 280, 320, false));
  if (PlayerAvatarWithName* tutor = view->_tutorialOpponentAvatar.get()) {
    PlayerAvatarData pip;
    pip.UserName = StringUtils::Localize("pvp_tutorial_opponent_name");
    PvpLooks::ShowPlayer(tutor, pip);
    tutor->gameObject().SetActive(false);
  }
  view->_playerVictories = H(PvpLooks::Text(panel, "PlayerVictories", -(w * 0.5f) + 190, cardsY - 200, 280, 56, 38, true));
  view->_opponentVictories = H(PvpLooks::Text(panel, "OpponentVictories", w * 0.5f - 190, cardsY - 200, 280, 56, 38, true));
  view->_playerScore =
      H(PvpLooks::Text(panel, "PlayerScore", -(w * 0.5f) + 190, cardsY - 280, 280, 100, 84, true, PvpLooks::kBlue));
  view->_opponentScore =
      H(PvpLooks::Text(panel, "OpponentScore", w * 0.5f - 190, cardsY - 280, 280, 100, 84, true, PvpLooks::kRed));
  auto stars = FT::Ui(&panel, "Stars");
  FT::Place(*stars, 0, cardsY + 120, 300, 70);
  // Stars are pushed from left to right, so a star's index in the list is its place in the row.
  // Centres run from -116 to 116, and with a width of 52 the row takes 284 of the 300 between the
  // cards.
  for (int i = 0; i < 5; ++i)
    view->_starAnimations.push_back(H(PvpLooks::Star(*stars, "Star" + std::to_string(i + 1), (i - 2) * 58.0f, 0, 52, false)));
  auto chestContainer = FT::Ui(&panel, "ChestContainer");
  FT::Place(*chestContainer, 0, cardsY - 40, 160, 200);
  auto* chest = chestContainer->AddComponent<PvpChest>();
  Platform::Handle<SceneObject> box, lid;
  auto drawing = ChestDrawing(*chestContainer, "Chest", 0, 10, 150, &box, &lid);
  chest->_box = drawing->handle();
  // The lid has a handle of its own so that it can be moved apart from the rest of the chest.
  chest->_lid = lid;
  auto glow = FT::Ui(chestContainer.get(), "Glow");
  FT::Place(*glow, 0, 40, 120, 40);
  FT::Shape(*glow, {1, 0.95f, 0.5f, 0.85f}, 20, false);
  glow->SetActive(false);
  chest->_glow = glow->handle();
  chest->_levelText = H(PvpLooks::Text(*chestContainer, "Level", 0, -80, 100, 40, 32, true));
  view->_chest = H(chest);
  view->_chestContainer = chestContainer->handle();

  // The rewards panel: its title, its rows (the stars, the coins, then the events' on two lines).
  auto rewards = FT::Ui(&panel, "Rewards");
  FT::Place(*rewards, 0, -h * 0.5f + 440, w - 100, 420);
  FT::Shape(*rewards, {1, 0.98f, 0.9f, 1}, 24, false)->SetOutline(3, PvpLooks::kFrame);
  view->_rewardContainerCanvasGroup = H(rewards->AddComponent<Platform::CanvasGroup>());
  view->_rewardsHeader = H(PvpLooks::Text(*rewards, "RewardsHeader", 0, 170, w - 160, 56, 38, true));
  auto* description = PvpLooks::Text(*rewards, "Description", 0, 110, w - 160, 56, 30, false);
  view->_rewardDescriptionTextField = H(description);
  // Builds one fixed reward row and adds it to the view's list, so the call order below sets the
  // list's order: stars first, then coins. isStars is what marks the rows' kinds afterwards.
  auto row = [&](const std::string& name, float x, bool isStars) {
    auto o = FT::Ui(rewards.get(), name);
    FT::Place(*o, x, 20, 300, 90);
    auto* r = o->AddComponent<PvpResultValueRow>();
    r->isStars = isStars;
    if (isStars)
      PvpLooks::Star(*o, "Icon", -90, 0, 60, true);
    else
      PvpLooks::Coin(*o, -90, 0, 60);
    r->_value = H(PvpLooks::Text(*o, "Value", 40, 0, 200, 80, 50, true));
    view->_defaultCurrencyItems.push_back(H(r));
  };
  row("StarsRow", -180, true);
  row("CoinsRow", 180, false);
  auto line1 = FT::Ui(rewards.get(), "Line1");
  FT::Place(*line1, 0, -70, w - 160, 80);
  view->_rewardValuesContainerLine1 = line1->handle();
  auto line2 = FT::Ui(rewards.get(), "Line2");
  FT::Place(*line2, 0, -150, w - 160, 80);
  view->_rewardValuesContainerLine2 = line2->handle();
  auto counters = FT::Ui(&panel, "HeaderCounters");
  FT::Place(*counters, 0, h * 0.5f - 250, w - 200, 64);
  view->_countersContainer = counters->handle();

  // A tap on the rewards panel does what the button under it does (skip, then collect or go on).
  if (auto* panelImage = rewards->GetComponent<Platform::Image>()) {
    // The panel's own image has to accept taps, or the button added to it would not be hit.
    panelImage->SetRaycastTarget(true);
    auto* tapButton = rewards->AddComponent<Platform::Button>();
    tapButton->SetTargetGraphic(panelImage);
    // The panel starts with the same action as the skip button, the one of the three buttons left
    // visible. When another button takes over, this action has to change with it.
    rewards->AddComponent<DialogButtonAction>(Name(R::Skip));
    view->_tapToScreen = H(rewards->AddComponent<DialogButton>());
  }
  view->_tapScreenTextField = H(PvpLooks::Text(panel, "TapHint", 0, -h * 0.5f + 180, w - 100, 50, 30, false));
  view->_skipButton = H(PvpLooks::Button(panel, Name(R::Skip), "pvp_skip", 0, -h * 0.5f + 90, 360, 110, PvpLooks::kBlue, 40));
  // Skip, Collect and Continue sit on exactly the same place, so only one may be active at a time.
  // The dialog opens with Skip, and the other two are hidden below.
  view->_collectButton =
      H(PvpLooks::Button(panel, Name(R::Collect), "standard_text_collect", 0, -h * 0.5f + 90, 360, 110, PvpLooks::kGo, 40));
  view->_continueButton =
      H(PvpLooks::Button(panel, Name(R::Continue), "standard_text_continue", 0, -h * 0.5f + 90, 360, 110, PvpLooks::kGo, 40));
  view->_collectButton->gameObject().SetActive(false);
  view->_continueButton->gameObject().SetActive(false);
  return f.root;
}

// --- the streak saver ---

std::shared_ptr<SceneObject> BuildSaverDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<PointsStreakPvpCompetitionSaverDialog>();
  const float w = t.Float("width", 900, 500, 2000);
  const float h = t.Float("height", 900, 500, 2400);
  SceneObject& panel = *f.panel;
  if (f.title) f.title->SetText(StringUtils::Localize("pvp_streak_saver_title"));
  if (f.text) {
    f.text->SetText(StringUtils::Localize("pvp_streak_saver_text"));
    FT::Place(f.text->gameObject(), 0, h * 0.5f - 240, w - 100, 150);
    f.text->SetWrap(true);
  }
  view->_progressBar = H(PvpDialogTemplatesBar(panel, "StreakBar", 0, 0, w - 200, 60));
  // The caption and the price are laid out by hand in two lines inside the button: the words at 26
  // above its centre, the coin and price at 32 below it.
  DialogButton* keep = PvpLooks::Button(panel, Name(A::SavePointsStreak), "", 0, -h * 0.5f + 250, 520, 130, PvpLooks::kGo, 44);
  PvpLooks::Text(keep->gameObject(), "Caption", 0, 26, 480, 56, 40, true, PvpLooks::kWhite)
      ->SetText(StringUtils::Localize("pvp_streak_saver_keep"));
  PvpLooks::Coin(keep->gameObject(), -70, -32, 44);
  view->_priceTextField = H(PvpLooks::Text(keep->gameObject(), "Price", 30, -32, 200, 50, 38, true, PvpLooks::kWhite));
  PvpLooks::Button(panel, Name(A::AgreeToLoosePointsStreak), "pvp_streak_saver_lose", 0, -h * 0.5f + 90, 520, 110, PvpLooks::kRed,
                   38);
  // The X reports a plain text instead of one of the duel dialog's action names, so leaving this
  // way stays distinct from agreeing to lose the streak.
  PvpLooks::CloseButton(panel, "CLOSE", w * 0.5f - 60, h * 0.5f - 60, 80);
  return f.root;
}
}  // namespace

// The builders have internal linkage, so these entries are how other code reaches them. This has
// to run before one of the dialogs is requested, and a new dialog needs its own line here under
// its view's class name.
void Register() {
  RM::ObjectTemplates::Register("Dialog", PvpCompetitionDialog::kClassName, BuildCompetitionDialog);
  RM::ObjectTemplates::Register("Dialog", PvpCompetitionResultDialog::kClassName, BuildResultDialog);
  RM::ObjectTemplates::Register("Dialog", PointsStreakPvpCompetitionSaverDialog::kClassName, BuildSaverDialog);
}

}  // namespace Tillbrook::Game::PvpDialogTemplates

/*
 * Builds the card collection screen and its two-page info dialog, and replays on screen what the
 * player has gained since the last look. The mediator hands the dialog a copy of the albums and a
 * set of callbacks into the manager. Opening then plays new cards, completions and either the
 * run's ending or the main prize on that copy, and passes it back through SaveAlbumAction. The
 * AlbumReplay functions decide what is still to be played and mark it as shown. Buttons reach the
 * mediator as action strings, and a dialog forced over the screen can have the replay run again
 * once it has gone.
 */
#include "events/albums/CollectionDialog.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "core/TimeTools.h"
#include "data/Knowledge.h"
#include "events/albums/AlbumLooks.h"
#include "events/albums/AlbumScreens.h"
#include "events/albums/CollectionConfig.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/CollectionRewards.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/components/KitLooks.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
namespace L = AlbumLooks;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

using L::SetShown;
// Card slots asked of the prize layer; SetRandomCards makes one draw for each.
constexpr int32_t kEndCards = 3;

// Lays out the screen in code and stores handles to the parts that change later. What depends on
// the player's data is filled in by OnSetData, so the template carries only placeholders and fixed
// texts.
std::shared_ptr<SceneObject> BuildCollectionDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  const L::DialogShell shell = L::BuildShell(t, parent, 1000, 1500);
  auto* view = shell.root->AddComponent<CollectionDialog>();
  SceneObject& panel = *shell.panel;
  const float w = shell.w, h = shell.h;
  if (shell.title) view->_headerText = SceneObject::HandleOf(shell.title);
  view->_timerText = SceneObject::HandleOf(L::Label(panel, "Timer", 0, h * 0.5f - 170, w - 120, 56, 38, {0.75f, 0.25f, 0.2f, 1}));
  const int32_t albums = t.Int("albums", 2, 1, 6);
  // Leaves a margin of 30 at both sides and a gap of 30 between albums. With a width of 1000 and
  // two albums, each is (1000 - 60 - 30) / 2 = 455 wide, and the centres fall at -242.5 and 242.5.
  const float bw = (w - 60 - 30 * static_cast<float>(albums - 1)) / static_cast<float>(albums), bh = 560;
  for (int32_t i = 0; i < albums; ++i) {
    const float x = -w * 0.5f + 30 + bw * 0.5f + static_cast<float>(i) * (bw + 30);
    CollectionDialog::AlbumButton b;
    auto root = L::Plate(panel, ("Album" + std::to_string(i)).c_str(), x, 170, bw, bh, {0.97f, 0.9f, 0.76f, 1}, 26);
    if (auto* image = root->GetComponent<Platform::Image>()) image->SetOutline(5, L::kWood);
    b.root = root->handle();
    // An almost invisible button over the whole plate, so a tap anywhere on the album counts. The
    // index in its name is what ties the tap to an album in the mediator's ActionHandler.
    L::Button(*root, "OpenAlbum_" + std::to_string(i), "", 0, 0, bw, bh, {1, 1, 1, 0.01f});
    auto icon = L::Plate(*root, "Icon", 0, 90, bw * 0.62f, bw * 0.62f, {0.5f, 0.7f, 0.4f, 1}, bw * 0.31f);
    b.icon = icon->handle();
    // Same place and size as the coloured icon: the two are alternatives, and OnSetData shows one
    // of them by the number of cards already shown.
    auto grey = L::Plate(*root, "DesaturatedIcon", 0, 90, bw * 0.62f, bw * 0.62f, {0.62f, 0.62f, 0.62f, 1}, bw * 0.31f);
    L::Label(*grey, "Lock", 0, 0, bw * 0.5f, bw * 0.3f, 60, {1, 1, 1, 1})->SetText("?");
    b.desaturatedIcon = grey->handle();
    b.name = SceneObject::HandleOf(L::Label(*root, "Name", 0, -bh * 0.5f + 150, bw - 20, 64, 42, L::kInk));
    KitStyle style;
    style.barFill = {0.36f, 0.69f, 0.26f, 1};
    ProgressBar* bar = KitLooks::Bar(root.get(), {bw - 50, 56}, style);
    if (auto* r = bar->gameObject().GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition({0, -bh * 0.5f + 70});
    b.progressbar = SceneObject::HandleOf(bar);
    auto sign = L::Plate(*root, "ProgressSign", bw * 0.5f - 40, bh * 0.5f - 40, 64, 64, {0.92f, 0.3f, 0.25f, 1}, 32);
    L::Label(*sign, "Mark", 0, 0, 56, 56, 44, {1, 1, 1, 1})->SetText("!");
    b.progressSign = sign->handle();
    auto finished = L::Plate(*root, "Finished", 0, 90, bw - 30, 70, {0.98f, 0.8f, 0.2f, 1}, 16);
    L::Label(*finished, "Text", 0, 0, bw - 40, 60, 38, L::kInk)->SetText(L::Text("collection_album_complete", "Complete!"));
    b.finished = finished->handle();
    // As a locked album shows until the data comes.
    finished->SetActive(false);
    sign->SetActive(false);
    icon->SetActive(false);
    b.tooltip = SceneObject::HandleOf(L::Label(*root, "Tooltip", 0, -30, bw - 20, 100, 30, L::kInk, false));
    // Position in this list is the album's index in AlbumsData and in the view config, so buttons
    // must be added in album order.
    view->_albumButtons.push_back(std::move(b));
  }
  // The collection's prize and the bar over all albums.
  const float prizeY = -260;
  auto prize = L::Plate(panel, "Prize", 0, prizeY, w - 80, 250, {0.93f, 0.86f, 0.7f, 1}, 24);
  view->_rewardHintAnchor = prize->handle();
  L::Label(*prize, "Title", 0, 90, w - 120, 50, 36, L::kInk)->SetText(L::Text("collection_prize", "Complete every album:"));
  view->_rewardText = SceneObject::HandleOf(L::Label(*prize, "Reward", 0, 20, w - 120, 80, 36, {0.6f, 0.35f, 0.05f, 1}));
  ProgressBar* all = KitLooks::Bar(prize.get(), {w - 200, 56});
  if (auto* r = all->gameObject().GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition({0, -70});
  view->_rewardProgressbar = SceneObject::HandleOf(all);
  // As large as the prize plate and laid over it, so once shown it takes the place of the prize
  // text and the bar.
  auto done = L::Plate(*prize, "FinishedCollection", 0, 0, w - 80, 250, {0.98f, 0.8f, 0.2f, 1}, 24);
  L::Label(*done, "Text", 0, 0, w - 120, 80, 48, L::kInk)->SetText(L::Text("collection_finished", "Collection complete!"));
  view->_finished = done->handle();
  done->SetActive(false);
  L::FootButtons(shell);
  // The prize's and the endings' layer over everything; its coin leaves from the prize.
  view->_rewardLayer = L::BuildPrizeLayer(shell, "RewardLayer", kEndCards, {0, prizeY + 20});
  return shell.root;
}

// Both pages lie in the same spot and just the first starts active; turning the page is a matter
// of swapping which one is shown.
std::shared_ptr<SceneObject> CollectionDialogBuildInfoDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  const L::DialogShell shell = L::BuildShell(t, parent, 900, 1000);
  auto* view = shell.root->AddComponent<CollectionInfoDialog>();
  const float w = shell.w, h = shell.h;
  if (shell.title) shell.title->SetText(L::Text("collection_info_title", "Card albums"));
  for (int32_t page = 0; page < 2; ++page) {
    auto p = FT::Ui(shell.panel.get(), page == 0 ? "FirstPage" : "SecondPage");
    FT::Place(*p, 0, 20, w - 80, h - 300);
    L::Label(*p, "Text", 0, 60, w - 120, h - 460, 40, L::kInk, false)
        ->SetText(page == 0 ? L::Text("collection_info_1",
                                      "Win packs in rounds and on the wheel, or buy them in the pack shop. "
                                      "Each pack holds cards for your albums.")
                            : L::Text("collection_info_2",
                                      "Complete an album to get its prize; complete every album "
                                      "for the big prize. A card you have already pays coins."));
    // Both pages name their button "OK". The info mediator tells them apart by its own page
    // counter, not by the action it receives.
    L::Button(*p, "OK", L::Text(page == 0 ? "collection_info_next" : "standard_text_ok", page == 0 ? "Next" : "OK"), 0,
              -h * 0.5f + 200, 320, 110, L::kGreen, 44);
    (page == 0 ? view->_firstPage : view->_secondPage) = p->handle();
    p->SetActive(page == 0);
  }
  return shell.root;
}

}  // namespace

// The builders are local to this unit, so this registration under the dialogs' class names is how
// other code gets to them.
void AlbumScreens::RegisterCollectionTemplates() {
  RM::ObjectTemplates::Register("Dialog", CollectionDialog::kClassName, BuildCollectionDialog);
  RM::ObjectTemplates::Register("Dialog", CollectionInfoDialog::kClassName, CollectionDialogBuildInfoDialog);
}

// ---- the replay's rules ----

int32_t AlbumReplay::OwnedCount(const AlbumData& album) {
  // Any status above None counts as owned, so this leans on the order of the enum's values: a new
  // status placed above None would be counted too.
  return static_cast<int32_t>(
      std::count_if(album.Cards.begin(), album.Cards.end(), [](AlbumCardStatus s) { return s > AlbumCardStatus::None; }));
}

// Compares the count last shown with the album's size, not the cards owned. An album without cards
// passes with 0 == 0, which is why CompletionPending tests for an empty list itself.
bool AlbumReplay::ShownComplete(const AlbumData& album) {
  return album.CardShownApplied == static_cast<int32_t>(album.Cards.size());
}

// With 5 cards owned and 3 shown the album has progress to play. The test is for a difference, not
// for growth, so a count that went down is replayed as well.
bool AlbumReplay::ProgressPending(const AlbumData& album) { return OwnedCount(album) != album.CardShownApplied; }

// A completion plays once, and not before its cards have been dealt with: a single card still
// Pending holds it back even when the shown count is full. Opening applies progress first, so an
// album can reach its full count and complete in the same replay.
bool AlbumReplay::CompletionPending(const AlbumData& album) {
  const bool shown =
      std::all_of(album.Cards.begin(), album.Cards.end(), [](AlbumCardStatus s) { return s > AlbumCardStatus::Pending; });
  return !album.Cards.empty() && shown && ShownComplete(album) && !album.IsFinishedShown;
}

void AlbumReplay::ApplyProgress(AlbumData& album) { album.CardShownApplied = OwnedCount(album); }

void AlbumReplay::ApplyCompletion(AlbumData& album) {
  // The owned count, Read cards with the Applied ones: a card the player has looked at must not
  // bring the album's progress back on the next opening.
  album.CardShownApplied = OwnedCount(album);
  album.IsFinishedShown = true;
}

// Closes an album for good whatever the player owns: with 4 of 9 cards the shown count still
// becomes 9. Pending cards turn Applied, while those at None keep their status.
void AlbumReplay::ApplyEnding(AlbumData& album) {
  album.IsFinishedShown = true;
  album.CardShownApplied = static_cast<int32_t>(album.Cards.size());
  for (AlbumCardStatus& s : album.Cards)
    if (s == AlbumCardStatus::Pending) s = AlbumCardStatus::Applied;
}

// ---- the endings' cards ----

std::vector<std::string> CollectionEndCardsHolder::SetRandomCards(std::vector<L::CardLook>& cards,
                                                                  const CollectionViewConfig* view,
                                                                  const std::function<int32_t(const std::string&)>& rarityOf) {
  // Draws an album first and a card inside it second, so a card of a small album comes up more
  // often than one of a large album. Draws are independent and the same card may fill two slots.
  // The returned keys cover face-up slots only and can be fewer than the slots.
  std::vector<std::string> keys;
  const int32_t albums = view ? static_cast<int32_t>(view->Albums.size()) : 0;
  for (L::CardLook& look : cards) {
    // Without a view config, or with no albums in it, the slot shows a card back and adds no key.
    if (albums <= 0) {
      L::ShowSide(look, L::CardSide::Back);
      continue;
    }
    const int32_t a = Platform::Random::Range(0, albums);
    const auto& views = view->Albums[static_cast<size_t>(a)].Cards;
    if (views.empty()) {
      L::ShowSide(look, L::CardSide::Back);
      continue;
    }
    const int32_t c = Platform::Random::Range(0, static_cast<int32_t>(views.size()));
    const std::string key = CardKey(a, c);
    L::FillCard(look, view, &views[static_cast<size_t>(c)], rarityOf ? rarityOf(key) : 0);
    // Shown as a card the player has read: its face, no "new" mark.
    L::ShowSide(look, L::CardSide::Face);
    SetShown(look.newTag, false);
    L::SetText(look.note, "");
    keys.push_back(key);
  }
  return keys;
}

// ---- the dialog ----

void CollectionDialog::OnSetData() {
  // Paints the state the player saw last, not the one in the records. With 3 of 9 cards shown and
  // 5 owned the bar stands at 3/9, and 5 is kept in pending as the target for ProgressAnimation.
  // Buttons without an album are hidden.
  const Data& d = data();
  const CollectionViewConfig* config = d.view.get();
  for (size_t i = 0; i < _albumButtons.size(); ++i) {
    AlbumButton& b = _albumButtons[i];
    const bool used = i < d.AlbumsData.size();
    SetShown(b.root, used);
    if (!used) continue;
    const AlbumData& album = d.AlbumsData[i];
    // The config may be absent or hold fewer albums than the data; the name is then left empty and
    // the template's colour stays.
    const AlbumView* albumView = config && i < config->Albums.size() ? &config->Albums[i] : nullptr;
    b.cur = album.CardShownApplied;
    b.pending = AlbumReplay::OwnedCount(album);
    b.max = static_cast<int32_t>(album.Cards.size());
    L::SetText(b.name, albumView ? L::Text(albumView->Name_locKey) : std::string());
    if (SceneObject* icon = b.icon.get(); icon && config && i < config->Colors.size())
      if (auto* image = icon->GetComponent<Platform::Image>())
        image->SetColor(L::ParseColor(config->Colors[i], {0.5f, 0.7f, 0.4f, 1}));
    // Locked while no card of it has been shown; greyed.
    SetShown(b.icon, b.cur > 0);
    SetShown(b.desaturatedIcon, b.cur == 0);
    if (ProgressBar* bar = b.progressbar.get())
      bar->SetNewValue(b.max > 0 ? static_cast<float>(b.cur) / static_cast<float>(b.max) : 0.f, b.cur, b.max);
    // Marks albums with cards still Pending. This goes by card status, not by the shown count, so
    // the sign can stand on an album whose bar is already up to date.
    const bool inside = std::find(album.Cards.begin(), album.Cards.end(), AlbumCardStatus::Pending) != album.Cards.end();
    SetShown(b.progressSign, inside);
    SetShown(b.finished, album.IsFinishedShown);
    L::SetText(b.tooltip, "");
  }
  ShowCollectionProgress(false);
  L::SetText(_rewardText, d.Rewards.empty() ? std::string() : L::RewardLine(d.Rewards.front()));
  L::SetText(_headerText, L::Text(config ? config->Name_locKey : std::string(), "Card albums"));
  const bool allFinished = !d.AlbumsData.empty() && std::all_of(d.AlbumsData.begin(), d.AlbumsData.end(),
                                                                [](const AlbumData& a) { return a.IsFinishedShown; });
  L::ShowFinished(_finished, allFinished);
  SetShown(_rewardLayer.layer, false);
  layerShown_ = Layer::None;
  // When the time is already up on opening, Update must not start an ending of its own, since
  // Opening checks the ending type and plays it.
  isTimeOver_ = !d.CurTimer || d.CurTimer() < 1;
  // No real value is negative, so -1 makes the next ShowTime write the text even when zero seconds
  // are left.
  shownSeconds_ = -1;
  ShowTime();
}

// Takes fresh data before the base class shows the dialog, so the first frame is painted from it;
// if none comes, the current data stays. The earlier routines are stopped because two replays
// would work on the same album copies and layer.
void CollectionDialog::Show() {
  if (data_.Fresh)
    if (auto fresh = data_.Fresh()) SetData(std::move(*fresh));
  TypedBaseDialog<CollectionDialogData>::Show();
  opening_.Stop();
  ending_.Stop();
  opening_ = StartRoutine(Opening(), "CollectionDialog.Opening");
}

// Called on every Update while the run lasts, so the label is rewritten only when the number of
// seconds changes. Once an ending is due the timer reads zero, whatever the clock still says.
void CollectionDialog::ShowTime() {
  const Data& d = data();
  int64_t left = d.CurTimer ? std::max<int64_t>(0, d.CurTimer()) : 0;
  if (d.EndingType && d.EndingType() != CollectionEndingType::None) left = 0;
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  L::SetText(_timerText, StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(left)));
}

void CollectionDialog::Update() {
  if (isTimeOver_) return;
  ShowTime();
  const Data& d = data();
  // An expiry during the opening animation or the card replay is not lost: the check runs again on
  // later updates until the dialog no longer waits.
  if (IsAppearing() || IsWaitingAnimation() || !d.CurTimer || d.CurTimer() >= 1) return;
  // The run ends while the screen is open: its ending plays now; the copies it marks are not
  // written back (the replay's write is done), only the ending seen is.
  isTimeOver_ = true;
  ending_ = StartRoutine(Ending(false), "CollectionDialog.Ending");
}

// The text stays on the album until OnSetData clears it. An index outside the buttons is ignored.
void CollectionDialog::ShowTooltip(int32_t albumIndex) {
  if (albumIndex < 0 || albumIndex >= static_cast<int32_t>(_albumButtons.size())) return;
  L::SetText(_albumButtons[static_cast<size_t>(albumIndex)].tooltip,
             L::Text("collection_album_locked", "Open packs to find this album's cards"));
}

// Takes the album's bar from the shown count to the owned one. Opening starts this without
// awaiting it, so the bars of several albums can move at the same time.
Platform::Routine CollectionDialog::ProgressAnimation(int32_t i) {
  AlbumButton& b = _albumButtons[static_cast<size_t>(i)];
  if (b.cur == 0) {
    // Unlocking: the grey icon gives way to the album's own.
    SetShown(b.desaturatedIcon, false);
    SetShown(b.icon, true);
    if (SceneObject* icon = b.icon.get()) {
      icon->transform().SetLocalScale({0.3f, 0.3f, 1});
      Platform::Tweens::Scale(*icon, 1.f, 0.3f).SetEase(Platform::Ease::OutBack);
    }
    co_await Platform::Seconds{0.3f};
  }
  if (ProgressBar* bar = b.progressbar.get()) {
    const float to = b.max > 0 ? static_cast<float>(b.pending) / static_cast<float>(b.max) : 0.f;
    bar->SetDurationOfProgress(kBarSeconds);
    bar->SetAnimatedTitledProgress(to, b.pending, b.max);
  }
  co_await Platform::Seconds{kBarSeconds};
  // From here on the button counts the new cards as shown, so the unlocking branch would not be
  // taken for it again.
  b.cur = b.pending;
}

// Counts from the dialog's own copies, so the result follows each ApplyProgress and
// ApplyCompletion before anything is saved. With one of two albums at its full count the bar shows
// a share of 0.5 and the title values 1 and 2.
void CollectionDialog::ShowCollectionProgress(bool animated) {
  const std::vector<AlbumData>& albums = data_.AlbumsData;
  const int32_t shownComplete = static_cast<int32_t>(
      std::count_if(albums.begin(), albums.end(), [](const AlbumData& a) { return AlbumReplay::ShownComplete(a); }));
  const int32_t count = static_cast<int32_t>(albums.size());
  const float share = count > 0 ? static_cast<float>(shownComplete) / static_cast<float>(count) : 0.f;
  if (ProgressBar* bar = _rewardProgressbar.get()) {
    if (animated)
      bar->SetAnimatedTitledProgress(share, shownComplete, count);
    else
      bar->SetNewValue(share, shownComplete, count);
  }
}

void CollectionDialog::CompleteAnimation(int32_t i) {
  AlbumButton& b = _albumButtons[static_cast<size_t>(i)];
  SetShown(b.finished, true);
  if (SceneObject* f = b.finished.get()) {
    f->transform().SetLocalScale({0.2f, 0.2f, 1});
    Platform::Tweens::Scale(*f, 1.f, 0.35f).SetEase(Platform::Ease::OutBack);
  }
}

// The order matters: progress comes before completions, which need the full shown count, and both
// come before the ending or the prize, which depend on what has just completed. The copies are
// saved after all of these, and an album with a waiting prize opens last.
Platform::Routine CollectionDialog::Opening() {
  wasProgressShown_ = false;
  replayDone_ = false;
  progressPlayed_.clear();
  completionsPlayed_.clear();
  SetWaitingAnimation(true);
  co_await Platform::Until{[this] { return !IsAppearing(); }};
  std::vector<AlbumData>& albums = data_.AlbumsData;
  // Albums beyond the buttons built have nothing to animate and are left out of the replay.
  const int32_t n = std::min(static_cast<int32_t>(albums.size()), static_cast<int32_t>(_albumButtons.size()));
  // The new cards, album after album.
  bool started = false;
  for (int32_t i = 0; i < n; ++i) {
    if (!AlbumReplay::ProgressPending(albums[static_cast<size_t>(i)])) continue;
    StartRoutine(ProgressAnimation(i), "CollectionDialog.Progress");
    started = true;
    progressPlayed_.push_back(i);
    // A stagger between albums, not the length of an animation: the next album starts without
    // waiting for this bar to finish.
    co_await Platform::Seconds{kTimeDelayInSeconds};
    AlbumReplay::ApplyProgress(albums[static_cast<size_t>(i)]);
  }
  // Lets the last album finish: up to 0.3 seconds of unlocking, then the bar, with a little to
  // spare.
  if (started) co_await Platform::Seconds{kBarSeconds + 0.35f};
  // The albums whose cards are all shown complete.
  started = false;
  for (int32_t i = 0; i < n; ++i) {
    if (!AlbumReplay::CompletionPending(albums[static_cast<size_t>(i)])) continue;
    CompleteAnimation(i);
    started = true;
    completionsPlayed_.push_back(i);
    co_await Platform::Seconds{kTimeDelayInSeconds};
    // Set by completions alone. A replay that merely fills bars leaves it false, and then no main
    // prize is shown.
    wasProgressShown_ = true;
    AlbumReplay::ApplyCompletion(albums[static_cast<size_t>(i)]);
  }
  // An album the replay has just shown complete counts on the bar over all albums at once, not
  // only at the next opening.
  if (!progressPlayed_.empty() || !completionsPlayed_.empty()) ShowCollectionProgress(true);
  if (started) co_await Platform::Seconds{0.4f};
  const auto allFinished = [&albums] {
    return !albums.empty() && std::all_of(albums.begin(), albums.end(), [](const AlbumData& a) { return a.IsFinishedShown; });
  };
  const CollectionEndingType ending = data_.EndingType ? data_.EndingType() : CollectionEndingType::None;
  if (ending != CollectionEndingType::None) {
    // The ending gets true if an album completed in this replay or an album prize is still
    // waiting. Ending needs that for the big prize.
    const bool flag = wasProgressShown_ || (data_.HasAnyPendingAlbum && data_.HasAnyPendingAlbum());
    wasProgressShown_ = flag;
    co_await Ending(flag);
  } else if (wasProgressShown_ && allFinished()) {
    // Reached only if an album completed in this very replay and none is left unfinished, so
    // reopening a finished collection does not offer the prize again.
    co_await RewardLayer(Layer::Reward, data_.Rewards, false);
    L::ShowFinished(_finished, true);
    if (SceneObject* f = _finished.get()) {
      f->transform().SetLocalScale({0.5f, 0.5f, 1});
      Platform::Tweens::Scale(*f, 1.f, 0.4f).SetEase(Platform::Ease::OutBack);
    }
  }
  SetWaitingAnimation(false);
  const bool tip = !data_.tips.Knows(Knowledge::COLLECTION_COLLECTION) && QueueCollectionTip();
  // One write for the whole replay, after the ending has marked the copies too. A screen that goes
  // away before this point has saved none of its marks, and they are played again next time.
  if (data_.SaveAlbumAction) data_.SaveAlbumAction(albums);
  // An album waiting for its prize opens over this screen once the tip at the prize has gone: a
  // dialog opened under a tip would take the touch meant for the tip.
  if (tip) co_await Platform::Until{[this] { return !isWaitingHint_; }};
  replayDone_ = true;
  ++replays_;
  if (data_.OnAfterShowProgressOnAlbums) data_.OnAfterShowProgressOnAlbums();
}

// Returns true only if a tip was queued, in which case Opening waits for isWaitingHint_ to drop.
// Without a queue it returns false at once, as there would be nobody to clear the flag.
bool CollectionDialog::QueueCollectionTip() {
  ActionManager* queue = data_.tips.Actions ? data_.tips.Actions() : nullptr;
  if (!queue) return false;
  // Raised before AddAction, so that an end reported from inside that call is not overwritten.
  isWaitingHint_ = true;
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::COLLECTION_COLLECTION;
  tip.offsetZ = -1;
  tip.IsWaitAppearToHide = true;
  // The callbacks hold a handle and not the bare pointer, because the queued tip may outlast this
  // screen.
  const auto self = SceneObject::HandleOf(this);
  tip.GetHintData = [self](const std::string&) {
    const CollectionDialog* d = self.get();
    // A screen closed meanwhile points at nothing: the tip waits for the next opening.
    if (!d || d->IsClosed() || !d->_rewardHintAnchor.get()) return HintData{};
    return HintData{TipTemplates::kCollectionCollectionHint, d->_rewardHintAnchor, "collection_collection_hint"};
  };
  tip.callback = [learn = data_.tips.KnowledgeWasGot](Knowledge k) {
    if (learn) learn(k);
  };
  tip.EndedCallback = [self] {
    if (CollectionDialog* d = self.get()) d->isWaitingHint_ = false;
  };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::COLLECTION_COLLECTION,
                                                     LearningActionTypes::COLLECTION_COLLECTION, Priority::MAJOR));
  return true;
}

// Opens the layer and returns only after it has been dismissed. The rewards are taken by value so
// that they live in the routine itself while it is suspended, independent of the dialog's data.
// finalHeader matters only for NoReward, where it chooses between the two texts.
Platform::Routine CollectionDialog::RewardLayer(Layer layer, std::vector<RewardData> rewards, bool finalHeader) {
  SetWaitingAnimation(true);
  const char* key = layer == Layer::Reward         ? "collection_reward_header"
                    : layer == Layer::EndBigReward ? "collection_end_big_header"
                    : layer == Layer::EndReward    ? "collection_end_header"
                    : finalHeader                  ? "collection_end_final_header"
                                                   : "collection_end_no_reward_header";
  const char* english = layer == Layer::Reward         ? "Every album is complete! Your prize:"
                        : layer == Layer::EndBigReward ? "The albums are over: you completed them all! Your prizes:"
                        : layer == Layer::EndReward    ? "The albums are over. Prizes still waiting for you:"
                        : finalHeader                  ? "The albums are over. Thank you for collecting!"
                                                       : "The albums are over. Next time, complete them all for:";
  // The endings lay out cards of the albums; the prize of a running collection shows none.
  const bool ending = layer != Layer::Reward;
  SetShown(_rewardLayer.cardsRow, ending);
  if (ending) endCards_ = CollectionEndCardsHolder::SetRandomCards(_rewardLayer.cards, data_.view.get(), data_.CardRarity);
  // The mediator pays a collect only while this differs from None, so it is set together with the
  // opening of the layer.
  layerShown_ = layer;
  L::OpenPrizeLayer(_rewardLayer, L::Text(key, english), L::RewardsText(rewards));
  // Every card owned: the prize's coin flies into the layer.
  if (!rewards.empty() && data_.IsAllCardsCollected && data_.IsAllCardsCollected()) {
    L::FlyRewardCoin(_rewardLayer, kFlyingCoinTime);
    co_await Platform::NextFrame{};
  }
  co_await Platform::Seconds{L::kPrizeLayerSeconds};
  // The player may collect (or close) now.
  SetWaitingAnimation(false);
  // CollectReward, or new data through OnSetData, sets the layer back to None and lets the routine
  // go on.
  co_await Platform::Until{[this] { return layerShown_ == Layer::None; }};
  SetWaitingAnimation(true);
  co_await Platform::Seconds{0.2f};
  SetWaitingAnimation(false);
}

// Does no paying, which is the mediator's part; it hides the layer and so releases the waiting
// RewardLayer.
void CollectionDialog::CollectReward() {
  SetShown(_rewardLayer.layer, false);
  layerShown_ = Layer::None;
}

// Picks the closing layer by ending type. Half offers the accumulated prizes if an album is still
// pending, and otherwise shows the main prize as what was missed. Full offers the big prize only
// with progressFlag set, so an ending started by Update, which passes false, shows the thank-you
// text. With None no layer opens, but the closing steps still run.
Platform::Routine CollectionDialog::Ending(bool progressFlag) {
  SetWaitingAnimation(true);
  isTimeOver_ = true;
  ShowTime();
  std::vector<AlbumData>& albums = data_.AlbumsData;
  const CollectionEndingType type = data_.EndingType ? data_.EndingType() : CollectionEndingType::None;
  const auto accumulated = [this] { return data_.AccumulatedRewards ? data_.AccumulatedRewards() : std::vector<RewardData>{}; };
  if (type == CollectionEndingType::Half) {
    if (data_.HasAnyPendingAlbum && data_.HasAnyPendingAlbum())
      co_await RewardLayer(Layer::EndReward, accumulated(), false);
    else
      co_await RewardLayer(Layer::NoReward, data_.Rewards, false);
  } else if (type == CollectionEndingType::Full) {
    // An album is ready once its completion has been shown or all its cards are owned, so cards
    // not yet looked at do not stand in the way.
    const bool ready = std::all_of(albums.begin(), albums.end(), [](const AlbumData& a) {
      return a.IsFinishedShown || AlbumReplay::OwnedCount(a) == static_cast<int32_t>(a.Cards.size());
    });
    if (progressFlag && ready)
      co_await RewardLayer(Layer::EndBigReward, accumulated(), false);
    else
      co_await RewardLayer(Layer::NoReward, data_.Rewards, true);
  }
  // The callback deals with the record, ApplyEnding with the dialog's copies. When Opening awaits
  // this routine, it hands those marked copies to SaveAlbumAction afterwards.
  if (data_.OnFinishShown) data_.OnFinishShown();
  for (AlbumData& a : albums) AlbumReplay::ApplyEnding(a);
  L::ShowFinished(_finished, true);
  SetWaitingAnimation(false);
}

// ---- the mediator ----

CollectionDialogMediator::CollectionDialogMediator(std::weak_ptr<CollectionManager> albums, bool autoShow)
    : albums_(std::move(albums)) {
  AutoShow = autoShow;
}

// The callbacks given to the dialog capture this and test the flag first. After the destructor
// they fall back to a default or do nothing.
CollectionDialogMediator::~CollectionDialogMediator() { *alive_ = false; }

std::optional<int32_t> CollectionDialogMediator::AlbumOf(const std::string& action, int32_t albums) {
  return AlbumScreens::IndexOf(action, "OpenAlbum", albums);
}

// None as long as the manager sees no ending to show; after that, owning every card decides
// between Full and Half.
CollectionEndingType CollectionDialogMediator::GetEndingType() const {
  const auto albums = albums_.lock();
  if (!albums || !albums->NeedToShowEndingFlow()) return CollectionEndingType::None;
  return albums->IsAllCardsCollected() ? CollectionEndingType::Full : CollectionEndingType::Half;
}

// Without a manager or a record the result is empty: no albums and no callbacks, which is why the
// dialog tests each callback before calling it.
CollectionDialogData CollectionDialogMediator::GetData() {
  CollectionDialogData d;
  const auto albums = albums_.lock();
  const CollectionUserData* record = albums ? albums->Record() : nullptr;
  if (!albums || !record) return d;
  // A copy, so the replay can mark albums as shown without touching the record; the marks come
  // back through SaveAlbumAction.
  d.AlbumsData = record->Albums;
  std::weak_ptr<CollectionManager> weak = albums_;
  // Gives 0 when the manager is gone or the event is not active, and the dialog takes anything
  // below 1 as time over.
  d.CurTimer = [weak]() -> int64_t {
    const auto a = weak.lock();
    return a && a->IsCurrentMetaGameEventActive() ? a->GetCurrentMetaGameEventTimer() : 0;
  };
  d.Rewards = albums->CollectionRewards().MainRewards();
  d.SaveAlbumAction = [weak](const std::vector<AlbumData>& copies) {
    if (const auto a = weak.lock()) a->SaveAppliedAlbumsProgress(copies);
  };
  std::weak_ptr<bool> alive = alive_;
  d.EndingType = [this, alive] {
    const auto a = alive.lock();
    return a && *a ? GetEndingType() : CollectionEndingType::None;
  };
  d.AccumulatedRewards = [weak] {
    const auto a = weak.lock();
    return a ? a->CollectionRewards().AccumulatedRewards() : std::vector<RewardData>{};
  };
  d.HasAnyPendingAlbum = [weak] {
    const auto a = weak.lock();
    return a && a->HasAnyPendingAlbum();
  };
  d.IsAllCardsCollected = [weak] {
    const auto a = weak.lock();
    return a && a->IsAllCardsCollected();
  };
  d.OnAfterShowProgressOnAlbums = [this, alive] {
    if (auto a = alive.lock(); a && *a) TryShowAlbumWithPendingReward();
  };
  d.OnFinishShown = [this, alive] {
    if (auto a = alive.lock(); a && *a) OnFinishShown();
  };
  d.CardRarity = [weak](const std::string& key) {
    const auto a = weak.lock();
    return a ? static_cast<int32_t>(a->GetCardRarity(key)) : 0;
  };
  d.tips = AlbumScreens::TipsOf(weak);
  // Accepts new data only if it has albums. An empty list is what GetData returns without a
  // record, and it would wipe the screen.
  d.Fresh = FreshData([](const CollectionDialogData& fresh) { return !fresh.AlbumsData.empty(); });
  d.view = albums->View();
  return d;
}

// A null mediator is ignored, so callers can pass on whatever a factory gave them. forced_ keeps
// hold of the mediator after this call, until the next one takes its place.
void CollectionDialogMediator::ShowForced(std::shared_ptr<IBaseDialogMediator> mediator, bool refresh,
                                          std::function<void()> done) {
  if (!mediator) return;
  // Shown again over fresh records once the dialog over it has gone, so its replay runs again.
  if (refresh) UpdateDialogDataAfterForce();
  forced_ = std::move(mediator);
  if (done)
    forced_->ShowForcedDialog(std::move(done));
  else
    forced_->ShowForcedDialog();
}

void CollectionDialogMediator::ActionHandler(const std::string& action) {
  const auto albums = albums_.lock();
  CollectionDialog* view = Dialog();
  if (!albums || !view) return;
  // Tests for the prefix, since the album's index follows it in the action.
  if (action.rfind("OpenAlbum", 0) == 0) {
    const auto index = AlbumOf(action, albums->AlbumsCount());
    if (!index) {
      Platform::Log::Warning("CollectionDialog", "'" + action + "' names no album; nothing opens");
      return;
    }
    // An album that is not opened yet answers with a tooltip instead of a dialog.
    const auto opened = albums->GetOpenedAlbums();
    if (std::find(opened.begin(), opened.end(), *index) != opened.end())
      ShowForced(AlbumScreens::Album(albums, *index, false), true);
    else
      view->ShowTooltip(*index);
    return;
  }
  if (action == "CollectReward") {
    // Guards against paying twice: the first collect sets the layer to None below, so a second tap
    // ends here.
    if (view->ShownLayer() == CollectionDialog::Layer::None) return;
    // Paid with its marks in one write: the ending's with the ending seen, the prize with every
    // album's completion shown.
    if (albums->NeedToShowEndingFlow())
      albums->CollectEnding(nullptr);
    else
      albums->CollectCollectionReward(nullptr);
    // Must follow the payment, since it lets the waiting Ending go on to OnFinishShown, which
    // looks at whether the ending is already marked as seen.
    view->CollectReward();
    return;
  }
  if (action == "OpenPackShop") {
    ShowForced(AlbumScreens::PackShop(albums), true);
    return;
  }
  if (action == "OpenInfoDialog") ShowForced(AlbumScreens::Info(albums), false);
}

// Runs after each replay. The refresh shows this dialog again when the album closes, which starts
// another replay and brings up the next pending album, until none is left.
void CollectionDialogMediator::TryShowAlbumWithPendingReward() {
  const auto albums = albums_.lock();
  if (!albums || !albums->HasAnyPendingAlbum()) return;
  ShowForced(AlbumScreens::Album(albums, albums->GetFirstPendingAlbum(), true), true);
}

void CollectionDialogMediator::OnFinishShown() {
  const auto albums = albums_.lock();
  CollectionUserData* record = albums ? albums->Record() : nullptr;
  if (!record || record->EndShown) return;
  // The ending was seen without anything to pay (the collect did not come first).
  albums->CollectEnding(nullptr);
  // If the collect left the ending unmarked, it is marked here, so that it does not count as
  // unseen next time.
  if (!record->EndShown) {
    record->EndShown = true;
    record->Notify();
  }
}

// Brings up the info dialog for a player who has not seen it. The knowledge is tested here and
// once more when the dialog has been destroyed, as it may have been gained in between.
void CollectionDialogMediator::OnClose() {
  const auto albums = albums_.lock();
  if (!albums || albums->HasKnowledge(Knowledge::COLLECTION_INFO_DIALOG)) return;
  // The info comes once this dialog is gone: a forced dialog shown over a closing one would cut
  // its disappearance short, and whoever waits for it (the presenters) would wait for ever.
  CollectionDialog* view = Dialog();
  std::weak_ptr<bool> alive = alive_;
  auto showInfo = [this, alive] {
    if (auto a = alive.lock(); !a || !*a) return;
    const auto albums = albums_.lock();
    if (!albums || albums->HasKnowledge(Knowledge::COLLECTION_INFO_DIALOG)) return;
    forced_ = AlbumScreens::Info(albums);
    if (forced_) forced_->ShowForcedDialog();
  };
  // With no dialog left there is no destruction to wait for, so the info comes at once.
  if (!view) return showInfo();
  view->onDestroyed.Add([showInfo] { showInfo(); });
}

// ---- the info ----

void CollectionInfoDialog::OnSetData() {
  SetShown(_firstPage, true);
  SetShown(_secondPage, false);
}

void CollectionInfoDialog::GoToNextPage() {
  SetShown(_firstPage, false);
  SetShown(_secondPage, true);
  if (SceneObject* p = _secondPage.get()) {
    p->transform().SetLocalScale({0.9f, 0.9f, 1});
    Platform::Tweens::Scale(*p, 1.f, 0.2f);
  }
}

// Read from the objects themselves: 1 while the second page is active, 0 otherwise, also when that
// page no longer exists.
int32_t CollectionInfoDialog::Page() const {
  const SceneObject* second = _secondPage.get();
  return second && second->activeSelf() ? 1 : 0;
}

CollectionInfoDialogMediator::CollectionInfoDialogMediator(std::weak_ptr<CollectionManager> albums, std::function<void()> closed)
    : albums_(std::move(albums)), closed_(std::move(closed)) {}

CollectionInfoDialogMediator::~CollectionInfoDialogMediator() = default;

CollectionInfoDialogData CollectionInfoDialogMediator::GetData() { return {}; }

// Any action counts as a step: the first turns the page, the second closes. The counter moves on
// even without a view, so the dialog cannot get stuck on the first page.
void CollectionInfoDialogMediator::ActionHandler(const std::string&) {
  if (page_ == 0) {
    page_ = 1;
    if (CollectionInfoDialog* view = Dialog()) view->GoToNextPage();
    return;
  }
  CloseDialog();
}

void CollectionInfoDialogMediator::OnClose() {
  // Noted on every close, even from the first page, so leaving early also counts as having seen
  // the info.
  if (const auto albums = albums_.lock()) albums->KnowledgeWasGot(Knowledge::COLLECTION_INFO_DIALOG);
  // The callback is moved out and the member cleared before the call, so it runs at most once,
  // even if it leads back here.
  if (auto closed = std::move(closed_)) {
    closed_ = nullptr;
    closed();
  }
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CollectionDialog)

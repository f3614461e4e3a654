/*
 * Builds a page of album cards, runs its timed sequences as coroutines, and links it to the saved
 * collection through a mediator. GetData copies the record into AlbumDialogData, the page draws
 * itself from that copy in Fill, and callbacks inside the data carry changes back. Button actions
 * arrive at ActionHandler, which reads the collection manager and then drives the page. Opening,
 * album changes and the prize share one routine slot, while enlarging and shrinking a card share
 * another, so a new step replaces the one running. SetAlbum has to come before GetData, because
 * the rewards are looked up for the album set last.
 */
#include "events/albums/AlbumDialog.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/Knowledge.h"
#include "events/albums/AlbumScreens.h"
#include "events/albums/CollectionAnalytics.h"
#include "events/albums/CollectionConfig.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/CollectionRewards.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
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
constexpr const char* kAlbumDialogArea = "AlbumDialog";
constexpr int32_t kSlots = 6;
constexpr float kCardW = 250, kCardH = 345;

using L::SetShown;

// Returns null for a missing view or an index out of range, which callers pass on or turn into
// empty text. The pointer looks into the view's own storage, so it must not outlive the view.
const CardView* CardViewOf(const CollectionViewConfig* view, int32_t album, int32_t card) {
  if (!view || album < 0 || album >= static_cast<int32_t>(view->Albums.size())) return nullptr;
  const auto& cards = view->Albums[static_cast<size_t>(album)].Cards;
  return card >= 0 && card < static_cast<int32_t>(cards.size()) ? &cards[static_cast<size_t>(card)] : nullptr;
}

std::string AlbumName(const CollectionViewConfig* view, int32_t album) {
  return view && album >= 0 && album < static_cast<int32_t>(view->Albums.size())
             ? L::Text(view->Albums[static_cast<size_t>(album)].Name_locKey)
             : std::string();
}

// Creates the whole page once and stores handles to its parts in the AlbumDialog component; album
// content comes later through Fill. Layers made later are meant to lie over the page, so the order
// of creation matters.
std::shared_ptr<SceneObject> BuildAlbumDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  const L::DialogShell shell = L::BuildShell(t, parent, 1000, 1700);
  auto* view = shell.root->AddComponent<AlbumDialog>();
  SceneObject& panel = *shell.panel;
  const float w = shell.w, h = shell.h;
  // The shell's own title stays blank because the album's name is written on the coloured header
  // plate below.
  if (shell.title) shell.title->SetText("");
  auto plate = L::Plate(panel, "HeaderPlate", 0, h * 0.5f - 90, w - 60, 120, {0.5f, 0.7f, 0.4f, 1}, 24);
  view->_headerPlate = plate->handle();
  view->_headerText = SceneObject::HandleOf(L::Label(*plate, "Name", -60, 0, w - 320, 100, 52, {1, 1, 1, 1}));
  view->_albumIndexText = SceneObject::HandleOf(L::Label(*plate, "Page", w * 0.5f - 110, 0, 150, 80, 40, {1, 1, 1, 1}));
  auto grid = FT::Ui(&panel, "Cards");
  FT::Place(*grid, 0, 230, w - 40, 800);
  view->_cardsGrid = grid->handle();
  for (int32_t i = 0; i < kSlots; ++i) {
    // Three columns centred on zero, two rows. With a step of 250 + 36 = 286, slot 3 lands at x =
    // -286, y = -210 and slot 4 at x = 0, y = -210.
    const float x = (static_cast<float>(i % 3) - 1) * (kCardW + 36);
    const float y = i < 3 ? 200 : -210;
    AlbumDialog::AlbumCardButton slot;
    slot.look = L::BuildCard(*grid, "Card" + std::to_string(i), x, y, kCardW, kCardH);
    // A nearly transparent button covers the card. Its name carries the slot number, as in
    // "OpenCard_4", the form that AlbumDialogActionOf and ActionHandler take apart.
    if (SceneObject* root = slot.look.root.get())
      slot.button =
          SceneObject::HandleOf(L::Button(*root, "OpenCard_" + std::to_string(i), "", 0, 0, kCardW, kCardH, {1, 1, 1, 0.01f}));
    view->_cardButtons.push_back(std::move(slot));
  }
  KitStyle style;
  style.barFill = {0.36f, 0.69f, 0.26f, 1};
  ProgressBar* bar = KitLooks::Bar(&panel, {w - 200, 60}, style);
  if (auto* r = bar->gameObject().GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition({0, -250});
  view->_rewardProgressbar = SceneObject::HandleOf(bar);
  // Shared by the prize plate and the prize layer's coin start at the end of this function, so
  // moving the prize moves both.
  const float prizeY = -390;
  auto prize = L::Plate(panel, "Prize", 0, prizeY, w - 100, 150, {0.93f, 0.86f, 0.7f, 1}, 22);
  view->_rewardHintAnchor = prize->handle();
  view->_rewardText = SceneObject::HandleOf(L::Label(*prize, "Reward", 0, 0, w - 140, 120, 38, {0.6f, 0.35f, 0.05f, 1}));
  // A child of the prize plate with the same size, so it covers the reward text when Fill shows it
  // for a finished album.
  auto finished = L::Plate(*prize, "FinishedAlbum", 0, 0, w - 100, 150, {0.98f, 0.8f, 0.2f, 1}, 22);
  L::Label(*finished, "Text", 0, 0, w - 140, 100, 46, L::kInk)->SetText(L::Text("collection_album_complete", "Complete!"));
  view->_finished = finished->handle();
  // The arrows stand in the margins beside the cards, clear of them.
  auto previous = L::Button(panel, "PreviousAlbum", "<", -w * 0.5f + 45, 230, 76, 160, L::kWood, 60);
  view->_previousButton = previous->gameObject().handle();
  auto next = L::Button(panel, "NextAlbum", ">", w * 0.5f - 45, 230, 76, 160, L::kWood, 60);
  view->_nextButton = next->gameObject().handle();
  if (SceneObject* shop = L::FootButtons(shell)) view->_packShopButton = shop->handle();
  // The enlarged card over a shadow; a tap anywhere shrinks it back.
  auto behind = FT::Ui(&panel, "BehindCardLayer");
  FT::Stretch(*behind);
  // The shade covers the page to its rounded edge (a button's own rounding would leave the
  // corners bright) and dims it enough that the card's words read over the prize.
  if (DialogButton* shade = L::Button(*behind, "CloseCard", "", 0, 0, w, h, {0, 0, 0, 0.78f}))
    if (auto* image = shade->gameObject().GetComponent<Platform::Image>()) image->SetCornerRadius(36);
  // The enlarged card is 2.2 times a slot, 550 by 759. Showing and Closing scale it by 1 / 2.2 to
  // match the slot it leaves or returns to, so the three factors must change together.
  view->_bigCard = L::BuildCard(*behind, "BigCard", 0, 180, kCardW * 2.2f, kCardH * 2.2f);
  view->_bigCardName = SceneObject::HandleOf(L::Label(*behind, "BigName", 0, -330, w - 120, 80, 54, {1, 1, 1, 1}));
  view->_bigCardDesc =
      SceneObject::HandleOf(L::Label(*behind, "BigDescription", 0, -450, w - 140, 150, 38, {1, 0.95f, 0.85f, 1}, false));
  view->_behindCardLayer = behind->handle();
  behind->SetActive(false);
  // The album's prize layer; its coin leaves from the prize.
  view->_albumRewardLayer = L::BuildPrizeLayer(shell, "AlbumRewardLayer", 0, {0, prizeY});
  return shell.root;
}

}  // namespace

// Defined here because BuildAlbumDialog is local to this source file. The template is registered
// under the dialog's class name.
void AlbumScreens::RegisterAlbumTemplates() {
  RM::ObjectTemplates::Register("Dialog", AlbumDialog::kClassName, BuildAlbumDialog);
}

std::optional<AlbumDialogActions> AlbumDialogActionOf(const std::string& action) {
  static const std::pair<const char*, AlbumDialogActions> kNames[] = {{"NextAlbum", AlbumDialogActions::NextAlbum},
                                                                      {"PreviousAlbum", AlbumDialogActions::PreviousAlbum},
                                                                      {"OpenCard", AlbumDialogActions::OpenCard},
                                                                      {"OpenPackShop", AlbumDialogActions::OpenPackShop},
                                                                      {"CollectReward", AlbumDialogActions::CollectReward},
                                                                      {"CloseCard", AlbumDialogActions::CloseCard},
                                                                      {"OpenInfoDialog", AlbumDialogActions::OpenInfoDialog}};
  // Text without an underscore is kept whole: find gives npos and substr then runs to the end.
  // "OpenCard_4" is cut to "OpenCard", and the index is read separately by the mediator.
  const std::string name = action.substr(0, action.find('_'));
  for (const auto& [n, value] : kNames)
    if (name == n) return value;
  return std::nullopt;
}

// ---- the dialog ----

void AlbumDialog::OnSetData() {
  // New data puts both overlays away at once, without the closing animation, and lowers their
  // flags with them so that taps are not read as meant for a layer that is gone.
  SetShown(_behindCardLayer, false);
  SetShown(_albumRewardLayer.layer, false);
  isShowingCard_ = false;
  rewardLayerUp_ = false;
  Fill();
}

// Redraws the page from data_ alone and starts no animation, so it can be repeated after each
// change to data_. The slot number doubles as the card's index within the album.
void AlbumDialog::Fill() {
  const Data& d = data_;
  const CollectionViewConfig* config = d.view.get();
  // Without a colour for this album the plate keeps the one it already has; the green given to
  // ParseColor is its fallback value.
  if (SceneObject* plate = _headerPlate.get(); plate && config && d.AlbumIndex < static_cast<int32_t>(config->Colors.size()))
    if (auto* image = plate->GetComponent<Platform::Image>())
      image->SetColor(L::ParseColor(config->Colors[static_cast<size_t>(d.AlbumIndex)], {0.5f, 0.7f, 0.4f, 1}));
  L::SetText(_albumIndexText, std::to_string(d.AlbumIndex + 1) + "/" + std::to_string(d.AllAlbumsCount));
  L::SetText(_headerText, AlbumName(config, d.AlbumIndex));
  // The plate names just the first reward, while the prize layer opened by RewardSequence is given
  // the full list.
  L::SetText(_rewardText, d.Rewards.empty()
                              ? std::string()
                              : L::Text("collection_album_prize", "Prize") + ": " + L::RewardsText({d.Rewards.front()}));
  for (size_t i = 0; i < _cardButtons.size(); ++i) {
    AlbumCardButton& slot = _cardButtons[i];
    // Slots beyond the album's card count are hidden, so an album of four cards leaves slots 4 and
    // 5 unseen.
    const bool used = i < d.CardStatusList.size();
    SetShown(slot.look.root, used);
    if (!used) continue;
    const AlbumCardStatus status = d.CardStatusList[i];
    // A card without a rarity entry is drawn with rarity 0.
    const int32_t rarity = i < d.CardRarities.size() ? static_cast<int32_t>(d.CardRarities[i]) : 0;
    L::FillCard(slot.look, config, CardViewOf(config, d.AlbumIndex, static_cast<int32_t>(i)), rarity);
    // A card won from a pack shows in its album from this page on.
    L::ShowSide(slot.look, status > AlbumCardStatus::None ? L::CardSide::Face : L::CardSide::Empty);
    // The mark covers the statuses strictly between None and Read: the card is owned but has not
    // been looked at enlarged.
    SetShown(slot.look.newTag, status > AlbumCardStatus::None && status < AlbumCardStatus::Read);
    L::SetText(slot.look.note, "");
  }
  SetShown(_previousButton, d.CanGoPrevious);
  SetShown(_nextButton, d.CanGoNext);
  const int32_t total = static_cast<int32_t>(d.CardStatusList.size());
  // Pending cards already show their face but are not counted yet. With five applied cards and one
  // pending out of six, the bar reads 5 of 6 until the pending one is applied.
  const int32_t shown = static_cast<int32_t>(std::count_if(d.CardStatusList.begin(), d.CardStatusList.end(),
                                                           [](AlbumCardStatus s) { return s > AlbumCardStatus::Pending; }));
  if (ProgressBar* bar = _rewardProgressbar.get())
    bar->SetNewValue(total > 0 ? static_cast<float>(shown) / static_cast<float>(total) : 0.f, shown, total);
  // The check on total keeps an empty album, where 0 equals 0, from counting as finished.
  L::ShowFinished(_finished, total > 0 && shown == total);
  SetShown(_packShopButton, !d.HasAllCollectionCards);
}

// Fresh data has to be in place before the base class shows the page and before Opening decides
// whether a prize is due. If Fresh gives nothing, the page shows with the data it had.
void AlbumDialog::Show() {
  if (data_.Fresh)
    if (auto fresh = data_.Fresh()) SetData(std::move(*fresh));
  TypedBaseDialog<AlbumDialogData>::Show();
  routine_.Stop();
  routine_ = StartRoutine(Opening(), "AlbumDialog.Opening");
}

bool AlbumDialog::RewardLayerShown() const { return rewardLayerUp_; }

// Changes the page's copy first and then hands the whole copy to SaveCardsGiven. Nothing is saved
// when no card was pending.
void AlbumDialog::SetPendingToApplied() {
  bool changed = false;
  for (AlbumCardStatus& s : data_.CardStatusList)
    if (s == AlbumCardStatus::Pending) {
      s = AlbumCardStatus::Applied;
      changed = true;
    }
  if (changed && data_.SaveCardsGiven) data_.SaveCardsGiven(data_);
}

// Runs after the page appears and again after each album change. It settles new cards or plays the
// prize, offers the tips, and finally reports that progress has been shown. Input is held
// throughout, except while the prize layer waits for its tap.
Platform::Routine AlbumDialog::Opening() {
  SetWaitingAnimation(true);
  co_await Platform::Until{[this] { return !IsAppearing(); }};
  const auto& s = data_.CardStatusList;
  // A prize is due when at least one card is pending and none is missing. Five read cards and one
  // pending qualify; six read cards do not, nor does a pending card beside an empty slot.
  const bool due = std::find(s.begin(), s.end(), AlbumCardStatus::Pending) != s.end() &&
                   std::find(s.begin(), s.end(), AlbumCardStatus::None) == s.end();
  if (due) {
    // The cards stay pending here until the prize is collected. Applying them earlier would make
    // the test above fail at the next opening, and the prize layer would not come up again.
    co_await RewardSequence();
  } else {
    // No prize is due, so new cards are applied and saved at once, then redrawn to bring the bar
    // up to date.
    SetPendingToApplied();
    Fill();
  }
  // The page's first tip, then its prize's; the page moves on to an album waiting for its prize
  // only once both are known.
  if (!data_.tips.Knows(Knowledge::COLLECTION_ALBUM) && QueueTip(Knowledge::COLLECTION_ALBUM)) co_return;
  if (!data_.tips.Knows(Knowledge::COLLECTION_ALBUM_REWARD) && QueueTip(Knowledge::COLLECTION_ALBUM_REWARD)) co_return;
  SetWaitingAnimation(false);
  // Kept as the last step because the mediator may answer with ChangeAlbum, which stops the
  // routine this runs in.
  if (data_.OnProgressShown) data_.OnProgressShown();
}

bool AlbumDialog::QueueTip(Knowledge knowledge) {
  ActionManager* queue = data_.tips.Actions ? data_.tips.Actions() : nullptr;
  // Without a queue the caller carries on as if the tip were already known, so the page does not
  // wait for something that cannot appear.
  if (!queue) return false;
  // One tip at a time: the one on its way teaches first.
  if (isWaitingHint_) return true;
  // The page holds still until the tip stands; the tip's own touch ends it.
  SetWaitingAnimation(true);
  isWaitingHint_ = true;
  tipHoldsPage_ = true;
  // The tip's callbacks can run after the page has gone, so they go through a handle and check it
  // instead of capturing this.
  const auto self = SceneObject::HandleOf(this);
  // Called both when the tip appears and when it ends. tipHoldsPage_ lets only the first call free
  // the page, so the second cannot cut short a hold that another routine has set since.
  const auto release = [self] {
    AlbumDialog* d = self.get();
    if (!d || !d->tipHoldsPage_) return;
    d->tipHoldsPage_ = false;
    d->SetWaitingAnimation(false);
  };
  ShowTipToTargetData tip;
  tip.tipByKnowledge = knowledge;
  tip.offsetZ = -1;
  tip.IsWaitAppearToHide = true;
  tip.GetHintData = [self, knowledge](const std::string&) {
    const AlbumDialog* d = self.get();
    // A page closed meanwhile points at nothing: the tip waits for the next opening.
    if (!d || d->IsClosed()) return HintData{};
    if (knowledge == Knowledge::COLLECTION_ALBUM)
      return d->_cardButtons.empty()
                 ? HintData{}
                 : HintData{TipTemplates::kCollectionAlbumHint, d->_cardButtons.front().look.root, "collection_album_hint"};
    return HintData{TipTemplates::kCollectionAlbumRewardHint, d->_rewardHintAnchor, "collection_album_reward_hint"};
  };
  tip.AppearedCallback = release;
  // Holds its own copy of KnowledgeWasGot, so the lesson is recorded even if the page has changed
  // its data or closed by then.
  tip.callback = [learn = data_.tips.KnowledgeWasGot](Knowledge k) {
    if (learn) learn(k);
  };
  // Gone (or never shown): the page is free again either way.
  tip.EndedCallback = [self, release] {
    if (AlbumDialog* d = self.get()) d->isWaitingHint_ = false;
    release();
  };
  const char* type = knowledge == Knowledge::COLLECTION_ALBUM ? LearningActionTypes::COLLECTION_ALBUM
                                                              : LearningActionTypes::COLLECTION_ALBUM_REWARD;
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), knowledge, type, Priority::MAJOR));
  return true;
}

// Plays the finished album's prize inside Opening: it raises the layer, waits for the player to
// collect, then stamps the prize plate as complete. Opening continues with its tips only after
// this returns.
Platform::Routine AlbumDialog::RewardSequence() {
  SetWaitingAnimation(true);
  Platform::Log::Info(kAlbumDialogArea, "album " + std::to_string(data_.AlbumIndex) + " is complete: its prize waits");
  // ActionHandler accepts CollectReward only while this flag is up, and the wait further down ends
  // when it drops.
  rewardLayerUp_ = true;
  L::OpenPrizeLayer(_albumRewardLayer,
                    Corvanta::Core::Utils::LocalizeFormat("collection_album_reward_header", "You completed {0}!",
                                                          {AlbumName(data_.view.get(), data_.AlbumIndex)}),
                    L::RewardsText(data_.Rewards));
  // The prize's coin flies into the layer beside it; nothing waits for it to land.
  isWaitingTween_ = L::FlyRewardCoin(_albumRewardLayer, kFlyingCoinTime, [self = SceneObject::HandleOf(this)] {
                      if (AlbumDialog* d = self.get()) d->isWaitingTween_ = false;
                    }) != nullptr;
  co_await Platform::NextFrame{};
  co_await Platform::Seconds{L::kPrizeLayerSeconds};
  // Input has to be free from here on, or the player could not tap the collect button that ends
  // the next wait.
  SetWaitingAnimation(false);
  co_await Platform::Until{[this] { return !rewardLayerUp_; }};
  SetWaitingAnimation(true);
  L::ShowFinished(_finished, true);
  if (SceneObject* f = _finished.get()) {
    // Fill has already shown the finished plate in CollectReward; it is shrunk here so that it can
    // spring up to full size. The 0.4 s wait below outlasts the 0.35 s tween.
    f->transform().SetLocalScale({0.3f, 0.3f, 1});
    Platform::Tweens::Scale(*f, 1.f, 0.35f).SetEase(Platform::Ease::OutBack);
  }
  co_await Platform::Seconds{0.4f};
  SetWaitingAnimation(false);
}

// Updates only the page. The mediator has already made the payment in the record, so
// SaveCardsGiven is not called here, and dropping the flag lets RewardSequence go on.
void AlbumDialog::CollectReward() {
  SetShown(_albumRewardLayer.layer, false);
  rewardLayerUp_ = false;
  // Paid with the cards turned applied in the same write; the page follows.
  for (AlbumCardStatus& s : data_.CardStatusList)
    if (s == AlbumCardStatus::Pending) s = AlbumCardStatus::Applied;
  Fill();
}

// Expects an index that has a slot on the page. Starting it replaces any enlarging or shrinking
// still running in card_.
void AlbumDialog::ShowCard(int32_t cardIndex) {
  card_.Stop();
  card_ = StartRoutine(Showing(cardIndex), "AlbumDialog.ShowCard");
}

// Fills the big card, moves it over its slot at slot size, grows it to the middle and then marks
// the card as read. The read mark comes last, so a card closed before it has finished growing
// stays new.
Platform::Routine AlbumDialog::Showing(int32_t cardIndex) {
  // Raised before the wait for a tip, so that a second tap on a card is ignored from the first
  // moment.
  isShowingCard_ = true;
  SetWaitingAnimation(true);
  // A tip still on its way shows first.
  co_await Platform::Until{[this] { return !isWaitingHint_; }};
  // Set only after the wait. If the card is closed before this, Closing finds -1 and shrinks the
  // big card without flying it to a slot.
  shownCard_ = cardIndex;
  const Data& d = data_;
  const int32_t rarity = cardIndex < static_cast<int32_t>(d.CardRarities.size())
                             ? static_cast<int32_t>(d.CardRarities[static_cast<size_t>(cardIndex)])
                             : 0;
  const CardView* card = CardViewOf(d.view.get(), d.AlbumIndex, cardIndex);
  L::FillCard(_bigCard, d.view.get(), card, rarity);
  L::ShowSide(_bigCard, L::CardSide::Face);
  L::SetText(_bigCardName, card ? L::Text(card->Name_locKey) : std::string());
  L::SetText(_bigCardDesc, card ? L::Text(card->Desc_locKey) : std::string());
  SetShown(_behindCardLayer, true);
  // The card grows out of its slot to the middle.
  if (SceneObject* big = _bigCard.root.get()) {
    // The resting place is read before the card is moved, since it is both the target of the tween
    // and what Closing restores.
    const Platform::Vector3 home = big->transform().localPosition();
    if (SceneObject* slot = _cardButtons[static_cast<size_t>(cardIndex)].look.root.get()) {
      // Slot and big card have different parents, so the start is set in world coordinates while
      // the tween runs back to a local position. At 1 / 2.2 the 550 wide card is 250 wide, just
      // like the slot.
      big->transform().SetPosition(slot->transform().position());
      big->transform().SetLocalScale({1 / 2.2f, 1 / 2.2f, 1});
    }
    Platform::Tweens::Scale(*big, 1.f, kShowSeconds).SetEase(Platform::Ease::OutQuad);
    Platform::Tweens::LocalMove(*big, home, kShowSeconds).SetEase(Platform::Ease::OutQuad);
    homeOfBig_ = home;
  }
  // The extra 0.05 s lets the 0.3 s tweens finish before the card is reported as shown.
  co_await Platform::Seconds{kShowSeconds + 0.05f};
  // This saves the read status in the record. The page's copy is changed separately below,
  // otherwise the next Fill would bring the new mark back.
  if (data_.OnCardEnlargedShown) data_.OnCardEnlargedShown(cardIndex);
  if (cardIndex < static_cast<int32_t>(data_.CardStatusList.size()))
    data_.CardStatusList[static_cast<size_t>(cardIndex)] = AlbumCardStatus::Read;
  SetShown(_cardButtons[static_cast<size_t>(cardIndex)].look.newTag, false);
  SetWaitingAnimation(false);
}

// Does nothing unless a card is up or on its way. Because it shares card_ with ShowCard, it also
// cuts off a card that is still growing.
void AlbumDialog::CloseCard() {
  if (!isShowingCard_) return;
  card_.Stop();
  card_ = StartRoutine(Closing(), "AlbumDialog.CloseCard");
}

Platform::Routine AlbumDialog::Closing() {
  SetWaitingAnimation(true);
  if (SceneObject* big = _bigCard.root.get()) {
    Platform::Tweens::Scale(*big, 1 / 2.2f, kShowSeconds).SetEase(Platform::Ease::InQuad);
    if (shownCard_ >= 0 && shownCard_ < static_cast<int32_t>(_cardButtons.size()))
      if (SceneObject* slot = _cardButtons[static_cast<size_t>(shownCard_)].look.root.get())
        Platform::Tweens::Move(*big, slot->transform().position(), kShowSeconds).SetEase(Platform::Ease::InQuad);
  }
  co_await Platform::Seconds{kShowSeconds + 0.05f};
  // The layer is hidden before the big card returns to its place and full size, so the jump is not
  // seen and the next Showing starts from the right position.
  SetShown(_behindCardLayer, false);
  if (SceneObject* big = _bigCard.root.get()) {
    big->transform().SetLocalPosition(homeOfBig_);
    big->transform().SetLocalScale({1, 1, 1});
  }
  // Lowered only after the shrinking is over, so no other card can be opened during it.
  isShowingCard_ = false;
  shownCard_ = -1;
  // The first card the player has looked at leads to the album's prize.
  if (!data_.tips.Knows(Knowledge::COLLECTION_ALBUM_REWARD) && QueueTip(Knowledge::COLLECTION_ALBUM_REWARD)) co_return;
  SetWaitingAnimation(false);
}

// Takes the new data by value and moves it into the routine, which needs it after its first wait.
// Both routines are stopped first so that neither goes on working with the old album.
void AlbumDialog::ChangeAlbum(bool isRight, Data newData) {
  card_.Stop();
  routine_.Stop();
  routine_ = StartRoutine(Changing(isRight, std::move(newData)), "AlbumDialog.ChangeAlbum");
}

// Slides the old cards out, swaps the data while they are off the page, and slides the new ones in
// from the other side. Going right from x = 0, the grid moves to -1200, jumps to 1200 and returns
// to 0.
Platform::Routine AlbumDialog::Changing(bool isRight, Data newData) {
  SetWaitingAnimation(true);
  SceneObject* grid = _cardsGrid.get();
  const float x0 = grid ? grid->transform().localPosition().x : 0;
  if (grid) Platform::Tweens::LocalMoveX(*grid, x0 + (isRight ? -1200.f : 1200.f), 0.25f).SetEase(Platform::Ease::InQuad);
  co_await Platform::Seconds{0.25f};
  // data_ is replaced directly, not through SetData, so the prize layer and its flag are reset
  // here by hand.
  data_ = std::move(newData);
  SetShown(_albumRewardLayer.layer, false);
  rewardLayerUp_ = false;
  Fill();
  // The handle is asked again after the wait, since the earlier pointer may no longer be valid.
  if (SceneObject* g = _cardsGrid.get()) {
    g->transform().SetLocalPosition({x0 + (isRight ? 1200.f : -1200.f), g->transform().localPosition().y, 0});
    Platform::Tweens::LocalMoveX(*g, x0, 0.25f).SetEase(Platform::Ease::OutQuad);
  }
  co_await Platform::Seconds{0.3f};
  // The new album gets the full opening: its pending cards, prize and tips. This is how one
  // finished album can lead on to the next.
  co_await Opening();
}

// ---- the mediator ----

AlbumDialogMediator::AlbumDialogMediator(std::weak_ptr<CollectionManager> albums, int32_t albumIndex, bool autoShow)
    : albums_(std::move(albums)) {
  AutoShow = autoShow;
  SetAlbum(albumIndex);
}

// Callbacks given to the page capture this together with alive_; once the flag is false they
// return without touching the mediator.
AlbumDialogMediator::~AlbumDialogMediator() { *alive_ = false; }

// Keeps the mediator's index and the reward lookup's index equal. Setting albumIndex_ alone would
// make GetData combine one album's cards with another's prize.
void AlbumDialogMediator::SetAlbum(int32_t index) {
  albumIndex_ = index;
  if (const auto albums = albums_.lock()) albums->AlbumRewards().SetAlbumIndex(index);
}

// Takes a snapshot of the current album from the record and the balance. The page edits its own
// copy of the statuses, and the record changes only through the callbacks or the manager.
AlbumDialogData AlbumDialogMediator::GetData() {
  AlbumDialogData d;
  const auto albums = albums_.lock();
  const CollectionUserData* record = albums ? albums->Record() : nullptr;
  const CollectionBalanceConfig* balance = albums ? albums->Balance() : nullptr;
  // The album must exist in both the record and the balance. Otherwise default data goes back,
  // recognisable by its empty card list.
  if (!record || !balance || albumIndex_ < 0 || albumIndex_ >= static_cast<int32_t>(record->Albums.size()) ||
      albumIndex_ >= static_cast<int32_t>(balance->AlbumBalanceDatas.size()))
    return d;
  d.HasAllCollectionCards = albums->IsAllCardsCollected();
  const auto opened = albums->GetOpenedAlbums();
  // The arrows depend on opened albums only. With albums 0 and 2 opened and 2 on show, previous is
  // offered and next is not.
  d.CanGoPrevious = std::any_of(opened.begin(), opened.end(), [this](int32_t a) { return a < albumIndex_; });
  d.CanGoNext = std::any_of(opened.begin(), opened.end(), [this](int32_t a) { return a > albumIndex_; });
  d.AlbumIndex = albumIndex_;
  d.AllAlbumsCount = static_cast<int32_t>(record->Albums.size());
  d.CardStatusList = record->Albums[static_cast<size_t>(albumIndex_)].Cards;
  d.CardRarities = balance->AlbumBalanceDatas[static_cast<size_t>(albumIndex_)].CardRarities;
  d.Rewards = albums->AlbumRewards().GetRewards();
  std::weak_ptr<CollectionManager> weak = albums_;
  // Captures the manager weakly and not the mediator, so pending cards can still be saved after
  // the mediator is gone.
  d.SaveCardsGiven = [weak](const AlbumDialogData& data) {
    if (const auto a = weak.lock()) a->SaveAppliedCards(data.AlbumIndex, data.CardStatusList);
  };
  std::weak_ptr<bool> alive = alive_;
  d.OnProgressShown = [this, alive] {
    if (auto a = alive.lock(); a && *a) TryShowNextPendingAlbum();
  };
  d.OnCardEnlargedShown = [this, alive](int32_t card) {
    if (auto a = alive.lock(); a && *a) SaveCardRead(card);
  };
  d.tips = AlbumScreens::TipsOf(weak);
  // The test is false for the empty data of the early return above, so a page is not refilled with
  // nothing when the record is unavailable.
  d.Fresh = FreshData([](const AlbumDialogData& fresh) { return !fresh.CardStatusList.empty(); });
  d.view = albums->View();
  return d;
}

// The member keeps the opened dialog's mediator alive after this call returns. A null mediator
// changes nothing, and neither does it refresh the page.
void AlbumDialogMediator::ShowForced(std::shared_ptr<IBaseDialogMediator> mediator, bool refresh) {
  if (!mediator) return;
  if (refresh) UpdateDialogDataAfterForce();
  forced_ = std::move(mediator);
  forced_->ShowForcedDialog();
}

// Card taps are handled first because they need an index. After that, any known action while a
// card is enlarged only closes the card, whichever button it came from.
void AlbumDialogMediator::ActionHandler(const std::string& action) {
  const auto albums = albums_.lock();
  AlbumDialog* view = Dialog();
  if (!albums || !view) return;
  const auto kind = AlbumDialogActionOf(action);
  if (!kind) return;
  if (*kind == AlbumDialogActions::OpenCard) {
    const auto card = AlbumScreens::IndexOf(action, "OpenCard", albums->CardsInAlbumCount(albumIndex_));
    if (!card) {
      Platform::Log::Warning(kAlbumDialogArea, "'" + action + "' names no card of album " + std::to_string(albumIndex_));
      return;
    }
    if (view->IsShowingCard()) return;
    // The status comes from the record, not from the page's copy. Missing and still pending cards
    // are both treated as an empty slot.
    if (albums->GetCardStatus(albumIndex_, *card) > AlbumCardStatus::Pending) {
      view->ShowCard(*card);
      const std::string key = CardKey(albumIndex_, *card);
      albums->SendAnalytics(CollectionAnalytics::TapAlbumCard(albums->Model().currentEventId, albumIndex_, *card,
                                                              static_cast<int32_t>(albums->GetCardRarity(key))));
    } else {
      ShowDialogsOnEmptyCardTap();
    }
    return;
  }
  if (view->IsShowingCard()) {
    view->CloseCard();
    return;
  }
  switch (*kind) {
    case AlbumDialogActions::NextAlbum: NextAlbum(); break;
    case AlbumDialogActions::PreviousAlbum: Previous(); break;
    case AlbumDialogActions::OpenPackShop: ShowForced(AlbumScreens::PackShop(albums), true); break;
    case AlbumDialogActions::CollectReward: {
      // Drops a collect action that arrives while the layer is down, such as a second tap, so the
      // prize is not requested again.
      if (!view->RewardLayerShown()) return;
      const int32_t collected = albumIndex_;
      // The record is paid before the page lets go of the layer, because the sequence that then
      // resumes ends in TryShowNextPendingAlbum, which looks for pending albums there.
      if (!albums->CollectAlbumReward(collected, nullptr))
        Platform::Log::Warning(kAlbumDialogArea, "album " + std::to_string(collected) + " has no prize to pay");
      view->CollectReward();
      break;
    }
    case AlbumDialogActions::OpenInfoDialog:
      info_ = AlbumScreens::Info(albums);
      if (info_) info_->ShowForcedDialog();
      break;
    default: break;
  }
}

// Takes the first opened album above the current one and relies on the list being in ascending
// order: from 2 in {0, 2, 5} it goes to 5. With none above, nothing happens.
void AlbumDialogMediator::NextAlbum() {
  const auto albums = albums_.lock();
  if (!albums) return;
  for (int32_t a : albums->GetOpenedAlbums())
    if (a > albumIndex_) {
      SetAlbum(a);
      if (AlbumDialog* view = Dialog()) view->ChangeAlbum(true, GetData());
      return;
    }
}

// Walks the same ascending list backwards, so from 5 in {0, 2, 5} it reaches 2 before 0.
void AlbumDialogMediator::Previous() {
  const auto albums = albums_.lock();
  if (!albums) return;
  const auto opened = albums->GetOpenedAlbums();
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    if (*it < albumIndex_) {
      SetAlbum(*it);
      if (AlbumDialog* view = Dialog()) view->ChangeAlbum(false, GetData());
      return;
    }
}

void AlbumDialogMediator::TryShowNextPendingAlbum() {
  const auto albums = albums_.lock();
  // Staying put when the first pending album is already on show matters: changing to it would run
  // Opening again, which ends here once more.
  if (!albums || !albums->HasAnyPendingAlbum() || albums->GetFirstPendingAlbum() == albumIndex_) return;
  SetAlbum(albums->GetFirstPendingAlbum());
  // Slides as if going right, even when the pending album has a lower index.
  if (AlbumDialog* view = Dialog()) view->ChangeAlbum(true, GetData());
}

void AlbumDialogMediator::ShowDialogsOnEmptyCardTap() {
  const auto albums = albums_.lock();
  if (!albums) return;
  // The counter starts at 1000, so the very first empty tap shows the info and resets it to 0. The
  // next three taps raise it to 3 and try the shop, and the fourth shows the info again.
  if (infoDialogCounter_ < TAPS_FOR_INFO_SHOW) {
    ++infoDialogCounter_;
    TryShowPackShopIfNoFtue();
    return;
  }
  infoDialogCounter_ = 0;
  std::weak_ptr<bool> alive = alive_;
  // The info's own slot: its closing opens the shop into the other one.
  info_ = AlbumScreens::Info(albums, [this, alive] {
    if (auto a = alive.lock(); a && *a) TryShowPackShopIfNoFtue();
  });
  if (info_) info_->ShowForcedDialog();
}

void AlbumDialogMediator::TryShowPackShopIfNoFtue() {
  const auto albums = albums_.lock();
  // Until the player has this knowledge the shop stays closed, yet the tap has already been
  // counted by the caller.
  if (!albums || !albums->HasKnowledge(Knowledge::COLLECTION_COLLECTION)) return;
  ShowForced(AlbumScreens::PackShop(albums), true);
}

void AlbumDialogMediator::SaveCardRead(int32_t cardIndex) {
  if (const auto albums = albums_.lock()) albums->SetCardStatus(albumIndex_, cardIndex, AlbumCardStatus::Read);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(AlbumDialog)

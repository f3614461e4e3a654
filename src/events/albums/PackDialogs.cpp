/*
 * Plays the opening of an album pack and runs the shop that sells packs, each with a view built in
 * code and a mediator that drives it. For a pack, GetData draws the cards through PackOpening and
 * OnSetData lays them face down. The actions Open and Claim then start two routines in turn: Gifts
 * turns the cards up and brings the collect button, and Collect plays the duplicates' coins and
 * calls back so that the mediator closes the dialog. The mediator asks PackOpening before it
 * starts either one. A purchase in the shop hands its opening straight to a new pack dialog.
 */
#include "events/albums/PackDialogs.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "events/albums/AlbumScreens.h"
#include "events/albums/CollectionConfig.h"
#include "events/albums/CollectionManager.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
namespace L = AlbumLooks;
using Platform::SceneObject;
constexpr const char* kPackDialogsArea = "PackDialog";
// The number of card slots built into the row. The dialog takes the lesser of this and the pack's
// reward count, so a sixth card would get no slot and no animation.
constexpr int32_t kMaxCards = 5;

using L::SetShown;

std::string PackName(const CollectionViewConfig* view, int32_t pack) {
  // Without a view, or for a pack index the view doesn't know, the general name is used instead of
  // an empty title.
  const PackView* p = view ? view->PackByIndex(pack) : nullptr;
  return p ? L::Text(p->Name_locKey) : L::Text("collection_pack", "Album pack");
}

std::string CoinsText(int32_t coins) {
  return "+" + Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(coins) + " " + L::Text("collection_coins", "coins");
}

// The pack in the middle (the tap opens it), the row of cards it holds, the collect button.
std::shared_ptr<SceneObject> BuildPackDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  const L::DialogShell f = L::BuildShell(t, parent, 1000, 1200);
  auto* view = f.root->AddComponent<PackDialog>();
  const float w = f.w, h = f.h;
  if (f.title) view->_packName = SceneObject::HandleOf(f.title);
  auto pack = L::Plate(*f.panel, "Pack", 0, 40, 380, 500, {0.93f, 0.7f, 0.3f, 1}, 30);
  view->_pack = pack->handle();
  L::Plate(*pack, "Ribbon", 0, 0, 380, 70, {0.85f, 0.3f, 0.25f, 1}, 0);
  L::Plate(*pack, "Seal", 0, 0, 120, 120, {0.98f, 0.86f, 0.45f, 1}, 60);
  // Covers the whole pack with an almost transparent button, added last so that it lies over the
  // ribbon and the seal. As a child of the pack it shrinks and hides with it. Its name is the
  // action string that PackDialogMediator::ActionHandler compares, as is "Claim" below, so the two
  // places change together.
  DialogButton* open = L::Button(*pack, "Open", "", 0, 0, 380, 500, {1, 1, 1, 0.01f});
  view->_openButton = SceneObject::HandleOf(open);
  auto tap = FT::Ui(f.panel.get(), "TapToOpen");
  FT::Place(*tap, 0, -h * 0.5f + 230, w - 120, 80);
  // The hint takes no taps itself, so it can't block what lies under it.
  FT::Label(*tap, L::Text("collection_pack_tap", "Tap the pack to open it"), 44, L::kInk, true)->SetRaycastTarget(false);
  view->_tapToOpen = tap->handle();
  auto row = FT::Ui(f.panel.get(), "Cards");
  FT::Place(*row, 0, 60, w - 40, 400);
  view->_cardsRow = row->handle();
  const float cw = 170, ch = 240;
  for (int32_t i = 0; i < kMaxCards; ++i) {
    // Centres five slots with a step of 170 + 14 = 184: x is -368, -184, 0, 184 and 368. OnSetData
    // moves the used ones again with the same step written as 184, so a new card width or gap has
    // to be changed there too.
    const float x = (static_cast<float>(i) - (kMaxCards - 1) * 0.5f) * (cw + 14);
    view->_cardRewardItems.push_back(L::BuildCard(*row, "Card" + std::to_string(i), x, 0, cw, ch));
  }
  // The row and the collect button start hidden; Gifts shows the row once the pack is gone and the
  // button once the cards are turned.
  row->SetActive(false);
  DialogButton* collect =
      L::Button(*f.panel, "Claim", L::Text("collection_pack_collect", "Collect"), 0, -h * 0.5f + 110, 420, 120, L::kGreen, 48);
  view->_collectButton = SceneObject::HandleOf(collect);
  collect->gameObject().SetActive(false);
  return f.root;
}

// One product per pack kind: its name, its card count, its price, and on its other side the least
// count of each rarity.
std::shared_ptr<SceneObject> BuildPackShopDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  const L::DialogShell f = L::BuildShell(t, parent, 1000, 1400);
  auto* view = f.root->AddComponent<PackShopDialog>();
  const float w = f.w, h = f.h;
  if (f.title) f.title->SetText(L::Text("collection_pack_shop_title", "Album packs"));
  const int32_t count = t.Int("products", 3, 1, 5);
  // Shares the width after margins of 30 on both sides and gaps of 20. With a width of 1000 and
  // three products, each is (1000 - 60 - 40) / 3 = 300 wide and the centres below fall at -320, 0
  // and 320.
  const float pw = (w - 60 - 20 * static_cast<float>(count - 1)) / static_cast<float>(count);
  const float ph = h * 0.62f;
  for (int32_t i = 0; i < count; ++i) {
    const float x = -w * 0.5f + 30 + pw * 0.5f + static_cast<float>(i) * (pw + 20);
    PackShopDialog::PackProduct p;
    auto root = L::Plate(*f.panel, ("Product" + std::to_string(i)).c_str(), x, 10, pw, ph, {0.97f, 0.9f, 0.76f, 1}, 24);
    p.root = root->handle();
    p.name = SceneObject::HandleOf(L::Label(*root, "Name", 0, ph * 0.5f - 50, pw - 16, 70, 40, L::kInk));
    auto normal = FT::Ui(root.get(), "Normal");
    FT::Place(*normal, 0, 20, pw, ph - 260);
    p.normalSide = normal->handle();
    auto pack = L::Plate(*normal, "Pack", 0, 40, pw * 0.6f, pw * 0.8f, {0.93f, 0.7f, 0.3f, 1}, 20);
    L::Plate(*pack, "Ribbon", 0, 0, pw * 0.6f, 36, {0.85f, 0.3f, 0.25f, 1}, 0);
    p.cardsAmount = SceneObject::HandleOf(L::Label(*normal, "Cards", 0, -ph * 0.5f + 190, pw - 16, 60, 36, L::kInk));
    auto info = FT::Ui(root.get(), "Info");
    FT::Place(*info, 0, 20, pw, ph - 260);
    p.infoSide = info->handle();
    p.rarityNotGuarantee = SceneObject::HandleOf(L::Label(*info, "NotGuaranteed", 0, 0, pw - 20, 160, 32, L::kInk, false));
    // One label per rarity, lowest index on top, 64 apart: y is 150, 86, 22 and so on. The
    // position is fixed, so a hidden rarity leaves its gap.
    for (int32_t r = 0; r < kAlbumCardRarities; ++r)
      p.rarityCounts.push_back(
          SceneObject::HandleOf(L::Label(*info, "Rarity", 0, 150 - static_cast<float>(r) * 64, pw - 20, 56, 30, L::kInk, false)));
    // Both sides occupy the same place on the product, so only one of them may be active at a
    // time; OpenInfo and CloseInfo switch them as a pair.
    info->SetActive(false);
    p.price = SceneObject::HandleOf(L::Label(*root, "Price", 0, -ph * 0.5f + 150, pw - 16, 60, 40, {0.75f, 0.5f, 0.05f, 1}));
    // The product's index is part of the button's name, which keeps the buttons of different
    // products apart.
    p.buy = SceneObject::HandleOf(L::Button(*root, "Buy_" + std::to_string(i), L::Text("collection_pack_buy", "Buy"), 0,
                                            -ph * 0.5f + 60, pw - 40, 96, L::kGreen, 40));
    view->_products.push_back(std::move(p));
  }
  L::Button(*f.panel, "OpenInfo", L::Text("collection_pack_shop_info", "What is inside?"), -170, -h * 0.5f + 90, 420, 110,
            {0.4f, 0.6f, 0.85f, 1}, 36);
  L::Button(*f.panel, "CLOSE", L::Text("standard_text_close", "Close"), 240, -h * 0.5f + 90, 300, 110, L::kRed, 40);
  return f.root;
}

}  // namespace

void AlbumScreens::RegisterPackTemplates() {
  RM::ObjectTemplates::Register("Dialog", PackDialog::kClassName, BuildPackDialog);
  RM::ObjectTemplates::Register("Dialog", PackShopDialog::kClassName, BuildPackShopDialog);
}

// ---- the pack dialog ----

void PackDialog::OnSetData() {
  // Puts the dialog back to the unopened pack: the pack and hint visible, the cards face down in a
  // hidden row, no collect button. The cards are filled in already here, so that Gifts only has to
  // turn them.
  const Data& d = data();
  L::SetText(_packName, d.packName);
  SetShown(_pack, true);
  SetShown(_tapToOpen, true);
  SetShown(_cardsRow, false);
  ShowCollect(false);
  for (size_t i = 0; i < _cardRewardItems.size(); ++i) {
    L::CardLook& look = _cardRewardItems[i];
    const bool used = i < d.rewards.size();
    SetShown(look.root, used);
    if (!used) continue;
    // The pack's cards stand in the middle of the row, however many it holds.
    if (SceneObject* r = look.root.get())
      if (auto* rect = r->GetComponent<Platform::RectTransform>()) {
        // The centre depends on the number of cards shown: two cards stand at -92 and 92, three at
        // -184, 0 and 184.
        const float shown = static_cast<float>(std::min(d.rewards.size(), _cardRewardItems.size()));
        rect->SetAnchoredPosition({(static_cast<float>(i) - (shown - 1) * 0.5f) * 184, 0});
      }
    const CardView* card = d.view ? d.view->CardByKey(d.rewards[i].Key) : nullptr;
    // The rarities run parallel to the rewards; a card without an entry is drawn with rarity 0.
    L::FillCard(look, d.view.get(), card, i < d.rarities.size() ? d.rarities[i] : 0);
    L::ShowSide(look, L::CardSide::Back);
    SetShown(look.newTag, false);
    L::SetText(look.note, "");
  }
}

void PackDialog::Show() {
  TypedBaseDialog<PackDialogData>::Show();
  routine_.Stop();
  // The bobbing starts only while the pack itself is active, so a dialog whose pack has already
  // been opened doesn't begin it again.
  if (SceneObject* p = _pack.get(); p && p->activeSelf()) routine_ = StartRoutine(PackAppear(), "PackDialog.Appear");
}

Platform::Routine PackDialog::PackAppear() {
  // The pack idles, bobbing, until it is tapped.
  for (;;) {
    // The handle is looked up again after each wait, since the pack may have gone in between. The
    // loop has no end of its own; it runs until routine_ is stopped.
    if (SceneObject* p = _pack.get()) Platform::Tweens::Scale(*p, 1.04f, 0.5f);
    co_await Platform::Seconds{0.5f};
    if (SceneObject* p = _pack.get()) Platform::Tweens::Scale(*p, 1.f, 0.5f);
    co_await Platform::Seconds{0.5f};
  }
}

bool PackDialog::CollectShown() const {
  DialogButton* b = _collectButton.get();
  // Asks for activity in the whole hierarchy, so a button under a hidden parent counts as not
  // shown. The mediator refuses a claim on this answer.
  return b && b->gameObject().activeInHierarchy();
}

void PackDialog::ShowCollect(bool shown) {
  if (DialogButton* b = _collectButton.get()) b->gameObject().SetActive(shown);
}

void PackDialog::ShowGifts(std::vector<int32_t> dupeCoins) {
  // The endless bobbing has to stop first, or it would keep scaling the pack while Gifts shrinks
  // it. The coins are moved into the routine by value because it outlives this call.
  routine_.Stop();
  routine_ = StartRoutine(Gifts(std::move(dupeCoins)), "PackDialog.Gifts");
}

Platform::Routine PackDialog::Gifts(std::vector<int32_t> dupeCoins) {
  // The waiting flag is held from here to the last line of the routine, so a new early exit would
  // have to clear it as well.
  SetWaitingAnimation(true);
  SetShown(_tapToOpen, false);
  if (DialogButton* open = _openButton.get()) open->gameObject().SetActive(false);
  if (SceneObject* p = _pack.get()) {
    Platform::Tweens::Scale(*p, 0.1f, 0.25f).SetEase(Platform::Ease::InQuad);
    co_await Platform::Seconds{0.25f};
    if (SceneObject* again = _pack.get()) again->SetActive(false);
  }
  SetShown(_cardsRow, true);
  const Data& d = data();
  const size_t n = std::min(d.rewards.size(), _cardRewardItems.size());
  // The cards light up together, then turn face up one after another.
  for (size_t i = 0; i < n; ++i)
    if (SceneObject* r = _cardRewardItems[i].root.get()) {
      r->transform().SetLocalScale({0.2f, 0.2f, 1});
      Platform::Tweens::Scale(*r, 1.f, 0.25f).SetEase(Platform::Ease::OutBack);
    }
  co_await Platform::Seconds{0.3f};
  for (size_t i = 0; i < n; ++i) {
    L::CardLook& look = _cardRewardItems[i];
    SceneObject* r = look.root.get();
    if (!r) continue;
    // The turn is a squeeze to a sliver, a swap of sides at the thinnest moment and a widening
    // back. Swapping before the wait would let the player see the picture change.
    Platform::Tweens::Scale(*r, Platform::Vector3{0.02f, 1, 1}, kTurnSeconds);
    co_await Platform::Seconds{kTurnSeconds};
    L::ShowSide(look, L::CardSide::Face);
    if (SceneObject* again = look.root.get()) Platform::Tweens::Scale(*again, 1.f, kTurnSeconds);
    const bool dupe = i < d.dupesList.size() && d.dupesList[i];
    SetShown(look.newTag, !dupe);
    L::SetText(look.note, dupe ? L::Text("collection_card_duplicate", "Duplicate") : std::string());
    co_await Platform::Seconds{kBetweenCards};
  }
  // Kept for Collect, which runs later from another action and shows these amounts. They are
  // stored before the button appears, so a claim can't come ahead of them.
  dupeCoins_ = std::move(dupeCoins);
  ShowCollect(true);
  if (DialogButton* b = _collectButton.get()) {
    b->gameObject().transform().SetLocalScale({0.3f, 0.3f, 1});
    Platform::Tweens::Scale(b->gameObject(), 1.f, 0.25f).SetEase(Platform::Ease::OutBack);
  }
  co_await Platform::Seconds{0.25f};
  SetWaitingAnimation(false);
}

void PackDialog::ApplyCoinsForDupe(std::function<void()> done) {
  // Replaces whatever is left of Gifts, such as its last wait after the button appears. This is
  // only the show: the mediator has already made the claim, and nothing is granted here.
  routine_.Stop();
  routine_ = StartRoutine(Collect(std::move(done)), "PackDialog.Collect");
}

Platform::Routine PackDialog::Collect(std::function<void()> done) {
  isWaitingForDupes_ = true;
  ShowCollect(false);
  const Data& d = data();
  const size_t n = std::min(d.rewards.size(), _cardRewardItems.size());
  // Each duplicate shows the coins it paid, then they fly off it; the new cards turn face down.
  for (size_t i = 0; i < n; ++i) {
    if (i >= d.dupesList.size() || !d.dupesList[i]) continue;
    // The coins are read by card position, not by a count of duplicates, so the list needs a place
    // for new cards too. With duplicates {no, yes} and coins {0, 20}, the second card shows 20; a
    // missing entry shows 0.
    L::SetText(_cardRewardItems[i].note, CoinsText(i < dupeCoins_.size() ? dupeCoins_[i] : 0));
    co_await Platform::Seconds{0.15f};
  }
  co_await Platform::Seconds{0.2f};
  for (size_t i = 0; i < n; ++i) {
    L::CardLook& look = _cardRewardItems[i];
    SceneObject* r = look.root.get();
    if (!r) continue;
    const bool dupe = i < d.dupesList.size() && d.dupesList[i];
    if (dupe) {
      // The note rises by 120 from where it stands while its card shrinks, without a wait between
      // the two; a new card takes the other branch and is turned back the way Gifts turned it up.
      if (Platform::TextLabel* note = look.note.get())
        Platform::Tweens::LocalMoveY(note->gameObject(), note->gameObject().transform().localPosition().y + 120, 0.4f);
      Platform::Tweens::Scale(*r, 0.6f, 0.3f);
    } else {
      SetShown(look.newTag, false);
      Platform::Tweens::Scale(*r, Platform::Vector3{0.02f, 1, 1}, kTurnSeconds);
      co_await Platform::Seconds{kTurnSeconds};
      L::ShowSide(look, L::CardSide::Back);
      if (SceneObject* again = look.root.get()) Platform::Tweens::Scale(*again, 1.f, kTurnSeconds);
    }
    co_await Platform::Seconds{0.1f};
  }
  co_await Platform::Seconds{0.35f};
  // Cleared before the callback, because the callback closes the dialog and IsIgnoringActions
  // refuses actions while the duplicates are playing.
  isWaitingForDupes_ = false;
  if (done) done();
}

void PackDialog::ShowFlyingCards() {
  // The flying cards are built beside the dialog, under its parent, because the mediator closes
  // the dialog right after this call and children of the dialog would go with it. Without a parent
  // there is no flight.
  SceneObject* parent = gameObject().parent();
  if (!parent) return;
  const Data& d = data();
  FlyingAlbumCards* cards = FlyingAlbumCards::Build(*parent, static_cast<int32_t>(d.dupesList.size()));
  cards->gameObject().SetName("FlyingAlbumCardsOverDialogs_" + std::to_string(d.dupesList.size()));
  cards->Init(nullptr, d.dupesList, true);
  cards->ShowFlyAnimation(0.3f, nullptr);
}

// ---- the pack dialog's mediator ----

PackDialogMediator::PackDialogMediator(std::weak_ptr<CollectionManager> albums, std::unique_ptr<PackOpening> opening,
                                       std::function<void()> closed)
    : albums_(std::move(albums)), opening_(std::move(opening)), closed_(std::move(closed)) {}

// The callback given to ApplyCoinsForDupe holds a bare pointer to this mediator and checks this
// flag before using it, as the view's routine may finish after the mediator is gone.
PackDialogMediator::~PackDialogMediator() { *alive_ = false; }

bool PackDialogMediator::Ready() {
  const auto albums = albums_.lock();
  // An opening passed to the constructor is kept; otherwise the first pending pack is taken. Both
  // ways of showing the dialog pass through here, so neither opens one without a pack.
  if (albums && !opening_) opening_ = PackOpening::FirstPending(*albums);
  if (!opening_) Platform::Log::Warning(kPackDialogsArea, "no pack waits: the pack dialog does not open");
  return albums && opening_;
}

void PackDialogMediator::ShowDialog() {
  if (Ready()) BaseDialogMediator::ShowDialog();
}

void PackDialogMediator::ShowForcedDialog() {
  if (Ready()) BaseDialogMediator::ShowForcedDialog();
}

PackDialogData PackDialogMediator::GetData() {
  PackDialogData d;
  const auto albums = albums_.lock();
  if (!albums) return d;
  // The presenters' dialog opens the oldest pack waiting when it shows.
  if (!opening_) opening_ = PackOpening::FirstPending(*albums);
  if (!opening_) return d;
  // Drawn once: a dialog shown again (over a forced one) keeps the pack it shows.
  if (!prepared_) {
    // Has to come before the rewards and duplicates are read below, since it is what draws them.
    opening_->Prepare();
    prepared_ = true;
  }
  d.chestType = opening_->packIndex();
  d.rewards = opening_->Rewards();
  d.dupesList = opening_->Dupes();
  // Adds one rarity per reward in the same order, which is what lets the view use a single index
  // for rewards, duplicates and rarities.
  for (const RewardData& r : d.rewards) d.rarities.push_back(static_cast<int32_t>(albums->GetCardRarity(r.Key)));
  d.view = albums->View();
  d.packName = PackName(d.view.get(), d.chestType);
  d.IsFakeBadge = opening_->isFakeBadge();
  return d;
}

bool PackDialogMediator::IsIgnoringActions() const {
  if (AlbumScreenMediator::IsIgnoringActions()) return true;
  // The first flag covers the coin animation, the second the whole time from an accepted claim on,
  // apart from the moment in which OnClaimAnimFinished closes the dialog.
  return Dialog()->IsWaitingForDupes() || isAlreadyClaiming_;
}

void PackDialogMediator::ActionHandler(const std::string& action) {
  PackDialog* view = Dialog();
  if (!view || !opening_) return;
  if (action == "Open") {
    // Only a pack that has come into view opens, and only once.
    opening_->AppearFinished();
    if (!opening_->Open()) {
      Platform::Log::Warning(kPackDialogsArea, "the pack does not open again");
      return;
    }
    view->ShowGifts(opening_->DupeCoins());
    return;
  }
  if (action == "Claim") {
    // The order matters: while the collect button is hidden the test stops before Claim is called,
    // so a claim that comes while the cards are still turning changes nothing. A refused claim
    // starts no animation either.
    if (!view->CollectShown() || !opening_->Claim()) return;
    isAlreadyClaiming_ = true;
    std::weak_ptr<bool> alive = alive_;
    view->ApplyCoinsForDupe([this, alive] {
      if (auto a = alive.lock(); a && *a) OnClaimAnimFinished();
    });
  }
}

void PackDialogMediator::OnClaimAnimFinished() {
  PackDialog* view = Dialog();
  if (!opening_) return;
  const auto& dupes = opening_->Dupes();
  // The flight needs at least one new card: duplicates {yes, yes} give none, {yes, no} give one.
  const bool anyNew = std::find(dupes.begin(), dupes.end(), false) != dupes.end();
  if (view && opening_->isFakeBadge() && anyNew) view->ShowFlyingCards();
  // The close is the dialog's own "CLOSE", which the claim's lock would ignore.
  isAlreadyClaiming_ = false;
  CloseDialog();
  isAlreadyClaiming_ = true;
  // The callback is moved out and the member cleared, so it runs at most once. It stays the last
  // step, with the function held in a local, because it may lead to this mediator being released.
  if (auto closed = std::move(closed_)) {
    closed_ = nullptr;
    closed();
  }
}

// ---- the shop ----

void PackShopDialog::OnSetData() {
  const Data& d = data();
  for (size_t i = 0; i < _products.size(); ++i) {
    PackProduct& p = _products[i];
    // One index serves as product, price and pack index. Prices decide what is visible: with two
    // prices and three built products the third is hidden, and a price beyond the built products
    // has no place to show.
    const bool used = i < d.shop.Prices.size();
    SetShown(p.root, used);
    if (!used) continue;
    L::SetText(p.name, i < d.names.size() ? d.names[i] : std::string());
    const int32_t cards = i < d.shop.CardsAmounts.size() ? d.shop.CardsAmounts[i] : 0;
    L::SetText(p.cardsAmount,
               Corvanta::Core::Utils::LocalizeFormat("collection_pack_cards", "{0} cards", {std::to_string(cards)}));
    // The label is the price charged, with the coin's sign as every coin price of the game (the
    // word took room enough in some languages to draw the dearer packs' prices tiny).
    L::SetText(p.price, Tillbrook::Utils::StringUtils::ConvertToMoneyFormatWithIconForTextMeshFont(d.shop.Prices[i], true));
    const RarityBox slots = i < d.shop.RarityInfos.size() ? d.shop.RarityInfos[i] : RarityBox{};
    const PackShop::RarityInfo info = PackShop::RarityInfoOf(slots, static_cast<int32_t>(i));
    L::SetText(p.rarityNotGuarantee, info.notGuaranteed ? L::Text("collection_pack_no_guarantee", "Any cards of the album") : "");
    // Both tables are indexed by rarity, so a new rarity needs an entry in each, in the same
    // order.
    static const char* kRarityKeys[] = {"collection_rarity_common", "collection_rarity_uncommon", "collection_rarity_rare",
                                        "collection_rarity_epic", "collection_rarity_legendary"};
    static const char* kRarityNames[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};
    for (size_t r = 0; r < p.rarityCounts.size(); ++r) {
      Platform::TextLabel* l = p.rarityCounts[r].get();
      if (!l) continue;
      const int32_t c = r < info.minimumByRarity.size() ? info.minimumByRarity[r] : 0;
      // A rarity without a minimum is left out. With minimums {0, 0, 2} only the rare line shows,
      // as "at least 2"; a pack without guarantees shows the general sentence instead of these
      // lines.
      const bool shown = !info.notGuaranteed && c > 0;
      l->gameObject().SetActive(shown);
      if (shown)
        l->SetText(L::Text(kRarityKeys[r], kRarityNames[r]) + ": " +
                   Corvanta::Core::Utils::LocalizeFormat("collection_pack_shop_min", "at least {0}", {std::to_string(c)}));
    }
  }
  // New data must not turn an open info side back, so the side is applied again after the products
  // are filled.
  if (infoOpen_) OpenInfo();
}

void PackShopDialog::OpenInfo() {
  infoOpen_ = true;
  for (PackProduct& p : _products) {
    SetShown(p.normalSide, false);
    SetShown(p.infoSide, true);
  }
}

void PackShopDialog::CloseInfo() {
  infoOpen_ = false;
  for (PackProduct& p : _products) {
    SetShown(p.normalSide, true);
    SetShown(p.infoSide, false);
  }
}

PackShopDialogMediator::PackShopDialogMediator(std::weak_ptr<CollectionManager> albums) : albums_(std::move(albums)) {
  // If the manager is already gone, shop_ stays null; GetData then returns empty data and
  // ActionHandler does nothing.
  if (const auto a = albums_.lock()) shop_ = std::make_unique<PackShop>(*a);
}

PackShopDialogMediator::~PackShopDialogMediator() = default;

PackShopDialogData PackShopDialogMediator::GetData() {
  PackShopDialogData d;
  const auto albums = albums_.lock();
  if (!albums || !shop_) return d;
  d.shop = shop_->GetData();
  const auto view = albums->View();
  // The price's position is the pack index, so the names line up with the prices in OnSetData.
  for (size_t i = 0; i < d.shop.Prices.size(); ++i) d.names.push_back(PackName(view.get(), static_cast<int32_t>(i)));
  return d;
}

void PackShopDialogMediator::ActionHandler(const std::string& action) {
  const auto albums = albums_.lock();
  if (!albums || !shop_) return;
  // The shop model handles the action first, and a false answer ends it here. The info state below
  // is therefore read after the model has changed it, and the view only follows.
  if (!shop_->ActionHandler(action)) return;
  if (action == "OpenInfo") {
    if (PackShopDialog* view = Dialog()) {
      if (shop_->isInfoOpen())
        view->OpenInfo();
      else
        view->CloseInfo();
    }
    return;
  }
  // Bought: the shop closes and the bought pack opens at once.
  auto opening = shop_->TakeBought();
  // An accepted action that leaves no bought pack keeps the shop open.
  if (!opening) return;
  CloseDialog();
  // Kept in a member so that the pack's mediator lives on after this function returns, while its
  // dialog is on screen.
  pack_ = AlbumScreens::Pack(albums, std::move(opening));
  if (pack_) pack_->ShowForcedDialog();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PackDialogs)

/*
 * Shows a leaderboard as a scrolling list that reuses its row views. LeaderboardScrollView owns
 * the row data, and its Adapter hands that data to the recycling list, which asks for a holder,
 * binds a row to it and unbinds it again. LeaderboardScrollItemView builds one row's objects once
 * and refills them in SetData at each bind. A change to the rows therefore has to be followed by a
 * Refresh of the list, as SetRows and ChangeItemPlace do.
 */
#include "liveops/kits/leaderboards/LeaderboardListView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuild.h"

namespace Tillbrook::Game {
namespace {

using Platform::SceneObject;
using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;

constexpr Platform::Color kLeaderboardListViewInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kPlate{1.0f, 0.96f, 0.86f, 1};
constexpr Platform::Color kPlayerPlate{0.78f, 0.93f, 0.62f, 1};
constexpr Platform::Color kFrame{0.54f, 0.35f, 0.17f, 1};

// Gold, silver and bronze behind the top three places; a plain disc behind the others.
Platform::Color MedalColor(int32_t medal) {
  switch (medal) {
    case 1: return {0.98f, 0.78f, 0.18f, 1};
    case 2: return {0.75f, 0.77f, 0.8f, 1};
    case 3: return {0.8f, 0.5f, 0.25f, 1};
    default: return {0.9f, 0.84f, 0.7f, 1};
  }
}

Platform::Image* Plate(SceneObject& o, Platform::Color color, float corner, bool raycast) {
  auto* i = o.AddComponent<Platform::Image>();
  i->SetColor(color);
  if (corner > 0) {
    i->SetShape(Platform::SpriteShape::RoundedRectangle);
    i->SetCornerRadius(corner);
  }
  i->SetRaycastTarget(raycast);
  return i;
}

// Labels take no raycasts, so a drag that starts on a text still reaches the list.
Platform::TextLabel* LeaderboardListViewText(SceneObject& o, float size, Platform::Color color, bool bold) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(bold);
  l->SetRaycastTarget(false);
  return l;
}

// Does nothing when the handle yields no label, so a row view whose parts were never built can
// still be filled.
void LeaderboardListViewSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}

std::string LeaderboardListViewTextOf(const Platform::Handle<Platform::TextLabel>& label) {
  const Platform::TextLabel* l = label.get();
  return l ? l->text() : std::string();
}

}  // namespace

// --- one row ---

std::shared_ptr<SceneObject> LeaderboardScrollItemView::Build(
    SceneObject& content, float width, float height, const std::function<LeaderboardScrollItemView*(SceneObject&)>& addView) {
  auto root = Ui(&content, "LeaderboardRow");
  Place(*root, 0, 0, width, height);
  // The caller may attach a view of its own to the root; if it supplies none, the plain view is
  // added. The view sits on the root because the adapter looks for it on the holder itself.
  LeaderboardScrollItemView* view = addView ? addView(*root) : nullptr;
  if (!view) view = root->AddComponent<LeaderboardScrollItemView>();
  auto plate = Ui(root.get(), "Plate");
  // The plate is 8 lower than the row, which leaves a gap between neighbouring plates while the
  // root keeps the full row height.
  Place(*plate, 0, 0, width, height - 8);
  // The plate lets drags through to the list (a row is not a button).
  auto* plateImage = Plate(*plate, kPlate, 18, false);
  plateImage->SetOutline(2, kFrame);
  view->_plateBackImage = SceneObject::HandleOf(plateImage);

  auto place = Ui(plate.get(), "Place");
  Place(*place, -width * 0.5f + 50, 0, 64, 64);
  // A corner radius of 32 on a 64 by 64 square makes a disc.
  view->_medalImage = SceneObject::HandleOf(Plate(*place, MedalColor(0), 32, false));
  view->_placeText = SceneObject::HandleOf(LeaderboardListViewText(*place, 30, kLeaderboardListViewInk, true));

  // The avatar shrinks in low rows so that it stays within the plate: a height of 96 allows at
  // most 76.
  const float side = std::min<float>(kAvatarRectSize, height - 20);
  auto* avatarView = PlayerAvatar::Build(*plate, "Avatar", side);
  Place(avatarView->gameObject(), -width * 0.5f + 50 + 32 + 20 + side * 0.5f, 0, side, side);
  view->_playerAvatar = SceneObject::HandleOf(avatarView);

  const float nameLeft = -width * 0.5f + 50 + 32 + 20 + side + 16;
  const float pointsWidth = 170;
  auto name = Ui(plate.get(), "Name");
  // The name takes what the fixed parts leave, width - 308 - side, so a row has to be wider than
  // 308 + side. With width 640 and side 76, nameLeft is -126 and nameWidth is 256; the name ends
  // at 130, just where the points column begins.
  const float nameWidth = width * 0.5f - pointsWidth - 20 - nameLeft;
  Place(*name, nameLeft + nameWidth * 0.5f, 0, nameWidth, height - 16);
  view->_nameText = SceneObject::HandleOf(LeaderboardListViewText(*name, 32, kLeaderboardListViewInk, false));

  auto points = Ui(plate.get(), "Points");
  Place(*points, width * 0.5f - 20 - pointsWidth * 0.5f, 0, pointsWidth, height - 16);
  view->_starsText = SceneObject::HandleOf(LeaderboardListViewText(*points, 32, kLeaderboardListViewInk, true));

  auto box = Ui(plate.get(), "RewardBox");
  Place(*box, width * 0.5f - pointsWidth - 30, height * 0.25f, 22, 22);
  view->_rewardBoxImage = SceneObject::HandleOf(Plate(*box, {0.93f, 0.62f, 0.12f, 1}, 5, false));
  // The box starts hidden; SetData turns it on for rows that carry a reward.
  box->SetActive(false);
  return root;
}

// Holders are reused for other rows, so each property is set for both cases, player or not and
// reward or not. Setting only the special case would leave the look of the previous row behind.
void LeaderboardScrollItemView::SetData(const LeaderboardItemData& data, const AvatarContextSource& avatars) {
  data_ = data;
  // A hidden row keeps its space in the list, since the adapter's SizeOf gives every row the same
  // height.
  gameObject().SetActive(!data.IsHided);
  LeaderboardPlaceModel place;
  place.numberAlways = true;
  place.SetPlace(data.Place);
  LeaderboardListViewSetText(_placeText, place.text);
  if (Platform::Image* medal = _medalImage.get()) medal->SetColor(MedalColor(place.shownMedal));
  if (Platform::Image* box = _rewardBoxImage.get()) box->gameObject().SetActive(data.HasRewards && data.RewardBoxNumber > 0);
  SetScoreText(FormatLeaderboardPoints(data.Points));
  LeaderboardListViewSetText(_nameText, data.Name);
  if (Platform::TextLabel* name = _nameText.get()) name->SetBold(data.IsPlayer);
  if (Platform::Image* plate = _plateBackImage.get()) {
    plate->SetColor(data.IsPlayer ? kPlayerPlate : kPlate);
    plate->SetOutline(data.IsPlayer ? 5 : 2, kFrame);
  }
  if (LeaderboardAvatarView* avatar = _playerAvatar.get()) {
    PlayerAvatarData a;
    a.IsUser = data.IsPlayer;
    a.AvatarLink = data.Avatar;
    // Only the player's row passes a social id on, so other rows are limited to their avatar link.
    a.SocialId = data.IsPlayer ? data.SocialId : std::string();
    a.PhotoRectSize = kAvatarRectSize;
    a.UserName = data.Name;
    a.Rank = data.Rank;
    // The player's own social picture is fetched by the game's client, as on the map's plate;
    // every other picture comes only through the list's source.
    const bool ownSocial = a.IsUser && a.HasSocialId() && !a.HasAvatarLink();
    // The default context is used only when the list has a source at all; without one the player's
    // picture gets none either.
    avatar->SetData(a, ownSocial && avatars ? AvatarContextSource([] { return PlayerAvatar::DefaultContext(); }) : avatars);
  }
}

void LeaderboardScrollItemView::SetScoreText(const std::string& text) { LeaderboardListViewSetText(_starsText, text); }
std::string LeaderboardScrollItemView::PlaceText() const { return LeaderboardListViewTextOf(_placeText); }
std::string LeaderboardScrollItemView::NameText() const { return LeaderboardListViewTextOf(_nameText); }
std::string LeaderboardScrollItemView::PointsText() const { return LeaderboardListViewTextOf(_starsText); }

// --- the list ---

class LeaderboardScrollView::Adapter : public Platform::RecyclingList::Adapter {
 public:
  // The adapter keeps a plain reference to its view and reads rows, sizes and avatar source from
  // it at each call, so it must not be used after the view is gone.
  explicit Adapter(LeaderboardScrollView& owner) : owner_(owner) {}
  int Count() const override { return static_cast<int>(owner_.rows_.size()); }
  float SizeOf(int) const override { return owner_.rowHeight_; }
  std::shared_ptr<SceneObject> CreateHolder(const std::string&, SceneObject& content) override {
    // A custom builder has to return a holder that carries a LeaderboardScrollItemView, or Bind
    // finds nothing to fill and the row stays as built.
    if (owner_.rowBuilder_) return owner_.rowBuilder_(content, owner_.rowWidth_, owner_.rowHeight_);
    return LeaderboardScrollItemView::Build(content, owner_.rowWidth_, owner_.rowHeight_);
  }
  void Bind(int index, SceneObject& holder) override {
    // Skips an index that no longer matches the rows, which may have been replaced by a shorter
    // list.
    if (index < 0 || index >= Count()) return;
    if (auto* view = holder.GetComponent<LeaderboardScrollItemView>())
      view->SetData(owner_.rows_[static_cast<size_t>(index)], owner_.avatars_);
  }
  void Unbind(int, SceneObject& holder) override {
    if (auto* view = holder.GetComponent<LeaderboardScrollItemView>())
      if (LeaderboardAvatarView* avatar = view->_playerAvatar.get()) avatar->Clear();
  }

 private:
  LeaderboardScrollView& owner_;
};

LeaderboardScrollView* LeaderboardScrollView::Create(SceneObject* parent, Platform::Vector2 size, float rowHeight) {
  auto root = SceneObject::Create("LeaderboardScrollView", parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetSizeDelta(size);
  // The viewport takes the drags that start anywhere over the list, rows included.
  auto* back = root->AddComponent<Platform::Image>();
  back->SetColor({0, 0, 0, 0});
  // Cuts off the parts of rows that reach past the edges of the view.
  root->AddComponent<Platform::RectMask>();
  auto content = SceneObject::Create("Content", root.get());
  auto* contentRect = content->AddComponent<Platform::RectTransform>();
  auto* scroll = root->AddComponent<Platform::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->SetContent(contentRect);
  auto* list = root->AddComponent<Platform::RecyclingList>();
  list->extent = 0;  // no view for a row wholly outside the window
  auto* view = root->AddComponent<LeaderboardScrollView>();
  // A height of zero or less falls back to 96. Both row sizes are set before SetAdapter below,
  // because the adapter reads them from the view.
  view->rowHeight_ = rowHeight > 0 ? rowHeight : 96;
  view->rowWidth_ = size.x;
  view->scroll_ = SceneObject::HandleOf(scroll);
  view->list_ = SceneObject::HandleOf(list);
  view->adapter_ = std::make_shared<Adapter>(*view);
  list->SetAdapter(view->adapter_);
  return view;
}

void LeaderboardScrollView::SetRows(std::vector<LeaderboardItemData> rows) {
  // The data is replaced before the refresh, so the rows bound by it already show the new list.
  rows_ = std::move(rows);
  if (auto* l = list_.get()) l->Refresh();
}

void LeaderboardScrollView::ScrollToRow(int index, float seconds) {
  if (auto* l = list_.get()) l->ScrollToIndex(index, 0, 0.5f, seconds);
}

// Moves a row by swapping it with its neighbour step by step, so the rows it passes each shift by
// one place. Only the order in rows_ changes: each row keeps its own Place value. The view has to
// outlive the routine, which uses rows_ again after every wait.
Platform::Routine LeaderboardScrollView::ChangeItemPlace(int from, int to, float seconds) {
  const int steps = std::abs(to - from);
  // Short moves are capped at 0.25 seconds a step, so they can end early: 2 steps in 1 second take
  // 0.25 each and finish after 0.5, while 5 steps take 0.2 each. Equal positions skip the division
  // by zero.
  const float perStep = steps > 0 ? std::min(seconds / static_cast<float>(steps), 0.25f) : 0;
  int at = from;
  while (at != to) {
    const int next = at + (to > at ? 1 : -1);
    // Read again at each step, because SetRows may replace the rows during the wait; the move
    // stops once either position is out of range.
    const int count = static_cast<int>(rows_.size());
    if (at < 0 || next < 0 || next >= count || at >= count) break;
    std::swap(rows_[static_cast<size_t>(at)], rows_[static_cast<size_t>(next)]);
    // The refresh comes before the scroll, so the list already shows the new order when it moves
    // to the row's new position.
    if (auto* l = list_.get()) l->Refresh();
    ScrollToRow(next, perStep);
    at = next;
    co_await Platform::Seconds{perStep};
  }
}

float LeaderboardScrollView::ScrollOffset() const {
  const auto* l = list_.get();
  return l ? l->ScrollOffset() : 0;
}

std::vector<int> LeaderboardScrollView::RowsInView() const {
  std::vector<int> out;
  const auto* l = list_.get();
  const auto* s = scroll_.get();
  if (!l || !s) return out;
  const float from = l->ScrollOffset(), to = from + s->ViewBounds().height;
  for (int i : l->VisibleIndices()) {
    const float start = l->ItemStart(i);
    // Both comparisons are strict, so a row that only touches an edge is left out. With rows of 96
    // starting at multiples of 96, an offset of 96 and a window of 200, row 0 ends at 96 and is
    // out, while row 3 starts at 288, before 296, and is in.
    if (start < to && start + rowHeight_ > from) out.push_back(i);
  }
  return out;
}

// Gives null for a row that has no holder at the moment. Since holders are reused, the result
// should not be kept across scrolling or a refresh.
LeaderboardScrollItemView* LeaderboardScrollView::ViewOf(int index) const {
  const auto* l = list_.get();
  SceneObject* holder = l ? l->HolderOf(index) : nullptr;
  return holder ? holder->GetComponent<LeaderboardScrollItemView>() : nullptr;
}

Platform::ScrollRect* LeaderboardScrollView::scroll() const { return scroll_.get(); }
Platform::RecyclingList* LeaderboardScrollView::list() const { return list_.get(); }

// Counts the holders the list has created, not its rows, so it shows how far views are being
// reused.
size_t LeaderboardScrollView::CreatedViews() const {
  const auto* l = list_.get();
  return l ? l->createdHolderCount() : 0;
}

}  // namespace Tillbrook::Game

#pragma once
// A leaderboard as a recycling scroll list: only the rows in view (and a small margin) have views,
// every row has the same height, and a row view that scrolls out is filled again for the row that
// scrolls in. The player drags the list; the owner brings a row into view (the player's own).
//
// Each row draws its place (a gold, silver or bronze disc for the top three), the competitor's
// picture, the name and the points, the player's own row on a plate of its own colour. The picture
// is the game's avatar view (accounts/PlayerAvatarView.h): a row asks for its competitor's picture
// when it is bound and gives the request up when it is bound to another row or destroyed.
//
//   auto* list = LeaderboardScrollView::Create(parent, {760, 620}, 96);
//   list->SetAvatarContext(pictures);
//   list->SetRows(rows);
//   list->ScrollToRow(playerIndex);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/PlayerAvatarView.h"
#include "core/BaseComponent.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTypes.h"

namespace Platform {
class Image;
class TextLabel;
class RecyclingList;
class ScrollRect;
}  // namespace Platform

namespace Tillbrook::Game {

// A row's picture is the game's avatar view.
using LeaderboardAvatarView = PlayerAvatar;

// One row of the list (the holder's view).
class LeaderboardScrollItemView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr int32_t kAvatarRectSize = 80;
  Platform::Handle<Platform::TextLabel> _placeText, _nameText, _starsText;
  Platform::Handle<Platform::Image> _plateBackImage, _medalImage, _rewardBoxImage;
  Platform::Handle<LeaderboardAvatarView> _playerAvatar;

  // A row view of the given size under the list's content; `addView` puts a view of a kind of its
  // own on the row (this kind when none).
  static std::shared_ptr<Platform::SceneObject> Build(
      Platform::SceneObject& content, float width, float height,
      const std::function<LeaderboardScrollItemView*(Platform::SceneObject&)>& addView = {});
  virtual void SetData(const LeaderboardItemData& data, const AvatarContextSource& avatars);
  void SetScoreText(const std::string& text);
  const LeaderboardItemData& Data() const { return data_; }
  // What the row's labels show now.
  std::string PlaceText() const;
  std::string NameText() const;
  std::string PointsText() const;
  std::string ClassName() const override { return "LeaderboardScrollItemView"; }

 private:
  LeaderboardItemData data_;
};

class LeaderboardScrollView : public Corvanta::Core::Structure::BaseComponent {
 public:
  // A list of the given size under parent: its viewport (which clips the rows and takes the drags),
  // its scroll view, its content and its recycling list.
  static LeaderboardScrollView* Create(Platform::SceneObject* parent, Platform::Vector2 size, float rowHeight);

  void SetAvatarContext(AvatarContextSource source) { avatars_ = std::move(source); }
  // The rows' views of a board with looks of its own (set before the first rows).
  using RowBuilder = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject& content, float w, float h)>;
  void SetRowBuilder(RowBuilder builder) { rowBuilder_ = std::move(builder); }
  // Replaces every row; the views in sight are filled again.
  void SetRows(std::vector<LeaderboardItemData> rows);
  const std::vector<LeaderboardItemData>& Rows() const { return rows_; }
  // Brings the row into the middle of the view (as far as the list allows), at once or over
  // seconds.
  void ScrollToRow(int index, float seconds = 0);
  // Moves a row from one place of the list to another one step at a time, the list following it,
  // in `seconds` at most (a quarter of a second a step at most); ends with the move.
  Platform::Routine ChangeItemPlace(int from, int to, float seconds);
  // The rows whose views are at least partly inside the viewport, ascending.
  std::vector<int> RowsInView() const;
  // The view of a row while it has one.
  LeaderboardScrollItemView* ViewOf(int index) const;
  // Views made so far (recycled ones count once).
  size_t CreatedViews() const;
  float rowHeight() const { return rowHeight_; }
  float ScrollOffset() const;
  Platform::ScrollRect* scroll() const;
  Platform::RecyclingList* list() const;
  std::string ClassName() const override { return "LeaderboardScrollView"; }

 private:
  class Adapter;
  std::vector<LeaderboardItemData> rows_;
  std::shared_ptr<Adapter> adapter_;
  AvatarContextSource avatars_;
  RowBuilder rowBuilder_;
  float rowHeight_ = 96;
  float rowWidth_ = 760;
  Platform::Handle<Platform::RecyclingList> list_;
  Platform::Handle<Platform::ScrollRect> scroll_;
};

}  // namespace Tillbrook::Game

#pragma once
// The tournament's leaderboard as a strip across the board's screen: a row of plates, the player's
// own among the best competitors, centred on the player. When the player's place has changed since
// the strip last showed it, the player's plate travels from its old slot to its new one, the plates
// it passes step aside one slot each, and the strip follows the plate. Points won on the board fly
// to the player's plate, whose counter counts up as they land. A drag scrolls the strip along its
// rows; while the player's own plate is scrolled out, a copy of it stays pinned at that edge (a tap
// on it brings the strip back to him). A tap on a competitor's plate asks for its place's rewards;
// a tap on the player's own plate, for the whole leaderboard.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// The player's move along the strip, view-free: where each plate stands at a point of the move.
struct StripMove {
  int32_t oldIndex = 0, newIndex = 0;
  // The rows to show from all of them: the scoring competitors, or (with nine or fewer scoring) the
  // ten best-placed; then the player; ordered by place, then by name.
  static std::vector<LeaderboardItemData> RowsToShow(const std::vector<LeaderboardItemData>& all);
  // The player's slot in `rows` now, and where the rows put him with the place and points he was
  // last shown with.
  static StripMove Plan(const std::vector<LeaderboardItemData>& rows, int32_t lastShownPlace, int32_t lastShownPoints);
  bool Moves() const { return oldIndex != newIndex; }
  // The slot (fractional while moving) of the plate of row `index` of the new order at `progress`
  // (0 to 1) of the move.
  float SlotOf(int32_t index, float progress) const;
  // How many plates the player passes (one click each).
  int32_t Passed() const { return oldIndex > newIndex ? oldIndex - newIndex : newIndex - oldIndex; }
};

class BaseTournamentLeaderboard : public Corvanta::Core::Structure::BaseComponent, public Platform::PointerHandler {
 public:
  static constexpr float kPlateWidth = 240, kPlateHeight = 322;
  float _replaceAnimationDuration = 2.0f;
  float _replaceAnimationDelay = 1.0f;

  // The strip across `parent`, `width` wide, its plates scaled to `height`.
  static BaseTournamentLeaderboard* Build(Platform::SceneObject& parent, float y, float width, float height);

  // The rows of the board now, and the place and points the player was last shown with: a move is
  // played when they differ (after `_replaceAnimationDelay`), else the strip just centres on him.
  void Show(const std::vector<LeaderboardItemData>& all, int32_t lastShownPlace, int32_t lastShownPoints);
  // New rows after the player scored: the move from where he is shown to where he is now; raises
  // OnUpdateUserPlaceComplete at the end (at once with nothing new).
  void UpdateLeaderboardPositions(const std::vector<LeaderboardItemData>& all, int32_t lastShownPlace, int32_t lastShownPoints);
  // The points the player's plate shows (counting up towards its row's points as flights land).
  void AddShownPoints(int32_t points);
  int32_t ShownPoints() const { return shownPoints_; }
  // The screen point (canvas units, from the canvas centre) of the player's plate, where flights go.
  Platform::Vector2 PlayerPlateCentre() const;
  void Lock(bool locked) { locked_ = locked; }

  bool IsMoving() const { return moving_; }
  const StripMove& move() const { return move_; }
  int32_t ShownPlayerPlace() const;
  const std::vector<LeaderboardItemData>& rows() const { return rows_; }
  // The player's slot now (fractional while moving).
  float PlayerSlot() const { return move_.SlotOf(move_.newIndex, progress_); }

  // Which pinned plate shows: none while the player's plate is in view.
  enum class Pinned { None, Left, Right };
  Pinned PinnedPlate() const { return pinned_; }
  // How far the strip is scrolled from the player's plate, in plates (negative: towards the first).
  float Scrolled() const { return scroll_; }
  // Scrolls by a number of plates (a drag does it), kept within the rows.
  void ScrollBy(float plates);
  void ScrollToUser() { scroll_ = 0, Layout(); }
  // The plate of row `index` of rows(), and the pinned plates (for taps and looks).
  Platform::SceneObject* PlateObject(size_t index) const;
  Platform::SceneObject* PinnedObject(Pinned side) const;

  // A tap on the strip or on the player's own plate (the whole leaderboard opens over the board).
  Platform::Event<> OnClick;
  // A tap on a competitor's plate: the plate's centre (canvas units, from the canvas centre) and its
  // place, whose rewards are to be shown.
  Platform::Event<Platform::Vector2, int32_t> OnShowPlaceRewardClick;
  Platform::Event<> OnUpdateUserPlaceComplete;
  Platform::Event<> OnReplaceAnimationComplete;

  std::string ClassName() const override { return "BaseTournamentLeaderboard"; }
  uint32_t pointerEvents() const override { return kDrag; }
  void OnBeginDrag(Platform::PointerEventData& d) override;
  void OnDrag(Platform::PointerEventData& d) override;

 protected:
  void Update() override;

 private:
  struct Plate {
    Platform::Handle<Platform::SceneObject> root;
    Platform::Handle<Platform::Image> plate;
    Platform::Handle<Platform::TextLabel> place, name, points;
  };
  void Begin(const std::vector<LeaderboardItemData>& all, int32_t lastShownPlace, int32_t lastShownPoints);
  void Layout();
  Plate& PlateFor(size_t index);
  Plate MakePlate(const std::string& name, Platform::SceneObject* parent);
  void Fill(Plate& plate, const LeaderboardItemData& row);
  void PlateTapped(size_t index);
  void Finish();
  // The pinned plate for where the player's plate stands now.
  void CheckPlayerPosition(float playerX);

  Platform::Handle<Platform::SceneObject> content_;
  float width_ = 1000, scale_ = 1;
  std::vector<Plate> plates_;
  std::vector<LeaderboardItemData> rows_;
  StripMove move_;
  bool moving_ = false, locked_ = false;
  float wait_ = 0, progress_ = 1;
  int32_t shownPoints_ = 0, targetPoints_ = 0;
  int32_t clicks_ = 0;
  float scroll_ = 0, dragStartScroll_ = 0, dragStartX_ = 0;
  Plate left_, right_;
  Pinned pinned_ = Pinned::None;
};

}  // namespace Tillbrook::Game

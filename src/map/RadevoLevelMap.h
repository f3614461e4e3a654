#pragma once
// The level map's view: one wide strip holding a glade view per glade of the map (a shaped area
// with its level steps, each step a round marker: won with its stars, ready, or locked), the path
// from glade to glade, the next and previous map buttons at its ends, and the marker of the level
// the player plays next. Drawn from placeholder shapes; the mover drags it inside a scroll view.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "data/MapRecords.h"
#include "map/GladeViews.h"
#include "map/MapMoveManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

class UserGladeData;
class UserLevelMapData;
class UserLevelStepData;
class UserProfileData;

// The layout numbers of a map strip (canvas units).
struct LevelMapLayout {
  float gladeWidth = 820;
  float gladeHeight = 1040;
  float gladeSpacing = 1000;  // centre to centre
  float margin = 560;         // from each end of the strip to the nearest glade's centre
  float zigzag = 170;         // glades sit alternately above and below the middle
  float stepDiameter = 112;
  float stepSpacing = 150;
  int stepColumns = 5;
  float pathDot = 26;
  float pathDotSpacing = 60;
};

// One glade on the map.
class Glade : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "Glade"; }

  // Builds the glade's look for its record; the first locked glade and the glade to complete next
  // are told apart from the rest.
  void Init(std::shared_ptr<UserGladeData> record, bool isFirstLocked, bool isNextToComplete, int32_t nextLevel,
            const LevelMapLayout& layout);
  void OnStart() {}
  // The centre of the glade in the map's local space (the map's left edge is x = 0).
  Platform::Vector2 GetBounds() const;
  // Whether the glade lies within the view (visibility is kept for the harvest and the particles).
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  void UpdateGladeView(bool forceAppear = false);
  void SetProgress(int32_t value, int32_t total);
  // The bar's move after a star flight; `callback` runs when the plate's clip has ended.
  void SetProgressAnimated(int32_t value, int32_t total, bool showMiddleReward, std::function<void()> callback = {});
  // Where the stars fly to: the star of the glade's progress plate.
  Platform::SceneObject* GetStarsTarget() const;
  void SetLocked(bool locked);
  // The lock and progress views (none before Init).
  GladeStateContainer* StateContainer() const { return stateContainer_.get(); }
  // The star count of the glade's mid-way story point (half the target unless set).
  int32_t MiddleNarrativePointStarsAmount() const;
  void SetMiddleNarrativeStarsAmount(int32_t stars) { middleNarrativeStarsAmount_ = stars; }
  // Whether the stars just added took the glade over its mid-way point (or its middle reward is due).
  bool IsReachMiddleAfterAddedStars(int32_t starsAdded) const;
  // Where story tips point: the glade's centre in world space.
  Platform::Vector3 SpotlightTarget() const;

  const std::shared_ptr<UserGladeData>& record() const { return record_; }
  int32_t Id() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  // The free ground of the glade between its lowest row of steps and its progress plate, in the
  // glade's own units from its centre: {bottom, top} (the ground under the steps without a plate).
  Platform::Vector2 GroundUnderTheSteps() const;
  // The step marker of a level of this glade (none when the level is not on it).
  Platform::RectTransform* StepMarker(int32_t level) const;
  std::string ProgressText() const;
  // How the step of a level shows (locked when the level is not on this glade).
  StepButtonState StepStateOf(int32_t level) const;
  bool isNextToComplete() const { return isNextToComplete_; }
  // The title and the lock's text in the language shown now.
  void RefreshTexts();
  // A tap on a locked step shows for a while what unlocks it; the note shown (empty when none).
  void ShowLockedNote(int32_t level);
  std::string LockedNote() const;

 private:
  std::string LockedNoteText() const;
  int32_t nextLevel_ = 0;
  Platform::Handle<Platform::SceneObject> lockedNote_;
  Platform::RoutineHandle note_;
  std::shared_ptr<UserGladeData> record_;
  Platform::Handle<GladeStateContainer> stateContainer_;
  int32_t middleNarrativeStarsAmount_ = -1;
  Platform::Handle<Platform::Image> area_;
  Platform::Handle<Platform::TextLabel> title_;
  std::vector<std::pair<int32_t, Platform::Handle<Platform::RectTransform>>> steps_;
  std::vector<std::pair<int32_t, StepButtonState>> states_;
  int32_t id_ = 0;
  bool visible_ = false;
  bool locked_ = false;
  bool isNextToComplete_ = false;
};

class RadevoLevelMap : public Corvanta::Core::Structure::BaseComponent, public ILevelMap {
 public:
  static constexpr const char* kAssetType = "Map";
  std::string ClassName() const override { return "RadevoLevelMap"; }

  int32_t Id = 1;
  std::vector<Platform::Handle<Glade>> Glades;
  Platform::Handle<Platform::Button> buttonNext;
  Platform::Handle<Platform::Button> buttonPrevious;
  Platform::Event<> ButtonNextClicked;
  Platform::Event<> ButtonPreviousClicked;

  // Makes the (empty) strip of map `id` under `parent` (the scroll view's viewport); its pivot is
  // its left edge. The map template's builder calls it with the template's layout numbers.
  static RadevoLevelMap* Create(Platform::SceneObject& parent, const std::string& name, int32_t id,
                                const LevelMapLayout& layout = {});

  // The first time: one glade view per glade of the record, the path, the buttons and the
  // next-level marker. Every time: locks and unlocks the glade records by the last completed glade
  // and builds each glade's look.
  void Init(std::shared_ptr<UserLevelMapData> userLevelMapData, std::shared_ptr<UserProfileData> profile,
            Platform::Camera* camera, int32_t amountLevelMaps);
  void Show();
  // Refreshes which glades lie within the view; done once the map is shown.
  void UpdateGladesVisibility() override;
  void UpdateGladeView(Glade* glade, bool forceAppear);
  void SetGladeProgress(int32_t gladeId, int32_t value, int32_t total);
  void SetGladeLocked(int32_t gladeId, bool locked);
  Platform::RectTransform* GetRectTransform() const override { return rectTransform_.get(); }
  Platform::RectTransform* GetParentRectTransform() const override { return rectParentTransform_.get(); }
  void Destroy();
  // The glades' titles and locks and the buttons to the next and previous maps, in the language
  // shown now.
  void RefreshTexts();

  Glade* GladeById(int32_t gladeId) const;
  // The glade that holds the step of a level; none when the level is on another map.
  Glade* GladeOfLevel(int32_t level) const;
  // The marker of the level played next (moved onto its step), and the level it stands on.
  Platform::RectTransform* NextLevelMarker() const { return nextLevelMarker_.get(); }
  int32_t NextLevel() const { return nextLevel_; }
  int32_t LastCompletedGladeId() const { return lastCompletedGladeId_; }
  const LevelMapLayout& layout() const { return layout_; }
  size_t VisibleGladesCount() const;

 private:
  void Build(const UserLevelMapData& map);
  void PlaceNextLevelMarker();

  LevelMapLayout layout_;
  Platform::Handle<Platform::RectTransform> rectTransform_;
  Platform::Handle<Platform::RectTransform> rectParentTransform_;
  Platform::Handle<Platform::RectTransform> nextLevelMarker_;
  std::shared_ptr<UserLevelMapData> mapData_;
  std::shared_ptr<UserProfileData> profile_;
  int32_t lastCompletedGladeId_ = 0;
  int32_t nextLevel_ = 0;
  bool shown_ = false;
  bool built_ = false;
};

}  // namespace Tillbrook::Game

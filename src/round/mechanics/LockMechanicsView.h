#pragma once
// The lock mechanic on the round's table: one area view per locked area (its bounds over the cards
// it holds, drawn from the model's place and size) with one view per lock (the condition it asks
// for). The areas are made hidden; after the level start each area appears and its locks follow
// one by one (0.1 s apart, real time), then a pause of 0.3 s, and the entrance ends once every area
// has finished (at once for a mechanic without areas). Afterwards the bounds show exactly while the
// area is closed and each lock while it is closed: an undo that closes them shows them again.
#include <functional>
#include <memory>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/mechanics/BaseMechanicsView.h"

namespace Tillbrook::Game {

class LockMechanicsView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "LockMechanicsView";
  static constexpr float DELAY_BETWEEN_LOCKS = 0.1f;
  static constexpr float POST_LOCKS_APPEAR_PAUSE = 0.3f;
  static constexpr float kDefaultWidth = 5.2f;
  static constexpr float kDefaultHeight = 3.5f;

  std::string ClassName() const override { return "LockMechanicsView"; }

  // A new view object under the parent (the "LockMechanicsView" template).
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);

  void SetModel(std::shared_ptr<BaseMechanicsModel> model) override;
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override;
  void Hide() override;
  void ShowLoseAnimation() override;
  void Destroy() override;

  struct LockView {
    std::shared_ptr<LockModel> model;
    Platform::Handle<Platform::SceneObject> object;
    bool appeared = false;
  };
  struct AreaView {
    std::shared_ptr<LockedAreaModel> model;
    Platform::Handle<Platform::SceneObject> object;
    Platform::Handle<Platform::SceneObject> bounds;
    std::vector<LockView> locks;
    bool appeared = false;
  };
  const std::vector<AreaView>& Areas() const { return areas_; }

 protected:
  void Update() override;
  // The view of one area, hidden with its locks until the entrance shows them (the level editor's
  // view shows them at once).
  virtual void AddAreaView(const std::shared_ptr<LockedAreaModel>& area);
  std::vector<AreaView> areas_;

 private:
  Platform::Routine AppearArea(size_t index, std::function<void()> done);

  PartsCompletion entrance_;
};

}  // namespace Tillbrook::Game

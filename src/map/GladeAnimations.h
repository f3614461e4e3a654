#pragma once
// The glade's steps of the map's queue: the focus on a glade, its unlock, its progress bar moving,
// its middle reward and its completion. Each completes once: through the view's clip end, or at once
// when the glade or its views are missing, so the queue always moves on.
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class ClipPlayer;
}

namespace Tillbrook::Game {

class Glade;
class MapMoveManager;

class GladeFocusAnimation : public BaseAnimation {
 public:
  GladeFocusAnimation(Platform::Handle<Glade> glade, MapMoveManager* mover) : glade_(std::move(glade)), mover_(mover) {}
  std::string_view ClassName() const override { return "GladeFocusAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<Glade> glade_;
  MapMoveManager* mover_;
};

class GladeUnlockAnimation : public BaseAnimation {
 public:
  struct Data {
    // The extra clip of the map played with the unlock (its name on its player); may be absent.
    std::string additionalClip;
    Platform::Handle<Platform::ClipPlayer> AdditionaAnimation;
    Platform::Handle<Tillbrook::Game::Glade> Glade;
    std::function<void()> onDone;
  };
  explicit GladeUnlockAnimation(Data data) : data_(std::move(data)) {}
  std::string_view ClassName() const override { return "GladeUnlockAnimation"; }
  void OnInitialStart() override;

 private:
  Data data_;
};

class GladeProgressAnimation : public BaseAnimation {
 public:
  struct Data {
    Platform::Handle<Glade> CurrentGlade;
    double GladeProgressDiffToShow = 0;
  };
  explicit GladeProgressAnimation(Data data) : data_(std::move(data)) {}
  std::string_view ClassName() const override { return "GladeProgressAnimation"; }
  void OnInitialStart() override;

 private:
  Data data_;
};

class GladeMiddleRewardAnimation : public BaseAnimation {
 public:
  explicit GladeMiddleRewardAnimation(Platform::Handle<Glade> glade) : glade_(std::move(glade)) {}
  std::string_view ClassName() const override { return "GladeMiddleRewardAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<Glade> glade_;
};

class GladeCompleteAnimation : public BaseAnimation {
 public:
  struct Data {
    Platform::Handle<Glade> CurrentGlade;
  };
  explicit GladeCompleteAnimation(Data data) : data_(std::move(data)) {}
  std::string_view ClassName() const override { return "GladeCompleteAnimation"; }
  void OnInitialStart() override;

 private:
  Data data_;
};

}  // namespace Tillbrook::Game

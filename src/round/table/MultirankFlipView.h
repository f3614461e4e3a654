#pragma once
// The flip of a multirank card's rank on its face: the new rank unfolds over the rank the face
// still shows; an undo, whose rank shows at once, folds the undone rank away over it. Steps that
// follow each other quickly flip on their own; the card redraws its
// face once the last flip has ended. Without the card looks drawn (headless) the flips still take
// their time, so the face changes when it would on screen.
#include <memory>
#include <vector>

#include "game/table/Cards.h"
#include "platform/anim/Tween.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class MultirankFlipView : public Platform::Component {
 public:
  // Shorter than the quickest move (a draw's 0.35 s): the face shows its rank by the time the
  // player can move again.
  static constexpr float kFlipSeconds = 0.3f;
  static constexpr float kUndoSeconds = 0.15f;
  // Above the card's own face and badge.
  static constexpr int kOrder = 20;

  std::string ClassName() const override { return "MultirankFlipView"; }

  void Bind(const std::shared_ptr<MultirankCard>& card);
  int32_t Playing() const { return static_cast<int32_t>(running_.size()); }

 protected:
  void OnDestroy() override;

 private:
  struct Running {
    Platform::Tween tween;
    Platform::Handle<Platform::SceneObject> from;
    Platform::Handle<Platform::SceneObject> to;
  };

  void Play(const MultirankCard::Flip& flip);
  void End(size_t id);

  std::weak_ptr<MultirankCard> card_;
  Platform::HandlerId handler_ = 0;
  std::vector<std::pair<size_t, Running>> running_;
  size_t next_ = 0;
};

}  // namespace Tillbrook::Game

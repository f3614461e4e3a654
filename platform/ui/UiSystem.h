#pragma once
// The UI side of one engine: input, the event system, and the layout pass that places root canvases
// for the screen and lays out rectangles and layout groups once a frame after the late updates
// (headless too, so code that reads UI positions finds them laid out), and again before any frame
// is collected for drawing, a screenshot or a raycast.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace Platform {

class Engine;
class Canvas;
class LayoutGroup;
class SceneObject;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  static UiSystem& Get(Engine& engine);
  static UiSystem* Find(Engine& engine);

  Input& input() { return input_; }
  EventSystem& events() { return events_; }

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // Lays every root canvas out now.
  void Layout();
  // Lays out one subtree (rectangles and layout groups).
  static void LayoutTree(SceneObject& root);

 private:
  Engine& engine_;
  Input input_;
  EventSystem events_;
  std::vector<Canvas*> canvases_;
  Subscription inputPhase_;
  Subscription lateFrame_;
  Subscription beforeCollect_;
  bool laying_ = false;
  // The last pass changed nothing, at this scene state and screen size.
  bool settled_ = false;
  uint64_t settledEpoch_ = 0;
  int settledWidth_ = 0, settledHeight_ = 0;
  // The layout groups the last pass ran, with the stamps of their settings then.
  std::vector<std::pair<LayoutGroup*, uint64_t>> groupStamps_;
};

}  // namespace Platform

#pragma once
// A scroll list that keeps only the holders it shows: items of several types and sizes come from an
// adapter; a holder that scrolls out goes back to its type's pool and is bound to the next item of
// that type that scrolls in. Sits on the object of a ScrollRect and uses its content and viewport
// (vertical or horizontal, as the scroll view is).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

class ScrollRect;
class RectTransform;

class RecyclingList : public Component {
 public:
  class Adapter {
   public:
    virtual ~Adapter() = default;
    virtual int Count() const = 0;
    virtual std::string TypeOf(int index) const { return "item"; }
    // Size along the scroll axis, in canvas units.
    virtual float SizeOf(int index) const = 0;
    // Makes a new holder of a type under content (the list gives it its rectangle).
    virtual std::shared_ptr<SceneObject> CreateHolder(const std::string& type, SceneObject& content) = 0;
    virtual void Bind(int index, SceneObject& holder) = 0;
    virtual void Unbind(int index, SceneObject& holder) {}
  };

  std::string ClassName() const override { return "RecyclingList"; }

  void SetAdapter(std::shared_ptr<Adapter> adapter);
  // The item count or sizes changed: everything is placed and bound again.
  void Refresh();
  // Brings an item into view: pivot 0 puts its start at the viewport's start (top or left), 1 its end
  // at the viewport's end, 0.5 centres it; offset shifts it further in. duration > 0 scrolls there
  // smoothly (real time).
  void ScrollToIndex(int index, float offset = 0, float pivot = 0, float duration = 0);
  bool scrolling() const { return animating_; }

  float spacing = 0;
  float paddingStart = 0, paddingEnd = 0;
  float extent = 50;  // canvas units beyond the viewport that are kept bound

  // Indices with a holder now, ascending.
  std::vector<int> VisibleIndices() const;
  SceneObject* HolderOf(int index) const;
  size_t createdHolderCount() const { return created_; }
  // How far the content is scrolled from its start, in canvas units.
  float ScrollOffset() const;
  float ContentLength() const;
  float ItemStart(int index) const;

  Event<int, SceneObject&> itemBound;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Holder {
    Handle<SceneObject> object;
    std::string type;
  };
  bool Vertical() const;
  float ViewLength() const;
  void SetScrollOffset(float offset);
  void UpdateVisible();
  void Release(int index, Holder& h);

  Handle<ScrollRect> scroll_;
  std::shared_ptr<Adapter> adapter_;
  std::vector<float> starts_, sizes_;
  std::map<int, Holder> active_;
  std::map<std::string, std::vector<Handle<SceneObject>>> pools_;
  size_t created_ = 0;
  Subscription scrolled_;
  bool animating_ = false;
  float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animDuration_ = 0;
  bool updating_ = false;
};

}  // namespace Platform

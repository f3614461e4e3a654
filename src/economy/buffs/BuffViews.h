#pragma once
// The small views of a buff: the time it has left (a text refreshed once a second while the buff
// runs, keeping its last text after the end) and an indicator that shows one object while the buff
// runs and another while it does not.
#include <memory>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class BuffsManager;
struct BuffViewData;

// The mark of a store product that starts a buff: the kind's view and the buff's length. With a
// second view (the no-ads mark) the two take turns every 3 s.
class BuffMarkView : public Platform::Component {
 public:
  static constexpr float kTurnSeconds = 3.0f;
  std::string ClassName() const override { return "BuffMarkView"; }
  Platform::Handle<Platform::TextLabel> timer;
  Platform::Handle<Platform::SceneObject> doubleGemsBuffView, FreeSpinBuffView, harvestBuffView, _noAdsView;

  void SetBuff(const BuffViewData& data, bool isAdsDisablerAvailable);
  void Show();
  void OnEnable() override { Show(); }
  // The views that take turns, and the one shown now.
  const std::vector<Platform::Handle<Platform::SceneObject>>& views() const { return _views; }
  size_t cursor() const { return _cursor; }

 private:
  Platform::Routine TakeTurns();
  void Add(const Platform::Handle<Platform::SceneObject>& view);
  std::vector<Platform::Handle<Platform::SceneObject>> _views;
  size_t _cursor = 0;
  Platform::RoutineHandle routine_;
};

class BuffTimerRemainView : public Platform::Component {
 public:
  std::string ClassName() const override { return "BuffTimerRemainView"; }
  void Bind(BuffsManager* buffs, BuffType type, Platform::Handle<Platform::TextLabel> text);
  void OnEnable() override;
  void OnDisable() override;
  // One refresh: the time left of a running buff; the text stays as it is otherwise.
  void Refresh();

 private:
  Platform::Routine Updates();

  Platform::Handle<BuffsManager> _buffsManager;
  BuffType _buffType = BuffType::None;
  Platform::Handle<Platform::TextLabel> _timerText;
  Platform::RoutineHandle routine_;
};

class BuffSimpleIndicatorView : public Platform::Component {
 public:
  std::string ClassName() const override { return "BuffSimpleIndicatorView"; }
  // Shows the state the buff has now and follows its changes.
  void Bind(BuffsManager* buffs, BuffType type, Platform::Handle<Platform::SceneObject> activeState,
            Platform::Handle<Platform::SceneObject> notActiveState);
  void OnDestroy() override { Unsubscribe(); }

 protected:
  virtual void Subscribe();
  virtual void Unsubscribe();

 private:
  void Show(bool active);

  Platform::Handle<BuffsManager> _buffsManager;
  BuffType _buffType = BuffType::None;
  Platform::Handle<Platform::SceneObject> _buffActiveState;
  Platform::Handle<Platform::SceneObject> _buffNotActiveState;
  Platform::HandlerId listener_ = 0;
};

}  // namespace Tillbrook::Game

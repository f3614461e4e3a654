#pragma once
// The small views of a buff: the time it has left (a text refreshed once a second while the buff
// runs, keeping its last text after the end), an indicator that shows one object while the buff
// runs and another while it does not, a sticker that appears while the buff may run or runs, and
// the base of the presenters through which a buff shows its dialog or its sticker when a screen opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class BuffsManager;
struct BuffViewData;

// The mark of a store product that starts a buff: the kind's view and the buff's length. With a
// second view (another kind, the no-ads mark) they take turns every 3 s.
class BuffMarkView : public Platform::Component {
 public:
  static constexpr float kTurnSeconds = 3.0f;
  std::string ClassName() const override { return "BuffMarkView"; }
  Platform::Handle<Platform::TextLabel> timer;
  Platform::Handle<Platform::SceneObject> doubleGemsBuffView, FreeSpinBuffView, harvestBuffView, noAdsView_;

  void SetBuff(const BuffViewData& data, bool isAdsDisablerAvailable);
  // One more kind the product starts: its view takes turns with the others (the length shown stays
  // the first kind's).
  void AddKind(BuffType type);
  void Show();
  void OnEnable() override { Show(); }
  // The views that take turns, and the one shown now.
  const std::vector<Platform::Handle<Platform::SceneObject>>& views() const { return views_; }
  size_t cursor() const { return cursor_; }

 private:
  Platform::Routine TakeTurns();
  void Add(const Platform::Handle<Platform::SceneObject>& view);
  std::vector<Platform::Handle<Platform::SceneObject>> views_;
  size_t cursor_ = 0;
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

  Platform::Handle<BuffsManager> buffsManager_;
  BuffType buffType_ = BuffType::None;
  Platform::Handle<Platform::TextLabel> timerText_;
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

  Platform::Handle<BuffsManager> buffsManager_;
  BuffType buffType_ = BuffType::None;
  Platform::Handle<Platform::SceneObject> buffActiveState_;
  Platform::Handle<Platform::SceneObject> buffNotActiveState_;
  Platform::HandlerId listener_ = 0;
};

// A sticker of a buff: hidden (its hidden state) while the buff may be bought, appeared (its
// appeared state) while it runs, away while neither. Its clips ("Appear", "AppearForced", "Hide",
// "HideForced") are timed by the sticker itself (the placeholder looks carry no clip player); the
// forced ones end at once.
class BuffStickerAnimationView : public Platform::Component {
 public:
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* APPEAR_FORCED = "AppearForced";
  static constexpr const char* HIDE = "Hide";
  static constexpr const char* HIDE_FORCED = "HideForced";
  static constexpr float kClipSeconds = 0.35f;

  Platform::Handle<Platform::SceneObject> hiddenState, appearedState;

  void Bind(BuffsManager* buffs, BuffType type);
  BuffType buffType() const { return buffType_; }
  void OnEnable() override;
  void UpdateVisibility(bool isVisible, bool isActive, bool withAnimation);
  void PlayAnimation(const std::string& clip);
  void SetActive(bool isActive, bool isBuffActive);
  const std::string& PlayingClip() const { return clip_; }
  // Raised when a clip has played (or the state was set without one).
  Platform::Event<BuffStickerAnimationView*> AnimationCompleteEvent;
  std::string ClassName() const override { return "BuffStickerAnimationView"; }

 protected:
  void Update() override;

 private:
  void ShowStates(bool isBuffActive);
  Platform::Handle<BuffsManager> buffsManager_;
  BuffType buffType_ = BuffType::None;
  std::string clip_;
  float clipTime_ = 0;
};

// The base of a buff's presenters queued when a screen opens: it shows at most once in its life,
// by itself, when it has something to show.
class BuffPresenterBase : public BasePresenterWithAutoshow {
 public:
  explicit BuffPresenterBase(BuffsManager* buffs);
  void RequestToShow(std::function<void()>) override {}
  void Destroy() override {}
  virtual BuffType buffType_() const = 0;

 protected:
  BuffsManager* buffs() const { return buffsManager_.get(); }

 private:
  Platform::Handle<BuffsManager> buffsManager_;
};

}  // namespace Tillbrook::Game

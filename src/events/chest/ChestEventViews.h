#pragma once
// The chest as the player sees it: beside the map's play button a chest with its countdown and the
// keys it has, and, once the keys are in, the pick-a-card dialog: face-down cards, one per
// configured reward; whatever card is tapped shows the reward fixed before the dialog opened, the
// others show the remaining rewards. Drawn in code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class ActionManager;
class ChestEventManager;
class RadevoLevelMapHUD;

struct ChestEventRewardDialogData {
  bool IsFirstShow = true;
  // The configured rewards, one face-down card each (the fixed reward among them).
  std::vector<ChestRewardData> Rewards;
  ChestRewardData CurrentReward;
  // Called with the other cards' rewards in their order and the picked card's place.
  std::function<void(const std::vector<ChestRewardData>&, int32_t)> SelectionCallback;
  int32_t LastSelectedCardId = -1;
  bool IsCardAlreadySelected = false;
};

class ChestEventRewardDialog : public TypedBaseDialog<ChestEventRewardDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "ChestEventRewardDialog";
  static constexpr int32_t kMaxCards = 6;
  std::string ClassName() const override { return kClassName; }
  // The card `index` is tapped (ignored before the cards are dealt and after a pick).
  void OnCardClick(int32_t index);
  // What each card shows now ("" while it lies face down), and whether the collect button shows.
  std::vector<std::string> CardTexts() const;
  bool IsCollectShown() const;
  int32_t SelectedCard() const { return selected_; }
  Platform::Vector3 CoinsRewardPosition() const override;

  Platform::Handle<Platform::SceneObject> _cards[kMaxCards];
  Platform::Handle<Platform::TextLabel> _cardTexts[kMaxCards];
  Platform::Handle<Platform::SceneObject> _buttonCollect;
  // The text of a reward on its card: "{count}" for coins, "x{count}" otherwise, with its kind.
  static std::string RewardText(const ChestRewardData& reward);

 protected:
  void OnSetData() override;

 private:
  void ChooseCard(int32_t index);
  std::vector<ChestRewardData> _shuffledRewards;
  int32_t selected_ = -1;
  bool interactive_ = false;
};

class ChestEventRewardDialogMediator : public BaseDialogMediator<ChestEventRewardDialog, ChestEventRewardDialogData> {
 public:
  explicit ChestEventRewardDialogMediator(std::weak_ptr<ChestEventManager> manager);
  void ActionHandler(const std::string& action) override;

 protected:
  ChestEventRewardDialogData GetData() override;

 private:
  std::weak_ptr<ChestEventManager> manager_;
  bool collected_ = false;
};

// The chest beside the play button, with its countdown (shown only while the map is on screen).
class ChestEventView : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "ChestEventView"; }
  static ChestEventView* Build(Platform::SceneObject& parent);
  void UpdateTimer(int64_t seconds);
  void SetKeys(int32_t keys, int32_t needed);
  const std::string& TimerText() const { return timerText_; }
  // Run once a frame while the chest shows (the map's countdown).
  std::function<void()> onFrame;
  void Update() override {
    if (onFrame) onFrame();
  }
  Platform::Handle<Platform::TextLabel> _timer, _keys;

 private:
  std::string timerText_;
  int64_t _lastValue = -1;
};

// The round's key counter: a key beside the table with the keys won in this level; the flying key
// lands on it. Drawn in the world over the table (the round's views), at the table's top left.
class ChestKeyCounter : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kName = "ChestKeyCounter";
  // Under the round's views; none without them.
  static ChestKeyCounter* Create(Platform::SceneObject* viewsParent);
  void SetKeys(int32_t keys);
  int32_t ShownKeys() const { return shown_; }
  // Where a flying key lands.
  Platform::Vector3 Anchor() const;
  std::string ClassName() const override { return "ChestKeyCounter"; }
  Platform::Handle<Platform::TextLabel> _value;

 private:
  int32_t shown_ = 0;
};

// "FLYING_KEY" of the chest: the key leaves its card and flies to the round's key counter, which
// then shows the keys won.
struct ChestKeyFlightData {
  Platform::Vector3 worldDropPosition;
  Platform::Handle<ChestKeyCounter> counter;
  int32_t keys = 0;
};

// The map's share of the chest for one visit: its view and countdown, the harvest's trigger, the
// count of keys when no round has just ended, the reward dialog and the chest's expiry.
// None without a chest module.
std::shared_ptr<MapScreenFeature> MakeChestEventMapFeature(std::shared_ptr<ChestEventManager> manager, RadevoLevelMapHUD* hud,
                                                           std::function<ActionManager*()> actions);

}  // namespace Tillbrook::Game

#pragma once
// The piggy bank on the map: its badge in the map HUD's badge column (the shown balance, a fill
// bar, the full state), the badge's slot, and the flight of the won coins into it.
//
// The badge's clips ("Introduce", "Deposit", "WrongDeposit", "ChangeStateToFull") are timed in
// game time by the badge itself (the placeholder looks carry no clip player): each plays for its
// length, and `PlayingClip` names the one playing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/piggybank/PiggyBankFlight.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class BadgeCounterAnimation;
class PiggyBankManager;
class ProgressBar;

class PiggyBadge : public BaseEventBadge {
 public:
  static constexpr const char* kTemplateName = "PiggyBadge";
  static constexpr const char* INTRODUCE = "Introduce";
  static constexpr const char* DEPOSIT = "Deposit";
  static constexpr const char* WRONG_DEPOSIT = "WrongDeposit";
  static constexpr const char* CHANGE_STATE_TO_FULL = "ChangeStateToFull";
  static constexpr float kIntroduceSeconds = 0.4f;
  static constexpr float kDepositSeconds = 0.75f;
  static constexpr float kWrongDepositSeconds = 0.4f;
  static constexpr float kChangeStateSeconds = 0.3f;

  Platform::Handle<BadgeCounterAnimation> counter;
  Platform::Handle<ProgressBar> progressBar;
  Platform::Handle<Platform::SceneObject> fullState, regularState;

  void Init(int32_t coins, int32_t total);
  void Introduce(std::function<void()> callback);
  void Deposit(int32_t lastValue, int32_t newValue, int32_t total);
  void WrongDeposit();
  void UpdateTime(int64_t) override {}
  // The slot shows the badge itself; the badge has no appear or hide clip of its own.
  void Show() override {}
  void Hide() override {}
  const std::string& PlayingClip() const { return clip_; }
  bool IsFull() const;
  std::string ClassName() const override { return "PiggyBadge"; }

  // The badge's template (placeholder looks): a jar with the balance, a bar and a "full" sign. The
  // sign's text is the piggy bank's own key; `bindText` keeps it in the language shown.
  using TextBinder = std::function<void(Platform::TextLabel&, const std::string&)>;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, const TextBinder& bindText = {});

 protected:
  void Update() override;

 private:
  void Play(const char* clip, float seconds);
  void SetState(bool full);
  std::string clip_;
  float clipTime_ = 0, clipLength_ = 0;
  bool fullAfterDeposit_ = false;
  std::function<void()> introduced_;
};

// The jar's slot of the badge column. It starts the badge at once for a jar already shown, and
// otherwise waits for the map's deposit to start it; a tap reports through the slot's click event.
class PiggyBadgeContainer : public BaseBadgeContainer {
 public:
  PiggyBadgeContainer();
  ~PiggyBadgeContainer() override;
  void Init(PiggyBankManager* manager, MetaGameEventBadgeFactory* badgeFactory);
  void Show() override;
  void OnUpdate() override {}
  void OnClick() override;
  Platform::SceneObject* FlyingPointsTargetTransform() override { return &gameObject(); }
  void Destroy() override;
  PiggyBadge* piggyBadge() const { return dynamic_cast<PiggyBadge*>(Badge()); }
  // Whether the badge plays its introduction when it is next initialised.
  bool NeedToShowBadgeAppear() const;
  std::string ClassName() const override { return "PiggyBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  class Feature;
  std::unique_ptr<Feature> feature_;
  Platform::Handle<PiggyBankManager> manager_;
};

// "FLYING_PIGGY_BANK_COINS" and "FLYING_REBOUND_PIGGY_BANK_COINS": a coin flies from the drop point
// to the badge in game time and the arrival is reported; a bounce flies back half-way and fades.
class PiggyBankCoinsFlightAnimation : public BaseAnimation {
 public:
  static constexpr float kFlightSeconds = 0.6f;
  static constexpr float kReboundSeconds = 0.3f;
  PiggyBankCoinsFlightAnimation(PiggyBankFlight::Data data, bool rebound);
  ~PiggyBankCoinsFlightAnimation() override;
  std::string_view ClassName() const override { return "PiggyBankCoinsFlightAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  void Arrive();
  PiggyBankFlight::Data data_;
  bool rebound_;
  bool arrived_ = false;
  std::shared_ptr<bool> alive_;
  Platform::Handle<Platform::SceneObject> coin_;
};

}  // namespace Tillbrook::Game

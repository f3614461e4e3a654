#pragma once
// The buffs: time-limited bonuses a purchase starts. The manager keeps the running buffs (the
// profile's buffs record, saved at every change), starts one when a purchase names it, extends a
// running one when it is bought again, ends it when its time is over or its event stops, and
// answers whether a buff runs, with which multiplier and for how long yet.
//
// Its clock is the game's trusted clock (the server's time when known, else the device's read once
// and moved on in real time). A device clock set back while the game was closed leaves every buff's
// end where it was: setting the clock back and returning it gains nothing, and while it reads early
// the time left shown is at most the buff's span.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/ProfileSubRecords.h"
#include "economy/buffs/BuffBehaviours.h"
#include "economy/buffs/BuffsConfig.h"
#include "economy/purchases/Transaction.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class MarketManager;

// "buffActivated": the kind's name and the length in ms.
class BuffActivatedAnalyticsEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  BuffActivatedAnalyticsEvent(BuffType type, int64_t amountMs);
};

// The name of a kind as analytics and logs give it.
const char* BuffTypeName(BuffType type);

// One buff mark of a store product.
struct BuffViewData {
  BuffType buffType = BuffType::None;
  int32_t lengthInMinutes = 0;
  bool operator==(const BuffViewData&) const = default;
};

class BuffsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  struct Services {
    std::function<std::shared_ptr<BuffsData>()> record;
    std::function<std::shared_ptr<BuffsConfig>()> config;  // none: no product starts a buff
    std::function<int64_t()> nowMs;                        // the trusted clock, Unix ms
    std::function<int32_t()> sessionIndex;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
  };

  // Wiring (the composition root), before start-up.
  void SetServices(Services services) { services_ = std::move(services); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  void SetMarket(MarketManager* market);
  // The behaviour of a kind (made by the event it belongs to); a kind without one never runs.
  void AddBehaviour(std::shared_ptr<BaseBuffBehaviour> behaviour);

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  std::string ClassName() const override { return "BuffsManager"; }
  void OnDestroy() override;

  bool IsBuffActive(BuffType type) const;
  bool IsBuffAllowed(BuffType type) const;
  // The kind's multiplier whether or not it runs (1 and false for a kind without behaviour).
  bool TryGetMultiplier(BuffType type, float& multiplier) const;
  // The multiplier that applies now: the kind's while it runs, else 1.
  float ActiveMultiplier(BuffType type) const;
  std::optional<BuffConfig> TryGetConfig(BuffType type) const;
  // The time left (ms, never below 0) of a held buff; nothing when none is held.
  std::optional<int64_t> TryGetRemainTime(BuffType type) const;
  // The marks of a store product: a `None` entry first, then every kind it starts or extends now.
  std::vector<BuffViewData> GetViewDataByProductId(const std::string& productInGameId) const;
  bool CanShowBuffDialog(BuffType type) const;
  void MarkDialogAsShown(BuffType type);

  // A purchase of `productInGameId` succeeded: every kind it names starts, or runs on for longer.
  void OnPurchased(const std::string& productInGameId);
  // Starts (or restarts) the kind for the power's length, whatever runs.
  void ActivateBuff(BuffType type, const BuffPowerConfig& power);
  void DeactivateBuff(BuffType type);
  // Ends every buff whose time is over; the game calls it again when it comes back to the foreground.
  void CheckBuffs();

  Platform::Event<BuffType, bool> BuffStateChangedEvent;

 private:
  BaseBuffBehaviour* Behaviour(BuffType type) const;
  BuffModel* Held(BuffType type);
  const BuffModel* Held(BuffType type) const;
  int64_t Now() const { return services_.nowMs ? services_.nowMs() : 0; }
  void TryActivateBuff(BuffType type, const BuffPowerConfig& power);
  void CheckBuff(BuffType type);
  void RemoveModel(BuffType type);
  void OnBuffStateChanged(BuffType type, bool isActive);
  void Save();
  void ScheduleWatch();
  Platform::Routine Watch(float seconds);

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  Platform::Handle<MarketManager> market_;
  Platform::HandlerId purchaseListener_ = 0;
  Platform::HandlerId foregroundListener_ = 0;
  std::shared_ptr<BuffsData> record_;
  std::shared_ptr<BuffsModel> model_;
  std::shared_ptr<BuffsConfig> config_;
  std::map<BuffType, BuffConfig> buffTypeToConfigMap_;
  std::map<std::string, std::map<BuffType, BuffPowerConfig>> purchaseIdToConfigMap_;
  std::map<BuffType, std::shared_ptr<BaseBuffBehaviour>> buffTypeBehaviourMap_;
  Platform::RoutineHandle watch_;
};

}  // namespace Tillbrook::Game

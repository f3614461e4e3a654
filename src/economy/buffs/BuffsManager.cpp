/*
 * Runs timed buffs started by purchases: it keeps their start and end in the player's record,
 * tells whether a kind counts now, and ends it when its time is up. A purchase goes from
 * OnPurchased through TryActivateBuff to a fresh run or a later end. Ends are found by CheckBuffs,
 * which the watch routine, a return to the foreground and the behaviours trigger. The record is
 * saved before BuffStateChangedEvent is raised. Set the market and add the behaviours before Init,
 * which hooks the purchase callback and lets held buffs listen to their events.
 */
#include "economy/buffs/BuffsManager.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "economy/purchases/MarketManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "[Buffs]";
constexpr int64_t kMinuteMs = 60'000;
// The longest real-time wait between two checks: the buffs' last-seen time is kept at most this old.
constexpr float kLongestWatchSeconds = 60.0f;
}  // namespace

const char* BuffTypeName(BuffType type) {
  switch (type) {
    case BuffType::None: return "None";
    case BuffType::DoubleGems: return "DoubleGems";
    case BuffType::BattlePassHarvest: return "BattlePassHarvest";
    case BuffType::FreeSpins: return "FreeSpins";
  }
  // Reached only by a value outside the enumerators, such as one cast from a number.
  return "None";
}

BuffActivatedAnalyticsEvent::BuffActivatedAnalyticsEvent(BuffType type, int64_t amountMs) : HACustomEvent("buffActivated") {
  AddParams("id", BuffTypeName(type));
  AddParams("amount", Corvanta::Analytics::AnalyticsValue(amountMs));
}

void BuffsManager::SetMarket(MarketManager* market) { market_ = Platform::SceneObject::HandleOf(market); }

// Gives the behaviour its way back to this manager. The callbacks look things up by type when
// called, so a behaviour can be added before Init has read the configuration. A second behaviour
// of the same type replaces the first in the map.
void BuffsManager::AddBehaviour(std::shared_ptr<BaseBuffBehaviour> behaviour) {
  if (!behaviour) return;
  const BuffType type = behaviour->Type();
  BaseBuffBehaviour::Context context;
  context.nowMs = [this] { return Now(); };
  context.config = [this, type] { return TryGetConfig(type); };
  context.deactivate = [this, type] { DeactivateBuff(type); };
  behaviour->SetContext(std::move(context));
  behaviour->CheckRequestedEvent.Add([this] { CheckBuffs(); });
  buffTypeBehaviourMap_[type] = std::move(behaviour);
}

Platform::Routine BuffsManager::Init() {
  // The configuration: a later entry of a kind, or of a product id, replaces an earlier one.
  config_ = services_.config ? services_.config() : nullptr;
  // An empty configuration stands in for an absent one: products then match no buff and the dialog
  // limit is zero.
  if (!config_) config_ = std::make_shared<BuffsConfig>();
  for (const auto& kind : config_->configsList) {
    // The product map is keyed by kind inside each id, so a product listed under two kinds starts
    // both, each with its own length.
    buffTypeToConfigMap_[kind.buffType] = kind;
    for (const auto& power : kind.powerConfigs)
      for (const auto& id : power.purchaseIds) purchaseIdToConfigMap_[id][kind.buffType] = power;
  }

  record_ = services_.record ? services_.record() : nullptr;
  if (!record_) {
    Platform::Log::Error(kArea, "no player profile; no buff runs in this run");
  } else {
    // Without a record model_ stays null, and the methods that start, check or save buffs return
    // early on that.
    model_ = record_->Model();
    if (!model_) model_ = std::make_shared<BuffsModel>();
    // Records that no longer run are dropped; one record per kind (the first one held).
    std::vector<BuffModel> kept;
    for (const auto& m : model_->buffModels) {
      if (!m.isActive || m.buffType == BuffType::None) continue;
      if (std::none_of(kept.begin(), kept.end(), [&](const BuffModel& k) { return k.buffType == m.buffType; })) kept.push_back(m);
    }
    model_->buffModels = std::move(kept);
    // A clock set back is not repaired: a buff keeps its end, so a clock set back and returned
    // gains nothing, and the time left shown is capped at the buff's span (TryGetRemainTime).
    const int64_t now = Now();
    // Only buffs with time left start listening. One that ended while the game was closed keeps
    // its record until CheckBuffs below removes it and announces the end.
    for (const auto& m : model_->buffModels)
      if (m.endTime > now)
        if (BaseBuffBehaviour* b = Behaviour(m.buffType)) b->Init();
    Save();
  }

  if (MarketManager* market = market_.get())
    purchaseListener_ = market->OnLatePaymentSuccessCallback.Add(
        [this](const Corvanta::Core::Payments::Transaction& t) { OnPurchased(t.productGameId); });
  // Back in the foreground (the real clock stood still while suspended): every buff is checked again.
  foregroundListener_ = TimeManager::TimeSkippedEvent().Add([this] { CheckBuffs(); });
  CheckBuffs();
  SetIsInitialized(true);
  co_return;
}

// The handlers on the market and TimeManager capture this manager, and the behaviours' event
// handlers can reach it through their context, so all are detached here.
void BuffsManager::OnDestroy() {
  watch_.Stop();
  if (MarketManager* market = market_.get(); market && purchaseListener_)
    market->OnLatePaymentSuccessCallback.Remove(purchaseListener_);
  if (foregroundListener_) TimeManager::TimeSkippedEvent().Remove(foregroundListener_);
  purchaseListener_ = foregroundListener_ = 0;
  for (auto& [type, behaviour] : buffTypeBehaviourMap_) behaviour->Unsubscribe();
}

BaseBuffBehaviour* BuffsManager::Behaviour(BuffType type) const {
  const auto it = buffTypeBehaviourMap_.find(type);
  return it == buffTypeBehaviourMap_.end() ? nullptr : it->second.get();
}

BuffModel* BuffsManager::Held(BuffType type) {
  if (!model_) return nullptr;
  for (auto& m : model_->buffModels)
    if (m.buffType == type) return &m;
  return nullptr;
}

const BuffModel* BuffsManager::Held(BuffType type) const { return const_cast<BuffsManager*>(this)->Held(type); }

// Needs both a held record and the behaviour's consent: a record kept outside its allowed windows
// does not count, though its time runs on. The end time is not compared here, so an ended buff
// counts until CheckBuff removes it.
bool BuffsManager::IsBuffActive(BuffType type) const {
  const BuffModel* m = Held(type);
  const BaseBuffBehaviour* b = Behaviour(type);
  return m && b && m->isActive && b->IsAllowed();
}

bool BuffsManager::IsBuffAllowed(BuffType type) const {
  const BaseBuffBehaviour* b = Behaviour(type);
  return b && b->IsAllowed();
}

// Without a behaviour the result is false and the multiplier is 1, which changes nothing when
// applied.
bool BuffsManager::TryGetMultiplier(BuffType type, float& multiplier) const {
  const BaseBuffBehaviour* b = Behaviour(type);
  multiplier = b ? b->Multiplier() : 1.0f;
  return b != nullptr;
}

float BuffsManager::ActiveMultiplier(BuffType type) const {
  float m = 1.0f;
  return IsBuffActive(type) && TryGetMultiplier(type, m) ? m : 1.0f;
}

std::optional<BuffConfig> BuffsManager::TryGetConfig(BuffType type) const {
  const auto it = buffTypeToConfigMap_.find(type);
  if (it == buffTypeToConfigMap_.end()) return std::nullopt;
  return it->second;
}

// Clamps to the span between start and end. For a buff from minute 100 to 160 and a clock set back
// to 50, the difference is 110 minutes but 60 is returned; past the end it is 0.
std::optional<int64_t> BuffsManager::TryGetRemainTime(BuffType type) const {
  const BuffModel* m = Held(type);
  if (!m) return std::nullopt;
  const int64_t span = std::max<int64_t>(0, m->endTime - m->startTime);
  return std::clamp<int64_t>(m->endTime - Now(), 0, span);
}

// The first entry is a default one and is present in every result, so a list of size one means
// that the product has no buff to mark.
std::vector<BuffViewData> BuffsManager::GetViewDataByProductId(const std::string& productInGameId) const {
  std::vector<BuffViewData> list{BuffViewData{}};
  if (productInGameId.empty()) return list;
  const auto it = purchaseIdToConfigMap_.find(productInGameId);
  if (it == purchaseIdToConfigMap_.end()) return list;
  // A running buff is marked too: buying it again runs it on for the product's length.
  for (const auto& [type, power] : it->second)
    if (IsBuffAllowed(type)) list.push_back(BuffViewData{type, power.lengthInMinutes});
  return list;
}

// Both conditions must hold: another session than the last showing, and strictly more than the
// configured minutes since then. With a limit of 30, exactly 1800000 ms is still too soon. The
// marks live in the buff's record, so a kind without one has no dialog to show.
bool BuffsManager::CanShowBuffDialog(BuffType type) const {
  const BuffModel* m = Held(type);
  if (!m) return false;
  const int32_t session = services_.sessionIndex ? services_.sessionIndex() : 0;
  const int64_t limit = static_cast<int64_t>(config_ ? config_->dialogShowsLimitMinutes : 0) * kMinuteMs;
  return m->lastShowSessionIndex != session && Now() - m->lastTimeDialogShown > limit;
}

void BuffsManager::MarkDialogAsShown(BuffType type) {
  BuffModel* m = Held(type);
  if (!m) return;
  m->lastShowSessionIndex = services_.sessionIndex ? services_.sessionIndex() : 0;
  m->lastTimeDialogShown = Now();
  Save();
}

void BuffsManager::OnPurchased(const std::string& productInGameId) {
  const auto it = purchaseIdToConfigMap_.find(productInGameId);
  if (it == purchaseIdToConfigMap_.end()) return;
  const auto kinds = it->second;  // a kind's start may change the maps' users
  for (const auto& [type, power] : kinds) TryActivateBuff(type, power);
}

// Asks the same IsAllowed as the marks in GetViewDataByProductId, but at the time of purchase, so
// the answer may have changed since the mark was drawn.
void BuffsManager::TryActivateBuff(BuffType type, const BuffPowerConfig& power) {
  if (!model_ || power.lengthInMinutes <= 0) return;
  BaseBuffBehaviour* b = Behaviour(type);
  if (!b || !b->IsAllowed()) {
    // The product showed no mark for it: nothing was promised, nothing starts.
    Platform::Log::Warning(kArea, std::string("Buff ") + BuffTypeName(type) + " cannot start now; the purchase starts no buff");
    return;
  }
  BuffModel* held = Held(type);
  if (held && held->isActive && held->endTime > Now()) {
    // Bought again while it runs: the paid time is added on, never lost.
    const int64_t added = static_cast<int64_t>(power.lengthInMinutes) * kMinuteMs;
    // Extends from the old end, not from now: with 30 minutes left, a 60 minute product leaves 90.
    // startTime stays, so the span that caps the remaining time grows too. No state change is
    // raised, as the buff was already running.
    held->endTime += added;
    if (services_.sendAnalytics) services_.sendAnalytics(BuffActivatedAnalyticsEvent(type, added));
    Save();
    // The waiting check was timed for the old end, so it is scheduled anew.
    ScheduleWatch();
    Platform::Log::Info(
        kArea, std::string("Buff ") + BuffTypeName(type) + " runs " + std::to_string(power.lengthInMinutes) + " mins longer");
    return;
  }
  ActivateBuff(type, power);
}

void BuffsManager::ActivateBuff(BuffType type, const BuffPowerConfig& power) {
  if (!model_) return;
  const int64_t now = Now();
  const int64_t length = static_cast<int64_t>(power.lengthInMinutes) * kMinuteMs;
  // An ended record that no check has removed yet is reused, which keeps one record per kind.
  BuffModel* m = Held(type);
  if (!m) {
    model_->buffModels.push_back(BuffModel{});
    // Taken after push_back, which may move the vector's elements and invalidate earlier pointers
    // to them.
    m = &model_->buffModels.back();
    m->buffType = type;
  }
  m->startTime = now;
  m->isActive = true;
  m->endTime = now + length;
  if (services_.sendAnalytics) services_.sendAnalytics(BuffActivatedAnalyticsEvent(type, length));
  Save();
  ScheduleWatch();
  // Comes after the record is complete and saved, so listeners that query the manager find the new
  // buff.
  OnBuffStateChanged(type, true);
  Platform::Log::Info(
      kArea, std::string("Buff ") + BuffTypeName(type) + " started for " + std::to_string(power.lengthInMinutes) + " mins");
}

void BuffsManager::DeactivateBuff(BuffType type) {
  // Makes a repeated call harmless: without a record no second end is announced.
  if (!Held(type)) return;
  // Removed before the event is raised, so a listener that asks IsBuffActive already gets false.
  RemoveModel(type);
  OnBuffStateChanged(type, false);
}

void BuffsManager::RemoveModel(BuffType type) {
  if (!model_) return;
  auto& list = model_->buffModels;
  list.erase(std::remove_if(list.begin(), list.end(), [type](const BuffModel& m) { return m.buffType == type; }), list.end());
  Save();
}

void BuffsManager::CheckBuff(BuffType type) {
  const BuffModel* m = Held(type);
  // The comparison is strict: a buff whose end equals the current millisecond stays until a later
  // check.
  if (m && m->isActive && m->endTime < Now()) DeactivateBuff(type);
}

void BuffsManager::CheckBuffs() {
  if (model_) {
    // The kinds are copied first because CheckBuff may erase records from the list being walked.
    std::vector<BuffType> kinds;
    for (const auto& m : model_->buffModels) kinds.push_back(m.buffType);
    for (BuffType type : kinds) CheckBuff(type);
    const int64_t now = Now();
    // The last-seen time only moves forward, so a clock set back leaves it as it is.
    if (now > model_->lastSeenTime) {
      model_->lastSeenTime = now;
      Save();
    }
  }
  for (auto& [type, behaviour] : buffTypeBehaviourMap_) behaviour->UpdatePresenters();
  ScheduleWatch();
}

void BuffsManager::OnBuffStateChanged(BuffType type, bool isActive) {
  // Listening to the live-ops event lasts as long as the buff is held, so the behaviour is
  // switched before outside listeners are told.
  if (BaseBuffBehaviour* b = Behaviour(type)) {
    if (isActive)
      b->Subscribe();
    else
      b->Unsubscribe();
  }
  BuffStateChangedEvent.Invoke(type, isActive);
}

void BuffsManager::Save() {
  if (!record_ || !model_) return;
  model_->lastSeenTime = std::max(model_->lastSeenTime, Now());
  record_->SetModel(model_);
}

void BuffsManager::ScheduleWatch() {
  // Stops the earlier wait first, so at most one check is pending however many callers schedule.
  watch_.Stop();
  if (!model_ || model_->buffModels.empty() || !HasOwner()) return;
  const int64_t now = Now();
  int64_t nearest = INT64_MAX;
  for (const auto& m : model_->buffModels) nearest = std::min(nearest, m.endTime - now);
  // The check runs the second after the end (the wait truncated to whole seconds, plus one).
  const float wait = std::min(kLongestWatchSeconds, static_cast<float>(std::max<int64_t>(0, nearest) / 1000 + 1));
  watch_ = StartRoutine(Watch(wait));
}

Platform::Routine BuffsManager::Watch(float seconds) {
  co_await Platform::RealSeconds{seconds};
  // This routine ends here: the check schedules the next one.
  watch_ = Platform::RoutineHandle{};
  CheckBuffs();
}

}  // namespace Tillbrook::Game

/*
 * Carries the event state of an old stored profile into the current event records. A profile with
 * an empty version has its text parsed again, and three steps look up the old members for the
 * decor, coin slot and tournament events. The lookup helpers throw when a required member is
 * missing or of the wrong kind; Guarded logs that and lets the next step run. The application
 * version is written at the end whatever happened, so the profile has to be passed in before
 * anything else fills its version.
 */
#include "data/SaveVersionConverter.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>

#include "data/DataEnvironment.h"
#include "data/RecordText.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kSaveVersionConverterArea = "DATA";

// Ends the current step from any depth of the helpers; it is caught as a std::exception, together
// with errors of the JSON library.
struct MigrationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The result points into the parsed tree and is valid only while that tree lives. A member that is
// present but null is found, not reported as missing.
const Json* Find(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The first name wins whenever it is present, even with a null value; the second is tried only
// when the first is absent.
const Json* FindEither(const Json& object, const char* name, const char* otherName) {
  if (const Json* j = Find(object, name)) return j;
  return Find(object, otherName);
}

const Json& Require(const Json& object, const char* name) {
  const Json* j = Find(object, name);
  if (!j) throw MigrationError(std::string("member '") + name + "' is missing");
  return *j;
}

// A required member converted to T; a value of another kind is an error of the step.
template <class T>
T As(const Json& object, const char* name) {
  const Json& j = Require(object, name);
  T value{};
  if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) return value;  // a none text reads as empty
  }
  JsonReadReport report;
  // Null is refused here before Decode sees it; only a string target gets past null, through the
  // return above.
  if (j.is_null() || !StoredJson::Decode(j, value, report))
    throw MigrationError(std::string("member '") + name + "' is a " + j.type_name() + " of the wrong kind");
  return value;
}

// All or nothing: one element that does not decode refuses the whole list. An empty array gives an
// empty list.
template <class T>
std::vector<T> ConvertToList(const Json& object, const char* name) {
  const Json& array = Require(object, name);
  if (!array.is_array()) throw MigrationError(std::string("member '") + name + "' is not an array");
  std::vector<T> list;
  for (const auto& child : array) {
    T value{};
    JsonReadReport report;
    if (!StoredJson::Decode(child, value, report))
      throw MigrationError(std::string("an element of '") + name + "' is of the wrong kind");
    list.push_back(std::move(value));
  }
  return list;
}

// The old per-event model whose "entityId" is `id`; none when no element matches.
const Json* FindModel(const Json& tournament, const std::string& id) {
  // The old layout nests the models as tournamentModels.m_values, an array. Both members are
  // required, so their absence is an error, while an id without a match is a null result.
  const Json& models = Require(tournament, "tournamentModels");
  const Json& values = Require(models, "m_values");
  if (!values.is_array()) throw MigrationError("member 'm_values' is not an array");
  for (const auto& element : values) {
    const Json* entity = Find(element, "entityId");
    if (entity && entity->is_string() && entity->get_ref<const std::string&>() == id) return &element;
  }
  return nullptr;
}

// Fields are written as they are read, so a throw half way leaves the earlier ones set in the
// record. A null model throws first, which is why callers may dereference it after this call.
void ConvertTournament(BaseTournamentDataItem& record, const Json* model, std::int64_t now) {
  if (!model) throw MigrationError("no old event model has the event's id");
  const Json& rec = *model;
  record.model.currentEventId = As<std::string>(rec, "entityId");
  // "default", a missing skin and a skin that is not text leave skinId as the caller set it, so
  // the caller supplies the event's own fallback.
  if (const Json* skin = Find(rec, "skinId"); skin && skin->is_string() && skin->get<std::string>() != "default")
    record.model.skinId = skin->get<std::string>();
  record.wasStarted = As<bool>(rec, "wasStarted");
  record.wasStopped = As<bool>(rec, "wasStopped");
  record.leaderboardPlace = As<std::int32_t>(rec, "leaderboardPlace");
  record.pendingCollectedCurrency = As<std::int32_t>(rec, "pendingCollectedCurrency");
  record.currentCollectedCurrency = As<std::int32_t>(rec, "currentCollectedCurrency");
  record.totalCollectedCurrency = As<std::int32_t>(rec, "totalCollectedCurrency");
  record.pendingCollectedPoints = As<std::int32_t>(rec, "pendingCollectedPoints");
  record.currentMultiplier = As<std::int32_t>(rec, "currentMultiplier");
  record.currentCollectedPoints = As<std::int32_t>(rec, "currentCollectedPoints");
  record.lastShownLBPoints = As<std::int32_t>(rec, "lastShownLBPoints");
  record.lastShownLBPlace = As<std::int32_t>(rec, "lastShownLBPlace");
  record.tournamentTickCount = As<std::int32_t>(rec, "tournamentTickCount");
  record.tournamentSessionCount = As<std::int32_t>(rec, "tournamentSessionCount");
  record.lastBotTickTimestamp = As<std::int64_t>(rec, "lastBotTickTimestamp");
  record.lastTournamentPlayedDay = As<std::int64_t>(rec, "lastTournamentPlayedDay");
  record.allBots = ConvertToList<TournamentBotModel>(rec, "allBots");
  record.pendingStageCompleted = As<std::int32_t>(rec, "pendingStageCompleted");
  record.tournamentRewardApplied = As<bool>(rec, "tournamentRewardApplied");
  record.pendingParticipationReward = As<bool>(rec, "pendingParticipationReward");
  record.participationRewardApplied = As<bool>(rec, "participationRewardApplied");
  record.introShowed = As<bool>(rec, "introShowed");
  record.DEFAULT_PLAYER_TICK = As<std::int32_t>(rec, "DEFAULT_PLAYER_TICK");
  const std::int64_t end = As<std::int64_t>(rec, "endTime");
  // The end itself counts as over: with end 1000, now 999 keeps the event active until 1000, and
  // now 1000 marks it stopped, whatever the old wasStopped said.
  if (now < end) {
    record.model.isActive = true;
    record.prolongedEventEndTimestamp = end;
  } else {
    record.wasStopped = true;
  }
  record.tutorialEventPassed = true;
}

std::vector<bool> StagesOf(const Json& rec) {
  return Find(rec, "stagesCompleted") ? ConvertToList<bool>(rec, "stagesCompleted") : std::vector<bool>{};
}

void DecorStep(UserProfileData& p, const Json& root, std::int64_t now) {
  // Done before the lookup, so the profile has a decor record even when the old text holds none.
  if (!p.DecorUserData) p.DecorUserData = std::make_shared<DecorUserData>();
  const Json* token = FindEither(root, "DecorUserData", "decor");
  if (!token) return;
  auto& d = *p.DecorUserData;
  d.adminEventEndTimestamp = 0;
  d.currentCollectedCurrency = As<std::int32_t>(*token, "eventCurrencyAmount");
  if (const Json* model = Find(*token, "model")) d.model.currentEventId = As<std::string>(*model, "currentEventId");
  std::int64_t end = As<std::int64_t>(*token, "tutorialEventEndTimestamp");
  const auto& hooks = SaveVersionConverter::Hooks();
  // An end of 0 is replaced by the calendar's end for this event, which is why the event id is
  // read first. Without a hook or an answer, end stays 0 and the event is treated as over.
  if (end == 0 && hooks.decorCalendarEnd) {
    if (auto calendarEnd = hooks.decorCalendarEnd(d.model.currentEventId)) end = *calendarEnd;
  }
  if (now < end) {
    d.model.isActive = true;
    d.prolongedEventEndTimestamp = end;
    d.model.skinId = "garden";
  } else {
    // Only the event id is dropped; the currency amount copied above stays in the record.
    d.model.currentEventId.clear();
  }
  d.Notify();
}

void CoinSlotStep(UserProfileData& p, const Json& root, std::int64_t now) {
  const Json* token = FindEither(root, "SlotsForGoldUserData", "slotsForGold");
  if (!token) return;
  if (!p.SlotsForGoldUserData) p.SlotsForGoldUserData = std::make_shared<SlotsForGoldUserData>();
  auto& s = *p.SlotsForGoldUserData;
  const Json* model = Find(*token, "model");
  if (!model) return;
  s.model.currentEventId = As<std::string>(*model, "currentEventId");
  // Optional here, unlike in the decor step: an absent end reads as 0, so the event is not
  // resumed, but the spent coins and rewards below are still copied.
  const std::int64_t end = Find(*token, "tutorialEventEndTimestamp") ? As<std::int64_t>(*token, "tutorialEventEndTimestamp") : 0;
  if (now < end) {
    s.model.isActive = As<bool>(*model, "isActive");
    s.prolongedEventEndTimestamp = end;
  }
  s.coinsSpent = As<std::int32_t>(*model, "coinsSpent");
  s.rewardsGot = As<std::int32_t>(*model, "rewardsGot");
  s.Notify();
}

// When the hook returns a record, that same object is edited in place, so changes made before a
// throw remain visible to its other holders.
template <class T>
std::shared_ptr<T> CurrentOrNew(const std::function<std::shared_ptr<T>()>& current) {
  std::shared_ptr<T> record = current ? current() : nullptr;
  return record ? record : std::make_shared<T>();
}

// Handles the weekly tournament first, then the last active one. Both ids are required once the
// tournament member exists, and an error in the weekly part also ends the active part, because the
// two share one Guarded call.
void TournamentStep(UserProfileData& p, const Json& root, std::int64_t now) {
  const Json* t = FindEither(root, "Tournament", "tournaments");
  std::string weekly, active;
  if (t) {
    weekly = As<std::string>(*t, "lastActiveWeeklyTournamentEntityId");
    active = As<std::string>(*t, "lastActiveTournamentEntityId");
  }
  if (t && !weekly.empty()) {
    const Json* rec = FindModel(*t, weekly);
    // The event kind is recognised by a piece of its id; a weekly id without this piece converts
    // nothing.
    if (weekly.find("GemHunt") != std::string::npos) {
      auto record = std::make_shared<GemHuntUserData>();
      record->model = EventModel{};
      // Set ahead of the conversion, so a skin named in the old model replaces it.
      if (record->model.skinId.empty()) record->model.skinId = "TimerBased";
      ConvertTournament(*record, rec, now);
      // The multiplier is kept at 1 or more: an old 0 becomes 1.
      record->prevMultiplier = std::max<std::int32_t>(1, As<std::int32_t>(*rec, "prevMultiplier"));
      if (Find(*rec, "stagesCompleted")) record->stagesCompleted = StagesOf(*rec);
      // Assigned last, so a failed conversion leaves the profile's previous record in place.
      p.GemHuntUserData = record;
    }
  }
  if (!t || active.empty()) return;
  const Json* rec = FindModel(*t, active);
  const auto& hooks = SaveVersionConverter::Hooks();
  if (active.find("Dices") != std::string::npos) {
    auto record = CurrentOrNew(hooks.currentDicesRecord);
    // Clears what a reused record held. ConvertTournament sets isActive only for a running event
    // and skinId only for a named skin, so old values would otherwise survive.
    record->model = EventModel{};
    ConvertTournament(*record, rec, now);
    // Runs after the conversion, so it fills in only when no skin was named.
    if (record->model.skinId.empty()) record->model.skinId = "red";
    record->pendingCellReward = As<DiceCellReward>(*rec, "pendingCellReward");
    record->currentCellIndex = As<std::int32_t>(*rec, DicesUserData::kCurrentCellIndexName);
    record->currentRound = As<std::int32_t>(*rec, DicesUserData::kCurrentRoundName);
    record->pendingRoundRewards = ConvertToList<RewardData>(*rec, "pendingRoundRewards");
    record->Notify();
    p.DicesUserData = record;
  } else if (active.find("Slots") != std::string::npos) {
    auto record = CurrentOrNew(hooks.currentSlotsRecord);
    record->model = EventModel{};
    ConvertTournament(*record, rec, now);
    if (record->model.skinId.empty()) record->model.skinId = "spring";
    record->pendingRewardItem = As<RewardData>(*rec, "pendingRewardItem");
    record->Notify();
    p.SlotsUserData = record;
  } else if (active.find("Vegetables") != std::string::npos) {
    auto record = CurrentOrNew(hooks.currentVegetablesRecord);
    record->model = EventModel{};
    ConvertTournament(*record, rec, now);
    if (record->model.skinId.empty()) record->model.skinId = "pumpkin";
    if (Find(*rec, "stagesCompleted")) record->stagesCompleted = StagesOf(*rec);
    record->eventProgressData = As<EventProgressData>(*rec, "eventProgressData");
    // This event's state is split in the old text: the tournament model holds the shared counters,
    // and a separate root member holds the garden's own progress.
    const Json* vegetables = FindEither(root, "VegetablesData", "vegetables");
    if (!vegetables) return;  // the profile keeps its own record
    const Json* vm = FindEither(*vegetables, "_model", "Model");
    if (!vm) throw MigrationError("member '_model' is missing");
    record->lastEventId = As<std::string>(*vm, "lastEventId");
    record->tryIndex = As<std::int32_t>(*vm, "tryIndex");
    record->pouredDrops = As<std::int32_t>(*vm, "pouredDrops");
    record->freeDropsClaimed = As<bool>(*vm, "freeDropsClaimed");
    record->rewardClaimedStages = ConvertToList<std::int32_t>(*vm, "rewardClaimedStages");
    record->lastGolderCarrotSpawned = As<std::int32_t>(*vm, "lastGolderCarrotSpawned");
    record->mainVegetableState = As<VegetableState>(*vm, "mainVegetableState");
    record->secondaryVegetablesState = ConvertToList<VegetableState>(*vm, "secondaryVegetablesState");
    const std::int64_t end = As<std::int64_t>(*rec, "endTime");
    if (now < end) {
      record->model.isActive = true;
      record->prolongedEventEndTimestamp = end;
    }
    record->tutorialEventPassed = true;
    p.VegetablesUserData = record;
    record->Notify();
  }
}

// The message is the prefix of the log line. Nothing is rolled back: what the step wrote before it
// threw stays.
template <class Step>
void Guarded(const char* message, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Platform::Log::Error(kSaveVersionConverterArea, std::string(message) + e.what());
  }
}

}  // namespace

// One shared object, created on the first call and returned by reference. Hooks have to be set
// before a profile is converted; an empty one is skipped.
MigrationHooks& SaveVersionConverter::Hooks() {
  static MigrationHooks hooks;
  return hooks;
}

// Compares the exact dynamic type, which makes the cast valid; other records, including a class
// derived from UserProfileData, pass through unchanged.
void SaveVersionConverter::TryUpdateToNewestVersion(DataItem& data, std::string_view jsonString) {
  if (typeid(data) == typeid(UserProfileData)) UpdateProfileData(static_cast<UserProfileData&>(data), jsonString);
}

void SaveVersionConverter::UpdateProfileData(UserProfileData& profileData, std::string_view jsonString) {
  if (profileData.version.empty()) {
    try {
      auto parsed = Platform::ParseJson(jsonString);
      if (!parsed) throw MigrationError(DescribeParseError(parsed.error));
      if (!parsed->is_object()) throw MigrationError(std::string("the stored profile is a JSON ") + parsed->type_name());
      const Json& root = *parsed;
      // Read once, so the three steps judge their event ends against the same moment.
      const std::int64_t now = DataEnvironment::Now();
      Guarded("Convertation Decor error: ", [&] { DecorStep(profileData, root, now); });
      Guarded("Convertation SlotsForGold error: ", [&] { CoinSlotStep(profileData, root, now); });
      Guarded("Convertation tournament error: ", [&] { TournamentStep(profileData, root, now); });
    } catch (const std::exception& e) {
      // Errors thrown inside the steps end in Guarded; what arrives here is a text that did not
      // parse, a root that is not an object, or a failure outside the steps.
      Platform::Log::Error(kSaveVersionConverterArea, std::string("Convertation error: ") + e.what());
      if (const auto& log = Hooks().logCustomMessage) {
        // A bounded excerpt only: the save holds the player's purchases and social identity.
        std::string message = "Tried update profile version from " + profileData.version + " to " +
                              DataEnvironment::ApplicationVersion() + "\n" + e.what() + "\nJSON:\n" +
                              TextExcerpt(jsonString, kErrorExcerptBytes);
        log("error", message, "SaveVersionConverter.UpdateProfileData");
      }
    }
  }
  // Reached after failures too, so once a version is set the conversion is not tried again. A
  // profile that already had a version comes straight here.
  profileData.version = DataEnvironment::ApplicationVersion();
}

}  // namespace Tillbrook::Game

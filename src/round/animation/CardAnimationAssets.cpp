/*
 * Puts the card clips and the card-move settings from the game's configs into use.
 * ApplyCardAnimationAssets fetches the two assets separately, so trouble with one does not hold up
 * the other. The clips go to CardClips::LoadList as one set, while the settings are read key by
 * key over the defaults and then replace CardAnimationConfigs::Current(). Bad data ends in the log
 * and not in a failure for the caller: a refused clip set is an error, a bad setting a warning.
 * CardAnimationClips::Check puts the clip list through CardClips::CheckList and logs the reason
 * for a refusal.
 */
#include "round/animation/CardAnimationAssets.h"

#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameConfigsFactory.h"
#include "round/animation/CardClips.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CardAnimationClips)
TB_CONFIG_ASSET_JSON(CardAnimationConfigsAsset)

namespace {

constexpr const char* kArea = "Animation::";

using Slot = std::variant<float*, Platform::Ease*, Platform::Vector3*>;
// Ties a JSON key to the place its value goes. The pointer type in the slot also picks the JSON
// form accepted: float* a number, Ease* a string, Vector3* an array of three numbers. The slot
// does not own its target, which must outlive the ReadGroup call.
struct Field {
  const char* key;
  Slot slot;
};

// Overwrites only the targets whose key is present and well formed, so the caller must fill them
// with defaults first. A bad entry is reported and skipped, and the rest of the group is still
// read. With Zoom given as "big", the fault reads "OpeningOfCard.Zoom must be a number" and Zoom
// keeps its value. A null faults pointer drops the reports but changes nothing else.
void ReadGroup(const char* group, const Json& object, const std::vector<Field>& fields, std::vector<std::string>* faults) {
  auto fault = [&](const std::string& key, const std::string& why) {
    if (faults) faults->push_back(std::string(group) + "." + key + " " + why);
  };
  if (!object.is_object()) {
    // A null group counts as left out and keeps its defaults without a fault; any other non-object
    // is reported.
    if (!object.is_null()) fault("", "is not an object");
    return;
  }
  for (const auto& [key, value] : object.items()) {
    const Field* field = nullptr;
    for (const auto& f : fields)
      if (key == f.key) field = &f;
    if (!field) {
      fault(key, "is not a setting of the card moves");
      continue;
    }
    if (auto* f = std::get_if<float*>(&field->slot)) {
      if (value.is_number())
        **f = value.get<float>();
      else
        fault(key, "must be a number");
    } else if (auto* e = std::get_if<Platform::Ease*>(&field->slot)) {
      // A value that is not a string and a name that matches no ease both end as nullopt, so they
      // share one fault.
      std::optional<Platform::Ease> ease = value.is_string() ? Platform::EaseFromName(value.get<std::string>()) : std::nullopt;
      if (ease)
        **e = *ease;
      else
        fault(key, "must name an ease");
    } else if (auto* v = std::get_if<Platform::Vector3*>(&field->slot)) {
      // The size test must stay ahead of the indexing. The vector is written whole or not at all:
      // [0, 1.5] is a fault and leaves all three parts as they were.
      if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() && value[2].is_number())
        **v = Platform::Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
      else
        fault(key, "must be three numbers");
    }
  }
}

}  // namespace

void CardAnimationClips::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardAnimationClips>& c) {
  std::string why;
  c.That(
      "clips", &CardAnimationClips::clips,
      [&](const Json& set) {
        // An empty reason means the list is accepted. CheckList sees only a non-empty array;
        // anything else is refused here as "no clips".
        why = set.is_array() && !set.empty() ? CardClips::CheckList(set) : "no clips";
        return why.empty();
      },
      "must hold every clip of the card moves with the labels its code waits for");
  // Relies on the predicate above having run inside c.That, since that is where the reason is set.
  if (!why.empty()) Platform::Log::Error(kArea, "the card clips are refused: " + why + "; cards move without clips");
}

bool CardAnimationClips::Apply(std::string* error) const { return CardClips::LoadList(clips, error); }

// Starts from a default-built config, so whatever the asset omits or gets wrong keeps its default.
// The slots point into the local c and are used only during each ReadGroup call. A new setting
// needs its key listed here, or it is reported as unknown and ignored.
CardAnimationConfigs CardAnimationConfigsAsset::Read(std::vector<std::string>* faults) const {
  CardAnimationConfigs c;
  auto& p = c.PrepareCardsConfig;
  ReadGroup("PrepareCardsConfig", PrepareCardsConfig,
            {{"DelayBetweenCards", &p.DelayBetweenCards},
             {"SpeedOfAnimation", &p.SpeedOfAnimation},
             {"zStartShift", &p.zStartShift},
             {"yStartShift", &p.yStartShift},
             {"xStartShift", &p.xStartShift},
             {"xStartRotation", &p.xStartRotation},
             {"yStartRotation", &p.yStartRotation},
             {"zStartRotation", &p.zStartRotation}},
            faults);
  auto& d = c.dropCardAnimationConfig;
  ReadGroup("dropCardAnimationConfig", dropCardAnimationConfig,
            {{"topScreenThresholdPercent", &d.topScreenThresholdPercent},
             {"bottomScreenThresholdPercent", &d.bottomScreenThresholdPercent},
             {"minJumpCoefficient", &d.minJumpCoefficient},
             {"maxJumpCoefficient", &d.maxJumpCoefficient},
             {"zDistance", &d.zDistance}},
            faults);
  auto& o = c.OpeningOfCard;
  ReadGroup("OpeningOfCard", OpeningOfCard,
            {{"Duration", &o.Duration},
             {"Delay", &o.Delay},
             {"CurveOfOpening", &o.CurveOfOpening},
             {"Zoom", &o.Zoom},
             {"DelayByBasket", &o.DelayByBasket}},
            faults);
  auto& u = c.DefaultUndo;
  ReadGroup("DefaultUndo", DefaultUndo,
            {{"SPEED_OF_MOVING_CARD", &u.SPEED_OF_MOVING_CARD},
             {"MAX_DURATION_OF_MOVING_CARD", &u.MAX_DURATION_OF_MOVING_CARD},
             {"MAX_DURATION_OF_RETURN_BONUS_CARD", &u.MAX_DURATION_OF_RETURN_BONUS_CARD},
             {"CurvOfX", &u.CurvOfX},
             {"CurvOfY", &u.CurvOfY},
             {"SPEED_OF_SCALING_CARD", &u.SPEED_OF_SCALING_CARD},
             {"MAX_DURATION_OF_SCALING_CARD", &u.MAX_DURATION_OF_SCALING_CARD},
             {"CurvOfScale", &u.CurvOfScale},
             {"SPEED_OF_ROTATING_CARD", &u.SPEED_OF_ROTATING_CARD},
             {"MAX_DURATION_OF_ROTATING_CARD", &u.MAX_DURATION_OF_ROTATING_CARD},
             {"CurvOfRotation", &u.CurvOfRotation}},
            faults);
  auto& a = c.AddingOfCardToDeck;
  ReadGroup("AddingOfCardToDeck", AddingOfCardToDeck,
            {{"TimeOfMovingAnimation", &a.TimeOfMovingAnimation},
             {"TotalTimeOfAnimation", &a.TotalTimeOfAnimation},
             {"SpawnPoint", &a.SpawnPoint},
             {"SpawnRotation", &a.SpawnRotation},
             {"positionCurve", &a.positionCurve},
             {"rotationCurve", &a.rotationCurve},
             {"StepBetweenCards", &a.StepBetweenCards}},
            faults);
  auto& s = c.ShadowsConfig;
  ReadGroup("ShadowsConfig", ShadowsConfig,
            {{"ANGLE", &s.ANGLE},
             {"DISTANCE_FACTOR_X", &s.DISTANCE_FACTOR_X},
             {"DISTANCE_FACTOR_Y", &s.DISTANCE_FACTOR_Y},
             {"SCALE_FACTOR", &s.SCALE_FACTOR},
             {"ALPHA_FACTOR", &s.ALPHA_FACTOR}},
            faults);
  ReadGroup("WildCardConfig", WildCardConfig, {{"Jump", &c.WildCardConfig.Jump}}, faults);
  auto& n = c.UnusedCard;
  ReadGroup("UnusedCard", UnusedCard,
            {{"min", &n.min}, {"max", &n.max}, {"defaultTimePerCard", &n.defaultTimePerCard}, {"phaseDelay", &n.phaseDelay}},
            faults);
  return c;
}

void ApplyCardAnimationAssets(GameConfigsFactory* configs) {
  if (!configs) return;
  if (auto clips = configs->GetConfig<CardAnimationClips>()) {
    std::string error;
    if (!clips->Apply(&error)) Platform::Log::Error(kArea, "the card clips are not used: " + error);
  } else {
    Platform::Log::Error(kArea, "the bundles carry no card clips; card moves complete without them");
  }
  if (auto settings = configs->GetConfig<CardAnimationConfigsAsset>()) {
    std::vector<std::string> faults;
    // Replaces the whole config: a setting missing from this asset returns to its default, even if
    // an earlier asset had set it.
    CardAnimationConfigs::Current() = settings->Read(&faults);
    for (const auto& f : faults) Platform::Log::Warning(kArea, "CardAnimationConfigsAsset: " + f + "; the default is used");
  } else {
    // Current() is left as it stands on this path.
    Platform::Log::Warning(kArea, "the bundles carry no card-move settings; the defaults are used");
  }
}

}  // namespace Tillbrook::Game

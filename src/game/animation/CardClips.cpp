/*
 * Holds the clips the card animations play: a built-in JSON set and, in its place, a set installed
 * at run time. Load parses JSON and hands the clips to Set; Set runs Check and then swaps in the
 * whole set or leaves the old one alone; Current gives the installed set or, while there is none,
 * the defaults. The shared state is one process-wide vector, where empty means that nothing is
 * installed. Requirements lists the clip names and labels a set must have, because an animation
 * such as the draw finishes on a label of its clip.
 */
#include "game/animation/CardClips.h"

#include <algorithm>

#include "game/animation/AuxiliaryCardAnimation.h"

namespace Tillbrook::Game {

namespace {

using L = LabelsOfAnimation;

// This game's own card clips: short curves of the path animator's channels. "OnEvent" 0 is
// PREPARING_COMPLETED, 1 ANIMATION_COMPLETED.
constexpr const char* kDefaults = R"json({"clips": [
 {"name": "DropCard", "length": 0.45, "wrap": "once",
  "events": [{"time": 0.45, "function": "OnEvent", "int": 1}],
  "curves": [
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionX", "interpolation": "smooth", "keys": [[0, 0], [0.45, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionY", "interpolation": "smooth", "keys": [[0, 0], [0.18, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "extraPositionY", "interpolation": "smooth", "keys": [[0, 0], [0.18, 0], [0.45, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionZ", "keys": [[0, 0], [0.18, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "extraPositionZ", "keys": [[0, 0], [0.18, 0], [0.45, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "rotation", "interpolation": "smooth", "keys": [[0, 0], [0.45, 1]]}]},
 {"name": "Open", "length": 0.25, "wrap": "once",
  "events": [{"time": 0, "function": "OnEvent", "int": 0}, {"time": 0.25, "function": "OnEvent", "int": 1}],
  "curves": [{"path": "", "component": "AuxiliaryCardAnimation", "property": "flip", "interpolation": "smooth", "keys": [[0, 0], [0.25, 1]]}]},
 {"name": "PreparedOpen", "length": 0.3, "wrap": "once",
  "events": [{"time": 0, "function": "OnEvent", "int": 0}, {"time": 0.3, "function": "OnEvent", "int": 1}],
  "curves": [{"path": "", "component": "AuxiliaryCardAnimation", "property": "flip", "interpolation": "smooth", "keys": [[0, 0], [0.3, 1]]}]},
 {"name": "Close", "length": 0.25, "wrap": "once",
  "events": [{"time": 0.25, "function": "OnEvent", "int": 1}],
  "curves": [{"path": "", "component": "AuxiliaryCardAnimation", "property": "flip", "interpolation": "smooth", "keys": [[0, 0], [0.25, 1]]}]},
 {"name": "TakeCard", "length": 0.35, "wrap": "once",
  "events": [{"time": 0, "function": "OnEvent", "int": 0}, {"time": 0.35, "function": "OnEvent", "int": 1}],
  "curves": [
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionX", "interpolation": "smooth", "keys": [[0, 0], [0.35, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionY", "interpolation": "smooth", "keys": [[0, 0], [0.35, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionZ", "keys": [[0, 0], [0.35, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "flip", "interpolation": "smooth", "keys": [[0, 0], [0.1, 0], [0.3, 1]]}]},
 {"name": "Prepare", "length": 0.5, "wrap": "once",
  "events": [{"time": 0.5, "function": "OnEvent", "int": 1}],
  "curves": [
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionX", "interpolation": "smooth", "keys": [[0, 0], [0.5, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionY", "interpolation": "smooth", "keys": [[0, 0], [0.5, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionZ", "keys": [[0, 0], [0.5, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "rotation", "interpolation": "smooth", "keys": [[0, 0], [0.45, 1]]}]},
 {"name": "Shake", "length": 0.3, "wrap": "once",
  "events": [{"time": 0.3, "function": "OnEvent", "int": 1}],
  "curves": [{"path": "", "component": "AuxiliaryCardAnimation", "property": "rotation", "interpolation": "smooth",
   "keys": [[0, 0], [0.05, 6], [0.1, -6], [0.15, 5], [0.2, -4], [0.25, 2], [0.3, 0]]}]},
 {"name": "ShakeUnsuitableOpenedCard", "length": 0.25, "wrap": "once",
  "events": [{"time": 0.25, "function": "OnEvent", "int": 1}],
  "curves": [{"path": "", "component": "AuxiliaryCardAnimation", "property": "positionX", "interpolation": "smooth",
   "keys": [[0, 0], [0.04, 0.08], [0.08, -0.08], [0.12, 0.06], [0.16, -0.06], [0.2, 0.03], [0.25, 0]]}]},
 {"name": "Add", "length": 0.4, "wrap": "once",
  "events": [{"time": 0.4, "function": "OnEvent", "int": 1}],
  "curves": [
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionX", "interpolation": "smooth", "keys": [[0, 0], [0.4, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "positionY", "interpolation": "smooth", "keys": [[0, 0], [0.4, 1]]},
   {"path": "", "component": "AuxiliaryCardAnimation", "property": "rotation", "interpolation": "smooth", "keys": [[0, 0], [0.4, 1]]}]}
]})json";

// Built on first use, so it does not depend on the construction order of other statics. Set cannot
// leave it empty, since an empty vector already fails Check on the first required clip.
std::vector<CardClips::ClipPtr>& CurrentSet() {
  static std::vector<CardClips::ClipPtr> set;
  return set;
}

// The channels are registered before the JSON is read, because the curves refer to
// AuxiliaryCardAnimation properties by name, such as "flip". The error pointer may be null, as it
// is when the defaults are parsed.
std::vector<CardClips::ClipPtr> Parse(const std::string& json, std::string* error) {
  AuxiliaryCardAnimation::RegisterClipChannels();
  std::vector<CardClips::ClipPtr> out;
  for (auto& c : Platform::ClipAsset::AllFromJson(json, error)) out.push_back(std::move(c));
  return out;
}

}  // namespace

// Check walks this list from the top, so its order decides which shortage is reported first. A
// clip or label added here has to go into kDefaults too, or the text from DefaultsJson would no
// longer pass Load.
const std::vector<CardClips::Requirement>& CardClips::Requirements() {
  static const std::vector<Requirement> list = {
      {"DropCard", {L::ANIMATION_COMPLETED}},
      {"Open", {L::ANIMATION_COMPLETED}},
      {"PreparedOpen", {L::ANIMATION_COMPLETED}},
      {"Close", {L::ANIMATION_COMPLETED}},
      // Played backwards on undo, it ends on its first label.
      {"TakeCard", {L::PREPARING_COMPLETED, L::ANIMATION_COMPLETED}},
      {"Prepare", {L::ANIMATION_COMPLETED}},
      {"Shake", {L::ANIMATION_COMPLETED}},
      {"ShakeUnsuitableOpenedCard", {L::ANIMATION_COMPLETED}},
      {"Add", {L::ANIMATION_COMPLETED}},
  };
  return list;
}

// Returns an empty string for a complete set, otherwise a sentence about the first shortage. A set
// holding just a valid DropCard gives: the card clip "Open" is missing. Extra clips are accepted,
// and lengths and curves are not looked at.
std::string CardClips::Check(const std::vector<ClipPtr>& clips) {
  for (const auto& r : Requirements()) {
    // Null entries are skipped. If two clips share a name, the first one is the one whose events
    // are examined.
    auto it = std::find_if(clips.begin(), clips.end(), [&](const ClipPtr& c) { return c && c->name() == r.clip; });
    if (it == clips.end()) return std::string("the card clip \"") + r.clip + "\" is missing";
    for (LabelsOfAnimation label : r.labels) {
      // Events carry their label as a plain integer, so the numeric values of the enum are part of
      // the JSON format and cannot be renumbered freely. The time of the event plays no part in
      // the test.
      const int wanted = static_cast<int>(label);
      const auto& events = (*it)->events();
      const bool has = std::any_of(events.begin(), events.end(), [&](const Platform::ClipEvent& e) {
        return e.functionName == "OnEvent" && e.intParameter == wanted;
      });
      // The message tells apart the two labels that Requirements uses; a third label in that list
      // would need its own name here.
      if (!has)
        return std::string("the card clip \"") + r.clip + "\" has no " +
               (label == L::ANIMATION_COMPLETED ? "ANIMATION_COMPLETED" : "PREPARING_COMPLETED") + " event";
    }
  }
  return {};
}

// All or nothing: on a shortage the set in force stays as it was and the reason goes to error, if
// one was given. On success error is left untouched.
bool CardClips::Set(std::vector<ClipPtr> clips, std::string* error) {
  const std::string fault = Check(clips);
  if (!fault.empty()) {
    if (error) *error = fault;
    return false;
  }
  // Current hands out this vector by reference, so iterators and element references taken from it
  // earlier are invalid after the assignment.
  CurrentSet() = std::move(clips);
  return true;
}

// Parses into a local list first, so bad JSON cannot disturb the set in force. A parse message
// fails the load by itself only when no clip came out; otherwise Check in Set decides.
bool CardClips::Load(const std::string& json, std::string* error) {
  std::string parseError;
  auto clips = Parse(json, &parseError);
  if (clips.empty()) {
    if (error) *error = parseError.empty() ? "no clips" : parseError;
    return false;
  }
  return Set(std::move(clips), error);
}

// Parsed once, on the first call, and kept until the program ends. These clips do not pass through
// Check, so an edit of kDefaults must itself keep to Requirements. Keep linked curves in step too:
// in DropCard positionY reaches 1 at 0.18, which is where extraPositionY starts.
const std::vector<CardClips::ClipPtr>& CardClips::Defaults() {
  static const std::vector<ClipPtr> defaults = Parse(kDefaults, nullptr);
  return defaults;
}

std::string CardClips::DefaultsJson() { return kDefaults; }

// The choice is made anew on each call, so a reference kept from before a Set or Reset may belong
// to the set no longer in force.
const std::vector<CardClips::ClipPtr>& CardClips::Current() {
  const auto& set = CurrentSet();
  return set.empty() ? Defaults() : set;
}

// Emptying the vector is enough to bring the defaults back, because Current falls back on them.
void CardClips::Reset() { CurrentSet().clear(); }

}  // namespace Tillbrook::Game

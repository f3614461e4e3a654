#pragma once
// Clips: named timelines with a length, a wrap mode (once, loop or pingpong), timed events and property
// curves. Loaded from JSON:
//   {"name": "Open", "length": 1.0, "wrap": "once",
//    "events": [{"time": 0.5, "function": "OnEvent", "int": 1}],
//    "curves": [{"path": "Holder", "component": "Transform", "property": "localPosition.x",
//                "interpolation": "linear", "keys": [[0, 0], [1, 2.5]]}]}
// or {"clips": [...]} for several. Keys are [time, value] or [time, value, inTangent, outTangent];
// interpolation "linear" (default), "smooth" or "step". "path" names a child of the clip player's
// object ("a/b"; empty for the object itself). A clip is refused at load, with the reason, when its
// length is negative, an event lies outside [0, length], a property is unknown (see ClipBindings) or
// the wrap mode is not "once", "loop" or "pingpong".
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"

namespace Platform {

struct ClipPropertyGroup;

// Once: plays to an end, stops and rests at 0. Loop: wraps from one end to the other. PingPong:
// turns round at each end and plays back, for ever.
enum class ClipWrap { Once, Loop, PingPong };

struct ClipEvent {
  float time = 0;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

struct ClipCurve {
  std::string path;
  std::string component;
  std::string property;
  AnimationCurve curve;
  const ClipPropertyGroup* group = nullptr;
  int axis = 0;
};

class ClipAsset {
 public:
  // nullptr and the reason when the length is not a finite number >= 0.
  static std::shared_ptr<ClipAsset> Create(std::string name, float length, ClipWrap wrap, std::string* error = nullptr);
  static std::shared_ptr<ClipAsset> FromJson(const std::string& jsonText, std::string* error = nullptr);
  // One clip or {"clips": [...]}: all clips, or none and the reason when any is refused.
  static std::vector<std::shared_ptr<ClipAsset>> AllFromJson(const std::string& jsonText, std::string* error = nullptr);
  // The same from the parsed list of a {"clips": [...]} (as a configuration keeps it), without
  // writing it out and reading it again.
  static std::vector<std::shared_ptr<ClipAsset>> AllFromList(const nlohmann::ordered_json& clips, std::string* error = nullptr);
  static std::vector<std::shared_ptr<ClipAsset>> LoadFile(const std::string& path, std::string* error = nullptr);

  // False (and nothing added) when the event lies outside the clip.
  bool AddEvent(ClipEvent e, std::string* error = nullptr);
  // False when clips cannot animate the property.
  bool AddCurve(std::string path, std::string component, std::string property, AnimationCurve curve,
                std::string* error = nullptr);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  ClipWrap wrap() const { return wrap_; }
  // By time (events of one time in the order given).
  const std::vector<ClipEvent>& events() const { return events_; }
  const std::vector<ClipCurve>& curves() const { return curves_; }

 private:
  ClipAsset(std::string name, float length, ClipWrap wrap) : name_(std::move(name)), length_(length), wrap_(wrap) {}
  std::string name_;
  float length_;
  ClipWrap wrap_;
  std::vector<ClipEvent> events_;
  std::vector<ClipCurve> curves_;
};

}  // namespace Platform

#pragma once
// A state machine over the clips of the object's clip player, driven by triggers and integer, bool
// and float parameters. Each state plays a clip (from its start, at the state's speed) when entered.
// Once a frame (clip phase, before the clips advance) the first transition that holds is taken:
// transitions from any state first, then those of the current state. A transition holds when all
// its conditions hold and, with an exit time, when the state's clip has played that far (normalised)
// or has stopped. A trigger stays set until a transition uses it (or ResetTrigger).
//   {"entry": "Idle",
//    "parameters": [{"name": "Joy", "type": "trigger"}, {"name": "Mood", "type": "int", "default": 0}],
//    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Joy", "clip": "Joy", "speed": 1}],
//    "transitions": [{"from": "Any", "to": "Joy", "conditions": [{"parameter": "Joy", "mode": "if"}]},
//                    {"from": "Joy", "to": "Idle", "exitTime": 1.0}]}
// Condition modes: "if", "ifNot" (triggers and bools), "equals", "notEqual", "greater", "less"
// (numbers, against "threshold").
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };
enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // "Any": from every state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
};

struct AnimatorStateInfo {
  std::string name;
  std::string clip;
  float speed = 1;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;
};

class AnimatorController {
 public:
  static std::shared_ptr<AnimatorController> FromJson(const std::string& text, std::string* error = nullptr);
  // Checks that states, parameters and transitions fit together; false and the reason when not.
  bool Validate(std::string* error) const;

  std::string entry;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateInfo> states;
  std::vector<AnimatorTransition> transitions;

  const AnimatorStateInfo* FindState(const std::string& name) const;
  const AnimatorParameter* FindParameter(const std::string& name) const;
};

class ClipPlayer;

class Animator : public Component {
 public:
  std::string ClassName() const override { return "Animator"; }

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown parameters are reported once and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  // Enters a state now (playing its clip from the start).
  bool Play(const std::string& state);
  const std::string& currentState() const { return current_; }

  Event<const std::string&, const std::string&> stateChanged;  // from, to

  // One frame of transitions; the animation system calls it in the clip phase.
  void Evaluate();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Holds(const AnimatorTransition& t) const;
  void Enter(const std::string& state);
  float* Param(const std::string& name, bool report);
  const float* Param(const std::string& name) const;
  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, float> values_;
  std::string current_;
};

}  // namespace Platform

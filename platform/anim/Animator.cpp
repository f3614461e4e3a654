/*
 * Loads a clip state machine from JSON and runs it. FromJson hands out a controller only once
 * Validate has accepted it. An Animator keeps its own parameter values, all stored as floats
 * whatever their declared type, and the setters only write these values. Evaluate, which
 * AnimationSystem calls in the clip phase, then picks at most one transition, spends its triggers
 * and calls Enter, which starts the clip on the ClipPlayer and announces the change.
 */
#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

void AnimatorSetError(std::string* e, std::string t) {
  if (e) *e = std::move(t);
}

}  // namespace

// The result points into the states vector, so it is valid only while that vector is left
// unchanged.
const AnimatorStateInfo* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// Stops at the first fault and reports just that one. An empty entry is accepted; such a
// controller enters no state until Play is called.
bool AnimatorController::Validate(std::string* error) const {
  std::set<std::string> names;
  for (const auto& s : states)
    if (!names.insert(s.name).second) {
      AnimatorSetError(error, "animator: state \"" + s.name + "\" is there twice");
      return false;
    }
  if (!entry.empty() && !FindState(entry)) {
    AnimatorSetError(error, "animator: entry state \"" + entry + "\" does not exist");
    return false;
  }
  for (const auto& t : transitions) {
    // "Any" is reserved as a wildcard source, so it needs no state of that name.
    if (t.from != "Any" && !FindState(t.from)) {
      AnimatorSetError(error, "animator: a transition starts at unknown state \"" + t.from + "\"");
      return false;
    }
    if (!FindState(t.to)) {
      AnimatorSetError(error, "animator: a transition goes to unknown state \"" + t.to + "\"");
      return false;
    }
    // With neither, Holds would be true at once and the state would be left on the next Evaluate.
    if (t.conditions.empty() && !t.hasExitTime) {
      AnimatorSetError(error, "animator: the transition " + t.from + " -> " + t.to + " has neither conditions nor an exit time");
      return false;
    }
    // Holds treats an unknown parameter as not met, so a misspelt name would otherwise silently
    // block the transition for good.
    for (const auto& c : t.conditions)
      if (!FindParameter(c.parameter)) {
        AnimatorSetError(error, "animator: unknown parameter \"" + c.parameter + "\" in " + t.from + " -> " + t.to);
        return false;
      }
  }
  return true;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text, std::string* error) {
  using nlohmann::json;
  json j;
  try {
    j = json::parse(text);
  } catch (const std::exception& e) {
    AnimatorSetError(error, std::string("animator JSON does not parse: ") + e.what());
    return nullptr;
  }
  if (!j.is_object()) {
    AnimatorSetError(error, "an animator must be a JSON object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->entry = j.value("entry", std::string());
  if (j.contains("parameters") && j["parameters"].is_array()) {
    for (const auto& p : j["parameters"]) {
      AnimatorParameter ap;
      ap.name = p.value("name", std::string());
      const std::string type = p.value("type", std::string("trigger"));
      if (type == "trigger")
        ap.type = AnimatorParameterType::Trigger;
      else if (type == "bool")
        ap.type = AnimatorParameterType::Bool;
      else if (type == "int")
        ap.type = AnimatorParameterType::Int;
      else if (type == "float")
        ap.type = AnimatorParameterType::Float;
      else {
        AnimatorSetError(error, "animator: parameter \"" + ap.name + "\" has unknown type \"" + type + "\"");
        return nullptr;
      }
      // Numbers and booleans both end up as a float, true as 1. A trigger with a nonzero default
      // therefore starts out set.
      if (p.contains("default") && p["default"].is_number()) ap.defaultValue = p["default"].get<float>();
      if (p.contains("default") && p["default"].is_boolean()) ap.defaultValue = p["default"].get<bool>() ? 1.0f : 0.0f;
      c->parameters.push_back(ap);
    }
  }
  if (j.contains("states") && j["states"].is_array()) {
    for (const auto& s : j["states"]) {
      AnimatorStateInfo st;
      st.name = s.value("name", std::string());
      // Without a "clip" the state plays the clip that bears its own name.
      st.clip = s.value("clip", st.name);
      st.speed = s.value("speed", 1.0f);
      c->states.push_back(st);
    }
  }
  if (j.contains("transitions") && j["transitions"].is_array()) {
    for (const auto& t : j["transitions"]) {
      AnimatorTransition tr;
      // A transition without "from" applies in whatever state the animator is.
      tr.from = t.value("from", std::string("Any"));
      tr.to = t.value("to", std::string());
      if (t.contains("exitTime") && t["exitTime"].is_number()) {
        tr.hasExitTime = true;
        tr.exitTime = t["exitTime"].get<float>();
      }
      if (t.contains("conditions") && t["conditions"].is_array()) {
        for (const auto& k : t["conditions"]) {
          AnimatorCondition cond;
          cond.parameter = k.value("parameter", std::string());
          const std::string mode = k.value("mode", std::string("if"));
          if (mode == "if")
            cond.mode = AnimatorConditionMode::If;
          else if (mode == "ifNot")
            cond.mode = AnimatorConditionMode::IfNot;
          else if (mode == "equals")
            cond.mode = AnimatorConditionMode::Equals;
          else if (mode == "notEqual")
            cond.mode = AnimatorConditionMode::NotEqual;
          else if (mode == "greater")
            cond.mode = AnimatorConditionMode::Greater;
          else if (mode == "less")
            cond.mode = AnimatorConditionMode::Less;
          else {
            AnimatorSetError(error, "animator: unknown condition mode \"" + mode + "\"");
            return nullptr;
          }
          cond.threshold = k.value("threshold", 0.0f);
          tr.conditions.push_back(cond);
        }
      }
      c->transitions.push_back(tr);
    }
  }
  // The first state listed becomes the entry when none is named; this has to precede Validate,
  // which checks the entry.
  if (c->entry.empty() && !c->states.empty()) c->entry = c->states.front().name;
  if (!c->Validate(error)) return nullptr;
  return c;
}

void Animator::OnEnable() {
  AnimationSystem::Get(Engine::Current()).animators.Add(this);
  // The entry state is entered only if there is no current one, so disabling and enabling again
  // keeps the state.
  if (controller_ && current_.empty() && !controller_->entry.empty()) Enter(controller_->entry);
}

void Animator::OnDisable() {
  // The component may be disabled when no engine is current any more, or when the engine has no
  // animation system; there is then no list to leave.
  if (!Engine::HasCurrent()) return;
  if (auto* a = AnimationSystem::Find(Engine::Current())) a->animators.Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  // With current_ empty, an animator that is inactive now enters the new entry state in OnEnable.
  // Values set earlier are lost, as each parameter restarts from its default.
  current_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters) values_[p.name] = p.defaultValue;
  if (isActiveAndEnabled() && !controller_->entry.empty()) Enter(controller_->entry);
}

float* Animator::Param(const std::string& name, bool report) {
  auto it = values_.find(name);
  if (it != values_.end()) return &it->second;
  if (report) {
    // The set is shared by all animators, so a missing name is warned about once per process and
    // not once per object or frame.
    static std::set<std::string> said;
    if (said.insert(name).second)
      Log::Warning("Anim:",
                   "animator of " + (HasOwner() ? gameObject().name() : std::string("?")) + " has no parameter \"" + name + "\"");
  }
  return nullptr;
}

const float* Animator::Param(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

// The trigger stays set until a transition uses it or ResetTrigger clears it. Setting it twice
// before that still counts as one.
void Animator::SetTrigger(const std::string& n) {
  if (float* v = Param(n, true)) *v = 1;
}
void Animator::ResetTrigger(const std::string& n) {
  if (float* v = Param(n, true)) *v = 0;
}
void Animator::SetInteger(const std::string& n, int value) {
  // A float holds whole numbers exactly only up to 16777216; 16777217 would be read back as
  // 16777216.
  if (float* v = Param(n, true)) *v = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& n) const {
  const float* v = Param(n);
  return v ? static_cast<int>(*v) : 0;
}
void Animator::SetBool(const std::string& n, bool value) {
  if (float* v = Param(n, true)) *v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
  const float* v = Param(n);
  return v && *v != 0;
}
void Animator::SetFloat(const std::string& n, float value) {
  if (float* v = Param(n, true)) *v = value;
}
float Animator::GetFloat(const std::string& n) const {
  const float* v = Param(n);
  return v ? *v : 0;
}

// Jumps straight to the state without looking at transitions or spending triggers. Naming the
// current state restarts its clip.
bool Animator::Play(const std::string& state) {
  if (!controller_ || !controller_->FindState(state)) return false;
  Enter(state);
  return true;
}

void Animator::Enter(const std::string& state) {
  const AnimatorStateInfo* info = controller_->FindState(state);
  if (!info) return;
  const std::string previous = current_;
  current_ = state;
  // Without a ClipPlayer or a matching clip the state still changes and is announced, so the
  // machine also works without animation.
  if (auto* player = GetComponent<ClipPlayer>()) {
    if (ClipState* s = player->State(info->clip)) {
      s->SetSpeed(info->speed);
      // A clip played backwards has to start at its end: at speed -1 a 2 s clip begins at 2.
      s->SetTime(info->speed < 0 ? s->length() : 0);
      player->Play(info->clip);
    }
  }
  // Comes last, so handlers find the new state already current and may call Play themselves.
  stateChanged.Invoke(previous, current_);
}

// All conditions must be met; with none, the exit time alone decides.
bool Animator::Holds(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const float* v = Param(c.parameter);
    if (!v) return false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (*v == 0) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (*v != 0) return false;
        break;
      case AnimatorConditionMode::Equals:
        if (*v != c.threshold) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (*v == c.threshold) return false;
        break;
      case AnimatorConditionMode::Greater:
        // Written as a negated comparison so that NaN fails the condition. A value equal to the
        // threshold fails as well.
        if (!(*v > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(*v < c.threshold)) return false;
        break;
    }
  }
  if (t.hasExitTime) {
    const AnimatorStateInfo* info = controller_->FindState(current_);
    const auto* player = GetComponent<ClipPlayer>();
    const ClipState* s = info && player ? player->State(info->clip) : nullptr;
    // Only a clip that is still playing can hold the transition back. With exitTime 0.75, a
    // playing clip at 0.5 blocks it, while a stopped or missing clip lets it through.
    if (s && s->isPlaying() && s->normalizedTime() < t.exitTime) return false;
  }
  return true;
}

void Animator::Evaluate() {
  if (!controller_ || current_.empty()) return;
  const AnimatorTransition* chosen = nullptr;
  for (const auto& t : controller_->transitions)
    if (t.from == "Any" && t.to != current_ && Holds(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const auto& t : controller_->transitions)
      if (t.from == current_ && Holds(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return;
  // The triggers it used are spent.
  for (const auto& c : chosen->conditions) {
    const AnimatorParameter* p = controller_->FindParameter(c.parameter);
    // Other parameter types keep their value. Resetting before Enter matters: a trigger that a
    // stateChanged handler sets again must survive until the next Evaluate.
    if (p && p->type == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
  }
  Enter(chosen->to);
}

}  // namespace Platform

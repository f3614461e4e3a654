/*
 * Builds clips and refuses bad ones with a reason. Text, files and already parsed lists all end in
 * Parse, which makes the clip with Create and then fills it through AddEvent and AddCurve, so
 * clips built in code and clips from JSON pass the same checks. Create has to come first because
 * events are checked against the length. Failure is a null pointer, false or an empty list, and a
 * clip refused halfway is dropped whole.
 */
#include "platform/anim/ClipAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/ClipBindings.h"

namespace Platform {
namespace {

// Stream formatting keeps messages short: 1.5 prints as 1.5, where std::to_string would give
// 1.500000.
std::string Num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Callers may pass a null error when they do not want the reason; the text is then dropped.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::shared_ptr<ClipAsset> ClipAsset::Create(std::string name, float length, ClipWrap wrap, std::string* error) {
  // NaN compares false with everything, so length < 0 alone would let it through; the finite test
  // catches it, and infinity too. A length of 0 is allowed.
  if (!std::isfinite(length) || length < 0) {
    SetError(error, "clip \"" + name + "\": length " + Num(length) + " is not a duration (it must be 0 or more)");
    return nullptr;
  }
  return std::shared_ptr<ClipAsset>(new ClipAsset(std::move(name), length, wrap));
}

bool ClipAsset::AddEvent(ClipEvent e, std::string* error) {
  // Both ends count as inside: in a clip of 1 s, events at 0 and at 1 are taken and one at 1.01 is
  // refused.
  if (!std::isfinite(e.time) || e.time < 0 || e.time > length_) {
    SetError(error, "clip \"" + name_ + "\": event " + e.functionName + " at " + Num(e.time) + " s lies outside the clip (0 to " +
                        Num(length_) + " s)");
    return false;
  }
  // upper_bound finds the first event strictly later than the new one, which keeps the list sorted
  // and equal times in the order added: with 0.2, 0.5 and 0.8 present, a new 0.5 goes in just
  // before 0.8.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time, [](float t, const ClipEvent& x) { return t < x.time; });
  events_.insert(it, std::move(e));
  return true;
}

bool ClipAsset::AddCurve(std::string path, std::string component, std::string property, AnimationCurve curve,
                         std::string* error) {
  int axis = 0;
  // The group and axis are looked up once, here, and stored with the curve. The pointer stays good
  // because the registry removes no group and replaces one in place.
  const ClipPropertyGroup* g = ClipBindings::Find(component, property, axis);
  if (!g) {
    SetError(error, "clip \"" + name_ + "\": unknown property " + component + "." + property);
    return false;
  }
  // All checks come before the push_back at the end, so a refused curve leaves the clip unchanged.
  for (const auto& k : curve.keys()) {
    if (!std::isfinite(k.time) || !std::isfinite(k.value)) {
      SetError(error, "clip \"" + name_ + "\": curve " + component + "." + property + " has a key that is not a number");
      return false;
    }
  }
  if (g->discrete) {
    // On/off properties switch at keys, never in between.
    std::vector<Keyframe> keys = curve.keys();
    // This overrides whatever interpolation or tangents the keys came with.
    for (auto& k : keys) k.inTangent = k.outTangent = AnimationCurve::kStepTangent;
    curve = AnimationCurve(std::move(keys));
  }
  curves_.push_back({std::move(path), std::move(component), std::move(property), std::move(curve), g, axis});
  return true;
}

namespace {

using nlohmann::json;

// Over either form of parsed JSON: the clip reads members by name only, never in member order.
template <class Json>
std::shared_ptr<ClipAsset> Parse(const Json& j, std::string* error) {
  if (!j.is_object()) {
    SetError(error, "a clip must be a JSON object");
    return nullptr;
  }
  const std::string name = j.value("name", std::string());
  if (name.empty()) {
    SetError(error, "a clip has no name");
    return nullptr;
  }
  const auto lengthIt = j.find("length");
  if (lengthIt == j.end() || !lengthIt->is_number()) {
    SetError(error, "clip \"" + name + "\": no length");
    return nullptr;
  }
  ClipWrap wrap = ClipWrap::Once;
  if (auto w = j.find("wrap"); w != j.end()) {
    // A wrap that is not a string becomes "?", which matches no mode and so ends in the refusal
    // below. A missing wrap leaves Once.
    const std::string text = w->is_string() ? w->template get<std::string>() : std::string("?");
    if (text == "once")
      wrap = ClipWrap::Once;
    else if (text == "loop")
      wrap = ClipWrap::Loop;
    else if (text == "pingpong")
      wrap = ClipWrap::PingPong;
    else {
      SetError(error, "clip \"" + name + "\": wrap \"" + text + "\" is not \"once\", \"loop\" or \"pingpong\"");
      return nullptr;
    }
  }
  auto clip = ClipAsset::Create(name, lengthIt->template get<float>(), wrap, error);
  if (!clip) return nullptr;
  if (auto ev = j.find("events"); ev != j.end()) {
    if (!ev->is_array()) {
      SetError(error, "clip \"" + name + "\": events must be a list");
      return nullptr;
    }
    for (const auto& e : *ev) {
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number()) {
        SetError(error, "clip \"" + name + "\": an event has no time");
        return nullptr;
      }
      ClipEvent ce;
      ce.time = e["time"].template get<float>();
      ce.functionName = e.value("function", std::string());
      // Parameters of the wrong type are passed over, not refused, and keep their default: "int":
      // 2.5 leaves intParameter at 0.
      if (auto i = e.find("int"); i != e.end() && i->is_number_integer()) ce.intParameter = i->template get<int>();
      if (auto f = e.find("float"); f != e.end() && f->is_number()) ce.floatParameter = f->template get<float>();
      if (auto s = e.find("string"); s != e.end() && s->is_string()) ce.stringParameter = s->template get<std::string>();
      if (!clip->AddEvent(std::move(ce), error)) return nullptr;
    }
  }
  if (auto cv = j.find("curves"); cv != j.end()) {
    if (!cv->is_array()) {
      SetError(error, "clip \"" + name + "\": curves must be a list");
      return nullptr;
    }
    for (const auto& c : *cv) {
      if (!c.is_object()) {
        SetError(error, "clip \"" + name + "\": a curve must be an object");
        return nullptr;
      }
      const std::string component = c.value("component", std::string());
      const std::string property = c.value("property", std::string());
      const std::string interp = c.value("interpolation", std::string("linear"));
      std::vector<std::pair<float, float>> points;
      // Both forms are collected because it is known only after the last key whether any of them
      // has tangents.
      std::vector<Keyframe> explicitKeys;
      bool tangents = false;
      const auto keys = c.find("keys");
      if (keys == c.end() || !keys->is_array() || keys->empty()) {
        SetError(error, "clip \"" + name + "\": curve " + component + "." + property + " has no keys");
        return nullptr;
      }
      for (const auto& k : *keys) {
        Keyframe kf;
        // Two numbers are time and value, four add the in and out tangents. A list of three, or
        // one with a non-number in it, ends as a bad key.
        if (k.is_array() && (k.size() == 2 || k.size() == 4) &&
            std::all_of(k.begin(), k.end(), [](const Json& x) { return x.is_number(); })) {
          kf.time = k[0].template get<float>();
          kf.value = k[1].template get<float>();
          if (k.size() == 4) {
            kf.inTangent = k[2].template get<float>();
            kf.outTangent = k[3].template get<float>();
            tangents = true;
          }
        } else if (k.is_object() && k.contains("t") && k.contains("v") && k["t"].is_number() && k["v"].is_number()) {
          kf.time = k["t"].template get<float>();
          kf.value = k["v"].template get<float>();
          if (k.contains("in") || k.contains("out")) tangents = true;
          kf.inTangent = k.value("in", 0.0f);
          kf.outTangent = k.value("out", 0.0f);
        } else {
          SetError(error, "clip \"" + name + "\": curve " + component + "." + property + " has a bad key " + k.dump());
          return nullptr;
        }
        points.emplace_back(kf.time, kf.value);
        explicitKeys.push_back(kf);
      }
      AnimationCurve curve;
      // One key with tangents is enough to make the whole curve use the keys as given; the
      // interpolation name is then not looked at.
      if (tangents)
        curve = AnimationCurve(explicitKeys);
      else if (interp == "linear")
        curve = AnimationCurve::Linear(points);
      else if (interp == "smooth")
        curve = AnimationCurve::Smooth(points);
      else if (interp == "step")
        curve = AnimationCurve::Step(points);
      else {
        SetError(error, "clip \"" + name + "\": interpolation \"" + interp + "\" is not linear, smooth or step");
        return nullptr;
      }
      if (!clip->AddCurve(c.value("path", std::string()), component, property, std::move(curve), error)) return nullptr;
    }
  }
  return clip;
}

}  // namespace

std::vector<std::shared_ptr<ClipAsset>> ClipAsset::AllFromJson(const std::string& text, std::string* error) {
  json j;
  try {
    j = json::parse(text);
  } catch (const std::exception& e) {
    SetError(error, std::string("clip JSON does not parse: ") + e.what());
    return {};
  }
  std::vector<std::shared_ptr<ClipAsset>> out;
  // An object with a "clips" member is a list of clips. Anything else is taken as one clip, and
  // Parse refuses it when it is not an object.
  if (j.is_object() && j.contains("clips")) {
    if (!j["clips"].is_array()) {
      SetError(error, "\"clips\" must be a list");
      return {};
    }
    for (const auto& c : j["clips"]) {
      auto clip = Parse(c, error);
      // One refused clip drops those already read, so the caller does not get part of a list.
      if (!clip) return {};
      out.push_back(std::move(clip));
    }
    return out;
  }
  auto clip = Parse(j, error);
  if (!clip) return {};
  out.push_back(std::move(clip));
  return out;
}

std::vector<std::shared_ptr<ClipAsset>> ClipAsset::AllFromList(const nlohmann::ordered_json& clips, std::string* error) {
  if (!clips.is_array()) {
    SetError(error, "\"clips\" must be a list");
    return {};
  }
  std::vector<std::shared_ptr<ClipAsset>> out;
  out.reserve(clips.size());
  for (const auto& c : clips) {
    auto clip = Parse(c, error);
    if (!clip) return {};
    out.push_back(std::move(clip));
  }
  return out;
}

std::shared_ptr<ClipAsset> ClipAsset::FromJson(const std::string& text, std::string* error) {
  auto all = AllFromJson(text, error);
  if (all.empty()) return nullptr;
  if (all.size() > 1) {
    SetError(error, "the JSON holds " + std::to_string(all.size()) + " clips; one was asked for");
    return nullptr;
  }
  return all.front();
}

std::vector<std::shared_ptr<ClipAsset>> ClipAsset::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot read clip file " + path);
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The reason goes to a local string first so that the path can be put in front of it, and
  // because the caller's error may be null.
  std::string inner;
  auto clips = AllFromJson(ss.str(), &inner);
  if (clips.empty()) SetError(error, path + ": " + inner);
  return clips;
}

}  // namespace Platform

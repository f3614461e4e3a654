#pragma once
// The clips of a card's own clip player, and the labels each must report. The card moves wait for
// these labels (through the card's path animator), so a clip that lacks one would hold its
// animation, and a MAJOR one the whole card queue, for ever: a set of clips is checked when it is
// loaded and refused whole, with the reason, when any clip is missing or lacks a label.
//
// The set comes from the main bundle's configuration asset CardAnimationClips (the same JSON as
// ClipAsset reads: {"clips": [...]}), applied when a round is set up. Until a set is loaded cards
// have no clips, and a card move whose clip is missing completes at once.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

class CardClips {
 public:
  using ClipPtr = std::shared_ptr<const Platform::ClipAsset>;
  struct Requirement {
    const char* clip;
    std::vector<LabelsOfAnimation> labels;
  };

  // Every clip the card moves play, with the labels their code waits for.
  static const std::vector<Requirement>& Requirements();
  // Empty when the set meets every requirement, else the first fault.
  static std::string Check(const std::vector<ClipPtr>& clips);
  // The same for a set as JSON: empty when it reads and passes, else the reason.
  static std::string CheckJson(const std::string& json);
  // The same for the parsed list of clips (a configuration's), read as it stands.
  static std::string CheckList(const nlohmann::ordered_json& list);

  // Replaces the current set when `json` holds a set that passes the check; false and the reason
  // otherwise (the set stays as it was).
  static bool Load(const std::string& json, std::string* error = nullptr);
  static bool LoadList(const nlohmann::ordered_json& list, std::string* error = nullptr);
  static bool Set(std::vector<ClipPtr> clips, std::string* error = nullptr);
  // The set new cards get (empty until a set was loaded).
  static const std::vector<ClipPtr>& Current();
  static void Reset();
};

}  // namespace Tillbrook::Game

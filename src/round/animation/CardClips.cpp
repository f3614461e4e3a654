#include "round/animation/CardClips.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CurtainCardViews.h"

namespace Tillbrook::Game {

namespace {

using L = LabelsOfAnimation;

std::vector<CardClips::ClipPtr>& CurrentSet() {
  static std::vector<CardClips::ClipPtr> set;
  return set;
}

std::vector<CardClips::ClipPtr> Parse(const std::string& json, std::string* error) {
  AuxiliaryCardAnimation::RegisterClipChannels();
  CurtainDrapes::RegisterClipChannels();
  std::vector<CardClips::ClipPtr> out;
  for (auto& c : Platform::ClipAsset::AllFromJson(json, error)) out.push_back(std::move(c));
  return out;
}

std::vector<CardClips::ClipPtr> ParseList(const nlohmann::ordered_json& list, std::string* error) {
  AuxiliaryCardAnimation::RegisterClipChannels();
  CurtainDrapes::RegisterClipChannels();
  std::vector<CardClips::ClipPtr> out;
  for (auto& c : Platform::ClipAsset::AllFromList(list, error)) out.push_back(std::move(c));
  return out;
}

}  // namespace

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
      {"ShakeUnsuitableLockedCard", {L::ANIMATION_COMPLETED}},
      {"Add", {L::ANIMATION_COMPLETED}},
      {"RadevoFlyingFirstRewardCard", {L::ANIMATION_COMPLETED}},
      {"RadevoFlyingSecondRewardCard", {L::ANIMATION_COMPLETED}},
      {"RadevoFlyingThirdRewardCard", {L::ANIMATION_COMPLETED}},
      // The bought wild card's jump onto the open deck.
      {"GetWildCard", {L::ANIMATION_COMPLETED}},
      // A drop through the lock it opened.
      {"DropCardThroughLock", {L::ANIMATION_COMPLETED}},
      // The bonus card: to the middle, one beat per card it gives (the card leaves on the first
      // label), away upwards; and each given card's flight into the deck.
      {"AppearingOfBonusCardAnimation", {L::ANIMATION_COMPLETED}},
      {"AppearingOfAdditionalCard", {L::PREPARING_COMPLETED, L::ANIMATION_COMPLETED}},
      {"DisappearingOfBonusCardAnimation", {L::ANIMATION_COMPLETED}},
      {"DropBonusCard", {L::ANIMATION_COMPLETED}},
      // A pulled magnet's flight, a key's flight onto its lock and a keylock card's vanishing.
      {"DropMagnetCard", {L::ANIMATION_COMPLETED}},
      {"FlyingKeyKeylockCard", {L::ANIMATION_COMPLETED}},
      {"DisappearKeylockCard", {L::ANIMATION_COMPLETED}},
      // The open card's flight through a net it cuts (the tear comes on its first label) and back.
      {"FlyToFieldCardAndAway", {L::PREPARING_COMPLETED, L::ANIMATION_COMPLETED}},
      {"FlyFromSideToOpenDeck", {L::ANIMATION_COMPLETED}},
      // The throw at an extra lock tears the net halfway, then glances off the table.
      {"DropLocker", {L::PREPARING_COMPLETED, L::ANIMATION_COMPLETED}},
      {"ShakeMagnetCard", {L::ANIMATION_COMPLETED}},
      // The last open card shrinking away when a round's finale hides the table's parts.
      {"DefaultHide", {L::ANIMATION_COMPLETED}},
      // Booster cards flying from the field into the deck: one card, the two wild cards, the dice's cards.
      {"AddCardBooster", {L::ANIMATION_COMPLETED}},
      {"AddCardBooster1", {L::ANIMATION_COMPLETED}},
      {"AddCardBooster2", {L::ANIMATION_COMPLETED}},
      {"AddCardDiceBooster", {L::ANIMATION_COMPLETED}},
      // The drawn tornado card blowing across the field, the drawn dice card flying into its die
      // (their end is the clip's stop).
      {"ActivateBooster", {}},
      // A curtain's clips (on its own player, over the card's face); nothing waits for them.
      {"Appear", {}},
      {"Disappear", {}},
      {"DisappearClosed", {}},
      {"Active", {}},
      {"Inactive", {}},
      {"Opened", {}},
      {"Closed", {}},
      // The reward card's flight under its card (its end is the clip's stop).
      {"AddToField", {}},
      // The opened reward card shrinking away while its prize flies (the flight's end completes it).
      {"Hide", {}},
      // A card left in the deck at a win rising and shrinking away while its coins show.
      {"FinalHideWithCoins", {}},
  };
  return list;
}

std::string CardClips::Check(const std::vector<ClipPtr>& clips) {
  for (const auto& r : Requirements()) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const ClipPtr& c) { return c && c->name() == r.clip; });
    if (it == clips.end()) return std::string("the card clip \"") + r.clip + "\" is missing";
    for (LabelsOfAnimation label : r.labels) {
      const int wanted = static_cast<int>(label);
      const auto& events = (*it)->events();
      const bool has = std::any_of(events.begin(), events.end(), [&](const Platform::ClipEvent& e) {
        return e.functionName == "OnEvent" && e.intParameter == wanted;
      });
      if (!has)
        return std::string("the card clip \"") + r.clip + "\" has no " +
               (label == L::ANIMATION_COMPLETED ? "ANIMATION_COMPLETED" : "PREPARING_COMPLETED") + " event";
    }
  }
  return {};
}

std::string CardClips::CheckJson(const std::string& json) {
  std::string parseError;
  auto clips = Parse(json, &parseError);
  if (clips.empty()) return parseError.empty() ? "no clips" : parseError;
  return Check(clips);
}

std::string CardClips::CheckList(const nlohmann::ordered_json& list) {
  std::string parseError;
  auto clips = ParseList(list, &parseError);
  if (clips.empty()) return parseError.empty() ? "no clips" : parseError;
  return Check(clips);
}

bool CardClips::LoadList(const nlohmann::ordered_json& list, std::string* error) {
  std::string parseError;
  auto clips = ParseList(list, &parseError);
  if (clips.empty()) {
    if (error) *error = parseError.empty() ? "no clips" : parseError;
    return false;
  }
  return Set(std::move(clips), error);
}

bool CardClips::Set(std::vector<ClipPtr> clips, std::string* error) {
  const std::string fault = Check(clips);
  if (!fault.empty()) {
    if (error) *error = fault;
    return false;
  }
  CurrentSet() = std::move(clips);
  return true;
}

bool CardClips::Load(const std::string& json, std::string* error) {
  std::string parseError;
  auto clips = Parse(json, &parseError);
  if (clips.empty()) {
    if (error) *error = parseError.empty() ? "no clips" : parseError;
    return false;
  }
  return Set(std::move(clips), error);
}

const std::vector<CardClips::ClipPtr>& CardClips::Current() { return CurrentSet(); }

void CardClips::Reset() { CurrentSet().clear(); }

}  // namespace Tillbrook::Game

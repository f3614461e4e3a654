#pragma once
// The configuration assets behind the round's card moves, both in the main bundle's GameConfigs:
//  - CardAnimationClips: the clips of a card's own clip player ({"clips": [...]}, as ClipAsset reads
//    them). Checked when the bundle loads: a set in which a clip is missing or lacks a label its
//    code waits for is refused whole, with the reason, so that no move waits for ever.
//  - CardAnimationConfigsAsset: the timings, distances and curves of CardAnimationConfigs, one
//    object per member ("PrepareCardsConfig", "DefaultUndo", ...). A member of the wrong kind, or
//    an ease that is not named, keeps its default and is reported.
// The round's screen applies both when it sets a round up.
#include <string>

#include <nlohmann/json.hpp>

#include "resources/BaseConfigAsset.h"
#include "round/animation/CardAnimationConfigs.h"

namespace Tillbrook::Game {

class GameConfigsFactory;

class CardAnimationClips : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CardAnimationClips)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::string note;
  Json clips = Json::array();

  template <class V>
  void Fields(V& v) {
    TB_F(note);
    TB_F(clips);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardAnimationClips>& c);

  // Makes this set the one new cards get (CardClips); false and the reason when it is refused.
  bool Apply(std::string* error = nullptr) const;
};

class CardAnimationConfigsAsset : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CardAnimationConfigsAsset)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::string note;
  Json PrepareCardsConfig = Json::object();
  Json dropCardAnimationConfig = Json::object();
  Json OpeningOfCard = Json::object();
  Json DefaultUndo = Json::object();
  Json AddingOfCardToDeck = Json::object();
  Json ShadowsConfig = Json::object();
  Json WildCardConfig = Json::object();
  Json UnusedCard = Json::object();

  template <class V>
  void Fields(V& v) {
    TB_F(note);
    TB_F(PrepareCardsConfig);
    TB_F(dropCardAnimationConfig);
    TB_F(OpeningOfCard);
    TB_F(DefaultUndo);
    TB_F(AddingOfCardToDeck);
    TB_F(ShadowsConfig);
    TB_F(WildCardConfig);
    TB_F(UnusedCard);
  }

  // The record with this asset's values over the defaults; each value that could not be used is
  // appended to `faults` (one line each) and keeps its default.
  CardAnimationConfigs Read(std::vector<std::string>* faults = nullptr) const;
};

// What a round's set-up does with the loaded assets: the clips become the set new cards get and the
// settings the round's CardAnimationConfigs; a missing or refused asset is logged and the previous
// set and the defaults stay. Nothing without a configuration factory.
void ApplyCardAnimationAssets(GameConfigsFactory* configs);

}  // namespace Tillbrook::Game

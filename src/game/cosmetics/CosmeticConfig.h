#pragma once
// The cosmetic catalogue: frames, card backs and ranks (in rank order), each with the picture shown
// for it as a reward; frames and ranks add the picture beside a player in leaderboards and status
// views, card backs their shirts-dialog picture and texts. Checked when it loads: a picture that
// does not read sets its list back to the default (empty) catalogue.
#include <cstdint>
#include <string>

#include "data/SerializableDictionary.h"
#include "game/cosmetics/CosmeticPicture.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

enum class CosmeticType : int32_t { Shirt = 0, Frame = 1, Rank = 2 };

struct CosmeticData {
  CosmeticPicture RewardIcon;

  template <class V>
  void Fields(V& v) {
    TB_F(RewardIcon);
  }
  bool operator==(const CosmeticData&) const = default;
};

struct FrameData : CosmeticData {
  CosmeticPicture LBIcon;

  template <class V>
  void Fields(V& v) {
    CosmeticData::Fields(v);
    TB_F(LBIcon);
  }
  bool operator==(const FrameData&) const = default;
};

struct RankData : CosmeticData {
  CosmeticPicture LBIcon;

  template <class V>
  void Fields(V& v) {
    CosmeticData::Fields(v);
    TB_F(LBIcon);
  }
  bool operator==(const RankData&) const = default;
};

struct ShirtData : CosmeticData {
  CosmeticPicture SettingsIcon;
  std::string ShirtName;
  std::string HowToGet;

  template <class V>
  void Fields(V& v) {
    CosmeticData::Fields(v);
    TB_F(SettingsIcon);
    TB_F(ShirtName);
    TB_F(HowToGet);
  }
  bool operator==(const ShirtData&) const = default;
};

using FramesMap = SerializableDictionary<std::string, FrameData>;
using ShirtsMap = SerializableDictionary<std::string, ShirtData>;
using RanksMap = SerializableDictionary<std::string, RankData>;

class CosmeticConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CosmeticConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  FramesMap Frames;
  ShirtsMap Shirts;
  RanksMap Ranks;

  template <class V>
  void Fields(V& v) {
    TB_F(Frames);
    TB_F(Shirts);
    TB_F(Ranks);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CosmeticConfig>& c);
};

}  // namespace Tillbrook::Game

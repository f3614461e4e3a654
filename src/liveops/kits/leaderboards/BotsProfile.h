#pragma once
// The faces of the simulated competitors: identities handed out in rotation from a catalogue of
// our own (a registered-looking list, an unknown list and a duel list), so that consecutive contests
// meet different names and the rotation survives restarts (the positions live in the profile's
// BotsProfileManagerDataItem); and ranks spread around the player's own rank.
//
// The catalogue is outside input: a picture address is kept only when it is an https address on one
// of the catalogue's picture hosts (no user part, no port, no "..", no spaces or control bytes, at
// most kMaxPictureAddress long); any other is emptied, so the row shows no picture. The pictures
// are fetched through the avatar queue (accounts/PlayerAvatar.h), whose cache names files by a hash
// and caps their size. A request for more identities than a list holds takes each identity once,
// and a saved position beyond a list that has since become shorter continues by wrapping.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class BotsProfileManagerDataItem;
struct PlayerAvatarData;

struct BotData {
  std::string name;
  std::string imageUrl;
  std::string countryCode;
  int32_t score = 0;
  int32_t rank = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(name);
    TB_F(imageUrl);
    TB_F(countryCode);
    TB_F(score);
    TB_F(rank);
  }
  BotData Clone() const { return *this; }
  bool operator==(const BotData&) const = default;
};

inline constexpr size_t kMaxPictureAddress = 512;
// The address when it is a safe picture address on one of the hosts; else empty.
std::string SafePictureAddress(const std::string& address, const std::vector<std::string>& hosts);
// What the avatar queue loads for a competitor's row (never the player's own picture).
PlayerAvatarData BotAvatarData(const TournamentPlayerData& row, int32_t size = 100);

class BotsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(BotsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<BotData> botsRegistered;
  std::vector<BotData> botsUnknown;
  std::vector<BotData> pvpBots;
  // The hosts the pictures may come from.
  std::vector<std::string> pictureHosts;

  template <class V>
  void Fields(V& v) {
    TB_F(botsRegistered);
    TB_F(botsUnknown);
    TB_F(pvpBots);
    TB_F(pictureHosts);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<BotsConfig>& c);
};

class BotsRankConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(BotsRankConfig)
 public:
  BotsRankConfig();
  std::string AssetType() const override { return "GameConfigs"; }
  // Rank shift -> share of the competitors that get it.
  SerializableDictionary<int32_t, float> PercentRankShiftMap;

  template <class V>
  void Fields(V& v) {
    TB_F(PercentRankShiftMap);
  }
};

class BotsProfileManager {
 public:
  using Pair = std::pair<int32_t, BotData>;
  BotsProfileManager(std::shared_ptr<const BotsConfig> config,
                     std::function<std::shared_ptr<BotsProfileManagerDataItem>()> record);

  // amount identities, ceil(amount x registeredPercent) of them registered (single precision),
  // registered first, each with its global id; the rotation positions are saved.
  std::vector<Pair> GetBots(int32_t amount, float registeredPercent);
  // The identity of a global id (registered 0..R-1, unknown R..R+U-1); none for another id.
  const BotData* GetBotDataById(int32_t id) const;
  // The next duel identity, as a copy; empty without a duel list.
  BotData PopPvpBot();
  // The positions fromIndex.. in rotation; `last` becomes the position of the last one taken
  // (fromIndex - 1 when none is). Capped at the list's length, a start beyond it wrapped.
  static std::vector<int32_t> GetBotsFromList(int32_t listLength, int32_t fromIndex, int32_t amount, int32_t& last);

 private:
  std::shared_ptr<const BotsConfig> config_;
  std::function<std::shared_ptr<BotsProfileManagerDataItem>()> record_;
};

class BotsRankGenerator {
 public:
  static constexpr int32_t MIN_BOT_RANK = 1;
  BotsRankGenerator(std::shared_ptr<const BotsRankConfig> config, int32_t playerRank, int32_t lastRank,
                    Platform::RandomGenerator& random)
      : config_(std::move(config)), playerRank_(playerRank), lastRank_(lastRank), random_(random) {}
  // Per shift in the map's order, round-half-even(amount x share) copies of playerRank + shift,
  // limited to 1..lastRank.
  std::vector<int32_t> GetRanksToSpread(int32_t withBadgeAmount) const;
  // Each rank goes to a row drawn from those not drawn yet; rows beyond the ranks keep theirs, and
  // ranks beyond the rows are not given.
  void GenerateRanksForBots(std::vector<TournamentPlayerData*> rows) const;

 private:
  std::shared_ptr<const BotsRankConfig> config_;
  int32_t playerRank_;
  int32_t lastRank_;
  Platform::RandomGenerator& random_;
};

}  // namespace Tillbrook::Game

#pragma once
// The album packs among the rewards. Packs belong to the album event, which sits above the economy:
// while it lives the event registers its granter with the game's reward services, and every reward
// granter, purchase and prize hands its album packs to it. While the album takes packs (its event
// runs) a pack joins the player's unopened packs; otherwise the pack is paid as its coin value from
// the album's balance, booked as a configured coin reward. Without a registered granter (a game
// without the album event) a pack reward is not granted, and that is logged.
//
// A pack reward names its pack kind by its key, a decimal number ("2"), and the number of packs by
// its count.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Tillbrook::Game {

class IAlbumPackGranter {
 public:
  virtual ~IAlbumPackGranter() = default;
  // Whether the album takes packs as themselves now.
  virtual bool TakesPacks() const = 0;
  // Adds `count` packs of the kind to the album's unopened packs, under the source's name (asked
  // only while TakesPacks holds).
  virtual void AddPacks(int32_t packIndex, int32_t count, const std::string& source) = 0;
  // The configured coins one pack of the kind is worth; none for a kind the album does not have.
  virtual std::optional<int32_t> PackCoinValue(int32_t packIndex) const = 0;
  // Whether products and offers carry album packs now (the album decides when packs are on offer).
  virtual bool IsOffersWithPacksActive() const = 0;
};

// Where the album's granter is found: one per run of the application, shared by every copy of the
// reward services.
class AlbumPackRegistry {
 public:
  // The album's granter from now on (it unregisters itself, or simply goes).
  void Register(std::weak_ptr<IAlbumPackGranter> granter) { granter_ = std::move(granter); }
  // Forgets the granter, when it is still the one registered.
  void Unregister(const IAlbumPackGranter* granter);
  // The registered granter while it lives; none.
  std::shared_ptr<IAlbumPackGranter> Get() const { return granter_.lock(); }

  // The pack kind a reward key names (a decimal number, spaces around it allowed); none otherwise.
  static std::optional<int32_t> ParsePackIndex(const std::string& key);

 private:
  std::weak_ptr<IAlbumPackGranter> granter_;
};

}  // namespace Tillbrook::Game

#pragma once
// The album event's analytics events, with their keys in the order they are set. "collectionName"
// is the run's id, "albumName" the album index, "cardName" the album index followed directly by the
// card index (card 12 of album 1 is 112).
#include <cstdint>
#include <string>

#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::CollectionAnalytics {

using Corvanta::Analytics::HACustomEvent;

// "getAlbumPack": where a pack came from, what it cost (the shop's price, else 0) and its kind.
HACustomEvent GetAlbumPack(const std::string& from, int32_t price, int32_t packIndex);
// "openAlbumPack": the pack's cards were collected.
HACustomEvent OpenAlbumPack(int32_t packIndex);
// "getAlbumCard": one card of an opened pack.
HACustomEvent GetAlbumCard(const std::string& collection, int32_t album, int32_t card, bool isDupe, int32_t cardsToCompleteAlbum,
                           int32_t rarity);
// "tapAlbumCard": an owned card looked at enlarged.
HACustomEvent TapAlbumCard(const std::string& collection, int32_t album, int32_t card, int32_t rarity);
// "albumCompleted": an album's reward collected, with the run's whole hours left.
HACustomEvent AlbumCompleted(const std::string& collection, int32_t album, int32_t albumsCompleted, int64_t hoursTillEnd);
// "collectionCompleted" and "collectionFinish".
HACustomEvent CollectionCompleted(const std::string& collection, int32_t albumsCompleted);
HACustomEvent CollectionFinish(const std::string& collection, int32_t albumsCompleted);

std::string CardName(int32_t album, int32_t card);

}  // namespace Tillbrook::Game::CollectionAnalytics

/*
 * Builds the album event's analytics events as plain values from the arguments alone, keeping no
 * state and leaving the sending to the caller.
 */
#include "events/albums/CollectionAnalytics.h"

namespace Tillbrook::Game::CollectionAnalytics {

// The two numbers are joined with no separator, so card 12 of album 1 and card 2 of album 11 both
// give "112". The events that carry this name also carry the album index, which tells them apart.
std::string CardName(int32_t album, int32_t card) { return std::to_string(album) + std::to_string(card); }

HACustomEvent GetAlbumPack(const std::string& from, int32_t price, int32_t packIndex) {
  HACustomEvent e("getAlbumPack");
  e.AddParams("from", from);
  e.AddParams("price", price);
  e.AddParams("index", packIndex);
  return e;
}

// The pack kind goes under "index", the same key as in GetAlbumPack, so packs got and packs opened
// can be compared by kind.
HACustomEvent OpenAlbumPack(int32_t packIndex) {
  HACustomEvent e("openAlbumPack");
  e.AddParams("index", packIndex);
  return e;
}

HACustomEvent GetAlbumCard(const std::string& collection, int32_t album, int32_t card, bool isDupe, int32_t cardsToCompleteAlbum,
                           int32_t rarity) {
  HACustomEvent e("getAlbumCard");
  e.AddParams("collectionName", collection);
  e.AddParams("albumName", album);
  e.AddParams("cardName", CardName(album, card));
  // The flag is sent as the number 1 or 0, not as a bool.
  e.AddParams("isDupe", isDupe ? 1 : 0);
  e.AddParams("cardsToCompleteAlbum", cardsToCompleteAlbum);
  e.AddParams("rarity", rarity);
  return e;
}

HACustomEvent TapAlbumCard(const std::string& collection, int32_t album, int32_t card, int32_t rarity) {
  HACustomEvent e("tapAlbumCard");
  e.AddParams("collectionName", collection);
  e.AddParams("albumName", album);
  e.AddParams("cardName", CardName(album, card));
  e.AddParams("rarity", rarity);
  return e;
}

HACustomEvent AlbumCompleted(const std::string& collection, int32_t album, int32_t albumsCompleted, int64_t hoursTillEnd) {
  HACustomEvent e("albumCompleted");
  e.AddParams("collectionName", collection);
  e.AddParams("albumName", album);
  e.AddParams("albumsCompleted", albumsCompleted);
  // The hours are 64-bit, unlike the int32_t numbers of the other parameters, and are wrapped in
  // an AnalyticsValue explicitly.
  e.AddParams("hoursTillEnd", Corvanta::Analytics::AnalyticsValue(hoursTillEnd));
  return e;
}

HACustomEvent CollectionCompleted(const std::string& collection, int32_t albumsCompleted) {
  HACustomEvent e("collectionCompleted");
  e.AddParams("collectionName", collection);
  e.AddParams("albumsCompleted", albumsCompleted);
  return e;
}

// Carries the same keys as CollectionCompleted; only the event name separates the two.
HACustomEvent CollectionFinish(const std::string& collection, int32_t albumsCompleted) {
  HACustomEvent e("collectionFinish");
  e.AddParams("collectionName", collection);
  e.AddParams("albumsCompleted", albumsCompleted);
  return e;
}

}  // namespace Tillbrook::Game::CollectionAnalytics

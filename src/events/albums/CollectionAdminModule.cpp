/*
 * Shows and edits the album event's record for developers. The manager is asked for again on each
 * call through manager_, so no pointer is kept between calls, and a missing manager or record ends
 * in a message or false. Card statuses and refill flags are written to the record, followed by
 * Notify, while packs go through the manager so that they take its usual path.
 */
#include "events/albums/CollectionAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "events/albums/CollectionManager.h"

namespace Tillbrook::Game {

const std::vector<std::string>& CollectionAdminContainer::Rarities() {
  static const std::vector<std::string> names{"Common", "Uncommon", "Rare", "Epic", "Legendary"};
  return names;
}

const std::vector<std::string>& CollectionAdminContainer::Packs() {
  static const std::vector<std::string> names{"Pack 0", "Pack 1", "Pack 2"};
  return names;
}

CollectionUserData* CollectionAdminContainer::Record() const {
  CollectionManager* albums = manager_ ? manager_() : nullptr;
  return albums ? albums->Record() : nullptr;
}

std::string CollectionAdminContainer::UpdateCardBoxInfo() const {
  const CollectionUserData* r = Record();
  // The index is a public field that may hold any number, so it is tested against zero and the
  // list's size before it is used.
  if (!r || rarity < 0 || static_cast<size_t>(rarity) >= r->CardBoxes.size()) return "No such card box";
  const auto& cards = r->CardBoxes[static_cast<size_t>(rarity)].Cards;
  std::string text;
  for (size_t i = 0; i < std::min(kShownEntries, cards.size()); ++i) text += cards[i] + "\n";
  return text.empty() ? "The box is empty" : text;
}

std::string CollectionAdminContainer::UpdateRarityBoxInfo() const {
  const CollectionUserData* r = Record();
  if (!r || pack < 0 || static_cast<size_t>(pack) >= r->RarityBoxes.size()) return "No such rarity box";
  const auto& rarities = r->RarityBoxes[static_cast<size_t>(pack)].Rarities;
  std::string text;
  for (size_t i = 0; i < std::min(kShownEntries, rarities.size()); ++i) {
    // A value with no name in Rarities() is printed as "Random" instead of being used as an index.
    const int32_t at = static_cast<int32_t>(rarities[i]);
    text +=
        (at >= 0 && static_cast<size_t>(at) < Rarities().size() ? Rarities()[static_cast<size_t>(at)] : std::string("Random")) +
        "\n";
  }
  return text.empty() ? "The box is empty" : text;
}

std::string CollectionAdminContainer::Status() const {
  CollectionManager* albums = manager_ ? manager_() : nullptr;
  const CollectionUserData* r = Record();
  // Record() is null without a manager, so a record found here means that albums can be used.
  if (!r || !albums->IsCurrentMetaGameEventActive()) return "The album event is not running";
  size_t owned = 0, cards = 0;
  for (const AlbumData& a : r->Albums) {
    cards += a.Cards.size();
    // Any status other than None counts as owned, whether or not the card has been applied or
    // read.
    owned += static_cast<size_t>(
        std::count_if(a.Cards.begin(), a.Cards.end(), [](AlbumCardStatus s) { return s != AlbumCardStatus::None; }));
  }
  return std::to_string(r->Albums.size()) + " albums, " + std::to_string(owned) + " of " + std::to_string(cards) +
         " cards owned, " + std::to_string(r->PendingPacks ? r->PendingPacks->size() : 0) + " packs waiting";
}

bool SetAllCardsStatus(CollectionUserData& r, AlbumCardStatus status) {
  if (r.Albums.empty()) return false;
  const bool shown = status == AlbumCardStatus::Applied || status == AlbumCardStatus::Read;
  for (AlbumData& album : r.Albums) {
    std::fill(album.Cards.begin(), album.Cards.end(), status);
    album.IsFinishedShown = shown;
    // The shown count moves together with the statuses: an album of 9 cards gets 9 for Applied or
    // Read and 0 for any other status.
    album.CardShownApplied = shown ? static_cast<int32_t>(album.Cards.size()) : 0;
  }
  // Short of read, the last album's finish is still to show.
  if (status != AlbumCardStatus::Read) r.Albums.back().IsFinishedShown = false;
  return true;
}

bool CollectionAdminContainer::SetAllCardsStatus(AlbumCardStatus status) {
  CollectionUserData* r = Record();
  // The qualified name is needed: inside the class the plain name finds this method, not the free
  // function. Notify runs only when the record was changed.
  if (!r || !Tillbrook::Game::SetAllCardsStatus(*r, status)) return false;
  r->Notify();
  return true;
}

bool CollectionAdminContainer::AddPack(int32_t packIndex) {
  CollectionManager* albums = manager_ ? manager_() : nullptr;
  if (!albums || !Record() || !albums->IsCurrentMetaGameEventActive()) return false;
  albums->AddPackAndTryShow(packIndex, "adminPanel");
  return true;
}

bool CollectionAdminContainer::AddThreePacks() {
  bool added = false;
  // AddPack stands before the "||" so that it runs for all three kinds. The other way round, the
  // first success would skip the remaining packs.
  for (int32_t p = 0; p < 3; ++p) added = AddPack(p) || added;
  return added;
}

bool CollectionAdminContainer::SetRarityRead() {
  CollectionManager* albums = manager_ ? manager_() : nullptr;
  CollectionUserData* r = Record();
  if (!r || rarityRead < 0 || static_cast<size_t>(rarityRead) >= r->CardBoxes.size()) return false;
  const size_t at = static_cast<size_t>(rarityRead);
  // The keys are copied, so the loop does not depend on the box staying as it is while
  // SetCardStatus works on the record.
  const std::vector<std::string> cards = r->CardBoxes[at].Cards;
  for (const std::string& key : cards) albums->SetCardStatus(key, AlbumCardStatus::Read);
  if (at >= r->CardBoxesIsRefilled.size()) r->CardBoxesIsRefilled.resize(at + 1, false);
  // The box keeps its cards; only the flag changes. CollectionCardsSelector reads it: for epic or
  // legendary it starts the count towards swapped slots, for common or uncommon it stops swaps to
  // that rarity.
  r->CardBoxesIsRefilled[at] = true;
  r->Notify();
  return true;
}

}  // namespace Tillbrook::Game
#endif

/*
 * Builds the album event's dialog mediators and hands them to the caller, passing the shared event
 * manager on to the mediator's constructor. Without a manager the makers give null, so a caller
 * tests the answer before using it. TipsOf wraps the same manager for the tips but holds it
 * weakly, and IndexOf turns the text of a pressed button back into a number.
 */
#include "events/albums/AlbumScreens.h"

#include <charconv>

#include "core/KeepUnit.h"
#include "events/albums/AlbumDialog.h"
#include "events/albums/CollectionDialog.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/PackDialogs.h"
#include "events/albums/PackOpening.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game::AlbumScreens {

std::optional<int32_t> IndexOf(const std::string& action, std::string_view name, int32_t count) {
  // The length test comes first: it makes sure that at least one character follows the "_" and
  // keeps action[name.size()] in range. With the name "card", "card_" is refused here and "card_3"
  // goes on.
  if (action.size() <= name.size() + 1 || action.compare(0, name.size(), name) != 0 || action[name.size()] != '_')
    return std::nullopt;
  int32_t index = 0;
  const char* first = action.data() + name.size() + 1;
  const char* last = action.data() + action.size();
  const auto [end, error] = std::from_chars(first, last, index);
  // All the text must be used up, so "card_3x" gives none, as does a number too big for int32_t.
  // from_chars accepts a minus sign, hence the test below zero.
  if (error != std::errc{} || end != last || index < 0 || index >= count) return std::nullopt;
  return index;
}

Tips TipsOf(const std::weak_ptr<CollectionManager>& albums) {
  Tips tips;
  tips.HasKnowledge = [albums](Knowledge k) {
    const auto a = albums.lock();
    // Once the event is gone all knowledge counts as had, so a tip callback that outlives it asks
    // for no new tip.
    return !a || a->HasKnowledge(k);
  };
  tips.KnowledgeWasGot = [albums](Knowledge k) {
    if (const auto a = albums.lock()) a->KnowledgeWasGot(k);
  };
  tips.Actions = [] { return UiServices::mainActionManager.get(); };
  return tips;
}

std::shared_ptr<IBaseDialogMediator> Collection(const std::shared_ptr<CollectionManager>& albums, bool autoShow) {
  if (!albums) return nullptr;
  return std::make_shared<CollectionDialogMediator>(albums, autoShow);
}

std::shared_ptr<IBaseDialogMediator> Album(const std::shared_ptr<CollectionManager>& albums, int32_t albumIndex, bool autoShow) {
  if (!albums || albumIndex < 0 || albumIndex >= albums->AlbumsCount()) return nullptr;
  return std::make_shared<AlbumDialogMediator>(albums, albumIndex, autoShow);
}

std::shared_ptr<IBaseDialogMediator> Pack(const std::shared_ptr<CollectionManager>& albums, std::unique_ptr<PackOpening> opening,
                                          std::function<void()> closed) {
  if (!albums) return nullptr;
  return std::make_shared<PackDialogMediator>(albums, std::move(opening), std::move(closed));
}

std::shared_ptr<IBaseDialogMediator> PackShop(const std::shared_ptr<CollectionManager>& albums) {
  if (!albums) return nullptr;
  return std::make_shared<PackShopDialogMediator>(albums);
}

std::shared_ptr<IBaseDialogMediator> Info(const std::shared_ptr<CollectionManager>& albums, std::function<void()> closed) {
  if (!albums) return nullptr;
  return std::make_shared<CollectionInfoDialogMediator>(albums, std::move(closed));
}

void RegisterTemplates() {
  RegisterPackTemplates();
  RegisterCollectionTemplates();
  RegisterAlbumTemplates();
}

}  // namespace Tillbrook::Game::AlbumScreens

TB_KEEP_UNIT(AlbumScreens)

#pragma once
// The album event's screens, as the presenters, the badge and the screens themselves open them:
// the collection dialog (the event's main screen), one album's page, a pack being opened, the pack
// shop and the two-page info. Each maker answers the dialog's mediator (none without the event).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Knowledge.h"

namespace Tillbrook::Game {

class ActionManager;
class CollectionManager;
class IBaseDialogMediator;
class PackOpening;

namespace AlbumScreens {

// The index an indexed button action carries ("<name>_<index>", the index in decimal), checked
// against the count; none for any other text, a bad number or an index out of range.
std::optional<int32_t> IndexOf(const std::string& action, std::string_view name, int32_t count);

// What a screen's tips need: the player's knowledge, its recording, and the queue the tips go on
// (none: the screen shows no tip and goes on).
struct Tips {
  std::function<bool(Knowledge)> HasKnowledge;
  std::function<void(Knowledge)> KnowledgeWasGot;
  std::function<ActionManager*()> Actions;
  // Known, or nothing to ask.
  bool Knows(Knowledge k) const { return !HasKnowledge || HasKnowledge(k); }
};
// The event's: its player's knowledge, the main action queue.
Tips TipsOf(const std::weak_ptr<CollectionManager>& albums);

std::shared_ptr<IBaseDialogMediator> Collection(const std::shared_ptr<CollectionManager>& albums, bool autoShow);
std::shared_ptr<IBaseDialogMediator> Album(const std::shared_ptr<CollectionManager>& albums, int32_t albumIndex, bool autoShow);
// The pack dialog over an opening (the oldest pending pack's, or a bought pack's); `closed` runs
// once the dialog has closed after the claim.
std::shared_ptr<IBaseDialogMediator> Pack(const std::shared_ptr<CollectionManager>& albums, std::unique_ptr<PackOpening> opening,
                                          std::function<void()> closed = nullptr);
std::shared_ptr<IBaseDialogMediator> PackShop(const std::shared_ptr<CollectionManager>& albums);
// `closed` runs when the info dialog closes, whichever way.
std::shared_ptr<IBaseDialogMediator> Info(const std::shared_ptr<CollectionManager>& albums,
                                          std::function<void()> closed = nullptr);

// The dialogs' builders (again is harmless): all of them, and each file's own.
void RegisterTemplates();
void RegisterPackTemplates();
void RegisterCollectionTemplates();
void RegisterAlbumTemplates();

}  // namespace AlbumScreens
}  // namespace Tillbrook::Game

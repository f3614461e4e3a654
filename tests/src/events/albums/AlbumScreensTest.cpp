// The album screens' own rules: what the collection screen replays of an album on each opening
// (new cards, completions, the count its button keeps), and how an indexed button's action is read,
// so that no text a button could carry opens or buys something it does not name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "events/albums/AlbumDialog.h"
#include "events/albums/AlbumLooks.h"
#include "events/albums/AlbumScreens.h"
#include "events/albums/CollectionConfig.h"
#include "events/albums/CollectionDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {
namespace {

using S = AlbumCardStatus;

struct ReplayCase {
  const char* name;
  std::vector<S> cards;
  int32_t cardShownApplied;
  bool isFinishedShown;
  // The first opening:
  bool progress;    // the bar fills (new cards)
  bool completion;  // the completion plays
  int32_t shownAfter;
  bool finishedAfter;
};

// One opening, as the screen's replay runs it on a copy: the new-cards pass, then the completions.
std::pair<bool, bool> Open(AlbumData& album) {
  const bool progress = AlbumReplay::ProgressPending(album);
  if (progress) AlbumReplay::ApplyProgress(album);
  const bool completion = AlbumReplay::CompletionPending(album);
  if (completion) AlbumReplay::ApplyCompletion(album);
  return {progress, completion};
}

TEST(AlbumScreens, TheCollectionReplaysOnlyWhatIsNewAndKeepsTheOwnedCount) {
  const ReplayCase cases[] = {
      {"nothing owned", {S::None, S::None, S::None}, 0, false, false, false, 0, false},
      {"two new cards", {S::Pending, S::Pending, S::None}, 0, false, true, false, 2, false},
      {"one more since last time", {S::Applied, S::Pending, S::None}, 1, false, true, false, 2, false},
      {"seen already", {S::Applied, S::Applied, S::None}, 2, false, false, false, 2, false},
      // Every card owned but one still new: the album waits for its page (its prize), no completion.
      {"complete, a card still new", {S::Applied, S::Applied, S::Pending}, 2, false, true, false, 3, false},
      {"complete and shown in its page", {S::Applied, S::Applied, S::Applied}, 3, false, false, true, 3, true},
      {"complete, new cards shown at once", {S::Applied, S::Applied, S::Applied}, 1, false, true, true, 3, true},
      // Read cards count as shown: the owned count is kept, so the next opening plays nothing.
      {"complete with read cards", {S::Read, S::Applied, S::Read}, 3, false, false, true, 3, true},
      {"read cards, bar behind", {S::Read, S::Read, S::Read}, 1, false, true, true, 3, true},
      {"finished long ago", {S::Read, S::Applied, S::Read}, 3, true, false, false, 3, true},
  };
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlbumData album{c.cards, c.cardShownApplied, c.isFinishedShown};
    const auto [progress, completion] = Open(album);
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(completion, c.completion);
    EXPECT_EQ(album.CardShownApplied, c.shownAfter);
    EXPECT_EQ(album.IsFinishedShown, c.finishedAfter);
    // Opened again with nothing new: nothing replays.
    const auto [again, againDone] = Open(album);
    EXPECT_FALSE(again);
    EXPECT_FALSE(againDone);
  }
}

TEST(AlbumScreens, TheEndingShowsEveryAlbumFinishedWithItsNewCardsApplied) {
  AlbumData album{{S::Pending, S::None, S::Read}, 1, false};
  AlbumReplay::ApplyEnding(album);
  EXPECT_EQ(album.Cards, (std::vector<S>{S::Applied, S::None, S::Read}));
  EXPECT_EQ(album.CardShownApplied, 3);
  EXPECT_TRUE(album.IsFinishedShown);
}

TEST(AlbumScreens, AnIndexedActionNamesAnIndexInRangeOrNothing) {
  struct Case {
    const char* action;
    const char* name;
    int32_t count;
    std::optional<int32_t> index;
  };
  const Case cases[] = {
      {"OpenAlbum_0", "OpenAlbum", 2, 0},
      {"OpenAlbum_1", "OpenAlbum", 2, 1},
      {"OpenAlbum_2", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbum_-1", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbum_", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbum", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbum_1x", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbum_ 1", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbumX_1", "OpenAlbum", 2, std::nullopt},
      {"OpenAlbum_99999999999", "OpenAlbum", 2, std::nullopt},
      {"OpenCard_5", "OpenCard", 6, 5},
      {"OpenCard_6", "OpenCard", 6, std::nullopt},
      {"OpenCard_1_2", "OpenCard", 6, std::nullopt},
      {"Buy_2", "Buy", 3, 2},
      {"Buy_3", "Buy", 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(AlbumScreens::IndexOf(c.action, c.name, c.count), c.index);
  }
  EXPECT_EQ(CollectionDialogMediator::AlbumOf("OpenAlbum_1", 2), 1);
  EXPECT_EQ(CollectionDialogMediator::AlbumOf("OpenAlbum_1", 1), std::nullopt);
}

TEST(AlbumScreens, TheAlbumPageKnowsItsActionsByName) {
  EXPECT_EQ(AlbumDialogActionOf("OpenCard_4"), AlbumDialogActions::OpenCard);
  EXPECT_EQ(AlbumDialogActionOf("NextAlbum"), AlbumDialogActions::NextAlbum);
  EXPECT_EQ(AlbumDialogActionOf("CloseCard"), AlbumDialogActions::CloseCard);
  EXPECT_EQ(AlbumDialogActionOf("CollectReward"), AlbumDialogActions::CollectReward);
  EXPECT_EQ(AlbumDialogActionOf("CLOSE"), std::nullopt);
  EXPECT_EQ(AlbumDialogActionOf("Next"), std::nullopt);
}

TEST(AlbumScreens, AnEndingLaysOutCardsDrawnFromEveryAlbumWithTheirConfiguredRarity) {
  CollectionViewConfig view;
  AlbumView orchard, barnyard;
  orchard.Cards = {{"card_apple", "name_apple", ""}, {"card_pear", "name_pear", ""}, {"card_plum", "name_plum", ""}};
  barnyard.Cards = {{"card_hen", "name_hen", ""}};
  view.Albums = {orchard, barnyard};
  const std::map<std::string, int32_t> rarity{{"0_0", 0}, {"0_1", 1}, {"0_2", 2}, {"1_0", 4}};
  const auto rarityOf = [&rarity](const std::string& key) { return rarity.at(key); };
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Layer");
  std::vector<AlbumLooks::CardLook> cards;
  for (int i = 0; i < 40; ++i) cards.push_back(AlbumLooks::BuildCard(*root, "Card" + std::to_string(i), 0, 0, 200, 280));

  Platform::Random::InitState(7);
  const std::vector<std::string> keys = CollectionEndCardsHolder::SetRandomCards(cards, &view, rarityOf);
  ASSERT_EQ(keys.size(), cards.size()) << "every button takes a card";
  std::set<int32_t> albums;
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    const auto parsed = ParseCardKey(keys[i]);
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(rarity.count(keys[i])) << "a card the albums have";
    albums.insert(parsed->first);
    const CardView& card = view.Albums[static_cast<size_t>(parsed->first)].Cards[static_cast<size_t>(parsed->second)];
    AlbumLooks::CardLook& look = cards[i];
    // Shown as a card already read: its face, its name, its rarity's gems, no "new" mark.
    EXPECT_TRUE(look.face.get()->activeSelf());
    EXPECT_FALSE(look.back.get()->activeSelf());
    EXPECT_FALSE(look.empty.get()->activeSelf());
    EXPECT_FALSE(look.newTag.get()->activeSelf());
    EXPECT_EQ(look.name.get()->text(), AlbumLooks::Text(card.Name_locKey));
    EXPECT_EQ(static_cast<int32_t>(look.gems.get()->childCount()), rarity.at(keys[i]) + 1);
  }
  EXPECT_EQ(albums.size(), 2u) << "the draw reaches every album";
  // The game's one generator draws them: the same seed lays out the same cards.
  std::vector<AlbumLooks::CardLook> again;
  for (int i = 0; i < 40; ++i) again.push_back(AlbumLooks::BuildCard(*root, "Again" + std::to_string(i), 0, 0, 200, 280));
  Platform::Random::InitState(7);
  EXPECT_EQ(CollectionEndCardsHolder::SetRandomCards(again, &view, rarityOf), keys);
  // No albums to draw from: the cards show their backs.
  CollectionViewConfig empty;
  std::vector<AlbumLooks::CardLook> backs{AlbumLooks::BuildCard(*root, "Back", 0, 0, 200, 280)};
  EXPECT_TRUE(CollectionEndCardsHolder::SetRandomCards(backs, &empty, rarityOf).empty());
  EXPECT_TRUE(backs.front().back.get()->activeSelf());
}

}  // namespace
}  // namespace Tillbrook::Game

// The avatars' pictures: the queue loads one at a time, each view once, the player's own picture
// fresh once per run; the cache names its files by a hash, never by an address, and keeps only
// pictures of a bounded size; a flag needs a two-letter code; the short name's rule; and a social
// picture downloaded from the stand-in server over real HTTP, its access token in no log line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "accounts/PlayerAvatar.h"
#include "accounts/PlayerAvatarView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/HttpClient.h"
#include "platform/render/TextLabel.h"
#include "platform/services/SocialNetwork.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Image.h"
#include "server/standin/GameServerStandIn.h"

namespace Tillbrook::Game {
namespace {

// A loader that records its loads and completes when told.
struct Recorder : IQueueLoader {
  Recorder(AvatarDownloadManager& q, PlayerAvatarData d) : queue(q), data(std::move(d)) {}
  bool IsWaiting() const override { return waiting; }
  bool IsReloadNeeded() const override { return data.IsUser; }
  void LoadAvatar(bool isReload) override { loads.push_back(isReload); }
  const PlayerAvatarData& GetData() const override { return data; }
  void Complete() {
    waiting = false;
    queue.OnLoadingCompleted(data);
  }
  AvatarDownloadManager& queue;
  PlayerAvatarData data;
  bool waiting = true;
  std::vector<bool> loads;
};

PlayerAvatarData Social(const std::string& id, bool user = false) {
  PlayerAvatarData d;
  d.SocialId = id;
  d.IsUser = user;
  return d;
}

TEST(AvatarQueue, LoadsOneAtATimeEachViewOnceAndTheOwnPictureFreshOncePerRun) {
  AvatarDownloadManager q;
  auto own = std::make_shared<Recorder>(q, Social("42", true));
  auto other = std::make_shared<Recorder>(q, Social("7"));
  q.Add(own);
  q.Add(other);
  q.Add(other);  // already queued
  ASSERT_EQ(own->loads, std::vector<bool>{true}) << "the player's own picture is fetched fresh";
  EXPECT_TRUE(other->loads.empty()) << "one load at a time";
  own->Complete();
  ASSERT_EQ(other->loads, std::vector<bool>{false});
  other->Complete();
  EXPECT_FALSE(q.IsDownloading());
  // Later in the run the player's picture comes from the cache.
  own->waiting = true;
  q.Add(own);
  EXPECT_EQ(own->loads, (std::vector<bool>{true, false}));
}

TEST(AvatarQueue, AViewGoneOrNoLongerWaitingIsSkipped) {
  AvatarDownloadManager q;
  auto first = std::make_shared<Recorder>(q, Social("1"));
  auto gone = std::make_shared<Recorder>(q, Social("2"));
  auto done = std::make_shared<Recorder>(q, Social("3"));
  auto last = std::make_shared<Recorder>(q, Social("4"));
  q.Add(first);
  q.Add(gone);
  q.Add(done);
  q.Add(last);
  gone.reset();
  done->waiting = false;
  first->Complete();
  EXPECT_TRUE(done->loads.empty());
  EXPECT_EQ(last->loads.size(), 1u);
}

TEST(AvatarCache, NamesItsFilesByAHashAndKeepsOnlyBoundedPictures) {
  Platform::Testing::TempDir dir;
  AvatarCache cache(dir.path());
  const std::string hostile = "../../../etc/passwd_100";
  const auto file = cache.FileOf(hostile);
  EXPECT_EQ(file.parent_path(), dir.path());
  EXPECT_EQ(file.filename().string().size(), 32u + 4u);
  EXPECT_NE(cache.FileOf("42_100"), cache.FileOf("42_200"));
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "data";
  EXPECT_TRUE(cache.Write(hostile, jpeg));
  EXPECT_EQ(cache.Read(hostile), jpeg);
  EXPECT_FALSE(cache.Write("html_100", "<html>not a picture</html>"));
  EXPECT_FALSE(cache.Write("big_100", std::string("\xFF\xD8\xFF", 3) + std::string(AvatarCache::kMaxPictureBytes, 'x')));
  EXPECT_FALSE(cache.Has("big_100"));
  cache.Clear(hostile);
  EXPECT_FALSE(cache.Has(hostile));
}

TEST(PlayerAvatarNames, FlagCodesAndShortNames) {
  for (const char* good : {"GB", "de", "Fr"}) EXPECT_TRUE(IsFlagCode(good)) << good;
  for (const char* bad : {"", "G", "GBR", "../", "G1", "é"}) EXPECT_FALSE(IsFlagCode(bad)) << bad;
  EXPECT_EQ(ShortName("Anna Smith"), "Anna");
  EXPECT_EQ(ShortName("Robin Ashdown"), "Robin...");
  EXPECT_EQ(ShortName("Margaret"), "Marga...");
  EXPECT_EQ(ShortName(" Bob"), "");
}

TEST(AvatarDownload, TheSocialPictureComesOverHttpIsCachedAndItsTokenIsInNoLog) {
  GameServerStandIn server({GameServerStandIn::NewTestKey(), "", "", true});
  ASSERT_NE(server.Start(), 0);
  Platform::Testing::TempDir dir;
  Platform::Services::SocialNetworkStandIn social;
  social.SetPictureHost(server.BaseUrl() + "social");
  std::optional<Platform::Services::AccessToken> token;
  social.LogInWithReadPermissions({"public_profile"}, [&](auto t) { token = t; });
  social.Poll();
  ASSERT_TRUE(token);
  AvatarDownloadManager queue;
  AvatarCache cache(dir.path());
  Platform::HttpClient http;
  Platform::LogCapture log;
  auto load = [&](PlayerAvatarData data) {
    std::string shown;
    auto loader = std::make_shared<AvatarLoader>(AvatarLoader::Context{&queue, &cache, &http, &social, nullptr},
                                                 [&shown](const std::string& bytes) { shown = bytes; });
    loader->Init(std::move(data));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loader->IsWaiting() && std::chrono::steady_clock::now() < end) {
      http.Wait(std::chrono::milliseconds(20));
      http.Poll();
    }
    EXPECT_FALSE(loader->IsWaiting());
    return shown;
  };
  const std::string picture = load(Social("100001"));
  EXPECT_TRUE(AvatarCache::IsPicture(picture));
  EXPECT_TRUE(cache.Has("100001_100"));
  const auto gets = server.ExchangesOf("social/100001/picture");
  ASSERT_EQ(gets.size(), 1u);
  // A second view of the same picture is read from the cache.
  EXPECT_EQ(load(Social("100001")), picture);
  EXPECT_EQ(server.ExchangesOf("social/100001/picture").size(), 1u);
  // A picture above the cap is dropped: the stand-by picture stays.
  EXPECT_EQ(load(Social("big")), "");
  EXPECT_FALSE(cache.Has("big_100"));
  EXPECT_FALSE(log.Contains(token->tokenString));
  server.Stop();
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

// The avatar views: the flag shows a country's letters and nothing for a code that names none; the
// rank its catalogue icon and nothing for no rank or one past the catalogue; the named views the
// short name, in one place or in several.
TEST(PlayerAvatarViews, TheFlagTheRankAndTheShortNames) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Root");
  // A catalogue of three ranks.
  const AvatarContextSource ranks = [] {
    AvatarLoader::Context c;
    c.rankMark = [](int32_t rank) -> std::optional<AvatarMark> {
      if (rank < 0 || rank > 2) return std::nullopt;
      AvatarMark mark;
      mark.color = {0.2f, 0.4f, 0.8f, 1};
      mark.glyph = std::string(1, static_cast<char>('A' + rank));
      return mark;
    };
    return c;
  };
  PlayerAvatar* view = PlayerAvatar::Build(*root, "Avatar", 100);
  struct Row {
    const char* country;
    int32_t rank;
    const char* flag;  // none: hidden
    const char* glyph;
  };
  const Row rows[] = {{"gb", 1, "GB", "B"}, {"GBR", 0, nullptr, "A"}, {"", -1, nullptr, nullptr}, {"De", 3, "DE", nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.country);
    PlayerAvatarData d;
    d.UserName = "Robin";
    d.CountryCode = r.country;
    d.Rank = r.rank;
    view->SetData(d, ranks);
    EXPECT_EQ(view->_flag.get()->gameObject().activeSelf(), r.flag != nullptr);
    if (r.flag) {
      EXPECT_EQ(view->_flagText.get()->text(), r.flag);
    }
    EXPECT_EQ(view->_rank.get()->gameObject().activeSelf(), r.glyph != nullptr);
    if (r.glyph) {
      EXPECT_EQ(view->_rankText.get()->text(), r.glyph);
    }
  }
  // Without a catalogue no rank shows.
  PlayerAvatarData ranked;
  ranked.Rank = 1;
  view->SetData(ranked, nullptr);
  EXPECT_FALSE(view->_rank.get()->gameObject().activeSelf());

  PlayerAvatarWithName* named = PlayerAvatarWithName::Build(*root, "Named", 100);
  struct Name {
    const char* full;
    int32_t trim;
    const char* shown;
  };
  for (const Name& n : {Name{"Anna Smith", 5, "Anna"}, Name{"Robin Ashdown", 5, "Robin..."}, Name{"Margaret", 5, "Marga..."},
                        Name{" Lee", 5, ""}, Name{"Margaret", 3, "Mar..."}}) {
    named->trimNameSymbols = n.trim;
    PlayerAvatarData d;
    d.UserName = n.full;
    named->SetData(d, nullptr);
    EXPECT_EQ(named->_userName.get()->text(), n.shown) << n.full << " cut at " << n.trim;
    EXPECT_EQ(named->data().UserName, n.full) << "the record keeps the whole name";
  }

  auto several = Platform::SceneObject::Create("Several", root.get());
  auto* multiple = several->AddComponent<PlayerAvatarWithMultipleNames>();
  for (const char* place : {"Top", "Bottom"}) {
    auto label = Platform::SceneObject::Create(place, several.get());
    multiple->_userNames.push_back(Platform::SceneObject::HandleOf(label->AddComponent<Platform::TextLabel>()));
  }
  PlayerAvatarData d;
  d.UserName = "Margaret Hill";
  multiple->SetData(d, nullptr);
  for (const auto& label : multiple->_userNames) EXPECT_EQ(label.get()->text(), "Marga...");
}

}  // namespace
}  // namespace Tillbrook::Game

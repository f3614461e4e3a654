// The descriptor rules: cache versions, version order, stored lists and their duplicates, the
// start-up list, the duplicate and version filters, JSON forms and the safe forms of names and URLs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResourceTestSupport.h"
#include "core/Preferences.h"
#include "platform/codec/Digest.h"
#include "platform/engine/Log.h"
#include "resources/BundleListStore.h"
#include "resources/BundleLists.h"
#include "resources/VersionNumber.h"

namespace {

using namespace Corvanta::Core::ResourceManagement;
using namespace Corvanta::Core::ResourceManagement::Data;
using Tillbrook::Game::Preferences;

BundleInfoPtr Make(std::string name, std::string version, bool included = true, std::string hash = "h") {
  auto b = std::make_shared<BundleInfo>();
  b->name = std::move(name);
  b->compatibleVersion = std::move(version);
  b->included = included;
  b->hash = std::move(hash);
  return b;
}

std::vector<std::string> Describe(const BundleInfoList& list) {
  std::vector<std::string> out;
  for (const auto& b : list) out.push_back(b->name + "@" + b->compatibleVersion + "#" + b->hash);
  return out;
}

TEST(BundleCacheVersion, DerivedFromHashAndVersionOnlyWhenEmpty) {
  auto b = Make("main", "1.0.0", true, "abc");
  const Hash128 h = b->GetHash();
  EXPECT_EQ(b->cacheHash, *Platform::Md5Hex("abc1.0.0"));
  EXPECT_EQ(b->cacheHash.size(), 32u);
  EXPECT_EQ(h.ToString(), b->cacheHash);
  // Once it is there, a change of the hash does not change the cache version.
  b->hash = "other";
  EXPECT_EQ(b->GetHash(), h);
  // A descriptor that arrives with a cache version keeps it, whatever its hash says; case does not
  // matter when two versions are compared.
  auto c = Make("main", "1.0.0", true, "zzz");
  c->cacheHash = "0123456789abcdef0123456789ABCDEF";
  EXPECT_EQ(c->GetHash(), *Hash128::Parse("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_EQ(c->cacheHash, "0123456789abcdef0123456789ABCDEF");
}

TEST(BundleCacheVersion, MalformedCacheHashIsDerivedAgain) {
  Platform::LogCapture log;
  auto b = Make("main", "1.0.0", true, "abc");
  b->cacheHash = "../../etc/passwd";
  b->GetHash();
  EXPECT_EQ(b->cacheHash, *Platform::Md5Hex("abc1.0.0"));
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

TEST(VersionNumbers, CompareTable) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"1.2", "1.2.0", -1},
      {"1.2.0", "1.2", 1},
      {"1.2.0", "1.2.0", 0},
      {"1.10", "1.9", 1},
      {"2.0", "10.0", -1},
      {"1.2.3.4", "1.2.3", 1},
      {"0.0", "0.0.0.0", -1},
      // Texts that are not versions rank below every version and equal each other.
      {"", "0.0", -1},
      {"1", "0.0", -1},
      {"1.2.3.4.5", "0.0", -1},
      {"a.b", "0.0", -1},
      {"1..2", "0.0", -1},
      {"-1.2", "0.0", -1},
      {" 1.2", "0.0", -1},
      {"1.2 ", "0.0", -1},
      {"+1.2", "0.0", -1},
      {"4294967296.0", "0.0", -1},
      {"x", "y", 0},
      {"1.2", "junk", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareVersionTexts(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  EXPECT_EQ(ParseVersion("4294967295.1")->parts[0], 4294967295u);
}

TEST(StoredLists, FormTwoKeepsGreatestVersionAndMovesItLast) {
  struct Case {
    std::vector<BundleInfoPtr> stored;
    std::vector<std::string> expected;
  } cases[] = {
      {{Make("a", "1.0.1", true, "x"), Make("a", "1.0.0", true, "y")}, {"a@1.0.1#x"}},
      {{Make("a", "1.0.0", true, "x"), Make("a", "1.0.0", true, "y")}, {"a@1.0.0#y"}},
      {{Make("a", "1.0.0", true, "x"), Make("b", "1.0.0"), Make("a", "1.0.0", true, "y")}, {"b@1.0.0#h", "a@1.0.0#y"}},
      {{Make("a", "2.0", true, "x"), Make("b", "1.0"), Make("a", "1.0", true, "y"), Make("a", "1.5", true, "z")},
       {"b@1.0#h", "a@2.0#x"}},
      // A version that cannot be compared loses to one that can.
      {{Make("a", "junk", true, "x"), Make("a", "1.0", true, "y")}, {"a@1.0#y"}},
      {{Make("a", "1.0", true, "x"), Make("a", "junk", true, "y")}, {"a@1.0#x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ResolveStoredDuplicates(c.stored)), c.expected);
}

TEST(StoredLists, RemoveCopiesKeepsFirstPlaceAndLastOfGreatest) {
  struct Case {
    std::vector<BundleInfoPtr> list;
    std::vector<std::string> expected;
  } cases[] = {
      {{Make("A", "1.0", true, "1"), Make("B", "1.0"), Make("A", "2.0", true, "2")}, {"A@2.0#2", "B@1.0#h"}},
      {{Make("A", "2.0", true, "1"), Make("B", "1.0"), Make("A", "1.0", true, "2")}, {"A@2.0#1", "B@1.0#h"}},
      {{Make("A", "1.0", true, "1"), Make("B", "1.0"), Make("A", "1.0", true, "2")}, {"A@1.0#2", "B@1.0#h"}},
      {{Make("B", "1.0"), Make("A", "1.0", true, "1"), Make("A", "1.0", true, "2"), Make("A", "0.9", true, "3")},
       {"B@1.0#h", "A@1.0#2"}},
  };
  for (auto& c : cases) {
    RemoveCopies(c.list);
    EXPECT_EQ(Describe(c.list), c.expected);
  }
}

TEST(StoredLists, RemoveObsoletedComparesTextsExactly) {
  BundleInfoList list{Make("a", "3.2"), Make("b", "3.2.0"), Make("c", "3.2.0.0"), Make("d", ""), Make("e", "3.2.0")};
  RemoveObsoleted(list, "3.2.0");
  EXPECT_EQ(Describe(list), (std::vector<std::string>{"b@3.2.0#h", "e@3.2.0#h"}));
}

TEST(StartupList, ComposedFromSummaryStoredListsAndPackage) {
  BundleDictionary packaged;
  packaged.Set(Make("main", "1.0.0", true, "m"));
  packaged.Set(Make("extra", "1.0.0", false, "e"));
  packaged.Set(Make("other", "1.0.0", false, "o"));
  const BundleInfoList none;

  // No summary, nothing stored: the packaged descriptors, of which the included ones.
  EXPECT_EQ(Describe(ComposeStartupList(nullptr, none, packaged, none)), (std::vector<std::string>{"main@1.0.0#m"}));

  // A bundle loaded on demand before joins, in the newer of the two versions.
  BundleInfoList additional{Make("extra", "1.0.1", false, "e2")};
  EXPECT_EQ(Describe(ComposeStartupList(nullptr, none, packaged, additional)),
            (std::vector<std::string>{"main@1.0.0#m", "extra@1.0.1#e2"}));
  BundleInfoList older{Make("extra", "0.9.0", false, "e0")};
  EXPECT_EQ(Describe(ComposeStartupList(nullptr, none, packaged, older)),
            (std::vector<std::string>{"main@1.0.0#m", "extra@1.0.0#e"}));

  // The last loaded list comes first, then the packaged names it lacks.
  BundleInfoList last{Make("remote", "1.0.0", true, "r"), Make("main", "1.0.0", true, "m2")};
  EXPECT_EQ(Describe(ComposeStartupList(nullptr, last, packaged, none)),
            (std::vector<std::string>{"remote@1.0.0#r", "main@1.0.0#m2"}));

  // A summary with bundles replaces both; an empty summary does not.
  BundleInfoList summary{Make("s1", "1.0.0", true, "s")};
  EXPECT_EQ(Describe(ComposeStartupList(&summary, last, packaged, none)), (std::vector<std::string>{"s1@1.0.0#s"}));
  BundleInfoList emptySummary;
  EXPECT_EQ(Describe(ComposeStartupList(&emptySummary, none, packaged, none)), (std::vector<std::string>{"main@1.0.0#m"}));
}

TEST(StartupList, NotIncludedBundleLoadedBeforeAtSameVersionAppearsOnce) {
  auto loadedBefore = Make("extra", "1.1.0", false, "e");
  BundleInfoList additional{loadedBefore};
  BundleDictionary packaged;
  // Listed once: in once, as the summary lists it (the versions are equal).
  BundleInfoList once{Make("extra", "1.1.0", false, "e")};
  auto single = ComposeStartupList(&once, {}, packaged, additional);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0], once[0]);
  // An older entry brings in the newer loaded one; a later entry of that same cache version is not
  // added a second time.
  BundleInfoList twice{Make("extra", "1.0.0", false, "old"), Make("extra", "1.1.0", false, "e")};
  auto result = ComposeStartupList(&twice, {}, packaged, additional);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], loadedBefore);
}

TEST(BundleJson, FieldOrderRoundTripAndDefaults) {
  auto b = Make("main", "1.0.0", true, "abc");
  b->crc = 4000000000u;
  b->url = "https://cdn.example/main";
  b->isMainBundle = true;
  b->size = 5000000000LL;
  b->isLocal = true;
  b->content.push_back({"GameConfigs", {{"Hints", "GameConfigs/Hints.json"}, {"A", "GameConfigs/A.json"}}});
  nlohmann::ordered_json j;
  b->WriteJson(j);
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "hash", "crc", "url", "isMainBundle", "included", "loadOnAppRun",
                                            "compatibleVersion", "path", "size", "cacheHash", "content"}));
  auto back = BundleInfo::FromJson(j);
  EXPECT_EQ(back->crc, 4000000000u);
  EXPECT_EQ(back->size, 5000000000LL);
  EXPECT_FALSE(back->isLocal);
  ASSERT_EQ(back->content.size(), 1u);
  EXPECT_EQ(back->content[0].assets[1].first, "A");  // listed order kept
  EXPECT_EQ(*back->FindContent("GameConfigs"), b->content[0].assets);
  EXPECT_EQ(back->FindContent("Dialog"), nullptr);

  // Missing, null and mistyped members keep their defaults; unknown ones are ignored.
  auto lax = BundleInfo::FromJson(nlohmann::ordered_json::parse(
      R"({"name":"x","hash":null,"size":"big","included":1,"extra":true,"content":{"T":{"a":"p","b":7}}})"));
  EXPECT_EQ(lax->name, "x");
  EXPECT_EQ(lax->hash, "");
  EXPECT_EQ(lax->size, 0);
  EXPECT_FALSE(lax->included);
  ASSERT_EQ(lax->content.size(), 1u);
  EXPECT_EQ(lax->content[0].assets.size(), 1u);
}

TEST(BundleJson, StoredListsWrittenCompactAndReadBack) {
  Tillbrook::Testing::PrefsScope prefs;
  SaveBundlesListInfo({Make("a", "1.0"), Make("b", "1.0")}, "LastLoadedBundlesList");
  const std::string text = Preferences::GetString("LastLoadedBundlesList");
  EXPECT_EQ(text.rfind("{\"bundles\":[{\"name\":\"a\"", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(Describe(ReadStoredBundlesList("LastLoadedBundlesList", false)), (std::vector<std::string>{"a@1.0#h", "b@1.0#h"}));
  // Replacing one descriptor by name moves it to the end.
  SaveBundleInfo(Make("a", "2.0"), "LastLoadedBundlesList");
  EXPECT_EQ(Describe(ReadStoredBundlesList("LastLoadedBundlesList", false)), (std::vector<std::string>{"b@1.0#h", "a@2.0#h"}));
}

TEST(BundleJson, UnreadableStoredListCountsAsEmptyAndIsDeleted) {
  Tillbrook::Testing::PrefsScope prefs;
  for (const char* bad : {"not json", "{\"bundles\":5}", "[1,2]", "{\"bundles\":[1,{\"name\":\"ok\"}"}) {
    Platform::LogCapture log;
    Preferences::SetString("LoadedAdditionalBundles", bad);
    EXPECT_TRUE(ReadStoredBundlesList("LoadedAdditionalBundles", true).empty()) << bad;
    EXPECT_FALSE(Preferences::HasKey("LoadedAdditionalBundles")) << bad;
    EXPECT_TRUE(log.Contains("not readable")) << bad;
  }
}

TEST(BundleJson, UnsafeNamesFromStoredListsAreDropped) {
  Tillbrook::Testing::PrefsScope prefs;
  Preferences::SetString("LastLoadedBundlesList",
                         R"({"bundles":[{"name":"../x"},{"name":"good_one-1.2"},{"name":"a/b"},{"name":""},7]})");
  auto list = ReadStoredBundlesList("LastLoadedBundlesList", false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->name, "good_one-1.2");
}

TEST(SafeForms, BundleNames) {
  for (const char* ok : {"main", "convert_to_radevo", "background_pack_3", "a.b-c_D9", "x"})
    EXPECT_TRUE(IsSafeBundleName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "a..b", "../main", "a/b", "a\\b", "/abs", "C:x", "sp ace", "tab\t", "ü"})
    EXPECT_FALSE(IsSafeBundleName(bad)) << bad;
  EXPECT_FALSE(IsSafeBundleName(std::string(129, 'a')));
}

TEST(SafeForms, BundleAddresses) {
  for (const char* ok :
       {"https://cdn.example/b/main", "http://127.0.0.1:8080/main", "http://localhost/x", "http://[::1]:9/x", "http://127.0.0.1"})
    EXPECT_TRUE(IsAllowedBundleUrl(ok)) << ok;
  for (const char* bad : {"http://cdn.example/main", "ftp://x/y", "file:///etc/passwd", "https://", "",
                          "http://127.0.0.1.evil.example/x", "http://localhost.evil/x", "HTTPS://x",
                          // the host is what follows the user part, not what the address starts with
                          "http://127.0.0.1:80@evil.example/", "http://localhost@evil.example/main", "http://[::1]@evil.example/",
                          "http://127.0.0.1:80\\@evil.example/"})
    EXPECT_FALSE(IsAllowedBundleUrl(bad)) << bad;
}

}  // namespace

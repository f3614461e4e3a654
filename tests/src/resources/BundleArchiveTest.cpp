// Bundle archives and the packer: entries, unsafe paths, broken archives, the packer's descriptors,
// reproducible output and the mistakes it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ResourceTestSupport.h"
#include "platform/codec/Digest.h"
#include "platform/engine/Log.h"
#include "resources/BundleArchive.h"
#include "tools/bundle_packer/BundlePacker.h"

namespace {

using namespace Corvanta::Core::ResourceManagement;
using namespace Tillbrook::Testing;

// Packs small sources in memory or in a temporary folder and looks at what comes out, on three
// levels: archives from WriteZip opened by BundleArchive, single sources through PackSource, and
// whole folders through PackAll. Failure shows differently on each: opening or reading an archive
// gives an empty result, PackSource throws std::runtime_error, and PackAll returns a false result
// with an error text. The PackAll tests lay out sources, levels and resources in a TempDir and
// inspect the files under its out folder.
TEST(BundleArchive, ReadsEntriesByPath) {
  auto zip = Tillbrook::Tools::WriteZip({{"GameConfigs/A.json", "{\"a\":1}"}, {"LevelAsset/level_1.json", "L1"}});
  ASSERT_TRUE(zip) << zip.error;
  auto archive = BundleArchive::Open(*zip, "test");
  ASSERT_TRUE(archive) << archive.error;
  EXPECT_EQ((*archive)->Entries(), (std::vector<std::string>{"GameConfigs/A.json", "LevelAsset/level_1.json"}));
  EXPECT_EQ(*(*archive)->Read("LevelAsset/level_1.json"), "L1");
  EXPECT_FALSE((*archive)->Read("LevelAsset/level_2.json"));
  // A path with a step upwards finds nothing, even though the rest of it names an entry.
  EXPECT_FALSE((*archive)->Read("../GameConfigs/A.json"));
}

TEST(BundleArchive, EntriesWithUnsafePathsAreRefused) {
  Platform::LogCapture log;
  auto zip = Tillbrook::Tools::WriteZip({{"../escape.json", "x"},
                                         {"/etc/abs.json", "x"},
                                         {"a/../b.json", "x"},
                                         {"a//b.json", "x"},
                                         {"./c.json", "x"},
                                         {"C:/win.json", "x"},
                                         {"a\\b.json", "x"},
                                         {"fine/ok.json", "ok"}});
  ASSERT_TRUE(zip) << zip.error;
  auto archive = BundleArchive::Open(*zip, "evil");
  ASSERT_TRUE(archive) << archive.error;
  // A bad entry does not fail the whole archive: of the eight written, one stays readable and
  // seven are counted, with one warning each.
  EXPECT_EQ((*archive)->Entries(), (std::vector<std::string>{"fine/ok.json"}));
  EXPECT_EQ((*archive)->RefusedEntries(), 7u);
  EXPECT_FALSE((*archive)->Read("../escape.json"));
  EXPECT_FALSE((*archive)->Read("/etc/abs.json"));
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 7u);
}

TEST(BundleArchive, BrokenArchivesFailToOpen) {
  auto zip = Tillbrook::Tools::WriteZip({{"a.txt", std::string(1000, 'a')}});
  ASSERT_TRUE(zip);
  EXPECT_FALSE(BundleArchive::Open("", "empty"));
  // The text begins with the signature of a ZIP entry header, so looking at the first bytes alone
  // would not be enough to refuse it.
  EXPECT_FALSE(BundleArchive::Open("PK\x03\x04 not really a zip", "junk"));
  // A ZIP file keeps its directory of entries at the end, and cutting the file in half loses it.
  EXPECT_FALSE(BundleArchive::Open(zip->substr(0, zip->size() / 2), "truncated"));
}

TEST(BundlePacker, DescriptorDescribesTheArchive) {
  BundleSource source{"main", true, true, "", {}};
  source.files["GameConfigs/Hints.json"] = R"({"$type":"HintsConfig"})";
  source.files["GameConfigs/nested/Deep.json"] = R"({"$type":"Deep"})";
  source.files["Dialog/InfoDialog.json"] = R"({"width":640})";
  Packed p = PackSource(source, "1.0.0");
  EXPECT_EQ(p.info->name, "main");
  EXPECT_TRUE(p.info->isMainBundle);
  EXPECT_TRUE(p.info->included);
  EXPECT_EQ(p.info->compatibleVersion, "1.0.0");
  EXPECT_EQ(p.info->size, static_cast<int64_t>(p.bytes.size()));
  EXPECT_EQ(p.info->hash, Platform::ToHex(*Platform::Sha256(Platform::AsBytes(p.bytes)), false));
  // The cache hash covers the content's hash and the version together, so the same bytes packed
  // for another version get a different one.
  EXPECT_EQ(p.info->cacheHash, *Platform::Md5Hex(p.info->hash + "1.0.0"));
  ASSERT_NE(p.info->FindContent("GameConfigs"), nullptr);
  const auto& configs = *p.info->FindContent("GameConfigs");
  ASSERT_EQ(configs.size(), 2u);
  // The first folder is the asset type and the name is the file's own without its extension;
  // deeper folders show only in the path. The order is not by name, or Deep would come before
  // Hints.
  EXPECT_EQ(configs[0], (std::pair<std::string, std::string>{"Hints", "GameConfigs/Hints.json"}));
  EXPECT_EQ(configs[1], (std::pair<std::string, std::string>{"Deep", "GameConfigs/nested/Deep.json"}));
  auto archive = BundleArchive::Open(p.bytes, "main");
  ASSERT_TRUE(archive);
  EXPECT_EQ(*(*archive)->Read("Dialog/InfoDialog.json"), R"({"width":640})");
  // The same sources give the same bytes (and so the same cache version).
  EXPECT_EQ(PackSource(source, "1.0.0").bytes, p.bytes);
}

TEST(BundlePacker, RefusesMistakesOfTheSources) {
  // Both files would be named "a" under type T, since the subfolder is no part of the name, and a
  // lookup could not tell them apart.
  BundleSource dup{"dup", false, true, "", {{"T/a.json", "{}"}, {"T/sub/a.json", "{}"}}};
  EXPECT_THROW(PackSource(dup, "1.0.0"), std::runtime_error);
  BundleSource badJson{"bad", false, true, "", {{"T/a.json", "{nope"}}};
  EXPECT_THROW(PackSource(badJson, "1.0.0"), std::runtime_error);
  BundleSource badName{"bad name", false, true, "", {{"T/a.json", "{}"}}};
  EXPECT_THROW(PackSource(badName, "1.0.0"), std::runtime_error);
}

// A configuration filed under another asset type than the one its class is read from is refused,
// naming where it belongs; filed rightly, and a class the packer does not know, it packs.
TEST(BundlePacker, RefusesAConfigurationFiledUnderAnotherAssetType) {
  const std::string crops = R"({"$type": "CropsAssetsConfig", "MapId": 1})";
  // The class in "$type" decides the folder, not the file's name: a CropsAssetsConfig belongs
  // under Crops, even though a folder named after the class looks right.
  BundleSource misfiled{"crops", false, true, "", {{"CropsAssetsConfig/RadevoCropsAssetsConfig_1.json", crops}}};
  try {
    PackSource(misfiled, "1.0.0");
    // Reached only if nothing was thrown. The test catches by hand because it also checks the
    // message.
    ADD_FAILURE() << "a misfiled configuration was packed";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("file it under Crops/"), std::string::npos) << e.what();
  }
  BundleSource hard{"hard", false, true, "", {{"Crops/HardLevelsConfig.json", R"({"$type": "HardLevelsConfig"})"}}};
  EXPECT_THROW(PackSource(hard, "1.0.0"), std::runtime_error);
  BundleSource filed{"crops", false, true, "", {{"Crops/RadevoCropsAssetsConfig_1.json", crops}}};
  EXPECT_NO_THROW(PackSource(filed, "1.0.0"));
  BundleSource unknown{"other", false, true, "", {{"T/a.json", R"({"$type": "SomeClassOfAnotherBuild"})"}}};
  EXPECT_NO_THROW(PackSource(unknown, "1.0.0"));
}

// The packer validates levels, so tests that need an acceptable one take a real level instead of a
// stub.
std::string ShippedLevel(int n) {
  return ReadText(fs::path(TB_SOURCE_DIR) / "assets" / "levels" / ("level_" + std::to_string(n) + ".json"));
}

TEST(BundlePacker, PacksTheWholeDataFolder) {
  TempDir dir;
  const std::string level = ShippedLevel(1);
  // "sources" maps an asset type to a folder relative to the bundle's own: from src/main,
  // ../../levels is the levels folder beside src.
  WriteText(dir / "src/main/bundle.json", R"({"isMainBundle":true,"included":true,"sources":{"LevelAsset":"../../levels"}})");
  WriteText(dir / "src/main/GameConfigs/A.json", R"({"$type":"A"})");
  WriteText(dir / "levels/level_1.json", level);
  WriteText(dir / "src/extra/bundle.json", R"({"included":false})");
  WriteText(dir / "src/extra/Dialog/X.json", R"({})");
  // The version here differs from the one in the options on purpose; the packed file must carry
  // 1.2.3, not 9.9.9.
  WriteText(dir / "res/Temp/GameConfig.json", R"({"resources":1,"version":"9.9.9"})");
  WriteText(dir / "res/Config/Profile/1.json", R"({"Id":1})");
  WriteText(dir / "out/Bundles/stale", "left by an earlier build");
  Tillbrook::Tools::PackOptions o;
  o.sources = dir / "src";
  o.resources = dir / "res";
  o.out = dir / "out";
  o.version = "1.2.3";
  o.commit = "abc";
  ASSERT_TRUE(Tillbrook::Tools::PackAll(o));
  EXPECT_FALSE(fs::exists(dir / "out/Bundles/stale"));
  EXPECT_TRUE(fs::exists(dir / "out/Bundles/main"));
  // A bundle with "included" false is still packed into its own archive.
  EXPECT_TRUE(fs::exists(dir / "out/Bundles/extra"));
  // The main bundle's files also land loose under Resources/Temp, by type folder, with their text
  // unchanged.
  EXPECT_EQ(ReadText(dir / "out/Resources/Temp/LevelAsset/level_1.json"), level);
  EXPECT_EQ(ReadText(dir / "out/Resources/Temp/GameConfigs/A.json"), R"({"$type":"A"})");
  EXPECT_EQ(ReadText(dir / "out/Resources/Config/Profile/1.json"), R"({"Id":1})");
  EXPECT_NE(ReadText(dir / "out/Resources/Temp/GameConfig.json").find("\"version\": \"1.2.3\""), std::string::npos);
  const std::string description = ReadText(dir / "out/Bundles/description.json");
  EXPECT_NE(description.find("\"commit\": \"abc\""), std::string::npos);
  EXPECT_NE(description.find("\"LevelAsset/level_1.json\""), std::string::npos);
  EXPECT_NE(description.find("\"clientVersion\": \"1.2.3\""), std::string::npos);
}

// The game refuses a level the validator refuses, so the build does not ship one: a broken level, or
// one played in a screen it lacks. (The packer reads the game's configurations and so links every
// mechanic of the game: a mechanic without its class is the validator's own test.)
struct RefusedLevelCase {
  const char* name;
  const char* text;  // empty: the first level with `mechanics` added
  const char* fault;
  const char* mechanics = "";
};
class BundlePackerRefusedLevel : public ::testing::TestWithParam<RefusedLevelCase> {};

TEST_P(BundlePackerRefusedLevel, StopsTheBuildNamingTheLevelAndTheFault) {
  TempDir dir;
  WriteText(dir / "src/main/bundle.json", R"({"isMainBundle":true,"included":true,"sources":{"LevelAsset":"../../levels"}})");
  // Level 1 is good, so the error has to single out level 2.
  WriteText(dir / "levels/level_1.json", ShippedLevel(1));
  std::string text = GetParam().text;
  if (text.empty()) {
    text = ShippedLevel(1);
    text.insert(text.find('{') + 1, std::string(R"("mechanics":)") + GetParam().mechanics + ",");
  }
  WriteText(dir / "levels/level_2.json", text);
  Tillbrook::Tools::PackOptions o;
  o.sources = dir / "src";
  o.out = dir / "out";
  o.version = "1.0.0";
  const auto packed = Tillbrook::Tools::PackAll(o);
  ASSERT_FALSE(packed);
  EXPECT_NE(packed.error.find("LevelAsset/level_2.json is refused"), std::string::npos) << packed.error;
  EXPECT_NE(packed.error.find(GetParam().fault), std::string::npos) << packed.error;
  // One refused level stops the whole build before the description of the bundles is written.
  EXPECT_FALSE(fs::exists(dir / "out/Bundles/description.json"));
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BundlePackerRefusedLevel,
                         ::testing::Values(RefusedLevelCase{"EmptyDeck", R"({"layers":[]})", "the deck is empty"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another account on the machine runs the game from the same build: the packaged data is
// world-readable whatever the builder's umask, and writable by the builder only.
TEST(BundlePacker, PackagedDataIsWorldReadable) {
  TempDir dir;
  WriteText(dir / "src/main/bundle.json", R"({"isMainBundle":true,"included":true,"sources":{"LevelAsset":"../../levels"}})");
  WriteText(dir / "src/main/GameConfigs/A.json", R"({"$type":"A"})");
  WriteText(dir / "levels/level_1.json", ShippedLevel(1));
  WriteText(dir / "res/Config/Profile/1.json", R"({"Id":1})");
  Tillbrook::Tools::PackOptions o;
  o.sources = dir / "src";
  o.resources = dir / "res";
  o.out = dir / "out";
  o.version = "1.0.0";
  // With this umask new files would normally come out as 0600 and folders as 0700, so the expected
  // modes appear only if the packer sets them itself. The mask belongs to the whole process; it is
  // put back before the first assertion, which could otherwise return early and leave it in force.
  const mode_t old = ::umask(077);
  const auto packed = Tillbrook::Tools::PackAll(o);
  ::umask(old);
  ASSERT_TRUE(packed) << packed.error;
  size_t files = 0, folders = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir / "out")) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link would not pass on the strength of its
    // target.
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    if (S_ISDIR(st.st_mode)) {
      ++folders;
      // The mask 07777 also takes in the setuid, setgid and sticky bits, which must be clear.
      EXPECT_EQ(st.st_mode & 07777, 0755u) << e.path();
    } else {
      ++files;
      EXPECT_EQ(st.st_mode & 07777, 0644u) << e.path();
    }
  }
  // The recursive iterator does not yield the folder it starts from, so the out folder is checked
  // separately.
  struct stat root {};
  ASSERT_EQ(::stat((dir / "out").c_str(), &root), 0);
  EXPECT_EQ(root.st_mode & 07777, 0755u);
  // Without these two counts, an empty output would pass the loop with nothing checked.
  EXPECT_GT(files, 0u);
  EXPECT_GT(folders, 0u);
}

}  // namespace

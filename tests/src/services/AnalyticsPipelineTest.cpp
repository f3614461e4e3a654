// The analytics pipeline against the stand-in game server over real HTTP: events go through the
// service and the server adapter into the cache files, are uploaded as analytics packages and leave
// the folder only once the server has taken them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ChildRuns.h"
#include "../server/ServerRig.h"
#include "core/TimeManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "server/BackendServer.h"
#include "server/standin/GameServerStandIn.h"
#include "services/BugTracker.h"
#include "services/analytics/BackendAnalyticsAdapter.h"
#include "services/analytics/BaseAnalyticsManager.h"

namespace Corvanta::Analytics {
namespace {
namespace fs = std::filesystem;
using Tillbrook::Game::GameServerStandIn;
using Tillbrook::Game::Testing::ServerRig;
using Fault = GameServerStandIn::Fault;
using FaultKind = GameServerStandIn::FaultKind;

// One service, "lm". A row with an empty event type and name adds a field to the event above it,
// ">" keeps the event's own name, and a value that begins with "-" is a literal. Any parameter
// without a row here, such as "unlisted" in LevelStart, is not sent.
constexpr const char* kTable =
    "eventType,eventName,lm_name,lm_fields,lm_values\n"
    "level,levelStart,>,level,\n"
    ",,,text,\n"
    ",,,list,\n"
    ",,,source,-map\n"
    "session,sessionStart,serverSessionStart,userId,\n";

// A data folder that goes with its scope. It outlives the Pipeline objects built over it, so that
// a second one finds the files of the first, as a restarted game would.
struct Folder {
  fs::path path;
  Folder() {
    static int n = 0;
    // The process id keeps parallel test processes apart and the counter keeps the folders of one
    // process apart. An id can come round again, hence the removal before the folder is made.
    path = fs::temp_directory_path() / ("tb_analytics_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  // Counts the files themselves and does not ask the cache. With the error code given, a folder
  // that does not exist yet is an empty range and counts as 0, which tests rely on before
  // start-up.
  size_t CacheFiles() const {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path / "analytics", ec)) n += e.path().extension() == ".lg1";
    return n;
  }
};

// The service with the game's server adapter under it, over a folder of its own.
struct Pipeline {
  ServerRig& rig;
  HalvernAnalyticsService service;
  std::shared_ptr<LMAnalyticsAdapter> adapter = std::make_shared<LMAnalyticsAdapter>();
  Platform::RoutineHandle init;

  Pipeline(ServerRig& r, const fs::path& folder) : rig(r) {
    HalvernBackendAnalyticsAdapter::Services s;
    // Asks the rig at each call instead of keeping the pointer, since MakeServer() puts another
    // server object in its place.
    s.server = [this]() -> Tillbrook::Game::BackendServer* { return rig.server.get(); };
    s.dataFolder = folder;
    s.appVersion = "1.2.3";
    s.deviceId = "device-1";
    adapter->SetServices(std::move(s));
    // A short interval, so that uploads and their repeats follow one another within a test's
    // waiting time.
    adapter->sendInterval = 0.05f;
    adapter->SetGameFields([] {
      GameFields f;
      f.sessionId = "session-1";
      f.sessionIndex = 4;
      return f;
    });
    service.AddListener(adapter);
  }
  // Separate from the constructor, so that a test can send events while the service is not
  // initialized yet.
  void Start() {
    HalvernAnalyticsConfig config;
    HalvernAnalyticsCsvParser::Parse(kTable, config, false);
    init = rig.host->Start(service.Init(config, nullptr));
  }
  bool Started() {
    return rig.StepUntil([&] { return service.isInitialized(); });
  }
};

// An event with a parameter for each way through kTable: a number, a text, a list, and "unlisted",
// which the table does not name. "source" is left out on purpose, as it comes from the table's
// literal.
HACustomEvent LevelStart(int32_t level, std::string text = "plain") {
  HACustomEvent e("levelStart");
  e.AddParams("level", level);
  e.AddParams("text", AnalyticsValue(std::move(text)));
  e.AddParams("list", AnalyticsJson::List({"bomb", "bee"}));
  e.AddParams("unlisted", AnalyticsValue(true));
  return e;
}

std::vector<nlohmann::json> Records(const GameServerStandIn& server) {
  std::vector<nlohmann::json> out;
  for (const auto& line : server.Records("an/analytics")) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(AnalyticsPipeline, EventsSentBeforeStartUpArriveAfterItOnceEachAndTheFilesGo) {
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  Folder folder;
  Pipeline p(rig, folder.path);
  // Made before the events are sent, because the line it looks for is logged during Send.
  Platform::LogCapture log;
  for (int level = 1; level <= 3; ++level) p.service.Send(LevelStart(level));
  EXPECT_TRUE(log.Contains("AN: Service hasn't been initialized yet! Putting event levelStart into preInitQueue"));
  EXPECT_EQ(folder.CacheFiles(), 0u) << "nothing reaches the adapter before start-up";
  p.Start();
  ASSERT_TRUE(p.Started());
  // Waits for both halves. The server has the records before the client has read the answer and
  // removed the file, so waiting for the records alone could look at the folder too early.
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn->Records("an/analytics").size() == 3 && folder.CacheFiles() == 0; }));
  const auto records = Records(*rig.standIn);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& r = records[static_cast<size_t>(i)];
    EXPECT_EQ(r["eventName"], "levelStart");
    EXPECT_EQ(r["eventType"], "level");
    EXPECT_EQ(r["eventData"]["level"], i + 1) << "in the order sent";
    EXPECT_EQ(r["eventData"]["list"], nlohmann::json::array({"bomb", "bee"})) << "a list arrives as a list";
    EXPECT_EQ(r["eventData"]["source"], "map") << "a literal of the table";
    EXPECT_FALSE(r["eventData"].contains("unlisted")) << "only the table's fields";
    // The version "1.2.3" as one number: 1 * 1000000 + 2 * 1000 + 3 = 1002003.
    EXPECT_EQ(r["versionCode"], 1002003);
    EXPECT_EQ(r["sessionIndex"], 4);
    EXPECT_EQ(r["sessionId"], "session-1");
  }
  const auto packages = rig.standIn->Packages("an/analytics");
  ASSERT_FALSE(packages.empty());
  EXPECT_EQ(packages[0].deviceId, "device-1");
}

TEST(AnalyticsPipeline, ARefusingServerKeepsTheFilesAndALaterStartSendsThemOnce) {
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  Folder folder;
  // A count of -1 keeps the fault in force for request after request, until ClearFaults().
  rig.standIn->InjectFault("an/analytics", Fault{FaultKind::Status, 500}, -1);
  {
    Pipeline p(rig, folder.path);
    p.Start();
    ASSERT_TRUE(p.Started());
    for (int level = 1; level <= 5; ++level) p.service.Send(LevelStart(level));
    // Several refused attempts.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn->ExchangesOf("an/analytics").size() >= 3; }));
    // The refused requests are among the exchanges but leave no records, so what the later start
    // delivers cannot be mistaken for them.
    EXPECT_TRUE(rig.standIn->Records("an/analytics").empty());
    EXPECT_GE(folder.CacheFiles(), 1u) << "the refused records stay on disk";
  }
  rig.standIn->ClearFaults();
  // A new server object stands for the restarted game and has to register again before it can
  // upload.
  rig.MakeServer();
  ASSERT_TRUE(rig.StartAndRegister());
  Pipeline again(rig, folder.path);
  again.Start();
  ASSERT_TRUE(again.Started());
  ASSERT_TRUE(rig.StepUntil([&] { return folder.CacheFiles() == 0; }));
  const auto records = Records(*rig.standIn);
  ASSERT_EQ(records.size(), 5u);
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i]["eventData"]["level"], static_cast<int>(i) + 1);
  // Received once each: the attempts answered with 500 do not count, and the later start must not
  // send a package again after it was taken.
  for (const auto& package : rig.standIn->Packages("an/analytics")) EXPECT_EQ(package.received, 1);
}

TEST(AnalyticsPipeline, AKillBetweenTheUploadAndTheRemovalSendsThePackageAgainUnderItsIdAndLosesNothing) {
  Folder folder;
  // The game's side is forked while this process has a single thread (no server yet); it learns
  // the server's port through a pipe and reports the id of the package the server took.
  int portPipe[2];
  int statePipe[2];
  ASSERT_EQ(pipe(portPipe), 0);
  ASSERT_EQ(pipe(statePipe), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Each side closes the pipe ends it does not use. Without this the child would hold a write
    // end of its own input, and a parent that stopped early would leave it waiting in read() for
    // ever.
    close(portPipe[1]);
    close(statePipe[0]);
    // Sent through the pipe as raw bytes, so its members must match those of the struct that the
    // parent fills further down.
    struct {
      int port;
      char key[64];
    } server{};
    // Blocks until the parent's server is up. The exit codes from 2 to 6 differ so that the status
    // printed by the parent tells how far the child came.
    if (read(portPipe[0], &server, sizeof server) != static_cast<ssize_t>(sizeof server)) _exit(2);
    const int port = server.port;
    // The child's rig does not start a server of its own; the lines below point each of its
    // addresses at the parent's.
    ServerRig rig(false);
    rig.settings.backendSecretKey = std::string(server.key);
    rig.settings.serverUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
    rig.settings.analyticsUrl = rig.settings.serverUrl + "an/";
    rig.settings.systemLogUrl = rig.settings.serverUrl + "log/";
    rig.server->Configure(rig.settings);
    if (!rig.StartAndRegister()) _exit(3);
    Pipeline p(rig, folder.path);
    const int fd = statePipe[1];
    // Called once the server has taken the package and while its file is still on disk, which is
    // the gap this test is about. The id is written first, and bytes already in a pipe can still
    // be read after the writer has died.
    p.adapter->PackageAccepted.Add([fd](const LogsCache::Package& package) {
      const int64_t id = package.timestamp;
      if (write(fd, &id, sizeof id) != sizeof id) _exit(5);
      ChildRuns::Die();
    });
    p.Start();
    if (!p.Started()) _exit(4);
    for (int level = 1; level <= 7; ++level) p.service.Send(LevelStart(level));
    // The condition is never true: the child is meant to be killed inside this wait. Only if no
    // package is accepted within five seconds does it reach the exit below.
    rig.StepUntil([] { return false; }, 5000);
    _exit(6);
  }
  close(portPipe[0]);
  // The parent must let go of its own write end, or the read loop below would not see the end of
  // the pipe when the child dies.
  close(statePipe[1]);
  // Created after the fork, since the server brings threads with it. It answers the child while
  // this thread is blocked in read().
  ServerRig rig;
  struct {
    int port;
    char key[64];
  } server{};
  server.port = rig.standIn->Port();
  // Strictly smaller: a key of up to 63 characters leaves at least one of the zeros from
  // `server{}` behind it, and the child reads the field as a zero-terminated string.
  ASSERT_LT(rig.key.size(), sizeof server.key);
  rig.key.copy(server.key, rig.key.size());
  ASSERT_EQ(write(portPipe[1], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  close(portPipe[1]);
  std::vector<int64_t> states;
  // Collects ids until the child's end of the pipe closes, which its death brings about. The wait
  // for the process comes after this.
  for (int64_t id = 0; read(statePipe[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id);) states.push_back(id);
  close(statePipe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(ChildRuns::KilledBySigkill(status)) << "the child ended otherwise: " << status;
  ASSERT_EQ(states.size(), 1u);
  const int64_t id = states[0];
  ASSERT_EQ(rig.standIn->Packages("an/analytics").size(), 1u);
  EXPECT_GE(folder.CacheFiles(), 1u) << "the file outlived the kill";

  rig.MakeServer();
  ASSERT_TRUE(rig.StartAndRegister());
  Pipeline again(rig, folder.path);
  again.Start();
  ASSERT_TRUE(again.Started());
  ASSERT_TRUE(rig.StepUntil([&] { return folder.CacheFiles() == 0; }));
  const auto packages = rig.standIn->Packages("an/analytics");
  ASSERT_FALSE(packages.empty());
  // The file keeps its id over the restart. That lets the server recognize the second upload as
  // the package it already has.
  EXPECT_EQ(packages[0].packageId, id);
  EXPECT_EQ(packages[0].received, 2) << "sent again, under the same id";
  // The child may have left further files that were never uploaded. Their packages follow the
  // first one and are new to the server.
  for (size_t i = 1; i < packages.size(); ++i) EXPECT_EQ(packages[i].received, 1);
  const auto records = Records(*rig.standIn);
  // The first package came twice and its records are still held once, so the total is the seven
  // events that were sent.
  ASSERT_EQ(records.size(), 7u) << "each record once";
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i]["eventData"]["level"], static_cast<int>(i) + 1);
}

TEST(AnalyticsPipeline, TextsWithQuotesBackslashesAndBracketsArriveByteEqual) {
  // Texts that a careless writer or reader would change: quotes and backslashes, texts that look
  // like JSON objects or lists, brackets out of order, control characters, bytes beyond ASCII, and
  // the empty text.
  const std::vector<std::string> texts = {
      R"(he said "hi")",    R"(C:\games\tillbrook\)",   "[not json", R"({"a": 1})", R"(["x"])", R"(]"}{")", "\\\"",
      "tab\there\nnewline", "caf\xc3\xa9 \xe2\x9c\x93", "",
  };
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  Folder folder;
  Pipeline p(rig, folder.path);
  p.Start();
  ASSERT_TRUE(p.Started());
  for (size_t i = 0; i < texts.size(); ++i) p.service.Send(LevelStart(static_cast<int32_t>(i), texts[i]));
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn->Records("an/analytics").size() == texts.size(); }));
  const auto records = Records(*rig.standIn);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    // A text such as ["x"] must arrive as a string and not be taken for a list on the way, so the
    // type is checked before the content.
    ASSERT_TRUE(records[i]["eventData"]["text"].is_string());
    EXPECT_EQ(records[i]["eventData"]["text"].get<std::string>(), texts[i]);
  }
}

TEST(AnalyticsPipeline, OfflineTheRecordsAreCachedAndTheServerGetsThemWhenItIsReachable) {
  ServerRig rig(false);  // nothing listens
  // Init has to end although no server answers; being offline is a state the game goes on in, not
  // a failed start.
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  ASSERT_FALSE(rig.server->IsOnline());
  Folder folder;
  {
    Pipeline p(rig, folder.path);
    p.Start();
    ASSERT_TRUE(p.Started());
    for (int level = 1; level <= 150; ++level) p.service.Send(LevelStart(level));
    // Waits until the adapter has handed its records to the cache. Only then do the counts of
    // files and of unwritten lines mean anything.
    ASSERT_TRUE(rig.StepUntil([&] { return p.adapter->pendingRecords() == 0; }));
    EXPECT_EQ(folder.CacheFiles(), 2u) << "100 lines a file";
    EXPECT_FALSE(p.adapter->cache()->HasUnwritten()) << "the frame that stored the lines wrote them";
    rig.Step();
    EXPECT_GT(rig.engine.SecondsUntilNeeded(), 1.0 / 60) << "with every line written, the adapter asks for no frame";
  }
  rig.standIn->Start();
  rig.MakeServer();
  ASSERT_TRUE(rig.StartAndRegister());
  Pipeline again(rig, folder.path);
  again.Start();
  ASSERT_TRUE(again.Started());
  ASSERT_TRUE(rig.StepUntil([&] { return folder.CacheFiles() == 0; }));
  // The 100 lines of the full file and the 50 of the other.
  EXPECT_EQ(rig.standIn->Records("an/analytics").size(), 150u);
}

// --- The cache files ---

std::vector<std::string> LinesOf(const LogsCache::Package& package) {
  // Undoes the two layers of a package in the reverse order of their making: Base64 outside, gzip
  // inside.
  auto packed = Platform::Base64Decode(package.data);
  auto text = Platform::GzipDecompress(Platform::ByteSpan(*packed));
  std::vector<std::string> lines;
  std::string s = Platform::ToString(*text);
  // Splits at each newline and keeps what follows the last one, so "a\nb" gives two lines and a
  // text that ended in a newline would give an empty third. The tests compare back(), so a stray
  // newline at the end would be noticed.
  for (size_t start = 0;;) {
    const size_t end = s.find('\n', start);
    lines.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(LogsCache, TheHundredthLineClosesAFileAndTakingThePackageClosesTheCurrentOne) {
  Platform::Engine engine;
  Folder folder;
  LogsCache cache(folder.path / "c");
  for (int i = 0; i < 101; ++i) cache.AddEvent("line " + std::to_string(i));
  ASSERT_EQ(cache.Size(), 2u) << "the 101st line starts a second file";
  LogsCache::Package first;
  // Taking a package does not remove it. The file stays listed until DeletePackage is called with
  // its name, which is what makes a repeated upload possible.
  ASSERT_TRUE(cache.GetNextPackage(first));
  const auto lines = LinesOf(first);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), "line 99");
  cache.DeletePackage(first.name);
  LogsCache::Package second;
  ASSERT_TRUE(cache.GetNextPackage(second));
  // Both files come from one quick loop, perhaps within the same millisecond, and their ids must
  // still differ and rise.
  EXPECT_GT(second.timestamp, first.timestamp) << "ids follow the files' order";
  // The second file holds a single line, but its content has been handed out. A line added to it
  // now would be lost when the package is deleted, so the cache opens another file: two are left
  // after the first was deleted.
  cache.AddEvent("after");
  EXPECT_EQ(cache.Size(), 2u) << "the taken file takes no more lines";
  // A restart lists the files oldest first.
  LogsCache reopened(folder.path / "c");
  ASSERT_EQ(reopened.Size(), 2u);
  EXPECT_EQ(reopened.files()[0], second.name);
}

TEST(LogsCache, AMissingFileIsDroppedAndTheUploadsGoOn) {
  Platform::Engine engine;
  Folder folder;
  LogsCache cache(folder.path / "c");
  for (int i = 0; i < 250; ++i) cache.AddEvent("x");
  ASSERT_EQ(cache.Size(), 3u);
  const std::string lost = cache.files()[0];
  // Removed behind the cache's back, while its name is still first in the list.
  fs::remove(lost);
  LogsCache::Package p;
  // One call is enough: it passes over the missing file and returns the next. Two of the three
  // files (100, 100 and 50 lines) remain listed.
  ASSERT_TRUE(cache.GetNextPackage(p));
  EXPECT_EQ(p.name, cache.files()[0]);
  EXPECT_NE(p.name, lost);
  EXPECT_EQ(cache.Size(), 2u);
}

TEST(LogsCache, TheCapsDropTheOldestFilesAndCountThem) {
  Platform::Engine engine;
  struct Case {
    const char* name;
    LogsCache::Limits limits;
    size_t lines;
    size_t kept;
  };
  LogsCache::Limits files;
  files.maxFiles = 3;
  LogsCache::Limits bytes;
  bytes.maxBytes = 1;  // every full file is too much; the newest stays
  // 450 lines make five files, of which the three newest stay. 250 lines make three, and with a
  // limit of one byte just the newest stays.
  const std::vector<Case> cases = {{"number", files, 450, 3}, {"size", bytes, 250, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    LogsCache cache(folder.path / "c", c.limits);
    for (size_t i = 0; i < c.lines; ++i) cache.AddEvent("record " + std::to_string(i));
    EXPECT_EQ(cache.Size(), c.kept);
    // Rounded up, as a part-filled file counts too: (450 + 99) / 100 = 5 and (250 + 99) / 100 = 3.
    const size_t total = (c.lines + 99) / 100;
    EXPECT_EQ(cache.droppedFiles(), total - c.kept);
    // Counted in the folder as well, since a file that is merely forgotten by the cache would
    // still take up room.
    size_t onDisk = 0;
    for (const auto& e : fs::directory_iterator(folder.path / "c")) onDisk += e.path().extension() == ".lg1";
    EXPECT_EQ(onDisk, c.kept);
    // What is kept is the newest.
    LogsCache::Package p;
    ASSERT_TRUE(cache.GetNextPackage(p));
    // The last line of the oldest file kept. For 450 lines that is file 5 - 3 + 1 = 3, which ends
    // with record 299. For 250 lines it is also file 3, but that one is part-filled, so min()
    // gives 250 and the last record is 249.
    EXPECT_EQ(LinesOf(p).back(), "record " + std::to_string(std::min(c.lines, (total - c.kept + 1) * 100) - 1));
  }
  // Age: a file older than the limit is dropped when the cache opens.
  Folder folder;
  fs::create_directories(folder.path / "c");
  // 31 days in milliseconds is 2678400000, more than a 32-bit int holds, hence the `ll` on the
  // first factor.
  const int64_t old = Tillbrook::Game::TimeManager::Now() - 31ll * 24 * 3600 * 1000;
  const auto packed = Platform::GzipCompress(Platform::AsBytes(std::string("old")));
  // The file is written just now, so its age can come only from the number in its name. The stream
  // is a temporary and closes at the end of the statement, before the cache below opens the
  // folder.
  std::ofstream(folder.path / "c" / ("cache_" + std::to_string(old) + ".lg1"))
      .write(reinterpret_cast<const char*>(packed->data()), static_cast<std::streamsize>(packed->size()));
  LogsCache aged(folder.path / "c");
  EXPECT_EQ(aged.Size(), 0u);
  EXPECT_EQ(aged.droppedFiles(), 1u);
}

// --- The table ---

TEST(AnalyticsTable, RowsAndCellsAsTheTableMeansThem) {
  HalvernAnalyticsConfig config;
  HalvernAnalyticsCsvParser::Parse(
      "eventType,eventName,lm_name,lm_fields,lm_values,fb_name,fb_fields,fb_values\r\n"
      "level,levelStart, > ,level,,\" start \",lvl,level\r\n"
      ",,,n,007,,,\n"
      ",,,r,1.50,,,\n"
      ",,,quoted,\"a,b\"\n"  // short: the missing cells read as empty
      "5,levelEnd,>\n"       // a number in eventType keeps the category
      ",12,,late,\n"         // a number in eventName continues the event
      "\n",
      config, false);
  // The services are taken from the header: each prefix before _name, _fields and _values is one,
  // here "lm" and "fb".
  ASSERT_EQ(config.map.size(), 2u);
  const auto& lm = config.map.at("lm").eventConfigs;
  ASSERT_TRUE(lm.count("levelStart"));
  EXPECT_EQ(lm.at("levelStart").name, "levelStart") << "\">\" with spaces is the event's own name";
  EXPECT_EQ(lm.at("levelStart").category, "level");
  // Pairs of a field and its source. An empty value cell makes the field its own source, as for
  // "level". Cells that are numbers are rewritten in short form: 007 becomes 7 and 1.50 becomes
  // 1.5.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"level", "level"}, {"n", "7"}, {"r", "1.5"}, {"quoted", "a,b"}};
  EXPECT_EQ(lm.at("levelStart").fields, fields);
  EXPECT_EQ(config.map.at("fb").eventConfigs.at("levelStart").name, " start ") << "another name keeps its spaces";
  ASSERT_TRUE(lm.count("levelEnd"));
  EXPECT_EQ(lm.at("levelEnd").category, "level");
  // The row with 12 in eventName did not start an event of that name; its field went to levelEnd,
  // the event above it.
  EXPECT_EQ(lm.at("levelEnd").fields, (std::vector<std::pair<std::string, std::string>>{{"late", "late"}}));
  // The levelEnd row ends before the fb columns, and without a name there the event does not exist
  // for that service.
  EXPECT_FALSE(config.map.at("fb").eventConfigs.count("levelEnd"));

  // A later table replaces the event's config for the services that name it.
  HalvernAnalyticsCsvParser::Parse("eventType,eventName,lm_name,lm_fields,lm_values\nx,levelStart,ls,only,\n", config, true);
  EXPECT_EQ(config.map.at("lm").eventConfigs.at("levelStart").name, "ls");
  // One field, where the first table gave four: the new config takes the old one's place and is
  // not merged with it.
  EXPECT_EQ(config.map.at("lm").eventConfigs.at("levelStart").fields.size(), 1u);
  EXPECT_TRUE(config.map.at("fb").eventConfigs.count("levelStart")) << "a service the table leaves out keeps its config";
}

TEST(AnalyticsTable, SourceSpecs) {
  HAEventHandler h;
  h.allowObjects = true;
  h.allowEmptyStringValue = true;
  // The source can be empty (the parameter of the same name), a literal after "-", or a path with
  // dots into an object. "broken" follows a path into a text and "absent" names a parameter that
  // was not given; both leave the field out.
  h.fieldsMap = {{"own", ""},   {"five", "-5"},  {"yes", "-TRUE"},  {"abc", "-abc"},
                 {"none", "-"}, {"deep", "m.b"}, {"broken", "t.b"}, {"absent", ""}};
  HAEventParameters source;
  source.Set("own", int64_t{3});
  source.Set("m", AnalyticsJson::Of(nlohmann::ordered_json{{"b", "found"}}));
  source.Set("t", std::string("text"));
  HAEventParameters out;
  h.FilterParams(source, out);
  EXPECT_EQ(std::get<int64_t>(*out.Find("own")), 3);
  // std::get throws on another type, so these lines check the types as well: a numeric literal
  // becomes a double, while the copied "own" keeps its int64_t. "-TRUE" is a bool whatever its
  // case.
  EXPECT_EQ(std::get<double>(*out.Find("five")), 5.0);
  EXPECT_EQ(std::get<bool>(*out.Find("yes")), true);
  EXPECT_EQ(std::get<std::string>(*out.Find("abc")), "abc");
  EXPECT_EQ(std::get<std::string>(*out.Find("none")), "");
  EXPECT_EQ(std::get<std::string>(*out.Find("deep")), "found");
  EXPECT_FALSE(out.Contains("broken"));
  EXPECT_FALSE(out.Contains("absent"));
}

// --- The manager ---

struct RecordingListener : IAnalyticsListener {
  // The same as the column prefix in the tables below, which ties this listener to the table's
  // config.
  std::string id = "lm";
  std::vector<std::string> got;
  // Keeps each call in order, so an id that is passed on twice shows up as well as one that is
  // missing.
  std::vector<std::string> userIds;
  std::string Id() const override { return id; }
  void SetUserId(const std::string& userId) override { userIds.push_back(userId); }
  Platform::Routine Init(HalvernAnalyticsAdapterConfig, const HACategoryFilter*) override { return {}; }
  void Send(const HalvernAnalyticsEvent& e) override { got.push_back(e.name()); }
};

TEST(AnalyticsManager, ANewPlayerGetsNoFirstSessionEventsForTheRunAndTheDummySendsNothing) {
  Platform::Engine engine;
  Platform::RoutineHost host;
  const char* table = "eventType,eventName,lm_name,lm_fields,lm_values\nfirstSession,welcome,>,,\nlevel,levelStart,>,,\n";
  for (bool newUser : {true, false}) {
    SCOPED_TRACE(newUser);
    auto object = Platform::SceneObject::Create("analytics");
    auto* manager = object->AddComponent<LmAnalyticsManager>();
    manager->AddPackage({table});
    LmAnalyticsManager::Services s;
    s.isNewUser = [newUser] { return newUser; };
    manager->SetServices(s);
    const auto filter = manager->CreateHACategoryFilter();
    // The filter may be null, which counts as ignoring nothing. The expression then gives false,
    // as is expected for a player who is not new.
    EXPECT_EQ(filter && filter->CheckIgnore("firstSession"), newUser);
    EXPECT_FALSE(filter && filter->CheckIgnore("level"));
  }
  auto object = Platform::SceneObject::Create("dummy");
  auto* dummy = object->AddComponent<DummyAnalyticsManager>();
  auto listener = std::make_shared<RecordingListener>();
  // Given a listener and a table like a working manager, so that the silence below comes from the
  // dummy itself and not from a lack of anyone to send to.
  dummy->service().AddListener(listener);
  dummy->AddPackage({table});
  auto handle = host.Start(dummy->Init());
  for (int i = 0; i < 3 && handle.IsRunning(); ++i) engine.Step(1.0f / 60);
  ASSERT_TRUE(dummy->IsInitialized());
  dummy->Send(HACustomEvent("levelStart"));
  EXPECT_TRUE(listener->got.empty());
  EXPECT_TRUE(dummy->SentEvents().empty());
}

TEST(AnalyticsManager, TheRegistrationsUserIdReachesTheAdaptersAndNeitherSideOutlivesTheOtherThroughIt) {
  Platform::Engine engine;
  Platform::RoutineHost host;
  const char* table = "eventType,eventName,lm_name,lm_fields,lm_values\nlevel,levelStart,>,,\n";
  // Wired before the facade exists, as the game wires it; the facade comes with the starter's start.
  std::unique_ptr<Tillbrook::Game::BackendServer> server;
  std::string stored = "stored-7";
  // Plays one start of the game. The callbacks capture by reference: the manager is wired first,
  // and the facade it will ask for is made a few lines later, before Init runs.
  auto start = [&](std::shared_ptr<RecordingListener> listener) {
    auto object = Platform::SceneObject::Create("analytics");
    auto* manager = object->AddComponent<LmAnalyticsManager>();
    manager->AddPackage({table});
    LmAnalyticsManager::Services s;
    s.userId = [&stored] { return stored; };
    s.server = [&server] { return server.get(); };
    manager->SetServices(s);
    manager->service().AddListener(listener);
    server = std::make_unique<Tillbrook::Game::BackendServer>();
    auto handle = host.Start(manager->Init());
    for (int i = 0; i < 5 && handle.IsRunning(); ++i) engine.Step(1.0f / 60);
    EXPECT_TRUE(manager->IsInitialized());
    // Hands the object to the caller, whose pointer then decides when the manager goes. Both
    // orders of destruction are tried below.
    return object;
  };
  struct Case {
    const char* what;
    std::string stored;
    std::string registered;
    std::vector<std::string> ids;
  } cases[] = {
      {"a stored id, then a registration", "stored-7", "u-42", {"stored-7", "u-42"}},
      {"a new player's first registration", "", "u-43", {"u-43"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stored = c.stored;
    auto listener = std::make_shared<RecordingListener>();
    auto object = start(listener);
    // In the first case the stored id has already been passed on at start, and the registration
    // adds a second. In the other the stored id is empty and is not passed on at all, so the
    // listener hears of one.
    server->SetAuthorization(c.registered, "token");
    EXPECT_EQ(listener->userIds, c.ids);
    // The facade goes first (a restart of the connection), then the manager.
    server.reset();
    object.reset();
    engine.Step(1.0f / 60);
  }
  // The manager goes first: a later registration reaches nobody.
  stored = "stored-7";
  auto listener = std::make_shared<RecordingListener>();
  auto object = start(listener);
  // Destroyed, released, and given a frame to finish, so that the manager is gone before the
  // facade raises the registration.
  Platform::SceneObject::Destroy(object.get());
  object.reset();
  engine.Step(1.0f / 60);
  server->SetAuthorization("u-44", "token");
  // The stored id from the start is there and "u-44" is not: the facade no longer holds a way to
  // the removed manager or its listener.
  EXPECT_EQ(listener->userIds, std::vector<std::string>{"stored-7"});
}

TEST(AnalyticsEvents, TheSubsystemsOwnEventsCarryTheirNamesAndParameters) {
  struct Case {
    HACustomEvent event;
    const char* name;
    const char* parameters;
  } cases[] = {
      {StageCompleteEvent(3, "EndlessLevels"), "stageComplete", R"({"stage":3,"type":"EndlessLevels"})"},
      {StageCompleteEvent(2, "Racing", 1, 10, 7), "stageComplete",
       R"({"stage":2,"type":"Racing","place":1,"target":10,"levelAmount":7})"},
      {TapInviteButtonEvent(), "inviteButton", "{}"},
      {PickedEmotionEvent("GREAT"), "pickedEmotion", R"({"emotion":"GREAT"})"},
      {FeedbackEvent(R"(too "hard" \ [1])", "SAD"), "feedback", R"({"message":"too \"hard\" \\ [1]","emotion":"SAD"})"},
      {GoToStorePageEvent(), "goToStorePage", "{}"},
      {SystemLogEvent(59.5f), "systemLog", R"({"fps":59.5})"},
      {GetCurrencyEvent(5, 0, "Racing"), "getTournamentCurrency", R"({"amount":5,"type":"Racing"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.event.name(), c.name);
    // Compared as text, so the order of the keys counts too, and an argument that was not given
    // must leave no key: the first event has neither place nor target. 59.5 is exact as a float
    // and so prints without a tail of digits.
    EXPECT_EQ(c.event.map().ToJson().dump(), c.parameters);
  }
}

TEST(AnalyticsEvents, TheIndexerStoresAnEnumerationsNameAndAddParamsItsNumber) {
  HACustomEvent e("x");
  e.AddParams("kind", HAEnumValue{2, "Hard"});
  e.Set("named", HAEnumValue{2, "Hard"});
  // The number 1 replaces the 2 of the first call and adds no second entry, which is why the size
  // below is 2.
  e.AddParams("kind", HAEnumValue{1, "PvP"});  // a key set twice holds the last value
  nlohmann::ordered_json j = e.map().ToJson();
  EXPECT_EQ(j["kind"], 1);
  EXPECT_EQ(j["named"], "Hard");
  EXPECT_EQ(e.map().size(), 2u);
}

}  // namespace
}  // namespace Corvanta::Analytics

namespace Corvanta::Core::Logs {
namespace {
using Tillbrook::Game::Testing::ServerRig;
using Fault = Tillbrook::Game::GameServerStandIn::Fault;
using FaultKind = Tillbrook::Game::GameServerStandIn::FaultKind;

TEST(BugTracker, AnErrorCarriesTheLastTenLinesWithSecretsRedacted) {
  Platform::Engine engine;
  Corvanta::Analytics::Folder folder;
  auto object = Platform::SceneObject::Create("bugs");
  auto* bugs = object->AddComponent<BugTracker>();
  bugs->SetDataFolder(folder.path);
  // Called before anything is logged, as the tracker has to be in place to collect the lines that
  // come ahead of the error.
  bugs->Prepare();
  // With the info line after them, twelve lines precede the error. The last ten are warnings 2 to
  // 10 and that info line, which is why index 0 is "warning 2" and index 9 holds the secrets.
  for (int i = 0; i < 11; ++i) Platform::Log::Warning("Test:", "warning " + std::to_string(i));
  Platform::Log::Info("Server", "token=abc123 for player@example.com at https://cdn.example/p?access_token=zz");
  Platform::Log::Error("Test:", "failed with Authorization: Bearer sekret");
  bugs->LogCustomMessage(BugTracker::MESSAGE, "Payments initialization has started", "");
  // Records are serialized as separate tasks, so the test steps frames with a short sleep until
  // none is left. The limit of 2000 rounds keeps a stuck task from hanging the test; the record
  // count below would then fail.
  for (int i = 0; i < 2000 && bugs->serializationTasks() > 0; ++i) {
    engine.Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto records = bugs->CachedRecords();
  // The error and the custom message. Warnings and info lines make no record of their own; they
  // appear just as the context of an error.
  ASSERT_EQ(records.size(), 2u);
  const auto error = nlohmann::json::parse(records[0]);
  const auto& data = error["data"];
  EXPECT_EQ(data["level"], "error");
  EXPECT_EQ(data["message"].get<std::string>().find("sekret"), std::string::npos) << data["message"];
  EXPECT_FALSE(data["stackTrace"].get<std::string>().empty());
  ASSERT_EQ(data["lastLogs"].size(), 10u);
  EXPECT_EQ(data["lastLogs"][0], "[Warning] Test: warning 2") << "the 11th warning pushed out the oldest";
  const std::string last = data["lastLogs"][9];
  EXPECT_EQ(last.rfind("[Log] Server ", 0), 0u);
  // Three kinds of secret in one line: a token given as name=value, a mail address, and a token in
  // an address's query. The next check makes sure that redaction does not take the address itself
  // away.
  for (const char* secret : {"abc123", "player@example.com", "zz"}) EXPECT_EQ(last.find(secret), std::string::npos) << last;
  EXPECT_NE(last.find("https://cdn.example/p?"), std::string::npos) << "the address keeps its path";
  const auto custom = nlohmann::json::parse(records[1]);
  EXPECT_EQ(custom["data"]["level"], "message");
  EXPECT_EQ(custom["data"]["message"], "Payments initialization has started");
}

TEST(BugTracker, ErrorsOfAKilledRunWaitInTheirFilesThroughRefusalsAndReachTheServerOnce) {
  Corvanta::Analytics::Folder folder;
  // A run with no server logs three errors and is killed at once: nothing is flushed at its end.
  std::vector<int> states;
  int status = 0;
  ASSERT_TRUE(ChildRuns::RunChild<int>(
      [&](int fd) {
        Platform::Engine engine;
        auto object = Platform::SceneObject::Create("bugs");
        auto* bugs = object->AddComponent<BugTracker>();
        bugs->SetDataFolder(folder.path);
        bugs->Prepare();
        for (int i = 1; i <= 3; ++i) bugs->LogCustomMessage(BugTracker::ERROR, "broken " + std::to_string(i), "at here");
        // The serialization has to end before the kill. What this test promises is that finished
        // records survive, with no orderly shutdown to write them out.
        for (int i = 0; i < 2000 && bugs->serializationTasks() > 0; ++i) {
          engine.Step(1.0f / 60);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Reports the count and dies at once. The kill runs no destructors, so the files are
        // exactly as the running game left them.
        ChildRuns::Report(fd, static_cast<int>(bugs->CachedRecords().size()));
        ChildRuns::Die();
      },
      states, status));
  ASSERT_TRUE(ChildRuns::KilledBySigkill(status));
  ASSERT_EQ(states, std::vector<int>{3});

  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  rig.standIn->InjectFault("log/error", Fault{FaultKind::Status, 500}, -1);
  auto object = Platform::SceneObject::Create("bugs");
  auto* bugs = object->AddComponent<BugTracker>();
  bugs->SetDataFolder(folder.path);
  // Asks the rig for its server at each call, as the pipeline's adapter does.
  bugs->SetServerSource([&rig]() -> Tillbrook::Game::BackendServer* { return rig.server.get(); });
  bugs->SetDeviceId("device-1");
  bugs->interval = 0.05f;
  bugs->Prepare();
  // Prepare alone has found the files of the earlier process; nothing has been sent yet.
  ASSERT_EQ(bugs->CachedRecords().size(), 3u) << "the killed run's records are on disk";
  (void)bugs->Init();
  // At least three attempts are refused before the fault is lifted, so the records have survived
  // repeated failures and not just one.
  ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn->ExchangesOf("log/error").size() >= 3; }));
  EXPECT_TRUE(rig.standIn->Records("log/error").empty());
  EXPECT_EQ(bugs->CachedRecords().size(), 3u) << "a refused package stays";
  rig.standIn->ClearFaults();
  ASSERT_TRUE(rig.StepUntil([&] { return bugs->CachedPackageCount() == 0; }));
  const auto records = rig.standIn->Records("log/error");
  ASSERT_EQ(records.size(), 3u);
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(nlohmann::json::parse(records[i])["data"]["message"], "broken " + std::to_string(i + 1));
  const auto packages = rig.standIn->Packages("log/error");
  // The three errors travel together in one package, and it counts as received once although it
  // was offered several times before.
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].received, 1);
  EXPECT_EQ(packages[0].deviceId, "device-1");
  size_t files = 0;
  std::error_code ec;
  // If the folder is missing, the error code makes the range empty and the count stays 0.
  for (const auto& e : std::filesystem::directory_iterator(folder.path / "errors", ec)) files += e.path().extension() == ".lg1";
  EXPECT_EQ(files, 0u) << "the file goes once the server has it";
}

}  // namespace
}  // namespace Corvanta::Core::Logs

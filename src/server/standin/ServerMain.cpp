// tillbrook_server: the stand-in game server as a program of its own, for running the game against
// it. It writes a deployment file with its addresses and a fresh test key, then serves until
// interrupted:
//   tillbrook_server --deployment /tmp/tillbrook-deployment.json &
//   TILLBROOK_DEPLOYMENT_FILE=/tmp/tillbrook-deployment.json tillbrook
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "server/standin/GameServerStandIn.h"

namespace {
// A signal handler may do very little, so it only sets this flag; the loop in main notices it and
// does the shutdown.
volatile std::sig_atomic_t stop = 0;
void OnSignal(int) { stop = 1; }

const char* kUsage =
    "usage: tillbrook_server [--port P] [--database FILE] [--deployment FILE] [--summary FILE]\n"
    "  --port P           the port on 127.0.0.1 (default: a free one)\n"
    "  --database FILE    keep the registered players in this SQLite file (default: memory)\n"
    "  --deployment FILE  write the game's deployment setting here (addresses and a fresh test key)\n"
    "  --summary FILE     the start-up summary to answer (JSON), instead of an empty one\n";
}  // namespace

int main(int argc, char** argv) {
  Tillbrook::Game::GameServerStandIn::Options options;
  // Each start makes a new key, so a deployment file written by an earlier run no longer matches
  // this server.
  options.signingKey = Tillbrook::Game::GameServerStandIn::NewTestKey();
  int port = 0;
  std::string deployment, summaryFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last without its value matches no branch and ends in the usage text:
    // "--port" alone exits with 2, while "--help" prints to stdout and exits with 0.
    const bool hasValue = i + 1 < argc;
    if (a == "--port" && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (a == "--database" && hasValue) {
      options.database = argv[++i];
    } else if (a == "--deployment" && hasValue) {
      deployment = argv[++i];
    } else if (a == "--summary" && hasValue) {
      summaryFile = argv[++i];
    } else {
      std::fputs(kUsage, a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
  }
  Tillbrook::Game::GameServerStandIn server(options);
  if (!summaryFile.empty()) {
    std::ifstream in(summaryFile);
    // With exceptions turned off, a parse error yields a discarded value. A file that cannot be
    // opened reads as empty text and is reported by the same message.
    auto summary = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    if (summary.is_discarded() || !summary.is_object()) {
      std::fprintf(stderr, "tillbrook_server: %s is not a JSON object\n", summaryFile.c_str());
      return 1;
    }
    // Set before Start, so that the first request already gets this summary.
    server.SetSummary(summary);
  }
  if (server.Start(port) == 0) {
    std::fprintf(stderr, "tillbrook_server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  // The addresses are asked for after Start, because with port 0 the port is not known until the
  // server listens.
  const nlohmann::json setting{{"serverUrl", server.BaseUrl()},
                               {"analyticsUrl", server.AnalyticsUrl()},
                               {"systemLogUrl", server.SystemLogUrl()},
                               {"backendSecretKey", options.signingKey}};
  if (!deployment.empty()) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // line that announces it is printed.
    std::ofstream(deployment) << setting.dump(2) << "\n";
    std::printf("tillbrook_server: listening at %s; run the game with TILLBROOK_DEPLOYMENT_FILE=%s\n", server.BaseUrl().c_str(),
                deployment.c_str());
  } else {
    std::printf("tillbrook_server: listening at %s; no --deployment file was asked for, so the game needs the key by hand\n",
                server.BaseUrl().c_str());
  }
  // Output to a pipe or file is buffered in blocks; without the flush, a script waiting for this
  // line would not see it while the server runs.
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Reached about 100 ms after a signal at the latest, on the main thread and outside the handler.
  server.Stop();
  return 0;
}

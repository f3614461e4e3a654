// tillbrook: the game. A window where there is a display, headless otherwise.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = Tillbrook::CommandLine::Parse(args, error);
  if (!cl) {
    std::fprintf(stderr, "tillbrook: %s\n%s", error.c_str(), Tillbrook::CommandLine::Usage());
    return 2;
  }
  if (cl->help) {
    std::fputs(Tillbrook::CommandLine::Usage(), stdout);
    return 0;
  }
  if (cl->seed) Platform::Random::InitState(*cl->seed);

  Platform::Engine engine;
  engine.Scenes().LoadScene("Backstage");
  const uint64_t frames = cl->frames.value_or(1);
  for (uint64_t i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  std::printf("tillbrook: headless run of %llu frames done\n", static_cast<unsigned long long>(frames));
  return 0;
}

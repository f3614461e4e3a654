// An answer text of the game server delivered to each kind of request that reads one: any text
// ends in exactly one of the request's two outcomes, the answer or the error, never both or none.
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "server/ServerRequest.h"

namespace {

using namespace Tillbrook::Game;

template <class Request>
void Deliver(std::shared_ptr<Request> request, const std::string& text) {
  int outcomes = 0;
  request->ResponseEvent.Add([&outcomes](const auto&) { ++outcomes; });
  request->ErrorEvent.Add([&outcomes](int64_t, const std::string&) { ++outcomes; });
  request->DeliverResponseText(text);
  if (outcomes != 1) std::abort();
  request->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TillbrookFuzz::QuietLog();
  if (size == 0) return 0;
  const std::string text(TillbrookFuzz::AsText(data + 1, size - 1));
  switch (data[0] % 2) {
    case 0: Deliver(std::make_shared<TimeRequest>(), text); break;
    default: Deliver(std::make_shared<LogBackendRequest>(RequestType::loading, LogPackage{}), text); break;
  }
  return 0;
}

#pragma once
// The HTTP server under the stand-in game server: cpp-httplib's, with what a server that faces
// hostile clients needs and the library does not give.
//
// - Slow requests. The request's head (request line and headers) must come whole within
//   `headTimeout` of the connection and within `maxHeadBytes`, and the whole request within
//   `requestTimeout`: the library's own read time-out starts again with every byte, so a client
//   that trickles its head a byte at a time would hold one of the few worker threads for hours.
//   A request past a limit is dropped without an answer.
// - Bodies as they came. The library would unpack a gzip body itself, with no bound on the unpacked
//   size and without checking the stream's trailer; here the body reaches the handler as it was
//   sent, and the client's "Content-Encoding" is set aside where ContentEncoding() finds it (the
//   request's headers then hold no "Content-Encoding"). The handler reads the body itself, through
//   the library's content reader, and bounds it.
//
// One request per connection. After its answer the server reads on for a moment and drops what
// comes (at most kDrainBytes), so that a client still sending a body it refused reads the answer
// instead of a reset connection.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace Tillbrook::Game {

class BoundedHttpServer : public httplib::Server {
 public:
  struct Limits {
    std::chrono::milliseconds headTimeout{5000};
    std::chrono::milliseconds requestTimeout{60000};
    std::size_t maxHeadBytes = 64u << 10;
  };
  static constexpr std::size_t kDrainBytes = 16u << 20;
  static constexpr std::chrono::milliseconds kDrainTime{1000};

  explicit BoundedHttpServer(Limits limits) : limits_(limits) {}

  // The "Content-Encoding" the client sent, or empty.
  static std::string ContentEncoding(const httplib::Request& req);

 private:
  bool process_and_close_socket(socket_t sock) override;

  Limits limits_;
};

}  // namespace Tillbrook::Game

#include "server/standin/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Tillbrook::Game {
namespace {

using Clock = std::chrono::steady_clock;

// Where the client's "Content-Encoding" is set aside; whatever a client sends under this name is
// dropped first.
constexpr const char* kSetAside = "X-Stand-In-Content-Encoding";
// A connection that sends or takes nothing for this long is dropped, as the library's own read
// and write time-outs do.
constexpr std::chrono::milliseconds kIdle{5000};

void AddressOf(int (*get)(int, sockaddr*, socklen_t*), int sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ip.clear();
  port = 0;
  if (get(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// The socket of one request, read through a small buffer, with the head's limits: until the blank
// line that ends the head has been handed to the library, reads wait no later than the head's
// deadline and stop at the head's size; after it, reads and writes wait no later than the request's.
class BoundedStream final : public httplib::Stream {
 public:
  BoundedStream(socket_t sock, const BoundedHttpServer::Limits& limits) : sock_(sock), limits_(limits), start_(Clock::now()) {}

  bool is_readable() const override { return pos_ < end_ || Wait(POLLIN); }
  bool is_writable() const override { return !dropped_ && Wait(POLLOUT); }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ == end_) {
      if (!Wait(POLLIN)) return -1;
      const ssize_t got = ::recv(sock_, buffer_, sizeof buffer_, 0);
      if (got <= 0) return got;
      pos_ = 0;
      end_ = static_cast<size_t>(got);
    }
    size_t n = std::min(size, end_ - pos_);
    if (!headDone_) {
      size_t taken = 0;
      while (taken < n && !headDone_) {
        const auto byte = static_cast<unsigned char>(buffer_[pos_ + taken++]);
        tail_ = (tail_ << 8) | byte;
        headDone_ = (tail_ & 0xFFFFFFFFu) == 0x0D0A0D0Au || (tail_ & 0xFFFFu) == 0x0A0Au;
      }
      headBytes_ += taken;
      if (!headDone_ && headBytes_ > limits_.maxHeadBytes) {
        dropped_ = true;
        return -1;
      }
      n = taken;
    }
    std::memcpy(ptr, buffer_ + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (dropped_ || !Wait(POLLOUT)) return -1;
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(::getpeername, sock_, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(::getsockname, sock_, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  // Whether the socket is ready before the deadline that applies now, and within the idle limit.
  bool Wait(short events) const {
    const Clock::time_point deadline = start_ + (headDone_ ? limits_.requestTimeout : limits_.headTimeout);
    for (;;) {
      const auto now = Clock::now();
      if (now >= deadline) return false;
      const auto left = std::min<Clock::duration>(deadline - now, kIdle);
      const auto ms = std::max<int64_t>(1, std::chrono::ceil<std::chrono::milliseconds>(left).count());
      pollfd p{sock_, events, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(ms));
      if (ready > 0) return true;  // readable, writable, or hung up (the read or write then says which)
      if (ready == 0 || errno != EINTR) return false;
    }
  }

  socket_t sock_;
  BoundedHttpServer::Limits limits_;
  Clock::time_point start_;
  char buffer_[4096] = {};
  size_t pos_ = 0, end_ = 0;
  size_t headBytes_ = 0;
  uint32_t tail_ = 0;
  bool headDone_ = false;
  bool dropped_ = false;  // past the head's size: no answer goes
};

// After the answer: what the client still sends is read and dropped for a moment, so that its
// end of the connection sees the answer and an orderly close rather than a reset.
void Drain(socket_t sock) {
  ::shutdown(sock, SHUT_WR);
  const auto until = Clock::now() + BoundedHttpServer::kDrainTime;
  size_t dropped = 0;
  char buffer[16384];
  while (dropped < BoundedHttpServer::kDrainBytes) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return;
    const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    dropped += static_cast<size_t>(got);
  }
}

}  // namespace

std::string BoundedHttpServer::ContentEncoding(const httplib::Request& req) { return req.get_header_value(kSetAside); }

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  bool ok = false;
  {
    BoundedStream stream(sock, limits_);
    bool closed = false;
    ok = process_request(stream, true, closed, [](httplib::Request& req) {
      const std::string encoding = req.get_header_value("Content-Encoding");
      req.headers.erase(kSetAside);
      req.headers.erase("Content-Encoding");
      if (!encoding.empty()) req.headers.emplace(kSetAside, encoding);
    });
  }
  Drain(sock);
  ::close(sock);
  return ok;
}

}  // namespace Tillbrook::Game

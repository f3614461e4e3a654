/*
 * Runs small HTTP servers inside the test process, so that a client can be pointed at real sockets
 * on 127.0.0.1. Both server classes bind in the constructor and learn the port the kernel picked,
 * so the URLs they build are good once construction returns. One hands requests to cpp-httplib
 * routes on a background thread; the other polls a bare socket and shares a stop flag and the last
 * request head with its thread. Each destructor joins its thread before the members that thread
 * uses go away.
 */
#include "TestServers.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace Platform::Testing {
namespace {

struct Certificate {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

// A self-signed certificate for "127.0.0.1": valid in form, trusted by no one.
Certificate SelfSigned() {
  Certificate c;
  c.key = EVP_EC_gen("P-256");
  c.cert = X509_new();
  // X.509 counts versions from zero, so 2 stands for version 3.
  X509_set_version(c.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
  // Valid from an hour ago until an hour from now, in seconds relative to the present.
  X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c.cert), 3600);
  X509_set_pubkey(c.cert, c.key);
  // The name belongs to the certificate and is edited in place, so it is neither set back nor
  // freed.
  X509_NAME* name = X509_get_subject_name(c.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // The issuer equals the subject and the certificate's own key signs it: that makes it
  // self-signed.
  X509_set_issuer_name(c.cert, name);
  if (!c.key || X509_sign(c.cert, c.key, EVP_sha256()) == 0) throw std::runtime_error("certificate");
  return c;
}

sockaddr_in Loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

int ListenOnEphemeralPort(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = Loopback(0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0)
    throw std::runtime_error("listen");
  // Port 0 let the kernel choose, so the bound address is read back to learn the number.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

LocalServer::LocalServer(const std::function<void(httplib::Server&)>& routes, bool tls) : tls_(tls) {
  if (tls) {
    const Certificate c = SelfSigned();
    server_ = std::make_unique<httplib::SSLServer>(c.cert, c.key);
    // The server's TLS context holds its own references, so the ones made here are given up.
    X509_free(c.cert);
    EVP_PKEY_free(c.key);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  server_->set_keep_alive_timeout(1);  // a stop waits for idle kept-alive connections
  routes(*server_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("bind");
  // The port is bound already; the thread only serves it. The constructor returns once the server
  // reports that it runs, so a destructor that follows at once stops a server already in its loop.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  server_->stop();
  thread_.join();
}

std::string LocalServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

RawServer::RawServer(std::string reply) : reply_(std::move(reply)) {
  listener_ = ListenOnEphemeralPort(port_);
  if (reply_.empty()) return;  // listen only: the kernel completes connections, no one answers
  thread_ = std::thread([this] {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // Wakes at least every 20 ms to look at stop_ again, even when no client comes.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string head;
      char buffer[4096];
      // The head may arrive in several pieces, so reading goes on until its closing blank line, or
      // until the peer closes or an error occurs.
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
      }
      {
        // Tests read the head from another thread. It is stored before the reply is sent, so a
        // client that has its answer finds its request recorded.
        std::lock_guard<std::mutex> lock(mutex_);
        lastHead_ = head.substr(0, head.find("\r\n\r\n") + 2);
      }
      ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(fd);
    }
  });
}

RawServer::~RawServer() {
  stop_ = true;
  // The thread polls and accepts on the listener, so it must end before that is closed. With an
  // empty reply no thread was started, hence the check.
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string RawServer::LastRequestHead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastHead_;
}

std::string RawServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

// Takes a port the kernel had free and gives it up again, so a connection there is refused as long
// as nobody else takes the number.
int ClosedPort() {
  int port = 0;
  const int fd = ListenOnEphemeralPort(port);
  ::close(fd);  // nothing listens there any more
  return port;
}

}  // namespace Platform::Testing

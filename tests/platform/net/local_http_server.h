#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, run on a thread of the test.
// It answers every request with one fixed reply (or a redirect), one connection at a
// time, and can hold its replies until the test releases them. It stops by itself when
// destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  struct Reply {
    Reply(int s, std::string b, std::string type = "application/json")
        : status(s), body(std::move(b)), contentType(std::move(type)) {}
    Reply& redirectTo(std::string to) {
      location = std::move(to);
      return *this;
    }
    /// Sends no Content-Length: the body ends when the connection closes.
    Reply& withoutLength() {
      sendLength = false;
      return *this;
    }
    int status;
    std::string body;
    std::string contentType;
    std::string location;  // sent as a Location header when set
    bool sendLength = true;
  };

  explicit LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LocalHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    gate_.notify_all();
    thread_.join();
    ::close(listen_);
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  /// Replies wait until release().
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    gate_.notify_all();
  }

  /// Paths of the requests whose head has arrived.
  std::vector<std::string> paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  int requests() const { return static_cast<int>(paths().size()); }
  /// Replies the server has finished writing (or tried to, to a client that had gone).
  int replied() const { return replied_.load(); }

  /// Waits in real time until `n` requests have arrived; false after `limit`.
  bool waitForRequests(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (requests() < n) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool waitForReplies(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (replied() < n) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  /// A loopback port with nothing listening on it.
  static int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
  }

 private:
  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  void serve() {
    // Bounded: a test sends a handful of requests.
    for (int served = 0; served < 64 && !stopping();) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) continue;
      ++served;
      handle(c);
      ::close(c);
    }
  }

  void handle(int c) {
    std::string head;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (std::chrono::steady_clock::now() > end || stopping()) return;
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[1024];
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    size_t sp = head.find(' ');
    size_t sp2 = head.find(' ', sp + 1);
    {
      std::unique_lock lock(mutex_);
      paths_.push_back(head.substr(sp + 1, sp2 - sp - 1));
      gate_.wait(lock, [this] { return !held_ || stop_; });
      if (stop_) return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply_.status) + " " + reason() + "\r\n";
    out += "Content-Type: " + reply_.contentType + "\r\n";
    if (!reply_.location.empty()) out += "Location: " + reply_.location + "\r\n";
    if (reply_.sendLength) out += "Content-Length: " + std::to_string(reply_.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n" + reply_.body;
    size_t sent = 0;
    while (sent < out.size()) {
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ++replied_;
  }

  std::string reason() const {
    switch (reply_.status) {
      case 200:
        return "OK";
      case 302:
        return "Found";
      case 404:
        return "Not Found";
      case 500:
        return "Internal Server Error";
      default:
        return "Status";
    }
  }

  Reply reply_;
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable gate_;
  bool held_ = false;
  bool stop_ = false;
  std::vector<std::string> paths_;
  std::atomic<int> replied_{0};
};

}  // namespace testing_support

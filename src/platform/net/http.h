#pragma once
// HTTP GET off the main thread. Transfers run with libcurl on one worker thread (the only
// thread the program starts); their results are handed back on the main thread by a
// begin-frame hook. A request whose owner is gone by then, or that was cancelled, is
// dropped without a call.
//
//   eng::HttpRequest req = eng::Http::instance().get(url, [](const eng::HttpResponse& r) {
//     if (r.ok()) use(r.body);
//   }, id());
//
// Only http and https are spoken (redirects too, and never from https down to http); TLS
// peer and host verification are always on; a body longer than the cap is an error, not a
// truncated success.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/object.h"
#include "platform/engine_service.h"

namespace eng {

struct HttpResponse {
  bool networkError = false;  // no complete answer: refused, timed out, too large, bad URL...
  bool httpError = false;     // an answer whose status is not 2xx
  long status = 0;            // 0 when no answer came
  std::string error;          // what went wrong; empty on success
  std::string body;           // as much of the body as arrived
  bool ok() const { return !networkError && !httpError; }
};

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 20000;
  long maxRedirects = 3;
  size_t maxBodyBytes = 64 * 1024;
};

class Http;

/// A running request. Destroying or cancelling it drops its result; moving it keeps it.
class HttpRequest {
 public:
  HttpRequest() = default;
  HttpRequest(HttpRequest&& o) noexcept;
  HttpRequest& operator=(HttpRequest&& o) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  /// Stops the transfer; its callback will not run. No effect once it has run.
  void cancel();
  /// Sent, and its callback has not run yet.
  bool pending() const;

 private:
  friend class Http;
  struct Core;
  HttpRequest(std::weak_ptr<Core> core, uint64_t id) : core_(std::move(core)), id_(id) {}
  std::weak_ptr<Core> core_;
  uint64_t id_ = 0;
};

class Http : public EngineService {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit Http(Engine& engine);
  ~Http() override;

  /// The running engine's client.
  static Http& instance();

  /// Sends a GET for `url`. `done` runs on the main thread at the start of a later frame,
  /// unless the request is cancelled or `owner` (when given) is gone by then.
  HttpRequest get(const std::string& url, Callback done, ObjectId owner = {},
                  const HttpOptions& options = {});

  /// Requests sent whose callback has not run (and that were not cancelled).
  size_t pendingCount() const;

  /// Makes every Http created from now on hold the start of a frame until each request in
  /// flight has its answer (or has run past its own time limit), so that an answer comes
  /// at the frame after its request: headless runs, whose clock is virtual, stay
  /// repeatable with downloads. Off by default (a window's frames never wait).
  static void setAwaitAnswers(bool on);

 private:
  void deliver();
  void awaitAnswers();
  Engine& engine_;
  bool await_ = false;
  int hook_ = 0;
  std::shared_ptr<HttpRequest::Core> core_;
};

}  // namespace eng
